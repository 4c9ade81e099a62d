// Parses and evaluates arbitrary text with the formula evaluator, and runs
// it through the brace expansions. Nothing may crash, hang or leave a
// non-finite value; failures are the evaluator's own errors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Errors.h"
#include "rules/CalcExpress.h"
#include "rules/FormulaExpansion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  static TCalcExpress e;
  e.SetDecimalSeparator(size > 0 && data[0] & 1 ? ',' : '.');
  e.SetFormula(text);
  if (e.HasTree()) {
    long double values[2] = {3, -2.5};
    try {
      long double v = e.Calc(values);
      if (!std::isfinite(v)) __builtin_trap();
    } catch (const EvaluationError&) {
    }
  }
  TCharacterRecord c{};
  for (int i = 0; i < 14; ++i) c.Attributes[i] = {static_cast<int8_t>(i * 5 - 20), 0, 0};
  c.Morality = 200;
  try {
    std::string t = text;
    ExpandSkillFormulas(t, c);
  } catch (const RangeError&) {
  }
  try {
    std::string t = text;
    ExpandIncantationFormulas(t, 4, 47, 3, 6, 63);
  } catch (const RangeError&) {
  }
  return 0;
}
