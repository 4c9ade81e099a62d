// Brace formulas by their text: the names replaced by their values in the
// text and the result parsed each time (the spell and incantation flavours,
// and the skill flavour's reference path), sunsign lists read as written, and
// "Error in formula." collected per operation with the place of each row.
#include "rules/FormulaExpansion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/AddonRows.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/CalcExpress.h"
#include "rules/FormulaExpansionParts.h"

namespace formula_expansion {
namespace {

// Every occurrence of find, left to right; one pass, so long texts with many
// occurrences cost no more than their length.
void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement) {
  std::size_t pos = text.find(find);
  if (pos == std::string::npos) return;
  std::string out;
  std::size_t from = 0;
  for (; pos != std::string::npos; pos = text.find(find, from)) {
    out.append(text, from, pos - from);
    out += replacement;
    from = pos + find.size();
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

struct NamedValue {
  std::string_view name;
  std::string value;
};

// Replaces every name (a run of letters, digits and "_" that starts with a
// letter or "_", as the evaluator reads names) equal to one of the given
// names by its value. An "E" right after a number's digit is its exponent
// mark, as the evaluator reads it, and no part of a name: "1ESI" is 1e4 for
// SI 4, as "1E+SI" is.
std::string ReplaceWholeNames(std::string_view formula, const NamedValue* names,
                              std::size_t count) {
  std::string out;
  std::size_t i = 0;
  while (i < formula.size()) {
    if (!IsNameStart(formula[i])) {
      out += formula[i++];
      continue;
    }
    if (formula[i] == 'E' && i > 0 && formula[i - 1] >= '0' && formula[i - 1] <= '9') {
      out += formula[i++];
      continue;
    }
    std::size_t start = i;
    while (i < formula.size() && IsNameChar(formula[i])) ++i;
    std::string_view name = formula.substr(start, i - start);
    bool replaced = false;
    for (std::size_t k = 0; k < count && !replaced; ++k)
      if (name == names[k].name) {
        out += names[k].value;
        replaced = true;
      }
    if (!replaced) out += name;
  }
  return out;
}

template <typename ReplaceNames>
bool ExpandBraces(std::string& text, ReplaceNames replaceNames, const addonrec* row, int column) {
  // Each pass takes the first "{" and the first "}" of the text as it then
  // stands. Everything before the last brace replaced holds no brace (and a
  // value has none), so the search goes on from there and the text is built
  // in one pass.
  bool ok = true;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = text.find('{', pos);
    if (p == std::string::npos) break;
    std::size_t q = text.find('}', pos);
    // A "}" missing or before the first "{": outside the format, the rest of
    // the text stays as it is.
    if (q == std::string::npos || q < p) break;
    std::string formula =
        replaceNames(UpperCaseAscii(std::string_view(text).substr(p + 1, q - p - 1)));
    long long value = 0;
    TWhere where{std::string_view(text).substr(p, q - p + 1), row, column};
    if (!EvaluateBrace(formula, value, where)) ok = false;
    out.append(text, pos, p - pos);
    out += std::to_string(value);
    pos = q + 1;
  }
  if (pos > 0) {
    out.append(text, pos, std::string::npos);
    text = std::move(out);
  }
  return ok;
}

TPart ReadPart(std::string_view text) {
  TPart part;
  try {
    part.Value = StrictInteger(text);
  } catch (const std::invalid_argument& e) {
    part.Error = e.what();
  }
  return part;
}

// The formula of the text path: every name replaced by its value text.
std::string ReplaceSkillNames(std::string formula, const TCharacterRecord& c) {
  for (const TSkillName& n : kSkillNames) {
    if (formula.find(n.name) == std::string::npos) continue;
    int v = n.attribute == 0 ? c.Morality : AttributeValue(n.attribute, c);
    ReplaceAll(formula, n.name, SkillValueText(v));
  }
  return formula;
}

// ---- The collected formula errors -------------------------------------------

struct TFormulaErrors {
  int Scopes = 0;
  std::vector<std::string> Lines;
  std::set<std::string> Seen;
};
TFormulaErrors gFormulaErrors;
constexpr std::size_t kMostFormulaLines = 10;

std::string FormulaErrorLine(const std::string& formula, const addonrec* row, int column) {
  std::string place = row ? AddonRowPlace(*row, column) : std::string();
  return place.empty() ? formula : formula + " in " + place;
}

std::string FormulaErrorMessage(const std::vector<std::string>& lines) {
  std::string text = "Error in formula.";
  for (std::size_t i = 0; i < lines.size() && i < kMostFormulaLines; ++i)
    text += (i == 0 ? "\n\n" : "\n") + lines[i];
  if (lines.size() > kMostFormulaLines)
    text += "\n... and " + std::to_string(lines.size() - kMostFormulaLines) +
            " more formulas like these";
  return text;
}

}  // namespace

[[noreturn]] void UnknownName(const std::string& formula) {
  throw RangeError("Range check error: unknown name in formula \"" + formula + "\"");
}

bool EvaluateBrace(std::string formula, long long& value, const TWhere& where) {
  char separator = RegionalSettings.DecimalSeparator;
  for (char& ch : formula)
    if (ch == '.') ch = separator;
  CalcExpress1.SetDecimalSeparator(separator);
  value = 0;
  if (!CalcExpress1.TrySetFormula(formula)) {
    ReportFormulaError(std::string(where.Written), where.Row, where.Column);
    return false;
  }
  long double v;
  try {
    v = CalcExpress1.Calc();
  } catch (const EvaluationError& e) {
    if (e.reason == EvaluationError::UnknownName) UnknownName(formula);
    ReportFormulaError(std::string(where.Written), where.Row, where.Column);
    return false;
  }
  value = checked_narrow<int32_t>(std::rint(v), "formula value");  // half to even, as nearbyint
  return true;
}

long long StrictInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size())
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  long long v = 0;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    if (ch < '0' || ch > '9')
      throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    if (v < 100000000000LL) v = v * 10 + (ch - '0');
  }
  return negative ? -v : v;
}

std::vector<TSunsignItem> ParseSunsigns(const std::string& modifiers) {
  static const char* const kSigns[12] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                         "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};
  std::string t = UpperCaseAscii(modifiers);
  for (int i = 0; i < 12; ++i) ReplaceAll(t, kSigns[i], std::to_string(i + 1));
  std::vector<TSunsignItem> items;
  std::string_view rest(t);
  // Items at ",", each split at "+" into sign and bonus; an item without "+"
  // gives its one field for both.
  for (bool more = true; more;) {
    std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    more = comma != std::string_view::npos;
    if (more) rest.remove_prefix(comma + 1);
    items.push_back({ReadPart(GetField(item, 1, '+')), ReadPart(GetField(item, 2, '+'))});
  }
  return items;
}

int SunsignBonus(const std::vector<TSunsignItem>& items, const TCharacterRecord& c) {
  int bonus = 0;
  for (std::size_t i = 0; i < items.size() && bonus == 0; ++i) {
    long long sign = items[i].Sign.Get();
    long long value = items[i].Bonus.Get();
    if (sign == c.Sunsign || sign == c.CuspSunsign)
      bonus = checked_narrow<int8_t>(value, "sunsign bonus");
  }
  return bonus;
}

std::string SkillValueText(int v) {
  // The text first: built inside the sum, GCC 12 warns of an overlap there
  // cannot be (-Wrestrict).
  std::string text = std::to_string(v);
  return v < 0 ? "(" + text + ")" : text;
}

bool FormulaErrorScopeOpen() { return gFormulaErrors.Scopes > 0; }

}  // namespace formula_expansion

using namespace formula_expansion;

TFormulaErrorScope::TFormulaErrorScope() { ++gFormulaErrors.Scopes; }

TFormulaErrorScope::~TFormulaErrorScope() {
  if (--gFormulaErrors.Scopes > 0 || gFormulaErrors.Lines.empty()) return;
  std::vector<std::string> lines;
  lines.swap(gFormulaErrors.Lines);
  gFormulaErrors.Seen.clear();
  try {
    ShowMessage(MessageKind::Plain, FormulaErrorMessage(lines));
  } catch (...) {
    // Nothing may leave a destructor; the message is lost.
  }
}

void ReportFormulaError(const std::string& formula, const addonrec* row, int column) {
  std::string line = FormulaErrorLine(formula, row, column);
  if (gFormulaErrors.Scopes == 0) {
    ShowMessage(MessageKind::Plain, FormulaErrorMessage({line}));
    return;
  }
  if (gFormulaErrors.Seen.insert(line).second) gFormulaErrors.Lines.push_back(line);
}

std::string AddonRowPlace(const addonrec& row, int column) {
  if (row.Line == 0) return "";
  return "the addon file \"" + AddonRows.FileName() + "\", row number " +
         std::to_string(row.Line) + ", column " + std::to_string(column);
}

void RethrowAtAddonRow(const addonrec& row, int column) {
  const std::string place = AddonRowPlace(row, column);
  if (place.empty()) throw;
  const std::string suffix = "\n\nIn " + place + ".";
  try {
    throw;
  } catch (const RangeError& e) {
    throw RangeError(e.what() + suffix);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(e.what() + suffix);
  } catch (const std::out_of_range& e) {
    throw std::out_of_range(e.what() + suffix);
  } catch (const std::exception& e) {
    throw std::runtime_error(e.what() + suffix);
  }
}

bool ExpandSkillFormulasByText(std::string& text, const TCharacterRecord& c) {
  if (text.find('{') == std::string::npos) return true;
  return ExpandBraces(
      text, [&c](std::string formula) { return ReplaceSkillNames(std::move(formula), c); },
      nullptr, 0);
}

bool IsSkillFormulaName(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  return std::any_of(std::begin(kSkillNames), std::end(kSkillNames),
                     [&upper](const TSkillName& n) { return upper == n.name; });
}

bool ExpandSpellFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL,
                         const addonrec* row, int column) {
  if (text.find('{') == std::string::npos) return true;
  const NamedValue names[] = {
      {"SI", std::to_string(SI)}, {"ML", std::to_string(ML)}, {"LVL", std::to_string(LVL)}};
  return ExpandBraces(
      text,
      [&names](const std::string& formula) {
        return ReplaceWholeNames(formula, names, std::size(names));
      },
      row, column);
}

bool ExpandIncantationFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL, uint8_t RSI,
                               uint8_t RML, const addonrec* row, int column) {
  if (text.find('{') == std::string::npos) return true;
  const NamedValue names[] = {{"RSI", std::to_string(RSI)},
                              {"RML", std::to_string(RML)},
                              {"SI", std::to_string(SI)},
                              {"ML", std::to_string(ML)},
                              {"LVL", std::to_string(LVL)}};
  return ExpandBraces(
      text,
      [&names](const std::string& formula) {
        return ReplaceWholeNames(formula, names, std::size(names));
      },
      row, column);
}

std::vector<TSunsignReading> ReadSunsignList(const std::string& modifiers) {
  std::vector<TSunsignReading> out;
  for (const TSunsignItem& item : ParseSunsigns(modifiers))
    out.push_back({item.Sign.Value, item.Bonus.Value, item.Sign.Error, item.Bonus.Error});
  return out;
}
