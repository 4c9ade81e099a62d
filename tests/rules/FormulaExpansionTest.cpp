#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "model/Random.h"
#include "model/AddonRows.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/Weapons.h"
#include "model/Regional.h"
#include "rules/FormulaExpansion.h"
#include "rules/SkillBases.h"

namespace {

// Every attribute 10, of the given edition.
TCharacterRecord AllTens(uint8_t edition = 0) {
  TCharacterRecord c{};
  c.Edition = edition;
  for (int i = 1; i <= 14; ++i) c.Attribute(i) = {10, 0, 0};
  return c;
}

// COM 1, STR 2, END 3, ... WIL 14 + offset; Morality 9.
TCharacterRecord Numbered(int offset = 10) {
  TCharacterRecord c{};
  c.Edition = 2;
  for (int i = 1; i <= 14; ++i) c.Attribute(i) = {static_cast<int8_t>(i + offset), 0, 0};
  c.Morality = 9;
  return c;
}

int ErrorsShown(const CapturedMessages& m) {
  int n = 0;
  for (const auto& [kind, text] : m.shown)
    if (text.rfind("Error in formula.", 0) == 0) ++n;
  return n;
}

addonrec SkillRow(uint16_t number, std::string formula, std::string sunsigns) {
  addonrec r;
  r.Category = 1;
  r.Number = number;
  r.SetCol(5, formula);
  r.SetCol(6, sunsigns);
  return r;
}

}  // namespace

GUARDED_TEST(ExpandSkillFormulas, AttributeNamesAndMorality) {
  CapturedMessages messages;
  TCharacterRecord c = Numbered();
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"no braces at all", "no braces at all"},
      {"{2}", "2"},
      {"{COM}{STR}{END}{STA}{DEX}{AGL}{SPD}", "11121313141516"},
      {"{eye}/{Hrg}/{SMT}/{SML}/{TCH}/{VOI}/{INT}/{AUR}/{WIL}/{MOR}",
       "17/18/19/19/20/21/22/23/24/9"},
      {"{ (STR + STR + MOR) / 3 }", "11"},  // (12+12+9)/3
      {"Base {(STR+DEX)/2} and {WIL-COM}!", "Base 13 and 13!"},
      {"{2.5}{3.5}{-2.5}{0.5}", "24-20"},  // halves to even
      {"{STR/8}", "2"},                    // 1.5 -> 2
      {"{15/2}", "8"},                     // 7.5 -> 8
  };
  for (const Case& k : cases) {
    std::string text = k.text;
    EXPECT_TRUE(ExpandSkillFormulas(text, c)) << k.text;
    EXPECT_EQ(text, k.expected) << k.text;
  }
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ExpandSkillFormulas, NegativeAttributesStayWellFormed) {
  CapturedMessages messages;
  TCharacterRecord c = Numbered();
  c.Attribute(kSTR) = {-3, 0, 0};
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"{10-STR}", "13"},
               {"{2*STR}", "-6"},
               {"{STR^2}", "9"},
               {"{2^STR*16}", "2"},
               {"{-STR}", "3"}};
  for (const Case& k : cases) {
    std::string text = k.text;
    EXPECT_TRUE(ExpandSkillFormulas(text, c)) << k.text;
    EXPECT_EQ(text, k.expected) << k.text;
  }
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ExpandSkillFormulas, MalformedBracesEndTheExpansion) {
  CapturedMessages messages;
  TCharacterRecord c = Numbered();
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a}b{c}", "a}b{c}"},
      {"{SI", "{SI"},
      {"{STR} then {STR", "12 then {STR"},
      {"{1}x}{2}", "1x}{2}"},
      {"}{", "}{"},
      {"{{STR}}", "0}"},  // the formula "{STR" does not parse
  };
  for (const Case& k : cases) {
    std::string text = k.text;
    ExpandSkillFormulas(text, c);
    EXPECT_EQ(text, k.expected) << k.text;
  }
}

GUARDED_TEST(ExpandSkillFormulas, LongTextsAndBracesFarIn) {
  TCharacterRecord c = Numbered();
  std::string text = std::string(400, 'x') + "{STR}" + std::string(300, 'y') + "{AGL}";
  EXPECT_TRUE(ExpandSkillFormulas(text, c));
  EXPECT_EQ(text, std::string(400, 'x') + "12" + std::string(300, 'y') + "15");
}

GUARDED_TEST(ExpandSkillFormulas, FailuresAreAnnouncedOnceAndGiveZero) {
  TCharacterRecord c = Numbered();
  for (const char* f : {"{1--STR}", "{STR/0}", "{SQRT(-STR)}", "{2^2000000000}", "{(STR}"}) {
    CapturedMessages messages;
    std::string text = std::string("v=") + f;
    EXPECT_FALSE(ExpandSkillFormulas(text, c)) << f;
    EXPECT_EQ(text, "v=0") << f;
    EXPECT_EQ(ErrorsShown(messages), 1) << f;
  }
  // A name the flavour does not know ends the operation.
  CapturedMessages messages;
  std::string text = "{FOO+STR}";
  EXPECT_THROW(ExpandSkillFormulas(text, c), RangeError);
  text = "{SI}";
  EXPECT_THROW(ExpandSkillFormulas(text, c), RangeError);
  // A rounded value outside the 32-bit range.
  text = "{2^40}";
  EXPECT_THROW(ExpandSkillFormulas(text, c), RangeError);
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ExpandSkillFormulas, CommaLocale) {
  RegionalSettings.DecimalSeparator = ',';
  TCharacterRecord c = Numbered();
  std::string text = "{0.5*STR} {STR*0,25}";
  EXPECT_TRUE(ExpandSkillFormulas(text, c));
  EXPECT_EQ(text, "6 3");
}

GUARDED_TEST(ExpandSpellFormulas, SiMlLvlAsWholeNames) {
  CapturedMessages messages;
  struct Case {
    const char* text;
    uint8_t si, ml, lvl;
    const char* expected;
  } cases[] = {
      {"{(15-SI)*(LVL/2)}", 4, 42, 3, "16"},
      {"{(15-SI)*0.5} / {(15-SI)*0.5/2}", 5, 50, 1, "5 / 2"},
      {"{ml} {si} {lvl}", 6, 63, 2, "63 6 2"},
      {"{SIN(SI-SI)+SIGN(ML)+HEAVISIDE(LVL)+ARCSIN(0)}", 3, 30, 1, "2"},
      {"{2SI}", 4, 40, 1, "24"},
      {"{ML*2} rounds", 7, 255, 1, "510 rounds"},
  };
  for (const Case& k : cases) {
    std::string text = k.text;
    EXPECT_TRUE(ExpandSpellFormulas(text, k.si, k.ml, k.lvl)) << k.text;
    EXPECT_EQ(text, k.expected) << k.text;
  }
  EXPECT_TRUE(messages.shown.empty());
  std::string text = "{SIX}";
  EXPECT_THROW(ExpandSpellFormulas(text, 1, 10, 1), RangeError);
  text = "{RSI}";
  EXPECT_THROW(ExpandSpellFormulas(text, 1, 10, 1), RangeError);
}

GUARDED_TEST(ExpandIncantationFormulas, RitualNamesFirst) {
  CapturedMessages messages;
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{"{RSI+SI}", "10"}, {"{RML}", "47"}, {"{SI*SI}", "36"}, {"{ML-RML} {LVL}", "16 3"}};
  for (const Case& k : cases) {
    std::string text = k.text;
    EXPECT_TRUE(ExpandIncantationFormulas(text, 6, 63, 3, 4, 47)) << k.text;
    EXPECT_EQ(text, k.expected) << k.text;
  }
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(AddonSkillBase, FormulaAndSunsignRows) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord c = AllTens(2);
  c.Attribute(kSTR) = {11, 0, 0};
  c.Attribute(kDEX) = {12, 0, 0};
  c.Attribute(kAGL) = {14, 0, 0};
  c.Sunsign = 12;
  struct Case {
    const char* what;
    std::vector<addonrec> rows;
    uint8_t sunsign, cusp;
    uint8_t expected;
  } cases[] = {
      {"formula", {SkillRow(20, "{ (STR + DEX + AGL) / 3 }", "")}, 12, 0, 12},
      {"formula and sunsigns",
       {SkillRow(20, "{ (STR + DEX + AGL) / 3 }", "LAD+3, MAS+1, SKO+1")},
       12,
       0,
       13},
      {"literal base", {SkillRow(20, "12", "")}, 1, 0, 12},
      {"sign as number", {SkillRow(20, "5", "12+4")}, 12, 0, 9},
      {"first match only", {SkillRow(20, "5", "ULA+2, ARA+2")}, 2, 3, 7},
      {"cusp matches", {SkillRow(20, "5", "lad+3,ara+1")}, 4, 3, 6},
      {"bonus zero goes on", {SkillRow(20, "5", "NAD+0, NAD+2")}, 7, 0, 7},
      {"no plus: sign and bonus", {SkillRow(20, "5", "NAD")}, 7, 0, 12},
      {"negative bonus", {SkillRow(20, "5", "NAD+-2")}, 7, 0, 3},
      {"later formula replaces", {SkillRow(20, "5", "NAD+2"), SkillRow(20, "9", "")}, 7, 0, 9},
      {"bonuses add up", {SkillRow(20, "5", "NAD+2"), SkillRow(20, "", "NAD+1")}, 7, 0, 8},
      {"other skill", {SkillRow(21, "5", "NAD+2")}, 7, 0, 0},
      {"no match", {SkillRow(20, "5", "LAD+2")}, 7, 0, 5},
  };
  for (Case& k : cases) {
    AddonRows = k.rows;
    c.Sunsign = k.sunsign;
    c.CuspSunsign = k.cusp;
    EXPECT_EQ(ComputeSkillBase(20, c), k.expected) << k.what;
  }
  EXPECT_TRUE(messages.shown.empty());
}

// Rows with the same texts share what is parsed from them; a text changed in
// place is the one used from then on, for that row alone, also when the row
// was used before.
GUARDED_TEST(AddonSkillBase, ATextChangedInPlaceIsUsedAtOnce) {
  CapturedMessages messages;
  TCharacterRecord c = AllTens(2);
  c.Attribute(kSTR) = {11, 0, 0};
  c.Sunsign = 7;
  AddonRows = {SkillRow(20, "{ STR }", "NAD+2"), SkillRow(21, "{ STR }", "NAD+2"),
               SkillRow(22, "", "")};
  EXPECT_EQ(ComputeSkillBase(20, c), 13);
  EXPECT_EQ(ComputeSkillBase(21, c), 13);
  AddonRows[0].SetCol(5, "{ STR + 5 }");
  EXPECT_EQ(ComputeSkillBase(20, c), 18);
  EXPECT_EQ(ComputeSkillBase(21, c), 13);
  AddonRows[0].SetCol(6, "NAD+1");
  EXPECT_EQ(ComputeSkillBase(20, c), 17);
  AddonRows[1].SetCol(4, "A name");  // the formula's form is made again, the same
  EXPECT_EQ(ComputeSkillBase(21, c), 13);
  AddonRows[2].SetCol(5, "4");
  EXPECT_EQ(ComputeSkillBase(22, c), 4);
  AddonRows[2].SetCol(5, "");
  AddonRows[2].SetCol(6, "NAD+3");
  EXPECT_EQ(ComputeSkillBase(22, c), 3);
  EXPECT_TRUE(messages.shown.empty());
}

// An attribute whose sum is negative enters a skill formula as a
// parenthesised value ("(-3)"), so "10-STR" is 10 - (-3) and a power of it
// keeps its sign, instead of the signed text running into the operator
// before it ("10--3", "2^-3*16").
GUARDED_TEST(AddonSkillBase, ANegativeAttributeSumEntersAFormulaParenthesised) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord c = AllTens(2);
  c.Attribute(kSTR) = {2, -5, 0};  // a sum of -3
  ASSERT_EQ(AttributeValue(kSTR, c), -3);
  struct Case {
    const char* formula;
    uint8_t expected;
  } cases[] = {{"{10-STR}", 13}, {"{2^STR*16}", 2}, {"{STR*STR}", 9}, {"{20+STR}", 17}};
  for (const Case& k : cases) {
    AddonRows = {SkillRow(20, k.formula, "")};
    EXPECT_EQ(ComputeSkillBase(20, c), k.expected) << k.formula;
    std::string text = k.formula;
    EXPECT_TRUE(ExpandSkillFormulasByText(text, c)) << k.formula;
    EXPECT_EQ(text, std::to_string(k.expected)) << k.formula;
  }
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(AddonSkillBase, OverridesBuiltInSkills) {
  AddonRows.clear();
  TCharacterRecord c = AllTens();
  c.Attribute(kSTR) = {10, 0, 0};
  c.Attribute(kAGL) = {12, 0, 0};
  c.Sunsign = 7;
  for (uint8_t edition : {1, 2, 3}) {
    c.Edition = edition;
    AddonRows.clear();
    EXPECT_EQ(ComputeSkillBase(1, c), 13) << int(edition);
    // Sunsigns alone add to the built-in base (with its own bonus).
    AddonRows.push_back(SkillRow(1, "", "NAD+1"));
    EXPECT_EQ(ComputeSkillBase(1, c), 14) << int(edition);
    // A formula replaces the base and its bonus.
    AddonRows.push_back(SkillRow(1, "{STR}", ""));
    EXPECT_EQ(ComputeSkillBase(1, c), 10) << int(edition);
  }
}

GUARDED_TEST(AddonSkillBase, BadRowsAreErrors) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord c = AllTens();
  c.Sunsign = 7;
  struct Case {
    const char* what;
    addonrec row;
    bool range;  // RangeError, else invalid_argument
  } cases[] = {
      {"text after the formula", SkillRow(20, "{STR}+2", ""), false},
      {"hex", SkillRow(20, "0x10", ""), false},
      {"trailing blank", SkillRow(20, "{STR} ", ""), false},
      {"above 255", SkillRow(20, "{STR*30}", ""), true},
      {"below 0", SkillRow(20, "{-STR}", ""), true},
      {"sunsign item without number", SkillRow(20, "5", "NAD+x"), false},
      {"minus instead of plus", SkillRow(20, "5", "NAD-2"), false},
      {"empty item", SkillRow(20, "5", "LAD+1,,NAD+1"), false},
      {"bonus below 0 total", SkillRow(20, "5", "NAD+-6"), true},
      {"bonus out of byte", SkillRow(20, "5", "NAD+200"), true},
  };
  for (const Case& k : cases) {
    AddonRows = {k.row};
    if (k.range)
      EXPECT_THROW(ComputeSkillBase(20, c), RangeError) << k.what;
    else
      EXPECT_THROW(ComputeSkillBase(20, c), std::invalid_argument) << k.what;
  }
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(AddonSkillBase, FailedFormulaKeepsTheBaseAndIsAnnouncedOnce) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord c = AllTens(1);
  c.Attribute(kAGL) = {13, 0, 0};
  c.Sunsign = 7;
  AddonRows = {SkillRow(1, "{(STR+AGL+AGL)/0}", "NAD+1")};
  EXPECT_EQ(ComputeSkillBase(1, c), 15);  // 12 + NAD 2 built in, + 1 from the row
  EXPECT_EQ(ErrorsShown(messages), 1);
  AddonRows = {SkillRow(30, "{2*-STR}", "")};
  EXPECT_EQ(ComputeSkillBase(30, c), 0);
  EXPECT_EQ(ErrorsShown(messages), 2);
}

// Runs of rows with the same texts: only a row whose formula gave the base
// makes the repeats after it redundant.
GUARDED_TEST(AddonSkillBase, RepeatedRowsActAsEachRowDoes) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord c = AllTens(1);
  c.Attribute(kAGL) = {13, 0, 0};
  c.Sunsign = 7;
  const addonrec good = SkillRow(1, "{STR + 2}", "NAD+1");
  const addonrec failing = SkillRow(1, "{STR/0}", "NAD+1");
  const addonrec bonusOnly = SkillRow(1, "", "NAD+1");
  struct Case {
    const char* what;
    std::vector<addonrec> rows;
    uint8_t expected;
    int errors;
  } cases[] = {
      {"repeats of a formula", {good, good, good}, 13, 0},
      {"a failing formula fails on every row", {failing, failing, failing}, 17, 3},
      {"bonuses alone add up", {bonusOnly, bonusOnly, bonusOnly}, 17, 0},
      {"a formula after repeated bonuses", {bonusOnly, bonusOnly, good}, 13, 0},
      {"repeats after a failure", {failing, good, good, failing, failing}, 15, 3},
      {"another row between repeats", {good, SkillRow(1, "{AGL}", ""), good}, 13, 0},
  };
  for (const Case& k : cases) {
    messages.shown.clear();
    AddonRows = k.rows;
    EXPECT_EQ(ComputeSkillBase(1, c), k.expected) << k.what;
    EXPECT_EQ(ErrorsShown(messages), k.errors) << k.what;
  }
  // A repeat that would overflow the byte raises at its first row.
  addonrec high = SkillRow(1, "{STR*25}", "NAD+10");
  AddonRows = {SkillRow(1, "{STR}", ""), high, high};
  for (std::size_t i = 0; i < AddonRows.size(); ++i) AddonRows[i].Line = static_cast<uint32_t>(i + 1);
  AddonRows.SetFileName("Test.add");
  try {
    ComputeSkillBase(1, c);
    ADD_FAILURE() << "no error";
  } catch (const RangeError& e) {
    EXPECT_NE(std::string(e.what()).find("row number 2, column 6"), std::string::npos) << e.what();
  }
}

// A later row whose formula gives the base overrides the rows before it, but
// never hides what they do besides: a failing formula is still announced, a
// value or bonus out of its range still raises, for characters with usual
// and with unusual values alike.
GUARDED_TEST(AddonSkillBase, OverriddenRowsStillFailAndRaise) {
  AddonRows.clear();
  CapturedMessages messages;
  TCharacterRecord usual{};
  usual.Edition = 1;
  for (int i = 1; i <= 14; ++i) usual.Attribute(i) = {10, 0, 0};
  usual.Attribute(kAGL) = {13, 0, 0};
  usual.Sunsign = 7;
  usual.Morality = 12;
  TCharacterRecord unusual = usual;
  unusual.Attribute(kSTR) = {60, 0, 0};
  unusual.Attribute(kDEX) = {-3, 0, 0};
  enum Outcome { Base, Announced, Range, Invalid };
  struct Case {
    const char* what;
    std::vector<addonrec> rows;
    Outcome usualOutcome, unusualOutcome;
    uint8_t usualBase, unusualBase;
  } cases[] = {
      {"only the last counts",
       {SkillRow(1, "{STR}", "NAD+1"), SkillRow(1, "{(AGL + MOR) / 2 + 0.25}", "LAD+2"),
        SkillRow(1, "{AGL * 2 - 1}", "")},
       Base, Base, 25, 25},
      {"a literal base last", {SkillRow(1, "{STR}", ""), SkillRow(1, "7", "NAD+1")}, Base, Base, 8, 8},
      {"bonus rows after the last formula add up",
       {SkillRow(1, "{WIL}", ""), SkillRow(1, "{AGL}", ""), SkillRow(1, "", "NAD+1"),
        SkillRow(1, "", "NAD+2")},
       Base, Base, 16, 16},
      {"a failing formula before", {SkillRow(1, "{STR / (AGL - 13)}", ""), SkillRow(1, "{AGL}", "")},
       Announced, Announced, 13, 13},
      {"a division by zero for some values only",
       {SkillRow(1, "{STR / (DEX - 3)}", ""), SkillRow(1, "{AGL}", "")}, Base, Range, 13, 0},
      {"a value above 255 before", {SkillRow(1, "{STR * 30}", ""), SkillRow(1, "{AGL}", "")}, Range,
       Range, 0, 0},
      {"a value below 0 before", {SkillRow(1, "{DEX - 20}", ""), SkillRow(1, "{AGL}", "")}, Range,
       Range, 0, 0},
      {"a value in range for usual values only",
       {SkillRow(1, "{STR * 5}", ""), SkillRow(1, "{AGL}", "")}, Base, Range, 13, 0},
      {"a bad sunsign list before", {SkillRow(1, "5", "NAD+x"), SkillRow(1, "{AGL}", "")}, Invalid,
       Invalid, 0, 0},
      {"a bonus out of the byte before", {SkillRow(1, "250", "NAD+10"), SkillRow(1, "{AGL}", "")},
       Range, Range, 0, 0},
      {"a bonus alone below 0 before", {SkillRow(1, "", "NAD+-40"), SkillRow(1, "{AGL}", "")}, Range,
       Range, 0, 0},
      {"a bonus that could leave the byte but does not",
       {SkillRow(1, "{STR + 200}", "NAD+40"), SkillRow(1, "{AGL}", "")}, Base, Range, 13, 0},
      {"text around a formula before", {SkillRow(1, "2{STR}", ""), SkillRow(1, "{AGL}", "")}, Base,
       Range, 13, 0},
      {"a formula that does not parse before", {SkillRow(1, "{STR +* 2}", ""), SkillRow(1, "{AGL}", "")},
       Announced, Announced, 13, 13},
  };
  for (const Case& k : cases) {
    for (bool isUsual : {true, false}) {
      const TCharacterRecord& c = isUsual ? usual : unusual;
      const Outcome outcome = isUsual ? k.usualOutcome : k.unusualOutcome;
      const std::string what = std::string(k.what) + (isUsual ? " (usual)" : " (unusual)");
      for (char separator : {'.', ','}) {
        RegionalSettings.DecimalSeparator = separator;
        messages.shown.clear();
        AddonRows = k.rows;
        switch (outcome) {
          case Base:
          case Announced:
            EXPECT_EQ(ComputeSkillBase(1, c), isUsual ? k.usualBase : k.unusualBase) << what;
            EXPECT_EQ(ErrorsShown(messages), outcome == Announced ? 1 : 0) << what;
            break;
          case Range: EXPECT_THROW(ComputeSkillBase(1, c), RangeError) << what; break;
          case Invalid: EXPECT_THROW(ComputeSkillBase(1, c), std::invalid_argument) << what; break;
        }
      }
    }
  }
}

// The rows of a skill the lookups index (20) give exactly what the same rows
// give on a number they do not index (900), where every row is applied as it
// is written: the base, the messages and the errors, for usual values and for
// values out of the usual ranges, with either decimal separator.
GUARDED_TEST(AddonSkillBase, IndexedRowsGiveWhatRowsAppliedAsWrittenGive) {
  AddonRows.clear();
  const std::vector<std::vector<std::pair<const char*, const char*>>> rowLists = {
      {{"{ (STR + DEX + AGL) / 3 + 17 / 10000 }", "LAD+3, MAS+1, NAD+1"}},
      {{"{ (STR + DEX + AGL) / 3 + 17 / 10000 }", "HIR+2, TAR+1"}},
      {{"{STR / 2}", ""}},
      {{"{STR / 2 + 0.5}", "NAD+0, NAD+2, HIR+1"}},
      {{"{STR * 30}", ""}},
      {{"{DEX - 20}", "NAD+1"}},
      {{"{-STR}", ""}},
      {{"{STR / (DEX - 3)}", ""}},
      {{"{STR * 25}", "NAD+10"}},
      {{"{STR}", "7+1, 300+5, 8+-2"}},
      {{"{STR}", "NAD+-40"}},
      {{"{STR}", "NAD+200"}},
      {{"{STR + 240}", "NAD+10, HIR+10"}},
      {{"{STR}", "HIR+2, LAD+1"}},
      {{"{STR}", "LAD+1, ULA+1, ARA+1, FEN+1, AHN+1, ANG+1, HIR+1, TAR+1, TAI+1, SKO+1, MAS+1, 13+1, NAD+3"}},
      {{"{STR}", "NAD+x"}},
      {{"{STR}", "NAD+1"}, {"{AGL * 2 - 1}", "LAD+2"}},
      {{"{STR}", ""}, {"{MOR + 0.5}", ""}},
      {{"{STR}", ""}, {"7", "NAD+1"}},
      {{"{2^STR}", ""}},
      {{"{sqrt(STR - DEX)}", ""}},
      {{"{X + STR}", ""}},
      {{"{STR +* 2}", "NAD+1"}},
      {{"2{STR}", ""}},
      {{"{STR}", ""}, {"", "NAD+2"}},
  };
  TCharacterRecord usual = Numbered(0);  // STR 2, DEX 4, AGL 5, ...
  usual.Sunsign = 7;
  TCharacterRecord cusp = Numbered(3);
  cusp.Sunsign = 1;
  cusp.CuspSunsign = 8;
  TCharacterRecord strong = Numbered(10);
  strong.Attribute(kSTR) = {60, 0, 0};
  strong.Sunsign = 7;
  TCharacterRecord weak = Numbered(10);
  weak.Attribute(kDEX) = {-3, 0, 0};
  weak.Morality = 200;
  weak.Sunsign = 12;
  TCharacterRecord odd = Numbered(11);  // STR 13
  odd.Sunsign = 8;
  struct Outcome {
    int base = -1;
    std::string thrown;
    std::vector<std::string> shown;
  };
  auto apply = [](int skill, const TCharacterRecord& c) {
    Outcome o;
    CapturedMessages messages;
    uint8_t sb = 5;
    try {
      AddonSkillBase(c, skill, sb);
      o.base = sb;
    } catch (const std::exception& e) {
      o.thrown = e.what();
    }
    for (const auto& [kind, text] : messages.shown) o.shown.push_back(text);
    return o;
  };
  for (char separator : {'.', ','}) {
    RegionalSettings.DecimalSeparator = separator;
    for (const auto& list : rowLists) {
      std::vector<addonrec> rows;
      for (int number : {20, 900})
        for (std::size_t i = 0; i < list.size(); ++i) {
          rows.push_back(SkillRow(static_cast<uint16_t>(number), list[i].first, list[i].second));
          rows.back().Line = static_cast<uint32_t>(i + 1);
        }
      AddonRows = rows;
      AddonRows.SetFileName("Same.add");
      for (const TCharacterRecord* c : {&usual, &cusp, &strong, &weak, &odd}) {
        SCOPED_TRACE(std::string(list.back().first) + " | " + list.back().second + " STR " +
                     std::to_string(AttributeValue(kSTR, *c)) + " separator " + separator);
        // Twice: the second time with what the first worked out.
        for (int pass = 0; pass < 2; ++pass) {
          const Outcome indexed = apply(20, *c);
          const Outcome asWritten = apply(900, *c);
          EXPECT_EQ(indexed.base, asWritten.base);
          EXPECT_EQ(indexed.thrown, asWritten.thrown);
          EXPECT_EQ(indexed.shown, asWritten.shown);
        }
      }
    }
  }
  RegionalSettings.DecimalSeparator = '.';
}

// The rows of a skill are checked when the skill is first asked for, and
// again after the decimal separator changed: a table read from a file gives
// on its indexed skill what the rows applied as written give, whichever
// skill was asked first and under whichever separator.
GUARDED_TEST(AddonSkillBase, SkillsCheckedWhenFirstAskedFollowTheSeparator) {
  CapturedMessages messages;
  ScratchDir dir;
  // "0,5" reads as a number with the separator "," only.
  const std::string path = dir / "Separator.add";
  std::ofstream(path, std::ios::binary) << (
                "1|20|1||{STR + 0,5}||||\r\n1|20|1||{AGL}|NAD+1|||\r\n"
                "1|21|1||{AGL}||||\r\n1|21|1||{STR + 0,5}||||\r\n"
                "1|900|1||{STR + 0,5}||||\r\n1|900|1||{AGL}|NAD+1|||\r\n"
                "1|901|1||{AGL}||||\r\n1|901|1||{STR + 0,5}||||\r\n");
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 8u);
  TCharacterRecord c = Numbered(0);  // STR 2, AGL 5
  c.Sunsign = 7;
  auto apply = [&c, &messages](int skill) {
    messages.shown.clear();
    uint8_t sb = 3;
    std::string outcome;
    try {
      AddonSkillBase(c, skill, sb);
      outcome = std::to_string(sb);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    // The messages without the row's place, which differs between the two.
    for (const auto& [kind, text] : messages.shown)
      outcome += " | " + text.substr(0, text.find(" in the addon file"));
    return outcome;
  };
  for (char separator : {'.', ',', '.'}) {
    RegionalSettings.DecimalSeparator = separator;
    for (int skill : {21, 20}) {
      SCOPED_TRACE(std::to_string(skill) + " separator " + separator);
      EXPECT_EQ(apply(skill), apply(skill + 880));
    }
  }
  RegionalSettings.DecimalSeparator = ',';
  EXPECT_EQ(apply(20), "6");
  EXPECT_EQ(apply(21), "2");  // 2.5 rounded half to even
  RegionalSettings.DecimalSeparator = '.';
  EXPECT_EQ(apply(20).substr(0, 2), "6 ");  // the first row announced
  RegionalSettings.DecimalSeparator = '.';
}

GUARDED_TEST(ExpandSkillFormulas, ManyBracesAndLongListsCostTheirLength) {
  AddonRows.clear();
  TCharacterRecord c = Numbered();
  std::string text, expected;
  for (int i = 0; i < 50000; ++i) {
    text += "{STR}.";
    expected += "12.";
  }
  EXPECT_TRUE(ExpandSkillFormulas(text, c));
  EXPECT_EQ(text, expected);
  std::string list;
  for (int i = 0; i < 50000; ++i) list += "LAD+1,";
  list += "NAD+2";
  c.Sunsign = 7;
  AddonRows = {SkillRow(20, "5", list)};
  EXPECT_EQ(ComputeSkillBase(20, c), 7);
}

namespace {

struct Outcome {
  std::string text;
  bool ok = false;
  std::vector<std::string> shown;
  std::string thrown;
};

template <typename F>
Outcome Expand(std::string text, F&& expand) {
  Outcome o;
  CapturedMessages messages;
  try {
    o.ok = expand(text);
  } catch (const std::exception& e) {
    o.thrown = e.what();
  }
  o.text = text;
  for (const auto& [kind, shown] : messages.shown) o.shown.push_back(shown);
  return o;
}

// Formulas with the quirks of the evaluator, and characters with values of
// either sign, for the tests that set the parsed formulas against the text.
const char* const kFormulas[] = {
    "{ (STR + DEX + AGL) / 3 }", "{-STR^2}", "{ -STR^2}", "{(-STR^2)}", "{( -STR)^2}",
    "{2^STR}", "{2^(STR)}", "{2^-STR}", "{STR^STR}", "{abs STR}", "{abs(STR)}",
    "{sqrt (STR)}", "{sqrt(STR)}", "{STR2}", "{2STR}", "{2 STR}", "{STRE2}", "{STR.5}",
    "{STR,5}", "{.5*STR}", "{STRDEX}", "{STR DEX}", "{COMOR}", "{(-STR)}", "{10-STR}",
    "{10--STR}", "{STR*-1}", "{STR/(DEX-DEX)}", "{STR/(DEX-7)}", "{STR+}", "{X+STR}",
    "{STR*0.5}", "a{STR}b{DEX}c", "{STR}}{", "{ -STR }", "{SIN(STR)}", "{heaviside(STR-10)}",
    "{MOR*2}", "{STA+SMT+SML+END}", "{1e3*STR}", "{STR^-1}", "{str + dex}", "{(STR)(DEX)}",
    "{STR%2}", "{ln(STR)}", "{STR)}", "{(STR}", "no braces", "{}", "{ }", "x{STR",
    "{STRENGTH}", "{COM+STR+END+DEX+AGL+SPD+EYE+HRG+SML+TCH+VOI+INT+AUR+WIL+MOR}",
    // Parts without names worked out beforehand, and parts that fail
    // whatever the names hold: the first failure in the order of the
    // operations is the one raised.
    "{ (STR + DEX + AGL) / 3 + 17 / 10000 }", "{2*3}", "{-(2^3)+STR}", "{STR+1/0}",
    "{1/0+STR}", "{1/0+X}", "{X+1/0}", "{STR*ln(1-2)}", "{sqrt(2)*STR-sqrt(2)*DEX}",
    "{STR+1e5000}", "{STR*1e4000*1e4000}", "{STR*(1e4000*1e4000)}", "{abs(2-7)*-STR}",
    // Numbers a float holds, a double holds, only a long double holds.
    "{STR*0.375-DEX*2.5e-3}", "{STR*1e20/1e19+16777217-16777216}", "{STR*0.1*10-DEX/3}",
    // Names after an exponent mark, and numbers only a subnormal holds.
    "{1e+STR}", "{100*1e-STR}", "{1E-STR*5000+DEX}", "{2eSTR}", "{STR*1e-4940*1e4932*1e8}",
    // Deeper than the steps hold: the tree is evaluated.
    "{STR+(1+(2+(3+(4+(5+(6+(7+(8+(9+(10+(11+(12+(13+(14+(15+(16+(17+(18+(19+(20+(21+(22+"
    "(23+(24+(25+(26+(27+(28+(29+(30+(31+(32+(33+DEX))))))))))))))))))))))))))))))))))}",
    "{STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+("
    "DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+(STR+(DEX+("
    "1/0))))))))))))))))))))))))))))))))))}"};
struct TValues {
  int str, dex;
};
const TValues kValues[] = {{11, 12}, {-3, 12}, {0, 7}, {11, -12}, {-1, -1}, {127, -128}};

TCharacterRecord WithValues(const TValues& k) {
  TCharacterRecord c = Numbered();
  c.Attribute(kSTR) = {static_cast<int8_t>(k.str), 0, 0};
  c.Attribute(kDEX) = {static_cast<int8_t>(k.dex), 0, 0};
  return c;
}

}  // namespace

// The formulas parsed once give exactly what substituting the values into
// the text and parsing it gives: values, failures, messages and errors, for
// negative values (which go in as "(-n)"), values that run into their
// neighbours, the quirks of the evaluator and either decimal separator.
GUARDED_TEST(ExpandSkillFormulas, ParsedOnceGivesWhatTheTextGives) {
  for (char separator : {'.', ','}) {
    RegionalSettings.DecimalSeparator = separator;
    for (const TValues& k : kValues) {
      const TCharacterRecord c = WithValues(k);
      for (const char* f : kFormulas) {
        // Twice: the second time the parsed form is reused.
        for (int pass = 0; pass < 2; ++pass) {
          Outcome parsed = Expand(f, [&](std::string& t) { return ExpandSkillFormulas(t, c); });
          Outcome text = Expand(f, [&](std::string& t) { return ExpandSkillFormulasByText(t, c); });
          SCOPED_TRACE(std::string(f) + " STR " + std::to_string(k.str) + " DEX " +
                       std::to_string(k.dex) + " separator " + separator);
          EXPECT_EQ(parsed.text, text.text);
          EXPECT_EQ(parsed.ok, text.ok);
          EXPECT_EQ(parsed.shown, text.shown);
          EXPECT_EQ(parsed.thrown, text.thrown);
        }
      }
    }
  }
}

namespace {

// What a skill row whose Col5 expands to this outcome does to a skill base of
// 5: the base it gives, or the error it raises, or the base left alone.
std::string SkillBaseOf(const Outcome& expanded) {
  if (!expanded.thrown.empty()) return expanded.thrown;
  if (!expanded.ok) return "5";
  std::size_t i = expanded.text.find_first_not_of(' ');
  if (i != std::string::npos && (expanded.text[i] == '+' || expanded.text[i] == '-')) ++i;
  if (i >= expanded.text.size() ||
      expanded.text.find_first_not_of("0123456789", i) != std::string::npos)
    return "not a valid integer";
  const long long value = std::stoll(expanded.text);
  return value < 0 || value > 255 ? "out of range" : std::to_string(value);
}

}  // namespace

// A table's skill rows are parsed once, into a compact form kept with the
// table, and applied from it: what each gives, the first time and again, is
// what its text gives with the values put in (and the rows needing the text,
// for negative values or values running into their neighbours, go that way).
GUARDED_TEST(AddonSkillBase, RowsAppliedFromTheirParsedFormGiveWhatTheirTextGives) {
  AddonRows.clear();
  for (char separator : {'.', ','}) {
    RegionalSettings.DecimalSeparator = separator;
    std::vector<addonrec> rows;
    for (std::size_t i = 0; i < std::size(kFormulas); ++i)
      rows.push_back(SkillRow(static_cast<uint16_t>(100 + i), kFormulas[i], ""));
    AddonRows = rows;
    for (const TValues& k : kValues) {
      const TCharacterRecord c = WithValues(k);
      for (std::size_t i = 0; i < std::size(kFormulas); ++i) {
        const std::string expected = SkillBaseOf(
            Expand(kFormulas[i], [&](std::string& t) { return ExpandSkillFormulasByText(t, c); }));
        SCOPED_TRACE(std::string(kFormulas[i]) + " STR " + std::to_string(k.str) + " DEX " +
                     std::to_string(k.dex) + " separator " + separator);
        for (int pass = 0; pass < 2; ++pass) {
          const Outcome textShown =
              Expand(kFormulas[i], [&](std::string& t) { return ExpandSkillFormulasByText(t, c); });
          CapturedMessages messages;
          uint8_t sb = 5;
          std::string base;
          try {
            AddonSkillBase(c, static_cast<int>(100 + i), sb);
            base = std::to_string(sb);
          } catch (const std::invalid_argument&) {
            base = "not a valid integer";
          } catch (const RangeError& e) {
            base = std::string(e.what()).find("skill base") != std::string::npos ? "out of range"
                                                                                 : e.what();
          } catch (const std::exception& e) {
            base = e.what();
          }
          EXPECT_EQ(base, expected);
          std::vector<std::string> shown;
          for (const auto& [kind, text] : messages.shown) shown.push_back(text);
          EXPECT_EQ(shown, textShown.shown);
        }
      }
    }
  }
  RegionalSettings.DecimalSeparator = '.';
}

namespace {

// A formula with names, the same formula with their values written out, and
// what both give.
struct TNamedAndWritten {
  const char* named;
  const char* written;
  const char* value;
};

}  // namespace

// A name right after an exponent mark ("e" or "E", with or without a sign)
// goes into the text as its value, as anywhere else: a formula gives what the
// same formula with the value written out gives, on every path (the text, the
// formula parsed once, a skill row applied), and so do numbers as small as a
// long double holds (subnormals).
GUARDED_TEST(ExpandSkillFormulas, ANameAfterAnExponentMarkIsReadAsItsValue) {
  AddonRows.clear();
  TCharacterRecord c{};
  c.Edition = 2;
  for (int i = 1; i <= 14; ++i) c.Attribute(i) = {3, 0, 0};
  c.Morality = 3;
  const TNamedAndWritten cases[] = {
      {"{1e+STR}", "{1e+3}", "1000"},
      {"{100*1e-STR}", "{100*1e-3}", "0"},
      {"{1E+DEX*0.2}", "{1E+3*0.2}", "200"},
      {"{1E-AGL*5000}", "{1E-3*5000}", "5"},
      {"{1eSTR}", "{1e3}", "1000"},
      {"{5EMOR/50}", "{5E3/50}", "100"},
      {"{2.5e-STR*2000}", "{2.5e-3*2000}", "5"},
      {"{10+1e-STR*1000}", "{10+1e-3*1000}", "11"},
      {"{STR-1e-STR}", "{3-1e-3}", "3"},
      {"{1e+STR/STR^5}", "{1e+3/3^5}", "4"},
      {"{1e-4940*1e4932*1e8}", "{1}", "1"},
      {"{STR*1e-4940*1e4932*1e8}", "{3*1}", "3"},
      {"{1.25e-4940*1e4932*1e8+STR}", "{1.25+3}", "4"},
      {"{36e-4952*1e4932*1e19}", "{3.6}", "4"},  // the least subnormal, 3.6e-4951
      {"{1e-4952*1e4932*1e19}", "{0}", "0"},     // below it
  };
  auto base = [&c](const char* formula) {
    AddonRows = {SkillRow(20, formula, "")};
    uint8_t sb = 5;
    try {
      AddonSkillBase(c, 20, sb);
    } catch (const RangeError&) {
      return std::string("out of range");
    }
    return std::to_string(sb);
  };
  CapturedMessages messages;
  for (const TNamedAndWritten& k : cases) {
    SCOPED_TRACE(k.named);
    std::string parsed = k.named, text = k.named, written = k.written;
    EXPECT_TRUE(ExpandSkillFormulas(parsed, c));
    EXPECT_TRUE(ExpandSkillFormulasByText(text, c));
    EXPECT_TRUE(ExpandSkillFormulas(written, c));
    EXPECT_EQ(parsed, k.value);
    EXPECT_EQ(text, k.value);
    EXPECT_EQ(written, k.value);
    const int value = std::stoi(k.value);
    const std::string expectedBase = value > 255 ? "out of range" : k.value;
    EXPECT_EQ(base(k.named), expectedBase);
    EXPECT_EQ(base(k.named), expectedBase) << "applied again";
    EXPECT_EQ(base(k.written), expectedBase);
  }
  EXPECT_TRUE(messages.shown.empty());
}

// The same for the names of spell and incantation formulas, matched as
// whole names: an "E" after a digit is the exponent mark, not a part of the
// name after it.
GUARDED_TEST(ExpandSpellFormulas, ANameAfterAnExponentMarkIsReadAsItsValue) {
  CapturedMessages messages;
  const TNamedAndWritten cases[] = {
      {"{1e+SI}", "{1e+4}", "10000"},        {"{1ESI}", "{1E4}", "10000"},
      {"{1e-LVL*1000}", "{1e-3*1000}", "1"}, {"{5e-ML*1e42}", "{5e-42*1e42}", "5"},
      {"{2eLVL+SI}", "{2e3+4}", "2004"},     {"{1E+RSI}", "{1E+2}", "100"},
      {"{1eRSI*RML}", "{1e2*47}", "4700"},   {"{ML*1e-4940*1e4932*1e8}", "{42}", "42"},
  };
  for (const TNamedAndWritten& k : cases) {
    SCOPED_TRACE(k.named);
    std::string incantation = k.named, written = k.written;
    EXPECT_TRUE(ExpandIncantationFormulas(incantation, 4, 42, 3, 2, 47));
    EXPECT_TRUE(ExpandIncantationFormulas(written, 4, 42, 3, 2, 47));
    EXPECT_EQ(incantation, k.value);
    EXPECT_EQ(written, k.value);
    if (std::string_view(k.named).find('R') == std::string_view::npos) {
      std::string spell = k.named;
      EXPECT_TRUE(ExpandSpellFormulas(spell, 4, 42, 3));
      EXPECT_EQ(spell, k.value);
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

namespace {

addonrec ReadRow(uint32_t line, uint16_t number, std::string formula, std::string sunsigns) {
  addonrec r = SkillRow(number, std::move(formula), std::move(sunsigns));
  r.Line = line;
  return r;
}

}  // namespace

// Within one operation every faulty formula is named once, with its row, in
// one message at the end; the values are those of the old behaviour (a bad
// brace gives 0 and leaves the skill base alone).
GUARDED_TEST(FormulaErrorScope, OneMessagePerOperationNamingEachFormulaOnce) {
  AddonRows.clear();
  AddonRows = {ReadRow(3, 20, "{STR+}", ""), ReadRow(4, 21, "{1/(STR-STR)}", ""),
               ReadRow(9, 22, "{STR+}", ""), ReadRow(10, 23, "{STR}", "")};
  AddonRows.SetFileName("Mine.add");
  TCharacterRecord c = Numbered();
  CapturedMessages messages;
  {
    TFormulaErrorScope operation;
    for (int pass = 0; pass < 3; ++pass) {
      EXPECT_EQ(ComputeSkillBase(20, c), 0);
      EXPECT_EQ(ComputeSkillBase(21, c), 0);
      EXPECT_EQ(ComputeSkillBase(22, c), 0);
      EXPECT_EQ(ComputeSkillBase(23, c), 12);
    }
    {
      TFormulaErrorScope inner;  // a scope inside an operation adds to it
      ComputeSkillBase(20, c);
    }
    EXPECT_TRUE(messages.shown.empty());
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].second,
            "Error in formula.\n\n"
            "{STR+} in the addon file \"Mine.add\", row number 3, column 5\n"
            "{1/(STR-STR)} in the addon file \"Mine.add\", row number 4, column 5\n"
            "{STR+} in the addon file \"Mine.add\", row number 9, column 5");
  // Without a scope each one is shown at once.
  ComputeSkillBase(21, c);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].second,
            "Error in formula.\n\n{1/(STR-STR)} in the addon file \"Mine.add\", row number 4, "
            "column 5");
}

GUARDED_TEST(FormulaErrorScope, ALongListIsCut) {
  AddonRows.clear();
  for (uint32_t i = 0; i < 25; ++i) AddonRows.push_back(ReadRow(i + 1, 20, "{STR+}", ""));
  TCharacterRecord c = Numbered();
  CapturedMessages messages;
  {
    TFormulaErrorScope operation;
    ComputeSkillBase(20, c);
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& text = messages.shown[0].second;
  EXPECT_NE(text.find("row number 10, column 5\n... and 15 more formulas like these"),
            std::string::npos)
      << text;
}

// A generation is one operation: any number of faulty formulas met while
// generating give one message, and the character is made as before.
GUARDED_TEST(FormulaErrorScope, AGenerationShowsOneMessage) {
  AddonRows.clear();
  for (int skill : {1, 2, 3, 4, 5, 8, 9, 10, 11, 51, 52, 53, 55, 551, 552})
    AddonRows.push_back(ReadRow(static_cast<uint32_t>(skill), static_cast<uint16_t>(skill),
                                "{STR*}", ""));
  CapturedMessages messages;
  SetDefaultConfig();
  std::memset(&LockRecord, 0, sizeof LockRecord);
  for (uint32_t seed : {1u, 2u, 3u}) {
    messages.shown.clear();
    RandomState = seed;
    static TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = 2;
    rec.SpellEdition = 2;
    rec.PlayerCharacter = 1;
    GenerateInto(rec, "");
    ASSERT_EQ(messages.shown.size(), 1u) << seed;
    EXPECT_EQ(messages.shown[0].second.rfind("Error in formula.\n\n{STR*} in ", 0), 0u);
  }
}

namespace {

// A message box lets the window go on meanwhile: this one reads another
// add-on file when it is shown, as the window may, the rows read before
// being kept by the window to put back (and so packed while the new file is
// read).
class ReadingAnotherFileWhenShown : public MessageSink {
 public:
  explicit ReadingAnotherFileWhenShown(std::string path) : path_(std::move(path)) {
    previous_ = SetMessageSink(this);
  }
  ~ReadingAnotherFileWhenShown() override { SetMessageSink(previous_); }
  void Show(MessageKind, const std::string& text) override {
    shown.push_back(text);
    const addontab keptByTheWindow = AddonRows;
    ReadAddonFile(path_);
  }
  std::vector<std::string> shown;

 private:
  std::string path_;
  MessageSink* previous_;
};

}  // namespace

// The rows of a skill being applied, their index and lookups and their
// parsed forms stay as they were while a message is shown, whatever the
// window does meanwhile: the skill base is the one the rows gave when the
// skill was asked for.
GUARDED_TEST(AddonSkillBase, RowsBeingAppliedStayWhileAMessageIsShown) {
  ScratchDir dir;
  const std::string first = dir / "First.add";
  const std::string other = dir / "Other.add";
  std::ofstream(first) << "1|20|0|A|{1/0}||||\r\n1|20|0|A|{STR+1}|NAD+2|||\r\n"
                          "1|20|0|A|{STR+1}|NAD+2|||\r\n1|21|0|B|{1/0}||||\r\n"
                          "1|21|0|B||NAD+3|||\r\n";
  std::ofstream(other) << "1|20|0|C|{99}||||\r\n1|21|0|D|{98}||||\r\n";
  TCharacterRecord c = Numbered();
  c.Sunsign = 7;
  for (int skill : {20, 21}) {
    ReadAddonFile(first);
    ReadingAnotherFileWhenShown window(other);
    uint8_t sb = 5;
    AddonSkillBase(c, skill, sb);
    EXPECT_EQ(sb, skill == 20 ? 12 + 1 + 2 : 5 + 3) << skill;
    EXPECT_EQ(window.shown.size(), 1u) << skill;
    EXPECT_EQ(AddonRows.FileName(), other);
    sb = 5;
    AddonSkillBase(c, skill, sb);
    EXPECT_EQ(sb, skill == 20 ? 99 : 98);
  }
}

// Errors raised from a row name the file, the row's line and the column.
GUARDED_TEST(AddonSkillBase, ErrorsNameTheirFileRowAndColumn) {
  AddonRows.clear();
  TCharacterRecord c = Numbered();
  c.Sunsign = 2;
  struct Case {
    const char* formula;
    const char* sunsigns;
    const char* message;
  } cases[] = {
      {"2-300", "", "'2-300' is not a valid integer value\n\nIn the addon file \"E.add\", row "
                    "number 7, column 5."},
      {"{300}", "", "Range check error: skill base = 300\n\nIn the addon file \"E.add\", row "
                    "number 7, column 5."},
      {"5", "ULA-300", "'2-300' is not a valid integer value\n\nIn the addon file \"E.add\", "
                       "row number 7, column 6."},
      {"{STR+X}", "", "Range check error: unknown name in formula \"12+X\"\n\nIn the addon file "
                      "\"E.add\", row number 7, column 5."},
  };
  for (const Case& k : cases) {
    AddonRows = {ReadRow(7, 20, k.formula, k.sunsigns)};
    AddonRows.SetFileName("E.add");
    try {
      ComputeSkillBase(20, c);
      ADD_FAILURE() << k.formula << " did not fail";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), k.message);
    }
  }
  // The types stay what they were.
  AddonRows = {ReadRow(7, 20, "2-300", "")};
  EXPECT_THROW(ComputeSkillBase(20, c), std::invalid_argument);
  AddonRows = {ReadRow(7, 20, "{300}", "")};
  EXPECT_THROW(ComputeSkillBase(20, c), RangeError);
}

// The armour and weapon rows name their place too.
GUARDED_TEST(AddonRowErrors, ArmourAndWeaponRowsNameTheirPlace) {
  AddonRows.clear();
  auto row = [](uint8_t category, uint16_t number, std::vector<std::string> cols) {
    addonrec r;
    r.Category = category;
    r.Number = number;
    r.Line = 12;
    cols.resize(6);
    for (int i = 0; i < 6; ++i) r.SetCol(4 + i, cols[i]);
    return r;
  };
  struct Case {
    addonrec row;
    std::function<void()> lookup;
    const char* place;
  } cases[] = {
      {row(4, 21, {"nan", "30"}), [] { PieceWeight(21); }, "column 4."},
      {row(4, 21, {"1.5", "70000"}), [] { PieceCost(21); }, "column 5."},
      {row(3, 0, {"1,1,1,x"}), [] { MaterialProtection(1); }, "column 4."},
      {row(2, 7, {"1.5", "14", "2,2", "-", "1,3,300", "40"}),
       [] {
         TWeaponSlot slot{};
         WeaponData(7, slot);
       },
       "column 8."},
  };
  for (Case& k : cases) {
    AddonRows = {k.row};
    AddonRows.SetFileName("W.add");
    try {
      k.lookup();
      ADD_FAILURE() << k.place << " did not fail";
    } catch (const std::exception& e) {
      std::string text = e.what();
      EXPECT_NE(text.find(std::string("\n\nIn the addon file \"W.add\", row number 12, ") + k.place),
                std::string::npos)
          << text;
    }
  }
}
