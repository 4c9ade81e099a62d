/*
 * Checks the spell tables: name, level, group label, description and the lookup from name to
 * number, and how category-5 add-on rows override them. Numbers run in blocks of 100 per
 * convocation. Positions 1 to 38 of the first six blocks and 1 to 44 of the Neutral block at 601
 * hold built-in spells, and the rest of each block up to 750 is labelled Extra. SetUp clears
 * AddonRows, because every lookup here reads that table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "rules/Spells.h"

namespace {

// Builds a category-5 row whose Value is the spell level and whose columns 4 and 9 hold the name
// and description. Empty values stand for no override, as the tests below show.
addonrec SpellRow(uint16_t number, uint8_t level, const std::string& name = "",
                  const std::string& description = "") {
  addonrec row;
  row.Category = 5;
  row.Number = number;
  row.Value = level;
  row.SetCol(4, name);
  row.SetCol(9, description);
  return row;
}

class SpellTables : public GuardedGlobalsTest {
 protected:
  // Runs before each test, so rows left by another test never change a built-in answer.
  void SetUp() override { AddonRows.clear(); }
};

}  // namespace

TEST_F(SpellTables, SampleOfEveryConvocation) {
  // Samples spells from every convocation block plus Common and Neutral ones, and checks all four
  // lookups together. The texts are compared character for character, so any edit to the tables
  // must be matched here.
  struct Case {
    int spell;
    const char* name;
    int level;
    const char* group;
    const char* description;
  } cases[] = {
      {1, "Ablarin's Field", 1, "Lyahvi", "Muffle noises"},
      {17, "Evardin's Tube", 5, "Lyahvi", "Make object insubstatial"},
      {21, "Maslor's Charm", 6, "Lyahvi", "Find/summon ethereals"},
      {23, "Figure of Aestir", 7, "Lyahvi", "Make caster ethereal"},
      {29, "Focus(Lyahvi) M", 1, "Lyahvi/Common", "Make an Artefact increase EML for spells"},
      {123, "Doom of Zhatran", 7, "Peleahn", "Expanding powerfull fireball"},
      {136, "Release(Peleahn)", 3, "Peleahn/Common", "Release Primal Element into world"},
      {212, "Theris' Charm", 3, "Jmorvi", "Give weapon wielder bonus"},
      {225, "Absorb(Jmorvi) M", 1, "Jmorvi/Common", "Takes the misfire away"},
      {303, "Putrid hand", 1, "Fyvria", "Speeds decay"},
      {337, "Channel(Fyvria)", 8, "Fyvria/Common", "Create instant spell from imagination"},
      {423, "Gaze of Crystal Power", 7, "Odivshe", "Decrease temperature on pools of water"},
      {434, "Ward(Odivshe) M", 1, "Odivshe/Common", "Protect object / enchantment from magic"},
      {517, "Bolt of Mintora", 5, "Savorya", "Cause victim to suffer aural shock"},
      {519, "Arrow of Utern", 6, "Savorya", "Inflict powerful psionic shock"},
      {521, "Knife of Kasrith", 7, "Savorya", "Sever spirit from body"},
      {523, "Mikaad's Ward M", 1, "Savorya", "Protect secret from discovery"},
      {535, "Infuse(Savorya)", 3, "Savorya/Common", "Temporary make object more into convocation"},
      {538, "Destroy(Savorya)", 8, "Savorya/Common", "Destroy Primal Element"},
      {602, "Eye of Kemdal", 1, "Neutral", "Survey environment"},
      {609, "Touch of Ilindia", 2, "Neutral", "Distrub enhancement"},
      {611, "Energy Pool", 3, "Neutral", "Equalize partys fatigue"},
      {620, "Gate of Kemdal", 5, "Neutral", "Create portal to place"},
      {624, "Soul Stealer", 6, "Neutral", "Transfer personality, exorcise"},
      {627, "Dispell M", 1, "Neutral", "Remove enchantment"},
      {634, "Zyna's Well M", 1, "Neutral", "Drain energy"},
      {635, "Absorb(Neutral) M", 1, "Neutral/Common", "Takes the misfire away"},
      {644, "Ward(Neutral) M", 1, "Neutral/Common", "Protect object / enchantment from magic"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(SpellName(k.spell), k.name) << k.spell;
    EXPECT_EQ(SpellLevelOf(k.spell), k.level) << k.spell;
    EXPECT_EQ(SpellGroupName(k.spell), k.group) << k.spell;
    EXPECT_EQ(SpellDescription(k.spell), k.description) << k.spell;
    EXPECT_TRUE(IsBuiltinSpell(k.spell));
  }
}

TEST_F(SpellTables, NumberingAndLevelsByPosition) {
  int builtin = 0;
  std::set<std::string> names;
  // A number without a built-in spell must give level 0 and an empty name and description. A
  // built-in spell must give a level from 1 to 8, a description, and a name that SpellCode maps
  // back to the same number.
  for (int s = 1; s <= 750; ++s) {
    if (!IsBuiltinSpell(s)) {
      EXPECT_EQ(SpellLevelOf(s), 0) << s;
      EXPECT_EQ(SpellName(s), "") << s;
      EXPECT_EQ(SpellDescription(s), "") << s;
      continue;
    }
    ++builtin;
    EXPECT_GE(SpellLevelOf(s), 1);
    EXPECT_LE(SpellLevelOf(s), 8);
    EXPECT_FALSE(SpellDescription(s).empty()) << s;
    names.insert(SpellName(s));
    EXPECT_EQ(SpellCode(SpellName(s)), s) << s;
  }
  // 272 is six blocks of 38 plus the 44 Neutral spells.
  EXPECT_EQ(builtin, 272);
  // Because SpellCode maps each name back to its own number, a duplicate name would shrink this
  // set.
  EXPECT_EQ(names.size(), 272u);  // every built-in name is unique
  // Every elemental block has the same shape, Savorya its own levels.
  const int usual[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
                       5, 6, 6, 7, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 8, 8};
  const int savorya[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6,
                         6, 7, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 8, 8};
  // Position p of block conv is spell 100 x (conv - 1) + p. Savorya, block 6, departs from the
  // usual shape only at positions 19 to 24.
  for (int conv = 1; conv <= 6; ++conv)
    for (int p = 1; p <= 38; ++p)
      EXPECT_EQ(SpellLevelOf(100 * (conv - 1) + p), conv == 6 ? savorya[p - 1] : usual[p - 1])
          << conv << "/" << p;
  const int neutral[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5,
                         6, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The Neutral block is checked on its own because it holds 44 spells from 601.
  for (int s = 601; s <= 644; ++s) EXPECT_EQ(SpellLevelOf(s), neutral[s - 601]) << s;
}

TEST_F(SpellTables, GroupLabels) {
  // The label follows from the number's place in its block: the plain convocation first, then
  // Common, then Extra up to the block's end. Zero and anything past 750 have no label.
  struct Case {
    int spell;
    const char* group;
  } cases[] = {{0, ""},
               {24, "Lyahvi"},
               {25, "Lyahvi/Common"},
               {38, "Lyahvi/Common"},
               {39, "Lyahvi/Extra"},
               {100, "Lyahvi/Extra"},
               {101, "Peleahn"},
               {239, "Jmorvi/Extra"},
               {338, "Fyvria/Common"},
               {500, "Odivshe/Extra"},
               {600, "Savorya/Extra"},
               {601, "Neutral"},
               {634, "Neutral"},
               {635, "Neutral/Common"},
               {644, "Neutral/Common"},
               {645, "Neutral/Extra"},
               {750, "Neutral/Extra"},
               {751, ""},
               {65535, ""}};
  for (const auto& k : cases) EXPECT_EQ(SpellGroupName(k.spell), k.group) << k.spell;
}

TEST_F(SpellTables, NumbersWithoutEntryAreEmpty) {
  // Numbers 39 and 645 lie inside a block but past its built-in spells, and they behave like
  // numbers outside every block.
  for (int s : {-1, 0, 39, 645, 751, 1000, 65535}) {
    EXPECT_EQ(SpellName(s), "") << s;
    EXPECT_EQ(SpellDescription(s), "") << s;
    EXPECT_EQ(SpellLevelOf(s), 0) << s;
  }
}

TEST_F(SpellTables, AddonLevelLastRowWinsAndZeroBringsBackBuiltin) {
  // A row's Value sets the level, 3 here for spell 5, whose own level is 2.
  AddonRows = {SpellRow(5, 3)};
  EXPECT_EQ(SpellLevelOf(5), 3);
  // The later row with Value 0 is the last row, so AddonSpellLevel reports 0. SpellLevelOf treats
  // that 0 as no override and falls back to 2.
  AddonRows = {SpellRow(5, 3), SpellRow(5, 0)};
  EXPECT_EQ(AddonSpellLevel(5), 0);
  EXPECT_EQ(SpellLevelOf(5), 2);
  // A row for another number in between does not break the last-row rule, so spell 5 takes 4 from
  // its third row.
  AddonRows = {SpellRow(5, 3), SpellRow(6, 7), SpellRow(5, 4)};
  EXPECT_EQ(SpellLevelOf(5), 4);
  EXPECT_EQ(SpellLevelOf(6), 7);
  // Spell 45 has no built-in entry, so the row supplies its level, name and description, while the
  // group comes from the number.
  AddonRows = {SpellRow(45, 4, "New Light", "Makes light")};
  EXPECT_EQ(SpellLevelOf(45), 4);
  EXPECT_EQ(SpellName(45), "New Light");
  EXPECT_EQ(SpellDescription(45), "Makes light");
  EXPECT_EQ(SpellGroupName(45), "Lyahvi/Extra");
  // Rows of another category never count.
  addonrec skill = SpellRow(5, 9, "Skill");
  skill.Category = 1;
  AddonRows = {skill};
  EXPECT_EQ(SpellLevelOf(5), 2);
  EXPECT_EQ(SpellName(5), "Aeric's Silken Voice");
}

TEST_F(SpellTables, AddonNameAndDescriptionEmptyBringsBackBuiltin) {
  AddonRows = {SpellRow(1, 0, "Quiet Field", "Hush")};
  EXPECT_EQ(SpellName(1), "Quiet Field");
  EXPECT_EQ(SpellDescription(1), "Hush");
  // The last row's empty name and description are what AddonSpellName reports, and they let the
  // built-in texts through again.
  AddonRows = {SpellRow(1, 0, "Quiet Field", "Hush"), SpellRow(1, 0, "", "")};
  EXPECT_EQ(AddonSpellName(1), "");
  EXPECT_EQ(SpellName(1), "Ablarin's Field");
  EXPECT_EQ(SpellDescription(1), "Muffle noises");
}

TEST_F(SpellTables, SpellCodeRules) {
  EXPECT_EQ(SpellCode("Destroy(Savorya)"), 538);
  EXPECT_EQ(SpellCode("Focus(Lyahvi) M"), 29);
  // Names match exactly: a change of case, a missing suffix or a trailing space finds nothing and
  // gives 0.
  EXPECT_EQ(SpellCode("focus(Lyahvi) M"), 0);
  EXPECT_EQ(SpellCode("Focus(Lyahvi)"), 0);
  EXPECT_EQ(SpellCode("Ablarin's Field "), 0);
  EXPECT_EQ(SpellCode("Nothing"), 0);
  // A renamed spell is found by both names; an add-on-only name by its row.
  AddonRows = {SpellRow(1, 0, "Quiet Field"), SpellRow(45, 2, "New Light"),
               SpellRow(46, 2, "New Light")};
  EXPECT_EQ(SpellCode("Quiet Field"), 1);
  EXPECT_EQ(SpellCode("Ablarin's Field"), 1);
  // With two rows named New Light, 46 is returned, not 45.
  EXPECT_EQ(SpellCode("New Light"), 46);
  // AddonSpellCode searches only the rows, so it does not know the built-in name of a renamed
  // spell.
  EXPECT_EQ(AddonSpellCode("Ablarin's Field"), 0);
  // An add-on row that takes a built-in name wins over the built-in number.
  AddonRows = {SpellRow(50, 2, "Mend")};
  EXPECT_EQ(SpellCode("Mend"), 50);
}
