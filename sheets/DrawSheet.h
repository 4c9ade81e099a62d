// Paints a sheet form, scaled, into a rectangle of any canvas: a whole
// printer page, half a landscape page or the preview image.
#pragma once
#include "platform/SheetCanvas.h"
#include "sheets/SheetForm.h"

// Every component in drawing order, at x = round(left * sx + rect left),
// y = round(top * sy + rect top), w = round(width * sx), h = round(height * sy)
// (halves to even), where sx and sy are the rectangle's size over the form's.
// A label's font is its design height times sy; it shrinks one step at a
// time until the text fits its box (or the height reaches 6), and is drawn
// one step smaller than the size last measured. A rectangle without area
// draws nothing.
void DrawSheet(const TSheetForm& form, TSheetCanvas& canvas, int left, int top, int right,
               int bottom);

// The font height a label is drawn with and the number of measurements the
// fitting took (for the tests and the benchmark).
struct TLabelFit {
  int Height;
  int Measurements;
};
TLabelFit FitLabel(TSheetCanvas& canvas, const TSheetComponent& label, const TCanvasRect& box,
                   double sy);
