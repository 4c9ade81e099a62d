// The Armour and Weapon tabs' row texts, the armour export lines, the
// weight-edit texts and the column geometry, without widgets.
#include <gtest/gtest.h>

#include "mainwindow/equipment/EquipmentRows.h"
#include "model/Regional.h"
#include "rules/Armour.h"
#include "rules/EquipmentFixture.h"
#include "rules/Weapons.h"

namespace {
// Row builders tested on plain records, with no widgets involved.
class EquipmentRows : public EquipmentTest {
 protected:
  // A character wearing the quilt cap (8) and the leather cap (14).
  static TCharacterRecord TwoCaps() {
    TCharacterRecord c = Character();
    // The leather cap (14) is added before the quilt cap (8), so a quilt-first order in the rows
    // can only come from sorting.
    AddArmourPiece(14, c);
    AddArmourPiece(8, c);
    return c;
  }
};
}  // namespace

TEST_F(EquipmentRows, BoundsAreFractionsOfTheDesignWidthsRoundedHalfToEven) {
  auto xs = [](int width, const std::vector<double>& bounds) {
    std::vector<int> out;
    // BoundX turns a fractional bound into a pixel x for the given width.
    for (double b : bounds) out.push_back(BoundX(width, b));
    return out;
  };
  EXPECT_EQ(xs(362, kProtectionBounds), (std::vector<int>{182, 228, 274, 320}));
  EXPECT_EQ(xs(714, kWornArmourBounds), (std::vector<int>{146, 222, 270, 317, 380}));
  EXPECT_EQ(xs(470, kCatalogueWeaponBounds),
            (std::vector<int>{150, 204, 244, 294, 340, 368, 396, 424}));
  EXPECT_EQ(xs(596, kCarriedWeaponBounds),
            (std::vector<int>{150, 244, 300, 350, 402, 450, 482, 512, 544}));
  // At twice the width every bound is twice as far.
  EXPECT_EQ(xs(724, kProtectionBounds), (std::vector<int>{364, 456, 548, 640}));
}

TEST_F(EquipmentRows, CataloguesCoverEveryCodeOnce) {
  int next = 1;
  // Each group must start one past the previous group's Last, beginning at 1. So armour codes run
  // 1 to 63 and weapon codes 1 to 53, with no gaps and no overlap.
  for (const TEquipmentGroup& g : kArmourGroups) {
    EXPECT_EQ(g.First, next) << g.ListName;
    next = g.Last + 1;
  }
  EXPECT_EQ(next, 64);
  next = 1;
  for (const TEquipmentGroup& g : kWeaponGroups) {
    EXPECT_EQ(g.First, next) << g.ListName;
    next = g.Last + 1;
  }
  EXPECT_EQ(next, 54);
  EXPECT_EQ(ArmourCatalogueRow(44), "Byrnie\tSh Ua Tx Ab Hp Gr");
}

TEST_F(EquipmentRows, WornRowsFollowTheSortedSlots) {
  const TCharacterRecord c = TwoCaps();
  const auto rows = WornArmourRows(c);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Cap\tQuilt\t1.2\t12\t16\tSk");
  EXPECT_EQ(rows[1], "Cap/Hat\tLeather\t0.8\t12\t16\tSk");
  RegionalSettings.DecimalSeparator = ',';
  // RegionalSettings is global, and the weight column follows its decimal separator.
  EXPECT_EQ(WornArmourRows(c)[0], "Cap\tQuilt\t1,2\t12\t16\tSk");
}

TEST_F(EquipmentRows, ProtectionTableShowsTheTorsoTwice) {
  TCharacterRecord c = Character();
  AddArmourPiece(44, c);  // mail byrnie: torso front and back among others
  const auto rows = ProtectionRows(c);
  // One header row plus 18 location rows.
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], "Location\tB\tE\tP\tF");
  EXPECT_EQ(rows[1], "Skull\t0\t0\t0\t0");
  EXPECT_EQ(rows[9], "Thorax Front\t2\t8\t5\t1");
  // The abdomen rows repeat the thorax values: the text after the first tab of row 11 equals row
  // 9's, and row 12's equals row 10's.
  EXPECT_EQ(rows[11].substr(rows[11].find('\t')), rows[9].substr(rows[9].find('\t')));
  EXPECT_EQ(rows[12].substr(rows[12].find('\t')), rows[10].substr(rows[10].find('\t')));
  EXPECT_EQ(rows[11].substr(0, 13), "Abdomen Front");
  EXPECT_EQ(rows[18].substr(0, 4), "Foot");
}

TEST_F(EquipmentRows, TotalsAndLoadSummary) {
  TCharacterRecord c = TwoCaps();
  // 32.5 rounds half to even to 32. The equipment cost below is 32.5 + 10.25 = 42.75, shown as 43.
  c.ArmourCost = 32.5;  // rounded half to even in the totals
  c.WeaponCost = 10.25;
  c.MilitiaDuty = 1;
  EXPECT_EQ(ArmourTotalRows(c),
            (std::vector<std::string>{"Armour Size:\t0", "Armour Weight:\t2.0 lbs",
                                      "Armour Cost:\t32d"}));
  const auto rows = LoadSummaryRows(c);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], "Equipment Cost:\t43d");
  EXPECT_EQ(rows[1], "Total Load:\t2.0 lbs");
  EXPECT_EQ(rows[2], "Encumberance:\t0");
  EXPECT_EQ(rows[9], "Militia duty:\tYes");
  // Of codes 0 to 4, only 1 reads "Yes".
  const char* militia[] = {"No", "Yes", "No", "No", "No"};
  for (int code = 0; code <= 4; ++code) {
    c.MilitiaDuty = static_cast<uint8_t>(code);
    EXPECT_EQ(LoadSummaryRows(c)[9], std::string("Militia duty:\t") + militia[code]) << code;
  }
  RegionalSettings.DecimalSeparator = ',';
  EXPECT_EQ(LoadSummaryRows(c)[1], "Total Load:\t2,0 lbs");
}

TEST_F(EquipmentRows, ArmourExportLines) {
  const TCharacterRecord c = TwoCaps();
  // The name is right-aligned in 20 columns: "Unknown" has 7 letters, so 13 spaces come first. The
  // worn codes follow in ascending order.
  EXPECT_EQ(ArmourConfLine(c, "Unknown"), "             Unknown[8,14]");
  EXPECT_EQ(ArmourConfLine(Character(), "Unknown"), "             Unknown[]");
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
  // A 25-letter name is cut to its first 20 letters.
  EXPECT_EQ(ArmourConfLine(c, longName), "ABCDEFGHIJKLMNOPQRST[8,14]");

  const auto block = ArmourLogBlock(c, longName);
  // A blank line, dashes, the name, the size, the column header, one line per piece, the
  // underline, the totals and the closing rule.
  ASSERT_EQ(block.size(), 10u);
  EXPECT_EQ(block[0], "");
  EXPECT_EQ(block[1], std::string(50, '-'));
  EXPECT_EQ(block[2], "Armour Configuration Name : ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(block[3], "Armour Size = 0");
  EXPECT_EQ(block[4], "Nr Nr --------Name ---Type Qu Cove Weight Cost----");
  EXPECT_EQ(block[5], " 1  8          Cap   Quilt 12 8000   1.20    16.00");
  EXPECT_EQ(block[6], " 2 14      Cap/Hat Leather 12 8000   0.80    16.00");
  EXPECT_EQ(block[7], std::string(35, ' ') + "______ ________");
  // The totals add the pieces: 1.20 + 0.80 = 2.00 and 16.00 + 16.00 = 32.00.
  EXPECT_EQ(block[8], std::string(35, ' ') + "  2.00    32.00");
  EXPECT_EQ(block[9], "-- -- ------------ ------- -- ---- ------ --------");
  // Nothing worn: the header part and zero totals only.
  const auto empty = ArmourLogBlock(Character(), "Unknown");
  // Two lines fewer than with two pieces worn, so the totals sit at index 6.
  ASSERT_EQ(empty.size(), 8u);
  EXPECT_EQ(empty[6], std::string(35, ' ') + "  0.00     0.00");
  EXPECT_EQ(ArmourLogHeader().size(), 3u);
}

TEST_F(EquipmentRows, WeaponValueTexts) {
  struct {
    int attack, defence;
    const char* text;
  } ad[] = {{-1, 5, "-1/5"}, {5, -1, "5/-1"}, {-1, -1, "n/a"}, {12, 0, "12/0"}};
  for (auto c : ad) EXPECT_EQ(AttackDefenceText(c.attack, c.defence), c.text);
  EXPECT_EQ(HandModeText(-1), "-");
  EXPECT_EQ(HandModeText(-2), "n/a");
  EXPECT_EQ(HandModeText(2), "2");
  EXPECT_EQ(ImpactText(-1), "-");
  EXPECT_EQ(ImpactText(0), "0");
  // ImpactText treats only -1 as "-". Other negatives print as numbers.
  EXPECT_EQ(ImpactText(-5), "-5");
}

TEST_F(EquipmentRows, CatalogueAndCarriedWeaponRows) {
  TWeaponSlot base{};
  WeaponData(8, base);
  const std::string line = CatalogueWeaponLine(8);
  EXPECT_EQ(line.substr(0, line.find('\t')), "Knife");
  // Eight tabs separate nine fields.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8);  // nine fields, no class

  TCharacterRecord c = Character();
  AddWeapon(8, c);
  c.Weapons[0].Attack = -1;
  c.Weapons[0].Defence = 5;
  c.Weapons[0].HandMode = -2;
  c.Weapons[0].Blunt = -1;
  c.Weapons[0].Weight = 1.25;
  c.Weapons[0].Cost = 6.5;
  const auto rows = CarriedWeaponRows(c);
  ASSERT_EQ(rows.size(), 1u);
  // Weight 1.25 is exact in binary and rounds half to even to 1.2. Cost 6.5 rounds to 6.
  EXPECT_EQ(rows[0], "Knife\tDagger\t1.2\t" + std::to_string(base.Quality) + "\t-1/5\tn/a\t-\t" +
                         std::to_string(c.Weapons[0].Edge) + "\t" +
                         std::to_string(c.Weapons[0].Point) + "\t6");
  c.WeaponCost = 12.5;
  // 12.5 rounds half to even to 12.
  EXPECT_EQ(WeaponTotalRows(c)[1], "Weapon Cost:\t12d");
}

TEST_F(EquipmentRows, CatalogueLineTakesTheAddonRowOfTheWeapon) {
  AddRow(2, 8, {"3.5", "10", "n/a", "1", "1,2,3", "99"});
  const std::string line = CatalogueWeaponLine(8);
  // The add-on row's "1,2,3" field is split into three tab-separated fields in the line.
  EXPECT_EQ(line.substr(line.find('\t')), "\t3.5\t10\tn/a\t1\t1\t2\t3\t99") << line;
}

TEST_F(EquipmentRows, WeightEditTexts) {
  struct {
    const char* text;
    std::optional<double> value;
  } values[] = {{"", {}},         {".", {}},     {"5", 5.0},   {"5.", 5.0}, {".5", 0.5},
                {"12.25", 12.25}, {"1.2.3", {}}, {"-3", -3.0}, {"-", {}},   {"a", {}}};
  for (auto v : values) EXPECT_EQ(WeightTextValue(v.text), v.value) << v.text;
  RegionalSettings.DecimalSeparator = ',';
  EXPECT_EQ(WeightTextValue("2,5"), 2.5);
  // With ',' as the separator a point is no longer accepted.
  EXPECT_EQ(WeightTextValue("2.5"), std::nullopt);
  EXPECT_EQ(WeightEditText(2.5), "2,5");
  // Restored so the capped-text checks below parse with '.'.
  RegionalSettings.DecimalSeparator = '.';

  // The cap drops the fraction ("99.5" gives "99") and negatives become "0". A lone "." passes
  // through untouched, as a number still being typed.
  EXPECT_EQ(CappedWeightText("150", 99), "99");
  EXPECT_EQ(CappedWeightText("99", 99), "99");
  EXPECT_EQ(CappedWeightText("99.5", 99), "99");
  EXPECT_EQ(CappedWeightText("-3", 99), "0");
  EXPECT_EQ(CappedWeightText(".", 99), ".");
  EXPECT_EQ(CappedWeightText("1500", 999), "999");

  // The product is not exactly 2.97 in binary, but the edit shows no trailing digits.
  EXPECT_EQ(WeightEditText(2.7 * 1.1), "2.97");
  EXPECT_EQ(WeightEditText(4), "4");
  EXPECT_EQ(WeightEditText(0.4), "0.4");
  // Zero shows as an empty edit.
  EXPECT_EQ(OtherWeightText(0), "");
  EXPECT_EQ(OtherWeightText(12.5), "12.5");
}

TEST_F(EquipmentRows, AChangeThatFailsLeavesTheCurrentCharacterAlone) {
  CurrentCharacter = Character();
  const double before = CurrentCharacter.Load;
  // The change must commit only if the lambda returns. An exception part-way leaves the record and
  // its load as they were.
  EXPECT_THROW(ChangeCurrentCharacter([](TCharacterRecord& c) {
                 c.OtherWeight[0].Weight = 50;
                 throw std::runtime_error("half-way");
               }),
               std::runtime_error);
  EXPECT_EQ(CurrentCharacter.OtherWeight[0].Weight, 0.0);
  EXPECT_EQ(CurrentCharacter.Load, before);
}

TEST_F(EquipmentRows, RowsMapToTheFilledSlotsEvenWithGaps) {
  TCharacterRecord c = Character();
  c.Armour[1].Piece = 8;   // a record from a file: slot 1 empty ...
  c.Armour[3].Piece = 14;  // ... and slot 3 filled
  // Row n maps to the slot of the n-th filled slot. A row past the last one, or a negative row,
  // gives -1.
  EXPECT_EQ(WornArmourSlot(c, 0), 1);
  EXPECT_EQ(WornArmourSlot(c, 1), 3);
  EXPECT_EQ(WornArmourSlot(c, 2), -1);
  EXPECT_EQ(WornArmourSlot(c, -1), -1);
  EXPECT_EQ(WornArmourRows(c).size(), 2u);
  c.Weapons[16].Weapon = 8;
  EXPECT_EQ(CarriedWeaponSlot(c, 0), 16);
  EXPECT_EQ(CarriedWeaponSlot(c, 1), -1);
}
