// The surface a character sheet is drawn on: text measured and drawn in
// rectangles, outlined shapes, lines and stretched pictures. The sheet
// drawing is written once against this interface; the Qt canvas paints on a
// printer, a PDF file or an image, and the tests record the calls.
#pragma once
#include <memory>
#include <string>
#include <string_view>

struct TCanvasRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TCanvasRect&, const TCanvasRect&) = default;
};

enum class TTextAlign { Left, Right, Center };

// How a text is laid out in its rectangle: word-wrapped from the top, or on
// one line at the bottom. An ampersand is always printed as it is.
struct TTextFormat {
  TTextAlign Align = TTextAlign::Left;
  bool WordWrap = false;
  friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

// A font of the sheets. A negative height is the character (em) height in
// device pixels, a positive one the cell height (ascent plus descent); 0 is
// the smallest size the canvas can draw.
struct TCanvasFont {
  std::string Family = "Arial";
  int Height = -15;
  bool Bold = false;
  friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

// A picture the canvas can stretch into a rectangle. Each canvas draws its
// own kind of picture and skips others.
class TPicture {
 public:
  virtual ~TPicture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};
using TPictureRef = std::shared_ptr<const TPicture>;

class TSheetCanvas {
 public:
  virtual ~TSheetCanvas() = default;
  // Texts are Windows-1252; "\r\n" and "\n" are line breaks.
  virtual void SetFont(const TCanvasFont& font) = 0;
  // The size the text takes in rect with the current font.
  virtual TCanvasRect MeasureText(const TCanvasRect& rect, const TTextFormat& format,
                                  std::string_view text) = 0;
  virtual void DrawText(const TCanvasRect& rect, const TTextFormat& format,
                        std::string_view text) = 0;
  // Outlines with a clear brush; a pen width of 0 is the thinnest line.
  virtual void SetPenWidth(int width) = 0;
  virtual void Rectangle(const TCanvasRect& rect) = 0;
  virtual void RoundRect(const TCanvasRect& rect, int cornerDiameter) = 0;
  virtual void Ellipse(const TCanvasRect& rect) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void StretchPicture(const TCanvasRect& rect, const TPicture& picture) = 0;
  // One of the sheets' built-in drawings, by name, stretched into rect.
  virtual void DrawArtwork(const TCanvasRect& rect, std::string_view name) = 0;
};
