// New files written beside others under a free name, never replacing one;
// the file-system queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "files/DiskSpace.h"
#include "files/NewFiles.h"
#include "files/TextLines.h"

namespace fs = std::filesystem;

TEST(NewFiles, TakeTheFirstFreeNameAndNeverReplaceOne) {
  ScratchDir dir;
  std::ofstream(dir / "Tom.vesk") << "old";
  EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "one"), dir / "Tom (2).vesk");
  EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "two"), dir / "Tom (3).vesk");
  EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Ann", ".vesk", "three"), dir / "Ann.vesk");
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "old");
  EXPECT_EQ(ReadWholeFile(dir / "Tom (2).vesk"), "one");
  EXPECT_EQ(ReadWholeFile(dir / "Tom (3).vesk"), "two");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.str())) {
    ++files;
    EXPECT_NE(e.path().filename().string()[0], '.');  // no temporary file left
  }
  EXPECT_EQ(files, 4);
  EXPECT_TRUE(SyncFileSystem(dir.str()));
  EXPECT_FALSE(SyncFileSystem(dir / "missing"));
}

TEST(NewFiles, AFolderThatIsMissingFailsWithoutLeavingAnything) {
  ScratchDir dir;
  EXPECT_THROW(WriteNewFileAtomic(dir / "missing/", "Tom", ".vesk", "x"), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(dir.str()));
}

// Files written ahead are named later, in the order they are named (not
// written), under the same free names as new files; one never named, or
// whose folder went away, leaves nothing behind.
TEST(NewFiles, WrittenAheadTakeTheirNamesWhenLinked) {
  ScratchDir dir;
  std::ofstream(dir / "Tom.vesk") << "old";
  TUnnamedFile first = TUnnamedFile::Write(dir.str(), "one");
  TUnnamedFile second = TUnnamedFile::Write(dir.str(), "two");
  TUnnamedFile dropped = TUnnamedFile::Write(dir.str(), "three");
  ASSERT_TRUE(first && second && dropped);
  EXPECT_EQ(fs::directory_iterator(dir.str())->path().filename(), "Tom.vesk");  // nothing named yet
  EXPECT_EQ(second.Link(dir.str(), "Tom", ".vesk"), dir / "Tom (2).vesk");
  EXPECT_EQ(first.Link(dir.str(), "Tom", ".vesk"), dir / "Tom (3).vesk");
  EXPECT_FALSE(first);  // closed once named
  EXPECT_EQ(first.Link(dir.str(), "Tom", ".vesk"), std::nullopt);
  dropped = TUnnamedFile();
  EXPECT_EQ(ReadWholeFile(dir / "Tom (2).vesk"), "two");
  EXPECT_EQ(ReadWholeFile(dir / "Tom (3).vesk"), "one");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.str()), fs::directory_iterator()), 3);

  // No folder to write into: nothing written, and nothing to name.
  TUnnamedFile missing = TUnnamedFile::Write(dir / "missing/", "x");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Link(dir / "missing/", "Tom", ".vesk"), std::nullopt);
  // The folder removed between writing and naming: the naming fails, saying
  // which name it could not give.
  fs::create_directories(dir / "gone");
  TUnnamedFile orphan = TUnnamedFile::Write(dir / "gone/", "four");
  ASSERT_TRUE(orphan);
  fs::remove_all(dir / "gone");
  try {
    orphan.Link(dir / "gone/", "Ann", ".vesk");
    ADD_FAILURE() << "named in a folder that is gone";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "gone/Ann.vesk"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(orphan);
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(DiskQueries, AnswerForAFolderAndFailForAMissingOne) {
  ScratchDir dir;
  EXPECT_GT(FreeDiskSpaceOf(dir.str()), 0);
  EXPECT_GT(AllocationUnitOf(dir.str()), 0);
  EXPECT_EQ(FreeDiskSpaceOf(dir / "missing"), -1);
  EXPECT_EQ(AllocationUnitOf(dir / "missing"), 0);
}
