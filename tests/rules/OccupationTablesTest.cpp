/*
 * Tests the occupation tables: the d1000 culture and skilled-unfree tables, the d100 refinement
 * tables, the urban/rural rolls, and conversions between codes, names, classes and guilds. Roll
 * functions write occupation, class and locale through references and leave all three alone when
 * no row matches. The Occupation, Skilled and Extended helpers start from kUntouched, so "no row"
 * is checked as equality with it. ExpectCoverage proves a table's rows tile a die range in
 * ascending order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"
#include "rules/OccupationTables.h"

namespace {

// The defaulted == lets one EXPECT_EQ compare all three outputs.
struct TRollResult {
  uint16_t occupation;
  uint8_t socialClass;
  uint8_t locale;
  bool operator==(const TRollResult&) const = default;
};

// Sentinels that no roll ever writes, to see "nothing written".
constexpr TRollResult kUntouched{999, 77, 88};

// The d1000 picks the row, and the d100 is tested against that code's urban percentage: 1 is
// Urban, 2 Rural, and 0 where the percentage does not apply.
TRollResult Occupation(int culture, int d1000, int d100) {
  TRollResult r = kUntouched;
  RollOccupation(culture, d1000, d100, r.occupation, r.socialClass, r.locale);
  return r;
}

TRollResult Skilled(int culture, int d1000, int d100) {
  TRollResult r = kUntouched;
  RollSkilledUnfree(culture, d1000, d100, r.occupation, r.socialClass, r.locale);
  return r;
}

// band is the d100 that picks a refinement row of base; urban is the d100 for its locale.
TRollResult Extended(int base, int culture, int band, int urban) {
  TRollResult r = kUntouched;
  RollExtendedOccupation(base, culture, band, urban, r.occupation, r.socialClass, r.locale);
  return r;
}

// Checks that the rows lie in ascending order without overlaps and cover
// lo..hi except for the listed holes.
void ExpectCoverage(const std::vector<TOccupationBand>& rows, int lo, int hi,
                    std::vector<int> holes, const std::string& what) {
  ASSERT_FALSE(rows.empty()) << what;
  int next = lo;
  for (const auto& row : rows) {
    while (std::find(holes.begin(), holes.end(), next) != holes.end()) ++next;
    // Holes are skipped before each comparison, so with holes {700, 800} a row ending at 699 must
    // be followed by one starting at 701.
    EXPECT_EQ(row.Low, next) << what << ": gap or overlap before row " << row.Low;
    EXPECT_LE(row.Low, row.High) << what;
    next = row.High + 1;
  }
  // No hole is skipped after the last row, so it must end exactly at hi.
  EXPECT_EQ(next, hi + 1) << what;
}

}  // namespace

TEST(OccupationRolls, EveryCultureTableCoversTheD1000WithItsRowCount) {
  // Each row's SocialClass must equal RollTableClass for its code. Every rolled code needs an
  // urban entry, which may be kUrbanNotApplicable but not kNoUrbanPercentage.
  const int rowCounts[] = {32, 74, 79, 81, 73, 57, 54};
  for (int culture = 1; culture <= 7; ++culture) {
    const auto& rows = OccupationRollTable(culture);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(rowCounts[culture - 1])) << culture;
    ExpectCoverage(rows, 1, 1000, {}, "culture " + std::to_string(culture));
    for (const auto& row : rows) {
      EXPECT_GE(RollTableClass(row.Occupation, culture), 0) << row.Occupation;
      EXPECT_NE(RollTableUrbanPercentage(row.Occupation), kNoUrbanPercentage) << row.Occupation;
      EXPECT_EQ(row.SocialClass, RollTableClass(row.Occupation, culture));
    }
  }
  EXPECT_TRUE(OccupationRollTable(0).empty());
  EXPECT_TRUE(OccupationRollTable(8).empty());
}

TEST(OccupationRolls, SkilledUnfreeTablesCoverTheD1000) {
  ExpectCoverage(SkilledUnfreeTable(1), 1, 1000, {}, "tribal crafts");
  // Viking crafts leave d1000 700 and 800 without a row, and a roll there writes nothing.
  ExpectCoverage(SkilledUnfreeTable(2), 1, 1000, {700, 800}, "viking crafts");
  ExpectCoverage(SkilledUnfreeTable(3), 1, 1000, {}, "feudal crafts");
  ExpectCoverage(SkilledUnfreeTable(5), 1, 1000, {}, "imperial crafts");
  EXPECT_EQ(SkilledUnfreeTable(1).size(), 22u);
  EXPECT_EQ(SkilledUnfreeTable(2).size(), 35u);
  EXPECT_EQ(SkilledUnfreeTable(3).size(), 22u);
  EXPECT_EQ(SkilledUnfreeTable(5).size(), 37u);
  for (int culture : {0, 4, 6, 7, 8}) EXPECT_TRUE(SkilledUnfreeTable(culture).empty());
  for (int culture : {1, 2, 3, 5})
    for (const auto& row : SkilledUnfreeTable(culture)) {
      EXPECT_NE(row.Occupation, 264);
      // Craft codes lie in 251-287, without 264; only the Imperial table adds 250.
      EXPECT_TRUE((row.Occupation >= 251 && row.Occupation <= 287) ||
                  (row.Occupation == 250 && culture == 5))
          << row.Occupation;
      EXPECT_NE(RollTableUrbanPercentage(row.Occupation), kNoUrbanPercentage) << row.Occupation;
    }
}

TEST(OccupationRolls, RefinementsHaveNoOverlapsAndKnownBases) {
  const std::vector<uint16_t> bases = {1,  12, 14, 16, 24, 29, 32, 39, 43, 46, 49,
                                       52, 53, 56, 57, 59, 63, 66, 71, 72, 83};
  EXPECT_EQ(ExtendedOccupationBases(), bases);
  for (int base : bases)
    for (int culture = 1; culture <= 7; ++culture) {
      const auto& rows = ExtendedOccupationTable(base, culture);
      ASSERT_FALSE(rows.empty());
      int last = 0;
      for (const auto& row : rows) {
        // Rows must rise without overlapping and end at 100, but they may leave gaps or start
        // above 1. Base 12 in culture 3 starts at 75, so a band of 74 writes nothing.
        EXPECT_GT(row.Low, last) << base;
        EXPECT_LE(row.Low, row.High);
        last = row.High;
        EXPECT_NE(RollTableUrbanPercentage(row.Occupation), kNoUrbanPercentage);
      }
      EXPECT_EQ(last, 100) << base;
    }
  // The refinements that replace their base cover every band die.
  for (int base : {16, 39, 43, 49, 66})
    for (int culture : {2, 3})
      ExpectCoverage(ExtendedOccupationTable(base, culture), 1, 100, {}, "");
  EXPECT_EQ(ExtendedOccupationTable(49, 3).size(), 23u);
  EXPECT_EQ(ExtendedOccupationTable(66, 3).size(), 13u);
  // 17 is not a base and has no refinement table.
  EXPECT_TRUE(ExtendedOccupationTable(17, 3).empty());
}

// Cases sit on row edges, e.g. Tribal 105/106 switches from 15 to 17, and Sindarin 958-961 runs
// 59, 50, 50, 61. Code 7 is Urban at 90 and Rural at 91 in Viking and Imperial, and code 17 flips
// at 10/11. Codes 80 and 82 get locale 0 whatever the d100. Code 7's class is 0 in Tribal and
// Imperial and 1 in Viking and Feudal.
TEST(OccupationRolls, BandEdgesOfEveryCulture) {
  struct {
    int culture, d1000, d100;
    TRollResult expected;
  } cases[] = {
      // Tribal
      {1, 1, 50, {7, 0, 1}},
      {1, 5, 91, {7, 0, 2}},
      {1, 6, 1, {9, 2, 1}},
      {1, 105, 50, {15, 2, 1}},
      {1, 106, 10, {17, 2, 1}},
      {1, 885, 11, {17, 2, 2}},
      {1, 886, 70, {21, 2, 1}},
      {1, 990, 65, {76, 5, 1}},
      {1, 991, 1, {82, 6, 0}},
      {1, 1000, 100, {82, 6, 0}},
      // Viking
      {2, 1, 1, {1, 1, 2}},
      {2, 386, 90, {7, 1, 1}},
      {2, 390, 91, {7, 1, 2}},
      {2, 591, 1, {26, 2, 2}},
      {2, 710, 1, {26, 2, 2}},
      {2, 711, 5, {27, 2, 1}},
      {2, 956, 90, {72, 4, 1}},
      {2, 998, 65, {76, 5, 1}},
      {2, 999, 95, {81, 6, 1}},
      {2, 1000, 96, {81, 6, 2}},
      // Feudal
      {3, 441, 90, {7, 1, 1}},
      {3, 650, 1, {8, 1, 2}},
      {3, 926, 50, {71, 4, 1}},
      {3, 980, 95, {75, 4, 1}},
      {3, 997, 5, {78, 6, 1}},
      {3, 999, 1, {79, 6, 2}},
      {3, 1000, 1, {80, 6, 0}},
      // Feudal/Imperial
      {4, 50, 1, {1, 1, 2}},
      {4, 51, 1, {2, 1, 2}},
      {4, 928, 90, {70, 4, 1}},
      {4, 957, 91, {70, 4, 2}},
      {4, 997, 1, {80, 6, 0}},
      {4, 998, 1, {81, 6, 1}},
      // Imperial
      {5, 150, 1, {1, 0, 2}},
      {5, 281, 90, {7, 0, 1}},
      {5, 300, 91, {7, 0, 2}},
      {5, 301, 75, {9, 2, 1}},
      {5, 810, 40, {30, 2, 1}},
      {5, 811, 90, {32, 3, 1}},
      {5, 908, 90, {70, 4, 1}},
      {5, 994, 95, {81, 6, 1}},
      // Sindarin
      {6, 1, 75, {9, 2, 1}},
      {6, 62, 10, {17, 2, 1}},
      {6, 656, 11, {17, 2, 2}},
      {6, 958, 75, {59, 3, 1}},
      {6, 959, 95, {50, 3, 1}},
      {6, 960, 96, {50, 3, 2}},
      {6, 961, 85, {61, 3, 1}},
      {6, 1000, 50, {80, 6, 0}},
      // Khuzdul
      {7, 1, 75, {9, 2, 1}},
      {7, 722, 1, {56, 3, 1}},
      {7, 860, 2, {56, 3, 2}},
      {7, 861, 95, {58, 3, 1}},
      {7, 992, 66, {76, 5, 2}},
      {7, 995, 95, {81, 6, 1}},
      {7, 1000, 96, {81, 6, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Occupation(c.culture, c.d1000, c.d100), c.expected)
        << "culture " << c.culture << " d1000 " << c.d1000;
}

TEST(OccupationRolls, NoRowWritesNothing) {
  // Cultures outside 1-7 and d1000 values 0 and 1001 leave all three sentinels.
  for (int culture : {0, 8, 255}) EXPECT_EQ(Occupation(culture, 500, 50), kUntouched);
  for (int culture = 1; culture <= 7; ++culture) {
    EXPECT_EQ(Occupation(culture, 0, 50), kUntouched);
    EXPECT_EQ(Occupation(culture, 1001, 50), kUntouched);
  }
  // The record's signed fields keep their values too.
  TCharacterRecord c{};
  c.Occupation = 7;
  c.SocialClassRoll = 1;
  c.Locale = 2;
  // The record's own fields work as outputs too. Culture 9 and the Viking hole at 700 must leave
  // 7, 1 and 2 in place.
  RollOccupation(9, 500, 50, c.Occupation, c.SocialClassRoll, c.Locale);
  RollSkilledUnfree(2, 700, 1, c.Occupation, c.SocialClassRoll, c.Locale);
  EXPECT_EQ(c.Occupation, 7);
  EXPECT_EQ(c.SocialClassRoll, 1);
  EXPECT_EQ(c.Locale, 2);
  // 701 with d100 85 gives Viking craft 277, Urban, with the Viking craft class 1.
  RollSkilledUnfree(2, 701, 85, c.Occupation, c.SocialClassRoll, c.Locale);
  EXPECT_EQ(c.Occupation, 277);
  EXPECT_EQ(c.SocialClassRoll, 1);
  EXPECT_EQ(c.Locale, 1);
  // Imperial d1000 1 gives code 1, class 0, and Rural even at d100 1.
  RollOccupation(5, 1, 1, c.ParentOccupation, c.ParentClass, c.ParentLocale);
  EXPECT_EQ(c.ParentOccupation, 1);
  EXPECT_EQ(c.ParentClass, 0);
  EXPECT_EQ(c.ParentLocale, 2);
}

TEST(OccupationRolls, CultureDispatchersMatchTheirTables) {
  TRollResult a = kUntouched, b = kUntouched;
  RollKhuzdulOccupation(722, 1, a.occupation, a.socialClass, a.locale);
  RollOccupation(7, 722, 1, b.occupation, b.socialClass, b.locale);
  EXPECT_EQ(a, b);
  RollTribalOccupation(1, 1, a.occupation, a.socialClass, a.locale);
  EXPECT_EQ(a, (TRollResult{7, 0, 1}));
  RollImperialSkilledUnfree(964, 1, a.occupation, a.socialClass, a.locale);
  EXPECT_EQ(a, (TRollResult{250, 0, 1}));
}

// Craft class follows the culture: 0 for Tribal and Imperial crafts, 1 for Viking and Feudal.
// Imperial d1000 964-1000 gives 250.
TEST(OccupationRolls, SkilledUnfreeEdges) {
  struct {
    int culture, d1000, d100;
    TRollResult expected;
  } cases[] = {
      {1, 1, 75, {251, 0, 1}},   {1, 178, 95, {285, 0, 1}},  {1, 179, 10, {286, 0, 1}},
      {1, 753, 11, {286, 0, 2}}, {1, 754, 10, {287, 0, 1}},  {1, 1000, 11, {287, 0, 2}},
      {2, 1, 75, {251, 1, 1}},   {2, 699, 76, {276, 1, 2}},  {2, 700, 1, kUntouched},
      {2, 701, 85, {277, 1, 1}}, {2, 799, 95, {281, 1, 1}},  {2, 800, 1, kUntouched},
      {2, 801, 10, {282, 1, 1}}, {2, 1000, 10, {287, 1, 1}}, {3, 1, 75, {251, 1, 1}},
      {3, 304, 50, {254, 1, 1}}, {3, 305, 6, {257, 1, 2}},   {3, 1000, 10, {287, 1, 1}},
      {5, 963, 10, {287, 0, 1}}, {5, 964, 1, {250, 0, 1}},   {5, 1000, 76, {250, 0, 2}},
      {5, 851, 95, {285, 0, 1}}, {2, 0, 1, kUntouched},      {1, 1001, 1, kUntouched},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Skilled(c.culture, c.d1000, c.d100), c.expected)
        << "culture " << c.culture << " d1000 " << c.d1000;
  for (int culture : {0, 4, 6, 7, 8}) EXPECT_EQ(Skilled(culture, 500, 50), kUntouched);
}

// Base 1 has a row at band 95 in culture 5 but none at 94 in culture 3. Base 72 gives 228 at band
// 71 in culture 2 and nothing in culture 3. Its 230 is Urban at 50 and Rural at 51, matching the
// table percentage of 50. Code 150's class is 0 in cultures 1 and 5 and 1 in culture 2. Codes 17,
// 7 and 0 are not bases and write nothing.
TEST(OccupationRolls, Refinements) {
  struct {
    int base, culture, band, urban;
    TRollResult expected;
  } cases[] = {
      {12, 3, 74, 1, kUntouched},   {12, 3, 75, 80, {151, 2, 1}},  {12, 3, 100, 96, {154, 2, 2}},
      {43, 2, 30, 80, {175, 3, 1}}, {43, 3, 30, 80, {173, 3, 1}},  {43, 2, 96, 81, {176, 3, 2}},
      {1, 5, 95, 1, {150, 0, 2}},   {1, 1, 100, 1, {150, 0, 2}},   {1, 2, 95, 1, {150, 1, 2}},
      {1, 3, 94, 1, kUntouched},    {72, 2, 71, 50, {228, 4, 1}},  {72, 3, 71, 50, kUntouched},
      {72, 2, 91, 50, {230, 4, 1}}, {72, 2, 91, 51, {230, 4, 2}},  {72, 3, 91, 90, {229, 4, 1}},
      {16, 4, 1, 90, {156, 2, 1}},  {16, 4, 31, 91, {157, 4, 2}},  {16, 4, 100, 95, {158, 4, 1}},
      {49, 3, 1, 75, {178, 3, 1}},  {49, 3, 100, 6, {200, 3, 2}},  {49, 5, 89, 75, {197, 3, 1}},
      {66, 3, 1, 70, {209, 3, 1}},  {66, 3, 100, 71, {221, 3, 2}}, {83, 3, 76, 30, {159, 4, 1}},
      {83, 3, 96, 31, {160, 2, 2}}, {83, 3, 75, 1, kUntouched},    {63, 3, 85, 95, {206, 3, 1}},
      {57, 3, 95, 75, {204, 3, 1}}, {32, 1, 98, 6, {168, 3, 2}},   {17, 3, 50, 50, kUntouched},
      {7, 2, 50, 50, kUntouched},   {0, 3, 50, 50, kUntouched},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Extended(c.base, c.culture, c.band, c.urban), c.expected)
        << "base " << c.base << " culture " << c.culture << " band " << c.band;
}

// UrbanTest(percentage, roll) is Urban when the roll is at most the percentage and Rural
// otherwise: 90/90 is Urban, 90/91 Rural, and a percentage of 0 makes even roll 1 Rural.
TEST(OccupationRolls, UrbanTestAndTheTwoPercentageTables) {
  EXPECT_EQ(UrbanTest(90, 90), 1);
  EXPECT_EQ(UrbanTest(90, 91), 2);
  EXPECT_EQ(UrbanTest(0, 1), 2);
  EXPECT_EQ(UrbanTest(100, 100), 1);
  EXPECT_EQ(UrbanTest(99, 99), 1);
  EXPECT_EQ(UrbanTest(99, 100), 2);
  // The roll tables' percentages ...
  EXPECT_EQ(RollTableUrbanPercentage(12), 80);
  EXPECT_EQ(RollTableUrbanPercentage(230), 50);
  EXPECT_EQ(RollTableUrbanPercentage(285), 95);
  EXPECT_EQ(RollTableUrbanPercentage(80), kUrbanNotApplicable);
  EXPECT_EQ(RollTableUrbanPercentage(82), kUrbanNotApplicable);
  // 80 and 82 are marked not applicable, while 83 and codes outside the table have no entry at
  // all.
  EXPECT_EQ(RollTableUrbanPercentage(83), kNoUrbanPercentage);
  EXPECT_EQ(RollTableUrbanPercentage(-1), kNoUrbanPercentage);
  EXPECT_EQ(RollTableUrbanPercentage(290), kNoUrbanPercentage);
  // ... and RollUrban's own, where a code without one always gives Urban.
  EXPECT_EQ(RollUrban(12, 100), 1);
  EXPECT_EQ(RollUrban(80, 100), 1);
  EXPECT_EQ(RollUrban(285, 100), 1);
  // RollUrban holds 90 for 230, not the table's 50: 90 gives Urban and 91 Rural. It also gives 83
  // an edge at 10/11 that the roll tables lack.
  EXPECT_EQ(RollUrban(230, 90), 1);
  EXPECT_EQ(RollUrban(230, 91), 2);
  EXPECT_EQ(RollUrban(19, 100), 1);
  EXPECT_EQ(RollUrban(31, 1), 2);
  EXPECT_EQ(RollUrban(83, 10), 1);
  EXPECT_EQ(RollUrban(83, 11), 2);
  EXPECT_EQ(RollUrban(86, 76), 2);
  EXPECT_EQ(RollUrban(-5, 100), 1);
  EXPECT_EQ(RollUrban(40000, 100), 1);
}

TEST(OccupationRolls, ClassesImpliedByTheTables) {
  auto classes = [](int culture) {
    std::vector<int> found;
    for (const auto& row : OccupationRollTable(culture)) found.push_back(row.SocialClass);
    return found;
  };
  auto has = [](const std::vector<int>& v, int c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  // Tribal rows never use class 1 or 4, Imperial rows never class 1, and Sindarin and Khuzdul rows
  // neither 0 nor 1.
  EXPECT_FALSE(has(classes(1), 1));
  EXPECT_FALSE(has(classes(1), 4));
  EXPECT_FALSE(has(classes(5), 1));
  for (int culture : {6, 7}) {
    EXPECT_FALSE(has(classes(culture), 0));
    EXPECT_FALSE(has(classes(culture), 1));
  }
  // 150 is class 0 in culture 1 and 1 in culture 3; a code no table rolls, such as 100, gives -1.
  EXPECT_EQ(RollTableClass(150, 1), 0);
  EXPECT_EQ(RollTableClass(150, 3), 1);
  EXPECT_EQ(RollTableClass(250, 5), 0);
  EXPECT_EQ(RollTableClass(100, 3), -1);
}

TEST(OccupationLookups, ClassOfOccupation) {
  struct {
    int occupation, culture, def, expected;
  } cases[] = {
      {150, 5, 9, 1}, {150, 1, 9, 1}, {7, 5, 9, 0},   {7, 4, 9, 1},   {7, 1, 9, 0},
      {100, 3, 9, 9}, {0, 3, 7, 7},   {87, 3, 7, 7},  {149, 3, 7, 7}, {231, 3, 7, 7},
      {249, 3, 7, 7}, {290, 3, 7, 7}, {-1, 3, 7, 7},  {9, 1, 9, 2},   {31, 1, 9, 2},
      {83, 2, 9, 2},  {86, 2, 9, 2},  {151, 2, 9, 2}, {156, 2, 9, 2}, {157, 2, 9, 4},
      {159, 2, 9, 4}, {160, 2, 9, 2}, {167, 2, 9, 2}, {168, 2, 9, 3}, {221, 2, 9, 3},
      {222, 2, 9, 4}, {230, 2, 9, 4}, {32, 2, 9, 3},  {69, 2, 9, 3},  {70, 2, 9, 4},
      {75, 2, 9, 4},  {76, 2, 9, 5},  {77, 2, 9, 6},  {82, 2, 9, 6},  {250, 5, 9, 0},
      {289, 3, 9, 1}, {8, 6, 9, 1},
  };
  // The third argument comes back for codes without a class: 100, 0, 87, 149, 231, 249, 290 and
  // -1. Code 7 is 0 in cultures 1 and 5 but 1 in 4. 150 gives 1 even in culture 1, where
  // RollTableClass gives 0. Culture 2 traces edges such as 156/157, 167/168 and 69/70.
  for (const auto& c : cases)
    EXPECT_EQ(ClassOfOccupation(c.occupation, c.culture, static_cast<uint8_t>(c.def)), c.expected)
        << c.occupation << " in culture " << c.culture;
  // Without a third argument the fallback is 0.
  EXPECT_EQ(ClassOfOccupation(100, 3), 0);
  EXPECT_EQ(ClassOfOccupation(76, 3), 5);
}

TEST(OccupationLookups, NamesByCultureAndBirthplace) {
  struct {
    int occupation, culture, birthplace;
    const char* expected;
  } cases[] = {
      {1, 2, 1, "Agricultural Thrall"},
      {1, 1, 1, "Agricultural "},
      {1, 5, 1, "Agricultural Slave"},
      {1, 6, 1, "Agricultural "},
      {2, 1, 1, ""},
      {2, 4, 1, "Cottager"},
      {3, 7, 1, "Domestic Servant "},
      {3, 4, 1, "Domestic Servant Serf/Slave (manor)"},
      {4, 5, 1, ""},
      {5, 3, 1, "Reeve (Chief Serf)"},
      {6, 3, 1, "Serf"},
      {7, 1, 1, "Skilled Slave"},
      {7, 5, 1, "Skilled Slave"},
      {7, 6, 1, "Skilled "},
      {7, 0, 1, "Skilled "},
      {8, 3, 1, "Villein"},
      {150, 1, 1, "Herdsman (Slave)"},
      {150, 2, 1, "Herdsman (Thrall)"},
      {150, 4, 1, "Herdsman (Serf/Slave)"},
      {150, 7, 1, "Herdsman ("},
      {206, 3, 152, "Gondolier"},
      {206, 3, 151, "Boatsman"},
      {206, 6, 1, "Boatsman"},
      {270, 2, 1, "Skilled Thrall: Mason"},
      {270, 6, 1, "Mason"},
      {264, 4, 1, "Skilled Serf/Slave: Embalmer"},
      {289, 5, 1, "Skilled Slave: Pimp"},
      {250, 5, 1, "Prostitute/Pimp"},
      {21, 3, 1, "Ratter/Scavanger"},
      {158, 3, 1, "Tortuer"},
      {178, 3, 1, "Lia-Kavair: Assasin/Cut-throat"},
      {228, 3, 1, "Bodyguard/Judical Champion"},
      {70, 3, 1, "Legionaire"},
      {221, 3, 1, "Entertainer: Ventriloquist/Impressionist"},
      {0, 3, 1, ""},
      {87, 3, 1, ""},
      {149, 3, 1, ""},
      {231, 3, 1, ""},
      {249, 3, 1, ""},
      {290, 3, 1, ""},
      {-1, 3, 1, ""},
      {65535, 3, 1, ""},
  };
  // The unfree word follows the culture: Thrall in 2, Serf/Slave in 4, Slave in 5. Culture 1 gives
  // Slave for 7 and 150 but nothing for 1, leaving "Agricultural " with its trailing space. In
  // culture 3, birthplace 152 turns 206 into "Gondolier", and culture 6 drops the craft prefix.
  // Unnamed codes give "".
  for (const auto& c : cases)
    EXPECT_EQ(OccupationName(c.occupation, c.culture, c.birthplace), c.expected)
        << c.occupation << " in culture " << c.culture;
  // Culture 3 names every code 1-86 and 150-230, plus crafts 251 and 289.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 86, 151, 230, 251, 289})
    EXPECT_FALSE(OccupationName(code, 3, 1).empty()) << code;
  for (int code = 9; code <= 86; ++code) EXPECT_FALSE(OccupationName(code, 3, 1).empty()) << code;
  for (int code = 150; code <= 230; ++code)
    EXPECT_FALSE(OccupationName(code, 3, 1).empty()) << code;
}

// 250's name converts to 20, and 264's name converts to 0.
TEST(OccupationLookups, CodeOfEveryNameOfCulturesTwoToFive) {
  for (int culture = 2; culture <= 5; ++culture)
    for (int code = 0; code <= 300; ++code) {
      const std::string name = OccupationName(code, culture, 1);
      if (name.empty()) continue;
      int expected = code;
      if (code == 250) expected = 20;
      if (code == 264) expected = 0;
      EXPECT_EQ(OccupationCode(name), expected) << name;
    }
  // Names above use birthplace 1, so "Gondolier" is checked on its own.
  EXPECT_EQ(OccupationCode("Gondolier"), 206);
}

TEST(OccupationLookups, CodeOfTheNamesOfCulturesOneSixAndSeven) {
  // Culture 1 words 7, 150 and the crafts fully; 1 and 3 only in part.
  for (int code = 0; code <= 300; ++code) {
    const std::string name = OccupationName(code, 1, 1);
    if (name.empty()) continue;
    int expected = code;
    if (code == 1 || code == 3 || code == 264) expected = 0;
    if (code == 250) expected = 20;
    EXPECT_EQ(OccupationCode(name), expected) << name;
  }
  // Without a prefix the crafts read as the free occupation of that name.
  const std::map<int, int> craftToFree = {
      {251, 9},  {252, 11}, {253, 12}, {254, 15}, {255, 22}, {256, 23}, {257, 27}, {258, 28},
      {259, 30}, {260, 32}, {261, 38}, {262, 39}, {263, 40}, {264, 41}, {265, 42}, {266, 45},
      {267, 47}, {268, 48}, {269, 51}, {270, 52}, {271, 54}, {272, 55}, {273, 56}, {274, 57},
      {275, 58}, {276, 59}, {277, 61}, {278, 62}, {279, 63}, {280, 64}, {281, 65}, {282, 67},
      {283, 68}, {284, 69}, {285, 0},  {286, 83}, {287, 84}, {288, 85}, {289, 86}};
  for (int culture : {6, 7})
    for (int code = 0; code <= 300; ++code) {
      const std::string name = OccupationName(code, culture, 1);
      if (name.empty()) continue;
      int expected = code;
      // Codes 1, 3, 7 and 150 read back as 0. Crafts, named without a prefix here, read as the
      // free occupation of the same name, and 285 has none, so it gives 0.
      if (code == 1 || code == 3 || code == 7 || code == 150) expected = 0;
      if (code == 250) expected = 20;
      if (code >= 251) expected = craftToFree.at(code);
      EXPECT_EQ(OccupationCode(name), expected) << name << " in culture " << culture;
    }
}

TEST(OccupationLookups, CodeOfOddTexts) {
  struct {
    const char* text;
    int expected;
  } cases[] = {
      {"Skilled Thrall: Miner", 273},
      {"Skilled Anything: Miner", 273},
      {"Skilled : Miner", 273},
      {"Skilled Slave: Embalmer", 0},
      {"Prostitute/Pimp", 20},
      {"Skilled Slave: Prostitute/Pimp", 250},
      {"Serf", 6},
      {"Hunter", 83},
      {"agricultural thrall", 0},
      {"", 0},
      {"Agricultural ", 0},
      {"Domestic Servant ", 0},
      {"Skilled ", 0},
      {"Herdsman (", 0},
      {"Skilled Slave", 7},
      {"Skilled Serf/Slave", 7},
      {"Skilled", 0},
      {"Skilled:", 0},
      {"Skilled Slave:", 0},
      {"Skilled Slave: ", 0},
      {"Skilled Slave:Miner", 0},
      {"SkilledMiner", 0},
      {"Skilled Miner", 0},
      {"Hunter/Trapper", 17},
      {"Cook/Chef", 12},
      {"Skilled Slave: Cook/Chef", 253},
      {"Gladiator", 0},
      {"Cartographer ", 0},
  };
  // Matching is exact and case sensitive. "Skilled <word>: <craft>" reads the craft whatever the
  // word, even an empty one, but needs ": " with its space. Embalmer still gives 0, and a bare
  // "Skilled Slave" or "Skilled Serf/Slave" is 7. "Skilled Slave: Prostitute/Pimp" gives 250
  // though 250's own name lacks the prefix.
  for (const auto& c : cases) EXPECT_EQ(OccupationCode(c.text), c.expected) << c.text;
  // A text with a colon at its very end is read safely.
  std::string odd = "Skilled x:";
  EXPECT_EQ(OccupationCode(odd), 0);
  // The explicit length 16 keeps the NUL inside the string. It sits in the ignored word before the
  // colon, so the craft still reads as 273.
  EXPECT_EQ(OccupationCode(std::string("Skilled \0: Miner", 16)), 273);
}

TEST(OccupationLookups, ClassLocaleAndGuildTexts) {
  EXPECT_EQ(SocialClassName(0, 3), "Slave");
  // Class 1 is "Thrall" in culture 2 and "Serf" in cultures 7 and 0.
  EXPECT_EQ(SocialClassName(1, 2), "Thrall");
  EXPECT_EQ(SocialClassName(1, 7), "Serf");
  EXPECT_EQ(SocialClassName(1, 0), "Serf");
  EXPECT_EQ(SocialClassName(2, 2), "Freeman (unguilded)");
  EXPECT_EQ(SocialClassName(3, 2), "Guildsman/Middle class");
  EXPECT_EQ(SocialClassName(4, 2), "Common Military/Legionaire");
  EXPECT_EQ(SocialClassName(5, 2), "Priest/Shaman");
  EXPECT_EQ(SocialClassName(6, 2), "Nobility/Patrician");
  EXPECT_EQ(SocialClassName(7, 2), "");
  EXPECT_EQ(SocialClassName(-1, 2), "");
  // Locale texts start with a space so they can follow another text.
  EXPECT_EQ(UrbanRuralText(0), " (N/A)");
  EXPECT_EQ(UrbanRuralText(1), " (Urban)");
  EXPECT_EQ(UrbanRuralText(2), " (Rural)");
  EXPECT_EQ(UrbanRuralText(3), "");
  EXPECT_EQ(UrbanRuralText(-1), "");
  // Guild codes end at 35; 36, -1 and 255 give "".
  EXPECT_EQ(GuildName(0), "N/A");
  EXPECT_EQ(GuildName(1), "Apothecaries' Guild");
  EXPECT_EQ(GuildName(13), "Jewelers' Guild");
  EXPECT_EQ(GuildName(29), "Seamens' Guild");
  EXPECT_EQ(GuildName(35), "Woodcrafters' Guild");
  EXPECT_EQ(GuildName(36), "");
  EXPECT_EQ(GuildName(-1), "");
  EXPECT_EQ(GuildName(255), "");
}

TEST(OccupationLookups, GuildOfOccupation) {
  struct {
    int occupation, culture, expected;
  } cases[] = {
      {32, 1, 0},   {32, 3, 1},   {203, 3, 0},  {204, 3, 35}, {57, 3, 23},  {33, 2, 2},
      {36, 2, 2},   {37, 2, 3},   {69, 2, 35},  {31, 2, 0},   {70, 2, 0},   {168, 3, 0},
      {169, 3, 5},  {172, 3, 5},  {173, 3, 9},  {176, 3, 9},  {177, 3, 12}, {178, 3, 15},
      {194, 3, 15}, {195, 3, 0},  {200, 3, 0},  {201, 3, 18}, {202, 3, 19}, {205, 3, 25},
      {206, 3, 29}, {207, 3, 30}, {208, 3, 30}, {209, 3, 32}, {221, 3, 32}, {222, 3, 0},
      {270, 3, 0},  {0, 3, 0},    {-3, 3, 0},   {49, 1, 0},   {49, 7, 15},
  };
  // Guild depends on culture as well as code: 32 has none in culture 1 but guild 1 in 3, and 49
  // none in 1 but 15 in 7. In culture 3, 168 has none, 169-172 are guild 5, and 194/195 is where
  // guild 15 ends.
  for (const auto& c : cases) {
    TCharacterRecord r{};
    r.Occupation = static_cast<int16_t>(c.occupation);
    r.Culture = static_cast<uint8_t>(c.culture);
    EXPECT_EQ(GuildOfOccupation(r), c.expected) << c.occupation << " in culture " << c.culture;
  }
  // No code 0-300 in culture 3 gives a guild above 35, the highest that GuildName names.
  for (int code = 0; code <= 300; ++code) EXPECT_LE(GuildOfOccupationCode(code, 3), 35);
}
