/*
 * Checks the origin tables used when rolling a character: race, sex, sexuality, nation,
 * birthplace, culture and sunsign lookups. The roll functions take the die value as an argument,
 * so no random state is set up. Most tests are case tables looped through EXPECT_EQ, with the
 * inputs streamed as the failure message so a failing row names itself. Dice and codes outside
 * each table are checked to give 0 or an empty string. The birthplace tests walk every die value
 * to show each table only rises and reaches every code of its range.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"
#include "rules/OriginTables.h"

// Pairs sit on both sides of each band edge. 0, 101 and -5 show that a die outside 1..100 gives
// race 0 and is not pulled to the nearest band.
TEST(OriginTables, RaceBandEdges) {
  struct {
    int die, race;
  } cases[] = {{0, 0},  {1, 1},  {89, 1}, {90, 2}, {91, 3},  {92, 4},  {93, 4}, {94, 5},
               {95, 6}, {97, 6}, {98, 7}, {99, 8}, {100, 9}, {101, 0}, {-5, 0}};
  for (auto c : cases) EXPECT_EQ(RollRace(c.die), c.race) << "die " << c.die;
}

// Dice from 1 up to the threshold give sex 1, and dice from threshold+1 to 100 give sex 2. For
// example, race 1 gives 1 on a 48 and 2 on a 49. Races 4 to 8 use 99, so only a 100 gives sex 2.
TEST(OriginTables, SexThresholdsByRace) {
  struct {
    int race, threshold;
  } cases[] = {{1, 48}, {2, 45}, {3, 75}, {4, 99}, {5, 99}, {6, 99}, {7, 99}, {8, 99}, {9, 50}};
  for (auto c : cases) {
    EXPECT_EQ(RollSex(c.race, 1), 1) << c.race;
    EXPECT_EQ(RollSex(c.race, c.threshold), 1) << c.race;
    EXPECT_EQ(RollSex(c.race, c.threshold + 1), 2) << c.race;
    EXPECT_EQ(RollSex(c.race, 100), 2) << c.race;
    // Dice outside 1..100 give 0 whatever the race.
    EXPECT_EQ(RollSex(c.race, 0), 0) << c.race;
    EXPECT_EQ(RollSex(c.race, 101), 0) << c.race;
  }
  EXPECT_EQ(RollSex(4, 100), 2);
  EXPECT_EQ(RollSex(4, 99), 1);
  // Races outside 1..9 give 0 even for a valid die.
  EXPECT_EQ(RollSex(0, 50), 0);
  EXPECT_EQ(RollSex(10, 50), 0);
}

// The race is read from the record, so one record is reused and only Race changes per row. Race 1
// splits 1-90, 91-96 and 97-100. Races 2 and 8 stay at 1 through 98. Race 9, race 0 and
// out-of-range dice always give 1.
TEST(OriginTables, SexualityBandsAndRaceNine) {
  TCharacterRecord rec{};
  struct {
    int race, die, sexuality;
  } cases[] = {{1, 1, 1},   {1, 90, 1}, {1, 91, 2},  {1, 96, 2}, {1, 97, 3}, {1, 100, 3},
               {2, 98, 1},  {2, 99, 2}, {2, 100, 3}, {8, 98, 1}, {8, 99, 2}, {4, 100, 3},
               {9, 100, 1}, {9, 1, 1},  {0, 50, 1},  {1, 0, 1},  {1, 101, 1}};
  for (auto c : cases) {
    rec.Race = static_cast<uint8_t>(c.race);
    EXPECT_EQ(RollSexuality(c.die, rec), c.sexuality) << c.race << "/" << c.die;
  }
}

TEST(OriginTables, NameLookupsAndUnknownCodes) {
  EXPECT_EQ(RaceName(1), "Human");
  EXPECT_EQ(RaceName(4), "Gargu-Arak (small or streaked orc)");
  EXPECT_EQ(RaceName(9), "Other");
  EXPECT_EQ(SexName(3), "Neutral");
  EXPECT_EQ(NationName(12), "Gargun");
  EXPECT_EQ(NationName(9), "Miscellaneous");
  EXPECT_EQ(CultureName(4), "Feudal/Imperial");
  EXPECT_EQ(CultureNames[7], "Khuzdul");
  EXPECT_EQ(MonthName(1), "Nuzyael");
  EXPECT_EQ(MonthNames[12], "Morgat");
  // For sexuality 3 the name depends on the sex: 1 gives one form, while both 2 and 3 give the
  // other.
  EXPECT_EQ(SexualityName(3, 1), "Homosexual (Gay)");
  EXPECT_EQ(SexualityName(3, 2), "Homosexual (Lesbian)");
  EXPECT_EQ(SexualityName(3, 3), "Homosexual (Lesbian)");
  EXPECT_EQ(SexualityName(2, 1), "Bi-Sexual");
  // The record overload reads Sexuality and Sex from the record and must agree with the
  // two-argument call.
  TCharacterRecord rec{};
  rec.Sexuality = 3;
  rec.Sex = 1;
  EXPECT_EQ(SexualityName(rec), "Homosexual (Gay)");

  // Codes read from a file may be anything: each lookup gives "" outside its table.
  for (int code : {-1, 0, 13, 255, 396, 397, 32767, -32768}) {
    EXPECT_EQ(RaceName(code), "") << code;
    EXPECT_EQ(SexName(code), "") << code;
    EXPECT_EQ(SexualityName(code, 1), "") << code;
    EXPECT_EQ(NationName(code), "") << code;
    EXPECT_EQ(CultureName(code), "") << code;
    // CultureNames and MonthNames are subscripted with the same wild codes, so subscripting must
    // give "" for them just as the functions do.
    EXPECT_EQ(CultureNames[code], "") << code;
    EXPECT_EQ(MonthName(code), "") << code;
    EXPECT_EQ(MonthNames[code], "") << code;
    // The second argument is held at 0 so that only the first code is out of range.
    EXPECT_EQ(SunsignName(code, 0), "") << code;
    EXPECT_EQ(ZodiacName(code, 0), "") << code;
  }
  // Birthplace codes go up to 396, so 13, 255 and 396 are valid birthplaces and are left out of
  // this check.
  for (int code : {-1, 0, 397, 32767, -32768}) EXPECT_EQ(BirthplaceName(code), "") << code;
  // The first code past each table also gives empty: race 10, sex 4 and culture 8.
  EXPECT_EQ(RaceName(10), "");
  EXPECT_EQ(SexName(4), "");
  EXPECT_EQ(CultureName(8), "");
}

// A second sunsign code of 1..12 gives "first/second cusp", while 0 or 13 gives the plain sign.
// Zodiac names join two names with a slash and add no cusp suffix.
TEST(OriginTables, SunsignAndZodiacTexts) {
  EXPECT_EQ(SunsignName(12, 1), "Masara/Lado cusp");
  EXPECT_EQ(SunsignName(10, 11), "Tai/Skorus cusp");
  EXPECT_EQ(SunsignName(6, 0), "Angberelius");
  EXPECT_EQ(SunsignName(6, 13), "Angberelius");
  EXPECT_EQ(ZodiacName(11, 12), "the Mixer/the Chalice");
  EXPECT_EQ(ZodiacName(9, 0), "the Penticle");
  EXPECT_EQ(ZodiacName(1, 2), "the Galley/the Tree");
}

// Band edges such as 18 to nation 1, 19 to nation 2 and 20 to nation 3 show that nation 2 owns a
// single die face.
TEST(OriginTables, HumanNationBands) {
  struct {
    int die, nation;
  } cases[] = {{1, 1},  {18, 1}, {19, 2}, {20, 3}, {32, 3}, {33, 4}, {44, 4},  {45, 5}, {64, 5},
               {65, 6}, {74, 6}, {75, 7}, {86, 7}, {87, 8}, {99, 8}, {100, 9}, {0, 0},  {101, 0}};
  for (auto c : cases) EXPECT_EQ(RollHumanNation(c.die), c.nation) << c.die;
}

// Every die of every birthplace table gives a place of the right nation or
// race, the places change only upwards, and every place of the range is
// reachable.
TEST(OriginTables, BirthplaceTablesCoverTheirRanges) {
  struct Range {
    int lo, hi;
  };
  // Birthplace code range of each human nation, indexed by nation number. Row 0 is unused, and the
  // other rows tile 1..199 with no gaps.
  const Range humanRanges[10] = {{0, 0},    {1, 18},    {19, 22},   {23, 52},   {53, 78},
                                 {79, 107}, {108, 146}, {147, 171}, {172, 194}, {195, 199}};
  for (int nation = 1; nation <= 9; ++nation) {
    std::set<int> seen;
    int last = 0;
    for (int d = 1; d <= 100; ++d) {
      int code = RollHumanBirthplace(nation, d);
      ASSERT_GE(code, humanRanges[nation].lo) << nation << "/" << d;
      ASSERT_LE(code, humanRanges[nation].hi) << nation << "/" << d;
      // A higher die never gives a lower code, so each place owns one run of dice.
      ASSERT_GE(code, last);
      last = code;
      seen.insert(code);
    }
    // Together with the range asserts, a set size of hi-lo+1 proves every code in the range is
    // reached; nation 2, for example, must hit all four codes 19..22.
    EXPECT_EQ(static_cast<int>(seen.size()), humanRanges[nation].hi - humanRanges[nation].lo + 1)
        << nation;
    EXPECT_EQ(RollHumanBirthplace(nation, 0), 0);
    EXPECT_EQ(RollHumanBirthplace(nation, 101), 0);
  }
  for (int nation : {0, 10, 11, 12}) EXPECT_EQ(RollHumanBirthplace(nation, 50), 0);

  std::set<int> elven, dwarven;
  // The elven and dwarven tables take a die of 1..1000, so every value is walked.
  for (int d = 1; d <= 1000; ++d) {
    int e = RollElvenBirthplace(d);
    int w = RollDwarvenBirthplace(d);
    ASSERT_TRUE(e >= 200 && e <= 290) << d;
    ASSERT_TRUE(w >= 291 && w <= 363) << d;
    elven.insert(e);
    dwarven.insert(w);
  }
  // 91 = 290-200+1 and 73 = 363-291+1, so every elven and dwarven code is reachable.
  EXPECT_EQ(elven.size(), 91u);
  EXPECT_EQ(dwarven.size(), 73u);
  EXPECT_EQ(RollElvenBirthplace(0), 0);
  EXPECT_EQ(RollDwarvenBirthplace(1001), 0);

  std::set<int> gargun;
  // Races 4 to 8 draw from the shared range 364..396, also with a die of 1..1000.
  for (int race = 4; race <= 8; ++race)
    for (int d = 1; d <= 1000; ++d) {
      int g = RollGargunBirthplace(race, d);
      ASSERT_TRUE(g >= 364 && g <= 396) << race << "/" << d;
      gargun.insert(g);
    }
  // Every cave-complex and nomadic nation but 383 (Obasa), which has a name
  // and no band in any race's table.
  EXPECT_EQ(gargun.size(), 32u);
  EXPECT_EQ(gargun.count(383), 0u);
  // Races without a gargun table, and a die of 0, give 0.
  for (int race : {0, 1, 2, 3, 9}) EXPECT_EQ(RollGargunBirthplace(race, 500), 0);
  EXPECT_EQ(RollGargunBirthplace(6, 0), 0);
}

// Fixed points pin exact band edges. For nation 8, 9 gives 174, dice 10 through 24 give 175 and 25
// starts 176. For race 4, the step from 368 to 369 lies between 256 and 257.
TEST(OriginTables, BirthplaceGoldenBands) {
  EXPECT_EQ(RollHumanBirthplace(8, 10), 175);
  EXPECT_EQ(BirthplaceName(175), "Coranan, Kingdom of Tharda");
  EXPECT_EQ(RollHumanBirthplace(8, 9), 174);
  EXPECT_EQ(RollHumanBirthplace(8, 24), 175);
  EXPECT_EQ(RollHumanBirthplace(8, 25), 176);
  EXPECT_EQ(RollHumanBirthplace(9, 90), 196);
  EXPECT_EQ(RollHumanBirthplace(1, 100), 18);
  EXPECT_EQ(RollGargunBirthplace(4, 256), 368);
  EXPECT_EQ(RollGargunBirthplace(4, 257), 369);
  EXPECT_EQ(BirthplaceName(368), "Diaffa Nomadic Nation");
  EXPECT_EQ(BirthplaceName(367), "Chindra Nomadic Nation");
  EXPECT_EQ(RollGargunBirthplace(7, 1000), 396);
  EXPECT_EQ(RollElvenBirthplace(1000), 290);
  EXPECT_EQ(RollElvenBirthplace(1), 200);
  EXPECT_EQ(RollDwarvenBirthplace(310), 315);
  EXPECT_EQ(RollDwarvenBirthplace(342), 317);
}

TEST(OriginTables, BirthplaceNamesAndReverseLookup) {
  EXPECT_EQ(BirthplaceName(1), "Adaenum tribal nation");
  EXPECT_EQ(BirthplaceName(196), "Freetown of Habe");
  EXPECT_EQ(BirthplaceName(315), "Habe, Kingdom of Azadmere");
  EXPECT_EQ(BirthplaceName(200), "Aillan, Kingdom of Evael");
  EXPECT_EQ(BirthplaceName(364), "Amekt Cave-Complex");
  EXPECT_EQ(BirthplaceName(396), "Zedabir Cave-Complex");
  EXPECT_EQ(BirthplaceCode("Adaenum tribal nation"), 1);
  EXPECT_EQ(BirthplaceCode("Habe, Kingdom of Azadmere"), 315);
  EXPECT_EQ(BirthplaceCode("Zedabir Cave-Complex"), 396);
  // Round trip over every code: each has a name, and looking that name up returns the same code,
  // which also rules out two codes sharing a name.
  for (int c = 1; c <= kBirthplaceCount; ++c) {
    ASSERT_FALSE(BirthplaceName(c).empty()) << c;
    ASSERT_EQ(BirthplaceCode(BirthplaceName(c)), c) << c;
  }
  // A text that names no birthplace is no birthplace (the Modify tab must not
  // turn an unplaced character into the last cave-complex).
  EXPECT_EQ(BirthplaceCode(""), 0);
  // The reverse lookup needs the whole name in matching case; a lowercase copy or a bare prefix
  // gives 0.
  EXPECT_EQ(BirthplaceCode("Nowhere"), 0);
  EXPECT_EQ(BirthplaceCode("habe, kingdom of azadmere"), 0);
  EXPECT_EQ(BirthplaceCode("Habe"), 0);
}

TEST(OriginTables, CultureOfNation) {
  // Expected culture for nations 0..13, indexed by nation; 0 and 13 lie outside the nation list
  // and give culture 0.
  const int expected[] = {0, 1, 3, 3, 3, 3, 2, 3, 4, 3, 6, 7, 1, 0};
  for (int n = 0; n <= 13; ++n) EXPECT_EQ(CultureOfNation(n), expected[n]) << n;
  EXPECT_EQ(CultureOfNation(-1), 0);
}

// The whole calendar against the month-by-month listing of the rules
// ("days: sunsign/cusp" per month).
TEST(OriginTables, SunsignOfEveryDay) {
  // Each string covers a month's 30 days as a day or day range followed by sign/cusp, where a cusp
  // of 0 means the day lies wholly in one sign.
  const char* listing[12] = {"1:1/0 2-3:1/2 4-5:2/1 6-30:2/0",
                             "1:2/0 2-3:2/3 4-5:3/2 6-30:3/0",
                             "1-2:3/4 3-4:4/3 5-30:4/0",
                             "1:4/0 2-3:4/5 4-5:5/4 6-30:5/0",
                             "1-2:5/0 3-4:5/6 5-6:6/5 7-30:6/0",
                             "1-4:6/0 5-6:6/7 7-8:7/6 9-30:7/0",
                             "1-3:7/0 4-5:7/8 6-7:8/7 8-30:8/0",
                             "1-2:8/0 3-4:8/9 5-6:9/8 7-30:9/0",
                             "1:9/0 2-3:9/10 4-5:10/9 6-30:10/0",
                             "1-2:10/11 3-4:11/10 5-30:11/0",
                             "1-2:11/12 3-4:12/11 5-29:12/0 30:12/1",
                             "1:12/1 2-3:1/12 4-30:1/0"};
  for (int month = 1; month <= 12; ++month) {
    std::istringstream in(listing[month - 1]);
    std::string item;
    int covered = 0;
    while (in >> item) {
      int lo, hi, sign, cusp;
      // A range item such as "2-3:1/2" fills all four fields. A single-day item such as "1:1/0"
      // stops at the missing dash, is parsed again with the shorter pattern and gets hi = lo.
      if (std::sscanf(item.c_str(), "%d-%d:%d/%d", &lo, &hi, &sign, &cusp) != 4) {
        std::sscanf(item.c_str(), "%d:%d/%d", &lo, &sign, &cusp);
        hi = lo;
      }
      for (int day = lo; day <= hi; ++day) {
        // Both outputs start at 99, so a call that left them unset fails the comparison.
        uint8_t s = 99, k = 99;
        SunsignOf(day, month, s, k);
        EXPECT_EQ(s, sign) << day << "/" << month;
        EXPECT_EQ(k, cusp) << day << "/" << month;
        ++covered;
      }
    }
    // Counting the days checked catches a listing whose items don't add up to 30 days.
    EXPECT_EQ(covered, 30) << month;
  }
}

// An invalid day (0 or 31) or month (0 or 13) leaves both outputs as they were, shown by 77 and 88
// surviving the call.
TEST(OriginTables, SunsignOfLeavesResultsForInvalidDates) {
  for (auto [day, month] : std::vector<std::pair<int, int>>{{0, 1}, {31, 1}, {1, 0}, {1, 13}}) {
    uint8_t s = 77, k = 88;
    SunsignOf(day, month, s, k);
    EXPECT_EQ(s, 77);
    EXPECT_EQ(k, 88);
  }
}
