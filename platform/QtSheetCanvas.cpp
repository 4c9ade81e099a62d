/*
 * Draws sheet shapes, text and pictures through a caller's QPainter, which must stay active. Fonts
 * of one family are cached by pixel size and weight together with their device metrics. The last
 * converted text is kept, so a label that is measured and then drawn is converted only once.
 */
#include "platform/QtSheetCanvas.h"

#include <QPen>
#include <cmath>

#include "platform/QtMessageSink.h"
#include "platform/SheetArtwork.h"

namespace {
QRect ToQRect(const TCanvasRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

TPictureRef MakePicture(const QImage& image) {
  if (image.isNull()) return nullptr;
  return std::make_shared<QtPicture>(image);
}

QtSheetCanvas::QtSheetCanvas(QPainter& painter) : painter_(painter) {
  painter_.setBackgroundMode(Qt::TransparentMode);
  painter_.setBrush(Qt::NoBrush);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  SetPenWidth(0);
}

int QtSheetCanvas::PixelSize(int height) {
  if (height < 0) return -height;
  // A cell height holds ascent and descent: 2288 of Arial's 2048 em units.
  if (height > 0) return std::max(1, static_cast<int>(std::nearbyint(height * 2048.0 / 2288.0)));
  return 1;
}

int QtSheetCanvas::TextFlags(const TTextFormat& format) {
  int flags = 0;
  switch (format.Align) {
    case TTextAlign::Left: flags |= Qt::AlignLeft; break;
    case TTextAlign::Right: flags |= Qt::AlignRight; break;
    case TTextAlign::Center: flags |= Qt::AlignHCenter; break;
  }
  // Wrapped text hangs from the top of its rectangle; a single line sits on the bottom, as
  // MeasureText's single-line box, which ends at rect.Bottom, assumes.
  if (format.WordWrap)
    flags |= Qt::AlignTop | Qt::TextWordWrap;
  else
    flags |= Qt::AlignBottom | Qt::TextSingleLine;
  return flags;
}

void QtSheetCanvas::SetFont(const TCanvasFont& font) {
  // A new family empties the cache, so one size-and-weight key never holds two families; current_
  // is cleared because it pointed into the map.
  if (font.Family != family_) {
    fonts_.clear();
    current_ = nullptr;
    family_ = font.Family;
  }
  const std::pair<int, bool> key{PixelSize(font.Height), font.Bold};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    QFont f(QString::fromStdString(font.Family));
    f.setPixelSize(key.first);
    f.setBold(key.second);
    // The metrics are taken on the painter's device, so measurements follow the printer's or PDF's
    // resolution.
    it = fonts_.emplace(key, TFontEntry{f, QFontMetrics(f, painter_.device())}).first;
  }
  // Map nodes do not move, so the pointer stays valid until the family changes.
  if (current_ == &it->second) return;
  current_ = &it->second;
  painter_.setFont(current_->Font);
}

const QString& QtSheetCanvas::Converted(std::string_view text) {
  if (text != lastText_) {
    lastText_.assign(text);
    lastConverted_ = FromCore(lastText_);
    // CRLF becomes one line break, which MeasureText then tests for.
    lastConverted_.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  }
  return lastConverted_;
}

TCanvasRect QtSheetCanvas::MeasureText(const TCanvasRect& rect, const TTextFormat& format,
                                       std::string_view text) {
  if (!current_) SetFont(TCanvasFont{});
  const QString& s = Converted(text);
  if (!format.WordWrap && !s.contains(QLatin1Char('\n'))) {
    // One line: its advance and the font's height.
    const int width = current_->Metrics.horizontalAdvance(s);
    // The box is left-aligned at rect.Left whatever the alignment, and one font height tall.
    return {rect.Left, rect.Bottom - current_->Metrics.height(), rect.Left + width, rect.Bottom};
  }
  const QRect r = current_->Metrics.boundingRect(
      QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), TextFlags(format), s);
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtSheetCanvas::DrawText(const TCanvasRect& rect, const TTextFormat& format,
                             std::string_view text) {
  // The pen is always black; its width does not matter to text.
  painter_.drawText(ToQRect(rect), TextFlags(format), Converted(text));
}

void QtSheetCanvas::SetPenWidth(int width) {
  QPen pen(Qt::black, std::max(0, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
}

void QtSheetCanvas::Rectangle(const TCanvasRect& r) {
  // Right and Bottom are exclusive, while QRect's two-point form is inclusive: a span of 10..20
  // becomes 10 pixels wide.
  painter_.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void QtSheetCanvas::RoundRect(const TCanvasRect& r, int cornerDiameter) {
  painter_.drawRoundedRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                           cornerDiameter / 2.0, cornerDiameter / 2.0);
}

void QtSheetCanvas::Ellipse(const TCanvasRect& r) {
  painter_.drawEllipse(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void QtSheetCanvas::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void QtSheetCanvas::StretchPicture(const TCanvasRect& rect, const TPicture& picture) {
  const auto* qt = dynamic_cast<const QtPicture*>(&picture);
  // Pictures of another kind, null images and empty rectangles draw nothing.
  if (!qt || qt->Image().isNull() || rect.Width() <= 0 || rect.Height() <= 0) return;
  painter_.drawImage(ToQRect(rect), qt->Image());
}

void QtSheetCanvas::DrawArtwork(const TCanvasRect& rect, std::string_view name) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const QPen pen = painter_.pen();
  painter_.save();
  PaintSheetArtwork(painter_, ToQRect(rect), name);
  painter_.restore();
  painter_.setPen(pen);
  if (current_) painter_.setFont(current_->Font);
}
