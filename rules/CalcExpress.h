// The formula evaluator: parses an arithmetic formula once into a tree and
// evaluates it many times in extended precision. Arithmetic only: numbers,
// + - * / ^, parentheses, a fixed set of functions and variables; nothing in
// a formula can reach anything outside the evaluator.
//
// Grammar (the text is lower-cased first, ASCII only; blanks are skipped):
//   sum    := term { ("+" | "-") term }
//   term   := [sign] factor { ("*" | "/") factor }   sign only at the start
//             of the text or right after "("; "-" negates the whole term
//   factor := primary { "^" exponent }               groups to the left
//   primary:= "(" sum ")" | number | name | function "(" sum ")"
//   exponent := number | name | "(" (number | name) ")"
// A "-" directly followed by a digit at the start or after "(" is part of
// the number, so -2^2 is 4 while -(2)^2 is -4.
// Functions: cos sin tg ctg abs sgn/sign sqrt ln exp arcsin arccos arctg
// arcctg sh ch th cth heaviside/h.
#pragma once
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised by Calc: no parsed formula, a name without a value, or a result
// that is not a finite number.
class EvaluationError : public std::runtime_error {
 public:
  enum Reason { NoFormula, UnknownName, ArithmeticFault };
  EvaluationError(Reason r, const std::string& what) : std::runtime_error(what), reason(r) {}
  Reason reason;
};

struct TExprNode;

class TCalcExpress {
 public:
  TCalcExpress();  // the formula "0"
  ~TCalcExpress();
  TCalcExpress(const TCalcExpress&) = delete;
  TCalcExpress& operator=(const TCalcExpress&) = delete;

  // The stored (lower-cased) formula text.
  const std::string& Formula() const { return formula_; }
  // Stores the lower-cased text and parses it. A formula that does not parse
  // shows "Error in formula." once (through the core's message callback) and
  // leaves no tree.
  void SetFormula(std::string_view text);
  // The same without the message: false when the text does not parse.
  bool TrySetFormula(std::string_view text);
  bool HasTree() const { return root_ != nullptr; }

  // Names of the variables; variable i takes values[i] in Calc. Setting
  // them parses the formula again.
  const std::vector<std::string>& Variables() const { return variables_; }
  void SetVariables(const std::vector<std::string>& names);

  // The decimal separator of number texts ("." by default).
  char DecimalSeparator() const { return separator_; }
  void SetDecimalSeparator(char c) { separator_ = c; }

  // Evaluates the tree. Throws EvaluationError when there is no tree, a
  // name has no value, or any step gives a result that is not finite.
  long double Calc(std::span<const long double> values = {}) const;

  // Deepest nesting and longest operator chain a formula may have; deeper
  // formulas are errors in the formula.
  static constexpr int kMaxDepth = 256;

 private:
  std::string formula_;
  std::vector<std::string> variables_;
  char separator_ = '.';
  std::unique_ptr<TExprNode> root_;
};

// A formula parsed once whose values come in when it is evaluated: the text
// holds, in place of each value, a placeholder that reads as that value
// would ("0" for a value of 0 or more, "(-1)" for a negative one), so the
// tree is exactly the one the text with the values in it gives. Each
// placeholder is named by the position of its digit and the slot whose
// value it stands for. A placeholder must be read as a number of its own:
// one that runs into a token beside it (a digit, letter, "_", "." or
// separator next to it, or an exponent mark before it: "1e+0") is refused.
struct TSlotPlace {
  std::size_t DigitAt;  // position of the placeholder's digit in the text
  int Slot;             // index of its value
  bool Negative;        // the placeholder is "(-1)"
};
// A parsed slot formula: its tree, and the tree's operations as a compact
// program that evaluates it without recursion (see CalcExpress.cpp).
struct TSlotFormula;
// Null when the text does not parse, or when a placeholder is not read as a
// number of its own; placesRead tells the two apart: false for the second,
// where only the text with the values in it says what the formula is.
std::shared_ptr<const TSlotFormula> ParseSlotFormula(std::string_view lowerCaseText,
                                                     std::span<const TSlotPlace> places,
                                                     char separator, bool& placesRead);
// Evaluates such a formula with slot i taking slots[i]; names without a
// value and results that are not finite throw EvaluationError as Calc does.
long double EvaluateSlotFormula(const TSlotFormula& formula, std::span<const long double> slots);
// The formula's program: a few bytes per operation, which may be kept apart
// from the formula (its tree is much larger). Empty when the formula is too
// deep for one, and then only EvaluateSlotFormula evaluates it.
std::span<const unsigned char> SlotFormulaProgram(const TSlotFormula& formula);
// Runs such a program: exactly what EvaluateSlotFormula gives for its formula
// and these slots, failures included.
long double RunSlotProgram(std::span<const unsigned char> program,
                           std::span<const long double> slots);

// A closed range of values.
struct TValueRange {
  long double Low = 0, High = 0;
};
// The range a slot formula's value stays in while each slot i stays in
// slots[i], through + - * /, negation, abs, sgn and heaviside. False when the
// formula uses anything else, or may fail for some values in the ranges (a
// divisor range holding 0): EvaluateSlotFormula may then throw.
bool SlotFormulaRange(const TSlotFormula& formula, std::span<const TValueRange> slots,
                      TValueRange& range);

// The program's one evaluator. The window may set its decimal separator; the
// add-on formula expansion uses it.
extern TCalcExpress CalcExpress1;
