// Skill rows in compact form: each row's formula and sunsign list parsed once
// for its table into a few dozen bytes, the checks that pass over the rows a
// later row overrides, the plan of a skill's last row, and AddonSkillBase,
// which applies a skill's rows from them.
#include "rules/FormulaExpansion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/AddonRows.h"
#include "model/Errors.h"
#include "model/Regional.h"
#include "rules/AddonLookups.h"
#include "rules/CalcExpress.h"
#include "rules/FormulaExpansionParts.h"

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

namespace formula_expansion {
namespace {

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

// Works out the first row of a skill that can change the result for a
// character in the checked ranges (see TAddonLookups::SkillFirstRow). Kept
// out of line: it runs once per skill, and its body would swell every
// caller of SkillFirstRow.
[[gnu::noinline]] void WorkOutFirstRow(const addontab& rows, std::size_t skill, char separator,
                                       TAddonLookups::TFirstRow& first) {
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
}

// The first row of a skill that can change the result for a character in
// the checked ranges, worked out when the skill is first asked for: a file
// of a million rows is checked only for the skills characters have. Asked
// for every skill base, it is only the look-up, always put inline into its
// caller (AddonSkillBase); the work is out of line (WorkOutFirstRow).
[[gnu::always_inline]] inline const TAddonLookups::TFirstRow& SkillFirstRow(
    const TAddonLookups& lookups, const addontab& rows, std::size_t skill) {
  const char separator = RegionalSettings.DecimalSeparator;
  if (lookups.SkillFirstSeparator != separator) {
    lookups.SkillFirstRow.assign(lookups.SkillRunStart.size() - 1, TAddonLookups::TFirstRow{});
    lookups.SkillFirstSeparator = separator;
  }
  TAddonLookups::TFirstRow& first = lookups.SkillFirstRow[skill];
  if (!first.Known) WorkOutFirstRow(rows, skill, separator, first);
  return first;
}

}  // namespace
}  // namespace formula_expansion

using namespace formula_expansion;

void PrepareAddonRows(const addontab& rows) {
  rows.BuildIndex();
  BuildAddonLookups(rows);
}

void AddonSkillBase(const TCharacterRecord& c, int skill, uint8_t& SB) {
  if (AddonRows.empty()) return;
  // A faulty formula shown at once (no TFormulaErrorScope open) lets the
  // window go on while its message is shown, which may read another add-on
  // file: the rows are then applied from a copy, which keeps them, their
  // index and their lookups until the base is worked out. Within a scope
  // nothing is shown meanwhile, and the rows are AddonRows itself.
  std::optional<addontab> copy;
  if (!FormulaErrorScopeOpen()) copy.emplace(AddonRows);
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
