// Reading an add-on file into the pages: its lines streamed, the columns
// checked as the generator reads them, the rows put in number order and the
// writer's own comment lines dropped.
#include "ruleforgefiles/AddonPages.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "files/AddonFile.h"
#include "files/TextLines.h"
#include "model/Messages.h"
#include "ruleforgefiles/AddonPagesParts.h"

using addon_pages::TRowBlocks;
using addon_pages::TrimmedView;
using addon_pages::WeaponCells;

namespace {

// The row indices in number order, rows of the same number in file order.
// Row numbers mostly span a small range: then a counting sort.
std::vector<std::size_t> StableOrderByNumber(const std::vector<long>& numbers) {
  const std::size_t count = numbers.size();
  std::vector<std::size_t> order(count);
  if (count == 0) return order;
  const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
  const long first = *low;
  const unsigned long span = static_cast<unsigned long>(*high) - static_cast<unsigned long>(first);
  if (span > 4 * count + 65536) {
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&numbers](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    return order;
  }
  auto slot = [first](long n) {
    return static_cast<std::size_t>(static_cast<unsigned long>(n) - static_cast<unsigned long>(first));
  };
  std::vector<std::size_t> next(span + 2, 0);
  for (long n : numbers) ++next[slot(n) + 1];
  for (std::size_t k = 1; k < next.size(); ++k) next[k] += next[k - 1];
  for (std::size_t i = 0; i < count; ++i) order[next[slot(numbers[i])]++] = i;
  return order;
}

// Puts the rows in number order, keeping the file order of the rows that the
// generator tells apart by their order: rows of the same number and, for
// spells and incantations (looked up by name too), rows of the same name.
void OrderRows(TPageRows& rows, bool byName) {
  const std::size_t count = rows.size();
  std::vector<long> numbers(count);
  for (std::size_t i = 0; i < count; ++i) numbers[i] = RowNumber(rows[i]);
  // Most files: a stable sort by number keeps rows of the same number in
  // file order; it will do unless it puts two rows of one name out of it,
  // that is, unless the numbers of a name fall somewhere in file order.
  std::vector<std::size_t> order = StableOrderByNumber(numbers);
  bool sorted = true;
  if (byName) {
    // The last row of each name so far, in a small table of open addressing
    // (a file of a million rows has hundreds of thousands of names): the
    // row's index + 1 (0: a free slot) and the name's hash.
    struct TSlot {
      std::uint32_t row = 0, hash = 0;
    };
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    std::vector<TSlot> lastOfName(size);
    const std::hash<std::string_view> hashOf;
    sorted = count < UINT32_MAX;
    for (std::size_t i = 0; i < count && sorted; ++i) {
      const std::string_view name = rows[i].Cell(kMagicName);
      const std::size_t hash = hashOf(name);
      const auto hash32 = static_cast<std::uint32_t>(hash);
      std::size_t at = hash & (size - 1);
      for (; lastOfName[at].row != 0; at = (at + 1) & (size - 1)) {
        const TSlot& slot = lastOfName[at];
        if (slot.hash == hash32 && rows[slot.row - 1].Cell(kMagicName) == name) break;
      }
      TSlot& slot = lastOfName[at];
      if (slot.row != 0 && numbers[i] < numbers[slot.row - 1]) sorted = false;
      slot = {static_cast<std::uint32_t>(i + 1), hash32};
    }
  }
  if (sorted) {
    // Each place k takes the row at order[k], moved along the cycles of the
    // order in place (a second vector of rows would touch as much memory
    // again); a place filled is marked order[k] = k.
    for (std::size_t start = 0; start < count; ++start) {
      if (order[start] == start) continue;
      TPageRow first = std::move(rows[start]);
      for (std::size_t k = start;;) {
        const std::size_t from = order[k];
        order[k] = k;
        if (from == start) {
          rows[k] = std::move(first);
          break;
        }
        rows[k] = std::move(rows[from]);
        k = from;
      }
    }
    return;
  }
  std::vector<std::vector<std::size_t>> next(count);
  std::vector<int> waiting(count, 0);
  std::map<long, std::size_t> lastOfNumber;
  std::map<std::string_view, std::size_t> lastOfName;
  for (std::size_t i = 0; i < count; ++i) {
    auto chain = [&](auto& last, const auto& key) {
      auto it = last.find(key);
      if (it != last.end()) {
        next[it->second].push_back(i);
        ++waiting[i];
      }
      last[key] = i;
    };
    chain(lastOfNumber, numbers[i]);
    if (byName) chain(lastOfName, rows[i].Cell(kMagicName));
  }
  std::set<std::pair<long, std::size_t>> ready;
  for (std::size_t i = 0; i < count; ++i)
    if (waiting[i] == 0) ready.insert({numbers[i], i});
  TPageRows ordered;
  ordered.reserve(count);
  while (!ready.empty()) {
    std::size_t i = ready.begin()->second;
    ready.erase(ready.begin());
    ordered.push_back(std::move(rows[i]));
    for (std::size_t j : next[i])
      if (--waiting[j] == 0) ready.insert({numbers[j], j});
  }
  rows = std::move(ordered);
}

// The bad rows of one read, told in one error box once the file is read.
class TRowReport {
 public:
  explicit TRowReport(TLoadResult& result) : result_(result) {}
  void Add(const std::string& problem, std::size_t lineNumber) {
    ++result_.skipped;
    errors_.Add(problem, lineNumber);
  }
  void Show(const std::string& path) const {
    if (errors_.Count() != 0) ShowMessage(MessageKind::Error, errors_.Text(path));
  }

 private:
  TLoadResult& result_;
  TAddonRowErrors errors_;
};

// A column as the generator reads category, number and value: empty counts
// as 0, otherwise an optional sign and digits only, within lo..hi.
bool GeneratorColumn(std::string_view text, long lo, long hi, long& value) {
  if (text.empty()) {
    value = 0;
    return lo <= 0 && 0 <= hi;
  }
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    if (v <= 1000000) v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return value >= lo && value <= hi;
}

// What a text of a large file becomes, worked out once for each text that
// repeats: files of many rows repeat a few formulas and sunsign lists. Up to
// kMostKept texts are kept, so that a file whose texts all differ does not
// keep a copy of each; once they are kept, the texts are no longer looked
// up when most of them were not found (a file whose texts all differ).
template <typename Result>
class TRepeatedTexts {
 public:
  template <typename Make>
  const Result& Get(std::string_view text, Make make) {
    if (misses_ <= 4 * hits_ + kMostKept) {
      auto known = kept_.find(text);
      if (known != kept_.end()) {
        hits_ += kept_.size() == kMostKept;
        return known->second;
      }
      if (kept_.size() < kMostKept)
        return kept_.emplace(std::string(text), make(text)).first->second;
      ++misses_;
    }
    last_ = make(text);
    return last_;
  }

 private:
  static constexpr std::size_t kMostKept = 4096;
  std::size_t hits_ = 0, misses_ = 0;  // once kMostKept texts are kept
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Result, THash, std::equal_to<>> kept_;
  Result last_;
};

// A skill formula as the page shows it: the three stats of "{ (A + B + C) /
// 3 }", or the formula as written (verbatim).
struct TShownFormula {
  bool verbatim = true;
  std::string text;
};
// Only a formula ending in ")/3}" (blanks anywhere) can be three stats; any
// other stays as written.
bool EndsLikeStats(std::string_view formula) {
  std::size_t i = formula.size();
  for (char expected : {'}', '3', '/', ')'}) {
    while (i > 0 && formula[i - 1] == ' ') --i;
    if (i == 0 || formula[--i] != expected) return false;
  }
  return true;
}

// Whether two letters of the formula stand apart only by blanks ("S T R").
bool NameCutByBlanks(std::string_view formula) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  char before = 0;
  bool blanks = false;
  for (char c : formula) {
    if (c == ' ') {
      blanks = true;
      continue;
    }
    if (blanks && letter(before) && letter(c)) return true;
    before = c;
    blanks = false;
  }
  return false;
}

// A formula of three stats is shown as its stats only where the writer's
// forms of them give the generator what the formula as written gives it:
// it is written in the padded form itself, or its names are stat names,
// each written whole. The generator puts a stat's value in wherever the
// stat's name stands, inside a longer name too, and reads "{(STR+MORE+AGL)/3}"
// ("9E+8" one number) otherwise than "{ (STR + MORE + AGL) / 3 }", and
// "S T R" as no stat; such a formula stays as written.
TShownFormula ShownFormula(std::string_view formula) {
  TShownFormula shown;
  if (EndsLikeStats(formula) && StatsFromFormula(formula, shown.text) &&
      (formula == "{ (" + shown.text + ") / 3 }" ||
       (OfStatNamesAlone(shown.text) && !NameCutByBlanks(formula)))) {
    shown.verbatim = false;
    return shown;
  }
  shown.text = formula;
  return shown;
}

// After the first rows of a large file, each page is given room for as many
// rows as the rest of the file holds at the same share: the rows of a page
// otherwise move several times while it grows, into new memory each time.
constexpr std::size_t kRowsBeforeEstimate = 4096;
void ReserveRows(TAddonPages& read, std::size_t bytesRead, std::size_t fileSize) {
  if (bytesRead == 0 || fileSize <= bytesRead) return;
  const double scale = 1.05 * static_cast<double>(fileSize) / static_cast<double>(bytesRead);
  auto reserve = [scale](TPageRows& rows) {
    rows.reserve(static_cast<std::size_t>(static_cast<double>(rows.size()) * scale) + 16);
  };
  for (TPageRows& rows : read.skills) reserve(rows);
  for (TPageRows* rows : {&read.weapons, &read.armourPieces, &read.spells, &read.incantations})
    reserve(*rows);
}

// Reads the lines that next() gives into pages; fileSize: the bytes of all
// the lines (0: not known).
template <typename NextLine>
void ReadRows(NextLine next, std::size_t fileSize, const std::string& path, TAddonPages& pages,
              TLoadResult& result) {
  TAddonPages read;
  TRowReport report(result);
  TRepeatedTexts<std::string> sunsigns;
  TRepeatedTexts<TShownFormula> formulas;
  TRowBlocks blocks;
  // The comment lines since the last row, made a block of the next row.
  std::string comments;
  auto commentBlock = [&comments, &read]() -> std::uint32_t {
    if (comments.empty()) return 0;
    const std::uint32_t block = read.comments.Add(comments);
    comments.clear();
    return block;
  };
  // Rows of the pages, each with the comment lines before it.
  std::size_t rowsRead = 0;
  auto add = [&commentBlock, &rowsRead](TPageRows& rows, TPageRow row) {
    row.SetCommentBlock(commentBlock());
    rows.push_back(std::move(row));
    ++rowsRead;
  };
  std::string line;
  std::string_view f[10];
  std::size_t lineNumber = 0, bytesRead = 0;
  while (next(line)) {
    ++lineNumber;
    bytesRead += line.size() + 1;
    if (rowsRead == kRowsBeforeEstimate) ReserveRows(read, bytesRead, fileSize);
    // A byte-order mark an editor may have put in front is not part of line 1.
    if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (line.empty()) continue;
    if (line[0] == ';') {
      comments += line;
      comments += "\r\n";
      continue;
    }
    std::size_t count = 0;
    std::string_view rest(line);
    for (;;) {
      std::size_t bar = rest.find('|');
      f[count++] = TrimmedView(rest.substr(0, bar));
      if (bar == std::string_view::npos || count > 9) break;
      rest.remove_prefix(bar + 1);
    }
    if (count != 9) {
      report.Add("Invalid column count", lineNumber);
      commentBlock();  // a block no row keeps: written at the end
      continue;
    }
    // Columns 1 to 3 as the generator reads them: a row it cannot read is
    // never written back as one it can.
    long category = 0, number = 0, value = 0;
    std::string_view third = f[2];
    const bool info = !third.empty() && third[0] == ';';
    int bad = !GeneratorColumn(f[0], 0, 255, category)   ? 1
              : !GeneratorColumn(f[1], 0, 65535, number) ? 2
              : !GeneratorColumn(info ? std::string_view() : third, 0, 255, value)
                  ? 3
                  : 0;
    if (bad != 0) {
      report.Add("Invalid number in column " + std::to_string(bad), lineNumber);
      commentBlock();
      continue;
    }
    if (category < 1 || category > 6) {
      ++result.dropped;
      commentBlock();
      continue;
    }
    if (f[1].empty()) f[1] = "0";
    // Column 3 is the info text of weapons and pieces, shown without its
    // ";"; on the other rows it stays as written, an info text included.
    if (category == 2 || category == 4) {
      if (info) f[2].remove_prefix(1);
    } else if (f[2].empty()) {
      f[2] = "0";
    }
    switch (category) {
      case 1: {
        int group = SkillGroupOf(number);
        if (group < 0) {
          report.Add("Skill number outside 1-800", lineNumber);
          commentBlock();
          continue;
        }
        const std::string& signs =
            sunsigns.Get(f[5], [](std::string_view t) { return NormaliseSunsigns(t); });
        TPageRows& rows = read.skills[static_cast<std::size_t>(group)];
        if (!EndsLikeStats(f[4])) {
          add(rows, blocks.Make({f[1], f[2], f[3], f[4], signs}, true));
          break;
        }
        const TShownFormula& formula = formulas.Get(f[4], ShownFormula);
        add(rows, blocks.Make({f[1], f[2], f[3], formula.text, signs}, formula.verbatim));
        break;
      }
      case 2: {
        add(read.weapons, blocks.Make(WeaponCells(f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8])));
        break;
      }
      case 3:
        // Only the last armour-value row is written again; the comments of
        // one before it go to the end.
        read.armourValues = ArmourValuesFrom(f[3]);
        read.armourValuesComments = commentBlock();
        break;
      case 4: add(read.armourPieces, blocks.Make({f[1], f[2], f[3], f[4]})); break;
      case 5:
      case 6: {
        add(category == 5 ? read.spells : read.incantations,
            blocks.Make({f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]}));
        break;
      }
    }
  }
  const std::uint32_t trailingBlock = commentBlock();
  report.Show(path);
  for (TPageRows& rows : read.skills) OrderRows(rows, false);
  OrderRows(read.weapons, false);
  OrderRows(read.armourPieces, false);
  OrderRows(read.spells, true);
  OrderRows(read.incantations, true);
  if (!read.comments.Empty()) DropWritersOwnComments(read, trailingBlock);
  pages = std::move(read);
}

}  // namespace

void LoadAddonText(const std::string& text, const std::string& path, TAddonPages& pages,
                   TLoadResult& result) {
  TTextLines lines(text);
  ReadRows([&lines](std::string& line) { return lines.Next(line); }, text.size(), path, pages,
           result);
}

TLoadResult LoadAddonFile(const std::string& path, TAddonPages& pages) {
  namespace fs = std::filesystem;
  TLoadResult result;
  std::error_code ec;
  const fs::file_status entry = fs::symlink_status(path, ec);
  if (!fs::exists(entry)) return result;  // a new file
  if (!fs::is_regular_file(fs::status(path, ec)))
    throw std::runtime_error(AddonErrorText(
        path, "This is no file but a folder, a device or a link that leads to no file; it cannot "
              "be opened."));
  TLineReader reader(path, DataFileLimit());
  if (reader.TooLarge())
    throw std::runtime_error(AddonErrorText(
        path, "The file is larger than " + DataFileLimitText() + " and is not read."));
  result.found = true;
  const std::uintmax_t size = fs::file_size(path, ec);
  ReadRows([&reader](std::string& line) { return reader.Next(line); },
           ec ? 0 : static_cast<std::size_t>(size), path, pages, result);
  return result;
}
