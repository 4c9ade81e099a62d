/*
 * Tests the church office lookups on TCharacterRecord. The circle name comes from the mastery
 * level stored in skill 74, gated by deity and occupation. Each deity also maps to a language,
 * script and tongue skill number and a funeral rite. The sermon and counseling values hold
 * whatever the deity.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/ChurchOffices.h"

namespace {

// Zero-filling leaves every field but deity, occupation and skill 74 at 0, so only those inputs
// can steer the lookups.
TCharacterRecord Character(uint8_t deity, int16_t occupation, uint8_t ritualML) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Deity = deity;
  c.Occupation = occupation;
  c.Skill(74).MasteryLevel = ritualML;
  return c;
}

}  // namespace

// With deity 4 and occupation 76, the circles span ML 1–20, 21–50, 51–70, 71–85, 86–95, 96–105 and
// 106–200. ML 0 and anything above 200 give an empty string.
TEST(ChurchOffices, CircleByRitualML) {
  struct Case {
    uint8_t ml;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, "I - Laity, Layman"},
      {20, "I - Laity, Layman"},
      {21, "II - Acolyte, Lay Grandmaster"},
      {50, "II - Acolyte, Lay Grandmaster"},
      {51, "III - Priest"},
      {70, "III - Priest"},
      {71, "IV - High Priest, Abbot"},
      {85, "IV - High Priest, Abbot"},
      {86, "V - Bishop, Archbishop"},
      {95, "V - Bishop, Archbishop"},
      {96, "VI - Primate, Cardinal"},
      {105, "VI - Primate, Cardinal"},
      {106, "VII - Pontiff"},
      {200, "VII - Pontiff"},
      {201, ""},
      {255, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChurchCircleName(Character(4, 76, c.ml)), c.text) << int(c.ml);
}

// Deity 7 with occupations 12 or 0 gives "Laity" whatever the ML. Deities 0, 11, 14 and 200 give
// "Not Available" even with occupation 76 and ML 90, while deity 10 gets its circle.
TEST(ChurchOffices, LaityAndNotAvailable) {
  EXPECT_EQ(ChurchCircleName(Character(7, 12, 90)), "Laity");
  EXPECT_EQ(ChurchCircleName(Character(7, 0, 0)), "Laity");
  EXPECT_EQ(ChurchCircleName(Character(14, 76, 90)), "Not Available");
  EXPECT_EQ(ChurchCircleName(Character(0, 76, 90)), "Not Available");
  EXPECT_EQ(ChurchCircleName(Character(11, 76, 90)), "Not Available");
  EXPECT_EQ(ChurchCircleName(Character(10, 76, 90)), "V - Bishop, Archbishop");
  EXPECT_EQ(ChurchCircleName(Character(200, 76, 90)), "Not Available");
}

// Only deities 1–10 have language and script skills, and only 1, 3 and 5 a tongue. Funeral rites
// extend to some higher codes, while 0, 11, 31 and 255 give all zeros and "".
TEST(ChurchOffices, LanguagesScriptsAndFuneralRitesByDeity) {
  struct Case {
    uint8_t deity;
    uint16_t language, script, tongue;
    const char* funeral;
  } cases[] = {
      {0, 0, 0, 0, ""},
      {1, 103, 273, 125, "Cremation"},
      {2, 116, 273, 0, "Mummification/Cremation"},
      {3, 118, 259, 112, "Vary/Burial"},
      {4, 108, 259, 0, "Burial"},
      {5, 120, 264, 120, "Entombed"},
      {6, 106, 263, 0, "Vary/Cremation"},
      {7, 108, 259, 0, "Burial"},
      {8, 113, 266, 0, "Cremation/Burial"},
      {9, 102, 270, 0, "Cremation/Burial"},
      {10, 124, 267, 0, "Cremation/Burial"},
      {11, 0, 0, 0, ""},
      {12, 0, 0, 0, "Vary/Cannibalism"},
      {13, 0, 0, 0, "Sea Burial"},
      {14, 0, 0, 0, "Vary/Burial"},
      {15, 0, 0, 0, "Sea Burial/Burial"},
      {16, 0, 0, 0, "Burial"},
      {17, 0, 0, 0, "Burial/Cannibalism"},
      {18, 0, 0, 0, "Burial"},
      {26, 0, 0, 0, "Burial"},
      {27, 0, 0, 0, "Cremation/Burial"},
      {28, 0, 0, 0, "Burial"},
      {30, 0, 0, 0, "Burial"},
      {31, 0, 0, 0, ""},
      {255, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    TCharacterRecord ch = Character(c.deity, 76, 50);
    EXPECT_EQ(ChurchLanguageSkill(ch), c.language) << int(c.deity);
    EXPECT_EQ(ChurchScriptSkill(ch), c.script) << int(c.deity);
    EXPECT_EQ(TempleTongueSkill(ch), c.tongue) << int(c.deity);
    EXPECT_EQ(FuneralRitesName(ch), c.funeral) << int(c.deity);
  }
}

// The expectations fit skill 71 (sermon) or 72 (counseling) plus a tenth of skill 74's ML, rounded
// down: 60 + 4 = 64 and 33 + 4 = 37. With both at 255, sermon is 255 + 25 = 280, so the result is
// wider than a byte.
TEST(ChurchOffices, SermonAndCounselingForEveryone) {
  TCharacterRecord c = Character(0, 3, 47);
  c.Skill(71).MasteryLevel = 60;
  c.Skill(72).MasteryLevel = 33;
  EXPECT_EQ(SermonValue(c), 64);
  EXPECT_EQ(CounselingValue(c), 37);
  // Beyond a byte.
  c.Skill(74).MasteryLevel = 255;
  c.Skill(71).MasteryLevel = 255;
  EXPECT_EQ(SermonValue(c), 280);
}
