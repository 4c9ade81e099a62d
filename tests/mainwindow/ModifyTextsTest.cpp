// The Modify tab's plain code: list items, derived texts, the hint lines,
// the editor lines and the working-copy rules, without a window.
#include <gtest/gtest.h>

#include <cstring>

#include "GlobalsGuard.h"
#include "mainwindow/modify/ModifyRules.h"
#include "mainwindow/modify/ModifyTexts.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/DateTime.h"
#include "model/Random.h"
#include "rules/MindTables.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {
// Blank gives a zeroed record with every attribute set to {10, 0, 0}, so each test starts from the
// same neutral character and changes only the fields it checks.
TCharacterRecord Blank() {
  TCharacterRecord c{};
  for (TAttribute& a : c.Attributes) a = {10, 0, 0};
  return c;
}

// Has tests presence only, so checks that use it accept StatInfoLines output in any order and with
// other lines around it.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
}  // namespace

// The 141 items carry codes 0 to 140 in order, so an item's index is its code. The prefixes split
// the list into three runs: 0 to 16 with neither prefix, 17 to 107 Sindarin, and 108 to 140
// Gargun.
TEST(ModifyTexts, FixedListsHoldTheirEntriesAndCodes) {
  const TCodeItems clan = ClanheadItems();
  ASSERT_EQ(clan.size(), 141u);
  for (int n = 0; n <= 140; ++n) {
    EXPECT_EQ(clan[n].Code, n);
    // rfind with position 0 can match only at the start, so this is a starts-with test. The two
    // prefixes differ in spacing and are matched exactly.
    const bool sindarin = clan[n].Text.rfind("Sindarin : ", 0) == 0;
    const bool gargun = clan[n].Text.rfind("Gargun  : ", 0) == 0;
    EXPECT_EQ(sindarin, n >= 17 && n <= 107) << n;
    EXPECT_EQ(gargun, n >= 108) << n;
  }
  // Codes run 101 to 134, which is 34 items. The padding after each group name differs from entry
  // to entry, so each text is compared whole.
  const TCodeItems languages = LanguageItems();
  ASSERT_EQ(languages.size(), 34u);
  EXPECT_EQ(languages.front().Code, 101);
  EXPECT_EQ(languages.back().Code, 134);
  EXPECT_EQ(languages[11].Text, "Ivashi      : " + SkillName(112));
  EXPECT_EQ(languages[0].Text, "Human    : " + SkillName(101));
  EXPECT_EQ(languages[8].Text, "Gargun    : " + SkillName(109));
  EXPECT_EQ(languages[16].Text, "Khuzdul   : " + SkillName(117));
  EXPECT_EQ(languages[23].Text, "Sindarin   : " + SkillName(124));

  const TCodeItems morality = MoralityItems();
  ASSERT_EQ(morality.size(), 16u);
  EXPECT_EQ(morality[0].Code, 3);
  EXPECT_EQ(morality[0].Text, "3   " + MoralityName(3));
  const TCodeItems deities = DeityItems();
  ASSERT_EQ(deities.size(), 30u);
  EXPECT_EQ(deities[12].Text, DeityName(13) + " (Adaenum)");
  EXPECT_EQ(deities[15].Text, DeityName(16));
  // The 21 modifiers run from -10 to +10, so code = index - 10: index 13 gives code 3 and text
  // "+3". Zero has no sign.
  const TCodeItems modifiers = ModifierItems();
  ASSERT_EQ(modifiers.size(), 21u);
  EXPECT_EQ(modifiers[0].Text, "-10");
  EXPECT_EQ(modifiers[10].Text, "0");
  EXPECT_EQ(modifiers[13].Text, "+3");
  EXPECT_EQ(modifiers[13].Code, 3);
  EXPECT_EQ(MonthItems()[0].Text, "1 (Nuzyael)");
  EXPECT_EQ(LocationItems()[1].Text.substr(0, 2), "1 ");
  EXPECT_EQ(SeverityItems()[61].Text, "61  Moderate");
  EXPECT_EQ(MedicalItems().size(), 32u);
  EXPECT_EQ(PsycheItems().size(), 57u);
}

// next holds where the following range must start: nation 1 ends at 18, so nation 2 must begin at
// 19. Ending at 397 means the twelve ranges cover 1 to 396 with no gap or overlap.
TEST(ModifyTexts, BirthplaceRangesCoverEveryPlaceOnce) {
  const std::pair<int, int> expected[12] = {{1, 18},    {19, 22},   {23, 52},  {53, 78},
                                            {79, 107},  {108, 146}, {147, 171}, {172, 194},
                                            {195, 199}, {200, 290}, {291, 363}, {364, 396}};
  int next = 1;
  for (int nation = 1; nation <= 12; ++nation) {
    EXPECT_EQ(BirthplaceRange(nation), expected[nation - 1]) << nation;
    EXPECT_EQ(BirthplaceRange(nation).first, next);
    next = BirthplaceRange(nation).second + 1;
  }
  EXPECT_EQ(next, 397);
  // Each item count equals its range width: nation 3 is 23 to 52, giving 30; nation 9 is 195 to
  // 199, giving 5; nation 10 is 200 to 290, giving 91. Nations outside 1 to 12 give empty lists.
  EXPECT_EQ(BirthplaceItems(3).size(), 30u);
  EXPECT_EQ(BirthplaceItems(9).size(), 5u);
  EXPECT_EQ(BirthplaceItems(10).size(), 91u);
  EXPECT_TRUE(BirthplaceItems(0).empty());
  EXPECT_TRUE(BirthplaceItems(13).empty());
}

// Each case's expected text shows the format: 10 Jan to 13 Feb gives 1 month and 3 days. The units
// stay singular for 0 and 1 ("0 year", "1 month") and take an "s" above that ("6 years", "3
// days"). Every text ends with a space. A creation date a day after the modify date gives the
// error text instead.
TEST(ModifyTexts, AgeTextCountsWholeDatesAndNeverErrsOnTheSameDay) {
  struct Case {
    double Created, Modified;
    const char* Text;
  };
  const Case cases[] = {
      {EncodeDateTime(2026, 1, 10), EncodeDateTime(2026, 2, 13), "0 year 1 month 3 days "},
      {EncodeDateTime(2020, 5, 1), EncodeDateTime(2026, 5, 1), "6 years 0 month 0 day "},
      {EncodeDateTime(2026, 5, 1), EncodeDateTime(2026, 5, 1), "0 year 0 month 0 day "},
      // Created later in the day than modified: the dates alone count.
      {EncodeDateTime(2026, 12, 14, 15, 30), EncodeDateTime(2026, 12, 14, 9, 0),
       "0 year 0 month 0 day "},
      {EncodeDateTime(2026, 5, 2), EncodeDateTime(2026, 5, 1),
       "Error in date, creation higher than modify."},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterAgeText(c.Created, c.Modified), c.Text);
  // SignedNumberText returns only the sign prefix, "+" for a positive number and nothing for zero;
  // the caller supplies the digits.
  EXPECT_EQ(SignedNumberText(3), "+");
  EXPECT_EQ(SignedNumberText(0), "");
  EXPECT_EQ(PluralSuffix(1), "");
  EXPECT_EQ(PluralSuffix(2), "s");
}

// With race 1, sex 1, edition 1 and frame 3, the weight is probed around the edges: 150 gives no
// line, 145 gives Strength -1, 146 gives none, 156 gives +1 and 321 gives none.
TEST(ModifyTexts, StatInfoLinesFollowRaceEditionBodyAndMedicalCodes) {
  TCharacterRecord c = Blank();
  c.Race = 1;
  c.Sex = 1;
  c.Edition = 1;
  c.Frame = 3;
  c.Weight = 150;
  EXPECT_TRUE(StatInfoLines(c).empty());
  c.Weight = 145;
  EXPECT_EQ(StatInfoLines(c), std::vector<std::string>{"Weight Modifier Strength -1."});
  c.Weight = 146;
  EXPECT_TRUE(StatInfoLines(c).empty());
  c.Weight = 156;
  EXPECT_EQ(StatInfoLines(c), std::vector<std::string>{"Weight Modifier Strength +1."});
  c.Weight = 321;
  EXPECT_TRUE(StatInfoLines(c).empty());

  c.Weight = 150;
  // AGL 12 and SPD 17 differ by 5, more than the 4 allowed, so both Speed lines appear. SPD 16 (a
  // gap of 4) gives none, and edition 2 gives none even at 17.
  c.Attributes[4] = {12, 0, 0};  // AGL
  c.Attributes[5] = {17, 0, 0};  // SPD
  EXPECT_EQ(StatInfoLines(c),
            (std::vector<std::string>{
                "Speed is linked to Agility, it may not differ from Agility by more than 4 points.",
                "Adjust Speed up or down as necessary."}));
  c.Attributes[5] = {16, 0, 0};
  EXPECT_TRUE(StatInfoLines(c).empty());
  c.Edition = 2;
  c.Attributes[5] = {17, 0, 0};
  EXPECT_TRUE(StatInfoLines(c).empty());

  // Sindarin under each edition: the endurance word and the edition lines.
  c.Race = 2;
  // Under edition 3 the endurance word is empty, which leaves the double space in "Sindarin  +2.".
  c.Edition = 3;
  EXPECT_TRUE(Has(StatInfoLines(c), "Sindarin  +2."));
  c.Edition = 2;
  std::vector<std::string> lines = StatInfoLines(c);
  EXPECT_TRUE(Has(lines, "Sindarin Stamina +2."));
  EXPECT_TRUE(Has(lines, "Sindarin Voice +2."));
  EXPECT_TRUE(Has(lines, "Sindarin Eyesight +2."));
  EXPECT_FALSE(Has(lines, "Sindarin Eyesight +4."));
  c.Edition = 1;
  lines = StatInfoLines(c);
  EXPECT_TRUE(Has(lines, "Sindarin Endurance +2."));
  EXPECT_TRUE(Has(lines, "Sindarin Eyesight +4."));
  EXPECT_TRUE(Has(lines, "Sindarin Will +2."));

  // A tribal woman under edition 1 gets both smell lines; the order of the
  // table holds.
  c = Blank();
  c.Race = 1;
  c.Sex = 2;
  c.Culture = 1;
  c.Edition = 1;
  c.Frame = 1;
  // Medical codes fill slots 0 to 2. The whole vector is compared, so the medical lines must come
  // before the frame, sex and culture lines, in exactly this order.
  c.MedicalTraits[0].Code = 13;
  c.MedicalTraits[1].Code = 4;
  c.MedicalTraits[2].Code = 18;
  EXPECT_EQ(StatInfoLines(c),
            (std::vector<std::string>{"Poxmarks gives a D3 minus on Comeliness.",
                                      "Ambidextrous gives a +2 on Dexterity.",
                                      "Scant Frame Agility +2.", "Human Female Speed -2.",
                                      "Human Female Smell/Taste +1.",
                                      "Human Tribal Smell/Taste +2.", "Human Female Aura +2."}));
  // Clearing slot 1 under edition 2 swaps the Dexterity line to Left-Handed. The tribal bonus
  // moves to Eyesight and Hearing, and the female Smell/Taste line disappears.
  c.Edition = 2;
  c.MedicalTraits[1].Code = 0;
  lines = StatInfoLines(c);
  EXPECT_TRUE(Has(lines, "Left-Handed gives a +1 on Dexterity."));
  EXPECT_TRUE(Has(lines, "Human Tribal Eyesight +1."));
  EXPECT_TRUE(Has(lines, "Human Tribal Hearing +2."));
  EXPECT_FALSE(Has(lines, "Human Female Smell/Taste +1."));
}

TEST(ModifyTexts, SkillGroupsAndSpellLevels) {
  // The pairs probe group edges, such as 1 against 12 (Physical against Physical/Extra) and the
  // neighbouring script numbers 252, 253 and 255.
  const std::pair<int, const char*> groups[] = {
      {1, "Physical"},        {12, "Physical/Extra"},       {51, "Communication 2nd Ed."},
      {6, "Physical 1st Ed."}, {11, "Physical 3rd Ed."},     {101, "Language"},
      {136, "Language/Extra"}, {252, "Script Jmorvi"},       {253, "Script Lyahvi"},
      {255, "Script Savoya"},  {274, "Script/Extra"},        {351, "Craft & Lore 1st Ed."},
      {422, "Craft & Lore/Extra"}, {604, "Combat 2nd Ed."},  {617, "Combat/Extra"},
      {765, "Psionics 3rd Ed."}, {767, "Psionics/Extra"}};
  for (const auto& [n, text] : groups) EXPECT_EQ(SkillGroupText(n), text) << n;

  SavedGlobals saved;
  AddonRows.clear();
  // A multi-level spell shows the slot's level (its own level for 0).
  ASSERT_NE(SpellLevelOf(25), 0);
  EXPECT_TRUE(SpellHasChosenLevel(25));
  EXPECT_EQ(SpellLevelShown(25, 4), 4);
  EXPECT_EQ(SpellLevelShown(25, 0), SpellLevelOf(25));
  // The neighbours 522 and 523 fall on opposite sides, so the chosen-level rule turns on the exact
  // spell number.
  EXPECT_TRUE(SpellHasChosenLevel(523));
  EXPECT_FALSE(SpellHasChosenLevel(522));
  EXPECT_TRUE(SpellHasChosenLevel(644));
  // A fixed-level spell shows its own level whatever the slot holds.
  ASSERT_NE(SpellLevelOf(1), 0);
  EXPECT_EQ(SpellLevelShown(1, 7), SpellLevelOf(1));
  // A number without a level shows the slot's, 1 for 0.
  EXPECT_EQ(SpellLevelOf(99), 0);
  EXPECT_EQ(SpellLevelShown(99, 0), 1);
  EXPECT_EQ(SpellLevelShown(99, 3), 3);
}

TEST(ModifyTexts, EditorLinesCarryTheSlotValues) {
  SavedGlobals saved;
  AddonRows.clear();
  TCharacterRecord c = Blank();
  // The slot is {SkillBase, MasteryLevel, OML, Add}. The line shows number, name and group, then
  // SB 12, OML 4 and Add 3, with ML 51 last.
  c.Skill(12) = {12, 51, 4, 3};
  EXPECT_EQ(SkillLineText(c, 12), "12\t" + SkillName(12) + "\tPhysical/Extra\t12\t4\t3\t51");
  // The spell's first, third and fifth fields come before its second (60) in the text. The fourth
  // field (0) is not part of that run.
  c.Spell(2) = {30, 60, 3, 0, 5};
  const std::string spell = SpellLineText(c, 2);
  EXPECT_EQ(spell.substr(0, 2), "2\t");
  EXPECT_NE(spell.find("\t30\t3\t5\t60"), std::string::npos);
  // A sibling entry maps sex 2 to Female, alive 1 to Alive and the last flag 1 to Me. {1, 0, 0}
  // gives Male, Dead and an empty last column.
  const TSiblingEntry me{2, 1, 1};
  EXPECT_EQ(SiblingLineText(me), "Female\tAlive\tMe");
  EXPECT_EQ(SiblingLineText({1, 0, 0}), "Male\tDead\t");
}

TEST(ModifyRules, AdjustmentLiftsEveryValueToAtLeastOne) {
  struct Case {
    int Roll, Modifier, Adjustment;
  };
  // The adjustment is raised until roll + modifier + adjustment reaches at least 1. For example, 3
  // - 5 needs 3, 3 - 3 needs 1, 3 - 10 needs 8, and 10 + 4 needs 0. The preset adjustment of 5 is
  // replaced, and attribute 0 at 10 stays at 0.
  const Case cases[] = {{3, -5, 3}, {3, -2, 0}, {3, -3, 1}, {10, 4, 0}, {3, -10, 8}};
  for (const Case& k : cases) {
    TCharacterRecord c = Blank();
    c.Attributes[1] = {static_cast<int8_t>(k.Roll), static_cast<int8_t>(k.Modifier), 5};
    AdjustAttributes(c);
    EXPECT_EQ(c.Attributes[1].Adjustment, k.Adjustment) << k.Roll << " " << k.Modifier;
    EXPECT_EQ(c.Attributes[0].Adjustment, 0);
  }
}

TEST(ModifyRules, MasteryLevelFormulas) {
  // For skill 12, ML = SB × OML + Add: 12 × 4 + 3 = 51. For language 101 the parts are summed: 12
  // + 60 + 3 = 75.
  EXPECT_EQ(SkillMasteryLevel(12, 12, 4, 3), 51);
  EXPECT_EQ(SkillMasteryLevel(101, 12, 60, 3), 75);
  EXPECT_EQ(SkillMasteryLevel(12, 0, 0, 5), 5);  // a recompute keeps the Add
  EXPECT_EQ(EditedSkillMasteryLevel(12, 0, 4, 5), 0);
  EXPECT_EQ(EditedSkillMasteryLevel(12, 10, 0, 5), 0);
  EXPECT_EQ(EditedSkillMasteryLevel(101, 10, 0, 5), 15);
  EXPECT_EQ(EditedSkillMasteryLevel(101, 0, 30, 5), 30);
  // Magic ML = SB × OML + Add: 10 × 3 + 5 = 35. It drops to 0 when either SB or OML is 0.
  EXPECT_EQ(EditedMagicMasteryLevel(10, 0, 5), 0);
  EXPECT_EQ(EditedMagicMasteryLevel(10, 3, 5), 35);
  EXPECT_EQ(EditedMagicMasteryLevel(0, 3, 10), 0);  // no SB, no Add
}

TEST(ModifyRules, RecomputeCapsAtByteAndGoesOnWithTheNextSlot) {
  SavedGlobals saved;
  AddonRows.clear();
  TCharacterRecord c = Blank();
  // Recomputing replaces SkillBase with ComputeSkillBase. The sum 1 + 250 + 100 is already above
  // 255, so ML is capped there. Skill 13, with SB and OML both 0, keeps only its Add of 5.
  c.Skill(101) = {1, 0, 250, 100};  // SB + OML + Add far above 255
  c.Skill(1) = {1, 0, 30, 100};
  c.Skill(13) = {0, 0, 0, 5};
  RecomputeSkill(c, 101);
  RecomputeSkill(c, 1);
  RecomputeSkill(c, 13);
  EXPECT_EQ(c.Skill(101).SkillBase, ComputeSkillBase(101, c));
  EXPECT_EQ(c.Skill(101).MasteryLevel, 255);
  ASSERT_GT(c.Skill(1).SkillBase, 1);
  EXPECT_EQ(c.Skill(1).MasteryLevel, 255);
  EXPECT_EQ(c.Skill(13).MasteryLevel, 5);
  // An unknown spell loses its OML; a known ML follows, capped.
  c.Spell(2) = {0, 0, 4, 1, 0};
  RecomputeSpell(c, 2);
  EXPECT_EQ(c.Spell(2).OpeningMultiplier, 0);
  c.Incantation(1) = {0, 40, 250, 1, 200};
  RecomputeIncantation(c, 1);
  EXPECT_EQ(c.Incantation(1).MasteryLevel, 200);
  c.Incantation(1) = {0, 0, 4, 1, 9};
  RecomputeIncantation(c, 1);
  EXPECT_EQ(c.Incantation(1).MasteryLevel, 0);
}

TEST(ModifyRules, SiblingsRollOnlyUnsetEntriesAndKeepTheRankInTheFamily) {
  SavedGlobals saved;
  TCharacterRecord c = Blank();
  // Seeding RandomState makes the rolls repeatable. The second argument, 2, puts "Me" at index 1
  // of the three lines.
  RandomState = 12345;
  std::vector<std::string> lines = CompleteSiblings(c, 2, 3, 1, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Male\tAlive\tMe");
  const TCharacterRecord three = c;
  // Growing from 3 to 5 rolls exactly the two new entries (two dice each).
  uint32_t state = RandomState;
  RollDice(1, 100, 0);
  RollDice(1, 100, 0);
  RollDice(1, 100, 0);
  RollDice(1, 100, 0);
  const uint32_t afterFour = RandomState;
  RandomState = state;
  lines = CompleteSiblings(c, 2, 5, 1, 1);
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(RandomState, afterFour);
  EXPECT_EQ(std::memcmp(c.Siblings, three.Siblings, 3 * sizeof(TSiblingEntry)), 0);
  // Shrinking clears the entries beyond the family, growing rolls them anew.
  CompleteSiblings(c, 2, 3, 1, 1);
  EXPECT_EQ(c.Siblings[3].Sex, 0);
  EXPECT_EQ(c.Siblings[4].Sex, 0);
  state = RandomState;
  CompleteSiblings(c, 2, 5, 1, 1);
  EXPECT_NE(RandomState, state);
  EXPECT_NE(c.Siblings[3].Sex, 0);
  // Showing again rolls nothing.
  state = RandomState;
  CompleteSiblings(c, 2, 5, 1, 1);
  EXPECT_EQ(RandomState, state);

  // With true the size grows to reach the rank (3 to 5). With false the rank falls to the size (5
  // to 3).
  int rank = 5, size = 3;
  KeepRankWithinFamily(rank, size, true);
  EXPECT_EQ(size, 5);
  rank = 5;
  size = 3;
  KeepRankWithinFamily(rank, size, false);
  EXPECT_EQ(rank, 3);

  // The results follow Offspring and the Alive flags. Both entries dead gives 1, entry 1 alive
  // gives 0, and Offspring 1 gives 1 again.
  c.Offspring = 3;
  c.Siblings[0] = {1, 0, 0};
  c.Siblings[1] = {2, 0, 0};
  EXPECT_EQ(EldestLivingOf(c), 1);
  c.Siblings[1].Alive = 1;
  EXPECT_EQ(EldestLivingOf(c), 0);
  c.Offspring = 1;
  EXPECT_EQ(EldestLivingOf(c), 1);
}
