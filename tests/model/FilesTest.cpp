// New files written beside others: the free name, no replacement, nothing
// half-written left behind; the file-system queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "model/Cp1252.h"
#include "model/Files.h"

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

TEST(DiskQueries, AnswerForAFolderAndFailForAMissingOne) {
  ScratchDir dir;
  EXPECT_GT(FreeDiskSpaceOf(dir.str()), 0);
  EXPECT_GT(AllocationUnitOf(dir.str()), 0);
  EXPECT_EQ(FreeDiskSpaceOf(dir / "missing"), -1);
  EXPECT_EQ(AllocationUnitOf(dir / "missing"), 0);
}

TEST(Cp1252, UpperCaseCoversTheAccentedLetters) {
  EXPECT_EQ(UpperCaseCp1252("anna"), "ANNA");
  EXPECT_EQ(UpperCaseCp1252("\xe9t\xe9 \xff \x9a\x9c\x9e \xf7 \xdf"),
            "\xc9T\xc9 \x9f \x8a\x8c\x8e \xf7 \xdf");
  EXPECT_EQ(UpperCaseCp1252("123 ?!"), "123 ?!");
}
