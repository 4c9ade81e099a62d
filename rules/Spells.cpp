/*
 * Answers the built-in and add-on questions about a spell number. Built-in data comes from two
 * sources: the own-spell texts of SpellData.h, reached through a lazily built index, and the
 * fourteen common kinds, found from a number's offset within its convocation. Each public X has an
 * AddonX that reads the last category-5 row and a combined X that prefers the add-on value
 * whenever it is non-empty or non-zero. Group names and built-in levels come only from the
 * number's arithmetic.
 */
#include "rules/Spells.h"

#include <array>

#include "model/AddonRows.h"
#include "rules/Convocations.h"
#include "rules/SpellData.h"

namespace {

constexpr int kCommonKinds = 14;
constexpr int kNeutralCommonKinds = 10;
// Kinds of the common spells B+25..B+38; the first ten are multi-level.
const char* const kCommonKindNames[kCommonKinds] = {
    "Absorb",     "Attune",    "Fade", "Feel",   "Focus",   "Merge",   "Sanctum",
    "Suspension", "Transform", "Ward", "Infuse", "Release", "Channel", "Destroy"};
const char* const kCommonKindDescriptions[kCommonKinds] = {
    "Takes the misfire away",
    "Enhance manipulating with objects / enchantments",
    "Removes temporary enchantment",
    "Identify presence of an enchantment",
    "Make an Artefact increase EML for spells",
    "Combine spells",
    "Make area to a particular convocation",
    "Suspend the effects of an temporary spell",
    "Change an enchantment into another",
    "Protect object / enchantment from magic",
    "Temporary make object more into convocation",
    "Release Primal Element into world",
    "Create instant spell from imagination",
    "Destroy Primal Element",
};

// Common kind index 0..13 of a number, or -1 for an own, extra or unknown one.
int CommonKind(int spell) {
  uint8_t conv = SpellConvocation(spell);
  if (conv == 0) return -1;
  if (conv == kConvocationNeutral) {
    // Neutral numbers 635..644 carry only the first ten (multi-level) kinds; for example, 637
    // gives kind 2, "Fade".
    if (spell >= 635 && spell < 635 + kNeutralCommonKinds) return spell - 635;
    return -1;
  }
  // Offset within the elemental block. If SpellConvocation(230) is 3, then p = 30 and the kind is
  // 5, "Merge".
  int p = spell - 100 * (conv - 1);
  if (p >= 25 && p <= 38) return p - 25;
  return -1;
}

// Index into kBuiltinSpellTexts of an own spell, or -1.
int OwnSpellIndex(int spell) {
  // Built once on first call; when two texts share a number, the later one wins.
  static const std::array<int16_t, kSpellCount + 1> index = [] {
    std::array<int16_t, kSpellCount + 1> a{};
    a.fill(-1);
    for (int i = 0; i < kBuiltinOwnSpellCount; ++i)
      a[kBuiltinSpellTexts[i].Number] = static_cast<int16_t>(i);
    return a;
  }();
  if (spell < 1 || spell > kSpellCount) return -1;
  return index[spell];
}

// The last category-5 row of a number wins.
const addonrec* LastSpellRow(int spell) { return LastAddonRow(kCategorySpells, spell); }

}  // namespace

bool IsBuiltinSpell(int spell) { return OwnSpellIndex(spell) >= 0 || CommonKind(spell) >= 0; }

uint8_t BuiltinSpellLevel(int spell) {
  // The convocation is read before the built-in check, but it is only used for built-in numbers.
  uint8_t conv = SpellConvocation(spell);
  if (!IsBuiltinSpell(spell)) return 0;
  if (conv == kConvocationNeutral) {
    if (spell <= 604) return 1;
    if (spell <= 610) return 2;
    if (spell <= 614) return 3;
    if (spell <= 618) return 4;
    if (spell <= 622) return 5;
    if (spell <= 624) return 6;
    return 1;  // 625..644
  }
  // Elemental offsets: 37..38 (Channel, Destroy) are level 8 and 35..36 are level 3. The common
  // kinds below 35 fall under the p >= 25 (or, for convocation 6, p >= 23) branch and are level 1.
  int p = spell - 100 * (conv - 1);
  if (p >= 37) return 8;
  if (p >= 35) return 3;
  // Example: offset 22 is level 7 in convocation 6 but level 6 elsewhere.
  if (conv == 6) {  // Savorya's own spells climb faster
    if (p >= 23) return 1;
    if (p >= 21) return 7;
    if (p >= 19) return 6;
    if (p >= 17) return 5;
  } else {
    if (p >= 25) return 1;
    if (p >= 23) return 7;
    if (p >= 21) return 6;
    if (p >= 17) return 5;
  }
  if (p >= 13) return 4;
  if (p >= 9) return 3;
  if (p >= 5) return 2;
  return 1;
}

std::string BuiltinSpellName(int spell) {
  int own = OwnSpellIndex(spell);
  if (own >= 0) return kBuiltinSpellTexts[own].Name;
  int kind = CommonKind(spell);
  if (kind < 0) return "";
  std::string name = kCommonKindNames[kind];
  name += "(";
  name += SpellConvocation(spell) == kConvocationNeutral ? "Neutral"
                                                         : ConvocationName(SpellConvocation(spell));
  name += ")";
  // " M" marks the ten multi-level kinds; for example, 637 is named "Fade(Neutral) M".
  if (kind < 10) name += " M";
  return name;
}

std::string BuiltinSpellDescription(int spell) {
  int own = OwnSpellIndex(spell);
  if (own >= 0) return kBuiltinSpellTexts[own].Description;
  int kind = CommonKind(spell);
  return kind < 0 ? "" : kCommonKindDescriptions[kind];
}

uint8_t AddonSpellLevel(int spell) {
  const addonrec* row = LastSpellRow(spell);
  return row ? row->Value : 0;
}

uint8_t SpellLevelOf(int spell) {
  uint8_t level = AddonSpellLevel(spell);
  // An add-on row whose Value is 0 does not override, so the built-in level shows through.
  return level != 0 ? level : BuiltinSpellLevel(spell);
}

std::string AddonSpellName(int spell) {
  const addonrec* row = LastSpellRow(spell);
  return row ? std::string(row->Col4()) : std::string();
}

std::string SpellName(int spell) {
  std::string name = AddonSpellName(spell);
  return name.empty() ? BuiltinSpellName(spell) : name;
}

std::string SpellGroupName(int spell) {
  uint8_t conv = SpellConvocation(spell);
  if (conv == 0) return "";
  std::string group = conv == kConvocationNeutral ? "Neutral" : ConvocationName(conv);
  // Neutral offsets run from 600: 1..34 own, 35..44 common, so 640 gives "Neutral/Common".
  // Elemental offsets 1..24 are own, 25..38 common and the rest Extra.
  int p = conv == kConvocationNeutral ? spell - 600 : spell - 100 * (conv - 1);
  int own = conv == kConvocationNeutral ? 34 : 24;
  int common = conv == kConvocationNeutral ? 44 : 38;
  if (p <= own) return group;
  if (p <= common) return group + "/Common";
  return group + "/Extra";
}

uint16_t AddonSpellCode(const std::string& name) {
  uint16_t code = 0;
  // All rows are scanned without stopping, so the last row with that exact name wins.
  for (const addonrec& row : AddonRows)
    if (row.Category == kCategorySpells && row.Col4() == name) code = row.Number;
  return code;
}

uint16_t SpellCode(const std::string& name) {
  uint16_t code = AddonSpellCode(name);
  if (code != 0) return code;
  // The first built-in number whose name matches is returned, and each candidate's name is rebuilt
  // for the comparison.
  for (int s = 1; s <= kSpellCount; ++s)
    if (IsBuiltinSpell(s) && BuiltinSpellName(s) == name) return static_cast<uint16_t>(s);
  return 0;
}

std::string AddonSpellDescription(int spell) {
  const addonrec* row = LastSpellRow(spell);
  return row ? std::string(row->Col9()) : std::string();
}

std::string SpellDescription(int spell) {
  std::string text = AddonSpellDescription(spell);
  return text.empty() ? BuiltinSpellDescription(spell) : text;
}
