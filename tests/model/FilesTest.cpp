// Saving through WriteFileAtomic: what a save replaces keeps its permission
// bits and its symbolic link, interrupted saves leave at most one temporary
// file per target, and the line reader of the data files; new files written
// beside others under a free name, never replacing one; the file-system
// queries.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "model/Cp1252.h"
#include "model/Files.h"

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::vector<std::string> Names(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(WriteFileAtomic, AReplacedFileKeepsItsPermissionBits) {
  ScratchDir dir;
  const std::string path = dir / "Tom.vesk";
  for (mode_t mode : {0600, 0640, 0644, 0444, 0660}) {
    WriteFileAtomic(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    WriteFileAtomic(path, "new");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(ReadWholeFile(path), "new");
    ::chmod(path.c_str(), 0644);
  }
  // A new file gets the usual bits of a new file.
  const mode_t mask = ::umask(022);
  WriteFileAtomic(dir / "New.vesk", "x");
  EXPECT_EQ(ModeOf(dir / "New.vesk"), 0644u);
  ::umask(mask);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"New.vesk", "Tom.vesk"}));
}

TEST(WriteFileAtomic, ASymbolicLinkIsWrittenThrough) {
  ScratchDir dir;
  fs::create_directories(dir / "elsewhere");
  const std::string real = dir / "elsewhere/VeskGen.cfg";
  WriteFileAtomic(real, "old");
  ::chmod(real.c_str(), 0600);
  struct Case {
    const char* link;
    std::string to;  // what the link holds
  } cases[] = {
      {"absolute.cfg", real},
      {"relative.cfg", "elsewhere/VeskGen.cfg"},
      {"chained.cfg", "absolute.cfg"},  // a link to a link
  };
  for (const Case& k : cases) {
    const std::string link = dir / k.link;
    fs::create_symlink(k.to, link);
    WriteFileAtomic(link, std::string("through ") + k.link);
    EXPECT_TRUE(fs::is_symlink(link)) << k.link;
    EXPECT_EQ(ReadWholeFile(real), std::string("through ") + k.link);
    EXPECT_EQ(ModeOf(real), 0600u);
  }
  // A link whose file does not exist yet: the file is made where it points.
  fs::create_symlink("elsewhere/Later.cfg", dir / "dangling.cfg");
  WriteFileAtomic(dir / "dangling.cfg", "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.cfg"));
  EXPECT_EQ(ReadWholeFile(dir / "elsewhere/Later.cfg"), "made");
  // Nothing else is left in either folder.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"absolute.cfg", "chained.cfg", "dangling.cfg",
                                                  "elsewhere", "relative.cfg"}));
  std::vector<std::string> inside;
  for (const auto& e : fs::directory_iterator(dir / "elsewhere"))
    inside.push_back(e.path().filename());
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (std::vector<std::string>{"Later.cfg", "VeskGen.cfg"}));
}

// What a killed save leaves (its temporary file) is taken over by the next
// save of the same target; a temporary name that is a link is never followed.
TEST(WriteFileAtomic, LeftoversOfInterruptedSavesAreTakenOver) {
  ScratchDir dir;
  const std::string path = dir / "Tom.vesk";
  WriteFileAtomic(dir / ".Tom.vesk.part", "half a record");  // as a killed save leaves it
  WriteFileAtomic(path, "whole");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom.vesk"}));
  EXPECT_EQ(ReadWholeFile(path), "whole");

  // A planted link in place of the temporary file: its target is untouched.
  WriteFileAtomic(dir / "victim", "keep");
  fs::create_symlink(dir / "victim", dir / ".Tom.vesk.part");
  WriteFileAtomic(path, "again");
  EXPECT_EQ(ReadWholeFile(path), "again");
  EXPECT_EQ(ReadWholeFile(dir / "victim"), "keep");
}

TEST(WriteFileAtomic, KilledSavesLeaveAtMostOneTemporaryFile) {
  ScratchDir dir;
  const std::string path = dir / "Tom.vesk";
  const std::string data(1 << 20, 'x');
  for (int i = 0; i < 60; ++i) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteFileAtomic(path, data);  // killed at some point of a save
    }
    ::usleep(static_cast<useconds_t>(200 + (i * 997) % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_LE(Names(dir).size(), 2u) << i;  // the file and at most one temporary file
  }
  WriteFileAtomic(path, "last");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom.vesk"}));
  EXPECT_EQ(ReadWholeFile(path), "last");
}

// Two processes saving the same target at once never mix their bytes.
TEST(WriteFileAtomic, TwoWritersOfOneTargetNeverMix) {
  ScratchDir dir;
  const std::string path = dir / "Tom.vesk";
  const std::string a(300000, 'a'), b(200000, 'b');
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < 200; ++i) WriteFileAtomic(path, a);
    ::_exit(0);
  }
  for (int i = 0; i < 200; ++i) {
    WriteFileAtomic(path, b);
    const std::string now = ReadWholeFile(path);
    ASSERT_TRUE(now == a || now == b) << now.size();
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom.vesk"}));
}

TEST(TLineReader, LinesAsTheTextReadersSplitThem) {
  ScratchDir dir;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb\r", {"a\r", "b"}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const Case& k : cases) {
    WriteFileAtomic(dir / "t.txt", k.text);
    TLineReader reader(dir / "t.txt", kMaxDataFileSize);
    EXPECT_FALSE(reader.TooLarge());
    std::vector<std::string> got;
    std::string line;
    while (reader.Next(line)) got.push_back(line);
    EXPECT_EQ(got, k.lines);
    EXPECT_FALSE(reader.Next(line));
    // The text in memory gives the same lines, and so does SplitLines.
    std::vector<std::string> fromText, split;
    TTextLines text(k.text);
    while (text.Next(line)) fromText.push_back(line);
    EXPECT_EQ(fromText, k.lines);
    SplitLines(k.text, split);
    EXPECT_EQ(split, k.lines);
  }
  EXPECT_THROW(TLineReader(dir / "missing.txt", kMaxDataFileSize), std::runtime_error);
  WriteFileAtomic(dir / "t.txt", "12345\n");
  TLineReader small(dir / "t.txt", 5);
  EXPECT_TRUE(small.TooLarge());
  std::string line;
  EXPECT_FALSE(small.Next(line));
}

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
