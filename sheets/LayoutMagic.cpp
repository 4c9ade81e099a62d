// The Shek-Pvar and priest pages and their continuation pages: a data box
// across the top of the first page, and the spell or incantation table with
// rows 40 units apart.
#include "rules/Pagination.h"
#include "sheets/SheetBuilder.h"
#include "sheets/SheetForms.h"

namespace {
constexpr int kBoxTop = 50;
constexpr int kBoxRow = 26;
constexpr int kBoxHead = 20;

int RowTop(int row) { return kBoxTop + kBoxHead + row * kBoxRow; }

// The left group of the Shek-Pvar box: the chantry row is taller, so the
// large stars stand clear of the rules above and below it; the group uses
// the spare height at the foot of the box for it.
constexpr int kStarRowExtra = 8;
int ConvocationRowTop(int row) { return RowTop(row) + (row >= 2 ? kStarRowExtra : 0); }

void DataBox(TSheetBuilder& b, const char* heading) {
  b.Heading(24, 22, 600, 26, heading);
  b.Box(24, kBoxTop, 1010, kBoxHead + 4 * kBoxRow + 8);
}

// Rules under the first three rows of a group of the box.
void GroupRules(TSheetBuilder& b, int x, int width) {
  for (int r = 1; r < 4; ++r) b.Rule(x, RowTop(r), width);
}

// Below the box, a thick line and the first page's table.
void FirstPageTable(TSheetBuilder& b, bool spells) {
  const int line = kBoxTop + kBoxHead + 4 * kBoxRow + 16;
  b.Rule(24, line, 1010, 4);
  MagicTable(b, line + 6, spells, spells ? SpellPageRange.FirstPageCapacity
                                         : RitualPageRange.FirstPageCapacity);
}
}  // namespace

TSheet4::TSheet4() : TSheetForm(4) {
  TSheetBuilder b(*this);
  b.PageFrames();
  DataBox(b, "SHEK-PVAR PROFILE");
  const char* const left[4] = {"PRIMARY CONVOCATION", "CHANTRY QUALITY", "MENTAL CONFLICT",
                               "MEMORY LEVELS"};
  for (int r = 0; r < 4; ++r)
    b.Caption(30, ConvocationRowTop(r) + 2, 190, kBoxRow - 4, left[r], kValueFont, true);
  b.Data("PrimConv", 222, ConvocationRowTop(0) + 2, 158, kBoxRow - 4);
  // Single lines sit on the foot of their label: the stars' label fills
  // its row down to the rule below it.
  b.Data("ChantryStars", 222, ConvocationRowTop(1) + 1, 110, kBoxRow + kStarRowExtra - 2, -29,
         TTextAlign::Center);
  b.Data("ChantryQuality", 334, ConvocationRowTop(1) + 2, 46, kBoxRow - 4);
  b.Data("MentConf", 222, ConvocationRowTop(2) + 2, 158, kBoxRow - 4);
  b.Data("MemLevels", 222, ConvocationRowTop(3) + 2, 158, kBoxRow - 4);
  const char* const groups[2][4] = {{"LYAHVI", "PELEAHN", "JMORVI", "FYVRIA"},
                                    {"ODIVSHE", "SAVORYA", "NEUTRAL", "TOTAL"}};
  const char* const stems[2][4] = {{"Lya", "Pel", "Jmo", "Fyv"}, {"Odi", "Sav", "Neu", "Tot"}};
  for (int g = 0; g < 2; ++g) {
    const int x = 396 + g * 250;
    b.Caption(x + 120, kBoxTop + 2, 56, kBoxHead - 2, "CML", kSmallFont, true, TTextAlign::Center);
    b.Caption(x + 178, kBoxTop + 2, 56, kBoxHead - 2, "EKF", kSmallFont, true, TTextAlign::Center);
    for (int r = 0; r < 4; ++r) {
      b.Caption(x, RowTop(r) + 2, 116, kBoxRow - 4, groups[g][r], kValueFont, true);
      const std::string stem = stems[g][r];
      if (stem != "Tot")
        b.Data(stem + "CML", x + 120, RowTop(r) + 2, 56, kBoxRow - 4, kValueFont,
               TTextAlign::Center);
      b.Data(stem + "EKF", x + 178, RowTop(r) + 2, 56, kBoxRow - 4, kValueFont,
             TTextAlign::Center);
    }
  }
  for (int r = 1; r < 4; ++r) b.Rule(28, ConvocationRowTop(r), 356);
  GroupRules(b, 396, 236);
  GroupRules(b, 646, 236);
  b.Divider(388, kBoxTop, kBoxHead + 4 * kBoxRow + 8);
  b.Divider(638, kBoxTop, kBoxHead + 4 * kBoxRow + 8);
  b.Image("ConvocationImage", kConvocationImageStart, kBoxTop + 8, kConvocationImageSpan, 105);
  FirstPageTable(b, true);
}

TSheet5::TSheet5() : TSheetForm(5) {
  TSheetBuilder b(*this);
  b.PageFrames();
  MagicTable(b, 28, true, SpellPageRange.FurtherPageCapacity);
}

TSheet6::TSheet6() : TSheetForm(6) {
  TSheetBuilder b(*this);
  b.PageFrames();
  DataBox(b, "PRIEST PROFILE");
  const char* const captions[3][4] = {
      {"CHURCH/FAITH", "CHURCH CIRCLE", "CHURCH OFFICE", "FUNERAL RITES"},
      {"CHURCH LANGUAGE", "CHURCH SCRIPT", "TEMPLE TOUNGE", "MENTAL CONFLICT"},
      {"SERMON", "COUNSELING", "RITUAL ML", "PIETY POINTS"}};
  const char* const names[3][4] = {
      {"ChurchFaith", "ChurchCircle", "ChurchOffice", "FuneralRites"},
      {"ChurchLanguage", "ChurchScript", "TempleTounge", "MentalConflict"},
      {"Sermon", "Counseling", "RitualML", "PietyPoints"}};
  const int xs[3] = {30, 380, 700}, captionWidths[3] = {150, 170, 140},
            valueWidths[3] = {190, 130, 60};
  for (int g = 0; g < 3; ++g)
    for (int r = 0; r < 4; ++r) {
      b.Caption(xs[g], RowTop(r) + 2, captionWidths[g], kBoxRow - 4, captions[g][r], kValueFont,
                true);
      b.Data(names[g][r], xs[g] + captionWidths[g] + 4, RowTop(r) + 2, valueWidths[g],
             kBoxRow - 4, kValueFont, g == 0 ? TTextAlign::Left : TTextAlign::Center);
    }
  for (int g = 0; g < 3; ++g)
    GroupRules(b, xs[g] - 2, captionWidths[g] + valueWidths[g] + 8);
  b.Image("GodImage", kGodImageStart, kBoxTop + 8, kGodImageSpan, 105);
  FirstPageTable(b, false);
}

TSheet8::TSheet8() : TSheetForm(8) {
  TSheetBuilder b(*this);
  b.PageFrames();
  MagicTable(b, 28, false, RitualPageRange.FurtherPageCapacity);
}
