#include "ruleforge/AddonPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "files/AddonFile.h"
#include "files/TextLines.h"
#include "model/Messages.h"
#include "model/TextUtils.h"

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

namespace {

// A row's record: one byte with the cell count (bits 0-5) and the width of
// the ends that follow (bits 6-7: 1, 2 or 4 bytes, as the texts together
// need), the end of each cell's text (native order, unaligned), then the
// texts one after the other. Nearly every row's texts fit 255 bytes.
constexpr std::size_t kMostCells = 0x3F;
constexpr unsigned kWidthShift = 6;

// The bytes of each end for texts of this total length.
std::size_t EndBytes(std::size_t total) { return total <= 0xFF ? 1 : total <= 0xFFFF ? 2 : 4; }

std::size_t EndAt(const char* ends, std::size_t i, std::size_t bytes) {
  if (bytes == 1) return static_cast<unsigned char>(ends[i]);
  if (bytes == 2) {
    std::uint16_t e;
    std::memcpy(&e, ends + 2 * i, 2);
    return e;
  }
  std::uint32_t e;
  std::memcpy(&e, ends + 4 * i, 4);
  return e;
}

template <typename Cells>
std::size_t RecordSize(const Cells& cells, std::size_t& endBytes) {
  std::size_t total = 0, count = 0;
  for (std::string_view cell : cells) {
    total += cell.size();
    ++count;
  }
  if (count > kMostCells || total > UINT32_MAX) throw std::length_error("row too large");
  endBytes = EndBytes(total);
  return 1 + count * endBytes + total;
}

template <typename Cells>
void WriteRecord(char* out, const Cells& cells, std::size_t endBytes) {
  std::size_t count = 0;
  for (std::string_view cell : cells) {
    (void)cell;
    ++count;
  }
  const unsigned width = endBytes == 1 ? 0 : endBytes == 2 ? 1 : 2;
  out[0] = static_cast<char>(count | (width << kWidthShift));
  char* ends = out + 1;
  char* text = ends + count * endBytes;
  std::size_t end = 0;
  for (std::string_view cell : cells) {
    if (!cell.empty()) std::memcpy(text + end, cell.data(), cell.size());
    end += cell.size();
    const auto e = static_cast<std::uint32_t>(end);
    if (endBytes == 1) {
      *ends = static_cast<char>(e);
    } else if (endBytes == 2) {
      const auto e16 = static_cast<std::uint16_t>(e);
      std::memcpy(ends, &e16, 2);
    } else {
      std::memcpy(ends, &e, 4);
    }
    ends += endBytes;
  }
}

// A record of its own.
template <typename Cells>
std::shared_ptr<const char> NewRecord(const Cells& cells) {
  std::size_t endBytes = 0;
  const std::size_t size = RecordSize(cells, endBytes);
  std::shared_ptr<char[]> record = std::make_shared_for_overwrite<char[]>(size);
  WriteRecord(record.get(), cells, endBytes);
  return std::shared_ptr<const char>(record, record.get());
}

}  // namespace

TPageRow::TPageRow(std::initializer_list<std::string_view> cells, bool verbatim)
    : verbatimFormula(verbatim) {
  SetRecord(NewRecord(cells));
}

TPageRow::TPageRow(std::shared_ptr<const char> record, bool verbatim) : verbatimFormula(verbatim) {
  SetRecord(std::move(record));
}

namespace {

long NumberOfText(std::string_view text) {
  // Plain digits, as nearly every row has them, without the general reading.
  if (!text.empty() && text.size() <= 9 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
  }
  long n = 0;
  return WholeNumber(text, n) ? n : 0;
}

}  // namespace

void TPageRow::SetRecord(std::shared_ptr<const char> record) {
  record_ = std::move(record);
  const long number = NumberOfText(Cell(0));
  number_ = number > kNumberNotKept && number <= INT32_MAX ? static_cast<std::int32_t>(number)
                                                          : kNumberNotKept;
}

long TPageRow::Number() const {
  return number_ != kNumberNotKept ? number_ : NumberOfText(Cell(0));
}

std::size_t TPageRow::CellCount() const {
  return record_ ? static_cast<unsigned char>(record_.get()[0]) & kMostCells : 0;
}

std::string_view TPageRow::Cell(std::size_t index) const {
  if (!record_) return {};
  const char* r = record_.get();
  const auto head = static_cast<unsigned char>(r[0]);
  const std::size_t count = head & kMostCells;
  if (index >= count) return {};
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

void TPageRow::SetCell(std::size_t index, std::string_view text) {
  std::vector<std::string> cells = Cells();
  if (index >= cells.size()) cells.resize(index + 1);
  cells[index] = text;
  SetCells(cells);
}

static_assert(sizeof(TPageRow) <= 32,
              "a page row stays within 32 bytes: files of millions of rows");

std::uint32_t TAddonComments::Add(std::string_view lines) {
  lines_ += lines;
  ends_.push_back(lines_.size());
  return BlockCount();
}

std::string_view TAddonComments::Block(std::uint32_t block) const {
  if (block == 0 || block > ends_.size()) return {};
  const std::size_t from = block == 1 ? 0 : ends_[block - 2];
  return std::string_view(lines_).substr(from, ends_[block - 1] - from);
}

// Records of the rows read in one go, packed in shared blocks: the rows of a
// large file cost no allocation each. A block lives as long as a row that
// points into it.
class TRowBlocks {
 public:
  TPageRow Make(std::initializer_list<std::string_view> cells, bool verbatim = false) {
    return Make<std::initializer_list<std::string_view>>(cells, verbatim);
  }
  template <typename Cells>
  TPageRow Make(const Cells& cells, bool verbatim = false) {
    std::size_t endBytes = 0;
    const std::size_t size = RecordSize(cells, endBytes);
    // A large record gets a block of its own beside the shared ones.
    if (size > kMostBlock / 16) return TPageRow(NewRecord(cells), verbatim);
    if (!block_ || used_ + size > blockSize_) {
      // Blocks grow from small (a small file keeps little) to kMostBlock,
      // and at once to the size of a record larger than the next one.
      blockSize_ = block_ ? std::min(2 * blockSize_, kMostBlock) : kFirstBlock;
      while (blockSize_ < size) blockSize_ *= 2;
      block_ = std::make_shared_for_overwrite<char[]>(blockSize_);
      used_ = 0;
    }
    char* at = block_.get() + used_;
    WriteRecord(at, cells, endBytes);
    used_ += size;
    return TPageRow(std::shared_ptr<const char>(block_, at), verbatim);
  }

 private:
  static constexpr std::size_t kFirstBlock = 4096, kMostBlock = 1 << 20;
  std::shared_ptr<char[]> block_;
  std::size_t used_ = 0, blockSize_ = 0;
};

int SkillGroupOf(long number) {
  for (int g = 0; g < kSkillGroupCount; ++g)
    if (number >= kSkillGroups[g].range.First && number <= kSkillGroups[g].range.Last) return g;
  return -1;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

bool WholeNumber(std::string_view text, long& value) {
  try {
    value = static_cast<long>(TextToInt(text));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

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

namespace {

// The text without leading and trailing blanks (character 32 only).
std::string_view TrimmedView(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (;;) {
    std::size_t p = text.find(separator);
    parts.emplace_back(text.substr(0, p));
    if (p == std::string_view::npos) break;
    text.remove_prefix(p + 1);
  }
  return parts;
}

bool AllLetters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

const char* const kSunsignAbbreviations[12] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                               "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};

// A whole number as the generator reads the parts of a sunsign list: blanks
// in front, an optional sign, then digits only.
std::optional<long long> SunsignPartNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return std::nullopt;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    if (v < 100000000000LL) v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

// The generator's reading of a sunsign list: the abbreviations replaced by
// their numbers one after the other over the whole upper-cased text, then
// items at "," split at "+" into sign and bonus (nullopt: not a number).
struct TReadSunsign {
  std::optional<long long> sign, bonus;
};
std::vector<TReadSunsign> ReadAsGenerator(std::string_view text) {
  std::vector<TReadSunsign> items;
  if (text.empty()) return items;
  std::string t = UpperCaseAscii(text);
  for (int i = 0; i < 12; ++i) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = t.find(kSunsignAbbreviations[i]); at != std::string::npos;
         at = t.find(kSunsignAbbreviations[i], from)) {
      out.append(t, from, at - from);
      out += std::to_string(i + 1);
      from = at + 3;
    }
    out.append(t, from, std::string::npos);
    t = std::move(out);
  }
  for (const std::string& item : SplitAt(t, ','))
    items.push_back({SunsignPartNumber(GetField(item, 1, '+')),
                     SunsignPartNumber(GetField(item, 2, '+'))});
  return items;
}

// The bonus the generator gives a character of the sunsign and cusp: the
// first item naming either with a bonus other than 0; nullopt when its
// reading fails before (an item that is no number, a bonus out of range).
std::optional<int> BonusOf(const std::vector<TReadSunsign>& items, int sunsign, int cusp) {
  for (const TReadSunsign& item : items) {
    if (!item.sign || !item.bonus) return std::nullopt;
    if (*item.sign == sunsign || *item.sign == cusp) {
      if (*item.bonus < -128 || *item.bonus > 127) return std::nullopt;
      if (*item.bonus != 0) return static_cast<int>(*item.bonus);
    }
  }
  return 0;
}

bool SameBonuses(std::string_view a, std::string_view b) {
  const std::vector<TReadSunsign> x = ReadAsGenerator(a), y = ReadAsGenerator(b);
  for (int sunsign = 1; sunsign <= 12; ++sunsign)
    for (int cusp = 0; cusp <= 12; ++cusp)
      if (BonusOf(x, sunsign, cusp) != BonusOf(y, sunsign, cusp)) return false;
  return true;
}

// A sunsign entry the editor writes itself: a sign of three or more letters
// whose first three name a sunsign, "+" and one digit. The sign is cut to
// three letters only where the generator reads the cut sign as it reads the
// sign written (a sign in full such as "Masara" it reads as another number).
struct TSunsignEntry {
  std::string sign, modifier, key;
};

bool ParseSunsignEntry(const std::string& entry, TSunsignEntry& out) {
  std::string c = RemoveSpaces(entry);
  std::size_t plus = c.find('+');
  if (plus == std::string::npos || plus < 3 || c.size() != plus + 2) return false;
  std::string sign = c.substr(0, plus);
  char digit = c[plus + 1];
  if (!AllLetters(sign) || digit < '0' || digit > '9') return false;
  std::string upper = UpperCaseAscii(sign.substr(0, 3));
  if (std::none_of(std::begin(kSunsignAbbreviations), std::end(kSunsignAbbreviations),
                   [&](const char* a) { return upper == a; }))
    return false;
  auto read = [](const std::string& s) {
    std::vector<TReadSunsign> items = ReadAsGenerator(s + "+0");
    return items.size() == 1 ? items[0].sign : std::nullopt;
  };
  out.sign = read(sign.substr(0, 3)) == read(sign) ? sign.substr(0, 3) : sign;
  out.modifier = std::string(1, digit);
  // Duplicates are told by what is written: the modifier and the sign.
  out.key = out.modifier + LowerCaseAscii(out.sign);
  return true;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// NormaliseSunsigns for a list as nearly every file writes it: entries of a
// three-letter sign (any case), "+" and one digit, separated by "," with
// blanks in front of the sign ("NAD+2, HIR+1"). The generator reads each
// entry as the sign's number and the digit, so the bonuses before and after
// ordering are compared without its general reading. nullopt for a list of
// any other form.
struct TPlainSunsign {
  int sign;       // 1..12
  int bonus;      // 0..9
  const char* at;  // the three letters as written
};

// The order of the normalised list: the highest bonus first, among equal
// bonuses the sign in reverse order of its letters.
bool Before(const TPlainSunsign& a, const TPlainSunsign& b) {
  if (a.bonus != b.bonus) return a.bonus > b.bonus;
  return std::strcmp(kSunsignAbbreviations[a.sign - 1], kSunsignAbbreviations[b.sign - 1]) > 0;
}

std::optional<std::string> NormalisePlainSunsigns(std::string_view text) {
  TPlainSunsign entries[64];
  std::size_t count = 0;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (count == std::size(entries) || text.size() - i < 5 || text[i + 3] != '+' ||
        text[i + 4] < '0' || text[i + 4] > '9')
      return std::nullopt;
    char upper[3];
    for (int k = 0; k < 3; ++k) {
      const char c = text[i + static_cast<std::size_t>(k)];
      upper[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    int sign = 0;
    for (int s = 0; s < 12 && sign == 0; ++s)
      if (std::memcmp(upper, kSunsignAbbreviations[s], 3) == 0) sign = s + 1;
    if (sign == 0) return std::nullopt;
    entries[count++] = {sign, text[i + 4] - '0', text.data() + i};
    i += 5;
    if (i == text.size()) break;
    if (text[i] != ',') return std::nullopt;
    ++i;
  }
  // Duplicates (the same sign and bonus) dropped, the first kept; then the
  // highest bonus first, among equal bonuses the sign in reverse order of
  // its letters (any case).
  TPlainSunsign kept[64];
  std::size_t keptCount = 0;
  bool moved = false;
  for (std::size_t k = 0; k < count; ++k) {
    bool duplicate = false;
    for (std::size_t j = 0; j < keptCount && !duplicate; ++j)
      duplicate = kept[j].sign == entries[k].sign && kept[j].bonus == entries[k].bonus;
    if (duplicate) {
      moved = true;
      continue;
    }
    // Inserted at its place (a list holds a few entries).
    std::size_t at = keptCount++;
    for (; at > 0 && Before(entries[k], kept[at - 1]); --at) kept[at] = kept[at - 1];
    kept[at] = entries[k];
    moved = moved || at != keptCount - 1;
  }
  // The generator gives a character the bonus of the first entry naming its
  // sunsign or cusp with a bonus other than 0. The ordered list starts each
  // sign with its highest bonus, the higher bonuses first; so the bonuses
  // stay when, in the list as written, each sign's first entry with a bonus
  // has its highest bonus, and those first entries come highest bonus first.
  if (moved) {
    int first[13] = {}, highest[13] = {};
    int last = 10;  // the bonus of the last first entry
    bool same = true;
    for (std::size_t k = 0; k < count; ++k) {
      const TPlainSunsign& e = entries[k];
      highest[e.sign] = std::max(highest[e.sign], e.bonus);
      if (e.bonus == 0 || first[e.sign] != 0) continue;
      first[e.sign] = e.bonus;
      same = same && e.bonus <= last;
      last = e.bonus;
    }
    for (int sign = 1; sign <= 12; ++sign) same = same && first[sign] == highest[sign];
    if (!same) return std::string(text);  // kept as written
  }
  std::string normal;
  normal.reserve(keptCount * 7);
  for (std::size_t k = 0; k < keptCount; ++k) {
    if (k > 0) normal += ", ";
    normal.append(kept[k].at, 3);
    normal += '+';
    normal += static_cast<char>('0' + kept[k].bonus);
  }
  return normal;
}

}  // namespace

std::string NormaliseSunsigns(std::string_view written) {
  // The generator reads the column trimmed, as the editor does.
  const std::string_view trimmed = TrimmedView(written);
  if (trimmed.empty()) return std::string();
  if (std::optional<std::string> plain = NormalisePlainSunsigns(trimmed)) return *std::move(plain);
  const std::string text(trimmed);
  std::vector<TSunsignEntry> sorted;
  for (const std::string& part : SplitAt(text, ',')) {
    TSunsignEntry p;
    if (!ParseSunsignEntry(TrimSpaces(part), p)) return text;
    bool duplicate = std::any_of(sorted.begin(), sorted.end(),
                                 [&](const TSunsignEntry& s) { return s.key == p.key; });
    if (!duplicate) sorted.push_back(p);
  }
  // Keys modifier + sign ascending ignoring case, then read from the last to
  // the first: the highest modifier first.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TSunsignEntry& a, const TSunsignEntry& b) { return a.key > b.key; });
  std::vector<std::string> out;
  for (const TSunsignEntry& s : sorted) out.push_back(s.sign + "+" + s.modifier);
  std::string normal = Join(out, ", ");
  // Only where no character's bonus can change; otherwise the list stays as
  // it was written.
  if (normal == text || SameBonuses(text, normal)) return normal;
  return text;
}

bool StatsFromFormula(std::string_view formula, std::string& stats) {
  std::string f = RemoveSpaces(formula);
  if (f.size() < 9 || f.compare(0, 2, "{(") != 0 || f.compare(f.size() - 4, 4, ")/3}") != 0)
    return false;
  std::vector<std::string> names = SplitAt(std::string_view(f).substr(2, f.size() - 6), '+');
  if (names.size() != 3) return false;
  for (const std::string& n : names)
    if (!AllLetters(n)) return false;
  stats = Join(names, " + ");
  return true;
}

std::string SkillFormula(const TPageRow& row) {
  const std::string_view stats = row.Cell(kSkillStats);
  return row.verbatimFormula ? std::string(stats) : "{ (" + std::string(stats) + ") / 3 }";
}

TPageRow SkillRow(const std::string& number, const std::string& oml, const std::string& name,
                  const std::string& stats, const std::string& sunsigns) {
  return TPageRow({number, oml, name, stats, NormaliseSunsigns(sunsigns)}, false);
}

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char c, char l) {
           return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == l;
         });
}

// The eleven cells of a weapon row, as views of the texts given (or of
// constants).
std::array<std::string_view, 11> WeaponCells(std::string_view number, std::string_view info,
                                             std::string_view weight, std::string_view quality,
                                             std::string_view attackDefence,
                                             std::string_view handMode,
                                             std::string_view bluntEdgePoint,
                                             std::string_view cost) {
  std::string_view a, d;
  if (!attackDefence.empty()) {
    const std::size_t comma = attackDefence.find(',');
    if (comma == std::string_view::npos) {
      // One value stands for both, as the generator reads it.
      const std::string compact = RemoveSpaces(attackDefence);
      const bool none = EqualsIgnoringCase(compact, "n/a") || EqualsIgnoringCase(compact, "na") ||
                        compact == "-";
      a = d = none ? std::string_view("n") : attackDefence;
    } else {
      a = attackDefence.substr(0, comma);
      d = FieldView(attackDefence, 2, ',');
    }
  }
  const std::string_view hm = EqualsIgnoringCase(handMode, "n/a") ? "n" : handMode;
  return {number, info, weight, quality, a, d, hm, FieldView(bluntEdgePoint, 1, ','),
          FieldView(bluntEdgePoint, 2, ','), FieldView(bluntEdgePoint, 3, ','), cost};
}

}  // namespace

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

std::size_t InsertRow(TPageRows& rows, TPageRow row) {
  long n = RowNumber(row);
  auto at = std::find_if(rows.begin(), rows.end(),
                         [n](const TPageRow& r) { return RowNumber(r) > n; });
  return static_cast<std::size_t>(rows.insert(at, std::move(row)) - rows.begin());
}

std::size_t PlaceRow(TPageRows& rows, std::size_t index) {
  TPageRow row = std::move(rows[index]);
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
  return InsertRow(rows, std::move(row));
}

std::size_t PlaceRow(TPageRows& rows, std::size_t index, long previousNumber) {
  return RowNumber(rows[index]) == previousNumber ? index : PlaceRow(rows, index);
}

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

TShownFormula ShownFormula(std::string_view formula) {
  TShownFormula shown;
  if (EndsLikeStats(formula) && StatsFromFormula(formula, shown.text)) {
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

std::string CheckCellTexts(const std::vector<std::string>& texts) {
  for (const std::string& t : texts)
    if (t.find('|') != std::string::npos)
      return "The texts must not contain \"|\": it separates the columns of the addon file.";
  return std::string();
}

std::string CheckSingleValues(const std::vector<std::string>& values) {
  std::string problem = CheckCellTexts(values);
  if (!problem.empty()) return problem;
  for (const std::string& v : values)
    if (v.find(',') != std::string::npos)
      return "Each of these fields holds one value: \",\" separates the values in the addon file.";
  return std::string();
}

std::string CheckAttackDefence(const std::string& a, const std::string& d) {
  if ((a == "n") != (d == "n"))
    return "A and D must both be \"n\" or both be values: \"n\" marks the weapon as having "
           "no attack and defence classes.";
  return std::string();
}
