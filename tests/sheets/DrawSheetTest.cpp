// Drawing a sheet on the recording canvas: scaled geometry with halves to
// even, the label-fitting loop and the pens.
#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "sheets/DrawSheet.h"
#include "sheets/SheetForms.h"

namespace {
// Builds a label in design units. The default font height of -15 is the one the fitting tests
// trace from.
TSheetComponent Label(int x, int y, int w, int h, std::string text, int font = -15,
                      bool wrap = false) {
  TSheetComponent c;
  c.Kind = TComponentKind::Label;
  c.Left = x;
  c.Top = y;
  c.Width = w;
  c.Height = h;
  c.Text = std::move(text);
  c.FontHeight = font;
  c.WordWrap = wrap;
  return c;
}

TSheetComponent Shape(int x, int y, int w, int h, int pen,
                      TShapeKind kind = TShapeKind::Rectangle) {
  TSheetComponent c;
  c.Kind = TComponentKind::Shape;
  c.Left = x;
  c.Top = y;
  c.Width = w;
  c.Height = h;
  c.PenWidth = pen;
  c.Shape = kind;
  return c;
}

// Reuses Shape for the geometry and pen, then turns the component into a line with a direction.
TSheetComponent Line(int x, int y, int w, int h, TLineDir dir, int pen = 1) {
  TSheetComponent c = Shape(x, y, w, h, pen);
  c.Kind = TComponentKind::Line;
  c.Direction = dir;
  return c;
}

TEST(DrawSheet, ScalesEveryComponentIntoTheTargetRectangle) {
  // The target of 2110 by 2980 is twice the form's design size, since 1055 by 1490 draws at scale
  // 1 elsewhere. Every coordinate doubles: left 100 -> 200, top 200 -> 400, right 150 -> 300,
  // bottom 220 -> 440, and the pen 1 -> 2.
  TSheetForm form(1);
  form.Add(Shape(100, 200, 50, 20, 1));
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 2110, 2980);
  ASSERT_EQ(canvas.Of(TCanvasCall::kRect).size(), 1u);
  EXPECT_EQ(canvas.Of(TCanvasCall::kRect)[0].Box, (TCanvasRect{200, 400, 300, 440}));
  EXPECT_EQ(canvas.Of(TCanvasCall::kRect)[0].Pen, 2);

  // An offset target (the right half of a landscape page) moves everything.
  RecordingCanvas right;
  // The offset is added after scaling: 100 x 2 + 2110 = 2310.
  DrawSheet(form, right, 2110, 0, 4220, 2980);
  EXPECT_EQ(right.Of(TCanvasCall::kRect)[0].Box, (TCanvasRect{2310, 400, 2410, 440}));
}

TEST(DrawSheet, RoundsHalvesToEven) {
  // Exactly a quarter: 2.5 -> 2 and 7.5 -> 8.
  TSheetForm big(1);
  // A 4000 by 4000 form drawn into a 1000 by 1000 target is a scale of exactly one quarter. Design
  // positions 10 and 30 therefore land on the halves 2.5 and 7.5.
  big.Width = 4000;
  big.Height = 4000;
  big.Add(Shape(10, 10, 2, 2, 1));
  big.Add(Shape(30, 30, 2, 2, 1));
  RecordingCanvas quarter;
  DrawSheet(big, quarter, 0, 0, 1000, 1000);
  const auto rects = quarter.Of(TCanvasCall::kRect);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].Box.Left, 2);
  EXPECT_EQ(rects[1].Box.Left, 8);
  EXPECT_EQ(rects[0].Box.Width(), 0);  // 0.5 -> 0
  EXPECT_EQ(rects[0].Pen, 0);          // round(0.25): the thinnest pen
}

TEST(DrawSheet, ALabelThatFitsIsDrawnOneStepSmaller) {
  TSheetForm form(1);
  // Scaled, the box is 1000 by 80, and "Short" fits at -30 on the first measure, so the loop stops
  // there.
  form.Add(Label(100, 200, 500, 40, "Short"));
  RecordingCanvas doubled;
  DrawSheet(form, doubled, 0, 0, 2110, 2980);
  auto texts = doubled.Of(TCanvasCall::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Font.Height, -29);  // -15 x 2 = -30, one step smaller
  EXPECT_EQ(doubled.Of(TCanvasCall::kMeasure).size(), 1u);
  EXPECT_EQ(texts[0].Box, (TCanvasRect{200, 400, 1200, 480}));

  RecordingCanvas same;
  // At scale 1 the design height of -15 fits at once and is drawn at -14.
  DrawSheet(form, same, 0, 0, 1055, 1490);
  EXPECT_EQ(same.Of(TCanvasCall::kText)[0].Font.Height, -14);
}

TEST(DrawSheet, ASingleLineLabelShrinksUntilItFits) {
  TSheetForm form(1);
  // 10 characters of half the pixel size (rounded down) each: 50 units wide
  // fit at |h| 11.
  form.Add(Label(0, 0, 50, 20, "ABCDEFGHIJ"));
  // Each measure that does not fit moves the height one step toward zero. At |h| 12 the text needs
  // 10 x 6 = 60 > 50; at 11 it needs exactly 50, so the fit is found at -11 and drawn one step
  // smaller.
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 1055, 1490);
  const auto measures = canvas.Of(TCanvasCall::kMeasure);
  ASSERT_EQ(measures.size(), 5u);  // -15, -14, -13, -12, -11
  EXPECT_EQ(measures.back().Font.Height, -11);
  EXPECT_EQ(canvas.Of(TCanvasCall::kText)[0].Font.Height, -10);
  EXPECT_FALSE(canvas.Of(TCanvasCall::kText)[0].Format.WordWrap);
}

TEST(DrawSheet, ALabelThatNeverFitsStopsAtHeightSix) {
  TSheetForm form(1);
  // A box 5 units wide cannot hold even one character at any height, so only the floor of 6 ends
  // the loop.
  form.Add(Label(0, 0, 5, 20, "A text far too long for its box"));
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 1055, 1490);
  EXPECT_EQ(canvas.Of(TCanvasCall::kText)[0].Font.Height, -6);
  EXPECT_EQ(canvas.Of(TCanvasCall::kMeasure).size(), 9u);  // -15 .. -7

  // A positive design height shrinks by decreasing.
  TSheetForm positive(1);
  // The height goes 12 -> 11 -> ... down to 6, mirroring the negative case.
  positive.Add(Label(0, 0, 5, 20, "A text far too long", 12));
  RecordingCanvas p;
  DrawSheet(positive, p, 0, 0, 1055, 1490);
  EXPECT_EQ(p.Of(TCanvasCall::kText)[0].Font.Height, 6);

  // At a tiny scale a negative height passes zero and stops at +6.
  RecordingCanvas tiny;
  DrawSheet(form, tiny, 0, 0, 106, 149);  // sy 0.1: -15 -> round(-1.5) = -2
  EXPECT_EQ(tiny.Of(TCanvasCall::kMeasure).front().Font.Height, -2);
  EXPECT_EQ(tiny.Of(TCanvasCall::kText)[0].Font.Height, 6);
}

TEST(DrawSheet, AWordWrappedLabelMustFitItsHeightToo) {
  TSheetForm form(1);
  // Two words of 10 characters in a box 60 wide: they wrap onto two lines,
  // which need 2 x |h| <= 30.
  form.Add(Label(0, 0, 60, 30, "ABCDEFGHIJ KLMNOPQRST", -15, true));
  // At |h| 15 and 14 each character is 7 wide, so a word needs 70 > 60. The height test alone (2 x
  // 14 = 28) would already have passed, so here the width decides.
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 1055, 1490);
  const auto texts = canvas.Of(TCanvasCall::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].Format.WordWrap);
  // |h| 13: 10 chars x 6 = 60 wide, 2 lines x 13 = 26 high: fits; drawn at -12.
  EXPECT_EQ(texts[0].Font.Height, -12);
}

TEST(DrawSheet, LinesFollowTheirDirectionAndShapesTheirKind) {
  TSheetForm form(1);
  // At scale 1 the line box spans x 10..40 and y 20..60. ldRight draws the right edge from (40,
  // 20) to (40, 60) with its own pen of 4.
  form.Add(Line(10, 20, 30, 40, TLineDir::ldRight, 4));
  // ldBottom draws the bottom edge from (10, 60) to (40, 60).
  form.Add(Line(10, 20, 30, 40, TLineDir::ldBottom));
  // This direction runs from the bottom-left corner (10, 60) up to the top-right corner (40, 20).
  form.Add(Line(10, 20, 30, 40, TLineDir::ldDownLeftUpRight));
  form.Add(Shape(0, 0, 60, 12, 1, TShapeKind::RoundRect));
  form.Add(Shape(0, 0, 60, 12, 1, TShapeKind::Ellipse));
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 1055, 1490);
  const auto lines = canvas.Of(TCanvasCall::kLine);
  // Only the three lines are counted here, because the round rectangle and the ellipse are
  // recorded as their own call kinds.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Box, (TCanvasRect{40, 20, 40, 60}));
  EXPECT_EQ(lines[0].Pen, 4);
  EXPECT_EQ(lines[1].Box, (TCanvasRect{10, 60, 40, 60}));
  EXPECT_EQ(lines[2].Box, (TCanvasRect{10, 60, 40, 20}));
  ASSERT_EQ(canvas.Of(TCanvasCall::kRoundRect).size(), 1u);
  EXPECT_EQ(canvas.Of(TCanvasCall::kRoundRect)[0].Extra, 6);  // round(72 / 12)
  EXPECT_EQ(canvas.Of(TCanvasCall::kEllipse).size(), 1u);
}

TEST(DrawSheet, PicturesAndArtworkAreStretchedAndEmptyThingsDrawNothing) {
  TSheetForm form(1);
  TSheetComponent art;
  art.Kind = TComponentKind::Image;
  art.Left = 10;
  art.Top = 10;
  art.Width = 100;
  art.Height = 50;
  // Named artwork is drawn from its name alone, without a picture object.
  art.Artwork = "CoverBanner";
  form.Add(art);
  TSheetComponent picture = art;
  picture.Artwork.clear();
  picture.Picture = std::make_shared<TestPicture>(300, 100);
  form.Add(picture);
  // A copy with neither artwork nor picture, together with the empty label below, must produce no
  // draw call and no measure call.
  TSheetComponent empty = art;
  empty.Artwork.clear();
  form.Add(empty);
  form.Add(Label(0, 0, 10, 10, ""));
  RecordingCanvas canvas;
  DrawSheet(form, canvas, 0, 0, 2110, 2980);
  ASSERT_EQ(canvas.Of(TCanvasCall::kArtwork).size(), 1u);
  // The artwork is stretched to the doubled box: 10 -> 20, 110 -> 220 and 60 -> 120.
  EXPECT_EQ(canvas.Of(TCanvasCall::kArtwork)[0].Box, (TCanvasRect{20, 20, 220, 120}));
  EXPECT_EQ(canvas.Of(TCanvasCall::kPicture).size(), 1u);
  EXPECT_TRUE(canvas.Of(TCanvasCall::kText).empty());
  EXPECT_TRUE(canvas.Of(TCanvasCall::kMeasure).empty());

  // A target without area draws nothing at all.
  RecordingCanvas none;
  // A target with zero width or zero height (here 0 by 0, then 0 wide) draws no call at all.
  DrawSheet(TSheet2(), none, 0, 0, 0, 0);
  DrawSheet(TSheet2(), none, 10, 10, 10, 500);
  EXPECT_TRUE(none.calls.empty());
}

TEST(DrawSheet, AWholeSheetDrawsItsComponentsInOrder) {
  TSheet7 sheet;
  // One value is filled, so the drawn texts are every caption plus that one value.
  sheet.SetText("CraftSkill1", "Alchemy");
  RecordingCanvas canvas;
  DrawSheet(sheet, canvas, 0, 0, 1055, 1490);
  EXPECT_EQ(canvas.Of(TCanvasCall::kRect).size(), static_cast<std::size_t>(sheet.ShapeCount()));
  EXPECT_EQ(canvas.Of(TCanvasCall::kLine).size(), static_cast<std::size_t>(sheet.LineCount()));
  EXPECT_EQ(canvas.Of(TCanvasCall::kText).size(),
            static_cast<std::size_t>(sheet.CaptionCount() + 1));
  // The frames come first.
  EXPECT_EQ(canvas.calls.front().Kind, TCanvasCall::kRect);
  EXPECT_EQ(canvas.calls.front().Box, (TCanvasRect{8, 8, 1049, 1485}));
}
}  // namespace
