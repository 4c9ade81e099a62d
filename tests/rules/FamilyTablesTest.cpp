/*
 * Tests the family-history lookups. These are the name tables for birth status, sibling rank,
 * estrangement and clanhead codes, the sibling summary text built from the Siblings array, and the
 * roll-to-result mappings RollEstrangement and RollClanheadStep. Both mappings take the die roll
 * as an argument, so no random state is involved. Codes outside a table give "" or, for clanheads,
 * "error!".
 */
#include <gtest/gtest.h>

#include <string>

#include "model/CharacterRecord.h"
#include "rules/FamilyTables.h"

// The valid codes are 1–14 for birth status, 1–10 for sibling rank and 1–5 for estrangement. Zero,
// negative and larger codes give "".
TEST(FamilyTables, Names) {
  EXPECT_EQ(BirthStatusName(1), "Orphan");
  EXPECT_EQ(BirthStatusName(4), "Fostered");
  EXPECT_EQ(BirthStatusName(10), "Unacknowledged Bastard, father unknown, mother remarried");
  EXPECT_EQ(BirthStatusName(14), "Offspring");
  for (int code : {0, 15, -1, 255}) EXPECT_EQ(BirthStatusName(code), "") << code;
  EXPECT_EQ(SiblingRankName(1), "Eldest");
  EXPECT_EQ(SiblingRankName(9), "Nineth Eldest");
  EXPECT_EQ(SiblingRankName(10), "Tenth Eldest");
  for (int code : {0, 11, -1}) EXPECT_EQ(SiblingRankName(code), "") << code;
  EXPECT_EQ(EstrangementName(1), "Outcast");
  EXPECT_EQ(EstrangementName(5), "Favorite");
  for (int code : {0, 6, -1}) EXPECT_EQ(EstrangementName(code), "") << code;
}

// Codes 0–16 are relatives, 17–107 names and 108–140 kings. The second loop proves the table has
// no gap in 0–140.
TEST(FamilyTables, ClanheadNames) {
  struct {
    int code;
    const char* expected;
  } cases[] = {
      {0, "Character"},
      {1, "Distant Relation"},
      {4, "Great Great Great Grand Father"},
      {10, "Great Grand Father"},
      {16, "Father"},
      {17, "Aillan"},
      {18, "Alertane"},
      {60, "Kilfin"},
      {106, "Wrynes"},
      {107, "Yalleryn"},
      {108, "King of Amekt"},
      {139, "King of Zhakom"},
      {140, "King of Zedabir"},
      {141, "error!"},
      {255, "error!"},
      {-1, "error!"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClanheadName(c.code), c.expected) << c.code;
  for (int code = 0; code <= 140; ++code) EXPECT_NE(ClanheadName(code), "error!") << code;
}

// Each sibling shows M for sex 1 and F otherwise. A second field of 1 adds "*" and 0 adds "+", and
// a third field of 1 wraps the entry in brackets. Entries are joined by spaces, and all-zero slots
// after the first add nothing.
TEST(FamilyTables, SiblingListText) {
  TCharacterRecord r{};
  EXPECT_EQ(SiblingListText(r.Siblings), "");
  r.Siblings[0] = {1, 1, 0};
  r.Siblings[1] = {2, 1, 1};
  r.Siblings[2] = {2, 0, 0};
  EXPECT_EQ(SiblingListText(r.Siblings), "M* [F*] F+");
  // Any sex but 1 counts as female; an empty first slot leaves a leading blank.
  TCharacterRecord s{};
  s.Siblings[1] = {7, 0, 0};
  s.Siblings[19] = {1, 1, 1};
  EXPECT_EQ(SiblingListText(s.Siblings), " F+ [M*]");
}

TEST(FamilyTables, RollEstrangement) {
  // The first `dead` siblings get a second field of 0, which livingOnly leaves out of the count n.
  auto family = [](int size, int dead, bool eldest) {
    TCharacterRecord r{};
    r.FamilySize = static_cast<uint8_t>(size);
    r.EldestLiving = eldest ? 1 : 0;
    for (int i = 0; i < size; ++i) r.Siblings[i] = {1, static_cast<uint8_t>(i < dead ? 0 : 1), 0};
    return r;
  };
  // Where the sum is the roll itself (size 5), results are 1 up to 10, 2 for 11–40, 3 for 41–60, 4
  // for 61–95 and 5 from 96. Being eldest living adds 20 in the shown sums.
  struct {
    int roll, size, dead;
    bool eldest, livingOnly;
    int expected;
  } cases[] = {
      {1, 1, 0, true, false, 2},    // 1 + 9 + 20 = 30
      {1, 1, 0, false, false, 1},   // stays 1: no +20
      {2, 1, 0, false, false, 2},   // 22
      {100, 1, 0, true, false, 5},  // 129
      {10, 5, 0, false, false, 1},  // 10
      {11, 5, 0, false, false, 2},  // 11
      {40, 5, 0, false, false, 2},  // 40
      {41, 5, 0, false, false, 3},  // 41
      {60, 5, 0, false, false, 3},  // 60
      {61, 5, 0, false, false, 4},  // 61
      {95, 5, 0, false, false, 4},  // 95
      {96, 5, 0, false, false, 5},  // 96
      {31, 6, 2, false, true, 3},   // n = 4: 51
      {31, 6, 2, false, false, 2},  // n = 6: 31
      {1, 6, 2, true, true, 2},     // 10 + 20 = 30
      {1, 6, 2, true, false, 1},    // 10
      {75, 4, 0, false, false, 4},  // 95
      {76, 4, 0, false, false, 5},  // 96
  };
  for (const auto& c : cases) {
    const TCharacterRecord r = family(c.size, c.dead, c.eldest);
    EXPECT_EQ(RollEstrangement(c.roll, r, c.livingOnly), c.expected)
        << "roll " << c.roll << " size " << c.size;
  }
}

// Rolls 1–50 give 1, 51–75 give 2, 76–85 give 3 and 86–100 give 4. Rolls outside 1–100 return the
// second argument, and the one-argument call returns 0.
TEST(FamilyTables, RollClanheadStep) {
  struct {
    int roll, expected;
  } cases[] = {{1, 1},  {50, 1}, {51, 2},  {75, 2}, {76, 3},
               {85, 3}, {86, 4}, {100, 4}, {0, 9},  {101, 9}};
  for (const auto& c : cases) EXPECT_EQ(RollClanheadStep(c.roll, 9), c.expected) << c.roll;
  EXPECT_EQ(RollClanheadStep(0), 0);
}
