#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "GlobalsGuard.h"
#include "files/Config.h"
#include "generation/StepOccupations.h"
#include "generation/Steps.h"
#include "rules/OccupationTables.h"
#include "model/Random.h"

namespace {

uint32_t StateAfterDraws(uint32_t state, int draws) {
  RandomState = state;
  for (int i = 0; i < draws; ++i) RandomBelow(1);
  return RandomState;
}

// The first state from which the following draws satisfy the condition.
uint32_t FindSeed(const std::function<bool()>& draws) {
  for (uint32_t seed = 0;; ++seed) {
    RandomState = seed;
    if (draws()) return seed;
  }
}

class StepOccupationsTest : public DefaultGlobalsTest {
 protected:
  TCharacterRecord rec{};
  TGenerationState s{rec};

  void Fresh(int race, int culture, int sex = 1) {
    rec = TCharacterRecord{};
    rec.Race = static_cast<uint8_t>(race);
    rec.Culture = static_cast<uint8_t>(culture);
    rec.Sex = static_cast<uint8_t>(sex);
    rec.Sunsign = 1;
  }
};

}  // namespace

TEST_F(StepOccupationsTest, GoldenRollsOfParentAndCharacter) {
  Config.ExtendedOcc = 0;
  Fresh(1, 3);
  RandomState = 0;
  GenerateParentOccupation(s);  // d1000 1, d100 4
  EXPECT_EQ(rec.ParentOccupation, 1);
  EXPECT_EQ(rec.ParentClass, 1);
  EXPECT_EQ(rec.ParentLocale, 2);
  EXPECT_EQ(rec.ParentConvocation, 0);
  EXPECT_EQ(RandomState, StateAfterDraws(0, 2));

  Fresh(1, 3);
  RandomState = 0;
  GenerateOccupation(s);  // d100 1, d1000 32
  EXPECT_EQ(rec.Occupation, 2);
  EXPECT_EQ(rec.SocialClassRoll, 1);
  EXPECT_EQ(rec.SocialClass, 1);
  EXPECT_EQ(rec.Locale, 2);
  EXPECT_EQ(RandomState, StateAfterDraws(0, 2));

  // With extended occupations every pass also draws the urban and band dice.
  Config.ExtendedOcc = 1;
  Fresh(1, 3);
  RandomState = 0;
  GenerateOccupation(s);
  EXPECT_EQ(rec.Occupation, 2);
  EXPECT_EQ(RandomState, StateAfterDraws(0, 4));
}

TEST_F(StepOccupationsTest, GenericSkilledUnfreeIsRefinedIntoACraft) {
  // Feudal d1000 441-450 is code 7; the character draws d100 then d1000.
  uint32_t seed = FindSeed([] {
    RandomBelow(100);
    uint32_t d1000 = RandomBelow(1000) + 1;
    return d1000 >= 441 && d1000 <= 450;
  });
  Config.ExtendedOcc = 0;
  Fresh(1, 3);
  RandomState = seed;
  GenerateOccupation(s);
  EXPECT_EQ(rec.Occupation, 7);
  EXPECT_EQ(RandomState, StateAfterDraws(seed, 2));

  Config.ExtendedOcc = 1;
  Fresh(1, 3);
  RandomState = seed;
  GenerateOccupation(s);
  EXPECT_GE(rec.Occupation, 251);
  EXPECT_LE(rec.Occupation, 287);
  EXPECT_EQ(rec.SocialClass, 1);
  EXPECT_EQ(RandomState, StateAfterDraws(seed, 6));  // d100, d1000, u, b, s, t
}

// Slavers exist only in the Imperial culture: elsewhere a Lia-Kavair refined
// into a Slaver is refined anew, with fresh urban and band dice.
TEST_F(StepOccupationsTest, SlaverOutsideTheEmpireIsRefinedAgain) {
  Config.ExtendedOcc = 1;
  // Lia-Kavair (49) rows: Feudal d1000 865-867, Imperial 845-847; band 89-91 is Slaver.
  for (auto [culture, lo, hi] : {std::tuple{3, 865u, 867u}, std::tuple{5, 845u, 847u}}) {
    uint32_t seed = FindSeed([&, lo = lo, hi = hi] {
      RandomBelow(100);
      uint32_t d1000 = RandomBelow(1000) + 1;
      RandomBelow(100);
      uint32_t band = RandomBelow(100) + 1;
      RandomBelow(100);
      uint32_t secondBand = RandomBelow(100) + 1;
      return d1000 >= lo && d1000 <= hi && band >= 89 && band <= 91 &&
             (secondBand < 89 || secondBand > 91);
    });
    Fresh(1, culture);
    RandomState = seed;
    GenerateOccupation(s);
    if (culture == 5) {
      EXPECT_EQ(rec.Occupation, 197);
      EXPECT_EQ(RandomState, StateAfterDraws(seed, 4));
    } else {
      EXPECT_GE(rec.Occupation, 178);
      EXPECT_LE(rec.Occupation, 200);
      EXPECT_NE(rec.Occupation, 197);
      EXPECT_EQ(RandomState, StateAfterDraws(seed, 6));
    }
  }
}

TEST_F(StepOccupationsTest, ClassLimitRules) {
  struct {
    int culture, socialClass, low, high;
    bool passes;
  } cases[] = {
      {1, 2, 4, 4, true},  {1, 3, 4, 4, true},  {1, 5, 4, 4, true},  {1, 6, 4, 4, true},
      {1, 0, 4, 4, false}, {1, 1, 4, 4, false}, {1, 4, 4, 4, true},  {6, 2, 1, 1, true},
      {6, 1, 1, 1, false}, {6, 3, 1, 1, false}, {7, 2, 1, 3, true},  {7, 4, 1, 3, true},
      {7, 5, 1, 3, false}, {6, 6, 3, 6, true},  {6, 2, 3, 6, false}, {6, 2, 2, 1, false},
      {5, 0, 1, 6, true},  {5, 0, 2, 6, false}, {3, 0, 1, 1, true},  {3, 4, 2, 5, true},
      {3, 6, 2, 5, false}, {3, 1, 2, 5, false}, {2, 3, 5, 3, false}, {5, 0, 1, 0, true},
      {3, 1, 1, 0, false}, {0, 0, 1, 6, true},  {0, 0, 2, 6, false},
  };
  for (auto c : cases)
    EXPECT_EQ(SocialClassWithinLimits(c.culture, c.socialClass, c.low, c.high), c.passes)
        << c.culture << " class " << c.socialClass << " limits " << c.low << ".." << c.high;
}

// Many characters of every culture, with and without extended occupations:
// the classes stay within the limits and the fix-ups leave no combined code.
TEST_F(StepOccupationsTest, EveryCultureWithAndWithoutExtendedOccupations) {
  for (int extended = 0; extended <= 1; ++extended) {
    Config.ExtendedOcc = static_cast<uint8_t>(extended);
    for (int culture = 1; culture <= 7; ++culture) {
      std::set<int> codes;
      for (uint32_t seed = 0; seed < 400; ++seed) {
        Fresh(1, culture, 1 + seed % 2);
        RandomState = seed * 2654435761u;
        GenerateParentOccupation(s);
        GenerateOccupation(s);
        for (int code :
             {static_cast<int>(rec.Occupation), static_cast<int>(rec.ParentOccupation)}) {
          ASSERT_FALSE(OccupationName(code, culture, 0).empty()) << code;
          if (!extended) {
            ASSERT_TRUE(code < 150 || code == 83 || code == 84) << code;
          }
          if (culture != 5) {
            ASSERT_NE(code, 197) << culture;
          }
          ASSERT_NE(code, 17);
          ASSERT_NE(code, 35);
        }
        for (int code : {20, 250}) ASSERT_NE(rec.Occupation, code);
        ASSERT_TRUE(SocialClassWithinLimits(culture, rec.SocialClass, 1, 6));
        ASSERT_EQ(rec.SocialClass, rec.SocialClassRoll);
        bool mage = rec.Occupation >= 33 && rec.Occupation <= 36;
        ASSERT_EQ(rec.PrimaryConvocation != 0, mage) << rec.Occupation;
        if (mage) {
          ASSERT_TRUE(rec.PrimaryConvocation >= 1 && rec.PrimaryConvocation <= 6);
        }
        ASSERT_EQ(rec.ParentConvocation != 0, rec.ParentOccupation == 36);
        ASSERT_LE(rec.ParentConvocation, 6);
        codes.insert(rec.Occupation);
      }
      EXPECT_GT(codes.size(), 10u) << culture;
    }
  }
}

TEST_F(StepOccupationsTest, NarrowClassLimits) {
  struct Case {
    int race, culture, low, high;
    std::set<int> classes;
  } cases[] = {
      {2, 6, 1, 1, {2}},
      {3, 7, 1, 1, {2}},
      {3, 7, 1, 3, {2, 3, 4}},
      {1, 1, 4, 4, {2, 3, 5, 6}},
      {1, 5, 2, 6, {2, 3, 4, 5, 6}},
      {1, 3, 6, 6, {6}},
      {1, 5, 1, 1, {0}},
      {1, 3, 1, 1, {1}},
  };
  for (int extended = 0; extended <= 1; ++extended) {
    Config.ExtendedOcc = static_cast<uint8_t>(extended);
    for (const auto& c : cases) {
      Config.PlayerLow = static_cast<uint8_t>(c.low);
      Config.PlayerHigh = static_cast<uint8_t>(c.high);
      std::set<int> seen;
      for (uint32_t seed = 0; seed < 150; ++seed) {
        Fresh(c.race, c.culture);
        RandomState = seed;
        GenerateOccupation(s);
        seen.insert(rec.SocialClass);
      }
      for (int k : seen) EXPECT_TRUE(c.classes.count(k)) << c.culture << " got class " << k;
      if (c.classes.size() == 1) {
        EXPECT_EQ(seen, c.classes) << c.culture;
      }
    }
  }
}

TEST_F(StepOccupationsTest, OccupationLock) {
  Config.ExtendedOcc = 1;
  // A lock replaces the roll after the loop: the loop's draws are unchanged.
  LockRecord.Occupation = 76;
  LockRecord.SocialClassRoll = 0;
  LockRecord.Locale = 0;
  for (uint32_t seed : {0u, 5u, 77u}) {
    Fresh(1, 3);
    RandomState = seed;
    int16_t occupation = 0;
    uint8_t socialClass = 0, locale = 0;
    RollOccupationWithinLimits(3, occupation, socialClass, locale, 1, 6,
                               TOccupationDiceOrder::D100First, "Player");
    uint32_t afterLoop = RandomState;
    RandomState = seed;
    GenerateOccupation(s);
    EXPECT_EQ(rec.Occupation, 76);
    EXPECT_EQ(rec.SocialClass, 0);  // copied even when 0
    EXPECT_EQ(rec.Locale, 0);
    EXPECT_EQ(RandomState, afterLoop);
  }
  // The fix-ups apply to the locked code.
  LockRecord.Occupation = 35;
  LockRecord.SocialClassRoll = 3;
  LockRecord.Locale = 1;
  std::set<int> arcane;
  for (uint32_t seed = 0; seed < 100; ++seed) {
    Fresh(1, 3);
    RandomState = seed;
    GenerateOccupation(s);
    arcane.insert(rec.Occupation);
    EXPECT_TRUE(rec.PrimaryConvocation >= 1 && rec.PrimaryConvocation <= 6);
    EXPECT_EQ(rec.SocialClass, 3);
  }
  EXPECT_EQ(arcane, (std::set<int>{33, 34, 36}));

  // The mage's convocation follows the loop: from state 0 the Feudal loop
  // takes two draws, and the next d100 (87) gives Savorya for Lado.
  Config.ExtendedOcc = 0;
  LockRecord.Occupation = 36;
  Fresh(1, 3);
  rec.Sunsign = 1;
  rec.CuspSunsign = 0;
  RandomState = 0;
  GenerateOccupation(s);
  EXPECT_EQ(rec.Occupation, 36);
  EXPECT_EQ(rec.PrimaryConvocation, 6);
  EXPECT_EQ(RandomState, StateAfterDraws(0, 3));
}

// A male Prostitute/Pimp becomes a Pimp on r <= 97; a female one a Prostitute.
TEST_F(StepOccupationsTest, SplitOfProstitutePimpBySex) {
  Config.ExtendedOcc = 0;
  LockRecord.Occupation = 20;
  LockRecord.SocialClassRoll = 2;
  struct {
    int sex, r, code;
  } cases[] = {{1, 97, 86}, {1, 98, 85}, {2, 97, 85}, {2, 98, 86}, {1, 1, 86}, {2, 100, 86}};
  for (auto c : cases) {
    // The loop (Feudal, limits 1..6) accepts its first roll: two draws, then r.
    uint32_t seed = FindSeed([&] {
      RandomBelow(100);
      RandomBelow(1000);
      return RandomBelow(100) + 1 == static_cast<uint32_t>(c.r);
    });
    Fresh(1, 3, c.sex);
    RandomState = seed;
    GenerateOccupation(s);
    EXPECT_EQ(rec.Occupation, c.code) << c.sex << "/" << c.r;
  }
  LockRecord.Occupation = 250;
  std::set<int> crafts;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    Fresh(1, 3, 1 + seed % 2);
    RandomState = seed;
    GenerateOccupation(s);
    crafts.insert(rec.Occupation);
  }
  EXPECT_EQ(crafts, (std::set<int>{288, 289}));
}

TEST_F(StepOccupationsTest, KhuzdulAreAlwaysUrban) {
  for (int culture : {1, 3, 7}) {
    for (uint32_t seed = 0; seed < 100; ++seed) {
      Fresh(3, culture);
      RandomState = seed;
      GenerateParentOccupation(s);
      GenerateOccupation(s);
      EXPECT_EQ(rec.Locale, 1);
      EXPECT_EQ(rec.ParentLocale, 1);
    }
  }
  // A Human of the Khuzdul culture keeps the rolled locales.
  std::set<int> locales;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    Fresh(1, 7);
    RandomState = seed;
    GenerateParentOccupation(s);
    GenerateOccupation(s);
    locales.insert(rec.Locale);
    locales.insert(rec.ParentLocale);
  }
  EXPECT_TRUE(locales.count(2));
}

// Limits no roll can meet are refused with a message naming them, at once.
TEST_F(StepOccupationsTest, ImpossibleLimitsGiveAnErrorNotAHang) {
  struct Case {
    int race, culture, low, high;
    bool parent;
    const char* mentions;
  } cases[] = {
      {1, 3, 5, 2, false, "Player Lowest Class \"Priest/Shaman\""},
      {1, 3, 6, 1, true, "Parent Highest Class \"Serf/Slave\""},
      {1, 3, 0, 0, false, "Feudal"},
      {2, 6, 7, 7, false, "Sindarin"},
      {9, 0, 2, 6, false, "Player Lowest Class \"Freeman (unguilded)\""},
      {1, 8, 3, 3, true, "no culture"},
  };
  for (int extended = 0; extended <= 1; ++extended) {
    Config.ExtendedOcc = static_cast<uint8_t>(extended);
    for (const auto& c : cases) {
      SetDefaultConfig(Config);
      Config.ExtendedOcc = static_cast<uint8_t>(extended);
      (c.parent ? Config.ParentLow : Config.PlayerLow) = static_cast<uint8_t>(c.low);
      (c.parent ? Config.ParentHigh : Config.PlayerHigh) = static_cast<uint8_t>(c.high);
      Fresh(c.race, c.culture);
      RandomState = 1;
      auto start = std::chrono::steady_clock::now();
      try {
        if (c.parent)
          GenerateParentOccupation(s);
        else
          GenerateOccupation(s);
        ADD_FAILURE() << "no error for culture " << c.culture;
      } catch (const GenerationError& e) {
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Options tab"), std::string::npos);
      }
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
      EXPECT_EQ(RandomState, 1u);  // refused before the first roll
    }
  }
  // Limits 1..0 are the wrong way round, yet class 0 passes them: an
  // Imperial character is rolled (as a slave) rather than refused.
  SetDefaultConfig(Config);
  Config.PlayerLow = 1;
  Config.PlayerHigh = 0;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    Fresh(1, 5);
    RandomState = seed;
    GenerateOccupation(s);
    EXPECT_EQ(rec.SocialClass, 0);
  }
  // Without a culture, a lowest class of 1 accepts "no occupation" at once.
  SetDefaultConfig(Config);
  Fresh(9, 0);
  RandomState = 3;
  GenerateOccupation(s);
  EXPECT_EQ(rec.Occupation, 0);
  EXPECT_EQ(rec.SocialClass, 0);
  EXPECT_EQ(RandomState, StateAfterDraws(3, 2));
}

// A failed generation leaves the current character as it was.
TEST_F(StepOccupationsTest, FailedGenerationKeepsTheCurrentCharacter) {
  std::memset(&CurrentCharacter, 0, sizeof CurrentCharacter);
  CurrentCharacter.Name.set("Keeper");
  CurrentCharacter.Race = 2;
  TCharacterRecord before = CurrentCharacter;
  Config.PlayerLow = 6;
  Config.PlayerHigh = 2;
  EXPECT_THROW(GenerateCharacter("Addon.add"), GenerationError);
  EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);
}

// Parent and character of every culture from one state, with and without
// extended occupations (a female Human born under Ahnu, limits 1..6). The
// parent's first roll agrees with the tables drawn by hand (d1000, then d100).
TEST_F(StepOccupationsTest, EveryCultureFromAFixedState) {
  struct {
    int culture, extended, parent, parentClass, parentLocale, occupation, socialClass, locale;
  } cases[] = {
      {1, 0, 83, 2, 2, 83, 2, 2}, {2, 0, 7, 1, 1, 15, 2, 1},  {3, 0, 6, 1, 2, 8, 1, 2},
      {4, 0, 6, 1, 2, 8, 1, 2},   {5, 0, 14, 2, 2, 26, 2, 2}, {6, 0, 83, 2, 2, 83, 2, 2},
      {7, 0, 48, 3, 1, 53, 3, 1}, {1, 1, 83, 2, 2, 84, 2, 2}, {2, 1, 257, 1, 2, 2, 1, 2},
      {3, 1, 6, 1, 2, 6, 1, 2},   {4, 1, 6, 1, 2, 4, 1, 2},   {5, 1, 14, 2, 2, 14, 2, 2},
      {6, 1, 83, 2, 2, 84, 2, 2}, {7, 1, 48, 3, 1, 47, 3, 1},
  };
  for (auto c : cases) {
    Config.ExtendedOcc = static_cast<uint8_t>(c.extended);
    Fresh(1, c.culture, 2);
    rec.Sunsign = 5;
    RandomState = 12345;
    GenerateParentOccupation(s);
    GenerateOccupation(s);
    SCOPED_TRACE("culture " + std::to_string(c.culture) + " extended " +
                 std::to_string(c.extended));
    EXPECT_EQ(rec.ParentOccupation, c.parent);
    EXPECT_EQ(rec.ParentClass, c.parentClass);
    EXPECT_EQ(rec.ParentLocale, c.parentLocale);
    EXPECT_EQ(rec.Occupation, c.occupation);
    EXPECT_EQ(rec.SocialClass, c.socialClass);
    EXPECT_EQ(rec.Locale, c.locale);

    RandomState = 12345;
    int d1000 = static_cast<int>(RandomBelow(1000)) + 1;
    int d100 = static_cast<int>(RandomBelow(100)) + 1;
    int16_t occupation = 0;
    uint8_t socialClass = 0, locale = 0;
    RollOccupation(c.culture, d1000, d100, occupation, socialClass, locale);
    if (!c.extended && occupation != 17) {
      EXPECT_EQ(rec.ParentOccupation, occupation);
      EXPECT_EQ(rec.ParentLocale, locale);
    }
  }
}

// The generator's table of reachable classes is what the occupation tables
// give.
TEST(ReachableClassesTest, TableMatchesTheOccupationTables) {
  for (int culture = 1; culture <= 7; ++culture)
    for (bool extended : {false, true})
      EXPECT_EQ(ReachableClasses(culture, extended), ComputeReachableClasses(culture, extended))
          << "culture " << culture << (extended ? " extended" : "");
}
