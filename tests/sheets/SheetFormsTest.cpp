// The sheet forms as data: their labels by name and count, the line
// control's geometry and blanking.
#include <gtest/gtest.h>

#include <set>

#include "model/Errors.h"
#include "sheets/SheetForms.h"
#include "RecordingCanvas.h"

namespace {
// A single set built on first use and shared by the read-only tests. Tests that edit forms build
// their own TSheetSet.
const TSheetSet& Sheets() {
  static const TSheetSet sheets;
  return sheets;
}

// Expected data label and data picture counts for one sheet number.
struct TFormCounts {
  int Sheet, DataLabels, DataPictures;
};

class FormCounts : public ::testing::TestWithParam<TFormCounts> {};

std::string FormName(const ::testing::TestParamInfo<TFormCounts>& info) {
  return "Sheet" + std::to_string(info.param.Sheet);
}

TEST_P(FormCounts, DataLabelsAndPicturesAsTheFillersWriteThem) {
  const TFormCounts k = GetParam();
  const TSheetForm& form = Sheets().Sheet(k.Sheet);
  EXPECT_EQ(form.DataLabelCount(), k.DataLabels);
  EXPECT_EQ(form.DataPictureCount(), k.DataPictures);
  // Every form is 1055 by 1490, half the recording sink's default 2110 by 2980 page.
  EXPECT_EQ(form.Width, 1055);
  EXPECT_EQ(form.Height, 1490);
}

// All 11 sheets; sheets 9 and 11 carry no data labels, and sheet 10 carries three data pictures.
INSTANTIATE_TEST_SUITE_P(Sheets, FormCounts,
                         ::testing::Values(TFormCounts{1, 2, 0}, TFormCounts{2, 318, 1},
                                           TFormCounts{3, 724, 0}, TFormCounts{4, 299, 1},
                                           TFormCounts{5, 315, 0}, TFormCounts{6, 291, 1},
                                           TFormCounts{7, 479, 0}, TFormCounts{8, 315, 0},
                                           TFormCounts{9, 0, 0}, TFormCounts{10, 1, 3},
                                           TFormCounts{11, 0, 0}),
                         FormName);

TEST(SheetForms, EveryFormHasTheDoublePageFrameFirst) {
  for (int n = 1; n <= 11; ++n) {
    const TSheetForm& form = Sheets().Sheet(n);
    // At least two components are needed before indexing the two frames.
    ASSERT_GE(form.Components.size(), 2u);
    const TSheetComponent& outer = form.Components[0];
    const TSheetComponent& inner = form.Components[1];
    EXPECT_EQ(outer.Kind, TComponentKind::Shape);
    // The outer frame has pen 1 at (8,8); the inner frame has pen 4 at (16,16). The inner frame's
    // far edges are at x 1041 and y 1478.
    EXPECT_EQ(std::tie(outer.Left, outer.Top, outer.Width, outer.Height, outer.PenWidth),
              std::make_tuple(8, 8, 1041, 1477, 1))
        << n;
    EXPECT_EQ(std::tie(inner.Left, inner.Top, inner.Width, inner.Height, inner.PenWidth),
              std::make_tuple(16, 16, 1025, 1462, 4))
        << n;
  }
}

TEST(SheetForms, EverythingLiesWithinTheInnerFrame) {
  for (int n = 1; n <= 11; ++n) {
    const TSheetForm& form = Sheets().Sheet(n);
    // Starts at 2 to skip the two frames. Every other box must fit from (16,16) to (1041,1478).
    for (std::size_t i = 2; i < form.Components.size(); ++i) {
      const TSheetComponent& c = form.Components[i];
      EXPECT_GE(c.Left, 16) << n << " " << c.Name << " #" << i;
      EXPECT_GE(c.Top, 16) << n << " " << c.Name << " #" << i;
      EXPECT_LE(c.Left + c.Width, 16 + 1025) << n << " " << c.Name << " #" << i;
      EXPECT_LE(c.Top + c.Height, 16 + 1462) << n << " " << c.Name << " #" << i;
    }
  }
}

TEST(SheetForms, TheNamedCaptionsAndTraitsStandAsDesigned) {
  // Captions are the labels that are not data; a multiset so repeated captions can be counted.
  auto captions = [](const TSheetForm& form) {
    std::multiset<std::string> texts;
    for (const TSheetComponent& c : form.Components)
      if (c.Kind == TComponentKind::Label && !c.Data) texts.insert(c.Text);
    return texts;
  };
  const auto profile = captions(Sheets().Sheet2);
  EXPECT_TRUE(profile.count("CHARACTER PROFILE"));
  EXPECT_TRUE(profile.count("PARENTOCCUPATION"));
  const auto combat = captions(Sheets().Sheet3);
  // The strings are checked exactly as the forms spell them.
  for (const char* text : {"SPECIAL ENCUMBERANCES", "Encumberance", "HM", "txf", "abb",
                           "LOAD (Items Worn/Carried)", "Thorax Front"})
    EXPECT_TRUE(combat.count(text)) << text;
  EXPECT_TRUE(captions(Sheets().Sheet6).count("TEMPLE TOUNGE"));
  EXPECT_EQ(captions(Sheets().Sheet4).count("MS/CS"), 3u);
  EXPECT_EQ(captions(Sheets().Sheet8).count("MS/CS"), 2u);
  // The blank armour page: three copies of the armour tables.
  EXPECT_EQ(captions(Sheets().Sheet9).count("Skull"), 3u);
  EXPECT_EQ(captions(Sheets().Sheet9).count("TOTAL WEIGHT"), 3u);
  // 27 trait pairs; box 2, row 6.
  const auto traits = captions(Sheets().Sheet11);
  // Sheet 11 has two captions plus 54 trait words (27 pairs).
  EXPECT_EQ(traits.size(), 2u + 54u);
  const TSheetForm& t = Sheets().Sheet11;
  // This list also takes data labels, in component order, so the index counts every label before
  // the pair.
  std::vector<std::string> inOrder;
  for (const TSheetComponent& c : t.Components)
    if (c.Kind == TComponentKind::Label) inOrder.push_back(c.Text);
  // Heading, then box 1 (18 words), then box 2 rows 1..5 (10 words).
  EXPECT_EQ(inOrder[1 + 18 + 10], "SENSITIVE");
  EXPECT_EQ(inOrder[1 + 18 + 11], "INSENSITIVE");
}

TEST(SheetForms, SkillRowsFollowThePageCapacities) {
  const TSheetForm& extra = Sheets().Sheet7;
  // Find gives null for a name the form lacks. So the extra page has language rows up to 29, while
  // sheet 2 stops at communication skill 13 and sheet 3 at combat skill 17.
  EXPECT_NE(extra.Find("LangText29"), nullptr);
  EXPECT_EQ(extra.Find("LangText30"), nullptr);
  EXPECT_NE(extra.Find("CraftSkill51"), nullptr);
  EXPECT_NE(extra.Find("CombatML40"), nullptr);
  EXPECT_EQ(Sheets().Sheet2.Find("CommSkill14"), nullptr);
  EXPECT_NE(Sheets().Sheet2.Find("CommSkill13"), nullptr);
  EXPECT_NE(Sheets().Sheet3.Find("CombatSkill17"), nullptr);
  EXPECT_EQ(Sheets().Sheet3.Find("CombatSkill18"), nullptr);
  // Rows are 28 apart, and the tall tables end inside the frame.
  EXPECT_EQ(extra.At("CraftSkill2").Top - extra.At("CraftSkill1").Top, 28);
  // Spell rows on sheet 5 are 40 apart, against 28 for the skill rows.
  EXPECT_EQ(Sheets().Sheet5.At("Spell2").Top - Sheets().Sheet5.At("Spell1").Top, 40);
  EXPECT_TRUE(Sheets().Sheet10.At("BackgroundLabel").WordWrap);
  EXPECT_EQ(Sheets().Sheet10.At("BackgroundLabel").Width, 995);
  EXPECT_EQ(Sheets().Sheet10.At("BackgroundLabel").Height, 1073);
}

TEST(SheetForms, NamesAreUniquePerFormAndUnknownNamesAreErrors) {
  TSheetForm form(1);
  TSheetComponent c;
  c.Name = "Age";
  form.Add(c);
  // A second label with the same name on one form is a logic_error, and setting text on an unknown
  // name is a RangeError.
  EXPECT_THROW(form.Add(c), std::logic_error);
  EXPECT_THROW(form.SetText("Agee", "x"), RangeError);
  // The same name on two forms is two labels.
  TSheetSet sheets;
  sheets.Sheet2.SetText("Player", "Ann");
  sheets.Sheet1.SetText("Player", "Bob");
  EXPECT_EQ(sheets.Sheet2.Text("Player"), "Ann");
  // Sheet numbers run 1 to 11, so 12 is a RangeError.
  EXPECT_THROW(sheets.Sheet(12), RangeError);
}

TEST(SheetForms, ClearDataEmptiesValuesAndKeepsCaptionsAndArtwork) {
  // A fresh set, so these edits do not touch the shared one.
  TSheetSet sheets;
  sheets.Sheet2.SetText("Species", "Human");
  sheets.Sheet2.At("GuildImage").Picture = std::make_shared<TestPicture>(10, 10);
  sheets.Sheet2.ClearData();
  EXPECT_EQ(sheets.Sheet2.Text("Species"), "");
  EXPECT_EQ(sheets.Sheet2.At("GuildImage").Picture, nullptr);
  // ClearData empties data texts and pictures but leaves artwork names and caption texts such as
  // "TM".
  EXPECT_EQ(sheets.Sheet2.At("Image1").Artwork, "ProfileTitle");
  EXPECT_EQ(sheets.Sheet2.Text("Label1"), "TM");
}

struct TLineCase {
  int Pen;
  TLineDir Direction;
  TLineSegment Segment;
};

class LineControl : public ::testing::TestWithParam<TLineCase> {};

std::string LineCaseName(const ::testing::TestParamInfo<TLineCase>& info) {
  // Indexed by the TLineDir value, so the order must follow the enum's order.
  static const char* const kNames[] = {"Left",   "Top",          "Right",
                                       "Bottom", "UpLeftDownRight", "DownLeftUpRight"};
  return std::string(kNames[static_cast<int>(info.param.Direction)]) + "Pen" +
         std::to_string(info.param.Pen);
}

TEST_P(LineControl, SegmentOfA50By30Box) {
  const TLineCase k = GetParam();
  // Checks the segment drawn in a 50 by 30 box, whose last column is 49 and last row is 29.
  EXPECT_EQ(TLinePaintSegment(50, 30, k.Pen, k.Direction), k.Segment);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LineControl,
    ::testing::Values(TLineCase{0, TLineDir::ldRight, {49, 0, 49, 29}},
                      TLineCase{1, TLineDir::ldRight, {49, 0, 49, 29}},
                      TLineCase{2, TLineDir::ldRight, {49, 1, 49, 29}},
                      TLineCase{4, TLineDir::ldRight, {48, 2, 48, 28}},
                      TLineCase{1, TLineDir::ldBottom, {0, 29, 49, 29}},
                      TLineCase{4, TLineDir::ldLeft, {2, 2, 2, 26}},
                      TLineCase{1, TLineDir::ldTop, {0, 0, 49, 0}},
                      TLineCase{1, TLineDir::ldUpLeftDownRight, {0, 0, 49, 29}},
                      TLineCase{1, TLineDir::ldDownLeftUpRight, {0, 29, 49, 0}}),
    LineCaseName);
}  // namespace
