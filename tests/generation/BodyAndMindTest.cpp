/*
 * Drives the body-and-mind generation steps (medical traits, their attribute effects, appearance,
 * psyche traits and attribute rolls) in two ways. Some tests use seeds steered so each draw lands
 * in a chosen range. Others sweep thousands of plain seeds to check rules that must hold for any
 * roll. A steered case sets RandomState to the state FindState returns, runs one step on a record
 * built by Character, and checks the stored fields. It also checks that RandomState equals
 * StateAfter for exactly the listed number of draws, so a step that takes an extra draw or skips
 * one fails even when its output looks right.
 */
#include <gtest/gtest.h>

#include <set>

#include "DrawSearch.h"
#include "GlobalsGuard.h"
#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "model/ConfigRecord.h"
#include "rules/MindTables.h"

namespace {

// Builds a zeroed record with only the fields these steps read set. SocialClassRoll is fixed at 3
// and Edition at 1 unless a test overrides them.
TCharacterRecord Character(uint8_t race, uint8_t sex, uint8_t culture = 3, uint8_t pc = 0) {
  TCharacterRecord r{};
  r.Race = race;
  r.Sex = sex;
  r.Culture = culture;
  r.SocialClassRoll = 3;
  r.PlayerCharacter = pc;
  r.Edition = 1;
  return r;
}

// Switches all seven medical options in the global Config together, so a case never runs with a
// mix left over from an earlier case.
void AllMedicalOptions(uint8_t on) {
  Config.optAlcoholism = on;
  Config.optDeformedpart = on;
  Config.optDrugaddiction = on;
  Config.optGeneticthrowback = on;
  Config.optHemophilia = on;
  Config.optLycanthropy = on;
  Config.optOrgandefect = on;
}

class BodyAndMind : public GuardedGlobalsTest {
 protected:
  // Every test starts with all medical options on; MedicalPaths resets them per case and turns
  // them off for player characters.
  void SetUp() override { AllMedicalOptions(1); }
};

}  // namespace

// Steered paths through the medical step: the entries it stores and the
// number of draws it takes.
TEST_F(BodyAndMind, MedicalPaths) {
  // Each case lists the draws the medical step should consume, in order, and the entries it should
  // store as Code, Location, Detail. An empty expected list means the draws must leave the trait
  // list empty.
  struct Case {
    const char* what;
    uint8_t race, sex, pc;
    std::initializer_list<DrawSpec> draws;
    std::vector<TMedicalTrait> expected;
  } cases[] = {
      {"200 then two 255 leaves no entry",
       1,
       1,
       0,
       {D(1000, 611, 650), D(1000, 651, 1000), D(1000, 651, 1000)},
       {}},
      {"a refused Scars draws its location before the refusal",
       1,
       1,
       0,
       {D(1000, 611, 650), D(1000, 521, 570), D(100, 1, 5), D(1000, 521, 570), D(100, 44, 52),
        D(1000, 651, 1000)},
       {{20, 1, 0}}},
      {"Ambidextrous refuses Left-Handed",
       1,
       1,
       0,
       {D(1000, 611, 650), D(1000, 191, 210), D(1000, 363, 402), D(1000, 651, 1000)},
       {{4, 0, 0}}},
      {"Double Jointed (arms) refuses (arms & legs), keeps (legs)",
       1,
       1,
       0,
       {D(1000, 611, 650), D(1000, 282, 332), D(100, 46, 90), D(1000, 282, 332), D(100, 91, 100),
        D(1000, 282, 332), D(100, 1, 45)},
       {{23, 0, 0}, {22, 0, 0}}},
      {"Face is refined by a second d100",
       1,
       1,
       0,
       {D(1000, 281), D(100, 6, 10), D(100, 16, 22)},
       {{7, 4, 0}}},
      {"a hand is refined by a second d100",
       1,
       2,
       0,
       {D(1000, 601, 620), D(100, 42, 43), D(100, 41, 55)},
       {{20, 35, 0}}},
      {"Genetic Throwback is refined", 1, 1, 0, {D(1000, 360), D(100, 41, 80)}, {{27, 0, 0}}},
      {"Recessive Traits redraws until a carried condition",
       1,
       1,
       0,
       {D(1000, 471, 520), D(1000, 2, 91), D(1000, 421, 425), D(1000, 92, 190)},
       {{19, 0, 3}}},
      {"Obesity is carried on the first draw when already had",
       1,
       1,
       0,
       {D(1000, 611, 650), D(1000, 421, 425), D(1000, 471, 520), D(1000, 421, 425)},
       {{17, 0, 0}, {19, 0, 17}}},
      {"Sindarin drops Alcoholism without replacement", 2, 1, 0, {D(1000, 2, 91)}, {}},
      {"Sindarin drops Scars without rolling a location", 2, 1, 0, {D(1000, 521, 570)}, {}},
      {"Sindarin refines Double Jointed",
       2,
       2,
       0,
       {D(1000, 293, 372), D(100, 91, 100)},
       {{24, 0, 0}}},
      {"a player character loses Lycanthropy", 1, 1, 1, {D(1000, 403)}, {}},
      {"a non-player character keeps Lycanthropy", 1, 1, 0, {D(1000, 403)}, {{14, 0, 0}}},
      {"a player character loses a Deformed Part without a location", 1, 1, 1, {D(1000, 281)}, {}},
  };
  // Options are reset each case because a player-character case switches them all off, and that
  // must not leak into the next non-player case.
  for (const auto& c : cases) {
    AllMedicalOptions(1);
    if (c.pc) AllMedicalOptions(0);
    // The steered seed is found before the record exists, so the record's contents cannot
    // influence which seed is chosen.
    uint32_t start = FindState(c.draws);
    TCharacterRecord r = Character(c.race, c.sex, 3, c.pc);
    TGenerationState s(r);
    RandomState = start;
    GenerateMedicalTraits(s);
    // ASSERT stops this case before indexing entries that were never stored.
    ASSERT_EQ(r.MedicalTraitCount, c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(r.MedicalTraits[i].Code, c.expected[i].Code) << c.what;
      EXPECT_EQ(r.MedicalTraits[i].Location, c.expected[i].Location) << c.what;
      EXPECT_EQ(r.MedicalTraits[i].Detail, c.expected[i].Detail) << c.what;
    }
    // The draw count must match the spec list exactly. For example, the Sindarin Scars case lists
    // one draw, which proves no location is rolled for a dropped trait.
    EXPECT_EQ(RandomState, StateAfter(start, static_cast<int>(c.draws.size()))) << c.what;
  }
}

// Sweeps 30000 seeds for rules that hold for any roll: at most five entries, zero past the count,
// no duplicate code, forbidden pairs never together, and per-race and per-player limits.
TEST_F(BodyAndMind, MedicalRulesHoldOverManySeeds) {
  bool npcLycanthrope = false;
  for (uint32_t seed = 0; seed < 30000; ++seed) {
    // Race cycles 1 to 8, and pc flips every eight seeds, so each race is generated both as a
    // player and a non-player character.
    uint8_t race = static_cast<uint8_t>(1 + seed % 8);
    uint8_t pc = (seed / 8) % 2;
    // The Lycanthropy option is off on every seed, yet npcLycanthrope must end true. So code 14
    // must still reach some non-player with that option off.
    Config.optLycanthropy = 0;
    TCharacterRecord r = Character(race, static_cast<uint8_t>(1 + seed % 3), 3, pc);
    TGenerationState s(r);
    // The multiplier spreads consecutive seeds far apart in the generator state.
    RandomState = seed * 2654435761u;
    GenerateMedicalTraits(s);
    ASSERT_LE(r.MedicalTraitCount, 5);
    std::set<int> codes;
    for (int i = 0; i < 5; ++i) {
      const TMedicalTrait& t = r.MedicalTraits[i];
      // Slots beyond MedicalTraitCount must stay zeroed, so readers can trust the count and the
      // array alike.
      if (i >= r.MedicalTraitCount) {
        EXPECT_EQ(t.Code, 0);
        continue;
      }
      EXPECT_TRUE(codes.insert(t.Code).second) << "duplicate " << int(t.Code);
      // Race 2, Sindarin in the steered cases, may only end with this short list of codes, and
      // never with a location.
      if (race == 2) {
        EXPECT_TRUE(t.Code == 4 || t.Code == 13 || t.Code == 21 || (t.Code >= 22 && t.Code <= 24))
            << int(t.Code);
        EXPECT_EQ(t.Location, 0);
      }
      // Codes 200 and 255 are never stored, matching the steered cases where they leave no entry.
      EXPECT_TRUE(t.Code != 8 && t.Code != 11 && t.Code != 200 && t.Code != 255);
      if (pc) {
        EXPECT_NE(t.Code, 14);
      }
      if (!pc && t.Code == 14) npcLycanthrope = true;
      // Codes 7 and 20 always carry a location. The face and hand cases above show those locations
      // being refined by a second d100, so the bare face and hand values never survive.
      if (t.Code == 7 || t.Code == 20) {
        EXPECT_GE(t.Location, 1);
        EXPECT_NE(t.Location, kLocFace);
        EXPECT_NE(t.Location, kLocLeftHand);
        EXPECT_NE(t.Location, kLocRightHand);
      }
    }
    // Each pair is mutually exclusive, as in "Ambidextrous refuses Left-Handed", whichever of the
    // two is drawn first.
    EXPECT_FALSE(codes.count(4) && codes.count(13));
    EXPECT_FALSE(codes.count(22) && codes.count(24));
    EXPECT_FALSE(codes.count(23) && codes.count(24));
    EXPECT_FALSE(codes.count(27) && codes.count(28));
  }
  EXPECT_TRUE(npcLycanthrope);
}

TEST_F(BodyAndMind, MedicalEffects) {
  struct Case {
    std::vector<uint8_t> codes;
    int draws;
    // 99 stands for the d3 the step draws, and -99 for its negation; expect maps both before
    // comparing.
    int com, str, dex, agl, intl;  // modifiers; 99 = the d3 drawn
  } cases[] = {
      {{}, 0, 0, 0, 0, 0, 0},        {{18}, 1, -99, 0, 0, 0, 0},
      {{27, 28}, 1, 0, 99, 0, 0, 0},  // one d3 even with both
      {{28}, 1, 0, 99, 0, 0, 0},     {{4, 13}, 0, 0, 0, 2, 0, 0},
      {{13, 23}, 0, 0, 0, 3, 0, 0},  {{22, 23}, 0, 0, 0, 2, 2, 0},
      {{24, 4}, 0, 0, 0, 4, 2, 0},   {{10}, 1, 0, 0, 0, 0, 99},
  };
  for (const auto& c : cases) {
    TCharacterRecord r = Character(1, 1);
    for (std::size_t i = 0; i < c.codes.size(); ++i) r.MedicalTraits[i].Code = c.codes[i];
    r.MedicalTraitCount = static_cast<uint8_t>(c.codes.size());
    TGenerationState s(r);
    // The d3 is rolled from state 12345 and the state is then rewound. The step's own draw
    // therefore yields the same value the test expects.
    RandomState = 12345;
    uint32_t d3State = 12345;
    int d3 = static_cast<int>(RandomBelow(3)) + 1;
    RandomState = d3State;
    ApplyMedicalTraitEffects(s);
    auto expect = [&](int want) { return want == 99 ? d3 : want == -99 ? -d3 : want; };
    EXPECT_EQ(r.Attribute(1).Modifier, expect(c.com));
    EXPECT_EQ(r.Attribute(2).Modifier, expect(c.str));
    EXPECT_EQ(r.Attribute(4).Modifier, expect(c.dex));
    EXPECT_EQ(r.Attribute(5).Modifier, expect(c.agl));
    EXPECT_EQ(r.Attribute(12).Modifier, expect(c.intl));
    // Only codes whose effect uses the d3 take a draw, and a record holding both 27 and 28 still
    // takes just one.
    EXPECT_EQ(RandomState, StateAfter(12345, c.draws));
  }
}

TEST_F(BodyAndMind, AppearanceOfTheSmallestGarguArak) {
  // d100 1 for height (28 in), 3d6 = 11 (Average frame after +1), two hair
  // colours and the eyes.
  uint32_t start =
      FindState({D(100, 1), ThreeD6(11, 11), D(100, 27, 100), D(100, 1, 5), D(100, 81, 100)});
  // Race 4 is the only race with a second hair colour (see the sweep below), which explains the
  // five draws: height, frame, two hair colours, eyes.
  TCharacterRecord r = Character(4, 1);
  r.SocialClassRoll = 1;
  TGenerationState s(r);
  RandomState = start;
  GenerateAppearance(s);
  EXPECT_EQ(r.Height, 28);
  EXPECT_EQ(r.Frame, 3);
  // Height 28 would give no weight, so the step weighs the character as if 30 in.
  EXPECT_EQ(r.Weight, 64);  // weighs as 30 in, never 0
  EXPECT_EQ(r.Obesity, 0);
  EXPECT_EQ(r.Complexion, 4);
  EXPECT_EQ(r.HairColor, 6);
  EXPECT_EQ(r.HairColor2, 1);
  EXPECT_EQ(r.EyeColor, 6);
  EXPECT_EQ(RandomState, StateAfter(start, 5));
}

TEST_F(BodyAndMind, AppearanceWithObesityAndAlbinism) {
  // A Human man: height 68 (d100 47-73), frame Heavy (3d6 13-15), obesity
  // d6 = 2 (30 %), complexion, hair and eyes.
  uint32_t start = FindState(
      {D(100, 47, 73), ThreeD6(13, 15), D(6, 2), ThreeD6(3, 18), D(100, 1, 100), D(100, 1, 100)});
  TCharacterRecord r = Character(1, 1);
  r.MedicalTraits[0].Code = kMedObesity;
  r.MedicalTraits[1].Code = kMedAlbinism;
  r.MedicalTraitCount = 2;
  TGenerationState s(r);
  RandomState = start;
  GenerateAppearance(s);
  EXPECT_EQ(r.Height, 68);
  EXPECT_EQ(r.Frame, 4);
  EXPECT_EQ(r.Weight, 168);  // 153 x 1.1 = 168.3
  EXPECT_EQ(r.Obesity, 50);  // 168 x 0.3 = 50.4
  // Complexion 4 comes from albinism, since the 3d6 range allowed any total.
  EXPECT_EQ(r.Complexion, 4);
  EXPECT_EQ(r.HairColor, 5);
  EXPECT_EQ(r.HairColor2, 0);
  EXPECT_EQ(r.EyeColor, 7);
  EXPECT_EQ(RandomState, StateAfter(start, 6));

  // An albino Gargu-Arak: both hair colours White/Gray.
  TCharacterRecord g = Character(4, 2);
  g.MedicalTraits[0].Code = kMedAlbinism;
  g.MedicalTraitCount = 1;
  TGenerationState gs(g);
  RandomState = 99;
  GenerateAppearance(gs);
  EXPECT_EQ(g.HairColor, 5);
  EXPECT_EQ(g.HairColor2, 5);
  EXPECT_EQ(g.EyeColor, 7);
  EXPECT_EQ(g.Complexion, 4);
  EXPECT_EQ(RandomState, StateAfter(99, 5));
}

// Sweeps races 1 to 9, cultures 1 to 7 and social class rolls 0 to 6 for appearance rules that
// hold on every seed without medical traits.
TEST_F(BodyAndMind, AppearanceIsConsistentForEveryRace) {
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    uint8_t race = static_cast<uint8_t>(1 + seed % 9);
    TCharacterRecord r =
        Character(race, static_cast<uint8_t>(1 + seed % 3), static_cast<uint8_t>(1 + seed % 7));
    r.SocialClassRoll = static_cast<uint8_t>(seed % 7);
    TGenerationState s(r);
    RandomState = seed * 7919u;
    GenerateAppearance(s);
    EXPECT_GE(r.Height, 28);
    EXPECT_GT(r.Weight, 0);
    // Without obesity, weight is exactly WeightOf height and frame, so no random term enters it.
    EXPECT_EQ(r.Weight, WeightOf(r.Height, r.Frame));
    EXPECT_GE(r.Frame, 1);
    EXPECT_LE(r.Frame, 5);
    // Complexion 4 appears exactly for races 4 to 8, never for the others.
    EXPECT_EQ(r.Complexion == 4, race >= 4 && race <= 8);
    // Race 9 is exempt: it may end without a hair or eye colour.
    if (race != 9) {
      EXPECT_NE(r.HairColor, 0);
      EXPECT_NE(r.EyeColor, 0);
    }
    EXPECT_EQ(r.HairColor2 != 0, race == 4);
  }
}

TEST_F(BodyAndMind, PsycheTraits) {
  struct Case {
    const char* what;
    std::initializer_list<DrawSpec> draws;
    std::vector<int> codes;
  } cases[] = {
      {"255 gives nothing", {D(1000, 600, 1000)}, {}},
      {"200 then two 255", {D(1000, 544, 599), D(1000, 600, 1000), D(1000, 600, 1000)}, {}},
      {"a duplicate is refused and drawn again; severity only when stored",
       {D(1000, 544, 599), D(1000, 237, 266), D(100, 61, 90), D(1000, 237, 266), D(1000, 87, 121),
        D(100, 1, 100)},
       {24, 10}},
  };
  for (const auto& c : cases) {
    uint32_t start = FindState(c.draws);
    TCharacterRecord r = Character(1, 1);
    TGenerationState s(r);
    RandomState = start;
    GeneratePsycheTraits(s);
    ASSERT_EQ(r.PsycheTraitCount, c.codes.size()) << c.what;
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      EXPECT_EQ(r.PsycheTraits[i].Code, c.codes[i]) << c.what;
    if (!c.codes.empty()) {
      // A severity from 61 to 90 must read "Moderate"; only the first trait's severity is steered.
      EXPECT_EQ(SeverityText(r.PsycheTraits[0].Severity), "Moderate");
    }
    EXPECT_EQ(RandomState, StateAfter(start, static_cast<int>(c.draws.size()))) << c.what;
  }
}

// Over 20000 seeds the psyche step never stores more than five traits, never a duplicate, and
// keeps codes within 1 to 56 and severities within 1 to 100.
TEST_F(BodyAndMind, PsycheTraitsStopAtFive) {
  for (uint32_t seed = 0; seed < 20000; ++seed) {
    TCharacterRecord r = Character(1, 1);
    TGenerationState s(r);
    RandomState = seed * 40503u;
    GeneratePsycheTraits(s);
    ASSERT_LE(r.PsycheTraitCount, 5);
    std::set<int> codes;
    for (int i = 0; i < r.PsycheTraitCount; ++i) {
      EXPECT_TRUE(codes.insert(r.PsycheTraits[i].Code).second);
      EXPECT_GE(r.PsycheTraits[i].Code, 1);
      EXPECT_LE(r.PsycheTraits[i].Code, 56);
      EXPECT_GE(r.PsycheTraits[i].Severity, 1);
      EXPECT_LE(r.PsycheTraits[i].Severity, 100);
    }
  }
}

TEST_F(BodyAndMind, AttributeRollMethods) {
  struct Case {
    uint8_t method;
    int com;
    int drawsPerRoll;
  } cases[] = {{3, 9, 4}, {2, 8, 1}, {1, 3, 1}};
  for (const auto& c : cases) {
    Config.DieRoll = c.method;
    TCharacterRecord r = Character(1, 1);
    r.Frame = 3;
    r.Weight = 150;
    TGenerationState s(r);
    RandomState = 0;
    GenerateAttributes(s);
    EXPECT_EQ(r.Attribute(1).Roll, c.com) << int(c.method);
    // Fourteen attribute rolls plus one draw for Morality. For method 3 that is 14 × 4 + 1 = 57
    // draws.
    EXPECT_EQ(RandomState, StateAfter(0, 14 * c.drawsPerRoll + 1)) << int(c.method);
    for (int a = 1; a <= 14; ++a) {
      // Method 2 never rolls below 8, and the others never below 3.
      EXPECT_GE(r.Attribute(a).Roll, c.method == 2 ? 8 : 3);
      EXPECT_LE(r.Attribute(a).Roll, 18);
      // A Human man of average frame and 150 lb has no modifier at all.
      EXPECT_EQ(r.Attribute(a).Modifier, 0);
    }
  }
}

// Modifiers already on the record from the medical step are added to, not overwritten, and the
// finishing checks must hold for every seed.
TEST_F(BodyAndMind, AttributesAddToTheMedicalModifiersAndAreFinished) {
  Config.DieRoll = 1;
  for (uint32_t seed = 0; seed < 500; ++seed) {
    TCharacterRecord r = Character(2, 2);  // a Sindarin woman
    r.Edition = 1;
    r.Frame = 1;                  // Scant: AGL +2
    r.Weight = 100;               // STR -3
    r.Attribute(5).Modifier = 2;  // step 18: Double Jointed (legs)
    r.Attribute(4).Modifier = 1;  // step 18: Left-Handed
    TGenerationState s(r);
    RandomState = seed * 1103515245u;
    GenerateAttributes(s);
    // Worked sum: 2 from the medical step, 2 from race and 2 from the Scant frame give 6.
    EXPECT_EQ(r.Attribute(5).Modifier, 2 + 2 + 2);  // medical, Sindarin, Scant
    EXPECT_EQ(r.Attribute(4).Modifier, 1 + 2);
    // Strength gets 1 added to the preset, then 3 taken for weight 100, ending at -2.
    EXPECT_EQ(r.Attribute(2).Modifier, 1 - 3);
    EXPECT_EQ(r.Attribute(13).Modifier, 4);
    // After finishing, STR is at least 1 and SPD lies within 4 of AGL.
    EXPECT_GE(AttributeValue(kSTR, r), 1);
    EXPECT_LE(std::abs(AttributeValue(kSPD, r) - AttributeValue(kAGL, r)), 4);
    EXPECT_GE(r.Morality, 3);
    EXPECT_LE(r.Morality, 18);
  }
}

// Morality is 3d6 by method 0 whatever DieRoll says: "2D6+6" would never
// give less than 8.
TEST_F(BodyAndMind, MoralityIsUniformWhateverTheMethod) {
  Config.DieRoll = 2;
  std::set<int> seen;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    TCharacterRecord r = Character(1, 1);
    TGenerationState s(r);
    RandomState = seed * 2654435761u;
    GenerateAttributes(s);
    seen.insert(r.Morality);
  }
  // Sixteen distinct values with the lowest at 3 means every total from 3 to 18 appeared, so
  // DieRoll 2 did not raise the floor.
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(*seen.begin(), 3);
}
