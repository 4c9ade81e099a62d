// A file of the largest size both programs read, whose rows would pass that
// size padded, and even unpadded with the blanks the editor puts into
// formulas and sunsign lists: the editor opens it, saves it unchanged into
// the same bytes, and both readers read what it saved with every row; a save
// that would pass the size is refused saying by how much and what the bytes
// are, one that does not is made. The limit is lowered for the test, so the
// files are small.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/AddonRows.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

// A file of exactly size bytes as the writer writes it at its most compact,
// as another program may write it: rows of every kind in the writer's
// order, no line of its own, formulas, sunsign lists and armour values
// without blanks, most of the bytes in spell rows of a few hundred
// characters; the last row's text fills it up. rows: how many rows it holds.
std::string CompactFile(std::size_t size, std::size_t& rows) {
  std::string text = "; a large file\r\n";
  text.reserve(size);
  rows = 0;
  auto row = [&text, &rows](const std::string& line) {
    text += line;
    text += "\r\n";
    ++rows;
  };
  for (int number : {1, 12, 51, 75, 101, 136, 251, 274, 351, 422, 551, 617, 751, 767})
    row("1|" + std::to_string(number) + "|3|Skill " + std::to_string(number) +
        "|{(STR+DEX+AGL)/3}|LAD+3,MAS+1|||");
  for (int number = 1; number <= 53; ++number)
    row("2|" + std::to_string(number) + "|;Weapon|4.5|12|3,2|-10|4,6,3|100");
  row("3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|||||");
  for (int number = 1; number <= 63; ++number)
    row("4|" + std::to_string(number) + "|;Piece|2.5|60||||");
  const std::string last = "6|1650|2|Filler|{RSI+SI}|1 min|10 ft|1 hour|";
  std::string explanation;
  for (int i = 0; explanation.size() < 300; ++i)
    explanation += (i ? " " : "") + std::string("word") + std::to_string(i);
  const std::size_t perNumber = size / 250000 + 1;  // the spell numbers stay within 1..750
  for (std::size_t i = 0; text.size() + 400 + last.size() < size; ++i)
    row("5|" + std::to_string(1 + i / perNumber) + "|3|Spell " + std::to_string(i) +
        "|{(15-SI)*0.5}|1 min|{ML*2} ft|{LVL} hours|" + explanation);
  row(last + std::string(size - text.size() - last.size() - 2, 'x'));
  return text;
}

std::size_t PageRows(const TAddonPages& pages) {
  std::size_t rows = pages.weapons.size() + pages.armourPieces.size() + pages.spells.size() +
                     pages.incantations.size() + 1;  // the armour values
  for (const TPageRows& skills : pages.skills) rows += skills.size();
  return rows;
}

}  // namespace

// The limit lowered from 64 MB, for the same files at a thirty-second of the
// size (both readers and the writer use the one limit).
constexpr std::int64_t kLimit = kMaxDataFileSize / 32;

TEST(RuleforgeLargeFile, AFileBothProgramsReadIsSavedUnchangedAndReadWhole) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  SetDataFileLimit(kLimit);
  const std::string path = dir / "large.add", copy = dir / "copy.add";
  std::size_t rows = 0;
  const std::string text = CompactFile(static_cast<std::size_t>(kLimit), rows);
  ASSERT_EQ(text.size(), static_cast<std::size_t>(kLimit));
  WriteFileAtomic(path, text);

  TAddonPages pages;
  const TLoadResult opened = LoadAddonFile(path, pages);
  ASSERT_TRUE(opened.found);
  ASSERT_EQ(PageRows(pages), rows);
  // Padded, with the writer's own lines, or with its blanks in the skill
  // rows' formulas and sunsign lists, it would pass the limit.
  SaveAddonFile(copy, pages);
  ASSERT_TRUE(ReadWholeFile(copy) == text);
  TAddonPages again;
  const TLoadResult reopened = LoadAddonFile(copy, again);
  EXPECT_EQ(reopened.skipped, 0);
  EXPECT_EQ(PageRows(again), rows);
  ReadAddonFile(copy);
  EXPECT_EQ(AddonRows.size(), rows);
  EXPECT_TRUE(messages.shown.empty());

  // One byte more is more than either program reads: refused, the file kept.
  TPageRow& spell = pages.spells[0];
  spell.SetCell(kMagicName, std::string(spell.Cell(kMagicName)) + "!");
  try {
    SaveAddonFile(copy, pages);
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("larger than 2 MB"), std::string::npos) << message;
    EXPECT_NE(message.find("1 byte too large: delete rows"), std::string::npos) << message;
    // What it would take, of rows and of comment lines ("; a large file").
    EXPECT_NE(message.find("it would take 2.1 MB, of which its rows take 2.0 MB and its comment "
                           "lines 16 bytes"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("or move rows into another addon file"), std::string::npos) << message;
  }
  EXPECT_TRUE(ReadWholeFile(copy) == text);
  // Written anyway, neither reader takes it.
  const std::string over = dir / "over.add";
  WriteFileAtomic(over, text + ";");
  EXPECT_THROW(LoadAddonFile(over, again), std::runtime_error);
  ReadAddonFile(over);
  EXPECT_TRUE(AddonRows.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].second.find("larger than 2 MB"), std::string::npos);
  // A shorter name instead is saved, and read whole.
  spell.SetCell(kMagicName, "S");
  SaveAddonFile(copy, pages);
  EXPECT_EQ(std::filesystem::file_size(copy), text.size() - 6);
  ReadAddonFile(copy);
  EXPECT_EQ(AddonRows.size(), rows);
}

// The same file with its lines ended by LF alone, filled up to the limit:
// both programs read it, but the editor ends every line in CR LF, so its
// save would pass the limit by one byte a line. Refused, the message saying
// so with the sizes; the file is kept.
TEST(RuleforgeLargeFile, AFileOfLineFeedsAtTheLimitIsRefusedSayingWhatGrowsIt) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  SetDataFileLimit(kLimit);
  std::size_t rows = 0;
  std::string text = CompactFile(static_cast<std::size_t>(kLimit), rows);
  std::string lf;
  std::size_t lines = 0;
  for (std::size_t at = 0, next; at < text.size(); at = next + 2, ++lines) {
    next = text.find("\r\n", at);
    lf.append(text, at, next - at).append("\n");
  }
  lf.insert(lf.size() - 1, lines, 'x');  // the last row's text fills it up again
  ASSERT_EQ(lf.size(), static_cast<std::size_t>(kLimit));
  const std::string path = dir / "lf.add";
  WriteFileAtomic(path, lf);
  ReadAddonFile(path);
  EXPECT_EQ(AddonRows.size(), rows);

  TAddonPages pages;
  ASSERT_TRUE(LoadAddonFile(path, pages).found);
  ASSERT_EQ(PageRows(pages), rows);
  try {
    SaveAddonFile(path, pages);
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("each line ends in CR LF"), std::string::npos) << message;
    EXPECT_NE(message.find("its comment lines 16 bytes"), std::string::npos) << message;
    const std::string excess = std::to_string((lines + 1023) / 1024) + " KB too large";
    EXPECT_NE(message.find(excess), std::string::npos) << message;
  }
  EXPECT_TRUE(ReadWholeFile(path) == lf);
  EXPECT_TRUE(messages.shown.empty());
}

// A file of LF line ends at the limit whose stat formulas are written with
// blanks, of names that are not all stat names: its most compact save keeps
// those blanks (without them the generator would read other numbers) and
// ends each line in CR LF, so it is refused; the message tells what that
// save left out and what it kept.
TEST(RuleforgeLargeFile, TheRefusalTellsWhatTheCompactSaveLeftOutAndKept) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  std::string text = "; formulas as typed\n";
  for (int number = 1; number <= 50; ++number)
    text += "1|" + std::to_string(number) + "|3|Skill|{ (STR + AGLSTR + AGL) / 3 }||||\n";
  SetDataFileLimit(static_cast<std::int64_t>(text.size()));
  const std::string path = dir / "typed.add";
  WriteFileAtomic(path, text);
  TAddonPages pages;
  ASSERT_TRUE(LoadAddonFile(path, pages).found);
  ASSERT_EQ(pages.skills[0].size(), 50u);
  try {
    SaveAddonFile(path, pages);
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(
                  "even written as compactly as the editor can write it without changing what "
                  "the generator reads (its columns not lined up with blanks, without the notes "
                  "and headers the editor writes, and without the blanks of the armour values, of "
                  "the sunsign lists in the editor's form (\"NAD+2,HIR+1\") and of the stat "
                  "formulas whose three names are stat names (\"{(STR+AGL+AGL)/3}\"); every other "
                  "formula and sunsign list is written as it stands, blanks and all; each line "
                  "ends in CR LF): it would take"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("51 bytes too large"), std::string::npos) << message;
  }
  EXPECT_TRUE(ReadWholeFile(path) == text);
}
