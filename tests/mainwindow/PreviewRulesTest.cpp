// The Preview tab's arithmetic: image sizes, centring, the zoom list and
// turning pages.
#include <gtest/gtest.h>

#include "mainwindow/printing/PreviewRules.h"

namespace {
// One case: a zoom in percent and the image size expected at that zoom for a page of 1055 by 1490.
struct TSizeCase {
  double Zoom;
  TImageSize Size;
};
class PreviewImageSizes : public ::testing::TestWithParam<TSizeCase> {};

// Each side is scaled by Zoom / 100 and rounded half to even, and a side never drops below 1. At
// 25%, 1055 becomes 263.75 and rounds to 264, while 1490 becomes 372.5 and rounds to the even 372.
TEST_P(PreviewImageSizes, RoundsHalvesToEvenAndNeverVanishes) {
  EXPECT_EQ(PreviewImageSize(1055, 1490, GetParam().Zoom), GetParam().Size);
}

INSTANTIATE_TEST_SUITE_P(Zooms, PreviewImageSizes,
                         ::testing::Values(TSizeCase{200, {2110, 2980}},
                                           TSizeCase{100, {1055, 1490}},
                                           // 527.5 -> 528, 745
                                           TSizeCase{50, {528, 745}},
                                           // 263.75 -> 264, 372.5 -> 372
                                           TSizeCase{25, {264, 372}},
                                           // A window without height: still 1 by 1.
                                           TSizeCase{0, {1, 1}}));
}  // namespace

TEST(PreviewRules, CentresWhatFitsAndPutsTheRestAtTheStart) {
  EXPECT_EQ(CentredOffset(600, 2110), 0);
  EXPECT_EQ(CentredOffset(600, 600), 0);
  // The offset is half the spare room, rounded half to even. 600 - 372 = 228 gives 114. An image
  // as large as the window or larger sits at 0.
  EXPECT_EQ(CentredOffset(600, 372), 114);
  EXPECT_EQ(CentredOffset(601, 372), 114);  // 114.5
  EXPECT_EQ(CentredOffset(603, 372), 116);  // 115.5
}

// The zoom is 100 times window height over page height, capped at 200. So 745 / 1490 gives 50,
// 4000 / 1490 would give about 268 and is cut to 200, and a window of height 0 gives 0.
TEST(PreviewRules, FitToScreenFollowsTheHeightUpTo200) {
  EXPECT_DOUBLE_EQ(FitToScreenZoom(745, 1490), 50.0);
  EXPECT_DOUBLE_EQ(FitToScreenZoom(2980, 1490), 200.0);
  EXPECT_DOUBLE_EQ(FitToScreenZoom(4000, 1490), 200.0);
  EXPECT_DOUBLE_EQ(FitToScreenZoom(0, 1490), 0.0);
}

// Every listed item except kFitToScreen reads as a zoom that maps back to the same text.
// kFitToScreen reads as no zoom at all.
TEST(PreviewRules, ZoomItemsBothWays) {
  for (const std::string& item : kPreviewZoomItems) {
    const auto zoom = ZoomOfItem(item);
    if (item == kFitToScreen) {
      EXPECT_FALSE(zoom);
      continue;
    }
    ASSERT_TRUE(zoom) << item;
    EXPECT_EQ(ZoomItemFor(*zoom), item);
  }
  EXPECT_EQ(ZoomItemFor(50.3), "50%");
  // A fitted zoom has no item of its own.
  EXPECT_EQ(ZoomItemFor(37.6), kFitToScreen);
  EXPECT_EQ(ZoomItemFor(0), kFitToScreen);
  // Text with no number before the percent sign yields no zoom.
  EXPECT_FALSE(ZoomOfItem("%"));
  EXPECT_FALSE(ZoomOfItem("x%"));
}

TEST(PreviewRules, PagesStayAtEitherEnd) {
  // The cases fit a triple of current, first and last page. Next stops at the last page, previous
  // stops at the first.
  EXPECT_EQ(NextPreviewPage({2, 1, 5}), 3);
  EXPECT_EQ(NextPreviewPage({5, 1, 5}), 5);
  EXPECT_EQ(PreviousPreviewPage({2, 1, 5}), 1);
  EXPECT_EQ(PreviousPreviewPage({1, 1, 5}), 1);
  EXPECT_EQ(PreviewPageText({2, 1, 5}), "Page 2/5");
}
