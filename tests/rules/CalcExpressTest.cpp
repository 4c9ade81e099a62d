/*
 * Tests TCalcExpress, which lower-cases a formula, parses it into a tree and evaluates that tree.
 * SetFormula replaces the text and reparses it, HasTree reports whether parsing succeeded, and
 * Calc evaluates the tree, optionally taking variable values in the order given to SetVariables.
 * Text that does not parse leaves no tree and shows exactly one plain "Error in formula." message
 * through CapturedMessages. Faults found while evaluating, such as unknown names, division by zero
 * or overflow, are thrown as EvaluationError and show no message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "rules/CalcExpress.h"

namespace {

// Counts only the captured messages whose text is exactly the formula error, so callers that want
// no other messages also check the total size.
int ErrorsShown(const CapturedMessages& m) {
  int n = 0;
  for (const auto& [kind, text] : m.shown)
    if (text == "Error in formula.") ++n;
  return n;
}

}  // namespace

// A fresh object already holds the parsed formula "0" and the '.' separator, so Calc can be called
// before any SetFormula.
GUARDED_TEST(CalcExpress, StartsWithTheFormulaZero) {
  TCalcExpress e;
  EXPECT_EQ(e.Formula(), "0");
  ASSERT_TRUE(e.HasTree());
  EXPECT_EQ(e.Calc(), 0);
  EXPECT_EQ(e.DecimalSeparator(), '.');
}

// The expectations fix the grammar: ^ groups left to right (2^3^2 is 8^2 = 64) and binds tighter
// than * (2*3^2 = 18). A sign joins a numeric literal, so -2^2 is 4, but it negates a
// parenthesised base raised to a power, so -(2)^2 is -4. Names are case-insensitive, leading zeros
// are allowed, 0^0 is 1 and h(0) is 1.
GUARDED_TEST(CalcExpress, ValuesOfFormulas) {
  struct Case {
    const char* formula;
    long double expected;
  } cases[] = {
      {"2^3^2", 64},
      {"-2^2", 4},
      {"-(2)^2", -4},
      {"(7+8+9)/3", 8},
      {"SQRT(16)", 4},
      {"h(0)", 1},
      {"heaviside(-0.5)", 0},
      {"sgn(0)", 0},
      {"sign(-3)", -1},
      {"sgn(2.5)", 1},
      {"2^(-1)", 0.5},
      {"1.5e2", 150},
      {"1.5E-1", 0.15},
      {"2e+3", 2000},
      {"abs(-3)", 3},
      {"1-(-2)", 3},
      {"2*(-3)", -6},
      {"-+2*3", -6},
      {"+4", 4},
      {"-(1+2)*3", -9},
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"8/4/2", 1},
      {"10-4-3", 3},
      {"2*3^2", 18},
      {"-3*2^2", -12},
      {" ( 7 + 1 ) ", 8},
      {"0^0", 1},
      {"0^3", 0},
      {"0^0.5", 0},
      {"(-2)^3", -8},
      {"(-8)^(-1)", -0.125},
      {"4^0.5", 2},
      {"2^(3)", 8},
      {"exp(0)", 1},
      {"ln(1)", 0},
      {"cos(0)", 1},
      {"sin(0)", 0},
      {"tg(0)", 0},
      {"arcctg(0)", 1.57079632679489661923L},
      {"arcsin(1)*2", 3.14159265358979323846L},
      {"arccos(1)", 0},
      {"arctg(0)", 0},
      {"sh(0)", 0},
      {"ch(0)", 1},
      {"th(0)", 0},
      {"ctg(1)", 1 / std::tan(1.0L)},
      {"cth(1)", (std::exp(1.0L) + std::exp(-1.0L)) / (std::exp(1.0L) - std::exp(-1.0L))},
      {"sqrt(abs(-81))+1", 10},
      {"(((((1)))))", 1},
      {"15/2", 7.5},
      {"007", 7},
  };
  // The capture lives across the whole loop, so the final check proves that no formula in the
  // table showed any message.
  CapturedMessages messages;
  TCalcExpress e;
  for (const Case& k : cases) {
    e.SetFormula(k.formula);
    ASSERT_TRUE(e.HasTree()) << k.formula;
    // Calc returns long double; comparing as double within 1e-12 lets the transcendental cases
    // such as ctg(1) and cth(1) match.
    EXPECT_NEAR(static_cast<double>(e.Calc()), static_cast<double>(k.expected), 1e-12) << k.formula;
  }
  EXPECT_TRUE(messages.shown.empty());
}

// A sign may not follow a binary operator ("1--2", "2*-3"). An exponent may be a number or a
// parenthesised signed number or name, but not an expression or a call ("2^(1+1)", "2^sqrt(4)"). A
// number needs digits on both sides of the separator and after e, and a function needs
// parentheses.
GUARDED_TEST(CalcExpress, MalformedFormulasGiveOneMessageAndNoTree) {
  const char* cases[] = {"1--2", "2*-3",  "+-x",    "2^(1+1)", "2^sqrt(4)", "cos 1", "1)+2",
                         "(1",   "1.",    "1e",     "1e+",     ".5",        "1,5",   "2^-1",
                         "",     "()",    "1 2",    "sin()",   "1+",        "*2",    "2%3",
                         "x^-2", "a\xE9", "(2)(3)", "1.2.3",   "2^(x",      "--1",   "1ex"};
  TCalcExpress e;
  for (const char* f : cases) {
    // A fresh capture for each formula, so every malformed case is checked for exactly one message
    // of kind Plain.
    CapturedMessages messages;
    e.SetFormula(f);
    EXPECT_FALSE(e.HasTree()) << f;
    EXPECT_EQ(ErrorsShown(messages), 1) << f;
    EXPECT_EQ(messages.shown.size(), 1u) << f;
    EXPECT_EQ(messages.shown[0].first, MessageKind::Plain);
    // Without a tree Calc throws instead of returning the value of the last good formula.
    EXPECT_THROW(e.Calc(), EvaluationError) << f;
  }
}

// The stored text is lowercased even when parsing fails, so Formula() returns the input as given,
// lowercased, not a normalised form.
GUARDED_TEST(CalcExpress, KeepsTheLowerCasedText) {
  CapturedMessages messages;
  TCalcExpress e;
  e.SetFormula("SQRT(X)+Cos 1");
  EXPECT_EQ(e.Formula(), "sqrt(x)+cos 1");
  EXPECT_FALSE(e.HasTree());
}

// With no variables declared, a name parses but Calc throws UnknownName and shows no message.
GUARDED_TEST(CalcExpress, NamesAreVariables) {
  CapturedMessages messages;
  TCalcExpress e;
  // A name that is not a function word is a variable, also "cosx".
  for (const char* f : {"a+1", "cosx*2", "-x^2", "_b1"}) {
    e.SetFormula(f);
    ASSERT_TRUE(e.HasTree()) << f;
    try {
      e.Calc();
      ADD_FAILURE() << f;
    } catch (const EvaluationError& err) {
      EXPECT_EQ(err.reason, EvaluationError::UnknownName) << f;
    }
  }
  EXPECT_TRUE(messages.shown.empty());

  // Variable names match case-insensitively ("Y" serves y) and values bind by position. With x = 3
  // and y = 5, -x^2 + y*2^x is -9 + 5*8 = 31, so unlike a literal, -x^2 negates the power.
  e.SetVariables({"x", "Y"});
  e.SetFormula("-x^2 + y*2^x");
  std::vector<long double> values{3, 5};
  EXPECT_EQ(e.Calc(values), -9 + 5 * 8);
  std::vector<long double> tooFew{3};
  // A value list shorter than the variable list throws EvaluationError rather than reading past
  // the vector.
  EXPECT_THROW(e.Calc(tooFew), EvaluationError);
  e.SetFormula("2^x");
  EXPECT_EQ(e.Calc(values), 8);
  e.SetFormula("2^(y)");
  EXPECT_EQ(e.Calc(values), 32);
}

// Division by zero, domain errors and overflow all throw ArithmeticFault instead of yielding inf
// or NaN. In the last case the underflowing product times 0 does not stop 1/0 from being
// evaluated.
GUARDED_TEST(CalcExpress, ArithmeticFaultsAreErrorsNotValues) {
  CapturedMessages messages;
  TCalcExpress e;
  const char* cases[] = {"1/0",         "0/0",        "sqrt(-1)",     "ln(0)",
                         "ln(-1)",      "0^(-1)",     "2^2000000000", "10^5000",
                         "exp(100000)", "(-2)^0.5",   "arcsin(2)",    "1e99999",
                         "ctg(0)",      "th(100000)", "2^2147483648", "3^(-2000000000)*0+1/0"};
  for (const char* f : cases) {
    e.SetFormula(f);
    ASSERT_TRUE(e.HasTree()) << f;
    try {
      long double v = e.Calc();
      ADD_FAILURE() << f << " gave " << static_cast<double>(v);
    } catch (const EvaluationError& err) {
      EXPECT_EQ(err.reason, EvaluationError::ArithmeticFault) << f;
    }
  }
  EXPECT_TRUE(messages.shown.empty());
  // Tiny values are values.
  e.SetFormula("1e-99999");
  EXPECT_EQ(e.Calc(), 0);
  e.SetFormula("2^(-20000)");
  EXPECT_EQ(e.Calc(), 0);
}

// Once the separator is ',', a '.' is rejected like any other stray character and shows one error.
GUARDED_TEST(CalcExpress, DecimalSeparatorIsAnInjectedCharacter) {
  CapturedMessages messages;
  TCalcExpress e;
  e.SetDecimalSeparator(',');
  e.SetFormula("0,5*4");
  ASSERT_TRUE(e.HasTree());
  EXPECT_EQ(e.Calc(), 2);
  e.SetFormula("0.5*4");
  EXPECT_FALSE(e.HasTree());
  EXPECT_EQ(ErrorsShown(messages), 1);
}

// Both 100000 nested parentheses and a 100001-term sum are rejected with one message each instead
// of recursing that deep. A 201-term sum still parses and evaluates to 201.
GUARDED_TEST(CalcExpress, DeepFormulasAreRefusedNotOverflowed) {
  CapturedMessages messages;
  TCalcExpress e;
  std::string nested(100000, '(');
  nested += "1";
  nested += std::string(100000, ')');
  e.SetFormula(nested);
  EXPECT_FALSE(e.HasTree());
  std::string chain = "1";
  for (int i = 0; i < 100000; ++i) chain += "+1";
  e.SetFormula(chain);
  EXPECT_FALSE(e.HasTree());
  EXPECT_EQ(ErrorsShown(messages), 2);
  // Anything a row of the add-on format can hold still parses.
  std::string fits = "1";
  for (int i = 0; i < 200; ++i) fits += "+1";
  e.SetFormula(fits);
  ASSERT_TRUE(e.HasTree());
  EXPECT_EQ(e.Calc(), 201);
}
