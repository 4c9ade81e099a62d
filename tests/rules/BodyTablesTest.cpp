/*
 * Tests the body-generation tables: medical traits by roll and sex, body locations and their
 * detailed sub-locations, the stored names, the text of a medical entry, height by race, sex,
 * culture and social class, the height text, frame, weight by height and frame, obesity,
 * complexion, and hair and eye colour. Most roll lookups take a fallback value as their last
 * argument and return it for a roll outside the table, which the cases use to probe both edges of
 * each band. Height lookups and medical entry indices throw a RangeError instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rules/BodyTables.h"
#include "model/Errors.h"

// RollMedical takes rolls 1 to 1000 and returns the fallback passed in, 99 here, for anything
// outside; the bands differ between the two sex columns.
TEST(BodyTables, MedicalRollBandEdges) {
  struct Case {
    int roll;
    uint8_t sex;
    int expected;
  } cases[] = {
      {1, 1, 1},
      {2, 1, 2},
      {91, 1, 2},
      {92, 1, 3},
      {281, 1, 7},
      {282, 1, 8},
      {402, 1, 13},
      {403, 1, 14},
      {520, 1, 19},
      {521, 1, 20},
      {610, 1, 21},
      {611, 1, 200},
      {650, 1, 200},
      {651, 1, 255},
      {1000, 1, 255},
      {1, 2, 1},
      {76, 2, 2},
      {77, 2, 3},
      {292, 2, 7},
      {293, 2, 8},
      {492, 2, 13},
      {493, 2, 14},
      {600, 2, 19},
      {610, 2, 20},
      {620, 2, 20},
      {621, 2, 21},
      {660, 2, 21},
      {661, 2, 200},
      {700, 2, 200},
      {701, 2, 255},
      {1000, 2, 255},
      // Every sex other than 1 uses the second table.
      {610, 3, 20},
      {610, 0, 20},
      // Outside the table: the fallback.
      {0, 1, 99},
      {1001, 1, 99},
      {-5, 2, 99},
  };
  // Each row probes the first or last roll of a band, so a band edge shifted by one fails here.
  for (const auto& c : cases)
    EXPECT_EQ(RollMedical(c.roll, c.sex, 99), c.expected) << c.roll << " sex " << int(c.sex);
}

// Rolls 1..100 map to a location; 0 and 101 give the fallback 77.
TEST(BodyTables, BodyLocationAndDetail) {
  struct Case {
    int roll, expected;
  } locations[] = {{1, 1},   {5, 1},   {6, 2},   {10, 2},   {11, 12}, {16, 13}, {34, 17},
                   {40, 21}, {41, 21}, {42, 30}, {43, 30},  {44, 39}, {52, 39}, {53, 40},
                   {89, 47}, {90, 48}, {99, 52}, {100, 52}, {0, 77},  {101, 77}};
  for (const auto& c : locations) EXPECT_EQ(RollBodyLocation(c.roll, 77), c.expected) << c.roll;

  // Only some locations, among them 2, 21 and 30, have a detail table; locations without one, and
  // rolls outside 1..100, give the fallback 0.
  struct Detail {
    uint8_t location;
    int roll, expected;
  } details[] = {{2, 1, 3},    {2, 15, 3},    {2, 16, 4},    {2, 29, 5},  {2, 30, 6},
                 {2, 90, 10},  {2, 91, 11},   {2, 100, 11},  {21, 1, 22}, {21, 10, 22},
                 {21, 11, 23}, {21, 41, 26},  {21, 100, 29}, {30, 1, 31}, {30, 55, 35},
                 {30, 56, 36}, {30, 100, 38}, {1, 50, 0},    {12, 50, 0}, {2, 0, 0},
                 {30, 101, 0}};
  for (const auto& d : details)
    EXPECT_EQ(RollBodyLocationDetail(d.location, d.roll, 0), d.expected)
        << int(d.location) << " " << d.roll;
}

// Names are returned exactly as stored, and any code outside a table, including -1 for complexion,
// gives an empty text.
TEST(BodyTables, NamesAsStored) {
  EXPECT_EQ(MedicalName(7), "Deformed/Missing Part");
  EXPECT_EQ(MedicalName(24), "Double Jointed (arms & legs)");
  EXPECT_EQ(MedicalName(31), "Leprosy");
  EXPECT_EQ(MedicalName(0), "");
  EXPECT_EQ(MedicalName(32), "");
  EXPECT_EQ(MedicalName(200), "");
  EXPECT_EQ(BodyLocationName(39), "Thorax Chest");
  EXPECT_EQ(BodyLocationName(22), "L. Hand (1 finger)");
  EXPECT_EQ(BodyLocationName(52), "R. Foot");
  EXPECT_EQ(BodyLocationName(53), "");
  EXPECT_EQ(HairColourName(5), "White/Gray");
  EXPECT_EQ(HairColourName(6), "Tawny");
  EXPECT_EQ(HairColourName(7), "");
  EXPECT_EQ(EyeColourName(7), "Red");
  EXPECT_EQ(EyeColourName(0), "");
  EXPECT_EQ(FrameName(5), "Massive");
  EXPECT_EQ(FrameName(6), "");
  EXPECT_EQ(ComplexionName(4), "Pallid");
  EXPECT_EQ(ComplexionName(-1), "");
}

TEST(BodyTables, MedicalEntryText) {
  // Traits are addressed from 1, so five entries accept indices 1 to 5; 0 and 6 throw.
  TMedicalTrait t[5] = {{19, 5, 12}, {19, 0, 12}, {20, 26, 0}, {3, 0, 0}, {0, 0, 0}};
  // The second field names a body location and takes precedence over the third, which is shown in
  // parentheses only when the location is 0.
  EXPECT_EQ(MedicalEntryText(t, 1), "Recessive Traits - R. Eye");  // location wins
  EXPECT_EQ(MedicalEntryText(t, 2), "Recessive Traits (Hemophilia)");
  EXPECT_EQ(MedicalEntryText(t, 3), "Scars - L. Hand (Thumb)");
  EXPECT_EQ(MedicalEntryText(t, 4), "Allergy");
  EXPECT_EQ(MedicalEntryText(t, 5), "");
  EXPECT_THROW(MedicalEntryText(t, 0), RangeError);
  EXPECT_THROW(MedicalEntryText(t, 6), RangeError);
  EXPECT_TRUE(HasMedical(20, t));
  // Only the first field of an entry counts: 12 appears solely as a third field and is not found.
  EXPECT_FALSE(HasMedical(12, t));  // a carried condition is not had
}

// RollHeight reads Race, Sex, Culture and SocialClassRoll from the record; the roll must lie in
// 1..100.
TEST(BodyTables, HeightByRaceSexCultureAndClass) {
  struct Case {
    uint8_t race, sex, culture, cls;
    int roll, expected;
  } cases[] = {
      {4, 1, 3, 1, 1, 28},  // the smallest height the rules can roll
      {4, 1, 3, 1, 4, 29},   {4, 1, 3, 1, 5, 30},  {4, 2, 2, 6, 100, 50},  // 30 + 15 + 2 + 1 + 2
      {4, 1, 3, 3, 70, 37},  {4, 1, 3, 3, 71, 38}, {1, 1, 3, 3, 1, 58},   {1, 1, 3, 3, 2, 59},
      {1, 1, 3, 3, 46, 67},  {1, 1, 3, 3, 47, 68}, {1, 1, 3, 3, 100, 78}, {1, 2, 3, 3, 100, 76},
      {1, 3, 3, 3, 100, 78},  // only Sex 2 takes the female column
      {1, 1, 2, 6, 100, 81}, {2, 2, 3, 3, 50, 64}, {3, 2, 3, 3, 50, 54},  {5, 2, 3, 0, 99, 56},
      {8, 2, 3, 3, 1, 42},   {9, 2, 3, 3, 47, 68},
  };
  for (const auto& c : cases) {
    TCharacterRecord r{};
    r.Race = c.race;
    r.Sex = c.sex;
    r.Culture = c.culture;
    r.SocialClassRoll = c.cls;
    EXPECT_EQ(RollHeight(c.roll, r), c.expected)
        << "race " << int(c.race) << " sex " << int(c.sex) << " roll " << c.roll;
  }
  TCharacterRecord r{};
  r.Race = 1;
  // Rolls 0 and 101 throw rather than falling back.
  EXPECT_THROW(RollHeight(0, r), RangeError);
  EXPECT_THROW(RollHeight(101, r), RangeError);
}

TEST(BodyTables, HeightText) {
  // 70 x 2.54 = 177.8 rounds to 178, and 28 x 2.54 = 71.12 gives 71.
  EXPECT_EQ(HeightText(70), "70 inches (178 cm)");
  EXPECT_EQ(HeightText(75), "75 inches (190 cm)");  // 190.5 rounds half to even
  EXPECT_EQ(HeightText(28), "28 inches (71 cm)");
  EXPECT_EQ(HeightText(0), "0 inches (0 cm)");
}

// In every case the frame code stays within 1..5: a Human woman's roll of 3 or 8 both end at 1,
// and a roll of 16 reaches the top code 5.
TEST(BodyTables, FrameAdjustments) {
  struct Case {
    int roll;
    uint8_t sex, race;
    int expected;
  } cases[] = {
      {3, 2, 1, 1},  {8, 2, 1, 1},  {9, 2, 1, 2}, {18, 2, 1, 4},  // a Human woman: -3
      {3, 1, 1, 1},  {5, 1, 1, 1},  {6, 1, 1, 2}, {12, 1, 1, 3}, {13, 1, 1, 4},
      {16, 1, 1, 5}, {16, 3, 1, 5}, {7, 1, 2, 1}, {8, 1, 2, 2},  {3, 1, 3, 2},
      {18, 2, 3, 5}, {4, 1, 4, 1},  {5, 1, 4, 2}, {3, 1, 8, 2},  {12, 1, 9, 3},
  };
  // A sex of 3 gives the same frame as sex 1, as in the two rows for roll 16.
  for (const auto& c : cases)
    EXPECT_EQ(RollFrame(c.roll, c.sex, c.race), c.expected)
        << c.roll << " sex " << int(c.sex) << " race " << int(c.race);
}

// Frame 3 is the base weight that frames 1, 2, 4 and 5 scale; frames 0 and 6 weigh the same at
// height 45, and height 0 weighs 0.
TEST(BodyTables, WeightOfWorkedExamples) {
  struct Case {
    int height, frame, expected;
  } cases[] = {
      {71, 3, 167},
      {72, 3, 171},
      {30, 3, 64},
      {84, 5, 277},
      {31, 2, 58},
      {40, 2, 68},
      {50, 4, 104},
      {57, 4, 126},  // 104.5 and 126.5 round to even
      {39, 3, 73},
      {40, 3, 75},
      {51, 3, 97},
      {52, 3, 100},
      {63, 3, 133},
      {64, 3, 137},
      {69, 3, 157},
      {70, 3, 162},
      {70, 1, 130},
      {45, 0, 85},
      {45, 6, 85},
      // Heights the table does not cover weigh as the nearest tabled height.
      {28, 3, 64},
      {29, 4, 70},
      {85, 3, 231},
      {0, 3, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WeightOf(c.height, c.frame), c.expected) << c.height << " in, frame " << c.frame;
}

// The frame product is the 80-bit extended result everywhere, not the
// IEEE double one (which gives 105 for 95 x 1.1).
TEST(BodyTables, WeightOfMatchesExtendedPrecision) {
  // Frames 1 to 5 scale the frame-3 weight by these factors, computed here in long double and
  // rounded by nearbyint to match the function.
  static const long double kFactors[] = {0.8L, 0.9L, 1.0L, 1.1L, 1.2L};
  for (int h = 30; h <= 84; ++h) {
    // Each height from 30 to 84 inches, the span the table covers, is checked for all five frames.
    long double base = WeightOf(h, 3);
    for (int f = 1; f <= 5; ++f)
      EXPECT_EQ(WeightOf(h, f), static_cast<uint16_t>(std::nearbyint(base * kFactors[f - 1])))
          << h << " in, frame " << f;
  }
}

// Obesity is a percentage of the weight, and products that are exact halves in decimal round
// according to their extended-precision value: 95 at 30 gives 29 while 75 at 30 gives 22.
TEST(BodyTables, ObesityInExtendedPrecision) {
  struct Case {
    int weight, percent, expected;
  } cases[] = {{95, 30, 29}, {175, 30, 53},  {195, 30, 59}, {75, 30, 22},   {45, 70, 32},
               {85, 70, 60}, {165, 70, 116}, {100, 20, 20}, {277, 70, 194}, {0, 50, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ObesityOf(c.weight, c.percent), c.expected) << c.weight << " lb " << c.percent;
}

// The table used depends on the culture; rolls 0 and 23 fall outside every table and give the
// fallback 9.
TEST(BodyTables, Complexion) {
  struct Case {
    uint8_t culture;
    int roll, expected;
  } cases[] = {{2, 6, 1},  {2, 18, 3}, {2, 5, 1},  {6, 17, 2}, {6, 13, 1}, {1, 8, 1}, {1, 9, 2},
               {1, 12, 2}, {1, 13, 3}, {3, 18, 3}, {5, 3, 1},  {1, 0, 9},  {1, 23, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(RollComplexion(c.culture, c.roll, 9), c.expected)
        << "culture " << int(c.culture) << " roll " << c.roll;
}

// Hair and eye colour read the same roll, complexion and race; a missing row gives 0, so
// complexion 4 with race 1 gives no colour at all, and with race 3 it gives a hair colour but no
// eye colour.
TEST(BodyTables, HairAndEyeColour) {
  struct Case {
    int roll;
    uint8_t complexion, race;
    int hair, eye;
  } cases[] = {
      {5, 1, 1, 1, 1},  {6, 1, 1, 2, 1},  {41, 1, 1, 3, 2},  {100, 1, 1, 5, 5}, {15, 2, 1, 1, 1},
      {56, 2, 1, 3, 2}, {96, 2, 1, 5, 4}, {45, 3, 1, 1, 1},  {99, 3, 1, 5, 4},  {51, 1, 2, 4, 3},
      {91, 1, 2, 5, 5}, {46, 1, 3, 3, 2}, {27, 4, 4, 6, 1},  {26, 4, 4, 5, 1},  {61, 4, 5, 5, 3},
      {81, 4, 6, 3, 6}, {96, 4, 7, 4, 6}, {100, 4, 8, 6, 6}, {50, 4, 1, 0, 0},  {50, 4, 3, 3, 0},
      {50, 1, 9, 0, 0}, {0, 1, 1, 0, 0},  {101, 4, 4, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RollHairColour(c.roll, c.complexion, c.race), c.hair)
        << c.roll << " complexion " << int(c.complexion) << " race " << int(c.race);
    EXPECT_EQ(RollEyeColour(c.roll, c.complexion, c.race), c.eye)
        << c.roll << " complexion " << int(c.complexion) << " race " << int(c.race);
  }
}
