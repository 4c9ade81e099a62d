// Skill braces parsed once: a brace cut at the names it reads, parsed for the
// signs of their values into a tree (built here, evaluated here), the range
// of its value for the checked ranges of the names, and the braces evaluated
// as written, kept by text.
#include "rules/FormulaExpansion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Errors.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/CalcExpress.h"
#include "rules/FormulaExpansionParts.h"

namespace formula_expansion {
namespace {

TBraceForm ParseSkillBrace(std::string_view written) {
  TBraceForm b;
  b.Written = written;
  const std::string upper = UpperCaseAscii(written.substr(1, written.size() - 2));
  b.Pieces.push_back({upper});
  for (int k = 0; k < kSkillSlots; ++k) {
    std::string_view name = kSkillNames[k].name;
    // A name the whole formula lacks is in none of its pieces.
    if (upper.find(name) == std::string::npos) continue;
    std::vector<TPiece> next;
    next.reserve(b.Pieces.size() + 4);
    for (TPiece& piece : b.Pieces) {
      if (piece.Slot >= 0) {
        next.push_back(std::move(piece));
        continue;
      }
      std::size_t from = 0;
      for (std::size_t at; (at = piece.Text.find(name, from)) != std::string::npos;) {
        next.push_back({piece.Text.substr(from, at - from)});
        next.push_back({"", k});
        b.Used |= 1u << k;
        from = at + name.size();
      }
      next.push_back({piece.Text.substr(from)});
    }
    b.Pieces.clear();
    for (TPiece& piece : next)
      if (piece.Slot >= 0 || !piece.Text.empty()) b.Pieces.push_back(std::move(piece));
  }
  return b;
}

bool RunsIntoPlaceholder(char ch, char separator) {
  return IsNameChar(ch) || ch == '.' || ch == separator;
}

// Evaluates one parsed brace for the character, as EvaluateBrace does on the
// text with the values in it.
bool EvaluateSkillBrace(const TBraceForm& b, const TCharacterRecord& c, long long& value,
                        const addonrec* row, int column) {
  long double slots[kSkillSlots] = {};
  int values[kSkillSlots] = {};
  uint32_t negative = 0;
  // In name order, as the text path reads them.
  for (int k = 0; k < kSkillSlots; ++k) {
    if (!((b.Used >> k) & 1u)) continue;
    values[k] = SkillNameValue(k, c);
    slots[k] = values[k];
    if (values[k] < 0) negative |= 1u << k;
  }
  const char separator = RegionalSettings.DecimalSeparator;
  if (b.Remembered && b.RememberedSeparator == separator &&
      std::equal(values, values + kSkillSlots, b.RememberedValues)) {
    value = b.RememberedValue;
    return true;
  }
  const TShape* shape = nullptr;
  for (const TShape& s : b.Shapes)
    if (s.Separator == separator && s.Negative == negative) shape = &s;
  constexpr std::size_t kMostShapes = 8;
  if (!shape && b.Shapes.size() < kMostShapes) {
    b.Shapes.push_back(MakeShape(b, separator, negative));
    shape = &b.Shapes.back();
  }
  auto textWithValues = [&] {
    std::string formula;
    for (const TPiece& piece : b.Pieces) formula += piece.Slot < 0 ? piece.Text : SkillValueText(values[piece.Slot]);
    return formula;
  };
  TWhere where{b.Written, row, column};
  if (!shape || !shape->Usable) return EvaluateBrace(textWithValues(), value, where);
  value = 0;
  if (!shape->Tree) {
    ReportFormulaError(b.Written, row, column);
    return false;
  }
  long double v;
  try {
    v = EvaluateSlotFormula(*shape->Tree, slots);
  } catch (const EvaluationError& e) {
    if (e.reason == EvaluationError::UnknownName) {
      std::string formula = textWithValues();
      for (char& ch : formula)
        if (ch == '.') ch = separator;
      UnknownName(formula);
    }
    ReportFormulaError(b.Written, row, column);
    return false;
  }
  value = checked_narrow<int32_t>(std::rint(v), "formula value");  // half to even, as nearbyint
  b.Remembered = true;
  b.RememberedSeparator = separator;
  std::copy(values, values + kSkillSlots, b.RememberedValues);
  b.RememberedValue = value;
  return true;
}

// The text with every brace replaced by its value; false when a brace failed
// (its value is then 0).
bool ExpandSkillText(const TTextForm& form, const TCharacterRecord& c, std::string& text,
                     const addonrec* row, int column) {
  if (form.Braces.empty()) return true;
  bool ok = true;
  std::string out;
  for (std::size_t i = 0; i < form.Braces.size(); ++i) {
    long long value = 0;
    if (!EvaluateSkillBrace(form.Braces[i], c, value, row, column)) ok = false;
    out += form.Literals[i];
    out += std::to_string(value);
  }
  out += form.Literals.back();
  text = std::move(out);
  return ok;
}

// Braces whose values go in as written (a value that is negative, or that
// would run into its neighbours, or a formula too deep for a program): their
// forms by text. Generated characters have no negative values, so these are
// few; the last few thousand are kept.
struct TTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>()(t); }
};
std::shared_ptr<const TBraceForm> BraceFormOf(std::string_view written) {
  static std::unordered_map<std::string, std::shared_ptr<const TBraceForm>, TTextHash,
                            std::equal_to<>>
      known;
  if (auto found = known.find(written); found != known.end()) return found->second;
  constexpr std::size_t kMostKept = 1 << 12;
  if (known.size() >= kMostKept) known.clear();
  auto form = std::make_shared<const TBraceForm>(ParseSkillBrace(written));
  known.emplace(std::string(written), form);
  return form;
}

}  // namespace

TTextForm ParseSkillText(const std::string& text) {
  TTextForm form;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = text.find('{', pos);
    if (p == std::string::npos) break;
    std::size_t q = text.find('}', pos);
    if (q == std::string::npos || q < p) break;
    form.Literals.push_back(text.substr(pos, p - pos));
    form.Braces.push_back(ParseSkillBrace(std::string_view(text).substr(p, q - p + 1)));
    pos = q + 1;
  }
  form.Literals.push_back(text.substr(pos));
  return form;
}

TShape MakeShape(const TBraceForm& b, char separator, uint32_t negative) {
  TShape shape{separator, negative, true, nullptr};
  std::string text;
  std::vector<TSlotPlace> places;
  for (std::size_t i = 0; i < b.Pieces.size(); ++i) {
    const TPiece& piece = b.Pieces[i];
    if (piece.Slot < 0) {
      for (char ch : piece.Text) {
        if (ch == '.') ch = separator;
        text += ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
      }
      continue;
    }
    // The neighbours of the value: a literal character that would read on
    // into it (or out of it), or another value right beside it.
    if (i > 0 && (b.Pieces[i - 1].Slot >= 0 ||
                  RunsIntoPlaceholder(b.Pieces[i - 1].Text.back(), separator)))
      shape.Usable = false;
    if (i + 1 < b.Pieces.size() && b.Pieces[i + 1].Slot < 0 &&
        RunsIntoPlaceholder(b.Pieces[i + 1].Text.front(), separator))
      shape.Usable = false;
    const bool isNegative = (negative >> piece.Slot) & 1u;
    if (isNegative) {
      text += "(-";
      places.push_back({text.size(), piece.Slot, true});
      text += "1)";
    } else {
      places.push_back({text.size(), piece.Slot, false});
      text += "0";
    }
  }
  if (shape.Usable) {
    bool placesRead = true;
    shape.Tree = ParseSlotFormula(text, places, separator, placesRead);
    shape.Usable = placesRead;
  }
  return shape;
}

bool BraceRange(const TBraceForm& b, char separator, TValueRange& range) {
  if (b.RangeSeparator != separator) {
    TValueRange slots[kSkillSlots];
    for (TValueRange& slot : slots) slot = {kCheckedLow, kCheckedHigh};
    const TShape shape = MakeShape(b, separator, 0);
    b.RangeTree = shape.Usable ? shape.Tree : nullptr;
    b.RangeKnown = b.RangeTree && SlotFormulaRange(*b.RangeTree, slots, b.Range);
    b.RangeSeparator = separator;
  }
  range = b.Range;
  return b.RangeKnown;
}

bool EvaluateBraceAsWritten(std::string_view written, const TCharacterRecord& c, long long& value,
                            const addonrec* row, int column) {
  const std::shared_ptr<const TBraceForm> form = BraceFormOf(written);
  return EvaluateSkillBrace(*form, c, value, row, column);
}

}  // namespace formula_expansion

using namespace formula_expansion;

bool ExpandSkillFormulas(std::string& text, const TCharacterRecord& c, const addonrec* row,
                         int column) {
  if (text.find('{') == std::string::npos) return true;
  return ExpandSkillText(ParseSkillText(text), c, text, row, column);
}
