/*
 * Tests the random pickers that choose instrument, farm-animal, animalcraft and weapon skills,
 * with the flag sets and weapon pick table that record earlier choices. Each test writes the
 * global RandomState before picking, so results repeat from run to run. Golden tests pin exact
 * sequences from seed 0. Sweep tests collect results over thousands of seeds in sets to show which
 * skills or classes can or cannot appear. A picker with nothing left returns 0, and the tests
 * compare RandomState before and after to show it took no draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "GlobalsGuard.h"
#include "model/Random.h"
#include "rules/SkillPickers.h"

namespace {

// Zeroing the whole record with memset leaves every field not set here at 0 before the race,
// culture 3 and edition 2 are filled in.
TCharacterRecord Human() {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Race = 1;
  c.Culture = 3;
  c.Edition = 2;
  return c;
}

}  // namespace

GUARDED_TEST(SkillPickers, GoldenInstrumentAndFarmSequences) {
  TCharacterRecord c = Human();
  TTakenInstrumentFlags instruments{};
  RandomState = 0;
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(RollInstrumentSkill(c, instruments));
  // Eight picks from seed 0 give each of 56..63 once, because the flag set passed back in stops
  // repeats.
  EXPECT_EQ(got, (std::vector<int>{56, 62, 57, 58, 61, 59, 63, 60}));
  // All eight taken: the ninth pick ends at once, without a draw.
  uint32_t before = RandomState;
  EXPECT_EQ(RollInstrumentSkill(c, instruments), 0);
  EXPECT_EQ(RandomState, before);

  TTakenSkillFlags taken{};
  RandomState = 0;
  got.clear();
  for (int i = 0; i < 7; ++i) got.push_back(RollFarmAnimalSkill(c, taken));
  // The same holds for the seven farm-animal skills 354..360.
  EXPECT_EQ(got, (std::vector<int>{354, 360, 355, 358, 356, 357, 359}));
  before = RandomState;
  EXPECT_EQ(RollFarmAnimalSkill(c, taken), 0);
  EXPECT_EQ(RandomState, before);
}

GUARDED_TEST(SkillPickers, GoldenWeaponSkillAndClass) {
  TCharacterRecord c = Human();
  TWeaponPickTable table{};
  RandomState = 0;
  std::vector<int> got;
  // Three class-5 picks. The table passed in records each pick so later picks avoid it.
  for (int i = 0; i < 3; ++i) got.push_back(RollWeaponSkill(5, table, c, true));
  EXPECT_EQ(got, (std::vector<int>{560, 563, 561}));
  // Class k lives at index k-1. PickedSkills holds the picks in order, and PickCount counts them.
  EXPECT_EQ(table[4].PickCount, 3);
  EXPECT_EQ(table[4].PickedSkills[0], 560);
  EXPECT_EQ(table[4].PickedSkills[1], 563);
  EXPECT_EQ(table[4].PickedSkills[2], 561);

  TWeaponPickTable empty{};
  RandomState = 0;  // RandomBelow(13) = 0, then d100 = 4
  EXPECT_EQ(RollWeaponClass(empty, c, true, 0), 1);
  EXPECT_EQ(RandomState, 134775814u);  // exactly two draws
}

// A Peleahn whose whip is already picked: the second whip/net pick has no
// skill left (588 is refused to a Peleahn), so class 10 must not come again.
GUARDED_TEST(SkillPickers, PeleahnSecondWhipPickEnds) {
  TCharacterRecord c = Human();
  c.PrimaryConvocation = 2;
  TWeaponPickTable table{};
  // Records 587 as already picked for class 10, with a count of 1.
  EnterWeaponPicks(table, 10, {587}, 1);
  // The pick with nothing left must return 0 and leave RandomState at 77.
  uint32_t before = RandomState = 77;
  EXPECT_EQ(RollWeaponSkill(10, table, c, true), 0);
  EXPECT_EQ(RandomState, before);
  // Each seed draws a class and a skill in it, then clears that class's row. Only class 10's row
  // keeps its pick from seed to seed.
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    RandomState = seed;
    uint8_t k = RollWeaponClass(table, c, true, 0);
    ASSERT_NE(k, 10) << "seed " << seed;
    ASSERT_NE(RollWeaponSkill(k, table, c, true), 0) << "seed " << seed;
    table[k - 1] = TWeaponPickEntry{};
  }
  // For a non-Peleahn the net is still there.
  c.PrimaryConvocation = 1;
  std::set<int> classes;
  // With convocation 1 the same table must still let some seed draw class 10.
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    RandomState = seed;
    classes.insert(RollWeaponClass(table, c, true, 0));
  }
  EXPECT_TRUE(classes.count(10));
}

GUARDED_TEST(SkillPickers, ExhaustedTableOrBadClassEndsWithoutDrawing) {
  TCharacterRecord c = Human();
  TWeaponPickTable full{};
  // Gives every class a pick count: 5 for classes 6 and 13, 2 for the rest, then 1 for the six
  // classes listed next. With a last argument of 5, both class rolls must find this table used up.
  for (int k = 1; k <= 13; ++k) full[k - 1].PickCount = k == 6 || k == 13 ? 5 : 2;
  for (int k : {1, 2, 3, 4, 9, 12}) full[k - 1].PickCount = 1;
  RandomState = 5;
  EXPECT_EQ(RollWeaponClass(full, c, true, 5), 0);
  EXPECT_EQ(RollWeaponClassVetoed(full, c, true, 5), 0);
  // Both class rolls, and the out-of-range classes 0 and 14 below, end with 0 and leave
  // RandomState at 5.
  EXPECT_EQ(RandomState, 5u);
  TWeaponPickTable table{};
  EXPECT_EQ(RollWeaponSkill(0, table, c, true), 0);
  EXPECT_EQ(RollWeaponSkill(14, table, c, true), 0);
  EXPECT_EQ(RandomState, 5u);
}

GUARDED_TEST(SkillPickers, ClassLimits) {
  TCharacterRecord c = Human();
  // ClassLimit 0 gives class 6 the limit 2; 9 acts as 5.
  TWeaponPickTable table{};
  // Two picks close class 6 under limit 0. With 4 picks and limit 9 it is drawn again, and with 5
  // picks it is closed again.
  table[5].PickCount = 2;
  std::set<int> got;
  for (uint32_t seed = 0; seed < 1500; ++seed) {
    RandomState = seed;
    got.insert(RollWeaponClass(table, c, true, 0));
  }
  EXPECT_FALSE(got.count(6));
  got.clear();
  table[5].PickCount = 4;
  for (uint32_t seed = 0; seed < 1500; ++seed) {
    RandomState = seed;
    got.insert(RollWeaponClass(table, c, true, 9));
  }
  EXPECT_TRUE(got.count(6));
  got.clear();
  table[5].PickCount = 5;
  for (uint32_t seed = 0; seed < 1500; ++seed) {
    RandomState = seed;
    got.insert(RollWeaponClass(table, c, true, 9));
  }
  EXPECT_FALSE(got.count(6));

  // A count above the limit does not refuse the class: the next skill goes
  // into slot 4.
  TWeaponPickTable missiles{};
  EnterWeaponPicks(missiles, 13, {598, 599, 603}, 3);
  bool drawn13 = false;
  // Searches seeds until the vetoed roll draws class 13, showing that three picks don't close it.
  for (uint32_t seed = 0; seed < 500 && !drawn13; ++seed) {
    RandomState = seed;
    drawn13 = RollWeaponClassVetoed(missiles, c, true, 0) == 13;
  }
  EXPECT_TRUE(drawn13);
  // With 598, 599 and 603 already picked, only 600..602 can come back.
  RandomState = 3;
  uint16_t s = RollWeaponSkill(13, missiles, c, true);
  EXPECT_TRUE(s == 600 || s == 601 || s == 602) << s;
  EXPECT_EQ(missiles[12].PickedSkills[3], s);
  EXPECT_EQ(missiles[12].PickCount, 4);
}

GUARDED_TEST(SkillPickers, FullSlotsAcceptWithoutEntering) {
  TCharacterRecord c = Human();
  TWeaponPickTable table{};
  // Five picks fill class 8's slots. Further picks still return class-8 skills but leave the table
  // unchanged byte for byte.
  EnterWeaponPicks(table, 8, {577, 578, 579, 580, 582}, 5);
  TWeaponPickTable before = table;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    RandomState = seed;
    uint16_t s = RollWeaponSkill(8, table, c, true);
    EXPECT_GE(s, 577);
    EXPECT_LE(s, 582);
  }
  EXPECT_EQ(std::memcmp(&before, &table, sizeof table), 0);
}

GUARDED_TEST(SkillPickers, ClassRulesAndVetoes) {
  TCharacterRecord c = Human();
  std::set<int> plainParent, vetoedChar, vetoedPeleahn;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    TWeaponPickTable t{};
    RandomState = seed;
    // The same seed feeds both rolls, so the two sets differ only by the boolean argument and the
    // veto.
    plainParent.insert(RollWeaponClass(t, c, false, 0));
    RandomState = seed;
    vetoedChar.insert(RollWeaponClassVetoed(t, c, true, 0));
  }
  // With false, classes 1 and 2 never appear for this human while 4 does; the vetoed roll with
  // true drops 4 but allows 1.
  EXPECT_FALSE(plainParent.count(1));
  EXPECT_FALSE(plainParent.count(2));  // neither Tribal nor occupation 75
  EXPECT_TRUE(plainParent.count(4));
  EXPECT_FALSE(vetoedChar.count(4));
  EXPECT_TRUE(vetoedChar.count(1));

  c.PrimaryConvocation = 2;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    TWeaponPickTable t{};
    RandomState = seed;
    vetoedPeleahn.insert(RollWeaponClassVetoed(t, c, true, 0));
  }
  // Convocation 2 vetoes classes 1, 3, 4, 7 and 11, while class 2 stays reachable.
  for (int k : {1, 3, 4, 7, 11}) EXPECT_FALSE(vetoedPeleahn.count(k)) << k;
  EXPECT_TRUE(vetoedPeleahn.count(2));  // d100 <= 20 for a Peleahn
}

// Each row sets the fields that steer the choice and sweeps 3000 seeds on a fresh table for one
// class. The set seen must equal the allowed set exactly, so a missing skill fails just as a
// forbidden one does.
GUARDED_TEST(SkillPickers, WeaponSkillTests) {
  struct Case {
    const char* what;
    uint8_t race, culture, socialClassRoll, deity, convocation;
    int16_t occupation;
    int weaponClass;
    std::set<int> allowed;
  } cases[] = {
      {"flails never 583", 1, 3, 0, 0, 0, 0, 9, {584, 585, 586}},
      {"noble feudal human shields", 1, 3, 6, 0, 0, 0, 4, {555, 556, 557, 558, 559}},
      {"common shields", 1, 3, 0, 0, 0, 0, 4, {555, 556, 558, 559}},
      {"khuzdul bows", 3, 3, 0, 0, 0, 0, 13, {598, 601, 602, 603}},
      {"naveh blowgun", 3, 3, 0, 6, 0, 0, 13, {598, 600, 601, 602, 603}},
      {"peleahn missiles", 1, 3, 0, 0, 2, 0, 13, {598, 599, 601, 602}},
      {"peleahn axes", 1, 3, 0, 0, 2, 0, 8, {577, 578, 579, 580, 582}},
      {"tribal spears", 1, 1, 0, 0, 0, 75, 11, {589, 590, 591, 592}},
      {"feudal noble spears", 1, 3, 6, 0, 0, 0, 11, {589, 590, 591, 593}},
      {"tribal swords", 1, 1, 0, 0, 0, 0, 6, {564, 565, 566, 567, 568, 569, 570, 571, 572}},
      {"khuzdul swords", 3, 3, 0, 0, 0, 0, 6, {564, 565, 567, 568, 570, 571, 572}},
  };
  for (const auto& k : cases) {
    TCharacterRecord c = Human();
    c.Race = k.race;
    c.Culture = k.culture;
    c.SocialClassRoll = k.socialClassRoll;
    c.Deity = k.deity;
    c.PrimaryConvocation = k.convocation;
    c.Occupation = k.occupation;
    std::set<int> got;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
      TWeaponPickTable t{};
      RandomState = seed;
      got.insert(RollWeaponSkill(static_cast<uint8_t>(k.weaponClass), t, c, true));
    }
    EXPECT_EQ(got, k.allowed) << k.what;
  }
}

GUARDED_TEST(SkillPickers, SindarinSwords) {
  TCharacterRecord c = Human();
  c.Race = 2;
  int longknife = 0;
  const int runs = 2000;
  for (uint32_t seed = 0; seed < runs; ++seed) {
    TWeaponPickTable t{};
    // Seeds are the multiples of 7919 below 2000 x 7919.
    RandomState = seed * 7919u;
    uint16_t s = RollWeaponSkill(6, t, c, true);
    EXPECT_NE(s, 566);
    if (s == 564) ++longknife;
  }
  // Race 2 never gets 566, and at least three quarters of its class-6 picks must be 564 (longknife
  // x 4 >= runs x 3).
  EXPECT_GE(longknife * 4, runs * 3);
}

GUARDED_TEST(SkillPickers, AnimalcraftAndBirdsOfPrey) {
  TCharacterRecord c = Human();
  std::set<int> got;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    TTakenSkillFlags taken{};
    RandomState = seed;
    int birds = 0;
    for (int i = 0; i < 15; ++i) {
      uint16_t s = RollAnimalcraftSkill(c, taken);
      // 361 is never returned; a bird skill from 375..378 comes instead, at most once per flag
      // set.
      ASSERT_NE(s, 361);
      if (s >= 375 && s <= 378) ++birds;
      got.insert(s);
    }
    EXPECT_LE(birds, 1);
    // 367, 370 and 371 are not for this human; the other 15 are now taken.
    uint32_t before = RandomState;
    EXPECT_EQ(RollAnimalcraftSkill(c, taken), 0);
    EXPECT_EQ(RandomState, before);
  }
  EXPECT_FALSE(got.count(367));
  EXPECT_FALSE(got.count(370));
  EXPECT_FALSE(got.count(371));
  for (int s : {375, 376, 377, 378}) EXPECT_TRUE(got.count(s)) << s;

  // Farm animals and Animalcraft share one flag set.
  TTakenSkillFlags taken{};
  RandomState = 11;
  std::set<int> farm;
  // Farm picks set flags in the shared set, so no later animalcraft pick returns one of them.
  for (int i = 0; i < 7; ++i) farm.insert(RollFarmAnimalSkill(c, taken));
  for (int i = 0; i < 8; ++i) {
    uint16_t s = RollAnimalcraftSkill(c, taken);
    EXPECT_FALSE(farm.count(s)) << s;
  }
}

GUARDED_TEST(SkillPickers, BirdOfPreyBands) {
  // Find a state whose first draw gives 361, then check the bands of the d100.
  TCharacterRecord c = Human();
  int found = 0;
  for (uint32_t seed = 0; seed < 5000 && found < 40; ++seed) {
    RandomState = seed;
    // Replays the picker's own draws: a RandomBelow(18) result of 7 selects 361, and the next draw
    // is the d100 that chooses the bird.
    uint32_t draw = RandomBelow(18);
    if (draw != 7) continue;
    uint32_t d = RandomBelow(100) + 1;
    ++found;
    for (int16_t occ : {int16_t{0}, int16_t{36}}) {
      c.Occupation = occ;
      TTakenSkillFlags taken{};
      RandomState = seed;
      uint16_t s = RollAnimalcraftSkill(c, taken);
      // Occupation 36 splits the d100 into quarters, and other occupations split it at 30, 60 and
      // 90. For example, a d100 of 55 gives 377 for occupation 36 and 376 otherwise.
      int band = occ == 36 ? (d <= 25   ? 375
                              : d <= 50 ? 376
                              : d <= 75 ? 377
                                        : 378)
                           : (d <= 30   ? 375
                              : d <= 60 ? 376
                              : d <= 90 ? 377
                                        : 378);
      EXPECT_EQ(s, band) << "seed " << seed << " d100 " << d;
      // The flag at index 361-354 is set even though a bird skill was returned.
      EXPECT_EQ(taken[361 - 354], 1);
    }
  }
  // Requires enough matching seeds for the band checks to count.
  EXPECT_GT(found, 10);
}
