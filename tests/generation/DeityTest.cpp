/*
 * Checks the deity and piety steps by steering the random state. Each case starts either from a
 * pinned state or from one that FindState picks so the next draws land in chosen bands. It then
 * compares the deity, the morality and the end state, which StateAfter counts in draws. The
 * fixture clears LockRecord before each test, so a lock applies only where a test sets
 * LockRecord.Deity. Human builds the record that GenerateDeity and GeneratePiety read through a
 * TGenerationState.
 */
#include <gtest/gtest.h>

#include "DrawSearch.h"
#include "GlobalsGuard.h"
#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "rules/MindTables.h"

namespace {

// Sets only race, sex, culture, birthplace, social class roll, occupation, morality and edition.
// Every other field stays zero from the value-initialised record, so a case changes just what it
// names.
TCharacterRecord Human(uint8_t culture, int birthplace, uint8_t socialClass, int occupation = 1) {
  TCharacterRecord r{};
  r.Race = 1;
  r.Sex = 1;
  r.Culture = culture;
  r.Birthplace = static_cast<int16_t>(birthplace);
  r.SocialClassRoll = socialClass;
  r.Occupation = static_cast<int16_t>(occupation);
  r.Morality = 12;
  r.Edition = 1;
  return r;
}

class Deity : public GuardedGlobalsTest {
 protected:
  // A lock left over from an earlier test would replace the drawn deity, as LockGivesItsMorality
  // shows. An empty record means no field is locked.
  void SetUp() override { LockRecord = TCharacterRecord{}; }
};

}  // namespace

TEST_F(Deity, SindarinGoldenSequence) {
  TCharacterRecord r = Human(3, 100, 3);
  r.Race = 2;
  r.Morality = 14;  // already accepted by Siem: the loop still draws once
  TGenerationState s(r);
  RandomState = 0;
  GenerateDeity(s);
  EXPECT_EQ(r.Deity, kDeitySiem);
  // The loop's single 3d6 gives 16, which replaces the 14 the record came in with.
  EXPECT_EQ(r.Morality, 16);
  // Three draws in all for this path, the loop's one roll included.
  EXPECT_EQ(RandomState, StateAfter(0, 3));
  GeneratePiety(s);
  EXPECT_EQ(r.Piety, 10);
  // Piety 10 and this end state pin the draw order of both steps, so they change if either step
  // draws differently.
  EXPECT_EQ(RandomState, 870078620u);
}

TEST_F(Deity, Piety) {
  // Occupation 76 with deity 4 gives piety 70 and takes no draw: the state stays at 9.
  TCharacterRecord priest = Human(3, 40, 3, 76);
  priest.Deity = 4;
  priest.Attribute(kWIL).Roll = 15;
  priest.Attribute(kWIL).Modifier = -1;
  TGenerationState sp(priest);
  RandomState = 9;
  GeneratePiety(sp);
  EXPECT_EQ(priest.Piety, 70);
  EXPECT_EQ(RandomState, 9u);

  // With no deity, piety is 0 and again nothing is drawn.
  TCharacterRecord none = Human(1, 8, 3);
  none.Deity = kDeityNoDeity;
  TGenerationState sn(none);
  GeneratePiety(sn);
  EXPECT_EQ(none.Piety, 0);
  EXPECT_EQ(RandomState, 9u);

  // With occupation 1, deity codes 0 to 24 (seed % 25) each give a piety in 5..30 and cost exactly
  // one draw.
  for (uint32_t seed = 0; seed < 300; ++seed) {
    TCharacterRecord r = Human(3, 40, 3);
    r.Deity = static_cast<uint8_t>(seed % 25);
    TGenerationState s(r);
    RandomState = seed;
    GeneratePiety(s);
    EXPECT_GE(r.Piety, 5);
    EXPECT_LE(r.Piety, 30);
    EXPECT_EQ(RandomState, StateAfter(seed, 1));
  }
}

// Paths steered by the draws: D, then r100s and dice in the order the rules
// name them, then one accepted 3d6 of the morality loop where there is one.
TEST_F(Deity, ByRaceCultureAndBirthplace) {
  // Each case lists every draw the step makes. The last ThreeD6 band lies inside the deity's
  // accepted morality, so the loop stops on its first roll.
  struct Case {
    const char* what;
    TCharacterRecord r;
    std::initializer_list<DrawSpec> draws;
    int deity;
  } cases[] = {
      {"Feudal class 2, D 50", Human(3, 40, 2), {D(100, 50), ThreeD6(8, 18)}, 4},
      {"Feudal class 2, D 51", Human(3, 40, 2), {D(100, 51), ThreeD6(3, 7)}, 5},
      {"classes 0 and 1 share a row", Human(3, 40, 0), {D(100, 18), ThreeD6(8, 18)}, 4},
      {"Melderyn class 6, D 16", Human(3, 90, 6), {D(100, 16), ThreeD6(8, 18)}, 7},
      {"Rethem class 4, D 56", Human(4, 150, 4), {D(100, 56), ThreeD6(3, 13)}, 1},
      {"Tharda, culture 5: Imperial", Human(5, 180, 6), {D(100, 79), ThreeD6(5, 16)}, 2},
      {"Tharda, other culture: Feudal", Human(3, 180, 6), {D(100, 79), ThreeD6(8, 18)}, 4},
      {"Habe", Human(3, 196, 3), {D(100, 70), ThreeD6(8, 18)}, 9},
      {"Ulfshafen", Human(3, 199, 3), {D(100, 21), ThreeD6(11, 18)}, 10},
      {"Shek-Pvar of Kanday, D forced to 99",
       Human(3, 60, 3, 36),
       {D(100, 1), D(100, 1, 49), ThreeD6(8, 18)},
       9},
      {"Shek-Pvar of Elshavel, D forced to 99",
       Human(3, 195, 3, 36),
       {D(100, 1), D(100, 1, 49), ThreeD6(11, 18)},
       10},
      {"Alchemist keeps D with r100 above 49",
       Human(3, 60, 3, 33),
       {D(100, 1), D(100, 50, 100), ThreeD6(3, 13)},
       1},
      {"Tribal: the birthplace's deity",
       Human(1, 12, 3),
       {D(100, 1, 100), D(100, 1, 95), ThreeD6(5, 10)},
       16},
      {"Tribal: the second r100",
       Human(1, 12, 3),
       {D(100, 1, 100), D(100, 96, 100), D(100, 44, 53), ThreeD6(3, 7)},
       5},
      {"Viking: Sarajin", Human(2, 300, 3), {D(100, 1, 100), D(100, 1, 75), ThreeD6(5, 16)}, 8},
      {"Viking: a d10",
       Human(2, 300, 3),
       {D(100, 1, 100), D(100, 76, 100), D(10, 6), ThreeD6(3, 10)},
       6},
  };
  for (auto& c : cases) {
    // FindState returns the first state from 1 up whose next draws all match their bands. For
    // example, ThreeD6(8, 18) accepts 3 + RandomBelow(16) from 8 to 18.
    uint32_t start = FindState(c.draws);
    TGenerationState s(c.r);
    RandomState = start;
    GenerateDeity(s);
    EXPECT_EQ(c.r.Deity, c.deity) << c.what;
    EXPECT_TRUE(DeityAcceptsMorality(c.r.Deity, c.r.Morality)) << c.what;
    // This holds only if the step drew exactly the listed draws, no fewer and no more.
    EXPECT_EQ(RandomState, StateAfter(start, static_cast<int>(c.draws.size()))) << c.what;
  }
}

TEST_F(Deity, OtherRaces) {
  struct Case {
    uint8_t race;
    std::initializer_list<DrawSpec> draws;
    int deity;
  } cases[] = {
      {3, {D(100, 1, 100), D(100, 1, 98), ThreeD6(11, 18)}, 10},
      {3, {D(100, 1, 100), D(100, 99, 100), D(10, 3), ThreeD6(5, 16)}, 3},
      {5, {D(100, 1, 100), D(100, 1, 89), ThreeD6(3, 18)}, 12},
      {8, {D(100, 1, 100), D(100, 90, 100), D(100, 82), ThreeD6(8, 18)}, 7},
  };
  for (auto& c : cases) {
    // Only the race differs from the base Human. Each first draw accepts any d100, so the later
    // listed draws decide the deity.
    TCharacterRecord r = Human(3, 40, 3);
    r.Race = c.race;
    uint32_t start = FindState(c.draws);
    TGenerationState s(r);
    RandomState = start;
    GenerateDeity(s);
    EXPECT_EQ(r.Deity, c.deity) << int(c.race);
    EXPECT_EQ(RandomState, StateAfter(start, static_cast<int>(c.draws.size()))) << int(c.race);
  }
}

TEST_F(Deity, LiaKavairKeepsItsMorality) {
  // With occupation 49, one draw in 34..83 reaches deity 6. Since that single draw is all the step
  // takes, no 3d6 follows and the morality of 15 stays as it was.
  TCharacterRecord r = Human(3, 40, 3, 49);
  r.Morality = 15;  // Naveh does not accept it
  uint32_t start = FindState({D(100, 34, 83)});
  TGenerationState s(r);
  RandomState = start;
  GenerateDeity(s);
  EXPECT_EQ(r.Deity, 6);
  EXPECT_EQ(r.Morality, 15);
  EXPECT_EQ(RandomState, StateAfter(start, 1));
}

// A deity that accepts no morality (none at all) must not loop forever: the
// morality stays as rolled.
TEST_F(Deity, NoDeityMeansNoMoralityLoop) {
  // A draws value of 0 marks the tribal case, which makes two draws: any d100, then one in 1..95.
  // Every other case makes one.
  struct Case {
    const char* what;
    TCharacterRecord r;
    int draws;
  } cases[] = {
      {"Human locked to culture 4, born outside every table", Human(4, 300, 3), 1},
      {"Human locked to culture 7", Human(7, 1, 3), 1},
      {"Tribal Human born outside 1..18", Human(1, 40, 3), 0},
      {"race 9", Human(3, 40, 3), 1},
  };
  // Human always sets race 1, so race 9 has to be set here, after the array is built.
  cases[3].r.Race = 9;
  for (auto& c : cases) {
    // Set to 4 so that any morality loop would show by changing it.
    c.r.Morality = 4;
    uint32_t start = c.draws == 0 ? FindState({D(100, 1, 100), D(100, 1, 95)}) : 777;
    TGenerationState s(c.r);
    RandomState = start;
    GenerateDeity(s);
    EXPECT_EQ(c.r.Deity, 0) << c.what;
    EXPECT_EQ(c.r.Morality, 4) << c.what;
    EXPECT_EQ(RandomState, StateAfter(start, c.draws == 0 ? 2 : 1)) << c.what;
  }
}

TEST_F(Deity, LockGivesItsMorality) {
  LockRecord.Deity = 5;  // Morgath: 3..7
  // Two thousand records vary culture 1..7, birthplace 1..199, class 0..6, occupation 0..89 and
  // race 1..9. The lock must win every time, and the morality must land in the lock's range.
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    TCharacterRecord r = Human(static_cast<uint8_t>(1 + seed % 7), 1 + seed % 199,
                               static_cast<uint8_t>(seed % 7), static_cast<int>(seed % 90));
    r.Race = static_cast<uint8_t>(1 + seed % 9);
    TGenerationState s(r);
    // Multiplying by 69069 spreads the starting states instead of running consecutive ones.
    RandomState = seed * 69069u;
    GenerateDeity(s);
    ASSERT_EQ(r.Deity, 5);
    EXPECT_GE(r.Morality, 3);
    EXPECT_LE(r.Morality, 7);
  }
  // A Human no table covers, locked: the lock's deity and its morality.
  TCharacterRecord r = Human(6, 300, 3);
  // Culture 6 at birthplace 300 falls in no table, yet the lock still sets deity 10 and its
  // morality loop runs.
  LockRecord.Deity = 10;
  TGenerationState s(r);
  RandomState = 5;
  GenerateDeity(s);
  EXPECT_EQ(r.Deity, 10);
  EXPECT_GE(r.Morality, 11);
  // A locked code no deity has: kept, and no endless loop.
  LockRecord.Deity = 31;
  r.Morality = 9;
  // The same generation state is driven again, now under the lock on 31. Returning at all shows
  // the loop was not entered.
  GenerateDeity(s);
  EXPECT_EQ(r.Deity, 31);
  EXPECT_EQ(r.Morality, 9);
}

TEST_F(Deity, LockDoesNotChangeTheDrawsBeforeIt) {
  // For each seed, an unlocked run fixes a deity and the state after it. A locked run on the same
  // seed must reach the same deity.
  for (uint32_t seed = 1; seed < 300; ++seed) {
    TCharacterRecord a = Human(3, 40, static_cast<uint8_t>(seed % 7));
    TCharacterRecord b = a;
    TGenerationState sa(a), sb(b);
    RandomState = seed;
    GenerateDeity(sa);
    uint32_t after = RandomState;
    // Locking the deity that the unlocked run chose makes the two runs comparable.
    LockRecord.Deity = a.Deity;
    RandomState = seed;
    GenerateDeity(sb);
    // Cleared at once, so the next seed's first run is unlocked.
    LockRecord.Deity = 0;
    uint32_t lockedState = RandomState;
    EXPECT_EQ(b.Deity, a.Deity);
    // The lock's own loop follows the same draws: the first accepted 3d6
    // after them.
    uint32_t lockedEnd = lockedState;
    // Replays from the unlocked end: 3d6 until the deity accepts it. This must reproduce the
    // locked run's morality and end state, so the locked run drew the same draws before its loop.
    RandomState = after;
    uint16_t morality;
    do {
      morality = RollDice(3, 6, 0);
    } while (!DeityAcceptsMorality(a.Deity, morality));
    EXPECT_EQ(b.Morality, morality);
    EXPECT_EQ(RandomState, lockedEnd);
  }
}
