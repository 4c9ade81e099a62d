// Weapons: the catalogue of 53 weapons (shields and the fighting claw
// included), the add-on override of a weapon row (category 2), the quality
// offsets with their cost multipliers, the operations that add a weapon and
// recompute the weapon totals, and the choice of weapons from a character's
// best weapon skills.
#pragma once
#include <cstdint>
#include <string>

#include "model/AddonRows.h"
#include "model/CharacterRecord.h"

constexpr int kWeaponCount = 53;

// "name;class", or "" for a code outside 1..53.
std::string WeaponName(int weapon);
// The base row of a weapon in the shape of a slot (Weapon, Quality, Weight,
// Attack, Defence, HandMode, Blunt, Edge, Point, Cost), the add-on rows of
// category 2 applied. An uncatalogued code gives Weapon := weapon and zeros.
void WeaponData(int weapon, TWeaponSlot& row);
bool HasAddonWeapon(int weapon);

// The values a category-2 row sets (each row sets all of them).
struct TAddonWeaponValues {
  uint8_t Quality = 0;
  double Weight = 0;
  int8_t Attack = 0, Defence = 0, HandMode = 0, Blunt = 0, Edge = 0, Point = 0;
  double Cost = 0;
};
// Reads one category-2 row into v; throws as below with the row's place in
// the message.
void ReadAddonWeaponRow(const addonrec& row, TAddonWeaponValues& v);
// Applies every category-2 row of the weapon in file order. A number text
// that is not a number throws std::invalid_argument naming it; a quality
// outside 0..255 or an impact outside -128..127 throws RangeError.
void AddonWeaponData(int weapon, uint8_t& quality, double& weight, int8_t& attack, int8_t& defence,
                     int8_t& handMode, int8_t& blunt, int8_t& edge, int8_t& point, double& cost);
// A random offset -4..+4 from one d100.
int RollWeaponQualityOffset();
// Cost multiplier of a quality offset from the base quality (-4..+4); x 1
// for any other offset.
double WeaponQualityCostFactor(int offset);
// The weapon of a weapon skill, or 0.
int WeaponSkillToWeapon(int skill);

// Puts weapon 1..53 into the first empty slot with its base row (quality
// offset rolled when the option RandomWeaponQuality is on) and recalculates.
// Nothing happens when it is already carried or all 17 slots are taken.
void AddWeapon(int weapon, TCharacterRecord& rec);
// SortWeaponSlots, WeaponWeightTotal, WeaponCostTotal, then RecalcLoad.
void RecalcWeapons(TCharacterRecord& rec);
// Selection sort by weapon code, empty slots (255) last; at each position the
// last of the smallest codes is taken and whole 32-byte slots are swapped.
void SortWeaponSlots(TCharacterRecord& rec);
void WeaponWeightTotal(TCharacterRecord& rec);
void WeaponCostTotal(TCharacterRecord& rec);
// Adds the weapons of the best weapon skills (two; about three quarters of
// them for social class 6; one when there is only one; none without any).
void ChooseWeaponsFromSkills(TCharacterRecord& rec);
