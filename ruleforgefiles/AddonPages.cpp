// The page rows and the operations the pages share on them: the packed row
// record, the comment blocks kept with the rows, the row builders (a row as
// its page shows it), placing rows by number, and the entry checks.
#include "ruleforgefiles/AddonPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>

#include "model/TextUtils.h"
#include "ruleforgefiles/AddonPagesParts.h"

using addon_pages::EndAt;
using addon_pages::kMostCells;
using addon_pages::kWidthShift;
using addon_pages::NewRecord;

// Indexed by group number and in page order: SkillGroupOf returns the index of the first entry
// whose range holds a number. Physical alone has numberLength 2, as its label ends its numbers at
// 50, while the other groups reach three digits.
const TSkillPageKind kSkillGroups[kSkillGroupCount] = {
    {"Physical", "Phy", kPhysicalSkills, 2, "Physical Skills\rNumber 1-11\rExtra skills 12-50"},
    {"Communication", "Com", kCommunicationSkills, 3,
     "Communication Skills\rNumber 51-74\rExtra Skills 75-100"},
    {"Language", "Lan", kLanguageSkills, 3,
     "Language Skills\rNumber 101-135\rExtra Skills 136-250"},
    {"Script", "Scr", kScriptSkills, 3, "Script Skills\rNumber 251-273\rExtra Skills 274-350"},
    {"Craft and Lore", "Cra", kCraftSkills, 3,
     "Craft and Lore Skills\rNumber 351-421\rExtra Skills 422-550"},
    {"Combat", "Cmb", kCombatSkills, 3, "Combat Skills\rNumber 551-616\rExtra Skills 617-750"},
    {"Psionic", "Psi", kPsionicSkills, 3,
     "Psionic Skills\rNumber 751-766\rExtra Skills 767-800"},
};
// NewRecord gives the row a record of its own, so RecordSize's std::length_error for more than 63
// cells or over UINT32_MAX text bytes passes to the caller.
TPageRow::TPageRow(std::initializer_list<std::string_view> cells, bool verbatim)
    : verbatimFormula(verbatim) {
  SetRecord(NewRecord(cells));
}

// Only TRowBlocks (a friend) calls this, with a record that may point into one of its shared
// blocks.
TPageRow::TPageRow(std::shared_ptr<const char> record, bool verbatim) : verbatimFormula(verbatim) {
  SetRecord(std::move(record));
}

namespace {

// Returns 0 for any text that is not a whole number, so such rows order and match as number 0;
// "-5" goes the general way and gives -5, "12a" gives 0.
long NumberOfText(std::string_view text) {
  // Plain digits, as nearly every row has them, without the general reading.
  if (!text.empty() && text.size() <= 9 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most nine digits cannot pass 999999999, which fits 32 bits, so this loop never overflows.
    long n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
  }
  long n = 0;
  return WholeNumber(text, n) ? n : 0;
}

}  // namespace

// The number is cached only where it fits int32 and is not INT32_MIN (the marker); otherwise
// number_ holds the marker and Number() parses cell 0 again on each call.
void TPageRow::SetRecord(std::shared_ptr<const char> record) {
  record_ = std::move(record);
  const long number = NumberOfText(Cell(0));
  number_ = number > kNumberNotKept && number <= INT32_MAX ? static_cast<std::int32_t>(number)
                                                          : kNumberNotKept;
}

long TPageRow::Number() const {
  return number_ != kNumberNotKept ? number_ : NumberOfText(Cell(0));
}

// Bits 0-5 of the head byte; a default row without a record has no cells.
std::size_t TPageRow::CellCount() const {
  return record_ ? static_cast<unsigned char>(record_.get()[0]) & kMostCells : 0;
}

// Example: cells {"12","Axe"} total 5 bytes, so ends take 1 byte each: head 2, ends 2 and 5, text
// "12Axe"; Cell(1) runs from end 0 (2) to end 1 (5), giving "Axe".
std::string_view TPageRow::Cell(std::size_t index) const {
  if (!record_) return {};
  const char* r = record_.get();
  const auto head = static_cast<unsigned char>(r[0]);
  const std::size_t count = head & kMostCells;
  if (index >= count) return {};
  // Width code 0, 1 or 2 in bits 6-7 becomes 1, 2 or 4 bytes per end.
  const std::size_t endBytes = std::size_t{1} << (head >> kWidthShift);
  const char* text = r + 1 + count * endBytes;
  const std::size_t from = index == 0 ? 0 : EndAt(r + 1, index - 1, endBytes);
  return {text + from, EndAt(r + 1, index, endBytes) - from};
}

std::vector<std::string> TPageRow::Cells() const {
  std::vector<std::string> cells;
  const std::size_t count = CellCount();
  cells.reserve(count);
  for (std::size_t i = 0; i < count; ++i) cells.emplace_back(Cell(i));
  return cells;
}

void TPageRow::SetCells(std::initializer_list<std::string_view> cells) {
  SetRecord(NewRecord(cells));
}

void TPageRow::SetCells(const std::vector<std::string>& cells) { SetRecord(NewRecord(cells)); }

// Records never change, so even one cell rebuilds the whole record; the added cells are empty, and
// verbatimFormula and the comment block stay as they were.
void TPageRow::SetCell(std::size_t index, std::string_view text) {
  std::vector<std::string> cells = Cells();
  if (index >= cells.size()) cells.resize(index + 1);
  cells[index] = text;
  SetCells(cells);
}

static_assert(sizeof(TPageRow) <= 32,
              "a page row stays within 32 bytes: files of millions of rows");

// ends_ holds the running end offset of each block in lines_, so the number returned is the new
// block count, starting at 1.
std::uint32_t TAddonComments::Add(std::string_view lines) {
  lines_ += lines;
  ends_.push_back(lines_.size());
  return BlockCount();
}

// Block 0 means none. Example: Add("a\r\n") then Add("b\r\n") give ends 3 and 6, and Block(2) is
// the three bytes from offset 3.
std::string_view TAddonComments::Block(std::uint32_t block) const {
  if (block == 0 || block > ends_.size()) return {};
  const std::size_t from = block == 1 ? 0 : ends_[block - 2];
  return std::string_view(lines_).substr(from, ends_[block - 1] - from);
}
// The first group whose inclusive range holds the number wins.
int SkillGroupOf(long number) {
  for (int g = 0; g < kSkillGroupCount; ++g)
    if (number >= kSkillGroups[g].range.First && number <= kSkillGroups[g].range.Last) return g;
  return -1;
}

// Longer text is kept whole, never cut to width.
std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// Any std::exception from TextToInt is a failure; value changes only on success.
bool WholeNumber(std::string_view text, long& value) {
  try {
    value = static_cast<long>(TextToInt(text));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// At least one digit and at most one point, no sign: "5." and ".5" pass, "" and "." fail.
bool DecimalText(std::string_view text) {
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

long RowNumber(const TPageRow& row) { return row.Number(); }

namespace addon_pages {

// The text without leading and trailing blanks (character 32 only).
std::string_view TrimmedView(std::string_view text) {
  // Once a non-blank exists, find_last_not_of finds one too, so the length cannot underflow.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace addon_pages

// The sunsign list is normalised on the way in; a new row has no verbatim formula and no comment
// block.
TPageRow SkillRow(const std::string& number, const std::string& oml, const std::string& name,
                  const std::string& stats, const std::string& sunsigns) {
  return TPageRow({number, oml, name, stats, NormaliseSunsigns(sunsigns)}, false);
}

namespace {

// Only A-Z in text are folded, so the second argument must already be lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char c, char l) {
           return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == l;
         });
}

}  // namespace

namespace addon_pages {

std::array<std::string_view, 11> WeaponCells(std::string_view number, std::string_view info,
                                             std::string_view weight, std::string_view quality,
                                             std::string_view attackDefence,
                                             std::string_view handMode,
                                             std::string_view bluntEdgePoint,
                                             std::string_view cost) {
  // a and d view either the caller's text or the literal "n", never the local compact string, so
  // the returned views stay valid while the arguments live.
  std::string_view a, d;
  if (!attackDefence.empty()) {
    const std::size_t comma = attackDefence.find(',');
    if (comma == std::string_view::npos) {
      // One value stands for both, as the generator reads it.
      const std::string compact = RemoveSpaces(attackDefence);
      // Blanks are removed before the check, so " N / A " also gives "n"; an empty attackDefence
      // leaves both cells empty.
      const bool none = EqualsIgnoringCase(compact, "n/a") || EqualsIgnoringCase(compact, "na") ||
                        compact == "-";
      a = d = none ? std::string_view("n") : attackDefence;
    } else {
      // Example "5,3": A is "5" and D the second comma field, "3".
      a = attackDefence.substr(0, comma);
      d = FieldView(attackDefence, 2, ',');
    }
  }
  // Hand mode is compared without removing blanks, so only "n/a" in any case becomes "n".
  const std::string_view hm = EqualsIgnoringCase(handMode, "n/a") ? "n" : handMode;
  return {number, info, weight, quality, a, d, hm, FieldView(bluntEdgePoint, 1, ','),
          FieldView(bluntEdgePoint, 2, ','), FieldView(bluntEdgePoint, 3, ','), cost};
}

}  // namespace addon_pages

using addon_pages::WeaponCells;

// The views are copied into strings before SetCells builds the record, so the row keeps no view of
// the arguments.
TPageRow WeaponRow(const std::string& number, const std::string& info, const std::string& weight,
                   const std::string& quality, const std::string& attackDefence,
                   const std::string& handMode, const std::string& bluntEdgePoint,
                   const std::string& cost) {
  const auto cells = WeaponCells(number, info, weight, quality, attackDefence, handMode,
                                 bluntEdgePoint, cost);
  TPageRow row;
  row.SetCells(std::vector<std::string>(cells.begin(), cells.end()));
  return row;
}

// Blanks go first, then fields 1 to 32 of the comma list fill the values in order.
TArmourValues ArmourValuesFrom(std::string_view text) {
  std::string t = RemoveSpaces(text);
  TArmourValues values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetField(t, i + 1, ',');
  return values;
}

TPageRow ArmourPieceRow(const std::string& number, const std::string& piece,
                        const std::string& weight, const std::string& price) {
  return TPageRow({number, piece, weight, price}, false);
}

TPageRow MagicRow(const std::string& number, const std::string& level, const std::string& name,
                  const std::string& formula, const std::string& time, const std::string& range,
                  const std::string& duration, const std::string& explanation) {
  return TPageRow({number, level, name, formula, time, range, duration, explanation}, false);
}

// Placed before the first row with a larger number, so it follows the rows of its own number:
// numbers 5,7,7,9 and a new 7 give index 3.
std::size_t InsertRow(TPageRows& rows, TPageRow row) {
  long n = RowNumber(row);
  auto at = std::find_if(rows.begin(), rows.end(),
                         [n](const TPageRow& r) { return RowNumber(r) > n; });
  return static_cast<std::size_t>(rows.insert(at, std::move(row)) - rows.begin());
}

// The row is taken out before the search so it is not compared with itself; index must be valid.
std::size_t PlaceRow(TPageRows& rows, std::size_t index) {
  TPageRow row = std::move(rows[index]);
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
  return InsertRow(rows, std::move(row));
}

// An unchanged number keeps the row's index, and so its place among equal numbers; a changed one
// goes after the rows of its new number.
std::size_t PlaceRow(TPageRows& rows, std::size_t index, long previousNumber) {
  return RowNumber(rows[index]) == previousNumber ? index : PlaceRow(rows, index);
}

// Example: rows 1, 2, 4 with range 1..11 give "3"; an empty range (first > last) also gives "".
std::string FindFreeNumber(long first, long last, const TPageRows& rows) {
  std::set<long> used;
  for (const TPageRow& r : rows) used.insert(RowNumber(r));
  for (long n = first; n <= last; ++n)
    if (!used.count(n)) return std::to_string(n);
  return std::string();
}

bool NumberExists(long number, const TPageRows& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [number](const TPageRow& r) { return RowNumber(r) == number; });
}
// Stops at the first text holding "|".
std::string CheckCellTexts(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (t.find('|') != std::string::npos)
      return "The texts must not contain \"|\": it separates the columns of the addon file.";
  return std::string();
}

// The "|" check runs first, so its message wins over the "," one.
std::string CheckSingleValues(const std::vector<std::string>& values) {
  std::string problem = CheckCellTexts(values);
  if (!problem.empty()) return problem;
  for (const std::string& v : values)
    if (v.find(',') != std::string::npos)
      return "Each of these fields holds one value: \",\" separates the values in the addon file.";
  return std::string();
}

// Exact, case-sensitive comparison: "n" with "" fails, "5" with "" passes.
std::string CheckAttackDefence(const std::string& a, const std::string& d) {
  if ((a == "n") != (d == "n"))
    return "A and D must both be \"n\" or both be values: \"n\" marks the weapon as having "
           "no attack and defence classes.";
  return std::string();
}
