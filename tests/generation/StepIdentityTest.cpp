#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "generation/NameGenerator.h"
#include "rules/OriginTables.h"
#include "model/Random.h"

namespace {

// Every list holds two fragments (so every draw is RandomBelow(1) = 0 and the
// name is always the first fragments), except where a test changes them.
void LoadSimpleNames() {
  std::string text;
  for (const char* g : {"Human", "Sindarin", "Khuzdul", "Gargun"}) {
    text += std::string("[START ") + g + "]\n";
    for (const char* b :
         {"MaleBegin", "MaleMiddle", "MaleEnd", "FemaleBegin", "FemaleMiddle", "FemaleEnd"})
      text += std::string("[BEGIN ") + b + "]\n" + g[0] + b + "\nunused\n[END " + b + "]\n";
    text += std::string("[END ") + g + "]\n";
  }
  ParseNameFile(text, NameFragments);
}

uint32_t StateAfterDraws(uint32_t state, int draws) {
  RandomState = state;
  for (int i = 0; i < draws; ++i) RandomBelow(1);
  return RandomState;
}

// The first state from which the next draw of RandomBelow(n) lies in lo..hi.
uint32_t StateWhoseNextDraw(uint32_t n, uint32_t lo, uint32_t hi) {
  for (uint32_t seed = 0;; ++seed) {
    RandomState = seed;
    uint32_t d = RandomBelow(n);
    if (d >= lo && d <= hi) return seed;
  }
}

class StepIdentityTest : public GuardedGlobalsTest {
 protected:
  void SetUp() override {
    SetDefaultConfig(Config);
    std::memset(&LockRecord, 0, sizeof LockRecord);
    LoadSimpleNames();
  }
  TCharacterRecord rec{};
  TGenerationState s{rec};

  void RunSteps1To6(uint32_t seed) {
    RandomState = seed;
    RunSteps(s, GenerateIdentity, GenerateBirthDate);
  }
};

}  // namespace

// Seed 0: d99 1 (Human), d100 4 (male), four name draws (the extra-middle
// test drew 27), nation d100 and birthplace d100, d30, d12.
TEST_F(StepIdentityTest, StepsOneToSixFromFixedSeeds) {
  ParseNameFile(
      "[START Human]\n[BEGIN MaleBegin]\nAl\nBe\nCe\nDe\n[END MaleBegin]\n"
      "[BEGIN MaleMiddle]\nra\nri\nro\n[END MaleMiddle]\n"
      "[BEGIN MaleEnd]\nn\nth\nd\ns\nx\n[END MaleEnd]\n[END Human]\n",
      NameFragments);
  RunSteps1To6(0);
  EXPECT_EQ(rec.Race, 1);
  EXPECT_EQ(rec.Sex, 1);
  EXPECT_EQ(rec.Sexuality, 1);
  EXPECT_EQ(rec.Name.str(), "Cerad");
  EXPECT_EQ(rec.Nation, 3);
  EXPECT_EQ(rec.Birthplace, 28);
  EXPECT_EQ(rec.Culture, 3);
  EXPECT_EQ(rec.BirthDay, 12);
  EXPECT_EQ(rec.BirthMonth, 6);
  EXPECT_EQ(rec.Sunsign, 7);
  EXPECT_EQ(rec.CuspSunsign, 0);
  EXPECT_EQ(RandomState, StateAfterDraws(0, 10));
}

TEST_F(StepIdentityTest, BirthDateGoldenValues) {
  RandomState = 12345;
  GenerateBirthDate(s);
  EXPECT_EQ(rec.BirthDay, 12);
  EXPECT_EQ(rec.BirthMonth, 4);
  EXPECT_EQ(rec.Sunsign, 5);
  EXPECT_EQ(rec.CuspSunsign, 0);
  EXPECT_EQ(RandomState, StateAfterDraws(12345, 2));
  RandomState = 0;
  GenerateBirthDate(s);
  EXPECT_EQ(rec.BirthDay, 1);
  EXPECT_EQ(rec.BirthMonth, 1);
  EXPECT_EQ(rec.Sunsign, 1);
  EXPECT_EQ(rec.CuspSunsign, 0);
}

// A race or sex lock replaces the roll after the die was rolled: the draws
// stay the same, and locking the rolled value changes nothing.
TEST_F(StepIdentityTest, RaceAndSexLocksKeepTheDraws) {
  for (uint32_t seed : {0u, 12345u, 1000000u, 999u}) {
    RunSteps1To6(seed);
    TCharacterRecord unlocked = rec;
    uint32_t after = RandomState;

    LockRecord.Race = unlocked.Race;
    LockRecord.Sex = unlocked.Sex;
    rec = TCharacterRecord{};
    RunSteps1To6(seed);
    EXPECT_EQ(std::memcmp(&rec, &unlocked, sizeof rec), 0) << seed;
    EXPECT_EQ(RandomState, after);

    // Locked to another race: the race and sex dice are still rolled first,
    // and the name takes the same draws (every list here has two fragments).
    RandomState = seed;
    GenerateIdentity(s);
    uint32_t unlockedIdentity = RandomState;
    LockRecord.Race = unlocked.Race == 3 ? 2 : 3;
    LockRecord.Sex = 0;
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(rec.Race, LockRecord.Race);
    EXPECT_EQ(rec.Name.str()[0], LockRecord.Race == 3 ? 'K' : 'S');
    EXPECT_EQ(RandomState, unlockedIdentity);
    LockRecord.Race = 0;
  }
  // The sex die uses the locked race: race 9 has the threshold 50.
  LockRecord.Race = 9;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    RandomState = seed;
    RandomBelow(99);
    uint32_t sexDie = RandomBelow(100) + 1;
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(rec.Race, 9);
    EXPECT_EQ(rec.Sex, sexDie <= 50 ? 1 : 2) << seed;
  }
}

TEST_F(StepIdentityTest, SexualityOnlyRolledWhenAllowed) {
  // Off: no die, always 1. Without name lists the name takes one draw (the
  // extra-middle test), so the step takes 3 draws, or 4 with sexuality.
  NameUtFinalization();
  for (uint32_t seed : {1u, 2u, 3u}) {
    Config.AllowSexuality = 0;
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(rec.Sexuality, 1);
    EXPECT_EQ(RandomState, StateAfterDraws(seed, 3));
    Config.AllowSexuality = 1;
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(RandomState, StateAfterDraws(seed, 4));
  }
  // A human whose sexuality die is 97..100 is homosexual.
  Config.AllowSexuality = 1;
  LockRecord.Race = 1;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    RandomState = seed;
    RandomBelow(99);
    RandomBelow(100);
    uint32_t d = RandomBelow(100) + 1;
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(rec.Sexuality, d <= 90 ? 1 : d <= 96 ? 2 : 3) << seed;
  }
  // Race 9 (through the lock) has no table of its own: Heterosexual.
  LockRecord.Race = 9;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    RandomState = seed;
    GenerateIdentity(s);
    EXPECT_EQ(rec.Sexuality, 1);
  }
}

TEST_F(StepIdentityTest, NameIsCutToThirtyCharacters) {
  const std::string longBegin(40, 'A');
  ParseNameFile(
      "[START Human]\n[BEGIN FemaleBegin]\n" + longBegin +
          "\nx\n[END FemaleBegin]\n[BEGIN FemaleEnd]\nb\nx\n[END FemaleEnd]\n[END Human]\n",
      NameFragments);
  LockRecord.Race = 1;
  LockRecord.Sex = 2;
  RandomState = 0;
  GenerateIdentity(s);
  EXPECT_EQ(s.GeneratedName, longBegin + "b");
  EXPECT_EQ(rec.Name.str(), std::string(30, 'A'));
}

// Each culture lock and race: nation, birthplace range, culture, and the
// number of draws of step 5.
TEST_F(StepIdentityTest, CultureLocks) {
  struct Case {
    int culture, race, nation, bpLo, bpHi, draws;
  } cases[] = {
      {1, 1, 1, 1, 18, 1},     {1, 6, 12, 364, 396, 1}, {1, 2, 0, 0, 0, 0},
      {1, 3, 0, 0, 0, 0},      {1, 9, 0, 0, 0, 0},      {2, 1, 6, 108, 146, 1},
      {2, 2, 6, 108, 146, 1},  {2, 8, 6, 108, 146, 1},  {3, 1, -1, 19, 199, 2},
      {3, 3, -1, 19, 199, 2},  {4, 1, 0, 0, 0, 0},      {5, 1, 8, 172, 194, 1},
      {5, 2, 8, 172, 194, 1},  {6, 1, 10, 200, 290, 1}, {6, 9, 10, 200, 290, 1},
      {7, 2, 11, 291, 363, 1}, {8, 1, 0, 0, 0, 0},      {255, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    for (uint32_t seed : {0u, 7u, 12345u, 4000000000u}) {
      LockRecord.Culture = static_cast<uint8_t>(c.culture);
      rec = TCharacterRecord{};
      rec.Race = static_cast<uint8_t>(c.race);
      RandomState = seed;
      GenerateOrigin(s);
      EXPECT_EQ(rec.Culture, c.culture) << c.culture << "/" << c.race;
      if (c.nation >= 0) {
        EXPECT_EQ(rec.Nation, c.nation) << c.culture << "/" << c.race;
      } else {
        EXPECT_TRUE(rec.Nation >= 2 && rec.Nation <= 9 && rec.Nation != 6);
      }
      EXPECT_GE(rec.Birthplace, c.bpLo) << c.culture << "/" << c.race;
      EXPECT_LE(rec.Birthplace, c.bpHi) << c.culture << "/" << c.race;
      EXPECT_EQ(RandomState, StateAfterDraws(seed, c.draws)) << c.culture << "/" << c.race;
    }
  }
}

TEST_F(StepIdentityTest, FeudalLockNationBands) {
  LockRecord.Culture = 3;
  struct {
    uint32_t lo, hi;
    int nation;
  } bands[] = {{1, 1, 2},   {2, 22, 3},  {23, 42, 4},  {43, 75, 5},
               {76, 95, 7}, {96, 99, 8}, {100, 100, 9}};
  for (auto b : bands) {
    uint32_t seed = StateWhoseNextDraw(100, b.lo - 1, b.hi - 1);
    rec = TCharacterRecord{};
    rec.Race = 1;
    RandomState = seed;
    GenerateOrigin(s);
    EXPECT_EQ(rec.Nation, b.nation) << b.lo;
    // Tharda under the Feudal lock keeps culture 3: no split draw.
    EXPECT_EQ(rec.Culture, 3);
    EXPECT_EQ(RandomState, StateAfterDraws(seed, 2));
  }
}

TEST_F(StepIdentityTest, UnlockedOriginByRace) {
  struct Case {
    int race, nation, culture, bpLo, bpHi, draws;
  } cases[] = {{2, 10, 6, 200, 290, 1},
               {3, 11, 7, 291, 363, 1},
               {4, 12, 1, 364, 396, 1},
               {8, 12, 1, 364, 396, 1},
               {9, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    rec = TCharacterRecord{};
    rec.Race = static_cast<uint8_t>(c.race);
    RandomState = 99;
    GenerateOrigin(s);
    EXPECT_EQ(rec.Nation, c.nation) << c.race;
    EXPECT_EQ(rec.Culture, c.culture) << c.race;
    EXPECT_GE(rec.Birthplace, c.bpLo) << c.race;
    EXPECT_LE(rec.Birthplace, c.bpHi) << c.race;
    EXPECT_EQ(RandomState, StateAfterDraws(99, c.draws)) << c.race;
  }
}

// Humans: a nation and a birthplace die; Tharda adds the split draw, a
// quarter Feudal, the rest Imperial, never Feudal/Imperial.
TEST_F(StepIdentityTest, HumanNationsAndTheTharda) {
  std::set<int> tharda;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    rec = TCharacterRecord{};
    rec.Race = 1;
    RandomState = seed;
    uint32_t nationDraw = RandomBelow(100);
    RandomBelow(100);
    uint32_t split = RandomBelow(100);
    RandomState = seed;
    GenerateOrigin(s);
    ASSERT_EQ(rec.Nation, RollHumanNation(static_cast<int>(nationDraw) + 1));
    ASSERT_NE(rec.Culture, 4);
    if (rec.Nation == 8) {
      EXPECT_EQ(rec.Culture, split < 25 ? 3 : 5) << seed;
      EXPECT_EQ(RandomState, StateAfterDraws(seed, 3));
      tharda.insert(rec.Culture);
    } else {
      EXPECT_EQ(rec.Culture, CultureOfNation(rec.Nation));
      EXPECT_EQ(RandomState, StateAfterDraws(seed, 2));
    }
  }
  EXPECT_EQ(tharda, (std::set<int>{3, 5}));
}

TEST_F(StepIdentityTest, SindarinLockedToVikingIsBornInOrbaal) {
  LockRecord.Race = 2;
  LockRecord.Culture = 2;
  for (uint32_t seed : {0u, 1u, 2u, 3u, 4u}) {
    rec = TCharacterRecord{};
    RunSteps1To6(seed);
    EXPECT_EQ(rec.Race, 2);
    EXPECT_EQ(rec.Nation, 6);
    EXPECT_EQ(rec.Culture, 2);
    EXPECT_GE(rec.Birthplace, 108);
    EXPECT_LE(rec.Birthplace, 146);
  }
}
