/*
 * Tests the language and script rules: kinship between language codes, fluency names from mastery
 * levels, psionic talent counts and tables, native and random script and language rolls, the
 * choice of native language, and opening values. Characters come from the Character helper, and
 * skills are marked known with Know. The roll functions draw from the global RandomState, so each
 * such test seeds it first and often compares it afterwards to prove whether, or how often, a call
 * drew.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "model/Random.h"
#include "rules/Languages.h"

namespace {

// A character whose fourteen attributes are all `value`, without a sunsign,
// so every three-attribute skill base is `value`.
TCharacterRecord Character(uint8_t race, uint8_t culture, int8_t value = 12) {
  TCharacterRecord c;
  // Zeroing first leaves every skill that Know does not touch with SkillBase 0, so it counts as
  // unknown. Occupation, SocialClass, PrimaryLanguage and PrimaryConvocation also start at 0 until
  // a test sets them.
  std::memset(&c, 0, sizeof c);
  c.Edition = 2;
  c.Race = race;
  c.Culture = culture;
  c.Nation = 2;
  // Attributes are numbered 1 to 14. With all of them equal, a related language opens at exactly
  // `value` (12 by default).
  for (int n = 1; n <= 14; ++n) c.Attribute(n).Roll = value;
  return c;
}

void Know(TCharacterRecord& c, int skill, uint8_t oml = 1) {
  // A nonzero SkillBase is what makes a skill known: FindNativeLanguage drops a skill whose base
  // goes back to 0 even though its multiplier stays set.
  c.Skill(skill).SkillBase = 10;
  c.Skill(skill).OpeningMultiplier = oml;
}


// Column 5 holds an optional formula; OpeningValuesOfScripts uses one to supply an add-on skill
// base, while a row without one contributes its Value.
addonrec SkillRow(uint16_t number, uint8_t value, std::string formula = "") {
  addonrec r;
  r.Category = 1;
  r.Number = number;
  r.Value = value;
  r.SetCol(5, formula);
  return r;
}

}  // namespace

// Every expected kinship is 1 or 2. Equal codes need not give 2: 109 with itself gives 1, 124 with
// itself gives 2. Codes 0 and 250 give 1, and pairs such as 119/110 appear in both orders.
GUARDED_TEST(Languages, Kinship) {
  struct {
    int a, b, kin;
  } cases[] = {
      {109, 109, 1}, {119, 110, 2}, {119, 101, 2}, {110, 101, 1}, {101, 119, 2}, {110, 119, 2},
      {124, 124, 2}, {106, 106, 2}, {117, 101, 1}, {102, 128, 2}, {126, 129, 2}, {113, 127, 2},
      {131, 131, 2}, {131, 135, 2}, {135, 130, 2}, {135, 135, 2}, {130, 131, 1}, {130, 101, 1},
      {135, 111, 1}, {136, 136, 1}, {250, 250, 1}, {0, 0, 1},     {109, 130, 1}, {101, 136, 1},
  };
  for (const auto& k : cases) EXPECT_EQ(LanguageKinship(k.a, k.b), k.kin) << k.a << " " << k.b;
}

GUARDED_TEST(Languages, FluencyNames) {
  TCharacterRecord c = Character(1, 3);
  struct {
    int skill;
    uint8_t ml;
    const char* name;
  } cases[] = {{111, 30, "Rudimentary"},
               {111, 1, "Rudimentary"},
               {111, 31, "Fair"},
               {111, 60, "Fair"},
               {111, 61, "Fluency"},
               {111, 85, "Fluency"},
               {111, 86, "Mastery"},
               {250, 255, "Mastery"},
               {111, 0, ""},
               {251, 90, ""},
               {100, 90, ""}};
  // One character is reused, so each case sets only its own skill's level. The edges are 30/31
  // (Rudimentary/Fair), 60/61 and 85/86 (Mastery), and level 0 is unnamed. Skill 250 is still
  // named while 100 and 251 are not.
  for (const auto& k : cases) {
    c.Skill(k.skill).MasteryLevel = k.ml;
    EXPECT_EQ(FluencyName(c, k.skill), k.name) << k.skill << " ML " << int(k.ml);
  }
  EXPECT_EQ(FluencyName(c, 0), "");
  EXPECT_EQ(FluencyName(c, 801), "");
}

GUARDED_TEST(Languages, TalentCounts) {
  struct {
    int roll, aur, count;
  } d20[] = {{16, 18, 2}, {20, 26, 0}, {20, 12, 1}, {1, 25, 0},  {2, 21, 1},  {6, 20, 0},
             {7, 20, 1},  {13, 19, 1}, {13, 21, 2}, {14, 20, 2}, {15, 20, 3}, {17, 15, 1},
             {18, 13, 1}, {18, 12, 0}, {19, 10, 1}, {19, 9, 0},  {20, 1, 1},  {20, 0, 0},
             {20, 25, 9}, {19, 25, 8}, {0, 20, 0},  {21, 20, 0}};
  for (const auto& k : d20) {
    // A fresh character per case has every attribute, AUR included, at the listed value. For
    // example, at AUR 20, roll 6 gives 0 talents and 7 gives 1. Rolls 0 and 21 give 0, and AUR 26
    // gives 0 where AUR 25 gives 9.
    TCharacterRecord c = Character(1, 3, static_cast<int8_t>(k.aur));
    EXPECT_EQ(TalentCountFromD20(k.roll, c), k.count) << "d20 " << k.roll << " AUR " << k.aur;
  }
  TCharacterRecord c = Character(1, 3, 12);
  EXPECT_EQ(TalentCountFrom3D6(15, c), 3);
  EXPECT_EQ(TalentCountFrom3D6(12, c), 0);
  EXPECT_EQ(TalentCountFrom3D6(3, c), 0);
}

GUARDED_TEST(Languages, TalentTables) {
  struct {
    int roll, table, talent;
  } cases[] = {{100, 1, 763}, {100, 2, 764}, {1, 3, 764},  {1, 1, 751},  {9, 1, 751},
               {10, 1, 752},  {24, 2, 753},  {25, 3, 753}, {26, 3, 754}, {91, 1, 762},
               {92, 1, 763},  {99, 2, 763},  {90, 3, 762}, {97, 3, 763}, {98, 3, 765},
               {99, 3, 766},  {0, 1, 0},     {101, 1, 0},  {50, 4, 0},   {50, 0, 0}};
  for (const auto& k : cases) {
    // The state is reset per case so the next check shows that these lookups never drew. Rolls
    // outside 1-100 and tables outside 1-3 give 0.
    RandomState = 0;
    EXPECT_EQ(PsionicTalentFromRoll(k.roll, k.table), k.talent) << k.roll << " " << k.table;
    EXPECT_EQ(RandomState, 0u) << "no draw for " << k.roll << " " << k.table;
  }
  RandomState = 0;  // RandomBelow(16) = 0
  EXPECT_EQ(PsionicTalentFromRoll(100, 3), 764);
  // Roll 100 on table 3 is the drawing case: one RandomBelow(16) moves the state from 0 to 1, and
  // its result 0 gives 764.
  EXPECT_EQ(RandomState, 1u);
  // Every value of the extra draw gives a talent 751..766.
  std::set<int> got;
  for (uint32_t seed = 0; seed < 500; ++seed) {
    RandomState = seed * 2654435761u;
    got.insert(PsionicTalentFromRoll(100, 3));
  }
  EXPECT_EQ(got.size(), 16u);
}

GUARDED_TEST(Languages, NativeScript) {
  struct {
    uint8_t race, nation;
    uint16_t script;
  } cases[] = {{1, 1, 271}, {1, 2, 261}, {1, 5, 261}, {1, 6, 266}, {1, 7, 261},
               {1, 9, 261}, {1, 0, 0},   {1, 10, 0},  {1, 12, 0},  {2, 0, 267},
               {3, 0, 266}, {0, 1, 0},   {9, 1, 0}};
  for (const auto& k : cases) {
    TCharacterRecord c = Character(k.race, 3);
    c.Nation = k.nation;
    // The sentinel 9 must survive. Races 1 to 3 get their script from race and nation alone, and
    // races 0 and 9 and race-1 nations 0, 10 and 12 give 0 without drawing.
    RandomState = 9;
    EXPECT_EQ(RollNativeScript(c), k.script) << int(k.race) << "/" << int(k.nation);
    EXPECT_EQ(RandomState, 9u);
  }
  TCharacterRecord g = Character(5, 3);
  RandomState = 0;  // d100 = 1
  EXPECT_EQ(RollNativeScript(g), 261);
  RandomState = 134775814u;  // the third draw from 0: d100 = 87
  // 134775814 is the state left after two draws from 0 (RollLanguage checks the same value), so
  // this call's d100 is the third draw: 87, which picks 266.
  EXPECT_EQ(RollNativeScript(g), 266);
}

GUARDED_TEST(Languages, RollScriptGoldenAndExhausted) {
  TCharacterRecord c = Character(1, 3);
  RandomState = 0;
  std::vector<int> got;
  for (int i = 0; i < 3; ++i) {
    uint16_t s = RollScript(c);
    got.push_back(s);
    Know(c, s);
  }
  EXPECT_EQ(got, (std::vector<int>{251, 270, 255}));
  // Nineteen more draws make 22 distinct scripts. 0 here would mean the pool ran out early, and
  // 256 is outside this character's pool.
  for (int i = 0; i < 19; ++i) {
    uint16_t s = RollScript(c);
    ASSERT_NE(s, 0);
    ASSERT_NE(s, 256);
    Know(c, s);
  }
  uint32_t before = RandomState;
  EXPECT_EQ(RollScript(c), 0);  // all 22 known
  EXPECT_EQ(RandomState, before);
}

GUARDED_TEST(Languages, RollLanguage) {
  // A Tribal human from state 0: d100 = 1 gives Gargun, then RandomBelow(5) = 0.
  TCharacterRecord tribal = Character(1, 1);
  RandomState = 0;
  EXPECT_EQ(RollLanguage(tribal), 130);
  // Two draws from 0, d100 then RandomBelow(5), leave this state.
  EXPECT_EQ(RandomState, 134775814u);

  // Other humans never draw the languages kept from them, unless occupation 23.
  TCharacterRecord feudal = Character(1, 3);
  std::set<int> got;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    // Consecutive seeds 0-1999 reach 22 distinct languages, none of the seven excluded ones.
    RandomState = seed;
    got.insert(RollLanguage(feudal));
  }
  for (int l : {102, 103, 109, 112, 116, 120, 125}) EXPECT_FALSE(got.count(l)) << l;
  EXPECT_EQ(got.size(), 22u);
  feudal.Occupation = 23;
  got.clear();
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    RandomState = seed;
    got.insert(RollLanguage(feudal));
  }
  EXPECT_TRUE(got.count(102));
  EXPECT_FALSE(got.count(109));  // Gargun becomes one of the tongues
  EXPECT_TRUE(got.count(130));

  // A known language is never drawn; when every one is known the pick ends.
  TCharacterRecord sindarin = Character(2, 3);
  // Race 2 knows 101-129 except 111, so from seed 5 the one unknown candidate comes back.
  for (int l = 101; l <= 129; ++l)
    if (l != 111) Know(sindarin, l);
  RandomState = 5;
  EXPECT_EQ(RollLanguage(sindarin), 111);
  Know(sindarin, 111);
  uint32_t before = RandomState;
  EXPECT_EQ(RollLanguage(sindarin), 0);
  EXPECT_EQ(RandomState, before);

  TCharacterRecord gargun = Character(6, 3);
  for (int l = 101; l <= 134; ++l) Know(gargun, l);
  EXPECT_EQ(RollLanguage(gargun), 0);
  TCharacterRecord noRace = Character(0, 3);
  EXPECT_EQ(RollLanguage(noRace), 0);
  EXPECT_EQ(RandomState, before);
}

GUARDED_TEST(Languages, RollLanguageScript) {
  TCharacterRecord c = Character(1, 3);
  RandomState = 3;
  struct {
    int language, script;
  } fixed[] = {{101, 266}, {102, 270}, {103, 273}, {111, 261}, {112, 259}, {116, 273},
               {117, 266}, {118, 259}, {120, 264}, {124, 267}, {125, 273}, {126, 271},
               {128, 254}, {129, 266}, {109, 0},   {135, 0},   {100, 0},   {136, 0}};
  // Each language in this table has a fixed script and no call draws, so the state stays 3. Codes
  // 109, 135, 100 and 136 give 0.
  for (const auto& k : fixed) EXPECT_EQ(RollLanguageScript(k.language, c), k.script) << k.language;
  Know(c, 266);
  EXPECT_EQ(RollLanguageScript(101, c), 266);  // returned even when known
  EXPECT_EQ(RandomState, 3u);

  // Two-script language: a known script is drawn again, unless both of a
  // pair are known.
  TCharacterRecord t = Character(1, 3);
  Know(t, 266);
  for (uint32_t seed = 0; seed < 200; ++seed) {
    RandomState = seed;
    EXPECT_EQ(RollLanguageScript(113, t), 261);
  }
  Know(t, 261);
  std::set<int> got;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    RandomState = seed;
    got.insert(RollLanguageScript(113, t));
  }
  EXPECT_EQ(got, (std::set<int>{261, 266}));

  // Other languages: until new; all known ends without drawing.
  TCharacterRecord o = Character(1, 3);
  // Knowing 268, 263 and 269, language 106 draws 254 from seed 1. Once 254 is also known it
  // returns 0 without drawing, so its candidates lie among these four.
  for (int s : {268, 263, 269}) Know(o, s);
  RandomState = 1;
  EXPECT_EQ(RollLanguageScript(106, o), 254);
  Know(o, 254);
  uint32_t before = RandomState;
  EXPECT_EQ(RollLanguageScript(106, o), 0);
  EXPECT_EQ(RandomState, before);
}

GUARDED_TEST(Languages, FindNativeLanguage) {
  TCharacterRecord c = Character(5, 3);
  EXPECT_EQ(FindNativeLanguage(c), 136);
  Know(c, 111, 2);
  Know(c, 135, 10);
  // The higher opening multiplier wins: 135 at 10 beats 111 at 2, and at an equal 10, 131 beats
  // 135.
  EXPECT_EQ(FindNativeLanguage(c), 135);
  Know(c, 131, 10);
  EXPECT_EQ(FindNativeLanguage(c), 131);
  c.Skill(131).SkillBase = 0;  // not known: the marker alone does not count
  EXPECT_EQ(FindNativeLanguage(c), 135);
}

GUARDED_TEST(Languages, OpeningValuesOfLanguages) {
  TCharacterRecord c = Character(1, 3);
  c.PrimaryLanguage = 111;
  struct {
    uint8_t socialClass;
    int16_t occupation;
    int value;
  } native[] = {{0, 1, 50}, {1, 1, 50}, {2, 1, 60},  {4, 1, 60},  {5, 1, 70},
                {6, 1, 70}, {7, 1, 0},  {1, 22, 80}, {7, 50, 80}, {3, 36, 80}};
  // Classes 0-1 give 50, classes 2 and 4 give 60, 5-6 give 70 and 7 gives 0. Occupations 22, 50
  // and 36 give 80 whatever the class, class 7 included.
  for (const auto& k : native) {
    c.SocialClass = k.socialClass;
    c.Occupation = k.occupation;
    EXPECT_EQ(LanguageOpeningValue(c, 111), k.value)
        << "class " << int(k.socialClass) << " occupation " << k.occupation;
  }
  c.SocialClass = 2;
  c.Occupation = 1;
  EXPECT_EQ(LanguageOpeningValue(c, 101), 12);  // related: the skill base
  EXPECT_EQ(LanguageOpeningValue(c, 102), 0);   // unrelated
  EXPECT_EQ(LanguageOpeningValue(c, 135), 0);

  TCharacterRecord kyani = Character(5, 3);
  kyani.PrimaryLanguage = 131;
  kyani.SocialClass = 5;
  EXPECT_EQ(LanguageOpeningValue(kyani, 131), 70);
  EXPECT_EQ(LanguageOpeningValue(kyani, 135), 70);
  EXPECT_EQ(LanguageOpeningValue(kyani, 130), 0);
  EXPECT_EQ(LanguageOpeningValue(kyani, 0), 0);
  EXPECT_EQ(LanguageOpeningValue(kyani, 351), 0);
}

GUARDED_TEST(Languages, OpeningValuesOfScripts) {
  TCharacterRecord c = Character(1, 3);
  c.Occupation = 36;
  c.PrimaryConvocation = 2;
  EXPECT_EQ(LanguageOpeningValue(c, 262), 48);  // 4 x SB 12
  EXPECT_EQ(LanguageOpeningValue(c, 253), 0);
  EXPECT_EQ(LanguageOpeningValue(c, 263), 0);
  // 261, which RollNativeScript gives race 1 in nation 2, opens at 70, and so does code 300.
  EXPECT_EQ(LanguageOpeningValue(c, 261), 70);
  EXPECT_EQ(LanguageOpeningValue(c, 300), 70);
  c.PrimaryConvocation = 7;  // Neutral: all six
  for (int s : {252, 253, 255, 260, 262, 272}) EXPECT_EQ(LanguageOpeningValue(c, s), 48) << s;
  c.PrimaryConvocation = 8;
  EXPECT_EQ(LanguageOpeningValue(c, 262), 0);
  c.PrimaryConvocation = 2;
  c.Occupation = 37;  // not a mage
  EXPECT_EQ(LanguageOpeningValue(c, 262), 0);

  c.Occupation = 33;
  // An add-on skill base of 100 would give 400: held at 255.
  AddonRows = {SkillRow(262, 1, "{ 100 }"), SkillRow(261, 3), SkillRow(261, 0), SkillRow(270, 90)};
  EXPECT_EQ(LanguageOpeningValue(c, 262), 255);
  EXPECT_EQ(LanguageOpeningValue(c, 261), 0);  // the last matching row wins
  EXPECT_EQ(LanguageOpeningValue(c, 270), 90);
}
