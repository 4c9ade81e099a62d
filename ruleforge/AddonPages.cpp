#include "ruleforge/AddonPages.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "files/AddonFile.h"
#include "model/Files.h"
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

long RowNumber(const TPageRow& row) {
  long n = 0;
  if (row.cells.empty() || !WholeNumber(row.cells[0], n)) return 0;
  return n;
}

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

// A sunsign entry the editor writes itself: a sign of three or more letters
// whose first three name a sunsign, "+" and one digit.
struct TSunsignEntry {
  int sign = 0;  // 1..12
  int modifier = 0;
  std::string sign3, modifierText, key;
};

bool ParseSunsignEntry(const std::string& entry, TSunsignEntry& out) {
  static const char* const kSigns[12] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                         "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};
  std::string c = RemoveSpaces(entry);
  std::size_t plus = c.find('+');
  if (plus == std::string::npos || plus < 3 || c.size() != plus + 2) return false;
  std::string sign = c.substr(0, plus);
  char digit = c[plus + 1];
  if (!AllLetters(sign) || digit < '0' || digit > '9') return false;
  std::string upper = UpperCaseAscii(sign.substr(0, 3));
  for (int i = 0; i < 12; ++i)
    if (upper == kSigns[i]) out.sign = i + 1;
  if (out.sign == 0) return false;
  out.modifier = digit - '0';
  out.sign3 = sign.substr(0, 3);
  out.modifierText = std::string(1, digit);
  out.key = out.modifierText + sign;
  return true;
}

// The bonus the generator takes: the first entry naming the sunsign or the
// cusp with a modifier other than 0.
int FirstBonus(const std::vector<TSunsignEntry>& entries, int sunsign, int cusp) {
  for (const TSunsignEntry& e : entries)
    if ((e.sign == sunsign || e.sign == cusp) && e.modifier != 0) return e.modifier;
  return 0;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

std::string NormaliseSunsigns(std::string_view text) {
  std::vector<std::string> entries;
  for (const std::string& part : SplitAt(text, ',')) {
    std::string t = TrimSpaces(part);
    if (!t.empty()) entries.push_back(t);
  }
  std::vector<TSunsignEntry> parsed;
  bool allParsed = true;
  for (const std::string& e : entries) {
    TSunsignEntry p;
    if (!ParseSunsignEntry(e, p)) {
      allParsed = false;
      break;
    }
    parsed.push_back(p);
  }
  if (allParsed && !parsed.empty()) {
    // Keys modifier + sign, ascending ignoring case, duplicates dropped; then
    // read from the last to the first.
    std::vector<TSunsignEntry> sorted;
    for (const TSunsignEntry& p : parsed) {
      std::string lower = LowerCaseAscii(p.key);
      bool duplicate = std::any_of(sorted.begin(), sorted.end(), [&](const TSunsignEntry& s) {
        return LowerCaseAscii(s.key) == lower;
      });
      if (!duplicate) sorted.push_back(p);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const TSunsignEntry& a, const TSunsignEntry& b) {
      return LowerCaseAscii(a.key) < LowerCaseAscii(b.key);
    });
    std::reverse(sorted.begin(), sorted.end());
    bool same = true;
    for (int sunsign = 1; sunsign <= 12 && same; ++sunsign)
      for (int cusp = 0; cusp <= 12 && same; ++cusp)
        same = FirstBonus(parsed, sunsign, cusp) == FirstBonus(sorted, sunsign, cusp);
    if (same) {
      std::vector<std::string> out;
      for (const TSunsignEntry& s : sorted) out.push_back(s.sign3 + "+" + s.modifierText);
      return Join(out, ", ");
    }
  }
  return Join(entries, ", ");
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
  const std::string& stats = row.cells[kSkillStats];
  return row.verbatimFormula ? stats : "{ (" + stats + ") / 3 }";
}

TPageRow SkillRow(const std::string& number, const std::string& oml, const std::string& name,
                  const std::string& stats, const std::string& sunsigns) {
  return TPageRow{{number, oml, name, stats, NormaliseSunsigns(sunsigns)}, false};
}

TPageRow WeaponRow(const std::string& number, const std::string& info, const std::string& weight,
                   const std::string& quality, const std::string& attackDefence,
                   const std::string& handMode, const std::string& bluntEdgePoint,
                   const std::string& cost) {
  std::string a, d;
  if (!attackDefence.empty()) {
    std::vector<std::string> ad = SplitAt(attackDefence, ',');
    if (ad.size() == 1) {
      // One value stands for both, as the generator reads it.
      std::string lower = LowerCaseAscii(RemoveSpaces(ad[0]));
      a = d = (lower == "n/a" || lower == "na" || lower == "-") ? "n" : ad[0];
    } else {
      a = ad[0];
      d = ad[1];
    }
  }
  std::string hm = LowerCaseAscii(handMode) == "n/a" ? "n" : handMode;
  std::string b = GetField(bluntEdgePoint, 1, ','), e = GetField(bluntEdgePoint, 2, ','),
              p = GetField(bluntEdgePoint, 3, ',');
  return TPageRow{{number, info, weight, quality, a, d, hm, b, e, p, cost}, false};
}

TArmourValues ArmourValuesFrom(std::string_view text) {
  std::string t = RemoveSpaces(text);
  TArmourValues values;
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetField(t, i + 1, ',');
  return values;
}

TPageRow ArmourPieceRow(const std::string& number, const std::string& piece,
                        const std::string& weight, const std::string& price) {
  return TPageRow{{number, piece, weight, price}, false};
}

TPageRow MagicRow(const std::string& number, const std::string& level, const std::string& name,
                  const std::string& formula, const std::string& time, const std::string& range,
                  const std::string& duration, const std::string& explanation) {
  return TPageRow{{number, level, name, formula, time, range, duration, explanation}, false};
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

// Puts the rows in number order, keeping the file order of the rows that the
// generator tells apart by their order: rows of the same number and, for
// spells and incantations (looked up by name too), rows of the same name.
void OrderRows(TPageRows& rows, bool byName) {
  const std::size_t count = rows.size();
  std::vector<std::vector<std::size_t>> next(count);
  std::vector<int> waiting(count, 0);
  std::map<long, std::size_t> lastOfNumber;
  std::map<std::string, std::size_t> lastOfName;
  for (std::size_t i = 0; i < count; ++i) {
    auto chain = [&](auto& last, const auto& key) {
      auto it = last.find(key);
      if (it != last.end()) {
        next[it->second].push_back(i);
        ++waiting[i];
      }
      last[key] = i;
    };
    chain(lastOfNumber, RowNumber(rows[i]));
    if (byName) chain(lastOfName, rows[i].cells[kMagicName]);
  }
  std::set<std::pair<long, std::size_t>> ready;
  for (std::size_t i = 0; i < count; ++i)
    if (waiting[i] == 0) ready.insert({RowNumber(rows[i]), i});
  TPageRows ordered;
  ordered.reserve(count);
  while (!ready.empty()) {
    std::size_t i = ready.begin()->second;
    ready.erase(ready.begin());
    ordered.push_back(std::move(rows[i]));
    for (std::size_t j : next[i])
      if (--waiting[j] == 0) ready.insert({RowNumber(rows[j]), j});
  }
  rows = std::move(ordered);
}

// Boxes shown for the bad rows of one file; a file that is no add-on file
// at all would otherwise bring one box per line.
constexpr int kMaxRowBoxes = 10;

void ReportRow(const std::string& path, const std::string& problem, std::size_t line,
               TLoadResult& result) {
  if (++result.skipped > kMaxRowBoxes) return;
  ShowMessage(MessageKind::Error, "Error in the addon file :\n\n\"" + path + "\"\n\n" + problem +
                                      " on row number " + std::to_string(line) +
                                      ", row will be ignored.");
}

}  // namespace

void LoadAddonText(const std::string& text, const std::string& path, TAddonPages& pages,
                   TLoadResult& result) {
  std::string data = text;
  // A byte-order mark an editor may have put in front is not part of line 1.
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
  std::vector<std::string> lines;
  SplitLines(data, lines);

  TAddonPages read;
  std::size_t lineNumber = 0;
  for (const std::string& line : lines) {
    ++lineNumber;
    if (line.empty() || line[0] == ';') continue;
    std::vector<std::string> f = SplitAt(line, '|');
    if (f.size() != 9) {
      ReportRow(path, "Invalid column count", lineNumber, result);
      continue;
    }
    for (std::string& field : f) field = TrimSpaces(field);
    if (f[0].empty()) f[0] = "0";
    if (f[1].empty()) f[1] = "0";
    long category = 0, number = 0;
    if (!WholeNumber(f[0], category) || category < 0 || category > 255) {
      ReportRow(path, "Invalid number in column 1", lineNumber, result);
      continue;
    }
    if (category < 1 || category > 6) {
      ++result.dropped;
      continue;
    }
    if (category != 3 && (!WholeNumber(f[1], number) || number < 0 || number > 65535)) {
      ReportRow(path, "Invalid number in column 2", lineNumber, result);
      continue;
    }
    // Column 3 is the info text of weapons and pieces, shown without its
    // ";"; on the other rows it stays as written, an info text included.
    std::string third = f[2];
    bool infoText = category == 2 || category == 4;
    if (infoText && !third.empty() && third[0] == ';') third.erase(0, 1);
    if (!infoText && third.empty()) third = "0";
    switch (category) {
      case 1: {
        int group = SkillGroupOf(number);
        if (group < 0) {
          ReportRow(path, "Skill number outside 1-800", lineNumber, result);
          continue;
        }
        std::string stats;
        bool verbatim = !StatsFromFormula(f[4], stats);
        TPageRow row = SkillRow(f[1], third, f[3], verbatim ? f[4] : stats, f[5]);
        row.verbatimFormula = verbatim;
        read.skills[group].push_back(std::move(row));
        break;
      }
      case 2: read.weapons.push_back(WeaponRow(f[1], third, f[3], f[4], f[5], f[6], f[7], f[8])); break;
      case 3: read.armourValues = ArmourValuesFrom(f[3]); break;
      case 4: read.armourPieces.push_back(ArmourPieceRow(f[1], third, f[3], f[4])); break;
      case 5: read.spells.push_back(MagicRow(f[1], third, f[3], f[4], f[5], f[6], f[7], f[8])); break;
      case 6:
        read.incantations.push_back(MagicRow(f[1], third, f[3], f[4], f[5], f[6], f[7], f[8]));
        break;
    }
  }
  if (result.skipped > kMaxRowBoxes)
    ShowMessage(MessageKind::Error, "Error in the addon file :\n\n\"" + path + "\"\n\n" +
                                        std::to_string(result.skipped - kMaxRowBoxes) +
                                        " further rows could not be read and will be ignored.");
  for (TPageRows& rows : read.skills) OrderRows(rows, false);
  OrderRows(read.weapons, false);
  OrderRows(read.armourPieces, false);
  OrderRows(read.spells, true);
  OrderRows(read.incantations, true);
  pages = std::move(read);
}

TLoadResult LoadAddonFile(const std::string& path, TAddonPages& pages) {
  TLoadResult result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return result;
  std::string data = ReadWholeFile(path);
  result.found = true;
  LoadAddonText(data, path, pages, result);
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
