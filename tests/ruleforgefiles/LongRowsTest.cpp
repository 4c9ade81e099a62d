// Rows with long texts in the editor: every row kind, with a text of 1 KB to
// 300 KB around the sizes of the blocks the rows of a file share, alone,
// after many short rows and many in one file. Each opens, saves and opens
// again with its text whole, and the generator's reader reads what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

// A row kind and where its long text goes: in the file (column 4..9, or 3
// for the info texts) and on its page.
struct TLongKind {
  const char* name;
  int category;
  TPageRows TAddonPages::*rows;  // null: the physical skill page
  std::size_t cell;              // the page cell
  int column;                    // the generator's column (3: info text, not kept)
  std::string (*line)(int number, const std::string& text);
};

const TLongKind kLongKinds[] = {
    {"skill name", 1, nullptr, kSkillName, 4,
     [](int n, const std::string& t) {
       return "1|" + std::to_string(12 + n % 39) + "|3|" + t +
              "|{ (STR + AGL + AGL) / 3 }|NAD+2|||";
     }},
    {"weapon name", 2, &TAddonPages::weapons, kWeaponInfo, 3,
     [](int n, const std::string& t) {
       return "2|" + std::to_string(1 + n % 53) + "|;" + t + "|1.5|12|5,4|1|1,2,3|10";
     }},
    {"armour piece", 4, &TAddonPages::armourPieces, kPieceName, 3,
     [](int n, const std::string& t) {
       return "4|" + std::to_string(1 + n % 63) + "|;" + t + "|5.2|104||||";
     }},
    {"spell explanation", 5, &TAddonPages::spells, kMagicExplanation, 9,
     [](int n, const std::string& t) {
       return "5|" + std::to_string(39 + n % 60) + "|2|Spell " + std::to_string(n) +
              "|{(15-SI)*0.5}|1 round|10 feet|{ML} minutes|" + t;
     }},
    {"incantation explanation", 6, &TAddonPages::incantations, kMagicExplanation, 9,
     [](int n, const std::string& t) {
       return "6|" + std::to_string(7 + n % 40) + "|2|Chant " + std::to_string(n) +
              "|Chant|1 hour|touch|{RML} days|" + t;
     }},
};

const TPageRows& RowsOf(const TAddonPages& pages, const TLongKind& kind) {
  return kind.rows ? pages.*kind.rows : pages.skills[0];
}

// A text of the length: words of varying letters, no blank at either end.
std::string LongText(std::size_t length, int seed) {
  std::string text(length, 'x');
  for (std::size_t i = 0; i < length; ++i)
    text[i] = (i + static_cast<std::size_t>(seed)) % 11 == 10
                  ? ' '
                  : static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
  if (length > 0) text.front() = text.back() = 'L';
  return text;
}

// The lengths around each block size, from 1 KB to 300 KB.
std::vector<std::size_t> LengthsAroundBlocks() {
  std::vector<std::size_t> lengths = {1024, 2048};
  for (std::size_t block = 4096; block <= 262144; block *= 2)
    for (std::size_t length : {block - 1, block, block + 1}) lengths.push_back(length);
  lengths.push_back(300000);
  return lengths;
}

// The texts of the rows of each kind a file holds (in any order).
using TExpectedTexts = std::vector<std::pair<const TLongKind*, std::vector<std::string>>>;

// Reads the text, saves it, reads the saved text: the rows of each kind hold
// the texts given. With a folder, also: the second save gives the same
// bytes, and the generator's reader reads each text it keeps from the saved
// file (written into the folder).
void ExpectOpensAndSavesWhole(const std::string& text, TExpectedTexts expected,
                              const ScratchDir* dir) {
  auto cellsOf = [](const TAddonPages& p, const TLongKind& kind) {
    std::vector<std::string> cells;
    for (const TPageRow& row : RowsOf(p, kind)) cells.emplace_back(row.Cell(kind.cell));
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  for (auto& [kind, texts] : expected) std::sort(texts.begin(), texts.end());
  TAddonPages pages;
  TLoadResult result;
  LoadAddonText(text, "long.add", pages, result);
  ASSERT_EQ(result.skipped, 0);
  for (const auto& [kind, texts] : expected) ASSERT_EQ(cellsOf(pages, *kind), texts) << kind->name;

  const std::string saved = AddonFileText(pages);
  TAddonPages again;
  LoadAddonText(saved, "long.add", again, result);
  ASSERT_EQ(result.skipped, 0);
  for (const auto& [kind, texts] : expected) ASSERT_EQ(cellsOf(again, *kind), texts) << kind->name;
  if (!dir) return;
  ASSERT_EQ(AddonFileText(again), saved);

  const std::string path = *dir / "long.add";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << saved;
  ReadAddonFile(path);
  for (const auto& [kind, texts] : expected) {
    if (kind->column == 3) continue;  // the generator does not keep info texts
    std::vector<std::string> read;
    for (const addonrec& row : AddonRows)
      if (row.Category == kind->category) read.emplace_back(row.Col(kind->column));
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, texts) << kind->name;
  }
}

}  // namespace

TEST(RuleforgeLongRows, OneLongTextAloneOrAfterShortRowsOpensAndSavesWhole) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  for (const TLongKind& kind : kLongKinds) {
    // Short rows before the long one fill the shared blocks to several sizes.
    // The sizes of the blocks in use differ: the texts that fit none of them
    // come at each of the first few.
    for (int shortRows : {0, 200, 1000, 3000}) {
      std::string shortText;
      std::vector<std::string> shortCells;
      for (int i = 0; i < shortRows; ++i) {
        shortCells.push_back("Row " + std::to_string(i));
        shortText += kind.line(i, shortCells.back()) + "\r\n";
      }
      for (std::size_t length : LengthsAroundBlocks()) {
        if (shortRows > 0 && length > 70000) continue;  // larger texts get no shared block
        SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(shortRows) +
                     " short rows, text of " + std::to_string(length));
        const std::string text = LongText(length, static_cast<int>(length % 13));
        std::vector<std::string> cells = shortCells;
        cells.push_back(text);
        ExpectOpensAndSavesWhole(shortText + kind.line(shortRows, text) + "\r\n", {{&kind, cells}},
                                 shortRows == 0 ? &dir : nullptr);
      }
    }
  }
}

TEST(RuleforgeLongRows, EveryRecordSizeAroundTheFirstAndTheLargestSharedBlock) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  // Every length within the bytes a row's other cells take, so that the
  // whole row of each kind is just below, at and just above each size (and
  // its texts just below and above 256 bytes, where one-byte lengths end);
  // some also through a second save and the generator's reader.
  for (const TLongKind& kind : kLongKinds)
    for (std::size_t block : {std::size_t{256}, std::size_t{4096}, std::size_t{65536}})
      for (std::size_t length = block - 72; length <= block + 1; ++length) {
        SCOPED_TRACE(std::string(kind.name) + ", text of " + std::to_string(length));
        const std::string text = LongText(length, 3);
        ExpectOpensAndSavesWhole(kind.line(7, text) + "\r\n", {{&kind, {text}}},
                                 length % 8 == 0 ? &dir : nullptr);
      }
}

TEST(RuleforgeLongRows, HundredsOfLongTextsOfEveryKindInOneFile) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  std::string text;
  std::vector<std::vector<std::string>> cells(std::size(kLongKinds));
  for (int i = 0; i < 300; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) % std::size(kLongKinds);
    // Lengths from 4 KB to 60 KB, between short rows.
    const std::size_t length = 4000 + (static_cast<std::size_t>(i) * 7919) % 56000;
    cells[k].push_back(LongText(length, i));
    text += kLongKinds[k].line(i, cells[k].back()) + "\r\n";
    for (int s = 0; s < i % 4; ++s) {
      cells[k].push_back("Short " + std::to_string(i) + "." + std::to_string(s));
      text += kLongKinds[k].line(i + s, cells[k].back()) + "\r\n";
    }
  }
  TExpectedTexts expected;
  for (std::size_t k = 0; k < std::size(kLongKinds); ++k)
    expected.emplace_back(&kLongKinds[k], cells[k]);
  ExpectOpensAndSavesWhole(text, expected, &dir);
}
