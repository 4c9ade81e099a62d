// Opens arbitrary bytes as an add-on file in Ruleforge's reader, saves the
// pages, opens that save and saves again, all through the editor's plain
// reader and writer (the pages' rows are plain row vectors; no widget holds
// them, so no QApplication is needed). Each input goes round twice: under
// the usual data-file limit (the cells padded), and with the limit lowered
// to the input's size, so that the writer's unpadded, bare and compact
// layouts are taken wherever padding, its own lines or its blanks would pass
// it. Traps when
//   - the second save differs from the first, or
//   - a row the generator's reader takes from the bytes, of a kind the editor
//     holds (skills 1..800, weapons, armour pieces, spells, incantations; the
//     armour values, of which the generator uses the last row, unless all 32
//     of them are empty), is not taken again from the save: per category and
//     number the save must give the generator as many rows as the bytes did,
//     and no other, or
//   - a skill base the generator computes from the save for a character
//     differs from the one it computes from the bytes (a formula read
//     otherwise without its blanks, a sunsign list put in another order).
// Nothing may crash or hang on the way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzFolder.h"
#include "files/AddonFile.h"
#include "files/TextLines.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/Errors.h"
#include "model/Messages.h"
#include "rules/FormulaExpansion.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) __builtin_trap();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// How many rows of each category and number the generator's reader takes
// from the file. kept: only those of the kinds the editor holds. Armour
// values count once: the generator reads the last such row alone.
using TRowCounts = std::map<std::pair<int, int>, int>;
TRowCounts GeneratorRows(const std::string& path, bool kept) {
  ReadAddonFile(path);
  TRowCounts counts;
  for (const addonrec& row : AddonRows) {
    const int category = row.Category, number = row.Number;
    if (kept && (category < 1 || category > 6 || (category == 1 && (number < 1 || number > 800))))
      continue;
    if (category == 3)
      counts[{3, 0}] = 1;
    else
      ++counts[{category, number}];
  }
  return counts;
}

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
  std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, first.c_str(), second.c_str());
  __builtin_trap();
}

// Counts the messages shown (the formula errors) instead of showing them.
class TCountedMessages : public MessageSink {
 public:
  void Show(MessageKind, const std::string&) override { ++shown; }
  int shown = 0;
};

// What the generator computes for every skill of the rows read last: for a
// character and two sunsigns, the base the rows make of 50, "!" where a
// formula gave "Error in formula.", or the error that refuses the character.
std::map<int, std::string> SkillBases() {
  TCountedMessages messages;
  MessageSink* previous = SetMessageSink(&messages);
  TCharacterRecord c{};
  for (int k = 1; k <= 14; ++k) c.Attribute(k).Roll = static_cast<int8_t>(3 + 2 * k);
  c.Morality = 9;
  std::map<int, std::string> bases;
  for (const addonrec& row : AddonRows)
    if (row.Category == 1 && row.Number >= 1 && row.Number <= 800) bases[row.Number];
  for (auto& [skill, out] : bases)
    for (const auto& [sign, cusp] : {std::pair{3, 4}, std::pair{12, 0}}) {
      c.Sunsign = static_cast<uint8_t>(sign);
      c.CuspSunsign = static_cast<uint8_t>(cusp);
      messages.shown = 0;
      try {
        uint8_t sb = 50;
        {
          TFormulaErrorScope scope;
          AddonSkillBase(c, skill, sb);
        }
        out += std::to_string(sb);
      } catch (const RangeError&) {
        out += "range error";
      } catch (const std::invalid_argument&) {
        out += "not a number";
      } catch (const std::exception&) {
        out += "error";
      }
      out += messages.shown == 0 ? " " : "! ";
    }
  SetMessageSink(previous);
  return bases;
}

std::string BasesText(const std::map<int, std::string>& bases) {
  std::string text;
  for (const auto& [skill, out] : bases) text += std::to_string(skill) + ": " + out + "\n";
  return text;
}

std::string CountsText(const TRowCounts& counts) {
  std::string text;
  for (const auto& [key, count] : counts)
    text += std::to_string(key.first) + "|" + std::to_string(key.second) + " x" +
            std::to_string(count) + "\n";
  return text;
}

// One round under the current data-file limit. A save the writer cannot
// bring under the limit in any layout is refused by SaveAddonFile, as it
// should be: nothing to compare then.
void OpenAndSaveTwice(const std::string& bytes) {
  const std::string original = FuzzFolder("ruleforge") + "original.add";
  const std::string saved = FuzzFolder("ruleforge") + "saved.add";
  WriteFile(original, bytes);
  TRowCounts before = GeneratorRows(original, true);
  const std::map<int, std::string> basesBefore = SkillBases();

  // Opened as the window opens a file.
  TAddonPages pages;
  LoadAddonFile(original, pages);
  // An armour-value row whose 32 values are all empty (on which the
  // generator's armour fails) is written as the commented default row: the
  // generator then uses its built-in values.
  if (std::all_of(pages.armourValues.begin(), pages.armourValues.end(),
                  [](const std::string& value) { return value.empty(); }))
    before.erase({3, 0});
  const std::string first = AddonFileText(pages);
  if (static_cast<std::int64_t>(first.size()) > DataFileLimit()) return;

  WriteFile(saved, first);
  const TRowCounts after = GeneratorRows(saved, false);
  if (after != before)
    Fail("a row the generator read is lost", CountsText(before), CountsText(after));
  const std::map<int, std::string> basesAfter = SkillBases();
  if (basesAfter != basesBefore)
    Fail("a skill base the generator computes changed", BasesText(basesBefore),
         BasesText(basesAfter));

  TAddonPages again;
  LoadAddonFile(saved, again);
  const std::string second = AddonFileText(again);
  if (second != first) Fail("the second save differs from the first", first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SetDataFileLimit(kMaxDataFileSize);
  OpenAndSaveTwice(bytes);
  // Both readers still take the input itself under its own size.
  SetDataFileLimit(static_cast<std::int64_t>(size));
  OpenAndSaveTwice(bytes);
  SetDataFileLimit(kMaxDataFileSize);
  return 0;
}
