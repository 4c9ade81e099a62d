/*
 * Turns a character record's armour and weapons into the tab-separated rows the equipment lists
 * show, writes the text of the armour log files, and reads and caps typed weights. The group
 * tables give each catalogue list its name, caption and inclusive range of piece or weapon
 * numbers. The bound vectors give column edges as fractions of a list's width, for BoundX and the
 * fraction lists. A slot whose piece or weapon is 255 is empty: the row builders skip it, and
 * WornArmourSlot and CarriedWeaponSlot count slots the same way, so row i of a built list maps
 * back to its slot.
 */
#include "mainwindow/equipment/EquipmentRows.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "files/TextExport.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/Armour.h"
#include "rules/FixedTexts.h"
#include "rules/Weapons.h"

// First and Last are inclusive piece numbers, and row r of group g's list shows piece First + r.
// The ranges follow one another without gaps from 1 to 63.
const std::array<TEquipmentGroup, 8> kArmourGroups = {{
    {"ListBox16", "Cloth", 1, 7},
    {"ListBox17", "Quilt", 8, 13},
    {"ListBox18", "Leather", 14, 24},
    {"ListBox19", "Kurbul", 25, 33},
    {"ListBox20", "Ring*", 34, 41},
    {"ListBox21", "Mail", 42, 47},
    {"ListBox22", "Scale*", 48, 52},
    {"ListBox23", "Plate", 53, 63},
}};

// Weapon ranges run from 1 to 53; a group with First equal to Last, such as Net, holds a single
// weapon.
const std::array<TEquipmentGroup, 14> kWeaponGroups = {{
    {"ListBox27", "Fightingclaw", 1, 1},
    {"ListBox28", "Shields", 2, 6},
    {"ListBox29", "Daggers", 7, 10},
    {"ListBox30", "Swords", 11, 19},
    {"ListBox31", "Clubs", 20, 24},
    {"ListBox32", "Axes", 25, 30},
    {"ListBox33", "Flails", 31, 34},
    {"ListBox34", "Spears", 35, 39},
    {"ListBox35", "Polearms", 40, 43},
    {"ListBox36", "Net", 44, 44},
    {"ListBox37", "Whip", 45, 46},
    {"ListBox38", "Bows", 47, 50},
    {"ListBox39", "Blowgun", 51, 51},
    {"ListBox40", "Slings", 52, 53},
}};

// The bounds were laid out in pixels on lists of a design width; the
// fractions keep them in place at any width.
const std::vector<double> kWornArmourBounds = {0.204481792, 0.310924369, 0.37815126, 0.444173669,
                                               0.532212885};
const std::vector<double> kProtectionBounds = {0.50276243, 0.629834254, 0.756906077, 0.8839779};
const std::vector<double> kCatalogueWeaponBounds = {0.319148936, 0.434042553, 0.519148936,
                                                    0.625531914, 0.723404255, 0.782978723,
                                                    0.842553191, 0.902127659};
const std::vector<double> kCarriedWeaponBounds = {0.251677852, 0.409395973, 0.503355704,
                                                  0.587248322, 0.674496644, 0.755033557,
                                                  0.808724832, 0.859060402, 0.912751677};

// The width is scaled and rounded to a pixel. For example, width 362 and fraction 0.50276243 give
// 181.99999… and so 182.
int BoundX(int width, double fraction) {
  return static_cast<int>(std::nearbyint(width * fraction));
}

namespace {
constexpr char kTab = '\t';

// An integer text of a value rounded half to even; values no integer can
// hold (only from a crafted file) as the plain number.
std::string RoundedText(double value) {
  // The 1e18 limit keeps the value well inside the range of long long before the cast. Under the
  // default rounding mode, 12.5 gives "12" and 13.5 gives "14".
  if (std::isfinite(value) && std::fabs(value) < 1e18)
    return IntToText(static_cast<long long>(std::nearbyint(value)));
  return FormatDecimal(value, 0);
}

std::string RightAligned(const std::string& text, std::size_t width) {
  // The text is padded on the left and never cut: "7" at width 2 becomes " 7", and "123" stays
  // "123".
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string row;
  // A tab goes only between fields, so {"a", "b"} gives "a\tb" and an empty list gives "".
  for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? "\t" : "") + fields[i];
  return row;
}

// The fields every weapon row shares after the name (and class).
std::vector<std::string> WeaponValueFields(const TWeaponSlot& w) {
  // Eight fields: weight to one decimal, quality, attack/defence, hand mode, the blunt, edge and
  // point impacts, and cost with no decimals.
  return {
      FormatDecimal(w.Weight, 1), IntToText(w.Quality),    AttackDefenceText(w.Attack, w.Defence),
      HandModeText(w.HandMode),   ImpactText(w.Blunt),     ImpactText(w.Edge),
      ImpactText(w.Point),        FormatDecimal(w.Cost, 0)};
}

// The protection table's display rows and the record location each shows:
// the torso's front and back are shown twice, as thorax and as abdomen.
struct TProtectionRow {
  const char* Name;
  int Location;
};
// Locations are numbered from 1, and ProtectionRows reads Protection[Location - 1]. Locations 9
// and 10 each appear twice, so the table has 18 rows for 16 locations.
constexpr TProtectionRow kProtectionRows[18] = {
    {"Skull", 1},        {"Face", 2},         {"Neck", 3},          {"Shoulder", 4},
    {"Upper Arm", 5},    {"Elbow", 6},        {"Forearm", 7},       {"Hand", 8},
    {"Thorax Front", 9}, {"Thorax Back", 10}, {"Abdomen Front", 9}, {"Abdomen Back", 10},
    {"Hip", 11},         {"Groin", 12},       {"Thigh", 13},        {"Knee", 14},
    {"Calf", 15},        {"Foot", 16},
};
}  // namespace

int WornArmourSlot(const TCharacterRecord& c, int row) {
  if (row < 0) return -1;
  for (int s = 0; s < kArmourSlots; ++s)
    if (c.Armour[s].Piece != 255 && row-- == 0) return s;
  return -1;
}

int CarriedWeaponSlot(const TCharacterRecord& c, int row) {
  if (row < 0) return -1;
  for (int s = 0; s < kWeaponSlots; ++s)
    if (c.Weapons[s].Weapon != 255 && row-- == 0) return s;
  return -1;
}

std::string ArmourCatalogueRow(int piece) {
  // The first ';' field of the piece name, a tab, then the piece's coverage text.
  return GetField(ArmourPieceName(piece), 1, ';') + kTab + CoverageText(PieceCoverage(piece, 0));
}

std::vector<std::string> WornArmourRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (const TArmourSlot& slot : c.Armour) {
    if (slot.Piece == 255) continue;
    const std::string name = ArmourPieceName(slot.Piece);
    // Six fields, matching the worn list's six columns: the first and second ';' fields of the
    // piece name, then weight to one decimal, quality, cost with no decimals and coverage.
    rows.push_back(Joined({GetField(name, 1, ';'), GetField(name, 2, ';'),
                           FormatDecimal(slot.Weight, 1), IntToText(slot.Quality),
                           FormatDecimal(slot.Cost, 0), CoverageText(slot.Coverage)}));
  }
  return rows;
}

std::vector<std::string> ProtectionRows(const TCharacterRecord& c) {
  // The header comes first, so row i + 1 shows kProtectionRows[i], 19 rows in all.
  std::vector<std::string> rows = {"Location\tB\tE\tP\tF"};
  for (const TProtectionRow& r : kProtectionRows) {
    const TLocationProtection& p = c.Protection[r.Location - 1];
    rows.push_back(Joined(
        {r.Name, IntToText(p.Blunt), IntToText(p.Edge), IntToText(p.Point), IntToText(p.Fire)}));
  }
  return rows;
}

std::vector<std::string> ArmourTotalRows(const TCharacterRecord& c) {
  // The cost goes through RoundedText, so 12.5 shows as "12d", while the weight keeps one decimal.
  return {"Armour Size:\t" + IntToText(c.ArmourSize),
          "Armour Weight:\t" + FormatDecimal(c.ArmourWeight, 1) + " lbs",
          "Armour Cost:\t" + RoundedText(c.ArmourCost) + "d"};
}

std::vector<std::string> LoadSummaryRows(const TCharacterRecord& c) {
  // The equipment cost adds the armour and weapon costs and formats the sum with no decimals
  // through FormatDecimal, not RoundedText. Militia duty shows "Yes" only for exactly 1.
  return {"Equipment Cost:\t" + FormatDecimal(c.ArmourCost + c.WeaponCost, 0) + "d",
          "Total Load:\t" + FormatDecimal(c.Load, 1) + " lbs",
          "Encumberance:\t" + IntToText(c.Encumbrance),
          "Mobility:\t" + IntToText(c.Mobility),
          "Dodge:\t" + IntToText(c.Dodge),
          "Initiative:\t" + IntToText(c.Initiative),
          "Fatigue Rate:\t" + IntToText(c.FatigueRate),
          "FP Recovery:\t" + IntToText(c.FPRecovery),
          "Endurance:\t" + IntToText(c.Endurance),
          std::string("Militia duty:\t") + (c.MilitiaDuty == 1 ? "Yes" : "No")};
}

// Keeps at most the first 20 chars; a shorter name is returned unchanged.
std::string ExportConfigurationName(const std::string& typed) { return typed.substr(0, 20); }

std::vector<std::string> ArmourLogHeader() {
  // The header is written only when the log file is created.
  return {"VeskGenerated for your convenience.", "Armour LOG to ease the pain.", ""};
}

std::vector<std::string> ArmourLogBlock(const TCharacterRecord& c, const std::string& name) {
  // Each block starts with a blank line, a line of 50 dashes, the name, the armour size and the
  // column heading.
  std::vector<std::string> lines = {"", std::string(50, '-'),
                                    "Armour Configuration Name : " + ExportConfigurationName(name),
                                    "Armour Size = " + IntToText(c.ArmourSize),
                                    "Nr Nr --------Name ---Type Qu Cove Weight Cost----"};
  for (int s = 0; s < kArmourSlots; ++s) {
    const TArmourSlot& slot = c.Armour[s];
    if (slot.Piece == 255) continue;
    const std::string piece = ArmourPieceName(slot.Piece);
    char mask[8];
    // Coverage is printed as four upper-case hex digits, zero padded; coverage 26, for example,
    // prints as 001A.
    std::snprintf(mask, sizeof mask, "%04X", static_cast<unsigned>(slot.Coverage));
    // The slot number is 1-based, followed by the piece number, name (12), type (7), quality (2),
    // mask, weight (6, two decimals) and cost (8, two decimals), one space apart. These widths
    // match the dashed line under the block.
    lines.push_back(
        RightAligned(IntToText(s + 1), 2) + " " + RightAligned(IntToText(slot.Piece), 2) + " " +
        RightAligned(GetField(piece, 1, ';'), 12) + " " + RightAligned(GetField(piece, 2, ';'), 7) +
        " " + RightAligned(IntToText(slot.Quality), 2) + " " + mask + " " +
        RightAligned(FormatDecimal(slot.Weight, 2), 6) + " " +
        RightAligned(FormatDecimal(slot.Cost, 2), 8));
  }
  // 35 = 2+1+2+1+12+1+7+1+2+1+4+1, the width of every column before weight, so the totals sit
  // under the weight and cost columns.
  const std::string under(35, ' ');
  lines.push_back(under + "______ ________");
  lines.push_back(under + RightAligned(FormatDecimal(c.ArmourWeight, 2), 6) + " " +
                  RightAligned(FormatDecimal(c.ArmourCost, 2), 8));
  lines.push_back("-- -- ------------ ------- -- ---- ------ --------");
  return lines;
}

std::string ArmourConfLine(const TCharacterRecord& c, const std::string& name) {
  std::string codes;
  for (const TArmourSlot& slot : c.Armour)
    if (slot.Piece != 255) codes.append(codes.empty() ? "" : ",").append(IntToText(slot.Piece));
  // The name is cut to 20 chars first and then right-aligned in 20, so the brackets always start
  // at column 21.
  return RightAligned(ExportConfigurationName(name), 20) + "[" + codes + "]";
}

std::string AttackDefenceText(int attack, int defence) {
  // "n/a" appears only when both values are -1; a single -1 still prints, for example "-1/5".
  if (attack == -1 && defence == -1) return "n/a";
  return IntToText(attack) + "/" + IntToText(defence);
}

std::string HandModeText(int handMode) {
  // -1 shows as "-" and -2 as "n/a"; any other value prints as its number.
  if (handMode == -1) return "-";
  if (handMode == -2) return "n/a";
  return IntToText(handMode);
}

std::string ImpactText(int value) { return value == -1 ? "-" : IntToText(value); }

std::string CatalogueWeaponLine(int weapon) {
  TWeaponSlot row{};
  // The catalogue line has the name and then the same eight value fields as a carried row, but not
  // the second ';' field that CarriedWeaponRows adds.
  WeaponData(weapon, row);
  std::vector<std::string> fields = {GetField(WeaponName(weapon), 1, ';')};
  for (std::string& f : WeaponValueFields(row)) fields.push_back(std::move(f));
  return Joined(fields);
}

std::vector<std::string> CarriedWeaponRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (const TWeaponSlot& slot : c.Weapons) {
    if (slot.Weapon == 255) continue;
    const std::string name = WeaponName(slot.Weapon);
    std::vector<std::string> fields = {GetField(name, 1, ';'), GetField(name, 2, ';')};
    for (std::string& f : WeaponValueFields(slot)) fields.push_back(std::move(f));
    rows.push_back(Joined(fields));
  }
  return rows;
}

std::vector<std::string> WeaponTotalRows(const TCharacterRecord& c) {
  return {"Weapon Weight:\t" + FormatDecimal(c.WeaponWeight, 1) + " lbs",
          "Weapon Cost:\t" + RoundedText(c.WeaponCost) + "d"};
}

std::optional<double> WeightTextValue(const std::string& text) {
  std::string digits;
  bool separator = false;
  bool anyDigit = false;
  std::size_t i = 0;
  // A minus sign is allowed only as the first character.
  if (!text.empty() && text[0] == '-') {
    digits = "-";
    i = 1;
  }
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      digits += ch;
      anyDigit = true;
    } else if (ch == RegionalSettings.DecimalSeparator && !separator) {
      digits += '.';
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  // Text without a digit, such as "-" or "," alone, gives no value.
  if (!anyDigit) return std::nullopt;
  // A trailing separator is dropped, so "12," reads as 12.
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole converted text must be consumed, and an out-of-range number gives no value.
  if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string CappedWeightText(const std::string& text, int maximum) {
  const std::optional<double> value = WeightTextValue(text);
  if (!value) return text;
  // "-3" becomes "0" and "150" with a maximum of 99 becomes "99". Valid text inside the range, and
  // text that does not parse, come back unchanged.
  if (*value < 0) return "0";
  if (*value > maximum) return IntToText(maximum);
  return text;
}

std::string WeightEditText(double weight) {
  char buf[64];
  // Up to 15 significant digits in general format, so 12.5 gives "12.5" and 3 gives "3". The '.'
  // is then swapped for the regional separator, so "12.5" becomes "12,5" when the separator is a
  // comma.
  const auto result = std::to_chars(buf, buf + sizeof buf, weight, std::chars_format::general, 15);
  if (result.ec != std::errc()) return "";
  std::string text(buf, result.ptr);
  return ReplaceChar(std::move(text), '.', RegionalSettings.DecimalSeparator);
}

// Zero shows as an empty edit rather than "0".
std::string OtherWeightText(double weight) { return weight == 0 ? "" : WeightEditText(weight); }
