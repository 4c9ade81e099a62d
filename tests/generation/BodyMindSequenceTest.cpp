// Steps 17-24 in their order from fixed seeds, with and without the deity
// lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "rules/MindTables.h"
#include "model/Random.h"

namespace {

// Runs the span of steps from medical traits up to the best-fit adjustment; every test in this
// file uses the same span.
void RunSteps17To24(TGenerationState& s) {
  RunSteps(s, GenerateMedicalTraits, AdjustStatsToBestFit);
}

// Every origin field is derived from the seed by modulo, so consecutive seeds cover varied inputs.
// For example, seed 9 gives Race 2, Sex 2, Culture 5, Birthplace 64, SocialClassRoll 4, Occupation
// 9, PrimaryConvocation 2, Edition 2 and PlayerCharacter 1.
TCharacterRecord Origin(uint32_t seed) {
  TCharacterRecord r{};
  r.Race = static_cast<uint8_t>(1 + seed % 8);
  r.Sex = static_cast<uint8_t>(1 + seed % 2);
  r.Culture = static_cast<uint8_t>(1 + seed % 5);
  r.Birthplace = static_cast<int16_t>(1 + (seed * 7) % 199);
  r.SocialClassRoll = static_cast<uint8_t>(1 + seed % 6);
  r.Occupation = static_cast<int16_t>(seed % 290);
  r.PrimaryConvocation = static_cast<uint8_t>(seed % 7);
  r.Edition = static_cast<uint8_t>(1 + seed % 2);
  r.PlayerCharacter = static_cast<uint8_t>(seed % 2);
  return r;
}

class BodyMindSequence : public GuardedGlobalsTest {
 protected:
  // Resets Config and clears LockRecord so each test starts unlocked. The tests set
  // LockRecord.Deity themselves and clear it again afterwards.
  void SetUp() override {
    SetDefaultConfig(Config);
    LockRecord = TCharacterRecord{};
  }
};

}  // namespace

// Two runs from one state must end at the same RandomState and produce byte-identical records, so
// no step may read anything outside the record, Config and the generator.
TEST_F(BodyMindSequence, OneSeedGivesOneCharacter) {
  for (uint32_t seed = 0; seed < 400; ++seed) {
    TCharacterRecord a = Origin(seed), b = Origin(seed);
    TGenerationState sa(a), sb(b);
    RandomState = seed * 2654435761u;
    RunSteps17To24(sa);
    uint32_t end = RandomState;
    RandomState = seed * 2654435761u;
    RunSteps17To24(sb);
    EXPECT_EQ(RandomState, end);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << seed;

    EXPECT_GT(a.Weight, 0);
    EXPECT_GE(AttributeValue(kSTR, a), 1);
    EXPECT_GE(AttributeValue(kAUR, a), 1);
    EXPECT_LE(std::abs(AttributeValue(kSPD, a) - AttributeValue(kAGL, a)), 4);
    // A chosen deity must accept the rolled morality, except for occupation 49.
    if (a.Deity != 0 && a.Occupation != 49) {
      EXPECT_TRUE(DeityAcceptsMorality(a.Deity, a.Morality));
    }
    // Every race from 2 up always ends with a deity; only race 1 may end with none.
    if (a.Race >= 2) {
      EXPECT_NE(a.Deity, 0);
    }
  }
}

TEST_F(BodyMindSequence, DeityLockChangesNothingBeforeIt) {
  for (uint32_t seed = 0; seed < 400; ++seed) {
    TCharacterRecord free = Origin(seed);
    TGenerationState sf(free);
    RandomState = seed * 40503u;
    RunSteps17To24(sf);

    // The locked run uses the same seed as the free run, so any difference can only come from the
    // lock.
    LockRecord.Deity = static_cast<uint8_t>(1 + seed % 30);
    TCharacterRecord locked = Origin(seed);
    TGenerationState sl(locked);
    RandomState = seed * 40503u;
    RunSteps17To24(sl);
    // Cleared at once, so the next seed's free run is not locked.
    LockRecord.Deity = 0;

    EXPECT_EQ(locked.Deity, 1 + seed % 30);
    EXPECT_TRUE(DeityAcceptsMorality(locked.Deity, locked.Morality)) << seed;
    // Medical traits, appearance and psyche come before the deity step.
    EXPECT_EQ(std::memcmp(locked.MedicalTraits, free.MedicalTraits, sizeof free.MedicalTraits), 0);
    EXPECT_EQ(locked.Height, free.Height);
    EXPECT_EQ(locked.Weight, free.Weight);
    EXPECT_EQ(locked.EyeColor, free.EyeColor);
    EXPECT_EQ(std::memcmp(locked.PsycheTraits, free.PsycheTraits, sizeof free.PsycheTraits), 0);
    // The rolls are the same set (best fit only moves them).
    std::vector<int> rf, rl;
    for (int i = 1; i <= 14; ++i) {
      rf.push_back(free.Attribute(i).Roll);
      rl.push_back(locked.Attribute(i).Roll);
    }
    std::sort(rf.begin(), rf.end());
    std::sort(rl.begin(), rl.end());
    EXPECT_EQ(rf, rl);
  }
}

// Characters no deity table covers end the step (a Human locked to culture 6
// born where no table applies), with and without a lock.
TEST_F(BodyMindSequence, UncoveredHumansFinish) {
  // Both an unlocked run and a lock to deity 25 must complete; the deity ends equal to the lock, 0
  // when unlocked.
  for (uint8_t lock : {0, 25}) {
    LockRecord.Deity = lock;
    for (uint32_t seed = 0; seed < 50; ++seed) {
      TCharacterRecord r = Origin(seed);
      r.Race = 1;
      r.Culture = 6;
      r.Birthplace = 300;
      r.Occupation = 76;
      TGenerationState s(r);
      RandomState = seed;
      RunSteps17To24(s);
      EXPECT_EQ(r.Deity, lock);
      EXPECT_GT(r.Piety, 0);  // a priest's piety is five times WIL
      EXPECT_GE(r.Morality, 3);
    }
  }
}
