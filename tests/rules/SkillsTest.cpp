/*
 * Checks the skill rules against the global add-on table: built-in and add-on skill names, opening
 * multipliers by edition, the separate weapon multiplier table, opening a skill, and computing a
 * skill base from attributes, sunsign, cusp and deity. SkillName and SkillMultiplier read
 * AddonRows, so each test clears that table before asserting anything. SkillRow builds a
 * category-1 row, and WithAttributes builds a record whose fourteen attributes all start at one
 * value, so a case states only the attributes that differ from 10.
 */
#include <gtest/gtest.h>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "rules/Attributes.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"

namespace {


// Builds a category-1 row, the category the skill lookups read: the category-5 case below shows
// other categories are ignored. Value carries the opening multiplier, and columns 4, 5 and 6 hold
// the name, formula and sunsign text. The empty defaults let a case give only a number, multiplier
// and name.
addonrec SkillRow(uint16_t number, uint8_t oml, std::string name, std::string formula = "",
                  std::string sunsigns = "") {
  addonrec r;
  r.Category = 1;
  r.Number = number;
  r.Value = oml;
  r.SetCol(4, name);
  r.SetCol(5, formula);
  r.SetCol(6, sunsigns);
  return r;
}

// Zeroes the whole record before setting the edition, then gives attributes 1 to 14 the same first
// part with zeroed second and third parts, so a case overrides only what it needs.
TCharacterRecord WithAttributes(uint8_t edition, int value = 10) {
  TCharacterRecord c{};
  c.Edition = edition;
  for (int i = 1; i <= 14; ++i) c.Attribute(i) = {static_cast<int8_t>(value), 0, 0};
  return c;
}

void Set(TCharacterRecord& c, int attribute, int value) {
  c.Attribute(attribute) = {static_cast<int8_t>(value), 0, 0};
}

}  // namespace

GUARDED_TEST(SkillName, BuiltInNamesAndAddonNames) {
  // An empty table leaves only the built-in names, which the first block checks.
  AddonRows.clear();
  EXPECT_EQ(SkillName(111), "Veskic");
  EXPECT_EQ(SkillName(1), "Acrobatics");
  EXPECT_EQ(SkillName(64), "Musician");
  EXPECT_EQ(SkillName(372), "Animalcraft");
  EXPECT_EQ(SkillName(585), "Ball & Chain");
  EXPECT_EQ(SkillName(766), "Transmutation");
  // Zero, negatives, gaps in the table and numbers past its end all give an empty string rather
  // than throwing.
  for (int n : {0, 12, 67, 70, 136, 422, 617, 767, 800, 801, -1, 65535})
    EXPECT_EQ(SkillName(n), "") << n;

  AddonRows.push_back(SkillRow(67, 1, "Whistling"));
  // Two rows for 12: the later one has an empty name and multiplier 0. The empty name does not
  // replace "A" here, but the multiplier test shows the later 0 does win.
  AddonRows.push_back(SkillRow(12, 3, "A"));
  AddonRows.push_back(SkillRow(12, 0, ""));
  // This row shares number 1 with Acrobatics but is moved to category 5, so it must not rename the
  // skill.
  addonrec spell = SkillRow(1, 1, "Not a skill");
  spell.Category = 5;
  AddonRows.push_back(spell);
  EXPECT_EQ(SkillName(67), "Whistling");
  EXPECT_EQ(SkillName(12), "A");  // a later empty name leaves it
  EXPECT_EQ(SkillName(1), "Acrobatics");
  // An add-on row replaces a non-empty built-in name as well as filling a gap.
  AddonRows.push_back(SkillRow(111, 1, "Common Tongue"));
  EXPECT_EQ(SkillName(111), "Common Tongue");
}

GUARDED_TEST(SkillMultiplier, BuiltInTableEditionsAndAddonRows) {
  AddonRows.clear();
  // Edition 3 is built to check that editions other than 1 and 2 fall back to the edition-2
  // column.
  TCharacterRecord ed1 = WithAttributes(1), ed2 = WithAttributes(2), ed3 = WithAttributes(3);
  // Each case gives the expected multiplier in edition 1 and in edition 2. Skills 404, 420 and 603
  // are the rows where the two differ, and skills 0 and 900 show an unknown number gives 1.
  struct Case {
    int skill;
    uint8_t ed1, ed2;
  } cases[] = {{1, 1, 1},   {2, 4, 4},   {3, 2, 2},   {11, 5, 5},  {53, 3, 3},  {55, 3, 3},
               {56, 1, 1},  {71, 2, 2},  {73, 3, 3},  {101, 1, 1}, {393, 2, 2}, {404, 1, 2},
               {420, 1, 2}, {551, 5, 5}, {554, 1, 1}, {572, 3, 3}, {576, 4, 4}, {588, 1, 1},
               {599, 2, 2}, {600, 4, 4}, {603, 3, 2}, {607, 4, 4}, {608, 1, 1}, {613, 3, 3},
               {616, 1, 1}, {0, 1, 1},   {900, 1, 1}};
  for (const Case& k : cases) {
    EXPECT_EQ(SkillMultiplier(k.skill, ed1), k.ed1) << k.skill;
    EXPECT_EQ(SkillMultiplier(k.skill, ed2), k.ed2) << k.skill;
  }
  // Other editions take the edition-2 value.
  EXPECT_EQ(SkillMultiplier(603, ed3), 2);
  EXPECT_EQ(SkillMultiplier(404, ed3), 2);

  AddonRows.push_back(SkillRow(12, 3, "A"));
  AddonRows.push_back(SkillRow(12, 0, ""));
  EXPECT_EQ(SkillMultiplier(12, ed1), 0);  // the last row wins, even with 0
  // A row for a built-in skill replaces its table value in edition 2 as well.
  AddonRows.push_back(SkillRow(603, 7, ""));
  EXPECT_EQ(SkillMultiplier(603, ed2), 7);
  EXPECT_EQ(WeaponSkillMultiplier(603, 9), 3);  // reads no add-on rows
}

// WeaponSkillMultiplier keeps a table apart from SkillMultiplier and is called with a second
// argument of 9 throughout. For example, 551 gives 9 here but 5 there, and 604 has an entry here.
GUARDED_TEST(WeaponSkillMultiplier, OwnTable) {
  struct Case {
    int skill;
    uint8_t expected;
  } cases[] = {{551, 9}, {552, 3}, {553, 3}, {554, 1}, {555, 3}, {572, 3}, {573, 4},
               {576, 4}, {577, 3}, {582, 3}, {583, 1}, {588, 1}, {589, 3}, {593, 3},
               {594, 2}, {599, 2}, {600, 4}, {601, 1}, {602, 1}, {603, 3}, {604, 9}};
  for (const Case& k : cases) EXPECT_EQ(WeaponSkillMultiplier(k.skill, 9), k.expected) << k.skill;
}

GUARDED_TEST(OpenSkill, RaisesOnlyAHigherMultiplier) {
  AddonRows.clear();
  TCharacterRecord c = WithAttributes(1);
  Set(c, kSTR, 10);
  Set(c, kAGL, 12);
  // slot is a reference into the record, so it sees each change OpenSkill makes.
  TSkillEntry& slot = c.Skill(1);
  slot.MasteryLevel = 33;
  slot.Add = 4;
  // Opening at multiplier 2 stores the computed base, 11 with STR 10 and AGL 12, along with the
  // multiplier.
  OpenSkill(1, 2, c);
  EXPECT_EQ(slot.SkillBase, 11);
  EXPECT_EQ(slot.OpeningMultiplier, 2);
  Set(c, kSTR, 16);  // a new base would be 13
  // Reopening at the same or a lower multiplier keeps the old base and multiplier, even though STR
  // has since changed.
  OpenSkill(1, 2, c);
  OpenSkill(1, 1, c);
  EXPECT_EQ(slot.SkillBase, 11);
  EXPECT_EQ(slot.OpeningMultiplier, 2);
  // Only a higher multiplier recomputes the base from the current attributes, giving 13.
  OpenSkill(1, 3, c);
  EXPECT_EQ(slot.SkillBase, 13);
  EXPECT_EQ(slot.OpeningMultiplier, 3);
  // OpenSkill leaves MasteryLevel and Add as they were set before the first call.
  EXPECT_EQ(slot.MasteryLevel, 33);
  EXPECT_EQ(slot.Add, 4);
  // Opening at 0 never opens a skill.
  OpenSkill(2, 0, c);
  EXPECT_EQ(c.Skill(2).SkillBase, 0);
  // Skill numbers 0 and 801 are outside the range OpenSkill accepts.
  EXPECT_THROW(OpenSkill(0, 1, c), RangeError);
  EXPECT_THROW(OpenSkill(801, 1, c), RangeError);
}

GUARDED_TEST(ComputeSkillBase, BuiltInTableAcrossEditions) {
  AddonRows.clear();
  struct Case {
    const char* what;
    int skill;
    uint8_t edition;
    std::vector<std::pair<int, int>> attributes;  // others are 10
    // sunsign, cusp and deity are copied into the record. In these cases skill 74 gives 0 for
    // deities 0, 25 and 31 and a base only for 12 and 19.
    uint8_t sunsign, cusp, deity;
    uint8_t expected;
  } cases[] = {
      {"Acrobatics", 1, 1, {{kSTR, 10}, {kAGL, 12}}, 0, 0, 0, 11},
      {"Acrobatics NAD", 1, 1, {{kSTR, 10}, {kAGL, 12}}, 7, 0, 0, 13},
      {"Acrobatics HIR cusp NAD", 1, 2, {{kSTR, 10}, {kAGL, 12}}, 8, 7, 0, 13},
      {"Acrobatics NAD cusp HIR", 1, 2, {{kSTR, 10}, {kAGL, 12}}, 7, 8, 0, 13},
      {"Jumping ed1", 4, 1, {{kSTR, 12}, {kAGL, 10}, {kSPD, 14}}, 0, 0, 0, 12},
      {"Jumping ed2", 4, 2, {{kSTR, 12}, {kAGL, 10}, {kSPD, 14}}, 0, 0, 0, 11},
      {"Jumping ed3 as ed2", 4, 3, {{kSTR, 12}, {kAGL, 10}, {kSPD, 14}}, 0, 0, 0, 11},
      {"Alchemy ed1 SKO", 353, 1, {{kSML, 10}, {kINT, 14}, {kAUR, 12}}, 11, 0, 0, 16},
      {"Alchemy ed2 SKO", 353, 2, {{kSML, 10}, {kINT, 14}, {kAUR, 12}}, 11, 0, 0, 15},
      {"Alchemy ed3 no bonus", 353, 3, {{kSML, 10}, {kINT, 14}, {kAUR, 12}}, 11, 0, 0, 12},
      {"Herblore ed1", 396, 1, {{kSML, 12}, {kTCH, 15}, {kINT, 9}, {kDEX, 3}}, 2, 0, 0, 15},
      {"Herblore ed2", 396, 2, {{kSML, 12}, {kTCH, 15}, {kINT, 9}, {kDEX, 3}}, 2, 0, 0, 11},
      {"Mental Conflict no bonus", 55, 1, {{kAUR, 13}, {kWIL, 16}}, 1, 2, 0, 15},
      {"Free language ed1", 200, 1, {{kINT, 14}, {kWIL, 11}}, 10, 0, 0, 13},
      {"Free language ed2", 200, 2, {{kVOI, 9}, {kINT, 14}, {kWIL, 11}}, 10, 0, 0, 12},
      {"Script ed2", 300, 2, {{kDEX, 12}, {kEYE, 15}, {kINT, 14}}, 9, 10, 0, 15},
      {"Musician ed1", 66, 1, {{kDEX, 11}, {kHRG, 12}, {kTCH, 16}}, 0, 0, 0, 13},
      {"Free physical", 30, 1, {}, 7, 0, 0, 0},
      {"Free craft", 500, 2, {}, 7, 0, 0, 0},
      {"Skill 0", 0, 2, {}, 7, 0, 0, 0},
      {"Talent", 760, 1, {{kAUR, 16}, {kWIL, 13}}, 6, 0, 0, 16},
      {"Ritual no deity", 74, 1, {}, 7, 0, 25, 0},
      {"Ritual deity 0", 74, 1, {}, 7, 0, 0, 0},
      {"Ritual deity 31", 74, 1, {}, 7, 0, 31, 0},
      {"Ritual Gargun gods ANG", 74, 2, {{kSTR, 14}, {kDEX, 12}, {kINT, 7}}, 6, 0, 12, 13},
      {"Ritual Gargun gods NAD", 74, 1, {{kSTR, 14}, {kDEX, 12}, {kINT, 7}}, 7, 0, 12, 12},
      {"Ritual Saraen", 74, 1, {{kVOI, 12}, {kINT, 12}, {kAUR, 15}}, 7, 0, 19, 13},
      {"Negative mean held as 0", 1, 1, {{kSTR, -20}, {kAGL, -5}}, 7, 0, 0, 0},
  };
  for (const Case& k : cases) {
    // Every case starts from all attributes at 10 and overrides only the listed ones. For example,
    // Acrobatics gives 11 alone and 13 with sunsign 7, and sunsign 7 with cusp 8 gives the same 13
    // as the reverse.
    TCharacterRecord c = WithAttributes(k.edition);
    for (auto [a, v] : k.attributes) Set(c, a, v);
    c.Sunsign = k.sunsign;
    c.CuspSunsign = k.cusp;
    c.Deity = k.deity;
    // Skills 30, 500 and 0 have no formula and give 0 rather than throwing, and a negative mean is
    // held at 0.
    EXPECT_EQ(ComputeSkillBase(k.skill, c), k.expected) << k.what;
  }
}

GUARDED_TEST(ComputeSkillBase, CraftedAttributeIsARangeError) {
  AddonRows.clear();
  TCharacterRecord c = WithAttributes(1);
  // Both the first and second parts of STR are set to 100. Reading STR from such a record raises
  // RangeError, while a skill that reads other attributes still works.
  c.Attribute(kSTR) = {100, 100, 0};
  EXPECT_THROW(ComputeSkillBase(1, c), RangeError);
  EXPECT_EQ(ComputeSkillBase(51, c), 10);  // does not read STR
}
