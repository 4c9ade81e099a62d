/*
 * Tests step 32 (OpenParentOccupationSkills), step 33 (OpenOccupationSkills) and
 * RunOccupationSkillRow by running them on a zeroed TCharacterRecord wrapped in a TGenerationState
 * and reading back each skill's OpeningMultiplier. The draws are pinned by setting the global
 * RandomState before each step, and SeedsWithFirstDraw finds seeds whose first draw falls in a
 * chosen arm. Weapon picks are read from s.WeaponPickTable, where index 0 holds step 32's entries
 * and index 1 holds step 33's. The last two tests run longer stretches of steps through RunSteps
 * and compare the whole set of opened skills.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "generation/OccupationSkillTable.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Languages.h"
#include "rules/Skills.h"

namespace {

// memset zeroes every field of the record, including skills, occupations and convocations, so each
// test sets only what it needs; all 14 attributes roll 12, so only race and culture vary between
// calls.
TCharacterRecord Character(uint8_t race = 1, uint8_t culture = 3) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Edition = 2;
  c.PlayerCharacter = 1;
  c.Race = race;
  c.Sex = 1;
  c.Culture = culture;
  c.Nation = 2;
  c.SocialClass = 2;
  for (int n = 1; n <= 14; ++n) c.Attribute(n).Roll = 12;
  return c;
}

class OccupationSkills : public DefaultGlobalsTest {};

// The skills known after the steps, with their multipliers.
std::vector<std::pair<int, int>> Opened(const TCharacterRecord& c) {
  std::vector<std::pair<int, int>> out;
  for (int n = 1; n <= kSkillCount; ++n)
    if (c.Skill(n).OpeningMultiplier != 0) out.emplace_back(n, c.Skill(n).OpeningMultiplier);
  return out;
}

int Oml(const TCharacterRecord& c, int skill) { return c.Skill(skill).OpeningMultiplier; }

// States whose first RandomBelow(n) is `value`.
std::vector<uint32_t> SeedsWithFirstDraw(uint32_t n, uint32_t value, std::size_t count) {
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 0; seeds.size() < count; ++seed) {
    RandomState = seed;
    if (RandomBelow(n) == value) seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace

// Row 1 in step 32 gives 352 at 2 and 420 at 1, and step 33 then raises them to 4 and 2 and adds
// 386 at 3, so the later step lifts a multiplier.
TEST_F(OccupationSkills, BothStepsKeepTheHigherMultiplier) {
  TCharacterRecord c = Character();
  c.ParentOccupation = 1;
  TGenerationState s(c);
  RandomState = 1;
  OpenParentOccupationSkills(s);
  EXPECT_EQ(Oml(c, 352), 2);
  EXPECT_EQ(Oml(c, 420), 1);
  c.Occupation = 1;
  OpenOccupationSkills(s);
  EXPECT_EQ(Oml(c, 352), 4);
  EXPECT_EQ(Oml(c, 386), 3);
  EXPECT_EQ(Oml(c, 420), 2);
  // Each step draws its farm animal from its own flags.
  int farm = 0;
  // Each step picks one farm animal among 354 to 360, so there are one or two animals depending on
  // whether both picks agree.
  for (int n = 354; n <= 360; ++n) farm += Oml(c, n) != 0;
  EXPECT_GE(farm, 1);
  EXPECT_LE(farm, 2);

  // The same the other way round: step 33 first does not lower anything.
  TCharacterRecord d = Character();
  d.Occupation = 1;
  d.ParentOccupation = 1;
  TGenerationState t(d);
  OpenOccupationSkills(t);
  OpenParentOccupationSkills(t);
  // Running step 33 first still leaves 352 at 4: the lower multiplier from step 32 does not
  // overwrite the higher one.
  EXPECT_EQ(Oml(d, 352), 4);
}

TEST_F(OccupationSkills, D100Bands) {
  struct {
    uint32_t draw;
    int skill;
  } cases[] = {{68, 357}, {69, 358}, {0, 357}, {99, 358}};
  for (const auto& k : cases) {
    for (uint32_t seed : SeedsWithFirstDraw(100, k.draw, 3)) {
      TCharacterRecord c = Character();
      c.Occupation = 150;
      TGenerationState s(c);
      RandomState = seed;
      OpenOccupationSkills(s);
      EXPECT_EQ(Oml(c, k.skill), 4) << "d100 " << k.draw + 1;
      // The two skills summing to 4 shows that exactly one arm opened, while 417 at 3 lies outside
      // the roll.
      EXPECT_EQ(Oml(c, 357) + Oml(c, 358), 4);
      EXPECT_EQ(Oml(c, 417), 3);
    }
  }
}

TEST_F(OccupationSkills, ThreeDifferentCrafts) {
  const std::set<int> crafts = {383, 384, 385, 390, 391, 393, 394, 396, 397, 400,
                                401, 405, 408, 412, 413, 415, 416, 419, 421};
  std::set<int> seen;
  // 300 seeds in both steps for row 37: every step opens exactly three different crafts, and over
  // all runs each of the 19 crafts turns up at least once.
  for (uint32_t seed = 0; seed < 300; ++seed) {
    for (TOccStep step : {TOccStep::Parent, TOccStep::Own}) {
      TCharacterRecord c = Character();
      c.Occupation = 37;
      c.ParentOccupation = 37;
      TGenerationState s(c);
      RandomState = seed;
      RunOccupationSkillRow(s, step);
      int count = 0;
      for (int craft : crafts) {
        if (Oml(c, craft) == 0) continue;
        ++count;
        seen.insert(craft);
        // Step 33 opens the crafts at 3, and step 32 opens each one at the craft's own
        // SkillMultiplier.
        const int expected = step == TOccStep::Own ? 3 : SkillMultiplier(craft, c);
        EXPECT_EQ(Oml(c, craft), expected) << craft;
      }
      EXPECT_EQ(count, 3) << "seed " << seed;
      EXPECT_EQ(Oml(c, 353), step == TOccStep::Own ? 2 : 1);
      EXPECT_EQ(Oml(c, 261), 1);  // native script of nation 2
    }
  }
  EXPECT_EQ(seen, crafts);
}

TEST_F(OccupationSkills, ShekPvarByConvocation) {
  TCharacterRecord c = Character();
  c.Occupation = 36;
  c.PrimaryConvocation = 2;
  TGenerationState s(c);
  OpenOccupationSkills(s);
  // With PrimaryConvocation 2, step 33 opens the convocation arm's skills on top of the common
  // ones, including the script 262 and 55 at 4.
  EXPECT_EQ(Oml(c, 353), 3);
  EXPECT_EQ(Oml(c, 386), 4);
  EXPECT_EQ(Oml(c, 403), 1);
  EXPECT_EQ(Oml(c, 419), 1);
  EXPECT_EQ(Oml(c, 262), 1);
  EXPECT_EQ(Oml(c, 55), 4);

  // Step 32 selects by the parent's convocation and opens no script of it.
  TCharacterRecord p = Character();
  p.ParentOccupation = 36;
  p.ParentConvocation = 2;
  // The primary convocation is set to 5 to show that step 32 selects by ParentConvocation (2)
  // alone.
  p.PrimaryConvocation = 5;
  TGenerationState t(p);
  OpenParentOccupationSkills(t);
  EXPECT_EQ(Oml(p, 353), 1);
  EXPECT_EQ(Oml(p, 386), 3);
  EXPECT_EQ(Oml(p, 262), 0);
  EXPECT_EQ(Oml(p, 55), 0);
  EXPECT_EQ(Oml(p, 9), 0);  // not the Odivshe arm

  // Convocation 0 and 7 have no arm.
  for (uint8_t conv : {0, 7}) {
    TCharacterRecord n = Character();
    n.Occupation = 36;
    n.PrimaryConvocation = conv;
    TGenerationState u(n);
    OpenOccupationSkills(u);
    // Without an arm only the row's common part opens: 55 at 4, the nation's script 261, 392 at 4
    // and 402 at 2.
    EXPECT_EQ(Opened(n), (std::vector<std::pair<int, int>>{{55, 4}, {261, 1}, {392, 4}, {402, 2}}))
        << int(conv);
  }
}

TEST_F(OccupationSkills, CodesWithoutARowOpenNothing) {
  // Codes without a parent row, including 0 and negative codes, open nothing, and RandomState
  // staying at 5 shows that no draw was taken.
  for (int16_t code : {0, 17, 85, 86, 100, 166, 167, 240, 288, 289, 290, -3}) {
    TCharacterRecord c = Character();
    c.ParentOccupation = code;
    TGenerationState s(c);
    RandomState = 5;
    OpenParentOccupationSkills(s);
    EXPECT_TRUE(Opened(c).empty()) << code;
    EXPECT_EQ(RandomState, 5u) << code;
  }
  for (int16_t code : {0, 17, 20, 100, 231, 250, 290, 1000}) {
    TCharacterRecord c = Character();
    c.Occupation = code;
    TGenerationState s(c);
    OpenOccupationSkills(s);
    EXPECT_TRUE(Opened(c).empty()) << code;
  }
  // 288 and 289 exist for the own occupation (as 85 and 86).
  TCharacterRecord c = Character();
  c.Occupation = 289;
  c.Sex = 2;
  TGenerationState s(c);
  OpenOccupationSkills(s);
  // Row 289 reuses 86's own-occupation row, and with Sex 2 it opens exactly these four skills.
  EXPECT_EQ(Opened(c), (std::vector<std::pair<int, int>>{{53, 4}, {54, 4}, {399, 1}, {560, 4}}));
  // 20 and 250 exist for the parent only.
  TCharacterRecord p = Character();
  p.ParentOccupation = 250;
  TGenerationState t(p);
  OpenParentOccupationSkills(t);
  // Parent code 250 shares row 20 and opens only 560, at 3.
  EXPECT_EQ(Opened(p), (std::vector<std::pair<int, int>>{{560, 3}}));
}

// A Peleahn whose parent was a weaponcrafter: five weapon picks for the
// character in step 32, where a second whip/net pick would find no skill.
TEST_F(OccupationSkills, PeleahnWeaponcrafterParentEnds) {
  int whips = 0;
  // 6000 seeds whose first RandomBelow(22) is 20 all take the 419 arm, and every one must end with
  // exactly five picks in step 32's table.
  for (uint32_t seed : SeedsWithFirstDraw(22, 20, 6000)) {  // the arm of 419
    TCharacterRecord c = Character();
    c.ParentOccupation = 7;
    c.Occupation = 34;
    c.PrimaryConvocation = 2;
    TGenerationState s(c);
    RandomState = seed;
    OpenParentOccupationSkills(s);
    ASSERT_EQ(Oml(c, 408), 1) << "seed " << seed;
    const TWeaponPickTable& t = s.WeaponPickTable[0];
    int picks = 0;
    for (const TWeaponPickEntry& e : t) picks += e.PickCount;
    ASSERT_EQ(picks, 5) << "seed " << seed;
    // Entry 9 may hold at most one pick, and 588, 581 and 603 never open in this setup.
    ASSERT_LE(t[9].PickCount, 1) << "seed " << seed;
    EXPECT_EQ(Oml(c, 588), 0);
    EXPECT_EQ(Oml(c, 581), 0);
    EXPECT_EQ(Oml(c, 603), 0);
    whips += Oml(c, 587) != 0;
  }
  // At least one seed must reach 587, so the whip pick that does happen is actually taken.
  EXPECT_GT(whips, 0);
}

TEST_F(OccupationSkills, TribalWorkerSkipsTheFarm) {
  std::set<int> crafts;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    TCharacterRecord c = Character(1, 1);
    c.Occupation = 7;
    TGenerationState s(c);
    RandomState = seed;
    // The first draw is recorded and RandomState is then reset, so the step runs from the same
    // seed; the 22 distinct indices only show that these seeds cover every first draw.
    uint32_t index = RandomBelow(22);
    RandomState = seed;
    OpenOccupationSkills(s);
    // A culture 1 worker opens neither 352 nor 386, while the culture 3 worker below opens 352 at
    // 3.
    EXPECT_EQ(Oml(c, 352), 0);
    EXPECT_EQ(Oml(c, 386), 0);
    crafts.insert(static_cast<int>(index));
  }
  EXPECT_EQ(crafts.size(), 22u);
  TCharacterRecord f = Character(1, 3);
  f.Occupation = 7;
  TGenerationState s(f);
  OpenOccupationSkills(s);
  EXPECT_EQ(Oml(f, 352), 3);
}

TEST_F(OccupationSkills, ActingAndSeamanshipByEdition) {
  struct {
    uint8_t edition;
    int acting, seamanship;
  } cases[] = {{1, 351, 6}, {2, 51, 411}, {3, 0, 0}, {0, 0, 0}};
  for (const auto& k : cases) {
    for (int16_t code : {15, 18}) {
      TCharacterRecord c = Character();
      c.Edition = k.edition;
      c.Occupation = code;
      TGenerationState s(c);
      OpenOccupationSkills(s);
      for (int skill : {351, 6, 51, 411}) {
        // Only row 18 opens acting, at 3, and only row 15 opens seamanship, at 4; each of the four
        // skills must be 0 in every other combination.
        const int expected = skill == k.acting && code == 18       ? 3
                             : skill == k.seamanship && code == 15 ? 4
                                                                   : 0;
        EXPECT_EQ(Oml(c, skill), expected)
            << "edition " << int(k.edition) << " code " << code << " skill " << skill;
      }
    }
  }
}

TEST_F(OccupationSkills, RidingOnlyWithHorses) {
  int withHorses = 0;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    TCharacterRecord c = Character();
    c.Occupation = 9;
    TGenerationState s(c);
    RandomState = seed;
    OpenOccupationSkills(s);
    // Horses count as present when 354 has a skill base after the step; riding (554) opens at 2
    // only then.
    const bool horses = c.Skill(354).SkillBase != 0;
    EXPECT_EQ(Oml(c, 554), horses ? 2 : 0) << seed;
    withHorses += horses;
  }
  EXPECT_GT(withHorses, 0);
  // Horses known before count as well.
  TCharacterRecord c = Character();
  c.Occupation = 9;
  // Opening 354 before the step counts as having horses even if the step does not open them.
  OpenSkill(354, 1, c);
  TGenerationState s(c);
  OpenOccupationSkills(s);
  EXPECT_EQ(Oml(c, 554), 2);
}

TEST_F(OccupationSkills, TableEntries) {
  for (uint32_t seed = 0; seed < 200; ++seed) {
    // Row 84: step 33 sets the clubs to 2 with only 573 entered, so the
    // vetoed pick never adds another club.
    TCharacterRecord c = Character();
    c.Occupation = 84;
    c.ParentOccupation = 84;
    TGenerationState s(c);
    RandomState = seed;
    OpenOccupationSkills(s);
    // Index 1 is step 33's table and entry 6 is the clubs: two picks counted but only one skill
    // entered, so the remaining slot stays 0.
    const TWeaponPickEntry& clubs = s.WeaponPickTable[1][6];
    EXPECT_EQ(clubs.PickCount, 2);
    EXPECT_EQ(clubs.PickedSkills[0], 573);
    EXPECT_EQ(clubs.PickedSkills[1], 0);
    for (int mace : {574, 575, 576}) EXPECT_EQ(Oml(c, mace), 0);
    RandomState = seed;
    OpenParentOccupationSkills(s);
    // Step 32 for the same row can leave between one and two club picks.
    EXPECT_LE(s.WeaponPickTable[0][6].PickCount, 2);
    EXPECT_GE(s.WeaponPickTable[0][6].PickCount, 1);

    // Row 82, step 33: riding is entered although not opened, so no riding
    // pick comes.
    TCharacterRecord k = Character();
    k.Occupation = 82;
    TGenerationState t(k);
    RandomState = seed;
    OpenOccupationSkills(t);
    // Entry 2 counts one pick in step 33 for riding, yet 554 stays unopened.
    EXPECT_EQ(t.WeaponPickTable[1][2].PickCount, 1);
    EXPECT_EQ(Oml(k, 554), 0);

    // Row 73 counts three missile weapons; the vetoed pick may add a fourth.
    TCharacterRecord m = Character();
    m.Occupation = 73;
    TGenerationState u(m);
    RandomState = seed;
    OpenOccupationSkills(u);
    // Entry 12 holds the missile weapons; the third skill entered is always 603.
    const TWeaponPickEntry& missiles = u.WeaponPickTable[1][12];
    EXPECT_GE(missiles.PickCount, 3);
    EXPECT_EQ(missiles.PickedSkills[2], 603);
  }

  // Row 191: the unarmed entry belongs to step 33 only.
  TCharacterRecord c = Character();
  c.Occupation = 191;
  c.ParentOccupation = 191;
  TGenerationState s(c);
  RandomState = 3;
  OpenParentOccupationSkills(s);
  // Step 32 leaves the unarmed entry (index 0) empty, while step 33 records one pick with 552
  // entered first.
  EXPECT_EQ(s.WeaponPickTable[0][0].PickCount, 0);
  OpenOccupationSkills(s);
  EXPECT_EQ(s.WeaponPickTable[1][0].PickCount, 1);
  EXPECT_EQ(s.WeaponPickTable[1][0].PickedSkills[0], 552);
}

TEST_F(OccupationSkills, PriestLanguagesAtKinship) {
  TCharacterRecord c = Character();
  c.PrimaryLanguage = 111;
  // The native tongue 111 is opened with 10 before the steps, so kinship is measured against it.
  OpenSkill(111, 10, c);
  c.Deity = 6;
  c.Occupation = 76;
  c.ParentOccupation = 76;
  TGenerationState s(c);
  OpenParentOccupationSkills(s);
  // Step 32 opens the priest language 106 at its kinship with 111, and opens the script 263 at 1.
  EXPECT_EQ(Oml(c, 106), LanguageKinship(111, 106));
  EXPECT_EQ(Oml(c, 263), 1);
  OpenOccupationSkills(s);
  // After step 33, 106 reads 1 and 551 reads 6, and 395 opens at 2 because deity 6 falls inside
  // 1..10.
  EXPECT_EQ(Oml(c, 106), 1);
  EXPECT_EQ(Oml(c, 551), 6);
  EXPECT_EQ(Oml(c, 395), 2);  // Deity 1..10

  // A drawn language opens at the kinship with the native tongue.
  for (uint32_t seed = 0; seed < 200; ++seed) {
    TCharacterRecord d = Character();
    d.PrimaryLanguage = 111;
    OpenSkill(111, 10, d);
    d.Occupation = 50;
    TGenerationState t(d);
    RandomState = seed;
    OpenOccupationSkills(t);
    int foreign = 0;
    for (int l = 101; l <= 135; ++l) {
      if (l == 111 || Oml(d, l) == 0) continue;
      ++foreign;
      EXPECT_EQ(Oml(d, l), LanguageKinship(111, l)) << l;
    }
    // Row 50 draws exactly one language other than the native 111 from 101 to 135, at that
    // language's kinship with 111.
    EXPECT_EQ(foreign, 1) << seed;
  }
}

// From one seed, the skills (with their multipliers) that steps 27-33 open
// for a few parent and own occupations of each culture.
TEST_F(OccupationSkills, FixedSeedSkillsOfEachCulture) {
  struct {
    uint8_t culture, race, nation;
    int16_t parent, occupation;
    uint8_t militia;
    const char* skills;
  } cases[] = {
      {1, 1, 1, 83, 7, 0,
       "2:4 4:4 8:4 10:4 52:4 53:3 71:2 72:3 73:3 74:1 126:10 390:3 391:1 393:3 397:2 413:3 415:3 "
       "417:2 420:2 551:5 552:3 560:4 561:3 574:4 588:1 591:4 598:3"},
      {1, 1, 1, 1, 150, 0,
       "2:4 4:4 8:4 10:4 52:4 53:3 71:2 72:3 73:3 74:1 126:10 352:2 357:4 386:3 390:3 393:3 413:3 "
       "415:1 417:3 420:2 551:5 552:3 560:4 591:4 598:3"},
      {2, 1, 6, 63, 15, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 119:10 386:3 390:5 393:2 409:2 411:4 "
       "412:2 413:2 420:2 551:5 552:3 560:3 561:3 573:4"},
      {2, 1, 6, 7, 40, 0,
       "2:4 3:4 4:4 8:3 10:4 52:4 53:5 54:4 58:3 71:2 72:3 73:4 74:1 119:10 266:1 352:2 386:3 "
       "390:2 393:2 398:1 403:1 405:1 413:2 415:1 420:1 551:5 552:3 561:3"},
      {3, 1, 3, 16, 37, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 111:10 261:1 353:2 385:3 386:3 390:2 "
       "393:3 395:1 400:3 403:2 413:2 551:5 552:3 561:3 573:4 582:3 587:1"},
      {3, 1, 3, 77, 36, 0,
       "2:4 3:2 4:4 8:3 10:4 52:4 53:3 54:3 55:4 63:1 71:2 72:3 73:3 74:1 111:10 261:1 262:1 353:3 "
       "386:4 390:2 392:4 393:2 395:1 399:1 402:2 403:1 408:1 413:2 419:1 551:5 552:3 554:1 555:3 "
       "560:3 561:3 578:3 588:1 590:3 594:2"},
      {4, 1, 4, 84, 76, 0,
       "2:4 4:4 8:3 10:4 52:4 53:4 54:3 55:4 71:3 72:4 73:3 74:4 108:2 111:10 259:1 261:1 386:3 "
       "387:2 388:2 390:2 392:3 393:2 395:3 397:1 399:2 408:2 413:2 417:1 420:1 551:6 552:4 555:4 "
       "560:4 561:3 571:4 573:4 578:3"},
      {4, 1, 4, 33, 48, 1,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 111:10 257:1 261:1 353:1 384:2 386:3 "
       "387:3 390:2 392:1 393:2 396:1 397:3 402:1 405:1 408:1 413:2 551:5 552:3 558:4 560:4 561:3 "
       "591:4 594:3"},
      {5, 1, 8, 60, 23, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 104:1 111:10 254:1 257:1 261:1 384:1 "
       "386:3 387:3 390:2 393:2 402:2 409:1 411:1 412:1 413:2 420:1 551:5 552:3 561:3 574:4"},
      {5, 1, 8, 36, 44, 0,
       "2:4 3:3 4:4 8:3 10:4 52:4 53:4 54:3 58:2 71:4 72:4 73:3 74:1 110:1 111:10 261:1 352:2 "
       "363:1 386:3 387:3 388:1 390:2 392:1 393:2 395:4 396:1 399:1 402:1 408:2 413:2 417:1 551:5 "
       "552:3 558:4 561:3 576:5 578:4"},
      {6, 2, 0, 36, 22, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 104:1 124:10 261:1 267:1 352:2 363:1 "
       "386:3 388:1 390:2 392:4 393:2 396:1 402:2 408:1 413:2 417:1 551:5 552:3 561:3"},
      {6, 2, 0, 150, 59, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 124:10 267:1 353:3 357:1 386:3 390:2 "
       "393:2 396:3 408:4 413:2 417:1 420:1 551:5 552:3 561:3"},
      {7, 3, 0, 7, 54, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 117:10 352:2 386:3 390:2 393:2 398:1 "
       "403:4 405:2 413:2 415:1 419:2 420:1 551:5 552:3 561:3"},
      {7, 3, 0, 47, 74, 0,
       "2:4 4:4 8:3 10:4 52:4 53:3 54:3 71:2 72:3 73:3 74:1 117:10 266:1 386:3 390:2 393:2 397:1 "
       "398:1 403:2 405:1 408:1 413:2 419:2 421:2 551:5 552:4 555:4 561:3 565:5 568:5 570:4 571:4"},
  };
  // Every case shares seed 2024, SocialClass 3, convocations 2 and 4 and deity 4, so any change to
  // the order or number of draws in these steps changes the strings.
  for (const auto& k : cases) {
    TCharacterRecord c = Character(k.race, k.culture);
    c.Nation = k.nation;
    c.SocialClass = 3;
    c.ParentOccupation = k.parent;
    c.Occupation = k.occupation;
    c.PrimaryConvocation = 2;
    c.ParentConvocation = 4;
    c.Deity = 4;
    TGenerationState s(c);
    RandomState = 2024;
    // RunSteps runs from the common skills step through step 33, so the expected strings also
    // include the skills opened before the occupation steps.
    RunSteps(s, OpenCommonSkills, OpenOccupationSkills);
    std::string got;
    for (const auto& [skill, oml] : Opened(c))
      got.append(got.empty() ? "" : " ")
          .append(std::to_string(skill))
          .append(":")
          .append(std::to_string(oml));
    EXPECT_EQ(got, k.skills) << "culture " << int(k.culture) << " parent " << k.parent
                             << " occupation " << k.occupation;
    // Only the culture 4 case with parent 33 and occupation 48 expects militia duty.
    EXPECT_EQ(c.MilitiaDuty, k.militia);
  }
}

// Every code, for characters of every race, culture, convocation and deity,
// through both steps and the mastery levels: the steps end, open only
// skills that exist and never raise an error.
TEST_F(OccupationSkills, EveryRowRunsForEveryKindOfCharacter) {
  std::vector<int> codes = OccupationSkillCodes();
  // Code 0 is added to the row codes so that a character with no occupation also runs.
  codes.push_back(0);
  uint32_t seed = 1;
  for (int code : codes) {
    for (uint8_t race = 1; race <= 8; ++race) {
      // Each field is derived from the code and race; for code 37 and race 1 the character gets
      // culture 4, nation 2, edition 1, sex 2, convocation 6 and deity 19.
      TCharacterRecord c = Character(race, static_cast<uint8_t>(1 + (code + race) % 5));
      c.Nation = static_cast<uint8_t>(1 + (code % 9));
      c.Edition = static_cast<uint8_t>(1 + (code + race) % 2);
      c.Sex = static_cast<uint8_t>(1 + race % 2);
      c.Occupation = static_cast<int16_t>(code);
      // The parent code is picked from the same list at (code * 7 + race) modulo its size, so it
      // is always a code with a row, or 0.
      c.ParentOccupation = static_cast<int16_t>(codes[(code * 7 + race) % codes.size()]);
      c.PrimaryConvocation = static_cast<uint8_t>((code + race) % 8);
      c.ParentConvocation = static_cast<uint8_t>(race % 8);
      c.Deity = static_cast<uint8_t>((code * 3 + race) % 31);
      c.SocialClassRoll = static_cast<uint8_t>(race % 7);
      TGenerationState s(c);
      // Each run gets a fresh seed from a counter times 2654435761, which wraps in uint32_t.
      RandomState = seed++ * 2654435761u;
      ASSERT_NO_THROW(RunSteps(s, OpenCommonSkills, ComputeMasteryLevels))
          << "code " << code << " race " << int(race);
      for (const auto& [skill, oml] : Opened(c)) {
        // Any opened skill numbered 552 to 750 must be at most 603, and every opened skill must
        // have a name.
        if (skill >= 552 && skill <= 750) {
          EXPECT_LE(skill, 603) << "code " << code;
        }
        EXPECT_FALSE(SkillName(skill).empty()) << "skill " << skill << " code " << code;
      }
    }
  }
}
