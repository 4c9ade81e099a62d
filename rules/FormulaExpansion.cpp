#include "rules/FormulaExpansion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/AddonRows.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/AddonLookups.h"
#include "rules/Attributes.h"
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

// Where a formula failed: the brace as written and its row and column.
struct TWhere {
  std::string_view Written;
  const addonrec* Row;
  int Column;
};

[[noreturn]] void UnknownName(const std::string& formula) {
  throw RangeError("Range check error: unknown name in formula \"" + formula + "\"");
}

// Evaluates one brace formula whose names are already replaced. Returns false
// (value 0) when the formula does not parse or gives no finite value; the
// error has then been reported once.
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

// A sunsign list ("NAD+2, HIR+1") parsed once: the sign names replaced by
// their numbers, the items split, each part read as a whole number or kept
// with the error its reading gives.
struct TPart {
  long long Value = 0;
  std::string Error;  // the message of std::invalid_argument, "" when read
  long long Get() const {
    if (!Error.empty()) throw std::invalid_argument(Error);
    return Value;
  }
};
struct TSunsignItem {
  TPart Sign, Bonus;
};

TPart ReadPart(std::string_view text) {
  TPart part;
  try {
    part.Value = StrictInteger(text);
  } catch (const std::invalid_argument& e) {
    part.Error = e.what();
  }
  return part;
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

// The bonus of the first item naming the character's sunsign or cusp sunsign
// with a bonus other than 0; the items are read while the bonus is still 0.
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

// ---- Skill formulas parsed once ---------------------------------------------

// The names of the skill flavour in replacement order; slot k of a parsed
// formula is name k.
struct TSkillName {
  const char* name;
  int attribute;  // 0: Morality
};
constexpr TSkillName kSkillNames[] = {
    {"COM", 1},  {"STR", 2},  {"END", 3},  {"STA", 3},  {"DEX", 4}, {"AGL", 5},
    {"SPD", 6},  {"EYE", 7},  {"HRG", 8},  {"SMT", 9},  {"SML", 9}, {"TCH", 10},
    {"VOI", 11}, {"INT", 12}, {"AUR", 13}, {"WIL", 14}, {"MOR", 0}};
constexpr int kSkillSlots = std::size(kSkillNames);

int SkillNameValue(int slot, const TCharacterRecord& c) {
  int attribute = kSkillNames[slot].attribute;
  return attribute == 0 ? c.Morality : AttributeValue(attribute, c);
}

// A negative value goes in parenthesised, so "10-STR" and "2*STR" stay
// well-formed formulas.
std::string SkillValueText(int v) {
  return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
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

// One brace of a skill text: the upper-cased formula cut at its names (the
// same spans the replacement of the text path finds), and the trees parsed
// for the signs of its values met so far.
struct TPiece {
  std::string Text;  // a literal part (Slot < 0)
  int Slot = -1;     // or the value of name Slot
};
struct TShape {
  char Separator;
  uint32_t Negative;  // bit k: slot k holds a negative value
  bool Usable;        // false: a placeholder runs into its neighbours
  std::shared_ptr<const TSlotFormula> Tree;  // null: the formula does not parse
};
struct TBraceForm {
  std::string Written;  // "{...}" as written
  std::vector<TPiece> Pieces;
  uint32_t Used = 0;  // bit k: slot k occurs
  mutable std::vector<TShape> Shapes;
  // The last value worked out, with the values and separator it came from:
  // the same formula for the same character gives the same value.
  mutable bool Remembered = false;
  mutable char RememberedSeparator = 0;
  mutable int RememberedValues[17] = {};
  mutable long long RememberedValue = 0;
  // The range of the value while every name's value lies in the checked
  // ranges, worked out for RangeSeparator (0: not yet); RangeKnown false: it
  // may fail for some of those values.
  mutable char RangeSeparator = 0;
  mutable bool RangeKnown = false;
  mutable TValueRange Range;
  // The formula parsed for values of 0 and more with RangeSeparator (null:
  // it does not parse, or a placeholder runs into its neighbours).
  mutable std::shared_ptr<const TSlotFormula> RangeTree;
};
// A whole text: Literals[i] before Braces[i], the last literal after them.
struct TTextForm {
  std::vector<std::string> Literals;
  std::vector<TBraceForm> Braces;
};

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

// The brace loop of ExpandBraces, done once on the text.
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

bool RunsIntoPlaceholder(char ch, char separator) {
  return IsNameChar(ch) || ch == '.' || ch == separator;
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

// The ranges the skill rows are checked against, for every name: the values
// of generated characters lie well inside them.
constexpr int kCheckedLow = 0;
constexpr int kCheckedHigh = 40;

// Whether the character's values of the names (bit k: name k) lie in the
// checked ranges.
bool InCheckedRanges(const TCharacterRecord& c, uint32_t names) {
  try {
    for (int k = 0; k < kSkillSlots; ++k) {
      if (!((names >> k) & 1u)) continue;
      const int v = SkillNameValue(k, c);
      if (v < kCheckedLow || v > kCheckedHigh) return false;
    }
  } catch (...) {
    return false;  // a value out of its type: the rows read it as they come
  }
  return true;
}

// The range of a brace's value for values in the checked ranges; false when
// it may fail for some of them.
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

// ---- Skill rows in compact form ---------------------------------------------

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

// Evaluates a brace as written (see EvaluateSkillBrace).
bool EvaluateBraceAsWritten(std::string_view written, const TCharacterRecord& c, long long& value,
                            const addonrec* row, int column) {
  const std::shared_ptr<const TBraceForm> form = BraceFormOf(written);
  return EvaluateSkillBrace(*form, c, value, row, column);
}

// The form of a skill row, in bytes:
//   Col5: a kind byte (kNoText, kLiteral: no brace, kOneBrace: the whole text
//   is one brace, kBracesInText), for kBracesInText the number of braces and
//   for each the length of the text before it and its own length, then each
//   brace: a status byte (kProgram, kFails: it does not parse, kAsWritten:
//   evaluated as written), three bytes of the names it reads (bit k: name k)
//   and, for kProgram, the length of its program and the program, parsed for
//   values of 0 and more;
//   Col6: the number of items (0: no list), then each item: flags (kNoSign:
//   a sign no sunsign has; kIrregular: a part that does not read or a bonus
//   beyond a byte, for which the list is read as written), sign, bonus.
// Lengths and counts are written 7 bits a byte, low bits first.
enum : unsigned char { kNoText, kLiteral, kOneBrace, kBracesInText };
enum : unsigned char { kProgram, kFails, kAsWritten };
enum : unsigned char { kNoSign = 1, kIrregular = 2 };
static_assert(kSkillSlots <= 24, "the names a brace reads fit in three bytes");

void AppendCount(std::vector<unsigned char>& out, std::size_t n) {
  for (; n >= 0x80; n >>= 7) out.push_back(static_cast<unsigned char>(n | 0x80));
  out.push_back(static_cast<unsigned char>(n));
}

std::size_t ReadCount(const unsigned char*& p) {
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = *p++;
    n |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return n;
  }
}

void AppendBrace(std::vector<unsigned char>& out, const TBraceForm& b, char separator) {
  const TShape shape = MakeShape(b, separator, 0);
  std::span<const unsigned char> program;
  if (shape.Usable && shape.Tree) program = SlotFormulaProgram(*shape.Tree);
  const unsigned char status = !shape.Usable     ? kAsWritten
                               : !shape.Tree     ? kFails
                               : program.empty() ? kAsWritten
                                                 : kProgram;
  out.push_back(status);
  for (int i = 0; i < 3; ++i) out.push_back(static_cast<unsigned char>(b.Used >> (8 * i)));
  if (status == kProgram) {
    AppendCount(out, program.size());
    out.insert(out.end(), program.begin(), program.end());
  }
}

void AppendSkillRowForm(std::vector<unsigned char>& out, std::string_view formula,
                        std::string_view sunsigns, char separator) {
  if (formula.empty()) {
    out.push_back(kNoText);
  } else {
    const TTextForm f = ParseSkillText(std::string(formula));
    if (f.Braces.empty()) {
      out.push_back(kLiteral);
    } else if (f.Braces.size() == 1 && f.Literals[0].empty() && f.Literals[1].empty()) {
      out.push_back(kOneBrace);
    } else {
      out.push_back(kBracesInText);
      AppendCount(out, f.Braces.size());
      for (std::size_t i = 0; i < f.Braces.size(); ++i) {
        AppendCount(out, f.Literals[i].size());
        AppendCount(out, f.Braces[i].Written.size());
      }
    }
    for (const TBraceForm& b : f.Braces) AppendBrace(out, b, separator);
  }
  if (sunsigns.empty()) {
    AppendCount(out, 0);
    return;
  }
  const std::vector<TSunsignItem> items = ParseSunsigns(std::string(sunsigns));
  AppendCount(out, items.size());
  for (const TSunsignItem& item : items) {
    const bool irregular = !item.Sign.Error.empty() || !item.Bonus.Error.empty() ||
                           item.Bonus.Value < -128 || item.Bonus.Value > 127;
    const bool noSign = item.Sign.Value < 0 || item.Sign.Value > 255;
    out.push_back(
        static_cast<unsigned char>((irregular ? kIrregular : 0) | (noSign ? kNoSign : 0)));
    out.push_back(irregular || noSign ? 0 : static_cast<unsigned char>(item.Sign.Value));
    out.push_back(
        irregular ? 0 : static_cast<unsigned char>(static_cast<signed char>(item.Bonus.Value)));
  }
}

// Evaluates the brace whose form begins at p (p is moved past it) as
// EvaluateSkillBrace evaluates the brace as written.
bool EvaluateBraceForm(const unsigned char*& p, std::string_view written, const TCharacterRecord& c,
                       long long& value, const addonrec* row, int column) {
  const unsigned char status = *p++;
  const uint32_t used = p[0] | p[1] << 8 | p[2] << 16;
  p += 3;
  std::span<const unsigned char> program;
  if (status == kProgram) {
    const std::size_t size = ReadCount(p);
    program = {p, size};
    p += size;
  }
  // The values in name order, as the text path reads them.
  long double slots[kSkillSlots];
  bool negative = false;
  for (uint32_t rest = used; rest != 0; rest &= rest - 1) {
    const int k = std::countr_zero(rest);
    const int v = SkillNameValue(k, c);
    negative = negative || v < 0;
    slots[k] = v;
  }
  if (status == kAsWritten || negative)
    return EvaluateBraceAsWritten(written, c, value, row, column);
  value = 0;
  if (status == kFails) {
    ReportFormulaError(std::string(written), row, column);
    return false;
  }
  long double v;
  try {
    v = RunSlotProgram(program, slots);
  } catch (const EvaluationError& e) {
    // The error names the formula with the values in it.
    if (e.reason == EvaluationError::UnknownName)
      return EvaluateBraceAsWritten(written, c, value, row, column);
    ReportFormulaError(std::string(written), row, column);
    return false;
  }
  value = checked_narrow<int32_t>(std::rint(v), "formula value");  // half to even, as nearbyint
  return true;
}

// The bonus of a sunsign list whose form begins at p, as SunsignBonus gives
// it for the list as written.
int SunsignBonusForm(const unsigned char* p, std::string_view sunsigns, const TCharacterRecord& c) {
  const std::size_t count = ReadCount(p);
  int bonus = 0;
  for (std::size_t i = 0; i < count && bonus == 0; ++i, p += 3) {
    if (p[0] & kIrregular) return SunsignBonus(ParseSunsigns(std::string(sunsigns)), c);
    if (!(p[0] & kNoSign) && (p[1] == c.Sunsign || p[1] == c.CuspSunsign))
      bonus = static_cast<signed char>(p[2]);
  }
  return bonus;
}

// Applies one skill row to SB from its form. True when its Col5 formula gave
// the skill base (which then no longer depends on SB before the row).
bool ApplySkillRowForm(const addonrec& row, const unsigned char* p, const TCharacterRecord& c,
                       uint8_t& SB) {
  const std::string_view formula = row.Col5();
  bool set = false;
  const unsigned char kind = *p++;
  if (kind != kNoText) {
    try {
      if (kind == kOneBrace) {
        // The whole column is one formula: its value is the skill base.
        long long value = 0;
        // A formula that failed has been reported; SB then keeps its value.
        if (EvaluateBraceForm(p, formula, c, value, &row, 5)) {
          SB = checked_narrow<uint8_t>(value, "skill base");
          set = true;
        }
      } else {
        std::string text;
        bool ok = true;
        std::size_t at = 0;
        if (kind == kBracesInText) {
          const std::size_t braces = ReadCount(p);
          // The places of the braces, then their forms.
          const unsigned char* forms = p;
          for (std::size_t i = 0; i < braces; ++i) {
            ReadCount(forms);
            ReadCount(forms);
          }
          for (std::size_t i = 0; i < braces; ++i) {
            const std::size_t before = ReadCount(p);
            const std::size_t length = ReadCount(p);
            long long value = 0;
            if (!EvaluateBraceForm(forms, formula.substr(at + before, length), c, value, &row, 5))
              ok = false;
            text.append(formula, at, before);
            text += std::to_string(value);
            at += before + length;
          }
          p = forms;
        }
        text.append(formula, at);
        if (ok) {
          SB = checked_narrow<uint8_t>(StrictInteger(text), "skill base");
          set = true;
        }
      }
    } catch (...) {
      RethrowAtAddonRow(row, 5);
    }
  }
  if (!row.Col6().empty()) {
    try {
      int sum = SB + SunsignBonusForm(p, row.Col6(), c);
      SB = checked_narrow<uint8_t>(sum, "skill base");
    } catch (...) {
      RethrowAtAddonRow(row, 6);
    }
  }
  return set;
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

// The compact forms of the skill rows of one table (see TAddonLookups).
struct TSkillRowForms {
  char Separator = 0;
  // Per skill 0..800 the form of each row of its list; null: not made yet.
  std::vector<std::vector<const unsigned char*>> Rows;
  // The forms one after the other in blocks that never move.
  std::vector<std::unique_ptr<unsigned char[]>> Blocks;
  unsigned char* Free = nullptr;
  std::size_t Left = 0;

  const unsigned char* Keep(std::span<const unsigned char> form) {
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    unsigned char* at;
    if (form.size() > kBlock / 8) {
      Blocks.emplace_back(new unsigned char[form.size()]);  // a form of its own
      at = Blocks.back().get();
    } else {
      if (form.size() > Left) {
        Blocks.emplace_back(new unsigned char[kBlock]);
        Free = Blocks.back().get();
        Left = kBlock;
      }
      at = Free;
      Free += form.size();
      Left -= form.size();
    }
    std::memcpy(at, form.data(), form.size());
    return at;
  }
};

namespace {

// A skill row's Col5 and Col6, the texts its forms are made of.
using TSkillTexts = std::pair<std::string_view, std::string_view>;
TSkillTexts SkillTexts(const addonrec& row) { return {row.Col5(), row.Col6()}; }

// The forms of the skill rows of the lookups' table for this separator.
const std::shared_ptr<TSkillRowForms>& SkillRowForms(const TAddonLookups& lookups, char separator) {
  std::shared_ptr<TSkillRowForms>& forms = lookups.SkillRowForms;
  if (!forms || forms->Separator != separator) {
    forms = std::make_shared<TSkillRowForms>();
    forms->Separator = separator;
    forms->Rows.resize(lookups.SkillRunStart.size() - 1);
  }
  return forms;
}

// The form of row k of a skill's list, made the first time it is asked for:
// every formula of the table is parsed once, however many characters use it.
const unsigned char* RowForm(TSkillRowForms& forms, std::size_t skill,
                             const addontab::TRowList& list, uint32_t k, const addonrec& row) {
  std::vector<const unsigned char*>& made = forms.Rows[skill];
  if (made.empty()) made.assign(static_cast<std::size_t>(list.end() - list.begin()), nullptr);
  const unsigned char*& form = made[k];
  if (!form) {
    static std::vector<unsigned char> bytes;
    bytes.clear();
    AppendSkillRowForm(bytes, row.Col5(), row.Col6(), forms.Separator);
    form = forms.Keep(bytes);
  }
  return form;
}

}  // namespace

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

void PrepareAddonRows(const addontab& rows) {
  rows.BuildIndex();
  BuildAddonLookups(rows);
}

bool ExpandSkillFormulas(std::string& text, const TCharacterRecord& c, const addonrec* row,
                         int column) {
  if (text.find('{') == std::string::npos) return true;
  return ExpandSkillText(ParseSkillText(text), c, text, row, column);
}

bool ExpandSkillFormulasByText(std::string& text, const TCharacterRecord& c) {
  if (text.find('{') == std::string::npos) return true;
  return ExpandBraces(
      text, [&c](std::string formula) { return ReplaceSkillNames(std::move(formula), c); },
      nullptr, 0);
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

namespace {

// Applies a skill row of a number the lookups do not cover, parsing its
// texts. True when its Col5 formula gave the skill base.
bool ApplySkillRow(const addonrec& row, const TCharacterRecord& c, uint8_t& SB) {
  std::vector<unsigned char> form;
  AppendSkillRowForm(form, row.Col5(), row.Col6(), RegionalSettings.DecimalSeparator);
  return ApplySkillRowForm(row, form.data(), c, SB);
}

// What a skill row does to a character in the checked ranges. Harmless: it
// fails, reports and throws for none of them. Sets: its Col5 gives the skill
// base for every one of them.
struct TRowCheck {
  bool Harmless = false;
  bool Sets = false;
  uint32_t Names = 0;  // the names its formula reads
};

// What a Col5 does to a character in the checked ranges. Reads: it gives a
// skill base Low..High for every one of them and fails, reports and throws
// for none.
struct TFormulaCheck {
  bool Reads = false;
  uint32_t Names = 0;  // the names its formula reads
  long long Low = 0, High = 255;
};

TFormulaCheck CheckSkillFormula(std::string_view formula, char separator) {
  TFormulaCheck check;
  const TTextForm f = ParseSkillText(std::string(formula));
  if (f.Braces.size() == 1 && f.Literals[0].empty() && f.Literals[1].empty()) {
    TValueRange r;
    check.Names = f.Braces[0].Used;
    // Rounded half to even, the value must be a skill base 0..255.
    if (!BraceRange(f.Braces[0], separator, r) || r.Low < -0.25L || r.High > 255.25L)
      return check;
    check.Low = std::max(0LL, static_cast<long long>(std::floor(r.Low)));
    check.High = std::min(255LL, static_cast<long long>(std::ceil(r.High)));
  } else if (f.Braces.empty()) {
    try {
      check.Low = check.High = StrictInteger(formula);
    } catch (const std::invalid_argument&) {
      return check;
    }
    if (check.Low < 0 || check.Low > 255) return check;
  } else {
    return check;
  }
  check.Reads = true;
  return check;
}

// What a Col6 adds. Reads: every item reads, with a bonus Least..Most.
struct TSunsignCheck {
  bool Reads = false;
  long long Least = 0, Most = 0;
};

TSunsignCheck CheckSunsigns(std::string_view sunsigns) {
  TSunsignCheck check;
  for (const TSunsignItem& item : ParseSunsigns(std::string(sunsigns))) {
    if (!item.Sign.Error.empty() || !item.Bonus.Error.empty()) return check;
    if (item.Bonus.Value < -128 || item.Bonus.Value > 127) return check;
    check.Least = std::min(check.Least, item.Bonus.Value);
    check.Most = std::max(check.Most, item.Bonus.Value);
  }
  check.Reads = true;
  return check;
}

// The checks of the texts met lately, each text checked once while it is
// remembered.
template <typename Check>
class TCheckedTexts {
 public:
  template <typename Make>
  const Check& Get(std::string_view text, Make make) {
    if (auto found = known_.find(text); found != known_.end()) return found->second;
    constexpr std::size_t kMostKept = 1 << 16;
    if (known_.size() >= kMostKept) known_.clear();
    return known_.emplace(text, make(text)).first->second;
  }

 private:
  std::unordered_map<std::string_view, Check> known_;
};

TRowCheck CheckSkillRow(const TSkillTexts& texts, char separator,
                        TCheckedTexts<TFormulaCheck>& formulas,
                        TCheckedTexts<TSunsignCheck>& sunsigns) {
  TRowCheck check;
  long long low = 0, high = 255;  // the skill base after Col5
  if (!texts.first.empty()) {
    const TFormulaCheck& formula = formulas.Get(
        texts.first, [separator](std::string_view t) { return CheckSkillFormula(t, separator); });
    check.Names = formula.Names;
    if (!formula.Reads) return check;
    low = formula.Low;
    high = formula.High;
    check.Sets = true;
  }
  if (!texts.second.empty()) {
    const TSunsignCheck& bonus = sunsigns.Get(texts.second, CheckSunsigns);
    if (!bonus.Reads) return check;
    if (low + bonus.Least < 0 || high + bonus.Most > 255) return check;
  }
  check.Harmless = true;
  return check;
}

// The plan of a skill's last row (see TAddonLookups::TFirstRow) when its
// Col5 is one formula and its Col6 reads cleanly.
void PlanLastRow(const addonrec& row, char separator, TAddonLookups::TFirstRow& first) {
  if (row.Col5().empty()) return;
  const TTextForm f = ParseSkillText(std::string(row.Col5()));
  if (f.Braces.size() != 1 || !f.Literals[0].empty() || !f.Literals[1].empty()) return;
  const TBraceForm& b = f.Braces[0];
  TValueRange range;
  BraceRange(b, separator, range);
  if (!b.RangeTree) return;
  if (!row.Col6().empty()) {
    const std::vector<TSunsignItem> items = ParseSunsigns(std::string(row.Col6()));
    if (items.size() > TAddonLookups::kMostPlannedSunsigns) return;
    int count = 0;
    for (const TSunsignItem& item : items) {
      if (!item.Sign.Error.empty() || !item.Bonus.Error.empty()) return;
      if (item.Bonus.Value < -128 || item.Bonus.Value > 127) return;
      TAddonLookups::TSunsignBonus& planned = first.Sunsigns[count++];
      if (item.Sign.Value >= 0 && item.Sign.Value <= 255)
        planned.Sign = static_cast<int16_t>(item.Sign.Value);
      planned.Bonus = static_cast<int8_t>(item.Bonus.Value);
    }
    first.SunsignCount = static_cast<int8_t>(count);
  }
  first.LastFormula = b.RangeTree;
  first.LastNames = b.Used;
}

// Applies the planned last row of a skill (after the check of the rows
// before it) as ApplySkillRow applies it: the same value, or false (SB
// untouched) where the row must be applied as written: a value below 0 or
// beyond the checked ranges when rows were passed over, or any failure.
bool ApplyPlannedRow(const TAddonLookups::TFirstRow& first, const TCharacterRecord& c,
                     uint8_t& SB) {
  long double slots[kSkillSlots];
  const uint32_t names = first.Names | first.LastNames;
  const int highest = first.Row > 0 ? kCheckedHigh : 255;
  long double v;
  try {
    for (uint32_t rest = names; rest != 0; rest &= rest - 1) {
      const int k = std::countr_zero(rest);
      const int value = SkillNameValue(k, c);
      if (value < kCheckedLow || value > highest) return false;
      slots[k] = value;
    }
    v = EvaluateSlotFormula(*first.LastFormula, slots);
  } catch (...) {
    return false;
  }
  const long double rounded = std::rint(v);  // half to even, as nearbyint
  if (!(rounded >= 0 && rounded <= 255)) return false;
  int sb = static_cast<int>(rounded);
  if (first.SunsignCount >= 0) {
    int bonus = 0;
    for (int i = 0; i < first.SunsignCount && bonus == 0; ++i) {
      const TAddonLookups::TSunsignBonus& item = first.Sunsigns[i];
      if (item.Sign == c.Sunsign || item.Sign == c.CuspSunsign) bonus = item.Bonus;
    }
    sb += bonus;
    if (sb < 0 || sb > 255) return false;
  }
  SB = static_cast<uint8_t>(sb);
  return true;
}

// The first row of a skill that can change the result for a character in
// the checked ranges (see TAddonLookups::SkillFirstRow), worked out when the
// skill is first asked for: a file of a million rows is checked only for
// the skills characters have.
const TAddonLookups::TFirstRow& SkillFirstRow(const TAddonLookups& lookups, const addontab& rows,
                                              std::size_t skill) {
  const char separator = RegionalSettings.DecimalSeparator;
  if (lookups.SkillFirstSeparator != separator) {
    lookups.SkillFirstRow.assign(lookups.SkillRunStart.size() - 1, TAddonLookups::TFirstRow{});
    lookups.SkillFirstSeparator = separator;
  }
  TAddonLookups::TFirstRow& first = lookups.SkillFirstRow[skill];
  if (first.Known) return first;
  TCheckedTexts<TFormulaCheck> formulas;
  TCheckedTexts<TSunsignCheck> sunsigns;
  const addontab::TRowList list = rows.RowsOf(1, static_cast<uint16_t>(skill));
  const auto count = static_cast<uint32_t>(list.end() - list.begin());
  // The rows up to the first that counts must keep to the checked ranges.
  uint32_t names = 0;
  TSkillTexts previous;
  TRowCheck check;
  for (uint32_t k = 0; k < count; ++k) {
    // Each text is checked once: a row like the one before it, or like one
    // checked lately, is not checked again.
    const TSkillTexts texts = SkillTexts(rows[list.First[k]]);
    if (k == 0 || texts != previous) {
      check = CheckSkillRow(texts, separator, formulas, sunsigns);
      previous = texts;
    }
    names |= check.Names;
    if (check.Sets) {
      first.Row = k;
      first.Names = names;
    }
    if (!check.Harmless) break;
  }
  if (count == 1 || (count > 1 && first.Row == count - 1))
    PlanLastRow(rows[list.First[count - 1]], separator, first);
  first.Known = true;
  return first;
}

}  // namespace

std::vector<TSunsignReading> ReadSunsignList(const std::string& modifiers) {
  std::vector<TSunsignReading> out;
  for (const TSunsignItem& item : ParseSunsigns(modifiers))
    out.push_back({item.Sign.Value, item.Bonus.Value, item.Sign.Error, item.Bonus.Error});
  return out;
}

void AddonSkillBase(const TCharacterRecord& c, int skill, uint8_t& SB) {
  if (AddonRows.empty()) return;
  // A faulty formula shown at once (no TFormulaErrorScope open) lets the
  // window go on while its message is shown, which may read another add-on
  // file: the rows are then applied from a copy, which keeps them, their
  // index and their lookups until the base is worked out. Within a scope
  // nothing is shown meanwhile, and the rows are AddonRows itself.
  std::optional<addontab> copy;
  if (gFormulaErrors.Scopes == 0) copy.emplace(AddonRows);
  const addontab& rows = copy ? *copy : AddonRows;
  const TAddonLookups& lookups = AddonLookupsOf(rows);
  // The lookups cover the skills 0..800, all of which the index covers.
  if (skill < 0 || static_cast<std::size_t>(skill) + 1 >= lookups.SkillRunStart.size()) {
    ForEachRow(rows, 1, skill, [&](const addonrec& row) { ApplySkillRow(row, c, SB); });
    return;
  }
  if (lookups.SkillRunStart[skill] == lookups.SkillRunStart[skill + 1]) return;  // no rows
  // The rows before the first that counts are overridden by it and do
  // nothing else: they need not be evaluated.
  const TAddonLookups::TFirstRow& first = SkillFirstRow(lookups, rows, skill);
  if (first.LastFormula && ApplyPlannedRow(first, c, SB)) return;
  const uint32_t firstRow = first.Row > 0 && InCheckedRanges(c, first.Names) ? first.Row : 0;
  const addontab::TRowList list = rows.RowsOf(1, static_cast<uint16_t>(skill));
  // The forms are held too: a change of the decimal separator meanwhile
  // makes the lookups new forms.
  const std::shared_ptr<TSkillRowForms> held =
      SkillRowForms(lookups, RegionalSettings.DecimalSeparator);
  TSkillRowForms& forms = *held;
  auto apply = [&](uint32_t k) {
    const addonrec& row = rows[list.First[k]];
    return ApplySkillRowForm(row, RowForm(forms, skill, list, k, row), c, SB);
  };
  for (uint32_t r = lookups.SkillRunStart[skill]; r < lookups.SkillRunStart[skill + 1]; ++r) {
    const TAddonLookups::TRun& run = lookups.SkillRuns[r];
    const uint32_t end = run.Offset + run.Count;
    if (end <= firstRow) continue;
    // The rows after the first of a run repeat it: once it gave the skill
    // base they give the same and raise nothing.
    uint32_t k = std::max(run.Offset, firstRow);
    if (apply(k)) continue;
    for (++k; k < end; ++k) apply(k);
  }
}
