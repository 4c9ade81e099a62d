/*
 * Checks the incantation catalogue lookups by number: name, circle, group label and short
 * description. It also checks the reverse lookup from name to number and the skill base derived
 * from skill 74's skill base. Built-in data answers unless category 6 add-on rows override it
 * (column 4 name, column 9 explanation, Value as circle), with the last matching row deciding. The
 * fixture empties AddonRows before each test, so built-in answers are seen unless a test adds
 * rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "rules/Incantations.h"

namespace {

// Every test starts and ends without add-on rows.
class Incantations : public GuardedGlobalsTest {
 protected:
  void SetUp() override { AddonRows.clear(); }
  // value goes into the row's Value, which the lookups read as the circle. A value of 0 leaves the
  // built-in circle in place, as an empty name leaves the built-in name.
  static void AddRow(uint16_t number, uint8_t value, const std::string& name,
                     const std::string& explanation = "") {
    addonrec row;
    row.Category = 6;
    row.Number = number;
    row.Value = value;
    row.SetCol(4, name);
    row.SetCol(9, explanation);
    AddonRows.push_back(row);
  }
};

// Returns a zeroed record whose only non-zero field is skill 74's skill base, which
// ComputeIncantationBase reads.
TCharacterRecord WithRitualSB(uint8_t sb) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Skill(74).SkillBase = sb;
  return c;
}

}  // namespace

// 271 has a circle but no name. Numbers whose group exists but holds no entry, extra parts, and
// numbers outside 1..1650 give an empty name and circle 0.
TEST_F(Incantations, NamesAndCirclesAsWritten) {
  struct Case {
    uint16_t n;
    const char* name;
    uint8_t circle;
  } cases[] = {
      {1, "Baptism", 2},
      {6, "Passage of the soul", 2},
      {51, "Awe", 3},
      {53, "Tounges", 3},
      {64, "Transcendence", 5},
      {121, "Khamar's Spawn", 5},
      {154, "Silver Tounge", 2},
      {160, "Elomia's Tounge", 3},
      {203, "Bellow of the Aklash", 3},
      {253, "Curse of the Reluctant Warrior", 2},
      {271, "", 5},
      {361, "Vesha's Sence", 3},
      {451, "Prayer Elkyri", 1},
      {454, "Njehu's Dive", 4},
      {501, "Library of the Hyn-Aelori", 2},
      {604, "Pair Bonding", 2},
      {657, "Banish Spirit/Disease", 5},
      {707, "Wisdom of the Waves", 6},
      {759, "Bellow of the Aklash", 4},
      {909, "Search for the Shrouded Walker", 6},
      {1107, "Call of the Tre'Clut Tu-Ek", 3},
      {1252, "Sleep of the Watchfull", 2},
      {1304, "Matsum's Arrow", 3},
      {1510, "Wajok's Wrath", 5},
      // Labelled but empty built-in parts, extra parts, out of range.
      {1055, "", 0},
      {1555, "", 0},
      {1605, "", 0},
      {7, "", 0},
      {65, "", 0},
      {1650, "", 0},
      {0, "", 0},
      {1651, "", 0},
      {65535, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IncantationName(c.n), c.name) << c.n;
    EXPECT_EQ(IncantationCircle(c.n), c.circle) << c.n;
  }
}

// The scan runs past 1650 so numbers beyond the range are included. The circle counts sum to 328,
// one more than the 327 names, because 271 has a circle without a name.
TEST_F(Incantations, BuiltInCountsByCircle) {
  std::map<int, int> byCircle;
  int named = 0;
  for (uint16_t n = 0; n <= 1700; ++n) {
    if (uint8_t circle = IncantationCircle(n)) ++byCircle[circle];
    if (!IncantationName(n).empty()) ++named;
  }
  EXPECT_EQ(named, 327);
  EXPECT_EQ(byCircle, (std::map<int, int>{{1, 1}, {2, 69}, {3, 147}, {4, 78}, {5, 31}, {6, 2}}));
}

// Labels depend only on which range the number falls in, with "Extra" or "Ex." marking a group's
// extra part; 0 and 1651 get none.
TEST_F(Incantations, GroupLabels) {
  struct Case {
    uint16_t n;
    const char* label;
  } cases[] = {
      {0, ""},
      {1, "Automatic"},
      {6, "Automatic"},
      {7, "Automatic/Extra"},
      {50, "Automatic/Extra"},
      {51, "Common"},
      {64, "Common"},
      {65, "Common/Extra"},
      {271, "Larani/Extra"},
      {513, "Save-K'nor"},
      {514, "Save-K'nor/Ex."},
      {606, "Tribe Automatic"},
      {607, "Tribe Auto/Ex."},
      {660, "Tribe Comm./Ex."},
      {809, "Ani.(Bujok)"},
      {850, "Ani.(Bujok)/Ex."},
      {1055, "Ani.(Kabloqui)"},
      {1061, "Ani.(Kablo.)/Ex."},
      {1210, "Kemlar(Kubora)"},
      {1211, "Kemlar(Kub.)/Ex."},
      {1460, "Kemlar(Urdu)"},
      {1461, "Kemlar(Urdu)/Ex."},
      {1555, "Nature"},
      {1605, "Gargun"},
      {1611, "Gargun/Extra"},
      {1650, "Gargun/Extra"},
      {1651, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IncantationGroupName(c.n), c.label) << c.n;
  // Labels never come from the add-on file.
  AddRow(7, 3, "Something");
  EXPECT_EQ(IncantationGroupName(7), "Automatic/Extra");
}

// Every named number must have a description of 11 to 45 characters without braces, and every
// unnamed one an empty text.
TEST_F(Incantations, EveryNamedIncantationHasAShortDescription) {
  for (uint16_t n = 1; n <= 1650; ++n) {
    const std::string name = IncantationName(n);
    const std::string text = IncantationDescription(n);
    if (name.empty()) {
      EXPECT_EQ(text, "") << n;
    } else {
      EXPECT_GE(text.size(), 11u) << n << " " << text;
      EXPECT_LE(text.size(), 45u) << n << " " << text;
      EXPECT_EQ(text.find('{'), std::string::npos) << n;
    }
  }
  EXPECT_EQ(IncantationDescription(1), "Initiation ceremony");
  EXPECT_EQ(IncantationDescription(3), "Prayer/Meditation to earn piety");
  EXPECT_EQ(IncantationDescription(51), "Create feeling of Deity presence");
  EXPECT_EQ(IncantationDescription(54), "Perceive lies");
  EXPECT_EQ(IncantationDescription(161), "Apple charm/prevents pregnancy/sexual disease");
  EXPECT_EQ(IncantationDescription(271), "");
}

// A row replaces the circle only when its Value is non-zero, and the name and explanation only
// when they are non-empty. Since the last matching row alone decides, a later row with empty
// columns undoes an earlier override rather than merging with it.
TEST_F(Incantations, AddonRowsOverrideNameCircleAndDescription) {
  AddRow(60, 0, "Mighty Command", "Orders obeyed by all");
  EXPECT_EQ(IncantationName(60), "Mighty Command");
  EXPECT_EQ(IncantationCircle(60), 5);
  EXPECT_EQ(IncantationDescription(60), "Orders obeyed by all");

  AddonRows.clear();
  AddRow(60, 3, "");
  EXPECT_EQ(IncantationName(60), "Command");
  EXPECT_EQ(IncantationCircle(60), 3);
  EXPECT_EQ(AddonIncantationCircle(60), 3);
  EXPECT_EQ(AddonIncantationCircle(61), 0);

  // The last matching row decides, even with empty columns: then the
  // built-in text and circle serve.
  AddonRows.clear();
  AddRow(60, 3, "First", "First text");
  AddRow(60, 0, "", "");
  EXPECT_EQ(IncantationName(60), "Command");
  EXPECT_EQ(IncantationCircle(60), 5);
  EXPECT_EQ(IncantationDescription(60), "Give an order that must be obeyed");

  // Rows of other categories never match.
  AddonRows.clear();
  AddRow(60, 2, "Spell row");
  AddonRows.back().Category = 5;
  EXPECT_EQ(IncantationName(60), "Command");
  EXPECT_EQ(IncantationCircle(60), 5);
}

// Add-on rows can add numbers the built-in table lacks, even above 1650, but such numbers get no
// group label.
TEST_F(Incantations, NumbersWithoutBuiltInEntryAnswerFromAddonRows) {
  AddRow(70, 4, "New Rite", "A rite of our own");
  AddRow(1700, 2, "Beyond", "Out of the numbering");
  EXPECT_EQ(IncantationName(70), "New Rite");
  EXPECT_EQ(IncantationCircle(70), 4);
  EXPECT_EQ(IncantationName(1700), "Beyond");
  EXPECT_EQ(IncantationCircle(1700), 2);
  EXPECT_EQ(IncantationDescription(1700), "Out of the numbering");
  EXPECT_EQ(IncantationGroupName(1700), "");
}

// Matching is exact and case-sensitive, with no trimming. "Bellow of the Aklash" is both 203 and
// 759, and the higher number is returned. An add-on name takes precedence over a built-in one, so
// adding "Awe" at 122 moves the answer away from 51.
TEST_F(Incantations, CodeFromName) {
  EXPECT_EQ(IncantationCode("Awe"), 51);
  EXPECT_EQ(IncantationCode("awe"), 0);
  EXPECT_EQ(IncantationCode("Awe "), 0);
  EXPECT_EQ(IncantationCode("Ivashu Song"), 753);
  EXPECT_EQ(IncantationCode("Bellow of the Aklash"), 759);
  EXPECT_EQ(IncantationCode("Wajok's Wrath"), 1510);
  EXPECT_EQ(IncantationCode("No such rite"), 0);

  AddRow(122, 0, "Awe");
  EXPECT_EQ(AddonIncantationCode("Awe"), 122);
  EXPECT_EQ(IncantationCode("Awe"), 122);

  // A renamed built-in incantation is no longer found by its old name.
  AddonRows.clear();
  AddRow(52, 0, "Stand Fast");
  EXPECT_EQ(IncantationCode("Endure"), 0);
  EXPECT_EQ(IncantationCode("Stand Fast"), 52);
  // The last add-on row with the name wins, whatever its number.
  AddRow(130, 0, "Stand Fast");
  AddRow(125, 0, "Stand Fast");
  EXPECT_EQ(IncantationCode("Stand Fast"), 125);
}

// Cross-checks IncantationCode against a reference built from IncantationName. Walking upward
// keeps the highest number for each name, and an add-on match, when there is one, takes
// precedence.
TEST_F(Incantations, CodeFollowsTheNamesIncludingAddonRenames) {
  // A later row with an empty name gives 52 its built-in name back.
  AddRow(52, 0, "Stand Fast");
  AddRow(52, 0, "");
  AddRow(203, 0, "Loud Bellow");
  AddRow(1700, 0, "Beyond");
  EXPECT_EQ(IncantationCode("Endure"), 52);
  EXPECT_EQ(IncantationCode("Bellow of the Aklash"), 759);
  EXPECT_EQ(IncantationCode("Beyond"), 1700);  // from the add-on rows only
  // The highest number carrying each name, as IncantationName gives them.
  std::map<std::string, uint16_t> highest;
  for (uint16_t i = 1; i <= 1650; ++i)
    if (!IncantationName(i).empty()) highest[IncantationName(i)] = i;
  for (const auto& [name, number] : highest) {
    const uint16_t addon = AddonIncantationCode(name);
    EXPECT_EQ(IncantationCode(name), addon != 0 ? addon : number) << name;
  }
}

// The base is skill 74's skill base minus the circle, floored at 0. Circle 5 gives 14 - 5 = 9,
// circle 2 gives 12, and a number without a circle keeps the full 14.
TEST_F(Incantations, SkillBaseIsRitualSBLessCircle) {
  EXPECT_EQ(ComputeIncantationBase(121, WithRitualSB(14)), 9);
  EXPECT_EQ(ComputeIncantationBase(1, WithRitualSB(14)), 12);
  EXPECT_EQ(ComputeIncantationBase(64, WithRitualSB(5)), 0);
  EXPECT_EQ(ComputeIncantationBase(1650, WithRitualSB(14)), 14);  // no circle
  EXPECT_EQ(IncantationMultiplier(), 4);

  // A Ritual SB below the circle (a character without a deity has Ritual
  // SB 0) gives 0, not a wrapped byte or an error.
  EXPECT_EQ(ComputeIncantationBase(64, WithRitualSB(0)), 0);
  EXPECT_EQ(ComputeIncantationBase(121, WithRitualSB(3)), 0);
  // Value 20 makes the circle of incantation 1 equal 20, so 14 - 20 floors at 0 and 255 - 20 gives
  // 235.
  AddRow(1, 20, "");
  EXPECT_EQ(ComputeIncantationBase(1, WithRitualSB(14)), 0);
  EXPECT_EQ(ComputeIncantationBase(1, WithRitualSB(255)), 235);
}
