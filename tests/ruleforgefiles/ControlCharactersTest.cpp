// Control characters in the cells of an add-on file's rows: the editor keeps
// what the generator reads from each row, and a second open-and-save gives
// the bytes of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AddonFacts.h"
#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/TextLines.h"
#include "model/AddonRows.h"
#include "model/TextUtils.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

// The rows the generator reads from the file, each as its columns joined by
// "|" (the armour values without the blanks it ignores in them), sorted: the
// editor writes its rows in its own order.
std::vector<std::string> GeneratorRows(const std::string& path) {
  ReadAddonFile(path);
  std::vector<std::string> rows;
  for (const addonrec& r : AddonRows) {
    std::string row = std::to_string(r.Category) + "|" + std::to_string(r.Number) + "|" +
                      std::to_string(r.Value);
    for (int column = 4; column <= 9; ++column) {
      const std::string_view text = r.Col(column);
      row.append("|").append(r.Category == 3 ? RemoveBlanks(text) : std::string(text));
    }
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The bytes as a new file of that name: neither synced nor written over a
// file (the file system flushes a file cut short), as the test reads them at
// once.
void WriteText(const std::string& path, const std::string& bytes) {
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Columns(const std::string& row) {
  std::vector<std::string> columns(1);
  for (char c : row) {
    if (c == '|')
      columns.emplace_back();
    else
      columns.back() += c;
  }
  return columns;
}

std::string Joined(const std::vector<std::string>& columns) {
  std::string row;
  for (std::size_t i = 0; i < columns.size(); ++i) row += (i ? "|" : "") + columns[i];
  return row;
}

std::string Visible(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// A control character at the start, in the middle or at the end of a cell
// the editor keeps: a lone CR (or two), which the generator reads as part of
// the cell, as a line ends at an LF; a TAB, other C0 controls, DEL and NUL,
// which it reads as any other character. Saved padded and compact, the row
// gives the generator the same texts (and the same skill bases, weapon,
// armour and spell values), and a second open-and-save gives the same bytes.
TEST(RuleforgeOpenSave, ControlCharactersInACellKeepWhatTheGeneratorReads) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  // Rows in the forms the writer writes, and the columns (from 1) whose
  // texts the editor keeps.
  struct TRowCase {
    const char* row;
    std::vector<int> columns;
  };
  const TRowCase rows[] = {
      {"1|12|3|Climbing|{ (STR + AGL + AGL) / 3 }|NAD+2, HIR+1|||", {4, 5, 6}},
      {"1|13|;note|Jumping|{ 40 }||||", {3, 5}},
      {"2|1|;dagger|1.0|11|1,2|3|1,2,3|5", {3, 4, 5, 6, 7, 8, 9}},
      {"3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|||||", {4}},
      {"4|1|;cap|1.5|20||||", {3, 4, 5}},
      {"5|40|1|Name|f|t|r|d|e", {4, 5, 6, 7, 8, 9}},
      {"5|41|;note|Other|{ML}|t|r|d|e", {3}},
      {"6|70|2|Ward|chant|t|r|d|e", {4, 5, 6, 7, 8, 9}},
  };
  const std::string characters[] = {"\r", "\r\r", "\t", "\x01", "\x1F", "\x7F",
                                    std::string(1, '\0')};
  const std::string original = dir / "original.add", first = dir / "first.add";
  for (const TRowCase& rowCase : rows)
    for (int column : rowCase.columns)
      for (const std::string& character : characters)
        for (int at = 0; at < 3; ++at)
          for (bool compact : {false, true}) {
            std::vector<std::string> columns = Columns(rowCase.row);
            std::string& cell = columns[static_cast<std::size_t>(column - 1)];
            cell.insert(at == 0 ? 0 : at == 1 ? cell.size() / 2 : cell.size(), character);
            const std::string row = Joined(columns);
            SCOPED_TRACE(Visible(row) + (compact ? " (compact)" : ""));
            WriteText(original, row + "\r\n");
            const std::vector<std::string> before = GeneratorRows(original);
            const std::string factsBefore = AddonFacts(original);
            // A limit below any file's size: the writer's most compact text.
            auto saveText = [compact](TAddonPages& pages) {
              if (compact) SetDataFileLimit(1);
              const std::string text = AddonFileText(pages);
              SetDataFileLimit(kMaxDataFileSize);
              return text;
            };
            TAddonPages pages;
            LoadAddonFile(original, pages);
            const std::string text = saveText(pages);
            WriteText(first, text);
            // The compact text writes the stat formula without its blanks.
            if (!compact) {
              EXPECT_EQ(GeneratorRows(first), before);
            }
            EXPECT_EQ(AddonFacts(first), factsBefore);
            TAddonPages again;
            LoadAddonFile(first, again);
            const std::string second = saveText(again);
            EXPECT_TRUE(second == text) << Visible(second) << "\n" << Visible(text);
          }
}
