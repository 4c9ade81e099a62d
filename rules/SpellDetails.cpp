/*
 * Builds the four casting-detail texts of a spell (fatigue, time, range, duration). The built-in
 * rules live in the four tables of SpellData.h, and each table is indexed once, on first use, into
 * a rule number per spell. A chosen rule is cut at its "; from ML" switches by the mastery level,
 * then its bracketed parts are evaluated over SI, ML and LVL. Category-5 add-on rows take
 * precedence: SpellDetails falls back to the built-in rule only when all four add-on texts are
 * empty.
 */
#include "rules/SpellDetails.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "model/AddonRows.h"
#include "model/TextUtils.h"
#include "rules/FormulaExpansion.h"
#include "rules/SpellData.h"
#include "rules/Spells.h"

namespace {

// The values a rule's computed parts are written over.
struct TRuleValues {
  // TruncTenth of the mastery level, as BuiltinSpellDetails and AddonSpellDetails fill it.
  int SI;
  int ML;
  int LVL;
};

// Evaluates the arithmetic of one computed part: integers, SI, ML, LVL,
// + - * / and parentheses, left to right with the usual precedence. The rules
// are our own constant data, so a malformed part is a programming fault.
class TPartEvaluator {
 public:
  TPartEvaluator(std::string_view text, const TRuleValues& v) : text_(text), v_(v) {}

  // The whole part must be consumed, so trailing text such as "ML)" or any blank makes the part
  // malformed; parts therefore carry no spaces.
  double Evaluate() {
    double value = Expression();
    if (pos_ != text_.size()) Fail();
    return value;
  }

 private:
  // Lowest precedence and left-associative: "10-3-2" gives (10-3)-2 = 5.
  double Expression() {
    double value = Term();
    while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      char op = text_[pos_++];
      double rhs = Term();
      value = op == '+' ? value + rhs : value - rhs;
    }
    return value;
  }

  // Binds tighter than + and -, so "2+ML*3" with ML 10 gives 32. Division is floating-point, and
  // the rounding happens only in FillText.
  double Term() {
    double value = Factor();
    while (pos_ < text_.size() && (text_[pos_] == '*' || text_[pos_] == '/')) {
      char op = text_[pos_++];
      double rhs = Factor();
      value = op == '*' ? value * rhs : value / rhs;
    }
    return value;
  }

  // Factor is the only step that reads a value; its pos_ check also guarantees that Take never
  // reads past the end.
  double Factor() {
    if (pos_ >= text_.size()) Fail();
    char ch = text_[pos_];
    if (ch == '(') {
      ++pos_;
      double value = Expression();
      if (pos_ >= text_.size() || text_[pos_] != ')') Fail();
      ++pos_;
      return value;
    }
    // Unary minus applies to a single factor, so "-ML*2" is (-ML)*2.
    if (ch == '-') {
      ++pos_;
      return -Factor();
    }
    if (ch >= '0' && ch <= '9') {
      double value = 0;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
        value = value * 10 + (text_[pos_++] - '0');
      return value;
    }
    // Each name is tried as a literal prefix; an unknown letter sequence falls through to Fail.
    if (Take("LVL")) return v_.LVL;
    if (Take("SI")) return v_.SI;
    if (Take("ML")) return v_.ML;
    Fail();
    return 0;
  }

  // substr is clipped at the end of the text, so a shorter remainder simply fails to match.
  bool Take(std::string_view name) {
    if (text_.substr(pos_, name.size()) != name) return false;
    pos_ += name.size();
    return true;
  }

  [[noreturn]] void Fail() const {
    throw std::logic_error("malformed spell detail part: " + std::string(text_));
  }

  std::string_view text_;
  const TRuleValues& v_;
  // Reset only by constructing a new evaluator, so each part gets its own object.
  std::size_t pos_ = 0;
};

// One text of a rule with its computed parts written out, each rounded to the
// nearest integer, halves to even.
std::string FillText(std::string_view text, const TRuleValues& v) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Text outside brackets is copied verbatim; each "[...]" is replaced by its evaluated integer.
    // Brackets do not nest, and the first ']' after '[' closes the part.
    std::size_t open = text.find('[', pos);
    if (open == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    std::size_t close = text.find(']', open);
    if (close == std::string_view::npos)
      throw std::logic_error("malformed spell detail rule: " + std::string(text));
    out.append(text.substr(pos, open - pos));
    double value = TPartEvaluator(text.substr(open + 1, close - open - 1), v).Evaluate();
    // For example, with ML 45, "[ML/10]" evaluates to 4.5, which rounds to 4, and "[ML/6]"
    // evaluates to 7.5, which rounds to 8.
    out += IntToText(static_cast<long long>(std::nearbyint(value)));
    pos = close + 1;
  }
  return out;
}

// A rule "first; from ML n: second; from ML m: third": the first text below
// the first n, the text of the last part whose n the ML has reached.
std::string ApplyRule(std::string_view rule, const TRuleValues& v) {
  // Example: "2; from ML 50: 3; from ML 80: 4" gives 2 below ML 50, 3 from 50 to 79, and 4 from 80
  // on.
  static constexpr std::string_view kSwitch = "; from ML ";
  std::size_t next = rule.find(kSwitch);
  std::string_view chosen = rule.substr(0, next);
  while (next != std::string_view::npos) {
    std::size_t start = next + kSwitch.size();
    std::size_t colon = rule.find(": ", start);
    if (colon == std::string_view::npos)
      throw std::logic_error("malformed spell detail rule: " + std::string(rule));
    // Thresholds are checked in the order written; when a later threshold is lower than an earlier
    // one, the later one can still override.
    int threshold = static_cast<int>(TextToInt(rule.substr(start, colon - start)));
    next = rule.find(kSwitch, colon);
    std::string_view part = rule.substr(
        colon + 2, next == std::string_view::npos ? std::string_view::npos : next - colon - 2);
    if (v.ML >= threshold) chosen = part;
  }
  return FillText(chosen, v);
}

using TRuleIndex = std::array<int16_t, kSpellCount + 1>;

// Which rule of a table serves each spell number (-1: none).
TRuleIndex IndexRules(const TSpellDetailRule* rules, int count) {
  // Index 0 is never set, because spell numbers start at 1.
  TRuleIndex index;
  index.fill(-1);
  for (int r = 0; r < count; ++r) {
    // GetField and FieldCount read the shared FieldSeparator, so it is set before each list is
    // split.
    FieldSeparator = ',';
    std::string_view list = rules[r].Spells;
    for (std::size_t f = 1; f <= FieldCount(list); ++f) {
      std::string item = GetField(list, f);
      std::size_t b = item.find_first_not_of(' ');
      // Leading blanks are stripped, so "4, 7, 25-26" splits into 4, 7 and the range 25..26
      // inclusive.
      item = item.substr(b == std::string::npos ? item.size() : b);
      std::size_t dash = item.find('-');
      long long first = TextToInt(item.substr(0, dash));
      long long last = dash == std::string::npos ? first : TextToInt(item.substr(dash + 1));
      for (long long s = first; s <= last; ++s) {
        // A spell listed twice, even by two rules of the same table, aborts indexing, so each
        // spell has at most one rule per table.
        if (s < 1 || s > kSpellCount || index[s] != -1)
          throw std::logic_error("spell detail table lists a spell twice or out of range");
        index[s] = static_cast<int16_t>(r);
      }
    }
  }
  return index;
}

struct TDetailTables {
  TRuleIndex Fatigue, Time, Range, Duration;
};

const TDetailTables& DetailTables() {
  // The tables are built on the first call. If IndexRules throws, the static stays uninitialised
  // and the next call tries again.
  static const TDetailTables tables{
      IndexRules(kSpellFatigueRules, kSpellFatigueRulesCount),
      IndexRules(kSpellTimeRules, kSpellTimeRulesCount),
      IndexRules(kSpellRangeRules, kSpellRangeRulesCount),
      IndexRules(kSpellDurationRules, kSpellDurationRulesCount),
  };
  return tables;
}

std::string ApplyTable(const TSpellDetailRule* rules, const TRuleIndex& index, int spell,
                       const TRuleValues& v) {
  // The caller must have checked that spell is in 1..kSpellCount, because index is read without
  // bounds checks.
  int r = index[spell];
  return r < 0 ? std::string() : ApplyRule(rules[r].Rule, v);
}

bool AllEmpty(const TSpellDetails& d) {
  return d.Fatigue.empty() && d.Time.empty() && d.Range.empty() && d.Duration.empty();
}

}  // namespace

TSpellDetails BuiltinSpellDetails(int spell, uint8_t masteryLevel, uint8_t level) {
  TSpellDetails d;
  // Numbers without a built-in entry get four empty texts even when the tables would list them.
  if (spell < 1 || spell > kSpellCount || !IsBuiltinSpell(spell)) return d;
  const TDetailTables& t = DetailTables();
  TRuleValues v{TruncTenth(masteryLevel), masteryLevel, level};
  d.Fatigue = ApplyTable(kSpellFatigueRules, t.Fatigue, spell, v);
  d.Time = ApplyTable(kSpellTimeRules, t.Time, spell, v);
  d.Range = ApplyTable(kSpellRangeRules, t.Range, spell, v);
  d.Duration = ApplyTable(kSpellDurationRules, t.Duration, spell, v);
  return d;
}

TSpellDetails AddonSpellDetails(const TCharacterRecord& c, int spell) {
  TSpellDetails d;
  // The range check comes before c.Spell, which is only ever read for 1..kSpellCount.
  if (AddonRows.empty() || spell < 1 || spell > kSpellCount) return d;
  const TSpellEntry& e = c.Spell(spell);
  uint8_t ml = e.MasteryLevel;
  uint8_t si = TruncTenth(ml);
  // Every matching row overwrites all four texts, so the last category-5 row of the number wins,
  // empty columns included.
  for (const addonrec& row : AddonRows) {
    if (row.Category != kCategorySpells || row.Number != spell) continue;
    d.Fatigue = row.Col5();
    d.Time = row.Col6();
    d.Range = row.Col7();
    d.Duration = row.Col8();
    ExpandSpellFormulas(d.Fatigue, si, ml, e.Level);
    ExpandSpellFormulas(d.Time, si, ml, e.Level);
    ExpandSpellFormulas(d.Range, si, ml, e.Level);
    ExpandSpellFormulas(d.Duration, si, ml, e.Level);
  }
  return d;
}

TSpellDetails SpellDetails(const TCharacterRecord& c, int spell) {
  if (spell < 1 || spell > kSpellCount) return {};
  TSpellDetails d = AddonSpellDetails(c, spell);
  // A single non-empty add-on text is enough to suppress the built-in rule for all four details.
  if (!AllEmpty(d)) return d;
  const TSpellEntry& e = c.Spell(spell);
  return BuiltinSpellDetails(spell, e.MasteryLevel, e.Level);
}
