/*
 * Checks how an incantation's four detail texts (casting time, ritual, duration and range) are
 * produced for a character record. They come either from built-in rows, whose <...> templates are
 * filled from the mastery level, or from category 6 add-on rows, whose {...} formulas are
 * evaluated instead. The fixture zeroes the record and empties AddonRows before each test, and Get
 * sets the slot's mastery level before every lookup, so each case depends only on its number and
 * level. Further tests pin the forms and counts of the built-in table, the template filler on its
 * own, error reporting, range checks and the count of known slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "model/AddonRows.h"
#include "rules/IncantationData.h"
#include "rules/IncantationDetails.h"
#include "rules/Incantations.h"

namespace {

// One lookup's four outputs, in the order IncantationDetails fills them. The defaulted == lets
// EXPECT_EQ compare whole results, and the stream operator below prints all four on failure.
struct Details {
  std::string time, ritual, duration, range;
  bool operator==(const Details&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Details& d) {
  return os << "[" << d.time << " | " << d.ritual << " | " << d.duration << " | " << d.range << "]";
}

class IncantationDetailsTest : public GuardedGlobalsTest {
 protected:
  void SetUp() override {
    AddonRows.clear();
    // Every slot's mastery level, skill base and level start at 0, so only what a test sets can
    // change a result.
    std::memset(&rec, 0, sizeof rec);
  }

  // Writes ml into slot n, then asks for the details. The outputs start as "stale", so a case
  // expecting an empty text shows that IncantationDetails clears its outputs rather than leaving
  // them untouched.
  Details Get(uint16_t n, uint8_t ml) {
    rec.Incantation(n).MasteryLevel = ml;
    Details d{"stale", "stale", "stale", "stale"};
    IncantationDetails(rec, n, d.time, d.ritual, d.duration, d.range);
    return d;
  }
  // Columns 5 to 8 take ritual, time, range and duration in that order. Details lists time,
  // ritual, duration, range, so expected values in the tests appear rearranged.
  static void AddRow(uint16_t n, const std::string& ritual, const std::string& time,
                     const std::string& range, const std::string& duration) {
    addonrec row;
    row.Category = 6;
    row.Number = n;
    row.SetCol(5, ritual);
    row.SetCol(6, time);
    row.SetCol(7, range);
    row.SetCol(8, duration);
    AddonRows.push_back(row);
  }

  TCharacterRecord rec;
};

// The detail forms the built-in table may use, with the number of rows of
// each where the rules count them (-1: any number of rows, at least one).
const std::map<std::string, int> kTimeForms = {
    {"<15-SI> sec", 189}, {"<25-SI> sec", 49},  {"<15-SI> min", 34}, {"<35-SI> sec", 22},
    {"<15-SI> mins", 19}, {"<15-SI> hours", 6}, {"<25-SI> min", 4},  {"Variable", 2},
    {"<45-SI> sec", 1},   {"<35-SI> mins", 1},
};
const std::map<std::string, int> kRituals = {
    {"Chant", 140},
    {"Prayer", 52},
    {"Prayer/ Sacrifice", 23},
    {"Silent Prayer", 19},
    {"Prayer/ Meditation", -1},
    {"Prayer/ Chant", -1},
    {"Prayer/ Battle Cry", -1},
    {"Song", -1},
    {"Slient Prayer", -1},
    {"Prayer/ Holy Water", -1},
    {"Spoken Prayer", -1},
    {"Chant/ Sacrifice", -1},
    {"Prayer/ Verbal Declaration", -1},
    {"Prayer/ Suitable Object", -1},
    {"Spoken Curse", -1},
    {"Chant/ Prayer", -1},
    {"Prayer (silent)", -1},
    {"Prayer/ Chant/ Dance", -1},
    {"Prayer/ Song", -1},
    {"Trance", -1},
    {"Chant/ Dance", -1},
    {"Meditation", -1},
    {"Prayer/ Honey", -1},
    {"Prayer/ Gesture", -1},
    {"Prayer (Slient)", -1},
    {"Prayer/ Drop of Blood", -1},
    {"Prayer/ Massage", -1},
    {"Chant/ Massage", -1},
    {"Meditaion/ Tree Bark", -1},
    {"Prayer & Chant", -1},
    {"Chant (loud)", -1},
    {"Chant/ Holy Water", -1},
    {"Chant, Song, Prayer", -1},
    {"Silent Prayer/ Sled", -1},
    {"Prayer/ Red Apple", -1},
    {"Prayer/ Mantle", -1},
    {"Prayer/ Gestures", -1},
    {"Chant/ Salt Water", -1},
    {"Prayer/ Spoken Riddle", -1},
    {"Silent Prayer & Gesture", -1},
    {"Chant/ Meditation", -1},
    {"Meditation/ Spruce Bark", -1},
    {"Prayer and Drug", -1},
    {"Meal", -1},
    {"Meditation/ Pelt", -1},
    {"Chanting", -1},
    {"Prayer and Meditation", -1},
};
const std::map<std::string, int> kComputedDurations = {
    {"<SI> mins", 17},
    {"<SI> hours", 10},
    {"<SI> Rounds", 9},
    {"<SI> min", 3},
    {"<SI> rounds", 1},
    {"<SI> days", 1},
    {"<SI/2>(MS); <SI>(CS) rounds", 1},
};
const std::map<std::string, int> kRanges = {
    {"Self/ Touch", 100},   {"Touch", 53},        {"Self", 28},          {"Touch Weapon", -1},
    {"Touched Weapon", -1}, {"Unlimited", -1},    {"N/A", -1},           {"Touch/ Sermon", -1},
    {"Touch/ Self", -1},    {"Touch Whip", -1},   {"Touch Mace", -1},    {"Invoker Blood", -1},
    {"Touch Sword", -1},    {"Touch Corpse", -1}, {"Touch victim", -1},  {"Touch area", -1},
    {"Touch corpse", -1},   {"Touch object", -1}, {"Line of Sight", -1}, {"Touch Water", -1},
    {"Touch Axe", -1},      {"1 Object", -1},     {"1 Listener", -1},    {"Self/Touch", -1},
    {"20 yards", -1},       {"<ML> feet", 25},    {"<SI> hexes", 17},    {"<SI> miles", 15},
    {"<ML> yards", 14},     {"<SI*5> feet", 9},   {"<SI> feet", 5},      {"Self/ <SI> hexes", 2},
    {"<ML*5> feet", 2},     {"<SI> yards", 1},    {"<SI> ships", 1},     {"<SI> Square Miles", 1},
    {"<ML> feet/Touch", 1}, {"<SI> leagues", 1},
};

// Checks in both directions. Every text seen must be a listed form, and each listed form must
// occur exactly its count, or at least once where the count is -1. For example, "Chant" must
// appear in exactly 140 rows, while "Song" only needs one.
void ExpectCounts(const std::map<std::string, int>& counted,
                  const std::map<std::string, int>& forms, const char* what) {
  for (const auto& [text, count] : counted)
    EXPECT_TRUE(forms.count(text)) << what << " not an allowed form: \"" << text << "\"";
  for (const auto& [text, want] : forms) {
    auto it = counted.find(text);
    const int have = it == counted.end() ? 0 : it->second;
    if (want < 0)
      EXPECT_GE(have, 1) << what << " never used: \"" << text << "\"";
    else
      EXPECT_EQ(have, want) << what << " \"" << text << "\"";
  }
}

}  // namespace

// In these cases SI is the mastery level over ten, rounded down: at ML 47, SI is 4, so "21 sec"
// comes from 25 - 4 and the range is 47 feet. For row 108, SI 5, 7 and 3 give 2, 4 and 2 for the
// halved value. Results may go negative: ML 200 gives 15 - 20 = -5 min.
TEST_F(IncantationDetailsTest, GivenRowsAsWritten) {
  struct Case {
    uint16_t n;
    uint8_t ml;
    Details expected;
  } cases[] = {
      {1, 30, {"12 min", "Prayer/ Holy Water", "The Ceremony", "Touch"}},
      {5, 30, {"Variable", "Prayer/ Chant", "The Ceremony", "Touch"}},
      {6, 0, {"15 min", "Prayer", "N/A", "N/A"}},
      {51, 47, {"21 sec", "Prayer", "One Initiative Test", "47 feet"}},
      {56,
       63,
       {"9 sec", "Prayer/ Verbal Declaration", "One skill roll(MS); Indefinite(CS)", "63 yards"}},
      {108, 50, {"10 sec", "Spoken Curse", "2(MS); 5(CS) rounds", "50 feet"}},
      {108, 70, {"8 sec", "Spoken Curse", "4(MS); 7(CS) rounds", "70 feet"}},
      {108, 30, {"12 sec", "Spoken Curse", "2(MS); 3(CS) rounds", "30 feet"}},
      {121, 55, {"40 sec", "Prayer/ Drop of Blood", "1 min", "Invoker Blood"}},
      {562, 48, {"11 min", "Chant", "4 hours", "4 Square Miles"}},
      {604, 10, {"Variable", "Prayer/ Chant", "The Cermony", "Touch"}},
      {856, 30, {"12 mins", "Chant/ Dance", "One summoning", "150 feet"}},
      {3, 0, {"15 min", "Prayer/ Meditation", "Length of prayer", "Self"}},
      {3, 200, {"-5 min", "Prayer/ Meditation", "Length of prayer", "Self"}},
      {52, 64, {"9 sec", "Chant", "6 Rounds", "Self/ 6 hexes"}},
      {451, 80, {"7 sec", "Prayer", "One battle", "40 feet"}},
      {1510, 41, {"31 sec", "Chant", "4 Rounds", "205 feet"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.n, c.ml), c.expected) << c.n << " ML " << int(c.ml);
}

// Numbers without a built-in row, including 271, which has a circle but no name, return all four
// texts empty, overwriting the stale values.
TEST_F(IncantationDetailsTest, NumbersWithoutBuiltInRowGiveEmptyTexts) {
  for (uint16_t n : {271, 7, 65, 1055, 1555, 1650}) EXPECT_EQ(Get(n, 50), (Details{})) << n;
}

// Walks the whole built-in table and tallies each column's texts. Durations containing '<' are
// templates, checked against their own list; the others are checked only by count and a few
// samples.
TEST_F(IncantationDetailsTest, EveryBuiltInRowUsesTheAllowedForms) {
  std::map<std::string, int> times, rituals, computedDurations, fixedDurations, ranges;
  int rows = 0;
  for (const TIncantationRow& row : BuiltinIncantationRows()) {
    // Row 271 is in the table but carries no name or details, so it is left out of the 327.
    if (row.Number == 271) continue;
    ++rows;
    // With no add-on rows present, each row's name must match what IncantationName gives.
    EXPECT_EQ(row.Name, IncantationName(row.Number));
    ++times[row.Time];
    ++rituals[row.Ritual];
    ++ranges[row.Range];
    if (std::strchr(row.Duration, '<'))
      ++computedDurations[row.Duration];
    else
      ++fixedDurations[row.Duration];
    // Every template fills in for the whole range of mastery levels.
    for (int ml : {0, 99, 255}) {
      Details d = Get(row.Number, static_cast<uint8_t>(ml));
      EXPECT_FALSE(d.time.empty() || d.ritual.empty() || d.duration.empty() || d.range.empty())
          << row.Number;
      // A '<' left in a duration would mean a template was not filled.
      EXPECT_EQ(d.duration.find('<'), std::string::npos) << row.Number;
    }
  }
  // 327 agrees with the number of named incantations counted in IncantationsTest.
  EXPECT_EQ(rows, 327);
  ExpectCounts(times, kTimeForms, "time");
  ExpectCounts(rituals, kRituals, "ritual");
  ExpectCounts(computedDurations, kComputedDurations, "duration");
  ExpectCounts(ranges, kRanges, "range");
  // Fixed durations are not listed form by form; only the number of distinct texts and the counts
  // of a few are pinned.
  EXPECT_EQ(fixedDurations.size(), 88u);
  EXPECT_EQ(fixedDurations["10(MS); 30(CS) min"], 33);
  EXPECT_EQ(fixedDurations["1(MS); 3(CS) hours"], 18);
  EXPECT_EQ(fixedDurations["The Ceremony"], 2);
  EXPECT_EQ(fixedDurations["The Cermony"], 1);
  for (const auto& [text, count] : fixedDurations) {
    // Braces mark add-on formulas, so a fixed built-in text must contain none.
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    EXPECT_FALSE(text.empty());
  }
}

// FillIncantationTemplate takes the template, SI and ML. A halved odd value goes to the even
// neighbour: 7/2 gives 4 and 9/2 gives 4. With SI 25, the three templates give 20, 10 and 0. An
// unknown placeholder or an unclosed '<' throws std::logic_error instead of passing through.
TEST_F(IncantationDetailsTest, TemplatesFillTheirValues) {
  EXPECT_EQ(FillIncantationTemplate("<SI/2>(MS); <SI>(CS) rounds", 5, 50), "2(MS); 5(CS) rounds");
  EXPECT_EQ(FillIncantationTemplate("<SI/2>", 7, 70), "4");
  EXPECT_EQ(FillIncantationTemplate("<SI/2>", 9, 90), "4");
  EXPECT_EQ(FillIncantationTemplate("<45-SI> / <35-SI> / <25-SI>", 25, 255), "20 / 10 / 0");
  EXPECT_EQ(FillIncantationTemplate("<SI*5> and <ML*5>", 3, 39), "15 and 195");
  EXPECT_EQ(FillIncantationTemplate("Plain text", 3, 39), "Plain text");
  EXPECT_THROW(FillIncantationTemplate("<XY>", 3, 39), std::logic_error);
  EXPECT_THROW(FillIncantationTemplate("<SI", 3, 39), std::logic_error);
}

// An add-on row with any non-empty column replaces all four built-in texts, and its {...} formulas
// are evaluated. Only when all four columns are empty does the built-in row apply.
TEST_F(IncantationDetailsTest, AddonRowsTakeOverAllFourTexts) {
  // Only the time given: the other three stay empty.
  AddRow(51, "", "{25-SI} sec", "", "");
  EXPECT_EQ(Get(51, 47), (Details{"21 sec", "", "", ""}));

  // All four empty: the built-in row serves.
  AddonRows.clear();
  AddRow(51, "", "", "", "");
  EXPECT_EQ(Get(51, 47), (Details{"21 sec", "Prayer", "One Initiative Test", "47 feet"}));

  // A later matching row replaces everything of an earlier one.
  AddonRows.clear();
  AddRow(51, "Dance", "1 min", "Self", "1 hour");
  AddRow(51, "Song", "", "", "{RSI+SI} rounds");
  // Skill 74's mastery level feeds RSI and RML. Here RSI is 4 and SI is 6 at ML 63, so {RSI+SI}
  // gives 10. The value stays set for the next case, where RML shows 47.
  rec.Skill(74).MasteryLevel = 47;
  EXPECT_EQ(Get(51, 63), (Details{"", "Song", "10 rounds", ""}));

  // Every name of the incantation flavour, and whole words only (SIGN keeps working).
  AddonRows.clear();
  // LVL reads the slot's Level. With SI 6, sign(SI-3)*SI is 1*6 = 6 and SI*SI is 36. Because of
  // the column order, the range result appears last in Details.
  AddRow(70, "{LVL}", "{RML} / {ML}", "{sign(SI-3)*SI}", "{SI*SI}");
  rec.Incantation(70).Level = 4;
  EXPECT_EQ(Get(70, 63), (Details{"47 / 63", "4", "36", "6"}));

  // Rows of other numbers and categories play no part.
  AddonRows.clear();
  AddRow(52, "X", "X", "X", "X");
  AddRow(51, "Y", "Y", "Y", "Y");
  // With category 5, the row does not match even though its number is right.
  AddonRows.back().Category = 5;
  EXPECT_EQ(Get(51, 47), (Details{"21 sec", "Prayer", "One Initiative Test", "47 feet"}));
}

// An unclosed brace is kept as literal text without a message. The two formulas that cannot be
// evaluated each become "0" and add one shown message, and the ritual column still comes through.
TEST_F(IncantationDetailsTest, FaultyFormulaIsReportedAndTheRestGoesOn) {
  CapturedMessages messages;
  AddRow(51, "Prayer", "{25-SI", "{ML*}", "{1+}");
  Details d = Get(51, 47);
  EXPECT_EQ(d, (Details{"{25-SI", "Prayer", "0", "0"}));
  EXPECT_EQ(messages.shown.size(), 2u);
}

// Slots run from 1 to 1650, so 0 and 1651 throw RangeError. AddonIncantationDetails throws for
// 1651 only once a matching row exists, so its range check comes after a row matches.
TEST_F(IncantationDetailsTest, NumbersOutsideTheSlotsAreRangeErrors) {
  std::string a, b, c, d;
  EXPECT_THROW(IncantationDetails(rec, 0, a, b, c, d), RangeError);
  EXPECT_THROW(IncantationDetails(rec, 1651, a, b, c, d), RangeError);
  // Without add-on rows the add-on lookup has nothing to read.
  EXPECT_NO_THROW(AddonIncantationDetails(rec, 1651, a, b, c, d));
  EXPECT_EQ(a + b + c + d, "");
  AddRow(1651, "X", "X", "X", "X");
  EXPECT_THROW(AddonIncantationDetails(rec, 1651, a, b, c, d), RangeError);
}

// A slot counts as known only when its skill base is non-zero; Level or MasteryLevel alone add
// nothing. Slot 1650 is still counted.
TEST_F(IncantationDetailsTest, CountsKnownSlotsOnly) {
  EXPECT_EQ(CountIncantations(rec), 0);
  for (int n = 1; n <= 6; ++n) rec.Incantation(n).SkillBase = 10;
  rec.Incantation(51).Level = 3;  // circle without a skill base is not known
  rec.Incantation(52).MasteryLevel = 40;
  EXPECT_EQ(CountIncantations(rec), 6);
  rec.Incantation(1650).SkillBase = 1;
  EXPECT_EQ(CountIncantations(rec), 7);
}
