/*
 * Checks the fatigue, casting time, range and duration texts built for a spell, from the built-in
 * rules and from category-5 add-on rows. The fixture clears AddonRows and zeroes the record.
 * Details then writes a skill base, mastery level and level into one spell slot and calls
 * SpellDetails, so each case depends only on those numbers and the add-on table.
 * BuiltinSpellDetails is called directly where only the built-in rules are wanted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "rules/SpellDetails.h"
#include "rules/Spells.h"

namespace {

class SpellDetailsTest : public GuardedGlobalsTest {
 protected:
  SpellDetailsTest() {
    AddonRows.clear();
    // Zeroes every byte of the record, so spell slots a case does not touch read as zero.
    std::memset(&c, 0, sizeof c);
  }

  TSpellDetails Details(int spell, int ml, int level) {
    // Every call sets the skill base to 1, so only the mastery level and level vary between cases.
    c.Spell(spell).SkillBase = 1;
    // Mastery level and level are narrowed to uint8_t, so values above 255 would wrap. The cases
    // stay within 0 to 255.
    c.Spell(spell).MasteryLevel = static_cast<uint8_t>(ml);
    c.Spell(spell).Level = static_cast<uint8_t>(level);
    return SpellDetails(c, spell);
  }

  TCharacterRecord c;
};

// Builds a category-5 row that fills only columns 5 to 8, which hold fatigue, time, range and
// duration in that order. The Value and name columns stay at their defaults.
addonrec DetailRow(uint16_t number, const std::string& fatigue, const std::string& time,
                   const std::string& range, const std::string& duration) {
  addonrec row;
  row.Category = 5;
  row.Number = number;
  row.SetCol(5, fatigue);
  row.SetCol(6, time);
  row.SetCol(7, range);
  row.SetCol(8, duration);
  return row;
}

}  // namespace

TEST_F(SpellDetailsTest, BuiltinRules) {
  // Each case fixes a spell, mastery and level and gives all four texts. For 523, levels 1 and 3
  // show both fatigue and time growing with level (55 to 165 min); for 29, only fatigue grows.
  // Spell 516 at mastery 35 and 56 shows range and duration moving with mastery, and 119 at 65 and
  // 66 shows a note added past a threshold.
  struct Case {
    int spell, ml, level;
    const char *fatigue, *time, *range, *duration;
  } cases[] = {
      {1, 50, 1, "15 / 8", "100 sec", "50 / 150 feet", "50 / 150 secs"},
      {13, 73, 4, "24 / 12", "24 sec", "See spell", "Fraction of a second"},
      {22, 30, 6, "48 / 24", "24 mins", "N/A", "30 / 90 mins"},
      {29, 40, 1, "6 / 3", "11 hours", "Touch", "Indefinite / Permanent (See spell)"},
      {29, 40, 3, "16 / 8", "11 hours", "Touch", "Indefinite / Permanent (See spell)"},
      {523, 40, 1, "6 / 3", "55 min", "Unlimited", "N/A"},
      {523, 40, 3, "16 / 8", "165 min", "Unlimited", "N/A"},
      {524, 40, 2, "11 / 6", "220 min", "Unlimited", "N/A"},
      {627, 40, 1, "11 * OECL / 6 * OECL (See spell)", "11 min", "4 feet", "N/A"},
      {214, 52, 4, "30 / 15 per ounce", "20 hours", "Touch", "Indefinite / Permanent"},
      {516, 35, 4, "30 / 15 per min", "24 sec", "Touch", "3 / 9 mins"},
      {516, 56, 4, "25 / 12 per min", "20 sec", "56 yards", "5 / 15 mins"},
      {605, 60, 2, "3/min", "9 min", "Touch", "1 +mins"},
      {615, 60, 4, "As Conjunctive spell", "As Conjunctive spell", "N/A", "Conjunctive spell Time"},
      {628, 60, 1, "Fount EP capacity * 3", "18 hours", "Touch (attunement)",
       "Indefinite / Permanent (See spell)"},
      {629, 60, 1, "50% of object spell FP", "27 sec", "Touch/as applicable", "See spell"},
      {630, 60, 1, "Initial Periapt capacity * 2", "27 hours", "Touch (attunement)",
       "Until all energy is expended"},
      {210, 47, 3, "22 / 11", "103 min", "Touch", "Permanent"},
      {220, 47, 5, "33 / 16", "83 min", "Touch", "N/A"},
      {320, 20, 5, "39 / 20", "390 / 130 sec", "Touch", "N/A"},
      {614, 33, 3, "18 / 9", "10 sec (minimum 1 sec)", "3 yards", "N/A"},
      {409, 50, 3, "25 / 12", "20 sec", "25 feet", "Neglible"},
      {412, 50, 3, "25 / 12", "100 sec", "N/A", "Time of percipitation"},
      {119, 66, 5, "27 / 14", "18 sec", "Self", "1d10 x 4 hours (Optional 1d8 or 1d12)"},
      {119, 65, 5, "27 / 14", "18 sec", "Self", "1d10 x 4 hours"},
  };
  for (const auto& k : cases) {
    TSpellDetails d = Details(k.spell, k.ml, k.level);
    EXPECT_EQ(d.Fatigue, k.fatigue) << k.spell;
    EXPECT_EQ(d.Time, k.time) << k.spell;
    EXPECT_EQ(d.Range, k.range) << k.spell;
    EXPECT_EQ(d.Duration, k.duration) << k.spell;
  }
}

TEST_F(SpellDetailsTest, FromMlThresholds) {
  // Pairs of cases straddle the mastery levels where a range text changes form. Spell 2 moves from
  // line of sight at 80 to leagues at 81 and adds a recipient count at 91. Spell 601 goes from
  // Self to Touch to yards.
  struct Case {
    int spell, ml;
    const char* range;
  } cases[] = {
      {2, 80, "Line of sight"}, {2, 81, "8 leauges"},
      {2, 90, "9 leauges"},     {2, 91, "9 leauges (9 recipients)"},
      {124, 75, "Touch"},       {124, 76, "7 feet"},
      {124, 86, "86 feet"},     {124, 96, "96 feet (9 victims)"},
      {601, 65, "Self"},        {601, 66, "Touch"},
      {601, 86, "8 yards"},     {307, 20, "Touch"},
      {307, 21, "2 yards"},     {307, 71, "7 yards (zone)"},
      {106, 70, "70 yards"},    {106, 71, "71 yards / Move 71 feet"},
      {1, 0, "0 / 0 feet"},
  };
  // Level is held at 1 because only the range is compared. Spell 1 at mastery 0 shows a zero
  // mastery still yields a formatted number.
  for (const auto& k : cases) EXPECT_EQ(Details(k.spell, k.ml, 1).Range, k.range) << k.spell;
}

TEST_F(SpellDetailsTest, FatigueRoundsHalfToEven) {
  // k = LVL / 2 with ML 40: F = 11 x LVL / 2.
  const char* byLevel[] = {"", "6 / 3", "11 / 6", "16 / 8", "22 / 11", "28 / 14"};
  // At mastery 40, levels 1 to 5 give 5.5, 11, 16.5, 22 and 27.5. Halves round to even, so 16.5
  // becomes 16 and 27.5 becomes 28, and the halved values 2.75, 5.5 and 8.25 become 3, 6 and 8.
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(Details(25, 40, level).Fatigue, byLevel[level]) << level;
  // k = 0.5 with SI 10: F = 2.5 -> 2, F / 2 = 1.25 -> 1; SI 9: F = 3, 1.5 -> 2.
  EXPECT_EQ(Details(2, 100, 1).Fatigue, "2 / 1");
  EXPECT_EQ(Details(2, 90, 1).Fatigue, "3 / 2");
  EXPECT_EQ(Details(2, 70, 1).Fatigue, "4 / 2");   // F = 4, F / 2 = 2
  EXPECT_EQ(Details(2, 30, 1).Fatigue, "6 / 3");   // F = 6
  EXPECT_EQ(Details(1, 50, 1).Fatigue, "15 / 8");  // F / 2 = 7.5 -> 8
  EXPECT_EQ(Details(1, 90, 1).Fatigue, "9 / 4");   // F / 2 = 4.5 -> 4
}

TEST_F(SpellDetailsTest, HighMasteryGivesNegativeNumbers) {
  // Mastery above 100 is not held back, so both fatigue and time come out negative.
  TSpellDetails d = Details(4, 200, 1);  // SI 20
  EXPECT_EQ(d.Fatigue, "-2 / -1");       // F = -2.5 -> -2, -1.25 -> -1
  EXPECT_EQ(d.Time, "-5 sec");
  // The minimum note on spell 614 stays beside a negative number.
  EXPECT_EQ(Details(614, 255, 3).Time, "-12 sec (minimum 1 sec)");
}

TEST_F(SpellDetailsTest, EveryBuiltinSpellHasAllFourDetails) {
  // Walks every number from 1 to 750 at four mastery levels. Built-in spells must give all four
  // texts, and any other number must give none.
  for (int s = 1; s <= 750; ++s) {
    for (int ml : {0, 45, 99, 255}) {
      TSpellDetails d = BuiltinSpellDetails(s, static_cast<uint8_t>(ml), 3);
      if (!IsBuiltinSpell(s)) {
        EXPECT_TRUE(d.Fatigue.empty() && d.Time.empty() && d.Range.empty() && d.Duration.empty())
            << s;
        continue;
      }
      for (const std::string* text : {&d.Fatigue, &d.Time, &d.Range, &d.Duration}) {
        EXPECT_FALSE(text->empty()) << s << " ML " << ml;
        // No bracket or semicolon may reach a finished text.
        EXPECT_EQ(text->find_first_of("[];"), std::string::npos) << s << ": " << *text;
      }
    }
  }
}

TEST_F(SpellDetailsTest, AddonRowsOverrideAllFour) {
  // A row that fills only the fatigue: the other three stay empty.
  AddonRows = {DetailRow(1, "7 / 3", "", "", "")};
  TSpellDetails d = Details(1, 50, 1);
  EXPECT_EQ(d.Fatigue, "7 / 3");
  EXPECT_EQ(d.Time, "");
  EXPECT_EQ(d.Range, "");
  EXPECT_EQ(d.Duration, "");
  // A later all-empty row brings the built-in rule back.
  AddonRows = {DetailRow(1, "7 / 3", "", "", ""), DetailRow(1, "", "", "", "")};
  d = Details(1, 50, 1);
  EXPECT_EQ(d.Fatigue, "15 / 8");
  EXPECT_EQ(d.Time, "100 sec");
  // The last row wins, empties included.
  AddonRows = {DetailRow(1, "a", "b", "c", "d"), DetailRow(1, "", "", "x", "")};
  d = Details(1, 50, 1);
  EXPECT_EQ(d.Fatigue, "");
  EXPECT_EQ(d.Range, "x");
  // An extra number has details only from its row.
  AddonRows.clear();
  d = Details(45, 50, 2);
  EXPECT_TRUE(d.Fatigue.empty() && d.Time.empty() && d.Range.empty() && d.Duration.empty());
  AddonRows = {DetailRow(45, "1", "2", "3", "4")};
  d = Details(45, 50, 2);
  EXPECT_EQ(d.Duration, "4");
}

TEST_F(SpellDetailsTest, NumbersOutsideTheTableGiveEmptyTexts) {
  AddonRows = {DetailRow(0, "a", "b", "c", "d"), DetailRow(751, "a", "b", "c", "d")};
  // Rows numbered 0 and 751 exist, yet numbers outside 1 to 750 still give empty texts, through
  // SpellDetails and through BuiltinSpellDetails alike.
  for (int s : {0, -5, 751, 65535}) {
    TSpellDetails d = SpellDetails(c, s);
    EXPECT_TRUE(d.Fatigue.empty() && d.Time.empty() && d.Range.empty() && d.Duration.empty());
    d = BuiltinSpellDetails(s, 50, 1);
    EXPECT_TRUE(d.Fatigue.empty());
  }
}

TEST_F(SpellDetailsTest, AddonFormulasUseTheSpellsValues) {
  // Braces mark expressions evaluated with the spell's values, and text outside them is copied as
  // is. At mastery 42 and level 3, SI is 4, as the duration shows. Fatigue is then 11 x 1.5 = 16.5
  // and 11 x 0.75 = 8.25, so LVL / 2 is not integer division.
  AddonRows = {DetailRow(29, "{(15-SI)*(LVL/2)} / {(15-SI)*(LVL/4)}", "{ML*2} sec", "Touch",
                         "{SI} / {3*SI} mins")};
  TSpellDetails d = Details(29, 42, 3);
  EXPECT_EQ(d.Fatigue, "16 / 8");  // 16.5 and 8.25, halves to even
  // Time is ML x 2 = 84.
  EXPECT_EQ(d.Time, "84 sec");
  EXPECT_EQ(d.Range, "Touch");
  EXPECT_EQ(d.Duration, "4 / 12 mins");
}
