/*
 * Answers incantation lookups by number: group label, circle, name and description, plus the
 * reverse lookup from a name and the skill base taken from the Ritual skill. Each lookup reads the
 * add-on rows of category 6 first, where the last matching row counts. It falls back to the
 * built-in table only when the add-on answer is 0 or empty. IncantationCircle feeds
 * ComputeIncantationBase, so an add-on circle changes the base as well.
 */
#include "rules/Incantations.h"

#include <string_view>
#include <vector>

#include "model/AddonRows.h"
#include "rules/IncantationData.h"

namespace {

constexpr uint8_t kIncantationCategory = 6;
constexpr int kRitualSkill = 74;

// One group of 50 numbers: numbers up to LastBuiltin take Label, and the rest of the group takes
// ExtraLabel.
struct TIncantationGroup {
  uint16_t LastBuiltin;  // last number of the built-in part
  const char* Label;
  const char* ExtraLabel;
};

// Group g covers 50(g-1)+1 .. 50g.
constexpr TIncantationGroup kGroups[33] = {
    {6, "Automatic", "Automatic/Extra"},
    {64, "Common", "Common/Extra"},
    {121, "Agrik", "Agrik/Extra"},
    {162, "Halea", "Halea/Extra"},
    {211, "Ilvir", "Ilvir/Extra"},
    {270, "Larani", "Larani/Extra"},
    {310, "Morgath", "Morgath/Extra"},
    {364, "Naveh", "Naveh/Extra"},
    {414, "Peoni", "Peoni/Extra"},
    {462, "Sarajin", "Sarajin/Extra"},
    {513, "Save-K'nor", "Save-K'nor/Ex."},
    {563, "Siem", "Siem/Extra"},
    {606, "Tribe Automatic", "Tribe Auto/Ex."},
    {659, "Tribe Common", "Tribe Comm./Ex."},
    {707, "Manaclir", "Manaclir/Extra"},
    {760, "K'orr", "K'orr/Extra"},
    {809, "Ani.(Bujok)", "Ani.(Bujok)/Ex."},
    {859, "Ani.(Chelni)", "Ani.(Chelni)/Ex."},
    {909, "Kualthurlu", "Kualthurlu/Ex."},
    {960, "Akala", "Akala/Extra"},
    {1011, "Oyinath", "Oyinath/Extra"},
    {1060, "Ani.(Kabloqui)", "Ani.(Kablo.)/Ex."},
    {1109, "Shadet-Etu", "Shadet-Etu/Ex."},
    {1160, "Ani.(Kath)", "Ani.(Kath)/Ex."},
    {1210, "Kemlar(Kubora)", "Kemlar(Kub.)/Ex."},
    {1260, "Saraen", "Saraen/Extra"},
    {1310, "Matasum", "Matasum/Extra"},
    {1359, "Cothllynn", "Cothllynn/Extra"},
    {1409, "Kekamar", "Kekamar/Extra"},
    {1460, "Kemlar(Urdu)", "Kemlar(Urdu)/Ex."},
    {1510, "Wajok", "Wajok/Extra"},
    {1560, "Nature", "Nature/Extra"},
    {1610, "Gargun", "Gargun/Extra"},
};

}  // namespace

uint8_t AddonIncantationCircle(uint16_t n) {
  const addonrec* last = LastAddonRow(kIncantationCategory, n);
  return last ? last->Value : 0;
}

// An add-on row with Value 0 does not hide the built-in circle.
uint8_t IncantationCircle(uint16_t n) {
  uint8_t circle = AddonIncantationCircle(n);
  if (circle != 0) return circle;
  const TIncantationRow* row = BuiltinIncantation(n);
  return row ? row->Circle : 0;
}

uint8_t ComputeIncantationBase(uint16_t n, const TCharacterRecord& c) {
  // The difference is kept in an int so it can go negative before the clamp: Ritual SB 3 and
  // circle 5 give -2, which is stored as 0.
  int base = int(c.Skill(kRitualSkill).SkillBase) - int(IncantationCircle(n));
  // A Ritual SB below the circle (a character without a deity, lowered
  // attributes, an add-on circle) means the incantation is out of reach.
  if (base < 0) base = 0;
  return static_cast<uint8_t>(base);
}

uint8_t IncantationMultiplier() { return 4; }

std::string IncantationGroupName(uint16_t n) {
  if (n < 1 || n > 1650) return "";
  // n 60 gives index 59/50 = 1, the group with LastBuiltin 64, so "Common"; n 70 gives
  // "Common/Extra"; n 1650 uses index 32, the last of the 33 entries.
  const TIncantationGroup& group = kGroups[(n - 1) / 50];
  return n <= group.LastBuiltin ? group.Label : group.ExtraLabel;
}

std::string AddonIncantationName(uint16_t n) {
  const addonrec* last = LastAddonRow(kIncantationCategory, n);
  // Only the last row counts: if its Col4 is empty the result is "", even when an earlier row for
  // n has a name.
  return last ? std::string(last->Col4()) : std::string();
}

std::string IncantationName(uint16_t n) {
  std::string name = AddonIncantationName(n);
  if (!name.empty()) return name;
  const TIncantationRow* row = BuiltinIncantation(n);
  return row ? row->Name : "";
}

uint16_t AddonIncantationCode(const std::string& name) {
  uint16_t n = 0;
  for (const addonrec& row : AddonRows)
    if (row.Category == kIncantationCategory && row.Col4() == name) n = row.Number;
  return n;
}

uint16_t IncantationCode(const std::string& name) {
  uint16_t n = AddonIncantationCode(name);
  if (n != 0) return n;
  // The name of every number as IncantationName gives it, with one pass over
  // the add-on rows instead of one per number.
  std::vector<std::string_view> addonNames(1651);
  for (const addonrec& row : AddonRows)
    if (row.Category == kIncantationCategory && row.Number >= 1 && row.Number <= 1650)
      addonNames[row.Number] = row.Col4();
  // Numbers rise, so the highest matching number is the one kept.
  for (uint16_t i = 1; i <= 1650; ++i) {
    const std::string_view addonName = addonNames[i];
    // A non-empty add-on name hides the built-in name of that number, whether or not it matches.
    if (!addonName.empty()) {
      if (addonName == name) n = i;
      continue;
    }
    const TIncantationRow* row = BuiltinIncantation(i);
    if ((row ? std::string_view(row->Name) : std::string_view()) == name) n = i;
  }
  return n;
}

std::string AddonIncantationDescription(uint16_t n) {
  std::string text;
  for (const addonrec& row : AddonRows)
    if (row.Category == kIncantationCategory && row.Number == n) text = row.Col9();
  return text;
}

std::string IncantationDescription(uint16_t n) {
  std::string text = AddonIncantationDescription(n);
  if (!text.empty()) return text;
  const TIncantationRow* row = BuiltinIncantation(n);
  return row ? row->Description : "";
}
