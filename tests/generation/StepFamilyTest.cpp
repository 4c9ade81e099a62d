#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "model/Random.h"

namespace {

uint32_t StateAfterDraws(uint32_t state, int draws) {
  RandomState = state;
  for (int i = 0; i < draws; ++i) RandomBelow(1);
  return RandomState;
}

// The first state from which the following d100s (RandomBelow(100) + 1) lie
// in the given ranges.
uint32_t SeedForD100s(const std::vector<std::pair<int, int>>& ranges) {
  for (uint32_t seed = 0;; ++seed) {
    RandomState = seed;
    bool ok = true;
    for (auto [lo, hi] : ranges) {
      int d = static_cast<int>(RandomBelow(100)) + 1;
      if (d < lo || d > hi) {
        ok = false;
        break;
      }
    }
    if (ok) return seed;
  }
}

class StepFamilyTest : public DefaultGlobalsTest {
 protected:
  TCharacterRecord rec{};
  TGenerationState s{rec};

  void Fresh(int race, int culture = 3, int sex = 1) {
    rec = TCharacterRecord{};
    rec.Race = static_cast<uint8_t>(race);
    rec.Culture = static_cast<uint8_t>(culture);
    rec.Sex = static_cast<uint8_t>(sex);
  }
};

}  // namespace

// Each branch of the birth status table with its further dice: the third d100
// of band 1-10 is rolled only when the second gave status 2.
TEST_F(StepFamilyTest, BirthStatusBands) {
  struct Case {
    std::vector<std::pair<int, int>> dice;
    int status, draws;
  } cases[] = {
      {{{1, 10}, {51, 100}}, 1, 2},
      {{{1, 10}, {1, 50}, {61, 100}}, 2, 3},
      {{{1, 10}, {1, 50}, {1, 60}}, 3, 3},
      {{{36, 40}}, 13, 1},
      {{{41, 100}}, 14, 1},
      {{{26, 35}, {1, 60}, {1, 20}}, 10, 3},
      {{{26, 35}, {1, 60}, {21, 100}}, 12, 3},
      {{{26, 35}, {61, 100}, {1, 20}}, 9, 3},
      {{{26, 35}, {61, 100}, {21, 100}}, 11, 3},
  };
  for (const auto& c : cases) {
    for (int race : {1, 2, 3}) {
      uint32_t seed = SeedForD100s(c.dice);
      Fresh(race);
      RandomState = seed;
      GenerateBirthStatus(s);
      EXPECT_EQ(rec.BirthStatus, c.status) << c.dice[0].first << " race " << race;
      EXPECT_EQ(RandomState, StateAfterDraws(seed, c.draws)) << c.dice[0].first;
      EXPECT_EQ(rec.BiologicalParentOccupation, 0);
    }
  }
  // The Gargun (and any other race) are always offspring, without a die.
  for (int race : {4, 8, 9}) {
    Fresh(race);
    RandomState = 5;
    GenerateBirthStatus(s);
    EXPECT_EQ(rec.BirthStatus, 14);
    EXPECT_EQ(RandomState, 5u);
  }
}

// Fostered and adopted characters: the step-7 parent becomes the biological
// parent and a foster parent is rolled (d100 first).
TEST_F(StepFamilyTest, FosterParent) {
  Config.ExtendedOcc = 0;
  struct Case {
    std::vector<std::pair<int, int>> dice;
    int status;
  } cases[] = {{{{11, 20}}, 4}, {{{21, 25}, {1, 75}}, 5}, {{{21, 25}, {76, 100}}, 6}};
  for (const auto& c : cases) {
    uint32_t seed = SeedForD100s(c.dice);
    Fresh(1, 3);
    rec.ParentOccupation = 36;
    rec.ParentClass = 3;
    rec.ParentLocale = 2;
    rec.ParentConvocation = 4;
    RandomState = seed;
    GenerateBirthStatus(s);
    EXPECT_EQ(rec.BirthStatus, c.status);
    EXPECT_EQ(rec.BiologicalParentOccupation, 36);
    EXPECT_EQ(rec.BiologicalParentClass, 3);
    EXPECT_EQ(rec.BiologicalParentLocale, 2);
    EXPECT_EQ(rec.BiologicalParentConvocation, 4);
    // The foster parent's first roll: a d100, then the d1000 of the Feudal table.
    RandomState = StateAfterDraws(seed, static_cast<int>(c.dice.size()));
    RandomBelow(100);
    int d1000 = static_cast<int>(RandomBelow(1000)) + 1;
    if (d1000 <= 10) {
      EXPECT_EQ(rec.ParentOccupation, 1);
    } else if (d1000 >= 451 && d1000 <= 650) {
      EXPECT_EQ(rec.ParentOccupation, 8);
    }
    EXPECT_EQ(rec.ParentConvocation != 4, rec.ParentOccupation == 36);
  }
  // A Khuzdul's foster parent is urban; the foster loop obeys the parent limits.
  Config.ParentLow = 6;
  Config.ParentHigh = 6;
  uint32_t seed = SeedForD100s({{11, 20}});
  Fresh(3, 3);
  RandomState = seed;
  GenerateBirthStatus(s);
  EXPECT_EQ(rec.BirthStatus, 4);
  EXPECT_EQ(rec.ParentClass, 6);
  EXPECT_EQ(rec.ParentLocale, 1);
  EXPECT_GE(rec.ParentOccupation, 77);
  EXPECT_LE(rec.ParentOccupation, 80);
  // Impossible parent limits are refused for the foster parent too.
  Config.ParentLow = 4;
  Config.ParentHigh = 2;
  Fresh(1, 3);
  RandomState = seed;
  EXPECT_THROW(GenerateBirthStatus(s), GenerationError);
}

TEST_F(StepFamilyTest, SiblingSlots) {
  // A Human only child: d100 1-25, d6 1.
  uint32_t seed = [] {
    for (uint32_t sd = 0;; ++sd) {
      RandomState = sd;
      uint32_t order = RandomBelow(100) + 1;
      uint32_t d6 = RandomBelow(6) + 1;
      if (order <= 25 && d6 == 1) return sd;
    }
  }();
  Fresh(1, 3, 2);
  RandomState = seed;
  GenerateSiblings(s);
  EXPECT_EQ(rec.Offspring, 1);
  EXPECT_EQ(rec.FamilySize, 1);
  EXPECT_EQ(rec.Siblings[0].Sex, 2);
  EXPECT_EQ(rec.Siblings[0].Alive, 1);
  EXPECT_EQ(rec.Siblings[0].IsCharacter, 1);
  EXPECT_EQ(rec.EldestLiving, 1);
  EXPECT_EQ(RandomState, StateAfterDraws(seed, 2));  // the own slot takes no dice

  // Every race over many seeds: sizes, exactly one character slot, empty
  // slots beyond the family, two dice per sibling, EldestLiving as defined.
  struct Range {
    int race, minOffspring, maxOffspring, minExtra, maxExtra;
  } ranges[] = {{1, 1, 10, 0, 5}, {2, 1, 2, 0, 2}, {3, 1, 2, 0, 2}, {6, 1, 10, 1, 10}};
  for (auto r : ranges) {
    std::set<int> sizes;
    for (uint32_t sd = 0; sd < 500; ++sd) {
      Fresh(r.race, 3, 1);
      RandomState = sd * 7919u;
      GenerateSiblings(s);
      int extra = rec.FamilySize - rec.Offspring;
      ASSERT_GE(rec.Offspring, r.minOffspring);
      ASSERT_LE(rec.Offspring, r.maxOffspring);
      ASSERT_GE(extra, r.minExtra);
      ASSERT_LE(extra, r.maxExtra);
      sizes.insert(rec.FamilySize);
      int characters = 0;
      int livingElder = 0;
      for (int i = 1; i <= 20; ++i) {
        const TSiblingEntry& e = rec.Siblings[i - 1];
        if (i > rec.FamilySize) {
          ASSERT_EQ(e.Sex, 0);
          continue;
        }
        ASSERT_TRUE(e.Sex == 1 || e.Sex == 2);
        characters += e.IsCharacter;
        if (i < rec.Offspring && e.Alive) ++livingElder;
      }
      ASSERT_EQ(characters, 1);
      ASSERT_EQ(rec.Siblings[rec.Offspring - 1].IsCharacter, 1);
      ASSERT_EQ(rec.EldestLiving, rec.Offspring == 1 || livingElder == 0 ? 1 : 0);
      ASSERT_EQ(RandomState, StateAfterDraws(sd * 7919u, 2 + 2 * extra + 2 * (rec.Offspring - 1)));
    }
    EXPECT_GT(sizes.size(), 1u) << r.race;
  }
  // Any other race has no family.
  Fresh(9);
  RandomState = 4;
  GenerateSiblings(s);
  EXPECT_EQ(rec.FamilySize, 0);
  EXPECT_EQ(rec.Offspring, 0);
  EXPECT_EQ(RandomState, 4u);
}

TEST_F(StepFamilyTest, EldestLivingWhenTheEldersAreDead) {
  // Offspring 4 (d100 61-70), d6 1, and three elder siblings all dead.
  uint32_t seed = 0;
  for (;; ++seed) {
    RandomState = seed;
    uint32_t order = RandomBelow(100) + 1;
    uint32_t d6 = RandomBelow(6) + 1;
    bool allDead = true;
    for (int i = 0; i < 3; ++i) {
      RandomBelow(100);  // the sibling's sex
      uint32_t life = RandomBelow(100) + 1;
      if (life <= 60) allDead = false;
    }
    if (order >= 61 && order <= 70 && d6 == 1 && allDead) break;
  }
  Fresh(1);
  RandomState = seed;
  GenerateSiblings(s);
  EXPECT_EQ(rec.Offspring, 4);
  EXPECT_EQ(rec.FamilySize, 4);
  EXPECT_EQ(rec.EldestLiving, 1);
}

TEST_F(StepFamilyTest, EstrangementCountsLivingChildrenWithTheOption) {
  // Six children, two dead, the character not the eldest living; d100 30.
  Fresh(1);
  rec.FamilySize = 6;
  rec.Offspring = 3;
  for (int i = 0; i < 6; ++i) {
    rec.Siblings[i].Sex = 1;
    rec.Siblings[i].Alive = i == 4 || i == 5 ? 0 : 1;
  }
  rec.Siblings[2].IsCharacter = 1;
  uint32_t seed = SeedForD100s({{30, 30}});
  Config.IncEstrangement = 0;
  RandomState = seed;
  GenerateEstrangement(s);
  EXPECT_EQ(rec.Estrangement, 2);  // n = 6: v 30, Unpopular
  Config.IncEstrangement = 1;
  RandomState = seed;
  GenerateEstrangement(s);
  EXPECT_EQ(rec.Estrangement, 3);  // n = 4: v 50, Average
  EXPECT_EQ(RandomState, StateAfterDraws(seed, 1));
}

TEST_F(StepFamilyTest, ClanheadChainAndBirthplaces) {
  // Humans and Khuzdul: the chain of d100 steps.
  struct {
    uint32_t seed;
    int clanhead, draws;
  } chains[] = {{0, 10, 3}, {12345, 5, 4}};
  for (auto c : chains) {
    for (int race : {1, 3}) {
      Fresh(race);
      RandomState = c.seed;
      GenerateClanhead(s);
      EXPECT_EQ(rec.Clanhead, c.clanhead) << c.seed;
      EXPECT_EQ(RandomState, StateAfterDraws(c.seed, c.draws));
    }
  }
  // Elven houses and gargun kings follow the birthplace, without a die.
  struct {
    int race, birthplace, clanhead;
  } places[] = {{2, 200, 17}, {2, 290, 107}, {4, 396, 140}, {8, 364, 108}, {6, 380, 124}};
  for (auto p : places) {
    Fresh(p.race);
    rec.Birthplace = static_cast<int16_t>(p.birthplace);
    RandomState = 9;
    GenerateClanhead(s);
    EXPECT_EQ(rec.Clanhead, p.clanhead) << p.birthplace;
    EXPECT_EQ(RandomState, 9u);
  }
}

// A Sindarin or Gargun born outside the places of their people (through a
// culture lock) finds the clanhead in the family, never a range error or a
// house or king of the wrong people.
TEST_F(StepFamilyTest, ClanheadOfSindarinAndGargunBornElsewhere) {
  struct {
    int race, birthplace;
  } cases[] = {{2, 130}, {2, 0},   {2, 182}, {2, 183}, {2, 300}, {2, 380},
               {5, 0},   {5, 130}, {5, 255}, {5, 256}, {7, 250}, {7, 363}};
  for (auto c : cases) {
    struct {
      uint32_t seed;
      int clanhead;
    } chains[] = {{0, 10}, {12345, 5}};  // as for a Human from the same state
    for (auto ch : chains) {
      Fresh(c.race);
      rec.Birthplace = static_cast<int16_t>(c.birthplace);
      RandomState = ch.seed;
      ASSERT_NO_THROW(GenerateClanhead(s)) << c.race << "/" << c.birthplace;
      EXPECT_EQ(rec.Clanhead, ch.clanhead) << c.race << "/" << c.birthplace;
    }
  }
}

// Steps 1-16 together for locked combinations that used to end in a range
// error or a hang.
TEST_F(StepFamilyTest, LockedCombinationsGenerateCleanly) {
  struct {
    int race, culture;
  } locks[] = {{2, 2}, {2, 3}, {2, 1}, {2, 7}, {4, 3}, {6, 2}, {8, 6}, {3, 1}, {9, 0}, {1, 4}};
  for (auto l : locks) {
    for (int extended = 0; extended <= 1; ++extended) {
      Config.ExtendedOcc = static_cast<uint8_t>(extended);
      LockRecord.Race = static_cast<uint8_t>(l.race);
      LockRecord.Culture = static_cast<uint8_t>(l.culture);
      for (uint32_t seed = 0; seed < 40; ++seed) {
        rec = TCharacterRecord{};
        RandomState = seed;
        ASSERT_NO_THROW(RunSteps(s, GenerateIdentity, GenerateClanhead))
            << l.race << "/" << l.culture;
        EXPECT_LE(rec.Clanhead, 140);
        EXPECT_GE(rec.Estrangement, 1);
      }
    }
  }
}
