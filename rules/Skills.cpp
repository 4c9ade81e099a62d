/*
 * Maps skill numbers to built-in names and opening multipliers, lets add-on rows of table 1
 * replace either, and opens a skill on a character. Names come from an array built once from
 * kSkillNames and indexed by number. Multipliers come from a switch of exact numbers, some of
 * which depend on the character's edition, with number ranges behind it. SkillName and
 * SkillMultiplier each take the built-in value first and then hand it to the add-on step, so a
 * matching add-on row wins. OpenSkill records a skill base from ComputeSkillBase together with the
 * multiplier, but only when the multiplier rises.
 */
#include "rules/Skills.h"

#include <array>

#include "model/AddonRows.h"
#include "rules/SkillBases.h"

namespace {

// One built-in name for one skill number. Names repeat across numbers (64..66 are all "Musician",
// 109 and 256 are both "Gargun"), so a name does not identify a number.
struct NamedSkill {
  uint16_t number;
  const char* name;
};

// Unlisted numbers have no built-in name. The order of entries does not matter because NameTable
// places each one by its number.
const NamedSkill kSkillNames[] = {
    {1, "Acrobatics"},
    {2, "Climbing"},
    {3, "Dancing"},
    {4, "Jumping"},
    {5, "Legerdemain"},
    {6, "Seamanship"},
    {7, "Skiing"},
    {8, "Stealth"},
    {9, "Swimming"},
    {10, "Throwing"},
    {11, "Condition"},
    {51, "Acting"},
    {52, "Awareness"},
    {53, "Intrigue"},
    {54, "Lovecraft"},
    {55, "Mental Conflict"},
    {56, "Musician Drum"},
    {57, "Musician Lute"},
    {58, "Musician Flute"},
    {59, "Musician Horn"},
    {60, "Musician Lyre"},
    {61, "Musician Harp"},
    {62, "Musician Trumpet"},
    {63, "Musician Violin"},
    {64, "Musician"},
    {65, "Musician"},
    {66, "Musician"},
    {71, "Oratory"},
    {72, "Rhetoric"},
    {73, "Singing"},
    {74, "Ritual"},
    {101, "Altish"},
    {102, "Azeri"},
    {103, "Azeryani"},
    {104, "High Azeryani"},
    {105, "Low Azeryani"},
    {106, "Besha"},
    {107, "Byrian"},
    {108, "Emela"},
    {109, "Gargun"},
    {110, "Harbaalese"},
    {111, "Veskic"},
    {112, "Ivashi"},
    {113, "Ivinian"},
    {114, "Jarinese"},
    {115, "Karejian"},
    {116, "Karuia"},
    {117, "Khuzan"},
    {118, "Old Jarinese"},
    {119, "Orbaalese"},
    {120, "Ormauk"},
    {121, "Palithanian"},
    {122, "Quarph"},
    {123, "Shorka"},
    {124, "Sindarin"},
    {125, "Surikal"},
    {126, "Tribal"},
    {127, "Trierzi"},
    {128, "Urmech"},
    {129, "Yarili"},
    {130, "Araki"},
    {131, "Kyani"},
    {132, "Hyeka"},
    {133, "Viasali"},
    {134, "Khanu"},
    {135, "Gargunsign"},
    {251, "Anneri"},
    {252, "Anta-Irdic"},
    {253, "Anta-Kyri"},
    {254, "Ayaran"},
    {255, "Chanorian"},
    {256, "Gargun"},
    {257, "Hekori"},
    {258, "Kalphori"},
    {259, "Khruni"},
    {260, "Korotanish"},
    {261, "Lakise"},
    {262, "Mayesi"},
    {263, "Neramic"},
    {264, "Nuvesarl"},
    {265, "Perika"},
    {266, "Runic"},
    {267, "Selenian"},
    {268, "Shenya"},
    {269, "Tankono"},
    {270, "Tianta"},
    {271, "Tribal"},
    {272, "Vastienish"},
    {273, "Zerin"},
    {351, "Acting"},
    {352, "Agriculture"},
    {353, "Alchemy"},
    {354, "Animalcraft Horses/Ponies"},
    {355, "Animalcraft Chickens"},
    {356, "Animalcraft Dogs"},
    {357, "Animalcraft Cows/Oxes"},
    {358, "Animalcraft Sheep/Goats"},
    {359, "Animalcraft Pigs"},
    {360, "Animalcraft Donkeys/Mules"},
    {361, "Animalcraft Bird of Prey"},
    {362, "Animalcraft Geese"},
    {363, "Animalcraft Weasels/Minks"},
    {364, "Animalcraft Pidgeons"},
    {365, "Animalcraft Song Birds"},
    {366, "Animalcraft Cats"},
    {367, "Animalcraft Bears"},
    {368, "Animalcraft Rabbits"},
    {369, "Animalcraft Beez"},
    {370, "Animalcraft Wolves"},
    {371, "Animalcraft Boars"},
    {372, "Animalcraft"},
    {373, "Animalcraft"},
    {374, "Animalcraft"},
    {375, "Animalcraft Falcons"},
    {376, "Animalcraft Hawks"},
    {377, "Animalcraft Eagles"},
    {378, "Animalcraft Owls"},
    {379, "Animalcraft Rats"},
    {380, "Ivashucraft"},
    {381, "Astrology"},
    {382, "Brewing"},
    {383, "Carpentry"},
    {384, "Cartography"},
    {385, "Ceramics"},
    {386, "Cookery"},
    {387, "Drawing"},
    {388, "Embalming"},
    {389, "Engineering"},
    {390, "Fishing"},
    {391, "Fletching"},
    {392, "Folklore"},
    {393, "Foraging"},
    {394, "Glassworking"},
    {395, "Heraldry"},
    {396, "Herblore"},
    {397, "Hideworking"},
    {398, "Jewelcraft"},
    {399, "Law"},
    {400, "Lockcraft"},
    {401, "Masonry"},
    {402, "Mathematics"},
    {403, "Metalcraft"},
    {404, "Milling"},
    {405, "Mineralogy"},
    {406, "Mining"},
    {407, "Perfumery"},
    {408, "Physician"},
    {409, "Piloting"},
    {410, "Runecraft"},
    {411, "Seamanship"},
    {412, "Shipwright"},
    {413, "Survival"},
    {414, "Tarotry/Divination"},
    {415, "Textilecraft"},
    {416, "Timbercraft"},
    {417, "Tracking"},
    {418, "Trapping"},
    {419, "Weaponcraft"},
    {420, "Weatherlore"},
    {421, "Woodcarving"},
    {551, "Initiative"},
    {552, "Unarmed"},
    {553, "Fightingclaw"},
    {554, "Riding"},
    {555, "Buckler"},
    {556, "Kiteshield"},
    {557, "Knightshield"},
    {558, "Roundshield"},
    {559, "Towershield"},
    {560, "Dagger"},
    {561, "Knife"},
    {562, "Taburi"},
    {563, "Keltan"},
    {564, "Longknife"},
    {565, "Shortsword"},
    {566, "Mankar"},
    {567, "Falchion"},
    {568, "Broadsword"},
    {569, "Mang"},
    {570, "Estoc"},
    {571, "Bastardsword"},
    {572, "Battlesword"},
    {573, "Club/Stick"},
    {574, "Mace"},
    {575, "Morningstar"},
    {576, "Maul"},
    {577, "Sickle"},
    {578, "Shorkana"},
    {579, "Hatchet"},
    {580, "Handaxe"},
    {581, "Warhammer"},
    {582, "Battleaxe"},
    {583, "Nachakas"},
    {584, "Grainflail"},
    {585, "Ball & Chain"},
    {586, "Warflail"},
    {587, "Whip/Isagara"},
    {588, "Net"},
    {589, "Javelin"},
    {590, "Staff"},
    {591, "Spear"},
    {592, "Trident"},
    {593, "Lance"},
    {594, "Glaive/Bill"},
    {595, "Poleaxe"},
    {596, "Falcastra"},
    {597, "Pike"},
    {598, "Shortbow"},
    {599, "Longbow"},
    {600, "Blowgun"},
    {601, "Sling"},
    {602, "Staffsling"},
    {603, "Crossbow"},
    {604, "Axe (Group)"},
    {605, "Blowgun (Group)"},
    {606, "Bow (Group)"},
    {607, "Club (Group)"},
    {608, "Flail (Group)"},
    {609, "Dagger (Group)"},
    {610, "Net (Group)"},
    {611, "Polearm (Group)"},
    {612, "Shield (Group)"},
    {613, "Sword (Group)"},
    {614, "Sling (Group)"},
    {615, "Spear (Group)"},
    {616, "Whip (Group)"},
    {751, "Clairvoyance"},
    {752, "Disembodiment"},
    {753, "Healing"},
    {754, "Hex"},
    {755, "Medium"},
    {756, "Mentalbolt"},
    {757, "Negation"},
    {758, "Prescience"},
    {759, "Psychometry"},
    {760, "Pyrokinetics"},
    {761, "Sensitivity"},
    {762, "Telekinesis"},
    {763, "Telepathy"},
    {764, "Charm"},
    {765, "Transference"},
    {766, "Transmutation"},
};

// Built-in names indexed by number; nullptr where there is none.
const std::array<const char*, kSkillCount + 1>& NameTable() {
  // A function-local static, so the lambda runs on the first call only and every later call
  // returns the same array. The t{} zero-fills it, which leaves every unlisted number as nullptr.
  static const auto table = [] {
    std::array<const char*, kSkillCount + 1> t{};
    // Indexing with [] is unchecked, so every listed number has to lie within 0..kSkillCount.
    for (const NamedSkill& s : kSkillNames) t[s.number] = s.name;
    return t;
  }();
  return table;
}

// The switch of exact numbers is tried first and the ranges only after it. For example, 565 has no
// case, falls in 555..572 and gets 3, while 600 returns 4 from the switch. A number matched by
// neither gets 1.
uint8_t BuiltInMultiplier(int skill, uint8_t edition) {
  auto in = [skill](int lo, int hi) { return skill >= lo && skill <= hi; };
  switch (skill) {
    case 2:
    case 4:
    case 10:
    case 52:
    case 600:
    case 605:
    case 607: return 4;
    case 3:
    case 71:
    case 352:
    case 387:
    case 390:
    case 413:
    case 418:
    case 606:
    case 611: return 2;
    case 8:
    case 72:
    case 73:
    case 386:
    case 604:
    case 609:
    case 615: return 3;
    case 11:
    case 551: return 5;
    case 404:
    case 420: return edition == 1 ? 1 : 2;  // editions other than 1 and 2 take the edition-2 value
    case 603: return edition == 1 ? 3 : 2;
    default: break;
  }
  // These ranges are reached only when no case returned. So 603 takes its edition-dependent value
  // even though it sits next to 589..593, and 611 gets 2 from its case while 612..613 get 3 here.
  if (in(53, 55)) return 3;
  if (in(392, 393)) return 2;
  if (in(552, 553) || in(555, 572) || in(577, 582) || in(589, 593) || in(612, 613)) return 3;
  if (in(573, 576)) return 4;
  if (in(594, 599)) return 2;
  return 1;
}

}  // namespace

// A new skill base is computed only when the new multiplier is higher than the slot's. With a
// stored multiplier of 3, opening with 3 or less changes nothing, even if the character's
// attributes have changed since. Opening with 4 recomputes the base from the current character and
// stores both.
void OpenSkill(int skill, uint8_t oml, TCharacterRecord& c) {
  TSkillEntry& slot = c.Skill(skill);
  if (oml <= slot.OpeningMultiplier) return;
  uint8_t sb = ComputeSkillBase(skill, c);
  slot.SkillBase = sb;
  slot.OpeningMultiplier = oml;
}

// Only numbers 1..kSkillCount are looked up in the table. Any other number, or a listed gap,
// starts from an empty name, which stays empty unless an add-on row names the skill.
std::string SkillName(int skill) {
  std::string name;
  if (skill >= 1 && skill <= kSkillCount) {
    const char* builtIn = NameTable()[skill];
    if (builtIn) name = builtIn;
  }
  AddonSkillName(skill, name);
  return name;
}

void AddonSkillName(int skill, std::string& name) {
  // Each row of table 1 for this skill with a non-empty Col4 overwrites the name, so the last such
  // row wins. Rows with an empty Col4 leave the name as it is.
  ForEachAddonRow(1, skill, [&name](const addonrec& row) {
    if (!row.Col4().empty()) name = row.Col4();
  });
}

// The add-on step runs after the edition-based value, so an add-on row replaces the built-in
// multiplier outright.
uint8_t SkillMultiplier(int skill, const TCharacterRecord& c) {
  uint8_t oml = BuiltInMultiplier(skill, c.Edition);
  AddonSkillMultiplier(skill, oml);
  return oml;
}

void AddonSkillMultiplier(int skill, uint8_t& oml) {
  // Only the last row for the skill counts, and its Value replaces the multiplier whatever that
  // value is. With no row, oml is left unchanged.
  if (const addonrec* last = LastAddonRow(1, skill)) oml = last->Value;
}

// Does not depend on the edition, and its values differ from BuiltInMultiplier for some skills.
// 603 gives 3 here for every edition, and 583..588 and 601..602 give 1. Numbers outside these
// groups, for example 551 or 612, return defaultOml unchanged.
uint8_t WeaponSkillMultiplier(int skill, uint8_t defaultOml) {
  auto in = [skill](int lo, int hi) { return skill >= lo && skill <= hi; };
  if (in(552, 553) || in(555, 572) || in(577, 582) || in(589, 593) || skill == 603) return 3;
  if (skill == 554 || in(583, 588) || in(601, 602)) return 1;
  if (in(573, 576) || skill == 600) return 4;
  if (in(594, 599)) return 2;
  return defaultOml;
}
