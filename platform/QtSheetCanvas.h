// The sheet canvas on a QPainter: printer pages, PDF files and images.
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/SheetCanvas.h"

// A raster picture (an emblem or a character's JPEG).
class QtPicture : public TPicture {
 public:
  explicit QtPicture(QImage image) : image_(std::move(image)) {}
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};
// Null for a null image.
TPictureRef MakePicture(const QImage& image);

class QtSheetCanvas : public TSheetCanvas {
 public:
  // The painter must be active on its device for the canvas's life.
  explicit QtSheetCanvas(QPainter& painter);
  void SetFont(const TCanvasFont& font) override;
  TCanvasRect MeasureText(const TCanvasRect& rect, const TTextFormat& format,
                          std::string_view text) override;
  void DrawText(const TCanvasRect& rect, const TTextFormat& format,
                std::string_view text) override;
  void SetPenWidth(int width) override;
  void Rectangle(const TCanvasRect& rect) override;
  void RoundRect(const TCanvasRect& rect, int cornerDiameter) override;
  void Ellipse(const TCanvasRect& rect) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void StretchPicture(const TCanvasRect& rect, const TPicture& picture) override;
  void DrawArtwork(const TCanvasRect& rect, std::string_view name) override;

  // The pixel size of a sheet font height (see TCanvasFont).
  static int PixelSize(int height);
  // The Qt text flags of a format.
  static int TextFlags(const TTextFormat& format);

 private:
  // The text in Qt's form; a label is measured and drawn with one text.
  const QString& Converted(std::string_view text);
  struct TFontEntry {
    QFont Font;
    QFontMetrics Metrics;
  };
  QPainter& painter_;
  // Fonts and their metrics on the device, by pixel size and weight: the
  // fitting loop asks for the same few sizes again and again.
  std::map<std::pair<int, bool>, TFontEntry> fonts_;
  const TFontEntry* current_ = nullptr;
  std::string lastText_;
  QString lastConverted_;
  std::string family_;
};
