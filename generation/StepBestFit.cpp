// Step 24: best fit of the attribute rolls to the occupation's priorities.
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/BestFit.h"
#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "model/ConfigRecord.h"
#include "model/Errors.h"
#include "model/Random.h"

namespace {

// Both edition arrays have this size, and BestFitTable returns an empty vector for any code
// outside 0..289 before it reads them.
constexpr int kOccupations = 290;  // codes 0..289

// The table as written: a vector is the attributes from priority 1 on, an
// occupation list holds codes and ranges "a-b".
struct Row {
  const char* vector;
  const char* occupations;
};

// These codes get all-zero vectors in both editions. With no priority set, ApplyBestFit asks for
// no place and leaves every roll where it was rolled.
const char* const kNoPriorities = "0-8, 13, 21, 24, 29, 37, 66, 77-82, 87-149, 231-250";

// Each vector here serves both editions, so mark stores the same priorities in edition[0] and
// edition[1].
const Row kAnyEdition[] = {
    {"WIL AGL VOI", "9, 150, 155, 251"},
    {"WIL VOI INT", "10"},
    {"END WIL STR", "14, 26, 31"},
    {"STR DEX", "16, 38, 156-158, 187, 191, 261"},
    {"STR DEX AGL", "19, 30, 63, 67, 198-200, 206, 259, 279, 282"},
    {"INT WIL VOI", "22-23, 50"},
    {"AGL WIL", "25"},
    {"AGL DEX", "27, 211, 257"},
    {"INT AUR SML", "33"},
    {"INT AUR EYE", "34"},
    {"AUR INT WIL", "35"},
    {"EYE INT WIL", "44"},
    {"SML VOI INT", "46"},
    {"VOI INT", "53, 163"},
    {"STR DEX END", "56, 273"},
    {"AGL WIL VOI", "57, 274"},
    {"SML INT", "58, 165, 275"},
    {"SML DEX STR", "62, 278"},
    {"STR DEX INT", "64, 280"},
    {"STR END DEX", "70-75, 222, 225-230"},
    {"AGL DEX EYE HRG", "83-84, 159-160, 189, 223, 286-287"},
    {"STR END", "162"},
    {"VOI INT WIL", "166, 180, 182-183, 197, 202, 219, 255-256"},
    {"INT VOI WIL", "167"},
    {"SML WIL INT", "168"},
    {"VOI HRG", "176"},
    {"DEX HRG AGL", "185, 192"},
    {"INT WIL", "186, 193, 196, 224"},
    {"STR DEX WIL", "190"},
    {"AGL VOI INT", "209"},
    {"AGL STR", "210"},
    {"AGL DEX STR", "212"},
    {"INT AUR WIL", "214"},
    {"DEX EYE STR", "215"},
    {"AGL STR DEX", "218"},
    {"STR AGL DEX", "220"},
    {"VOI AGL INT", "221"},
    {"STR END DEX AGL", "285"},
};

struct EditionRow {
  const char* edition1;
  const char* edition2;
  const char* occupations;
};

// The first vector goes to edition 1 and the second to edition 2. Every edition1 vector names TCH
// and no edition2 vector does, so the two always differ. A character of any other edition
// therefore gets an empty vector for these codes.
const EditionRow kByEdition[] = {
    {"EYE TCH INT", "EYE DEX INT", "11, 48, 60, 252, 268"},
    {"SML TCH", "SML DEX", "12, 151-154, 177, 253"},
    {"DEX WIL TCH", "DEX WIL EYE", "15, 254"},
    {"AGL DEX TCH", "AGL DEX INT", "18"},
    {"TCH DEX EYE", "DEX EYE WIL", "28, 258"},
    {"INT SML TCH", "INT SML DEX", "32, 260"},
    {"DEX TCH", "DEX EYE", "39, 65, 161, 169-172, 207, 262, 281"},
    {"COM VOI TCH", "COM VOI DEX", "40, 85, 263, 288"},
    {"DEX TCH SML", "DEX SML EYE", "41, 264"},
    {"DEX TCH", "DEX EYE WIL", "42, 265"},
    {"HRG VOI TCH DEX", "HRG VOI DEX", "43, 173-175"},
    {"DEX TCH SML", "DEX WIL SML", "45, 266"},
    {"EYE TCH WIL", "EYE DEX WIL", "47, 267"},
    {"AGL DEX TCH", "AGL DEX WIL", "49"},
    {"DEX TCH WIL", "DEX EYE WIL", "51, 269"},
    {"STR DEX TCH", "STR DEX INT", "52, 270"},
    {"STR DEX TCH", "STR DEX WIL", "54, 68, 271, 283"},
    {"STR TCH SML", "STR DEX SML", "55, 272"},
    {"TCH INT", "DEX INT EYE", "59, 205, 276"},
    {"TCH DEX", "DEX EYE", "61, 277"},
    {"DEX TCH", "DEX WIL", "69, 164, 204, 208, 284"},
    {"AGL DEX TCH", "AGL DEX", "178-179"},
    {"TCH DEX EYE", "DEX EYE", "181, 184"},
    {"TCH DEX WIL", "DEX WIL", "188, 194-195"},
    {"INT TCH WIL", "INT DEX WIL", "201"},
    {"DEX TCH WIL", "DEX WIL", "203"},
    {"DEX TCH", "DEX", "213"},
    {"DEX EYE TCH", "DEX EYE STR", "216"},
    {"EYE TCH", "EYE DEX", "217"},
};

// Occupation 36 (Shek-Pvar) by primary convocation 1..6.
const char* const kByConvocation[6] = {"AUR INT WIL EYE", "AUR INT WIL AGL", "AUR INT WIL STR",
                                       "AUR INT WIL SML", "AUR INT WIL DEX", "AUR INT WIL"};

// Occupation 76 (Priest/Shaman) by deity 1..23.
const char* const kByDeity[23] = {
    "INT WIL STR VOI END", "INT WIL COM VOI",     "INT WIL AUR VOI",     "INT WIL STR VOI END",
    "INT WIL AUR VOI",     "INT WIL AGL VOI DEX", "INT WIL DEX VOI",     "INT WIL STR VOI END",
    "INT WIL AUR VOI",     "INT WIL AUR VOI",     "INT WIL VOI AUR",     "INT WIL STR VOI END",
    "INT WIL VOI AUR",     "INT WIL AUR VOI",     "INT WIL VOI AUR",     "INT WIL VOI AUR",
    "INT WIL VOI AUR",     "INT WIL VOI AUR",     "INT WIL STR VOI END", "INT WIL VOI AUR",
    "INT WIL AUR VOI",     "INT WIL VOI AUR",     "INT WIL VOI AUR",
};

// These four codes are kept out of the table. BestFitTable resolves them from convocation, deity,
// sex and edition.
constexpr int kOccShekPvar = 36;
constexpr int kOccPriest = 76;
constexpr int kOccSexDependent1 = 86;
constexpr int kOccSexDependent2 = 289;

// Words are split on single spaces, and the n-th recognised word gets priority n at its index in
// kAbbrev. That index order, COM..WIL, is the attribute order 1..14 that ApplyBestFit reads.
// Example: "STR DEX" gives p[1] = 1, p[3] = 2 and all others 0. An unknown word, a repeated word
// or an empty word from a double space throws. Empty text yields all zeros.
TBestFitPriorities ParseVector(std::string_view text) {
  static const char* const kAbbrev[14] = {"COM", "STR", "END", "DEX", "AGL", "SPD", "EYE",
                                          "HRG", "SML", "TCH", "VOI", "INT", "AUR", "WIL"};
  TBestFitPriorities p{};
  uint8_t priority = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    int found = -1;
    for (int i = 0; i < 14; ++i)
      if (word == kAbbrev[i]) found = i;
    if (found < 0 || p[found] != 0) throw std::logic_error("best-fit vector: " + std::string(text));
    p[found] = ++priority;
    pos = end + 1;
  }
  return p;
}

// Items are split on commas. std::stoi skips the leading space after each comma, so " 13" reads as
// 13. An item with a dash becomes a range: "77-82" gives (77, 82), and a single code gives (c, c).
std::vector<std::pair<int, int>> ParseOccupations(std::string_view text) {
  std::vector<std::pair<int, int>> ranges;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string item(text.substr(pos, end - pos));
    std::size_t dash = item.find('-');
    int lo = std::stoi(item.substr(0, dash));
    int hi = dash == std::string::npos ? lo : std::stoi(item.substr(dash + 1));
    ranges.emplace_back(lo, hi);
    pos = end + 1;
  }
  return ranges;
}

// The vectors of every occupation for editions 1 and 2, built once from the
// rows above. Each code is listed exactly once; a code listed twice is a
// fault of the table, found the first time it is used.
struct Table {
  // Index 0 holds edition 1 and index 1 holds edition 2. Value-initialisation makes every vector
  // all zeros until mark fills it.
  std::array<TBestFitPriorities, kOccupations> edition[2]{};
  Table() {
    std::array<bool, kOccupations> listed{};
    auto mark = [&](std::string_view occupations, const TBestFitPriorities& ed1,
                    const TBestFitPriorities& ed2) {
      for (auto [lo, hi] : ParseOccupations(occupations))
        for (int o = lo; o <= hi; ++o) {
          // A code outside 0..289, or one already placed by an earlier row, throws from the
          // constructor.
          if (o < 0 || o >= kOccupations || listed[o])
            throw std::logic_error("best-fit table lists occupation " + std::to_string(o));
          listed[o] = true;
          edition[0][o] = ed1;
          edition[1][o] = ed2;
        }
    };
    // This loop has no effect on the vectors, which are already zero. It only marks these codes as
    // listed, so the completeness check below accepts them.
    mark(kNoPriorities, {}, {});
    for (const Row& r : kAnyEdition) {
      TBestFitPriorities v = ParseVector(r.vector);
      mark(r.occupations, v, v);
    }
    for (const EditionRow& r : kByEdition)
      mark(r.occupations, ParseVector(r.edition1), ParseVector(r.edition2));
    // Looked up by their own rules: 36, 76, 86, 289; replaced before this
    // step: 17, 20.
    for (int o : {17, 20, kOccShekPvar, kOccPriest, kOccSexDependent1, kOccSexDependent2})
      listed[o] = !listed[o];
    for (int o = 0; o < kOccupations; ++o)
      if (!listed[o])
        throw std::logic_error("best-fit table misses occupation " + std::to_string(o));
  }
};

// A function-local static is built once, on the first call, and later calls share it.
const Table& TheTable() {
  static const Table table;
  return table;
}

// Built when the program starts, so that no generation waits for it.
[[maybe_unused]] const Table& gTableAtStart = TheTable();

}  // namespace

// The arguments go into the vector in kAbbrev's order, so each one is that attribute's priority (0
// = none).
TBestFitPriorities MakeBestFit(uint8_t com, uint8_t str, uint8_t end, uint8_t dex, uint8_t agl,
                               uint8_t spd, uint8_t eye, uint8_t hrg, uint8_t sml, uint8_t tch,
                               uint8_t voi, uint8_t intl, uint8_t aur, uint8_t wil) {
  return {com, str, end, dex, agl, spd, eye, hrg, sml, tch, voi, intl, aur, wil};
}

// An occupation outside 0..289 gets an empty vector before any lookup.
TBestFitPriorities BestFitTable(const TCharacterRecord& c) {
  const int occupation = c.Occupation;
  if (occupation < 0 || occupation >= kOccupations) return {};
  if (occupation == kOccShekPvar) {
    if (c.PrimaryConvocation >= 1 && c.PrimaryConvocation <= 6)
      return ParseVector(kByConvocation[c.PrimaryConvocation - 1]);
    return {};
  }
  if (occupation == kOccPriest) {
    // Deities 24..30 (the animists and tribal gods) and no deity have no
    // vector: the priest keeps the rolls as rolled.
    if (c.Deity >= 1 && c.Deity <= 23) return ParseVector(kByDeity[c.Deity - 1]);
    return {};
  }
  if (occupation == kOccSexDependent1 || occupation == kOccSexDependent2) {
    // Any sex other than 2 gets the same vector in every edition. Sex 2 depends on the edition,
    // and gets nothing outside editions 1 and 2.
    if (c.Sex != 2) return ParseVector("STR END DEX");
    if (c.Edition == 1) return ParseVector("COM VOI TCH");
    if (c.Edition == 2) return ParseVector("COM VOI DEX");
    return {};
  }
  // Edition 3 (and any other) has no vector of its own for the occupations
  // whose vector depends on the edition; it keeps the vectors common to all.
  const Table& t = TheTable();
  if (c.Edition == 1) return t.edition[0][occupation];
  if (c.Edition == 2) return t.edition[1][occupation];
  // Only codes whose two edition vectors are equal pass here: the kAnyEdition rows and the
  // all-zero codes.
  if (t.edition[0][occupation] == t.edition[1][occupation]) return t.edition[0][occupation];
  return {};
}

// Each asked place k, from 1 upward, takes the largest roll not yet placed and swaps it into the
// attribute with priority k. The roll it displaces moves to the slot it came from. Example: STR
// 10, DEX 15, all others below 10, vector "STR DEX". For k = 1, best is DEX, so r[1] becomes -15
// and r[3] becomes 10. For k = 2, best is DEX again and it stays in place. The result is STR 15,
// DEX 10.
void ApplyBestFit(TBestFitPriorities priorities, bool randomize, TCharacterRecord& c) {
  // Randomising keeps the set of attributes that carry a priority but redraws their order. The
  // k-th attribute drawn gets priority k, and the drawn entry is removed by moving the last one
  // into its slot.
  if (randomize) {
    std::vector<int> collected;
    for (int i = 0; i < 14; ++i)
      if (priorities[i] != 0) collected.push_back(i);
    if (!collected.empty()) {
      TBestFitPriorities drawn{};
      const std::size_t n = collected.size();
      for (std::size_t k = 1; k <= n; ++k) {
        // The last collected attribute is never drawn while others remain.
        auto pos = RandomBelow(static_cast<uint32_t>(collected.size() - 1));
        drawn[collected[pos]] = static_cast<uint8_t>(k);
        collected[pos] = collected.back();
        collected.pop_back();
      }
      priorities = drawn;
    }
  }
  int r[14];
  for (int i = 0; i < 14; ++i) r[i] = c.Attribute(i + 1).Roll;
  // A place no attribute asks for changes nothing.
  uint32_t asked = 0;
  // Bit k is set when some attribute has priority k. The & 31 keeps the shift inside 32 bits, and
  // bit 0, from attributes without a priority, is never tested.
  for (int j = 0; j < 14; ++j) asked |= uint32_t{1} << (priorities[j] & 31);
  for (int k = 1; k <= 14; ++k) {
    if (!((asked >> k) & 1u)) continue;
    int best = 0;
    for (int i = 1; i < 14; ++i)
      if (r[i] >= r[best]) best = i;  // the last of equal maxima
    for (int j = 0; j < 14; ++j)
      if (priorities[j] == k) {
        // The sign marks the roll as placed; the final loop restores its magnitude.
        r[best] = -r[best];  // placed
        std::swap(r[j], r[best]);
      }
  }
  for (int i = 0; i < 14; ++i)
    c.Attribute(i + 1).Roll = checked_narrow<int8_t>(r[i] < 0 ? -r[i] : r[i], "attribute roll");
}

void AdjustStatsToBestFit(TGenerationState& s) {
  // FinishAttributes runs again after the rolls are rearranged, as it already did when they were
  // first rolled.
  if (!Config.AdjustBestFit) return;
  TBestFitPriorities priorities = BestFitTable(s.c);
  ApplyBestFit(priorities, Config.RandomizeBestFit != 0, s.c);
  FinishAttributes(s.c);
}
