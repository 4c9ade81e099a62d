// Family tables: names, the family summary and the estrangement and
// clanhead rolls.
#include "rules/FamilyTables.h"

#include <iterator>

namespace {

// Indexed by the birth status code itself, so slot 0 is the empty text and codes 1..14 run from
// "Orphan" to "Offspring".
constexpr const char* kBirthStatusNames[] = {
    "",
    "Orphan",
    "Orphan, mother lives",
    "Orphan, mother lives and remarried",
    "Fostered",
    "Adopted, unaware of it",
    "Adopted, aware of it",
    "Unacknowledged Bastard",
    "Unacknowledged Bastard, father unknown",
    "Unacknowledged Bastard, mother remarried",
    "Unacknowledged Bastard, father unknown, mother remarried",
    "Unacknowledged Bastard, mother outcast",
    "Unacknowledged Bastard, father unknown, mother outcast",
    "Acknowledged Bastard",
    "Offspring",
};
// Clanhead codes 0..16, where 0 is the character; the order fixes where kFirstHouse starts.
constexpr const char* kRelationNames[] = {
    "Character",
    "Distant Relation",
    "Great Great Great Grand Uncle",
    "Great Great Great Grand Cousin",
    "Great Great Great Grand Father",
    "Great Great Grand Uncle",
    "Great Great Grand Cousin",
    "Great Great Grand Father",
    "Great Grand Uncle",
    "Great Grand Cousin",
    "Great Grand Father",
    "Grand Uncle",
    "Grand Cousin",
    "Grand Father",
    "Uncle",
    "Cousin",
    "Father",
};
// Clanhead codes 17..107, one per name in this order, so inserting or removing a name shifts every
// later house and every king code.
constexpr const char* kElvenHouses[] = {
    "Aillan",   "Alertane", "Arien",    "Asrai",    "Athach",    "Bauchan",  "Bavienlas",
    "Beithir",  "Bendith",  "Caidhean", "Caillagh", "Cancanagh", "Cantlyne", "Caval",
    "Chelraen", "Cleasat",  "Coluinn",  "Cusith",   "Daoine",    "Dathera",  "Direach",
    "Echuil",   "Enime",    "Ephesian", "Ereth",    "Eron",      "Etain",    "Fachan",
    "Farvann",  "Firchlis", "Firdearg", "Ganod",    "Gelarhun",  "Glaistig", "Glashtyn",
    "Gruagach", "Gwydian",  "Gwyllion", "Halirien", "Heledh",    "Himris",   "Hisal",
    "Idain",    "Kilfin",   "Kimoulis", "Laelin",   "Leanan",    "Lithas",   "Luideag",
    "Lunan",    "Lynau",    "Maegal",   "Melfea",   "Merrow",    "Midhan",   "Midhir",
    "Muilear",  "Nelros",   "Newid",    "Nicneven", "Nuala",     "Odall",    "Orodhe",
    "Peallaid", "Rhibyn",   "Rhynis",   "Rilthor",  "Risfuin",   "Sabhail",  "Sevesel",
    "Shefro",   "Shonyl",   "Sidhean",  "Sith",     "Slifrith",  "Soranor",  "Swithil",
    "Taersi",   "Talros",   "Tarans",   "Thegal",   "Tinele",    "Tratyn",   "Tuatha",
    "Turval",   "Tylwyth",  "Urisk",    "Ushtel",   "Waragedd",  "Wrynes",   "Yalleryn",
};
// Clanhead codes 108..140.
constexpr const char* kGargunKings[] = {
    "Amekt",  "Bwaft",  "Carcust", "Chindra", "Diaffa", "Ejatus",  "Fana",    "Felgoth", "Gedyf",
    "Gifuso", "Huxuth", "Jobasa",  "Jufyx",   "Jusiku", "Korego",  "Lucrain", "Moym",    "Nizus",
    "Nuthuk", "Obasa",  "Pazel",   "Pryeh",   "Pujet",  "Pyxyn",   "Qustup",  "Ruthuba", "Sokus",
    "Toset",  "Ushet",  "Wurokin", "Yzug",    "Zhakom", "Zedabir",
};

// Slot 0 is empty so that birth order 1 reads "Eldest".
constexpr const char* kSiblingRankNames[] = {
    "",
    "Eldest",
    "Second Eldest",
    "Third Eldest",
    "Fourth Eldest",
    "Fifth Eldest",
    "Sixth Eldest",
    "Seventh Eldest",
    "Eighth Eldest",
    "Nineth Eldest",
    "Tenth Eldest",
};

// Estrangement 1..5, from Outcast to Favorite, as RollEstrangement returns them.
constexpr const char* kEstrangementNames[] = {"",        "Outcast", "Unpopular",
                                              "Average", "Popular", "Favorite"};

// The text of a code in a table indexed from 0, or "" outside it.
template <std::size_t N>
std::string NameAt(const char* const (&table)[N], int code) {
  // Negative codes are checked before the size, so a code read from a file never indexes outside
  // the table.
  if (code < 0 || code >= static_cast<int>(N)) return "";
  return table[code];
}

// The clanhead bands follow the table lengths, and the static_assert stops the build if a table's
// length moves them off the ranges 17..107 and 108..140.
constexpr int kFirstHouse = 17;
constexpr int kFirstKing = kFirstHouse + static_cast<int>(std::size(kElvenHouses));  // 108
constexpr int kLastClanhead = kFirstKing + static_cast<int>(std::size(kGargunKings)) - 1;
static_assert(kFirstKing == 108 && kLastClanhead == 140);

}  // namespace

// A d100 of 1..threshold gives a boy; with 99, only a roll of 100 gives a girl.
int SiblingSexThreshold(int race) {
  switch (race) {
    case 1: return 48;
    case 2: return 45;
    case 3: return 75;
    default: return 99;  // the Gargun races
  }
}

std::string BirthStatusName(int status) { return NameAt(kBirthStatusNames, status); }

std::string SiblingRankName(int order) { return NameAt(kSiblingRankNames, order); }

std::string EstrangementName(int estrangement) { return NameAt(kEstrangementNames, estrangement); }

// Each band indexes its own table from its first code: 20 gives kElvenHouses[3] "Asrai", and 110
// gives "King of Carcust".
std::string ClanheadName(int clanhead) {
  if (clanhead >= 0 && clanhead < kFirstHouse) return kRelationNames[clanhead];
  if (clanhead >= kFirstHouse && clanhead < kFirstKing) return kElvenHouses[clanhead - kFirstHouse];
  if (clanhead >= kFirstKing && clanhead <= kLastClanhead)
    return std::string("King of ") + kGargunKings[clanhead - kFirstKing];
  return "error!";
}

// Slots with Sex 0 are skipped. Any Sex other than 1 prints as 'F'.
std::string SiblingListText(std::span<const TSiblingEntry, 20> siblings) {
  std::string text;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const TSiblingEntry& s = siblings[i];
    if (s.Sex == 0) continue;
    if (i > 0) text += ' ';
    if (s.IsCharacter) text += '[';
    text += s.Sex == 1 ? 'M' : 'F';
    text += s.Alive ? '*' : '+';
    if (s.IsCharacter) text += ']';
  }
  return text;
}

// Example: a roll of 35 for the eldest living child is 44; in a family of 4 it gains 20, so v is
// 64 and the result is 4 (Popular). The v != 1 test can hold only for a roll of 1 without the
// eldest bonus, so that natural 1 stays Outcast even in a small family.
uint8_t RollEstrangement(int roll, const TCharacterRecord& character, bool countLivingOnly) {
  int n = character.FamilySize;
  if (countLivingOnly) {
    n = 0;
    // Counts every slot whose Alive is nonzero, whatever its Sex.
    for (const TSiblingEntry& s : character.Siblings)
      if (s.Alive != 0) ++n;
  }
  int v = roll;
  if (character.EldestLiving) v += 9;
  if (n < 5 && v != 1) v += 20;
  if (v <= 10) return 1;
  if (v <= 40) return 2;
  if (v <= 60) return 3;
  if (v <= 95) return 4;
  return 5;
}

// The bands give step 1 on 50 rolls, step 2 on 25, step 3 on 10 and step 4 on 15.
uint8_t RollClanheadStep(int roll, uint8_t fallback) {
  if (roll >= 1 && roll <= 50) return 1;
  if (roll >= 51 && roll <= 75) return 2;
  if (roll >= 76 && roll <= 85) return 3;
  if (roll >= 86 && roll <= 100) return 4;
  return fallback;
}
