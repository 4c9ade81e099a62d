/*
 * Builds the plain texts of the Modify tab from rule-table lookups and record fields, and touches
 * no widget. Each list function returns TCodeItems, pairs of display text and the record code that
 * item stands for, so a list can be filled in order and later read back by code. StatInfoLines
 * walks race, sex, culture, edition, frame, weight and medical traits in a fixed order and gathers
 * one hint line per modifier that applies. The skill, spell and incantation line builders join
 * their fields with TAB through Tabbed. All functions are free and keep no state between calls.
 */
#include "mainwindow/modify/ModifyTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rules/Attributes.h"
#include "model/DateTime.h"
#include "model/TextUtils.h"
#include "rules/Armour.h"
#include "rules/BodyTables.h"
#include "rules/FamilyTables.h"
#include "rules/Incantations.h"
#include "rules/MindTables.h"
#include "rules/OriginTables.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

// Codes run consecutively from first, by position in texts: texts {"a","b"} with first 5 give
// codes 5 and 6. An empty vector gives an empty list.
TCodeItems CodedItems(const std::vector<std::string>& texts, int first) {
  TCodeItems items;
  items.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    items.push_back({texts[i], first + static_cast<int>(i)});
  return items;
}

// The range is inclusive. When first is greater than last no item is made, which is how
// BirthplaceItems gets an empty list for the {1, 0} range.
TCodeItems NamedItems(std::string (*name)(int), int first, int last) {
  TCodeItems items;
  for (int n = first; n <= last; ++n) items.push_back({name(n), n});
  return items;
}

namespace {
// "None" for code 0, then text(n) for n = 1..last.
template <typename F>
TCodeItems NoneThen(int last, F text) {
  // Code 0 comes first and codes 1..last follow in order, so the item at index n always has code
  // n.
  TCodeItems items{{"None", 0}};
  for (int n = 1; n <= last; ++n) items.push_back({text(n), n});
  return items;
}
}  // namespace

TCodeItems ClanheadItems() {
  TCodeItems items;
  // The prefix is chosen by band. Codes 0..16 get none, 17..107 get "Sindarin : " and 108..140 get
  // "Gargun  : ". For example, code 100 reads "Sindarin : " followed by ClanheadName(100).
  for (int n = 0; n <= 140; ++n) {
    const char* prefix = n <= 16 ? "" : n <= 107 ? "Sindarin : " : "Gargun  : ";
    items.push_back({prefix + ClanheadName(n), n});
  }
  return items;
}

TCodeItems DeityItems() {
  TCodeItems items;
  // Only the codes in the switch get a bracketed suffix. All other codes, 16 among them, show the
  // bare DeityName.
  for (int n = 1; n <= 30; ++n) {
    const char* people = "";
    switch (n) {
      case 13: people = " (Adaenum)"; break;
      case 14: people = " (Anoa)"; break;
      case 15: people = " (Chymak)"; break;
      case 17: people = " (Gozyda)"; break;
      case 18: people = " (Kamaki)"; break;
      case 19: people = " (Pagaelin)"; break;
      case 20: people = " (Solori)"; break;
      case 21: people = " (Taelda)"; break;
      case 22: people = " (Tulwyn)"; break;
      case 23: people = " (Ymodi)"; break;
      case 24: people = " (Equani)"; break;
      case 25: people = " (Hodiri)"; break;
      default: break;
    }
    items.push_back({DeityName(n) + people, n});
  }
  return items;
}

TCodeItems LanguageItems() {
  TCodeItems items;
  // The default group is "Human". Codes 112, 117 and 124 each get their own label, and 109 and
  // 130..134 get "Gargun". The tests do not overlap, so their order does not change the result.
  for (int n = 101; n <= 134; ++n) {
    const char* group = "Human    : ";
    if (n == 112)
      group = "Ivashi      : ";
    else if (n == 117)
      group = "Khuzdul   : ";
    else if (n == 124)
      group = "Sindarin   : ";
    else if (n == 109 || n >= 130)
      group = "Gargun    : ";
    items.push_back({group + SkillName(n), n});
  }
  return items;
}

TCodeItems MonthItems() {
  TCodeItems items;
  // MonthNames is indexed directly by n from 1, so the table must reach index 12.
  for (int n = 1; n <= 12; ++n) items.push_back({IntToText(n) + " (" + MonthNames[n] + ")", n});
  return items;
}

TCodeItems MoralityItems() {
  TCodeItems items;
  for (int n = 3; n <= 18; ++n) items.push_back({IntToText(n) + "   " + MoralityName(n), n});
  return items;
}

TCodeItems MedicalItems() { return NoneThen(31, [](int n) { return MedicalName(n); }); }

TCodeItems LocationItems() {
  return NoneThen(52, [](int n) { return IntToText(n) + " " + BodyLocationName(n); });
}

TCodeItems PsycheItems() {
  return NoneThen(56, [](int n) { return PsycheTraitName(n) + "  " + PsycheTraitNote(n); });
}

TCodeItems SeverityItems() {
  return NoneThen(100, [](int n) { return IntToText(n) + "  " + SeverityText(n); });
}

TCodeItems NumberItems(int first, int last) {
  TCodeItems items;
  for (int n = first; n <= last; ++n) items.push_back({IntToText(n), n});
  return items;
}

TCodeItems RollItems() { return NumberItems(3, 18); }

TCodeItems ModifierItems() {
  TCodeItems items;
  // There are 21 items, and each code equals its value. The text comes from ModifierText, so 3
  // shows as "+3" and 0 as "0".
  for (int n = -10; n <= 10; ++n) items.push_back({ModifierText(n), n});
  return items;
}

std::pair<int, int> BirthplaceRange(int nation) {
  // Row nation - 1 holds that nation's inclusive code range. The ranges follow one another without
  // gaps, from 1 to 396.
  static const std::pair<int, int> kRanges[12] = {{1, 18},    {19, 22},   {23, 52},  {53, 78},
                                                  {79, 107},  {108, 146}, {147, 171}, {172, 194},
                                                  {195, 199}, {200, 290}, {291, 363}, {364, 396}};
  // An out-of-range nation gets first > last, which NamedItems turns into an empty list.
  if (nation < 1 || nation > 12) return {1, 0};
  return kRanges[nation - 1];
}

TCodeItems BirthplaceItems(int nation) {
  const auto [first, last] = BirthplaceRange(nation);
  return NamedItems(BirthplaceName, first, last);
}

std::string SkillNotice() {
  return "Take heed!\r\rDue to many recalculations and changes made in other fields during "
         "modify, SB and ML can change. So even though you can edit these fields, pay attention "
         "that they may not keep the edited values. This applies to Spells and Incantations as "
         "well. \rWe wanted to automagic it for you!\r\rSorry for the inconvenience.";
}

std::string SpellNotice() {
  return "Pop Quiz:\r\rDo you believe that a convocation is necessary in order to add spells? "
         "The answer is... YES!\r\rAnd while you're at it, choose a Chantry Quality too.";
}

// Zero and negative values get no prefix; any minus sign is left to the number text that
// ModifierText appends.
std::string SignedNumberText(int value) { return value > 0 ? "+" : ""; }

// Counts of 0 and 1 both give the singular, so a zero count reads "0 year".
std::string PluralSuffix(int count) { return count >= 2 ? "s" : ""; }

std::string ModifierText(int value) { return SignedNumberText(value) + IntToText(value); }

bool IsShowableDate(double dt) {
  // 0100-01-01 and 9999-12-31 as days since 1899-12-30.
  return std::isfinite(dt) && dt > -657435.0 && dt < 2958466.0;
}

std::string CharacterAgeText(double created, double modified) {
  // An unreadable stored date gives the same message as a creation date later than the modify
  // date.
  if (!IsShowableDate(created) || !IsShowableDate(modified))
    return "Error in date, creation higher than modify.";
  const TDateParts a = DecodeDateTime(created);
  const TDateParts b = DecodeDateTime(modified);
  int y, m, d, hours, minutes, seconds;
  // The times are passed as zero, so only the calendar dates affect the difference.
  DateTimeDifference(a.Year, a.Month, a.Day, 0, 0, 0, b.Year, b.Month, b.Day, 0, 0, 0, y, m, d,
                     hours, minutes, seconds);
  // All three parts at -1 is the result treated as failure.
  if (y == -1 && m == -1 && d == -1) return "Error in date, creation higher than modify.";
  return IntToText(y) + " year" + PluralSuffix(y) + " " + IntToText(m) + " month" +
         PluralSuffix(m) + " " + IntToText(d) + " day" + PluralSuffix(d) + " ";
}

std::string OneDecimalText(double value) {
  char buffer[64];
  // Rounding to tenths with nearbyint first makes %.1f print an already rounded value. Under the
  // default rounding mode, 2.25 becomes 22.5 and then 22, which prints "2.2". The decimal point is
  // then swapped for the regional one.
  std::snprintf(buffer, sizeof buffer, "%.1f", std::nearbyint(value * 10.0) / 10.0);
  return LocaliseDecimalPoint(buffer);
}

std::string SunsignLabelText(const TCharacterRecord& c) {
  return SunsignName(c.Sunsign, c.CuspSunsign) + " (" + ZodiacName(c.Sunsign, c.CuspSunsign) +
         ")";
}

namespace {
// The bands are inclusive and leave 146..155, below 21 and above 320 uncovered. Those weights
// return nullptr, and no weight line is added.
const char* WeightLine(int weight) {
  struct Band {
    int Low, High;
    const char* Line;
  };
  static const Band kBands[] = {
      {21, 55, "Weight Modifier Strength -5."},   {56, 85, "Weight Modifier Strength -4."},
      {86, 110, "Weight Modifier Strength -3."},  {111, 130, "Weight Modifier Strength -2."},
      {131, 145, "Weight Modifier Strength -1."}, {156, 170, "Weight Modifier Strength +1."},
      {171, 190, "Weight Modifier Strength +2."}, {191, 215, "Weight Modifier Strength +3."},
      {216, 245, "Weight Modifier Strength +4."}, {246, 280, "Weight Modifier Strength +5."},
      {281, 320, "Weight Modifier Strength +6."}};
  for (const Band& b : kBands)
    if (weight >= b.Low && weight <= b.High) return b.Line;
  return nullptr;
}
}  // namespace

std::vector<std::string> StatInfoLines(const TCharacterRecord& c) {
  std::vector<std::string> out;
  // Null lines are skipped, which is how a weight outside every band adds nothing.
  auto add = [&out](const char* line) {
    if (line) out.emplace_back(line);
  };
  const int race = c.Race;
  const int ed = c.Edition;
  const bool human = race == 1;
  const bool gargun = race >= 4 && race <= 8;
  const bool humanFemale = human && c.Sex == 2;
  const bool humanTribal = human && c.Culture == 1;
  auto med = [&c](int code) { return HasMedical(code, c.MedicalTraits); };
  // The attribute's name depends on the edition. Only editions 1 and 2 have one.
  const std::string w = ed == 1 ? "Endurance" : ed == 2 ? "Stamina" : "";

  if (med(18)) add("Poxmarks gives a D3 minus on Comeliness.");
  if (race == 2) add("Sindarin Strength +1.");
  if (race == 3) add("Khuzdul Strength +4.");
  if (race >= 4 && race <= 6) add("Gargun Strength +3.");
  if (race == 7) add("Gargu-Viasal Strength +4.");
  if (race == 8) add("Gargu-Khanu Strength +5.");
  add(WeightLine(c.Weight));
  if (med(27) || med(28)) add("Abnormal Strength gives a D3 plus on Strength.");
  // push_back is used here because these lines are built strings, while add takes only fixed C
  // strings.
  if (race == 2) out.push_back("Sindarin " + w + " +2.");
  if (race == 3) out.push_back("Khuzdul " + w + " +2.");
  if (race == 4) out.push_back("Gargu-Arak " + w + " -1.");
  if (race == 8) out.push_back("Gargu-Khanu " + w + " +1.");
  if (race == 2) add("Sindarin Dexterity +2.");
  if (race == 3) add("Khuzdul Dexterity +1.");
  // The else makes the two lines mutually exclusive: a record with both traits 4 and 13 shows only
  // the Ambidextrous line.
  if (med(4))
    add("Ambidextrous gives a +2 on Dexterity.");
  else if (med(13))
    add("Left-Handed gives a +1 on Dexterity.");
  if (med(23)) add("Double-Jointed Arms gives a +2 on Dexterity.");
  if (med(22)) add("Double-Jointed Legs gives a +2 on Agility.");
  if (med(24)) add("Double-Jointed Arms & Legs gives a +2 on Dexterity and +2 on Agility.");
  if (race == 2) add("Sindarin Agility +2.");
  switch (c.Frame) {
    case 1: add("Scant Frame Agility +2."); break;
    case 2: add("Light Frame Agility +1."); break;
    case 4: add("Heavy Frame Agility -1."); break;
    case 5: add("Massive Frame Agility -2."); break;
    default: break;
  }
  // Only edition 1 compares the summed attributes 5 and 6. For example, sums of 12 and 7 differ by
  // 5, which exceeds 4 and adds both advice lines.
  if (ed == 1 && std::abs(AttributeSum(c, 5) - AttributeSum(c, 6)) > 4) {
    add("Speed is linked to Agility, it may not differ from Agility by more than 4 points.");
    add("Adjust Speed up or down as necessary.");
  }
  if (humanFemale) add("Human Female Speed -2.");
  if (race == 4) add("Gargu-Arak Speed +2.");
  if (ed == 1) {
    if (race == 2) add("Sindarin Eyesight +4.");
    if (gargun) add("Gargun Eyesight -2.");
  }
  if (ed == 2) {
    if (humanTribal) add("Human Tribal Eyesight +1.");
    if (race == 2) add("Sindarin Eyesight +2.");
    if (race == 3) add("Khuzdul Eyesight +1.");
    if (gargun) add("Gargun Eyesight -2.");
  }
  if (ed == 1) {
    if (race == 2) add("Sindarin Hearing +3.");
    if (race == 3) add("Khuzdul Hearing +2.");
    if (race == 4) add("Gargu-Arak Hearing +5.");
    if (race >= 5 && race <= 8) add("Gargun Hearing +2.");
  }
  if (ed == 2) {
    if (humanTribal) add("Human Tribal Hearing +2.");
    if (race == 2) add("Sindarin Hearing +2.");
    if (race == 3) add("Khuzdul Hearing +2.");
    if (race == 4) add("Gargu-Arak Hearing +5.");
    if (race >= 5 && race <= 8) add("Gargun Hearing +2.");
  }
  if (ed == 1) {
    if (humanFemale) add("Human Female Smell/Taste +1.");
    if (humanTribal) add("Human Tribal Smell/Taste +2.");
    if (race == 2) add("Sindarin Smell/Taste +3.");
    if (race == 4) add("Gargu-Arak Smell/Taste +2.");
  }
  if (ed == 2) {
    if (humanTribal) add("Human Tribal Smell/Taste +2.");
    if (race == 2) add("Sindarin Smell/Taste +3.");
    if (race == 3) add("Khuzdul Smell/Taste +2.");
    if (race == 4) add("Gargu-Arak Smell/Taste +2.");
  }
  if (ed == 1) {
    if (race == 2) add("Sindarin Touch +2.");
    if (race == 3) add("Khuzdul Touch +1.");
  }
  if (race == 2 && ed == 1) add("Sindarin Voice +3.");
  if (race == 2 && ed == 2) add("Sindarin Voice +2.");
  if (med(10)) add("Falling Sickness gives a D3 plus on Intelligence.");
  if (humanFemale) add("Human Female Aura +2.");
  if (race == 2) add("Sindarin Aura +4.");
  if (race == 3) add("Khuzdul Aura -2.");
  if (gargun) add("Gargun Aura -4.");
  if (ed == 1) {
    if (race == 2) add("Sindarin Will +2.");
    if (race == 3) add("Khuzdul Will +3.");
    if (race == 4) add("Gargu-Arak Will -1.");
    if (race == 8) add("Gargu-Khanu Will +1.");
  }
  if (ed == 2) {
    if (race == 3) add("Khuzdul Will +3.");
    if (race == 4) add("Gargu-Arak Will -1.");
    if (race == 8) add("Gargu-Khanu Will +1.");
  }
  return out;
}

// The group band is picked by cascading upper bounds, and codes above 800 keep an empty group.
// Suffixes are then appended: "/Extra", a name for a few codes, and an edition mark. Code 260
// becomes "Script Fyvria", and 610 becomes "Combat 2nd Ed."
std::string SkillGroupText(int n) {
  std::string group;
  if (n >= 1 && n <= 50)
    group = "Physical";
  else if (n <= 100)
    group = "Communication";
  else if (n <= 250)
    group = "Language";
  else if (n <= 350)
    group = "Script";
  else if (n <= 550)
    group = "Craft & Lore";
  else if (n <= 750)
    group = "Combat";
  else if (n <= 800)
    group = "Psionics";
  auto in = [n](int a, int b) { return n >= a && n <= b; };
  // Each band has an upper sub-range whose codes are marked "/Extra".
  if (in(12, 50) || in(75, 100) || in(136, 250) || in(274, 350) || in(422, 550) ||
      in(617, 750) || in(767, 800))
    group += "/Extra";
  switch (n) {
    case 252: group += " Jmorvi"; break;
    case 253: group += " Lyahvi"; break;
    case 255: group += " Savoya"; break;
    case 260: group += " Fyvria"; break;
    case 262: group += " Peleahn"; break;
    case 263: group += " Glyphic"; break;
    case 272: group += " Odivshe"; break;
    default: break;
  }
  // Codes listed explicitly take their edition mark from the cases. Only when no case matches is
  // the 604..616 range tested.
  switch (n) {
    case 6: case 351: case 383: case 384: case 553: group += " 1st Ed."; break;
    case 11: case 406: case 765: case 766: group += " 3rd Ed."; break;
    case 51: case 55: case 392: case 399: case 410: case 411: case 414: case 418: case 551:
    case 764: group += " 2nd Ed."; break;
    default:
      if (in(604, 616)) group += " 2nd Ed.";
      break;
  }
  return group;
}

bool SpellHasChosenLevel(int n) {
  auto in = [n](int a, int b) { return n >= a && n <= b; };
  // These are the seven code ranges whose level the slot may choose.
  return in(25, 34) || in(125, 134) || in(225, 234) || in(325, 334) || in(425, 434) ||
         in(523, 534) || in(625, 644);
}

// SpellLevelOf gives the spell's fixed level. A spell with a fixed level and no choice always
// shows that level. A choosable spell shows the slot's level, or the fixed level when the slot
// holds 0. A spell with no fixed level shows the slot's level, or 1. For example, a choosable
// spell with fixed level 2 shows 2 for slot 0 and 4 for slot 4.
int SpellLevelShown(int spell, int slotLevel) {
  const int fixed = SpellLevelOf(spell);
  if (fixed != 0) {
    if (!SpellHasChosenLevel(spell)) return fixed;
    return slotLevel != 0 ? slotLevel : fixed;
  }
  return slotLevel != 0 ? slotLevel : 1;
}

namespace {
// A TAB goes between fields only, with none at the end; an empty list gives "".
std::string Tabbed(std::initializer_list<std::string> fields) {
  std::string line;
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) line += '\t';
    line += f;
    first = false;
  }
  return line;
}
}  // namespace

std::string SkillLineText(const TCharacterRecord& c, int n) {
  const TSkillEntry& s = c.Skill(n);
  // Seven fields: number, name, group, skill base, opening multiplier, add and mastery level.
  return Tabbed({IntToText(n), SkillName(n), SkillGroupText(n), IntToText(s.SkillBase),
                 IntToText(s.OpeningMultiplier), IntToText(s.Add), IntToText(s.MasteryLevel)});
}

std::string SpellLineText(const TCharacterRecord& c, int n) {
  const TSpellEntry& s = c.Spell(n);
  const int level = SpellLevelShown(n, s.Level);
  // The level is shown in Roman numerals after being narrowed to the byte that RomanText takes.
  return Tabbed({IntToText(n), SpellName(n), RomanText(static_cast<uint8_t>(level)),
                 SpellGroupName(n), IntToText(s.SkillBase), IntToText(s.OpeningMultiplier),
                 IntToText(s.Add), IntToText(s.MasteryLevel)});
}

std::string IncantationLineText(const TCharacterRecord& c, int n) {
  const TSpellEntry& s = c.Incantation(n);
  // The incantation lookups take a 16-bit number, so the code is narrowed once and reused.
  const auto number = static_cast<uint16_t>(n);
  return Tabbed({IntToText(n), IncantationName(number), RomanText(IncantationCircle(number)),
                 IncantationGroupName(number), IntToText(s.SkillBase),
                 IntToText(s.OpeningMultiplier), IntToText(s.Add), IntToText(s.MasteryLevel)});
}

std::string SiblingLineText(const TSiblingEntry& entry) {
  // Only the value 1 gives "Male", "Alive" and "Me"; any other value gives "Female", "Dead" and an
  // empty last field after the second TAB.
  return std::string(entry.Sex == 1 ? "Male" : "Female") + "\t" +
         (entry.Alive == 1 ? "Alive" : "Dead") + "\t" + (entry.IsCharacter == 1 ? "Me" : "");
}
