// New files written beside others under a free name, never replacing one;
// the file-system queries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "files/AtomicSave.h"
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
  // A folder removed meanwhile: the file system that held it is synced.
  EXPECT_TRUE(SyncFileSystem(dir / "missing/folder/"));
  EXPECT_FALSE(SyncFileSystem(""));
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

namespace {
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Unnamed files fail while it lives, as on a file system without them.
struct NoUnnamedFiles {
  NoUnnamedFiles() { SetUnnamedFilesForTesting(false); }
  ~NoUnnamedFiles() { SetUnnamedFilesForTesting(true); }
};
}  // namespace

// Where the file system makes no unnamed files, a new file is written under
// a temporary name first: a writer killed half way leaves it behind. The
// next save in that folder removes such leftovers of this program, but
// never one a running writer holds (its lock), nor anything of another
// pattern, another kind or with another name.
TEST(NewFiles, LeftoversOfKilledWritersAreRemovedByTheNextSave) {
  NoUnnamedFiles noUnnamed;
  ScratchDir dir;
  EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "whole"), dir / "Tom.vesk");
  EXPECT_EQ(Names(dir.str()), std::vector<std::string>{"Tom.vesk"});

  // Writers killed at some point of a write.
  for (int i = 0; i < 20; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) WriteNewFileAtomic(dir.str(), "Kid", ".vesk", std::string(1 << 20, 'k'));
    }
    ::usleep(static_cast<useconds_t>(300 + (i * 997) % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  const auto planted = [&](const std::string& name) {
    std::ofstream(dir / name) << "x";
    return dir / name;
  };
  planted(".Ann.vesk.Ab12Cd");  // a killed writer's
  // A running writer's: its lock is held.
  const int held = ::open(planted(".Bob.vesk.Zz99Yy").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Not of this program's pattern, or no leftover of it.
  const std::vector<std::string> kept = {
      ".Bob.vesk.Zz99Yy", ".Cid.vesk.part", ".Eve.vesk.Ab12C", ".Fay.vesk.Qq11Qq",
      ".Gus.vesk.Aa00Aa", ".notes.txt.Ab12Cd", ".vesk.Ab12Cd",     "Dan.vesk.Ab12Cd",
      "Tom.vesk",         "notes.txt"};
  for (const char* name : {".Cid.vesk.part", ".Eve.vesk.Ab12C", ".notes.txt.Ab12Cd",
                           ".vesk.Ab12Cd", "Dan.vesk.Ab12Cd", "notes.txt"})
    planted(name);
  ASSERT_EQ(::link((dir / "notes.txt").c_str(), (dir / ".Fay.vesk.Qq11Qq").c_str()), 0);
  fs::create_directories(dir / ".Gus.vesk.Aa00Aa");

  WriteFileAtomic(dir / "Tom.vesk", "saved");
  std::vector<std::string> names = Names(dir.str());
  // The killed writers' whole files stay.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return n.rfind("Kid", 0) == 0; }),
              names.end());
  EXPECT_EQ(names, kept);
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "saved");
  ::close(held);  // that writer is gone now too
  RemoveLeftoverNewFiles(dir.str(), ".vesk");
  EXPECT_FALSE(fs::exists(dir / ".Bob.vesk.Zz99Yy"));
  EXPECT_TRUE(fs::exists(dir / ".Fay.vesk.Qq11Qq"));
}

// New files made while another thread sweeps the folder again and again
// are never taken for leftovers: each is written whole under its name.
TEST(NewFiles, ASweepNeverTakesAFileBeingWritten) {
  NoUnnamedFiles noUnnamed;
  ScratchDir dir;
  std::atomic<bool> writing{true};
  std::thread sweeper([&] {
    while (writing.load()) RemoveLeftoverNewFiles(dir.str(), ".vesk");
  });
  const std::string data(20000, 'd');
  for (int i = 0; i < 300; ++i)
    EXPECT_NO_THROW(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", data)) << i;
  writing = false;
  sweeper.join();
  const std::vector<std::string> names = Names(dir.str());
  EXPECT_EQ(names.size(), 300u);
  for (const std::string& name : names) {
    EXPECT_NE(name[0], '.') << name;
    EXPECT_EQ(ReadWholeFile(dir / name), data) << name;
  }
}
