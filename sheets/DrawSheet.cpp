/*
 * Scales each component of a sheet form from form units into a target rectangle and paints it by
 * kind: a picture or named artwork, a label, a shape or a line. A label first goes through
 * FitLabel, which changes the canvas font while it measures. DrawSheet therefore sets the fitted
 * height again before it draws the text.
 */
#include "sheets/DrawSheet.h"

#include <cmath>
#include <cstdlib>

namespace {
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

TTextFormat FormatOf(const TSheetComponent& label) { return {label.Align, label.WordWrap}; }

void DrawLine(const TSheetComponent& c, TSheetCanvas& canvas, int x, int y, int w, int h) {
  switch (c.Direction) {
    case TLineDir::ldLeft: canvas.Line(x, y, x, y + h); break;
    case TLineDir::ldTop: canvas.Line(x, y, x + w, y); break;
    case TLineDir::ldRight: canvas.Line(x + w, y, x + w, y + h); break;
    case TLineDir::ldBottom: canvas.Line(x, y + h, x + w, y + h); break;
    case TLineDir::ldUpLeftDownRight: canvas.Line(x, y, x + w, y + h); break;
    case TLineDir::ldDownLeftUpRight: canvas.Line(x, y + h, x + w, y); break;
  }
}
}  // namespace

TLabelFit FitLabel(TSheetCanvas& canvas, const TSheetComponent& label, const TCanvasRect& box,
                   double sy) {
  const TTextFormat format = FormatOf(label);
  const bool negative = label.FontHeight < 0;
  TCanvasFont font{"Arial", Round(label.FontHeight * sy), label.Bold};
  int measurements = 0;
  for (;;) {
    canvas.SetFont(font);
    const TCanvasRect measured = canvas.MeasureText(box, format, label.Text);
    ++measurements;
    // The step comes after the measurement, so the returned height is one below the last size
    // tried: a label of design height 20 at sy 1 that fits at once returns 19 after one
    // measurement.
    font.Height += negative ? 1 : -1;
    // Sizes are compared, not edges: a right-aligned or centred text is
    // measured where it stands inside the box.
    const bool fits = measured.Width() <= box.Width() &&
                      (!label.WordWrap || measured.Height() <= box.Height());
    // Starting from 20, a text that never fits is measured at 20 down to 7, fourteen times, and 6
    // is returned.
    if (fits || std::abs(font.Height) == 6) break;
  }
  return {font.Height, measurements};
}

void DrawSheet(const TSheetForm& form, TSheetCanvas& canvas, int left, int top, int right,
               int bottom) {
  if (right <= left || bottom <= top || form.Width <= 0 || form.Height <= 0) return;
  // sx and sy are independent, so a rectangle of another shape stretches the form: a form 1000
  // wide drawn into 500 gives sx 0.5, and a component at left 100 lands 50 right of the
  // rectangle's left.
  const double sx = static_cast<double>(right - left) / form.Width;
  const double sy = static_cast<double>(bottom - top) / form.Height;
  for (const TSheetComponent& c : form.Components) {
    const int x = Round(c.Left * sx + left);
    const int y = Round(c.Top * sy + top);
    const int w = Round(c.Width * sx);
    const int h = Round(c.Height * sy);
    const TCanvasRect box{x, y, x + w, y + h};
    switch (c.Kind) {
      case TComponentKind::Image:
        if (c.Picture)
          canvas.StretchPicture(box, *c.Picture);
        else if (!c.Artwork.empty())
          canvas.DrawArtwork(box, c.Artwork);
        break;
      case TComponentKind::Label: {
        // An empty text draws nothing whatever its size.
        if (c.Text.empty()) break;
        const TLabelFit fit = FitLabel(canvas, c, box, sy);
        canvas.SetFont({"Arial", fit.Height, c.Bold});
        canvas.DrawText(box, FormatOf(c), c.Text);
        break;
      }
      case TComponentKind::Shape:
        canvas.SetPenWidth(Round(c.PenWidth * sx));
        switch (c.Shape) {
          case TShapeKind::Rectangle: canvas.Rectangle(box); break;
          // The corner size is (w + h) / 12 rounded, so a 120 by 60 box gets corners of 15.
          case TShapeKind::RoundRect: canvas.RoundRect(box, Round((w + h) / 12.0)); break;
          case TShapeKind::Ellipse: canvas.Ellipse(box); break;
        }
        break;
      case TComponentKind::Line:
        canvas.SetPenWidth(Round(c.PenWidth * sx));
        DrawLine(c, canvas, x, y, w, h);
        break;
    }
  }
}
