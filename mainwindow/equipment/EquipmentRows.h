// The row texts of the Armour and Weapon tabs, the armour export lines and
// the weight-edit texts: plain Windows-1252 texts built from a character
// record through the equipment rules. No widget is touched here.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

// One catalogue list of a tab: its control name, its caption and the codes
// it lists (row k is code First + k).
struct TEquipmentGroup {
  const char* ListName;
  const char* Caption;
  int First;
  int Last;
};
extern const std::array<TEquipmentGroup, 8> kArmourGroups;   // ListBox16 .. ListBox23
extern const std::array<TEquipmentGroup, 14> kWeaponGroups;  // ListBox27 .. ListBox40

// Runs a change on a copy of the current character and keeps it only when
// the change went through: a rule that fails half-way changes nothing.
template <typename Change>
void ChangeCurrentCharacter(Change&& change) {
  TCharacterRecord copy = CurrentCharacter;
  change(copy);
  CurrentCharacter = copy;
}

// The slot index (0-based) that list row r shows: the r-th filled slot
// (a record from a file need not keep its filled slots first); -1 when
// there is no such row.
int WornArmourSlot(const TCharacterRecord& c, int row);
int CarriedWeaponSlot(const TCharacterRecord& c, int row);

// Column bounds of the proportional lists, as fractions of the row width.
extern const std::vector<double> kWornArmourBounds;       // c1..c5 of ListBox24
extern const std::vector<double> kProtectionBounds;       // d1..d4 of ListBox25
extern const std::vector<double> kCatalogueWeaponBounds;  // b1..b8 of the weapon catalogue
extern const std::vector<double> kCarriedWeaponBounds;    // e1..e9 of ListBox41
// The pixel x of a bound: width x fraction, to the nearest integer, halves to even.
int BoundX(int width, double fraction);

// Armour tab.
// Catalogue row of a piece: its name, TAB, the abbreviations of its coverage.
std::string ArmourCatalogueRow(int piece);
// One row per filled slot: name, material, weight, quality, cost, coverage.
std::vector<std::string> WornArmourRows(const TCharacterRecord& c);
// The header "Location\tB\tE\tP\tF" and 18 location rows.
std::vector<std::string> ProtectionRows(const TCharacterRecord& c);
// Armour size, weight and cost.
std::vector<std::string> ArmourTotalRows(const TCharacterRecord& c);
// The Weapon tab's combat-factor box: cost, load and the combat factors.
std::vector<std::string> LoadSummaryRows(const TCharacterRecord& c);

// The armour export. The name is cut to its first 20 characters.
std::string ExportConfigurationName(const std::string& typed);
// The first lines of a new ArmourLog.txt.
std::vector<std::string> ArmourLogHeader();
// The lines one export appends to ArmourLog.txt.
std::vector<std::string> ArmourLogBlock(const TCharacterRecord& c, const std::string& name);
// The line one export appends to ArmourConf.txt: the name right-aligned in
// 20 and the worn piece codes, e.g. "             Unknown[8,14]".
std::string ArmourConfLine(const TCharacterRecord& c, const std::string& name);

// Weapon tab.
// "n/a" when both are -1, else "attack/defence".
std::string AttackDefenceText(int attack, int defence);
// "-" for -1, "n/a" for -2, else the number.
std::string HandModeText(int handMode);
// "-" for -1, else the number (Blunt, Edge, Point).
std::string ImpactText(int value);
// Catalogue row of a weapon from its base row (add-on rows applied): name,
// weight, quality, A/D, hand mode, B, E, P, cost (nine fields).
std::string CatalogueWeaponLine(int weapon);
// One row per filled slot: name, class, then the catalogue fields (ten).
std::vector<std::string> CarriedWeaponRows(const TCharacterRecord& c);
// Weapon weight and cost.
std::vector<std::string> WeaponTotalRows(const TCharacterRecord& c);

// The weight edits. The value of a typed weight (digits with at most one
// regional decimal separator); no value for an empty or incomplete text
// such as a lone separator, or for anything else.
std::optional<double> WeightTextValue(const std::string& text);
// The text a weight edit shows after its cap: "0" below 0, the maximum as
// text above it, else the text unchanged (also when it has no value).
std::string CappedWeightText(const std::string& text, int maximum);
// The shortest decimal text of a stored weight (up to 15 significant
// digits, regional separator).
std::string WeightEditText(double weight);
// An other-equipment weight edit: empty for 0.
std::string OtherWeightText(double weight);
