/*
 * Holds the built-in weapon catalogue and fills a character's weapon slots from it. WeaponData
 * takes a catalogue row and lets category-2 add-on rows override it, reading those rows through a
 * cached lookup or row by row. AddWeapon writes the first empty slot and then calls RecalcWeapons,
 * which sorts the slots, recomputes each slot's cost from its quality gap and updates the weight,
 * cost and load totals. ChooseWeaponsFromSkills maps weapon-skill mastery levels to weapons and
 * adds the strongest ones through AddWeapon.
 */
#include "rules/Weapons.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "model/AddonRows.h"
#include "rules/AddonLookups.h"
#include "rules/Armour.h"
#include "rules/CombatValues.h"
#include "rules/FormulaExpansion.h"
#include "model/ConfigRecord.h"
#include "model/Errors.h"
#include "model/Random.h"
#include "model/TextUtils.h"

namespace {

struct TWeaponRow {
  const char* Name;
  uint8_t Quality;
  double Weight;
  int8_t Attack, Defence, HandMode, Blunt, Edge, Point;
  double Cost;
};

// Index = weapon code - 1. -1 marks "none" ("not applicable" for Attack and
// Defence); HandMode -2 marks a missile weapon.
constexpr TWeaponRow kWeapons[kWeaponCount] = {
    {"Fightingclaw;Unarmed", 9, 1.0, 1, 2, -5, -1, 2, -1, 12},
    {"Buckler;Shield", 12, 3.0, 1, 3, -1, 1, -1, 2, 24},
    {"Kiteshield;Shield", 14, 7.0, 1, 5, -1, 3, -1, 3, 72},
    {"Knightshield;Shield", 13, 5.0, 1, 4, -1, 2, -1, 3, 60},
    {"Roundshield;Shield", 13, 6.0, 1, 4, -1, 2, -1, 3, 42},
    {"Towershield;Shield", 14, 8.0, 1, 5, -1, 3, -1, 3, 96},
    {"Dagger;Dagger", 11, 1.0, 1, 1, -1, 1, 2, 5, 24},
    {"Knife;Dagger", 10, 1.0, 1, 0, -1, 0, 1, 4, 6},
    {"Taburi;Dagger", 10, 1.0, 1, 0, -1, 0, -1, 4, 20},
    {"Keltan;Dagger", 12, 2.0, 1, 2, -1, 2, 0, 3, 36},
    {"Longknife;Sword", 12, 1.0, 2, 2, -1, 1, 3, 5, 96},
    {"Shortsword;Sword", 12, 2.0, 2, 1, -1, 2, 4, 4, 90},
    {"Mankar;Sword", 11, 2.0, 2, 1, -1, 2, 5, 0, 84},
    {"Falchion;Sword", 12, 4.0, 3, 1, -1, 4, 7, 1, 120},
    {"Broadsword;Sword", 12, 3.0, 3, 2, -1, 3, 5, 3, 150},
    {"Mang;Sword", 11, 3.0, 3, 2, -5, 3, 6, 0, 110},
    {"Estoc;Sword", 11, 3.0, 3, 2, -1, 3, 0, 6, 150},
    {"Bastardsword;Sword", 12, 5.0, 4, 2, -10, 4, 6, 4, 180},
    {"Battlesword;Sword", 13, 8.0, 5, 2, -20, 5, 8, 4, 230},
    {"Stick;Club", 9, 2.0, 1, 1, -1, 2, -1, 2, 0},
    {"Club;Club", 9, 3.0, 3, 1, -1, 4, -1, 3, 12},
    {"Mace;Club", 11, 4.0, 3, 1, -1, 6, -1, -1, 84},
    {"Morningstar;Club", 11, 5.0, 4, 1, -10, 0, -1, 5, 48},
    {"Maul;Club", 9, 7.0, 4, 1, -20, 7, -1, -1, 24},
    {"Sickle;Axe", 9, 1.0, 1, 1, -1, 1, 4, 3, 10},
    {"Shorkana;Axe", 10, 2.0, 1, 1, -1, 3, 5, -1, 48},
    {"Hatchet;Axe", 9, 2.0, 1, 1, -1, 3, 4, -1, 12},
    {"Handaxe;Axe", 11, 3.0, 2, 1, -1, 4, 6, 4, 72},
    {"Warhammer;Axe", 11, 5.0, 3, 1, -5, 6, -1, 5, 90},
    {"Battleaxe;Axe", 12, 6.0, 4, 2, -15, 6, 9, 6, 100},
    {"Nachakas;Flail", 10, 1.0, 3, 2, -1, 2, -1, -1, 12},
    {"Grainflail;Flail", 9, 2.0, 4, 1, -1, 4, -1, -1, 12},
    {"Ball & Chain;Flail", 12, 4.0, 4, 2, -1, 6, -1, 4, 60},
    {"Warflail;Flail", 11, 5.0, 5, 2, -20, 8, -1, 4, 60},
    {"Javelin;Spear", 10, 3.0, 3, 1, -10, 2, -1, 6, 48},
    {"Staff;Spear", 11, 4.0, 4, 3, -10, 4, -1, -1, 36},
    {"Spear;Spear", 11, 5.0, 4, 2, -10, 4, -1, 7, 60},
    {"Trident;Spear", 12, 6.0, 4, 3, -10, 4, -1, 5, 72},
    {"Lance;Spear", 11, 8.0, 5, 1, -15, 4, -1, 8, 120},
    {"Glaive/Bill;Polearm", 11, 8.0, 5, 2, -20, 6, 7, 6, 84},
    {"Poleaxe;Polearm", 11, 8.0, 5, 1, -20, 6, 9, 6, 96},
    {"Falcastra;Polearm", 9, 6.0, 4, 1, -20, 3, 5, 6, 42},
    {"Pike;Polearm", 12, 12.0, 5, 1, -25, 4, -1, 8, 96},
    {"Net;Net", 9, 4.0, 4, 0, -1, 2, -1, 1, 48},
    {"Whip;Whip", 9, 2.0, 5, 1, -1, 2, 1, -1, 12},
    {"Isagara;Whip", 11, 4.0, 5, 1, -1, 3, 3, -1, 20},
    {"Crossbow;Bow", 10, 5.0, 1, 1, -2, 3, -1, 8, 60},
    {"Shortbow;Bow", 10, 2.0, 1, 1, -2, 1, -1, 6, 24},
    {"Longbow;Bow", 11, 3.0, 1, 1, -2, 2, -1, 8, 36},
    {"Hartbow;Bow", 13, 2.0, 1, 1, -2, 1, -1, 9, 96},
    {"Blowgun;Blowgun", 8, 1.0, 1, 1, -2, 1, -1, 0, 12},
    {"Sling;Sling", 9, 0.0, -1, -1, -1, 4, -1, -1, 6},
    {"Staffsling;Sling", 10, 1.0, 1, 0, -10, 5, -1, -1, 12},
};

bool Catalogued(int weapon) { return weapon >= 1 && weapon <= kWeaponCount; }

// Code 255 marks an empty slot. Because 255 is the highest byte, SortWeaponSlots always moves
// empty slots to the end.
bool SlotEmpty(const TWeaponSlot& slot) { return slot.Weapon == 255; }

int8_t ImpactValue(const std::string& text) {
  return checked_narrow<int8_t>(TextToInt(text), "weapon value");
}

// A field of the attack/defence or hand-mode column: "-" none, "na"/"n/a"
// not applicable, else a number.
int8_t MarkedValue(const std::string& field) {
  // In the hand-mode column, "-" gives -1 and "na"/"n/a" gives -2, the missile marker of the
  // catalogue.
  if (field == "-") return -1;
  if (field == "na" || field == "n/a") return -2;
  return ImpactValue(field);
}

}  // namespace

std::string WeaponName(int weapon) { return Catalogued(weapon) ? kWeapons[weapon - 1].Name : ""; }

bool HasAddonWeapon(int weapon) { return LastAddonRow(2, weapon) != nullptr; }

void ReadAddonWeaponRow(const addonrec& row, TAddonWeaponValues& v) {
  // Each column read with its place named in any error it raises.
  auto column = [&row](int n, auto&& read) {
    try {
      read();
    } catch (...) {
      // RethrowAtAddonRow receives the column number n so that the raised error names its place.
      // Columns before the failing one have already been written into v.
      RethrowAtAddonRow(row, n);
    }
  };
  // Columns 6 and 8 are split with GetField, which reads this shared separator.
  FieldSeparator = ',';
  column(4, [&] { v.Weight = AddonTextToFloat(RemoveBlanks(row.Col4())); });

  column(5, [&] {
    int q = checked_narrow<uint8_t>(TextToInt(RemoveBlanks(row.Col5())), "weapon quality");
    // The quality must first fit a byte (otherwise checked_narrow throws) and is then clamped to
    // 8..16; for example, 20 is stored as 16.
    if (q < 8) q = 8;
    if (q > 16) q = 16;
    v.Quality = static_cast<uint8_t>(q);
  });

  column(6, [&] {
    std::string ad = LowerCaseAscii(RemoveBlanks(row.Col6()));
    // A whole-column "-" or "na" sets both Attack and Defence to -1, unlike the per-field marks.
    // Field 1 is Attack and field 2 is Defence.
    if (ad == "-" || ad == "na" || ad == "n/a") {
      v.Attack = -1;
      v.Defence = -1;
    } else {
      v.Attack = MarkedValue(GetField(ad, 1));
      v.Defence = MarkedValue(GetField(ad, 2));
    }
  });

  column(7, [&] { v.HandMode = MarkedValue(LowerCaseAscii(RemoveBlanks(row.Col7()))); });

  column(8, [&] {
    std::string bep = RemoveBlanks(row.Col8());
    int8_t* impacts[3] = {&v.Blunt, &v.Edge, &v.Point};
    for (int k = 0; k < 3; ++k) {
      // Blunt, Edge and Point in that order; only "-" is a mark here, so "na" goes to ImpactValue
      // as a number.
      std::string field = GetField(bep, k + 1);
      *impacts[k] = field == "-" ? int8_t{-1} : ImpactValue(field);
    }
  });

  column(9, [&] { v.Cost = AddonTextToFloat(RemoveBlanks(row.Col9())); });
}

void AddonWeaponData(int weapon, uint8_t& quality, double& weight, int8_t& attack, int8_t& defence,
                     int8_t& handMode, int8_t& blunt, int8_t& edge, int8_t& point, double& cost) {
  TAddonWeaponValues v{quality, weight, attack, defence, handMode, blunt, edge, point, cost};
  // The cached lookup is used only for codes 0..kAddonCodes-1 and only when rows are loaded;
  // otherwise the rows are read one by one.
  const TAddonValue<TAddonWeaponValues>* known =
      weapon >= 0 && weapon < kAddonCodes && !AddonRows.empty()
          ? &AddonLookups().Weapons[weapon]
          : nullptr;
  if (known && !known->Fails) {
    // Each row sets every value: the last row's values, read with the file.
    if (!known->Found) return;
    // Set so that the separator is left in the same state a row read would leave it in.
    FieldSeparator = ',';
    v = known->Value;
  } else {
    // A row that fails to read raises its error after the rows before it
    // were applied, as a walk over the rows in file order does.
    ForEachAddonRow(2, weapon, [&v](const addonrec& row) { ReadAddonWeaponRow(row, v); });
  }
  quality = v.Quality;
  weight = v.Weight;
  attack = v.Attack;
  defence = v.Defence;
  handMode = v.HandMode;
  blunt = v.Blunt;
  edge = v.Edge;
  point = v.Point;
  cost = v.Cost;
}

void WeaponData(int weapon, TWeaponSlot& row) {
  // Weapon is written even for uncatalogued codes, whose other values are zeroed and never
  // overridden by add-on rows.
  row.Weapon = static_cast<uint8_t>(weapon);
  if (!Catalogued(weapon)) {
    row.Quality = 0;
    row.Weight = 0.0;
    row.Attack = row.Defence = row.HandMode = row.Blunt = row.Edge = row.Point = 0;
    row.Cost = 0.0;
    return;
  }
  const TWeaponRow& w = kWeapons[weapon - 1];
  row.Quality = w.Quality;
  row.Weight = w.Weight;
  row.Attack = w.Attack;
  row.Defence = w.Defence;
  row.HandMode = w.HandMode;
  row.Blunt = w.Blunt;
  row.Edge = w.Edge;
  row.Point = w.Point;
  row.Cost = w.Cost;
  // Add-on rows override the catalogue values in place, so a row can change any of them, quality
  // and cost included.
  if (HasAddonWeapon(weapon))
    AddonWeaponData(weapon, row.Quality, row.Weight, row.Attack, row.Defence, row.HandMode,
                    row.Blunt, row.Edge, row.Point, row.Cost);
}

int RollWeaponQualityOffset() {
  // d runs from 1 to draw + 1. The bands give -4 for d 1-2, 0 for d 33-80 and +4 only for d 100.
  uint32_t draw = RandomBelow(100);
  int d = static_cast<int>(draw) + 1;
  if (d <= 2) return -4;
  if (d <= 7) return -3;
  if (d <= 17) return -2;
  if (d <= 32) return -1;
  if (d <= 80) return 0;
  if (d <= 90) return 1;
  if (d <= 96) return 2;
  if (d <= 99) return 3;
  return 4;
}

// An offset of 0 maps to QualityCostFactor(12); an offset of +2 maps to QualityCostFactor(14).
double WeaponQualityCostFactor(int offset) { return QualityCostFactor(offset + 12); }

int WeaponSkillToWeapon(int skill) {
  if (skill == 553) return 1;
  // Examples: 555 gives 2 (Buckler), 574 gives 22 (Mace), 589 gives 35 (Javelin) and 597 gives 43
  // (Pike).
  if (skill >= 555 && skill <= 572) return skill - 553;
  if (skill == 573) return 21;
  if (skill >= 574 && skill <= 586) return skill - 552;
  if (skill == 587) return 45;
  // 587 and 588 map to Whip and Net, in the reverse of their catalogue order.
  if (skill == 588) return 44;
  if (skill >= 589 && skill <= 597) return skill - 554;
  switch (skill) {
    case 598: return 48;
    case 599: return 49;
    case 600: return 51;
    case 601: return 52;
    case 602: return 53;
    case 603: return 47;
    // Unmapped skills, such as 552 and 554, give 0.
    default: return 0;
  }
}

void AddWeapon(int weapon, TCharacterRecord& rec) {
  check_range(weapon, 1, kWeaponCount, "weapon");
  // stop becomes the first empty slot. If there is none, it stays at the last slot, but the
  // full-slots test below returns first.
  int stop = kWeaponSlots;
  bool carried = false;
  for (int k = 1; k <= kWeaponSlots; ++k) {
    // Only slots before the first empty one are checked; since empties are sorted last, that
    // covers every carried weapon.
    if (rec.Weapons[k - 1].Weapon == weapon) carried = true;
    if (SlotEmpty(rec.Weapons[k - 1])) {
      stop = k;
      break;
    }
  }
  // A weapon already carried is not added twice, and a filled last slot means every slot is in
  // use.
  if (carried || !SlotEmpty(rec.Weapons[kWeaponSlots - 1])) return;

  // The row and the quality are worked out before the slot is written, so a
  // failing add-on lookup leaves the slot empty.
  TWeaponSlot base{};
  WeaponData(weapon, base);
  int quality = base.Quality;
  // The random offset is added to the quality the catalogue or add-on rows give, so base 12 with
  // offset -4 stores 8.
  if (Config.RandomWeaponQuality != 0) {
    int offset = RollWeaponQualityOffset();
    quality += offset;
  }
  // Throws for a quality outside 0..255, before any slot is changed.
  uint8_t storedQuality = checked_narrow<uint8_t>(quality, "weapon quality");

  TWeaponSlot& slot = rec.Weapons[stop - 1];
  slot.Weapon = static_cast<uint8_t>(weapon);
  slot.Quality = storedQuality;
  slot.Weight = base.Weight;
  slot.Attack = base.Attack;
  slot.Defence = base.Defence;
  slot.HandMode = base.HandMode;
  slot.Blunt = base.Blunt;
  slot.Edge = base.Edge;
  slot.Point = base.Point;
  slot.Cost = base.Cost;
  // The slot's cost is the base cost here; RecalcWeapons rewrites it from the quality difference.
  RecalcWeapons(rec);
}

void RecalcWeapons(TCharacterRecord& rec) {
  // Sorting comes first so that the totals and the load see the final slot order, and RecalcLoad
  // runs last, after both totals are stored.
  SortWeaponSlots(rec);
  WeaponWeightTotal(rec);
  WeaponCostTotal(rec);
  RecalcLoad(rec);
}

void SortWeaponSlots(TCharacterRecord& rec) {
  for (int p = 0; p < kWeaponSlots - 1; ++p) {
    int best = p;
    for (int q = p + 1; q < kWeaponSlots; ++q)
      if (rec.Weapons[q].Weapon <= rec.Weapons[best].Weapon) best = q;
    if (best == p) continue;
    // The whole slot is swapped bytewise, all fields together.
    unsigned char tmp[sizeof(TWeaponSlot)];
    std::memcpy(tmp, &rec.Weapons[p], sizeof tmp);
    std::memcpy(&rec.Weapons[p], &rec.Weapons[best], sizeof tmp);
    std::memcpy(&rec.Weapons[best], tmp, sizeof tmp);
  }
}

void WeaponWeightTotal(TCharacterRecord& rec) {
  double sum = 0.0;
  // Every slot's Weight is summed, empty slots included.
  for (const auto& slot : rec.Weapons) sum += slot.Weight;
  rec.WeaponWeight = sum;
}

void WeaponCostTotal(TCharacterRecord& rec) {
  double sum = 0.0;
  for (auto& slot : rec.Weapons) {
    if (SlotEmpty(slot)) {
      // Empty slots are reset to zero cost so that they add nothing to the total.
      slot.Cost = 0.0;
    } else {
      TWeaponSlot base{};
      WeaponData(slot.Weapon, base);
      // The price is rescaled from the current catalogue and add-on values: base quality 12 and
      // slot quality 14 gives base cost × WeaponQualityCostFactor(2).
      slot.Cost = base.Cost * WeaponQualityCostFactor(slot.Quality - base.Quality);
    }
    sum += slot.Cost;
  }
  rec.WeaponCost = sum;
}

void ChooseWeaponsFromSkills(TCharacterRecord& rec) {
  std::vector<std::pair<uint8_t, int>> list;  // (mastery level, weapon)
  for (int skill = 553; skill <= 603; ++skill) {
    // 554 has no weapon; every other skill from 553 to 603 maps to a non-zero code.
    if (skill == 554) continue;
    uint8_t ml = rec.Skill(skill).MasteryLevel;
    if (ml != 0) list.emplace_back(ml, WeaponSkillToWeapon(skill));
  }
  // Without any weapon skill, no slot is touched.
  if (list.empty()) return;

  // Selection sort by mastery level; a later entry with an equal or smaller
  // level replaces the candidate, so equal levels do not keep their order.
  for (std::size_t p = 0; p + 1 < list.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < list.size(); ++q)
      if (list[q].first <= list[best].first) best = q;
    std::swap(list[p], list[best]);
  }

  // Entries are taken from the end of the ascending list, so the highest mastery levels come
  // first.
  std::size_t n = 2;
  if (rec.SocialClass == 6) {
    // Social class 6 takes three quarters of the list, rounded half to even: 5 entries give 4, and
    // 2 entries give nearbyint(1.5) = 2.
    n = static_cast<std::size_t>(std::nearbyint(0.75 * static_cast<double>(list.size())));
    if (n == 0) n = 1;
  }
  // A single entry always yields exactly one weapon.
  if (list.size() == 1) n = 1;
  // A weapon that AddWeapon skips, because it is already carried or the slots are full, still uses
  // up one of the n picks.
  for (std::size_t i = 0; i < n && i < list.size(); ++i)
    AddWeapon(list[list.size() - 1 - i].second, rec);
}
