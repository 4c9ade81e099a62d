// The combat profile and the blank extra armour profile.
#include "model/CharacterRecord.h"
#include "sheets/SheetBuilder.h"
#include "sheets/SheetForms.h"

namespace {
// Ties every row of this page to the skill-table pitch, so the factor, load and penalty rows line
// up with the skill table's rows.
constexpr int kRow = kSkillRowPitch;

// A bold caption and its centred value, ruled below.
void FactorRow(TSheetBuilder& b, int x, int y, int w, const char* caption, const char* name) {
  // Caption and value sit 2 below the row top and are 4 shorter than the row, keeping them clear
  // of the rules; the value takes the last 90 units of w and ends 4 inside it.
  b.Caption(x + 4, y + 2, 170, kRow - 4, caption, kValueFont, true);
  b.Data(name, x + w - 90, y + 2, 86, kRow - 4, kValueFont, TTextAlign::Center);
  b.Rule(x, y + kRow, w);
}
}  // namespace

TSheet3::TSheet3() : TSheetForm(3) {
  TSheetBuilder b(*this);
  b.PageFrames();
  // Combat skills and, in line with them, the weapons.
  SkillTable(b, 24, 20, "COMBAT SKILLS", "CombatSkill", "CombatSB", "CombatML",
             17);
  // The widths sum to 674 (150 + 3 × 56 + 38 + 3 × 36 + 210), so the table from 360 ends at 1034,
  // the right edge of the page's right column; the Notes column has no data stem.
  const TTableColumn weapons[] = {
      {nullptr, "weapon", 150, TTextAlign::Left},
      {"Weight", "weaponwgt", 56},
      {"Quality", "weaponqu", 56},
      {"HM", "hm", 38},
      {"A/D", "wad", 56},
      {"B", "wb", 36},
      {"E", "we", 36},
      {"P", "wp", 36},
      {"Notes", "", 210},
  };
  // One row per weapon slot; the count 9 passed here must match the length of the weapons array.
  RuledTable(b, 360, 20, "WEAPON ANALYSIS", weapons, 9, kWeaponSlots, kRow, kRow, kValueFont);

  // Armour and clothing, and the analysis with its picture below.
  ArmourTable(b, 24, 530, true);
  ArmourAnalysisTable(b, 764, 530, true);
  b.Image("Image1", 770, 940, 258, 40, "CombatSwords");

  // Combat factors, and the large picture below them.
  const int bottom = 984;
  // Nine rows: the heading, seven factors and ARMOUR SIZE.
  b.Box(24, bottom, 330, 9 * kRow);
  b.Heading(28, bottom + 2, 320, kRow - 4, "COMBAT FACTORS");
  b.Rule(24, bottom + kRow, 330);
  const std::pair<const char*, const char*> factors[] = {
      {"MOBILITY", "Mobility"},        {"DODGE", "Dodge"},
      {"INITIATIVE", "Initiative"},    {"FATIGUE RATE", "FatigueRate"},
      {"FP RECOVERY", "FPRecovery"},   {"ENDURANCE", "Endurance"},
      {"MILITIA DUTY", "Militiaduty"}};
  int y = bottom + kRow;
  for (const auto& [caption, name] : factors) {
    FactorRow(b, 24, y, 330, caption, name);
    y += kRow;
  }
  // After the seven factor rows, y is bottom + 8 × kRow, the last row of the box.
  b.Caption(28, y + 2, 150, kRow - 4, "ARMOUR SIZE", kValueFont, true);
  b.Data("ArmourFactor", 180, y + 2, 80, kRow - 4, kSmallFont, TTextAlign::Center);
  b.Data("ArmourSize", 264, y + 2, 86, kRow - 4, kValueFont, TTextAlign::Center);
  // The figure fills the space from 4 under the factors box down to 1474, where the right box also
  // ends.
  b.Image("Image2", 24, bottom + 9 * kRow + 4, 330, 1474 - (bottom + 9 * kRow + 4), "CombatFigure");

  // Load, and the two write-in boxes below it.
  const int mid = 360, midWidth = 338;
  // Eleven rows: the heading, ITEM/Weight, two totals, six other items and TOTAL LOAD.
  b.Box(mid, bottom, midWidth, 11 * kRow);
  b.Heading(mid + 4, bottom + 2, midWidth - 8, kRow - 4, "LOAD (Items Worn/Carried)");
  b.Rule(mid, bottom + kRow, midWidth);
  b.Caption(mid + 4, bottom + kRow + 2, 200, kRow - 4, "ITEM", kValueFont, true);
  b.Caption(mid + midWidth - 100, bottom + kRow + 2, 96, kRow - 4, "Weight", kValueFont, true,
            TTextAlign::Center);
  b.Divider(mid + midWidth - 104, bottom + kRow, 10 * kRow);
  y = bottom + 2 * kRow;
  b.Rule(mid, y, midWidth);
  // Writes one load line at the shared y and advances it; an empty nameLabel gives a fixed
  // caption, and any other value gives a data label for the item name.
  auto loadRow = [&](const std::string& caption, const std::string& nameLabel,
                     const std::string& weight, bool boldCaption) {
    if (nameLabel.empty())
      b.Caption(mid + 4, y + 2, midWidth - 112, kRow - 4, caption, kValueFont, boldCaption);
    else
      b.Data(nameLabel, mid + 4, y + 2, midWidth - 112, kRow - 4);
    b.Data(weight, mid + midWidth - 100, y + 2, 96, kRow - 4, kValueFont, TTextAlign::Center);
    y += kRow;
    // After TOTAL LOAD, y reaches bottom + 11 × kRow, the box's own bottom edge, so that row gets
    // no rule.
    if (y < bottom + 11 * kRow) b.Rule(mid, y, midWidth);
  };
  loadRow("Weapons (Total)", "", "WeaponWeight", false);
  loadRow("Armour/Clothing (Total)", "", "ArmourWeight", false);
  for (int i = 1; i <= 6; ++i)
    loadRow("", "OtherWeightName" + std::to_string(i), "OtherWeight" + std::to_string(i), false);
  loadRow("TOTAL LOAD", "", "TLOAD", true);
  const int boxes = bottom + 11 * kRow + 4;
  // The height from 4 under the load box to 4 above 1474 is halved for the two write-in boxes,
  // with 4 between them; an odd remainder is dropped.
  const int boxHeight = (1474 - boxes - 4) / 2;
  b.Box(mid, boxes, midWidth, boxHeight);
  b.Heading(mid + 4, boxes + 2, midWidth - 8, kRow - 4, "SPECIAL PENALTIES");
  b.Box(mid, boxes + boxHeight + 4, midWidth, boxHeight);
  b.Heading(mid + 4, boxes + boxHeight + 6, midWidth - 8, kRow - 4, "SPECIAL ENCUMBERANCES");

  // Physical penalty.
  const int right = 704, rightWidth = 330;
  b.Box(right, bottom, rightWidth, 1474 - bottom);
  b.Heading(right + 4, bottom + 2, rightWidth - 8, kRow - 4, "PHYSICAL PENALTY");
  y = bottom + kRow;
  b.Rule(right, y, rightWidth);
  b.Caption(right + 4, y + 2, 200, kRow - 4, "Encumberance");
  b.Data("Encumberance", right + rightWidth - 90, y + 2, 86, kRow - 4, kValueFont,
         TTextAlign::Center);
  y += kRow;
  b.Rule(right, y, rightWidth);
  b.Caption(right + 4, y + 2, 200, kRow - 4, "Fatigue");
  y += kRow;
  b.Rule(right, y, rightWidth);
  b.Caption(right + 4, y + 2, 200, kRow - 4, "Injuries/Locations");
  b.Caption(right + rightWidth - 90, y + 2, 40, kRow - 4, "HR", kValueFont, true,
            TTextAlign::Center);
  b.Caption(right + rightWidth - 46, y + 2, 42, kRow - 4, "IP", kValueFont, true,
            TTextAlign::Center);
  const int injuries = y + kRow;
  // One rule under each of the eight injury rows; the last rule also tops the Bloodloss row.
  for (int i = 0; i < 8; ++i) b.Rule(right, injuries + (i + 1) * kRow, rightWidth);
  // The HR and IP dividers run 9 rows from the Injuries row and stop at the top of the Bloodloss
  // row.
  b.Divider(right + rightWidth - 92, y, 9 * kRow);
  b.Divider(right + rightWidth - 48, y, 9 * kRow);
  y = injuries + 8 * kRow;
  b.Caption(right + 4, y + 2, 200, kRow - 4, "Bloodloss");
  b.Caption(right + rightWidth - 90, y + 2, 40, kRow - 4, "H6", kValueFont, true,
            TTextAlign::Center);
  y += kRow;
  b.Rule(right, y + 4, rightWidth, 4);
  // The two closing rows are placed upward from 1474, not from y, so they stay at the foot of the
  // box.
  b.Caption(right + 4, 1474 - 2 * kRow + 2, 220, kRow - 4, "PHYSICAL PENALTY", kValueFont, true);
  b.Rule(right, 1474 - kRow, rightWidth);
  b.Caption(right + 4, 1474 - kRow + 2, 220, kRow - 4, "Endurance Index (EI)", kValueFont, true);
}

TSheet9::TSheet9() : TSheetForm(9) {
  TSheetBuilder b(*this);
  b.PageFrames();
  for (int block = 0; block < 3; ++block) {
    // Three blocks 484 apart, starting at 24, 508 and 992.
    const int y = 24 + block * 484;
    ArmourTable(b, 24, y, false);
    // The total-weight box goes 4 under the y that ArmourAnalysisTable returns.
    const int below = ArmourAnalysisTable(b, 764, y, false);
    b.Box(764, below + 4, 270, 36);
    b.Caption(768, below + 10, 150, 24, "TOTAL WEIGHT", kValueFont, true);
    b.Divider(924, below + 4, 36);
  }
}
