/*
 * Tests the fixed tables behind a character's mind: morality grades, the d1000 psyche trait bands
 * with their names and notes, severity texts, the deity list, which moralities each deity accepts,
 * and the tribal and Gargun deities. Every function takes its roll or code as an argument, so
 * nothing random is drawn. Out-of-range inputs must give an empty text, false, the caller's
 * fallback or a RangeError.
 */
#include <gtest/gtest.h>

#include "model/Errors.h"
#include "rules/MindTables.h"

TEST(MindTables, MoralityGrades) {
  struct Case {
    int morality;
    const char* name;
  } cases[] = {{2, ""},
               {3, "Diabolical"},
               {4, "Diabolical"},
               {5, "Unscrupulous"},
               {8, "Corruptible"},
               {10, "Corruptible"},
               {11, "Law-abiding"},
               {14, "Principled"},
               {17, "Exemplary"},
               {18, "Exemplary"},
               {19, ""}};
  // Moralities 3 to 18, the 3d6 range, are named, and 2 and 19 are not. Neighbouring cases mark
  // band edges, e.g. 4 and 5 split Diabolical from Unscrupulous.
  for (const auto& c : cases) EXPECT_EQ(MoralityName(c.morality), c.name) << c.morality;
}

TEST(MindTables, PsycheRollBandEdges) {
  struct Case {
    int roll, expected;
  } cases[] = {{1, 1},     {30, 1},    {31, 2},     {41, 3},   {312, 29}, {313, 30},
               {447, 46},  {448, 47},  {449, 48},   {534, 56}, {543, 56}, {544, 200},
               {599, 200}, {600, 255}, {1000, 255}, {0, 77},   {1001, 77}};
  // The second argument, here 77, is returned for rolls outside 1-1000. Rolls 1-543 hold trait
  // bands 1-56, 544-599 give 200 and 600-1000 give 255.
  for (const auto& c : cases) EXPECT_EQ(RollPsycheTrait(c.roll, 77), c.expected) << c.roll;

  // Every trait has a band, in code order without gaps.
  int previous = 0;
  // From previous 0, each roll may keep the code or raise it by one, so codes 1 to 56 each get one
  // contiguous band with none skipped.
  for (int roll = 1; roll <= 543; ++roll) {
    int code = RollPsycheTrait(roll, 0);
    EXPECT_TRUE(code == previous || code == previous + 1) << roll;
    previous = code;
  }
  EXPECT_EQ(previous, 56);
}

TEST(MindTables, PsycheTextsAsStored) {
  EXPECT_EQ(PsycheTraitName(6), "Arachniphobia");
  EXPECT_EQ(PsycheTraitName(24), "Hypocondria");
  EXPECT_EQ(PsycheTraitNote(24), "(imagined illneses)");
  EXPECT_EQ(PsycheTraitNote(26), "(complulsion to steal)");
  EXPECT_EQ(PsycheTraitName(46), "Schitzophrenia");
  EXPECT_EQ(PsycheTraitName(49), "Sonambulism");
  EXPECT_EQ(PsycheTraitNote(51), "(fear of the devine)");
  EXPECT_EQ(PsycheTraitName(56), "Zoophobia");
  EXPECT_EQ(PsycheTraitName(200), "Multiple");
  EXPECT_EQ(PsycheTraitName(255), "No Traits/Peculiarities");
  EXPECT_EQ(PsycheTraitNote(200), "");
  EXPECT_EQ(PsycheTraitNote(255), "");
  EXPECT_EQ(PsycheTraitName(0), "");
  EXPECT_EQ(PsycheTraitName(57), "");

  // The index is 1-based over five entries: 1 reads code 29 and 5 reads code 200. An entry with
  // code 0 gives an empty name, and indexes 0 and 6 throw.
  TPsycheTrait t[5] = {{29, 40}, {0, 0}, {0, 0}, {0, 0}, {200, 0}};
  EXPECT_EQ(PsycheTraitNameAt(t, 1), "Masochism");
  EXPECT_EQ(PsycheTraitNameAt(t, 2), "");
  EXPECT_EQ(PsycheTraitNameAt(t, 5), "Multiple");
  EXPECT_THROW(PsycheTraitNameAt(t, 0), RangeError);
  EXPECT_THROW(PsycheTraitNameAt(t, 6), RangeError);
}

TEST(MindTables, Severity) {
  // 60 and 61 split Mild from Moderate. 0 gives no text, while 150 still gets " (150)" after an
  // empty name.
  EXPECT_EQ(SeverityWithValue(60), "Mild (60)");
  EXPECT_EQ(SeverityWithValue(61), "Moderate (61)");
  EXPECT_EQ(SeverityWithValue(74), "Moderate (74)");
  EXPECT_EQ(SeverityWithValue(91), "Severe (91)");
  EXPECT_EQ(SeverityWithValue(1), "Mild (1)");
  EXPECT_EQ(SeverityWithValue(0), "");
  EXPECT_EQ(SeverityWithValue(150), " (150)");
  EXPECT_EQ(SeverityText(101), "");
}

TEST(MindTables, DeityNamesAndList) {
  auto list = DeityList();
  // Index 0, "Any God", has no DeityName of its own. Indexes 1-30 match DeityName exactly, and
  // codes 0 and 31 are unnamed.
  ASSERT_EQ(list.size(), 31u);
  EXPECT_EQ(list[0], "Any God");
  EXPECT_EQ(list[9], "Save-K'nor");
  EXPECT_EQ(list[14], "K'orr");
  EXPECT_EQ(list[16], "Kemlar (Kubora)");
  EXPECT_EQ(list[21], "Cothllynn");
  EXPECT_EQ(list[25], "No Deity");
  EXPECT_EQ(list[26], "(Animist Bujoc)");
  EXPECT_EQ(list[30], "Kemlar (Urdu)");
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(list[k], DeityName(k));
  EXPECT_EQ(DeityName(0), "");
  EXPECT_EQ(DeityName(31), "");
}

TEST(MindTables, DeityAcceptsMorality) {
  struct Case {
    int deity, morality;
    bool accepted;
  } cases[] = {{5, 3, true},    {5, 7, true},    {5, 8, false},   {5, 2, false},  {10, 10, false},
               {10, 11, true},  {10, 18, true},  {11, 1, true},   {12, 18, true}, {16, 10, true},
               {16, 11, false}, {18, 7, false},  {18, 16, true},  {1, 13, true},  {1, 14, false},
               {0, 10, false},  {31, 10, false}, {255, 10, false}};
  // Deities 0, 31 and 255 accept nothing. Deity 5 accepts 3 and 7 but not 2 or 8, and deity 11
  // even accepts 1.
  for (const auto& c : cases)
    EXPECT_EQ(DeityAcceptsMorality(c.deity, c.morality), c.accepted)
        << c.deity << " " << c.morality;

  // Every deity accepts some 3d6 result, so a morality loop for it ends.
  for (int d = 1; d <= 30; ++d) {
    bool any = false;
    for (int m = 3; m <= 18; ++m) any = any || DeityAcceptsMorality(d, m);
    EXPECT_TRUE(any) << d;
  }
}

TEST(MindTables, TribalAndGargunDeities) {
  struct Case {
    int birthplace, deity;
  } tribal[] = {{1, 13}, {3, 26}, {8, 25}, {12, 16}, {17, 30}, {18, 23}, {0, 0}, {19, 0}, {-1, 0}};
  for (const auto& c : tribal) {
    TCharacterRecord r{};
    r.Birthplace = static_cast<int16_t>(c.birthplace);
    EXPECT_EQ(TribalDeity(r), c.deity) << c.birthplace;
  }
  struct Roll {
    int roll, deity;
  } gargun[] = {{1, 1},  {25, 1}, {26, 2}, {47, 3}, {48, 4},   {71, 5}, {72, 6},  {82, 7},
                {83, 8}, {96, 8}, {97, 9}, {99, 9}, {100, 10}, {0, 66}, {101, 66}};
  // 66 is the fallback for d100 rolls outside 1-100. Pairs such as 25/26 mark where one deity's
  // band ends.
  for (const auto& c : gargun) EXPECT_EQ(RollGargunDeity(c.roll, 66), c.deity) << c.roll;
}
