#include "rules/FormulaExpansion.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "model/AddonRows.h"
#include "rules/Attributes.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/CalcExpress.h"

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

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
// names by its value.
std::string ReplaceWholeNames(std::string_view formula, const NamedValue* names,
                              std::size_t count) {
  std::string out;
  std::size_t i = 0;
  while (i < formula.size()) {
    if (!IsNameStart(formula[i])) {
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

// Evaluates one brace formula whose names are already replaced. Returns false
// (value 0) when the formula does not parse or gives no finite value; the
// user has then been told once.
bool EvaluateBrace(std::string formula, long long& value) {
  char separator = RegionalSettings.DecimalSeparator;
  for (char& ch : formula)
    if (ch == '.') ch = separator;
  CalcExpress1.SetDecimalSeparator(separator);
  CalcExpress1.SetFormula(formula);  // a parse error is reported here
  value = 0;
  if (!CalcExpress1.HasTree()) return false;
  long double v;
  try {
    v = CalcExpress1.Calc();
  } catch (const EvaluationError& e) {
    if (e.reason == EvaluationError::UnknownName)
      throw RangeError("Range check error: unknown name in formula \"" + formula + "\"");
    ShowMessage(MessageKind::Plain, "Error in formula.");
    return false;
  }
  value = checked_narrow<int32_t>(std::nearbyint(v), "formula value");
  return true;
}

template <typename ReplaceNames>
bool ExpandBraces(std::string& text, ReplaceNames replaceNames) {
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
    if (!EvaluateBrace(formula, value)) ok = false;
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

// A signed decimal integer: leading blanks, an optional sign and digits,
// nothing else. Throws std::invalid_argument otherwise.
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

// The bonus of the first item of a sunsign list ("NAD+2, HIR+1") naming the
// character's sunsign or cusp sunsign with a bonus other than 0.
int SunsignBonus(const std::string& modifiers, const TCharacterRecord& c) {
  static const char* const kSigns[12] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                         "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};
  std::string t = UpperCaseAscii(modifiers);
  for (int i = 0; i < 12; ++i) ReplaceAll(t, kSigns[i], std::to_string(i + 1));
  int bonus = 0;
  std::string_view rest(t);
  // Items at ",", each split at "+" into sign and bonus; an item without "+"
  // gives its one field for both. Visited while the bonus is still 0.
  for (bool more = true; more && bonus == 0;) {
    std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    more = comma != std::string_view::npos;
    if (more) rest.remove_prefix(comma + 1);
    long long sign = StrictInteger(GetField(item, 1, '+'));
    long long value = StrictInteger(GetField(item, 2, '+'));
    if (sign == c.Sunsign || sign == c.CuspSunsign)
      bonus = checked_narrow<int8_t>(value, "sunsign bonus");
  }
  return bonus;
}

}  // namespace

bool ExpandSkillFormulas(std::string& text, const TCharacterRecord& c) {
  if (text.find('{') == std::string::npos) return true;
  return ExpandBraces(text, [&c](std::string formula) {
    static const struct {
      const char* name;
      int attribute;  // 0: Morality
    } kNames[] = {{"COM", 1},  {"STR", 2},  {"END", 3},  {"STA", 3},  {"DEX", 4}, {"AGL", 5},
                  {"SPD", 6},  {"EYE", 7},  {"HRG", 8},  {"SMT", 9},  {"SML", 9}, {"TCH", 10},
                  {"VOI", 11}, {"INT", 12}, {"AUR", 13}, {"WIL", 14}, {"MOR", 0}};
    for (const auto& n : kNames) {
      if (formula.find(n.name) == std::string::npos) continue;
      int v = n.attribute == 0 ? c.Morality : AttributeValue(n.attribute, c);
      // A negative value goes in parenthesised, so "10-STR" and "2*STR" stay
      // well-formed formulas.
      std::string value = v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
      ReplaceAll(formula, n.name, value);
    }
    return formula;
  });
}

bool ExpandSpellFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL) {
  if (text.find('{') == std::string::npos) return true;
  const NamedValue names[] = {
      {"SI", std::to_string(SI)}, {"ML", std::to_string(ML)}, {"LVL", std::to_string(LVL)}};
  return ExpandBraces(text, [&names](const std::string& formula) {
    return ReplaceWholeNames(formula, names, std::size(names));
  });
}

bool ExpandIncantationFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL, uint8_t RSI,
                               uint8_t RML) {
  if (text.find('{') == std::string::npos) return true;
  const NamedValue names[] = {{"RSI", std::to_string(RSI)},
                              {"RML", std::to_string(RML)},
                              {"SI", std::to_string(SI)},
                              {"ML", std::to_string(ML)},
                              {"LVL", std::to_string(LVL)}};
  return ExpandBraces(text, [&names](const std::string& formula) {
    return ReplaceWholeNames(formula, names, std::size(names));
  });
}

void AddonSkillBase(const TCharacterRecord& c, int skill, uint8_t& SB) {
  if (AddonRows.empty()) return;
  ForEachAddonRow(1, skill, [&](const addonrec& row) {
    if (!row.Col5.empty()) {
      std::string text = row.Col5;
      // A formula that failed has been reported; SB then keeps its value.
      if (ExpandSkillFormulas(text, c))
        SB = checked_narrow<uint8_t>(StrictInteger(text), "skill base");
    }
    if (!row.Col6.empty()) {
      int sum = SB + SunsignBonus(row.Col6, c);
      SB = checked_narrow<uint8_t>(sum, "skill base");
    }
  });
}
