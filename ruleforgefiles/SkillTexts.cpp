// The texts of a skill row as the pages show and write them: sunsign lists
// put in order where the generator reads them the same, and stat formulas
// shown as their three stats.
#include "ruleforgefiles/AddonPages.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/AddonFile.h"
#include "model/TextUtils.h"
#include "rules/FormulaExpansion.h"
#include "ruleforgefiles/AddonPagesParts.h"

using addon_pages::TrimmedView;

namespace {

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

bool OfStatNamesAlone(std::string_view stats) {
  const std::string names = RemoveSpaces(stats);
  for (const std::string& name : SplitAt(names, '+'))
    if (!IsSkillFormulaName(name)) return false;
  return true;
}

std::string SkillFormula(const TPageRow& row) {
  const std::string_view stats = row.Cell(kSkillStats);
  return row.verbatimFormula ? std::string(stats) : "{ (" + std::string(stats) + ") / 3 }";
}
