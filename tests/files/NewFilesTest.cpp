// New files written beside others under a free name, never replacing one;
// the file-system queries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FileSystemShapes.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/DiskSpace.h"
#include "files/NewFiles.h"
#include "files/TemporaryFiles.h"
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
  planted(".Ann.vesk.veskgen-new-Ab12Cd");  // a killed writer's
  // A running writer's: its lock is held.
  const int held = ::open(planted(".Bob.vesk.veskgen-new-Zz99Yy").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Not of this program's pattern, or no leftover of it.
  const std::vector<std::string> kept = {".Bob.vesk.veskgen-new-Zz99Yy",
                                         ".Cid.vesk.part",
                                         ".Eve.vesk.veskgen-new-Ab12C",
                                         ".Fay.vesk.veskgen-new-Qq11Qq",
                                         ".Gus.vesk.veskgen-new-Aa00Aa",
                                         ".Hal.vesk.Ab12Cd",
                                         ".notes.txt.veskgen-new-Ab12Cd",
                                         ".vesk.veskgen-new-Ab12Cd",
                                         "Dan.vesk.veskgen-new-Ab12Cd",
                                         "Tom.vesk",
                                         "notes.txt"};
  for (const char* name : {".Cid.vesk.part", ".Eve.vesk.veskgen-new-Ab12C", ".Hal.vesk.Ab12Cd",
                           ".notes.txt.veskgen-new-Ab12Cd", ".vesk.veskgen-new-Ab12Cd",
                           "Dan.vesk.veskgen-new-Ab12Cd", "notes.txt"})
    planted(name);
  ASSERT_EQ(::link((dir / "notes.txt").c_str(), (dir / ".Fay.vesk.veskgen-new-Qq11Qq").c_str()), 0);
  fs::create_directories(dir / ".Gus.vesk.veskgen-new-Aa00Aa");

  WriteFileAtomic(dir / "Tom.vesk", "saved");
  std::vector<std::string> names = Names(dir.str());
  // The killed writers' whole files stay.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return n.rfind("Kid", 0) == 0; }),
              names.end());
  EXPECT_EQ(names, kept);
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "saved");
  ::close(held);  // that writer is gone now too
  temporary_files::RemoveLeftovers(dir.str(), ".vesk");
  EXPECT_FALSE(fs::exists(dir / ".Bob.vesk.veskgen-new-Zz99Yy"));
  EXPECT_TRUE(fs::exists(dir / ".Fay.vesk.veskgen-new-Qq11Qq"));
}

// New files made while another thread sweeps the folder again and again
// are never taken for leftovers: each is written whole under its name.
TEST(NewFiles, ASweepNeverTakesAFileBeingWritten) {
  NoUnnamedFiles noUnnamed;
  ScratchDir dir;
  std::atomic<bool> writing{true};
  std::thread sweeper([&] {
    while (writing.load()) temporary_files::RemoveLeftovers(dir.str(), ".vesk");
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

// Writers killed at any point leave, once the next sweep of the folder has
// run (the next batch there), only whole files under the names they gave
// and nothing else, on every shape of file system: no empty file under a
// character's name (FAT: the name is held by an empty file before the data
// is renamed over it), no temporary name left as a second link of a file
// (FUSE: the data is linked in, then its temporary name removed). The next
// file then takes the first name no whole file has.
TEST(NewFiles, KilledWritersLeaveWholeFilesOrNothingOnEveryFileSystem) {
  const std::string data(17352, 'k');
  for (const TFileSystemShape& shape : kFileSystemShapes) {
    SCOPED_TRACE(shape.Name);
    const TFileSystemShapeSet set(shape);
    ScratchDir dir;
    for (int i = 0; i < 25; ++i) {
      int started[2];
      ASSERT_EQ(::pipe(started), 0);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(started[0]);
        WriteNewFileAtomic(dir.str(), "Kid", ".vesk", data);
        if (::write(started[1], "w", 1) != 1) ::_exit(1);
        for (;;) WriteNewFileAtomic(dir.str(), "Kid", ".vesk", data);
      }
      // Killed at some point of its writing, however long it took to start.
      ::close(started[1]);
      char byte = 0;
      EXPECT_EQ(::read(started[0], &byte, 1), 1);
      ::close(started[0]);
      ::usleep(static_cast<useconds_t>((i * 997) % 3000));
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      temporary_files::RemoveLeftovers(dir.str(), ".vesk");
      for (const std::string& name : Names(dir.str())) {
        EXPECT_NE(name[0], '.') << i << ": " << name;
        EXPECT_EQ(fs::file_size(dir / name), data.size()) << i << ": " << name;
      }
    }
    const std::size_t files = Names(dir.str()).size();
    EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Kid", ".vesk", data),
              dir / ("Kid (" + std::to_string(files + 1) + ").vesk"));
  }
}

// A writer killed at the worst moment: its file's name taken (by a hard
// link, or by the empty file that holds it on FAT) while its temporary file
// still has its own name. The next sweep leaves the whole file, or nothing,
// under the name, and nothing else; the name is free again where it held
// nothing. Both the first file of a writer and a later one (which writes
// straight into a temporary file naming the name it will hold).
TEST(NewFiles, AWriterKilledOnceItsNameIsTakenLeavesTheWholeFileOrNothing) {
  const std::string data(17352, 'k');
  for (const TFileSystemShape& shape : {kFileSystemShapes[2], kFileSystemShapes[3]}) {
    for (const int before : {0, 1}) {
      SCOPED_TRACE(std::string(shape.Name) + ", after " + std::to_string(before) + " files");
      const TFileSystemShapeSet set(shape);
      ScratchDir dir;
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int i = 0; i < before; ++i) WriteNewFileAtomic(dir.str(), "Kid", ".vesk", data);
        SetNameTakenForTesting([](const std::string&) { ::_exit(0); });
        WriteNewFileAtomic(dir.str(), "Kid", ".vesk", data);
        ::_exit(1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      const std::string taken = before == 0 ? "Kid.vesk" : "Kid (2).vesk";
      std::vector<std::string> left = Names(dir.str());
      ASSERT_EQ(left.size(), before + 2u);  // the name taken and the temporary file
      EXPECT_EQ(fs::file_size(dir / taken), shape.HardLinks ? data.size() : 0u);
      temporary_files::RemoveLeftovers(dir.str(), ".vesk");
      std::vector<std::string> expected;
      if (before == 1) expected.push_back("Kid.vesk");
      if (shape.HardLinks) expected.push_back(taken);  // whole: the link was made
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Names(dir.str()), expected);
      for (const std::string& name : Names(dir.str()))
        EXPECT_EQ(ReadWholeFile(dir / name), data) << name;
    }
  }
}

namespace {
// The writer held where its name is taken: it says so on g_taken and goes
// on once a byte comes on g_goOn.
int g_taken[2], g_goOn[2];
void HoldWhereTheNameIsTaken(const std::string&) {
  char byte = 0;
  if (::write(g_taken[1], "t", 1) != 1 || ::read(g_goOn[0], &byte, 1) != 1) ::_exit(2);
}
}  // namespace

// A writer on FAT holds its name with an empty file until it renames its
// data over it. A sweep meanwhile (another program's first save, a batch
// making its folder) that finds a killed writer's naming file for the same
// name leaves that file, which the writer holds; another writer of the same
// name then takes the next name, and neither character is lost.
TEST(NewFiles, ASweepLeavesTheNameARunningWriterHolds) {
  const TFileSystemShapeSet fat(kFileSystemShapes[3]);
  ScratchDir dir;
  ASSERT_EQ(::pipe(g_taken), 0);
  ASSERT_EQ(::pipe(g_goOn), 0);
  int told[2];
  ASSERT_EQ(::pipe(told), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetNameTakenForTesting(HoldWhereTheNameIsTaken);
    const std::string path = WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "first");
    ::_exit(::write(told[1], path.data(), path.size()) == ssize_t(path.size()) ? 0 : 1);
  }
  ::close(told[1]);
  char byte = 0;
  ASSERT_EQ(::read(g_taken[0], &byte, 1), 1);
  ASSERT_EQ(fs::file_size(dir / "Tom.vesk"), 0u);  // the name held, the data not there yet
  std::ofstream(dir / ".Tom.vesk.veskgen-naming-Ab12Cd") << "left by a killed writer";
  temporary_files::RemoveLeftovers(dir.str(), ".vesk");
  EXPECT_FALSE(fs::exists(dir / ".Tom.vesk.veskgen-naming-Ab12Cd"));
  EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "second"), dir / "Tom (2).vesk");
  ASSERT_EQ(::write(g_goOn[1], "g", 1), 1);
  std::string path;
  char buffer[512];
  for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) path.append(buffer, n);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (const int fd : {g_taken[0], g_taken[1], g_goOn[0], g_goOn[1], told[0]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(path, dir / "Tom.vesk");
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "first");
  EXPECT_EQ(ReadWholeFile(dir / "Tom (2).vesk"), "second");
  EXPECT_EQ(Names(dir.str()), (std::vector<std::string>{"Tom (2).vesk", "Tom.vesk"}));
}

// What the sweep removes of writers killed half way: a temporary name of
// new files that is a second link of the file it was written for (stem.vesk,
// stem (n).vesk); an empty file with one name beside the naming file that
// names it, unless a running writer holds it; the temporary files of saves
// of any file, the one of a target and fresh ones. A temporary name linked
// to anything else, the file that holds data or more names, names without
// the mark and whatever a running writer holds stay.
TEST(NewFiles, TheSweepRemovesWhatKilledWritersLeftAndNothingElse) {
  ScratchDir dir;
  const auto put = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
  };
  const auto link = [&](const std::string& file, const std::string& name) {
    ASSERT_EQ(::link((dir / file).c_str(), (dir / name).c_str()), 0) << name;
  };
  std::vector<int> held;  // the locks of running writers
  const auto hold = [&](const std::string& name) {
    const int fd = ::open((dir / name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::flock(fd, LOCK_EX), 0) << name;
    held.push_back(fd);
  };
  for (const char* file : {"Tom.vesk", "Tom (3).vesk", "Tommy.vesk", "Tom (x).vesk", "notes.txt"})
    put(file, file);
  link("Tom.vesk", ".Tom.vesk.veskgen-new-Ab12Cd");      // goes
  link("Tom (3).vesk", ".Tom.vesk.veskgen-new-Cd34Ef");  // goes
  link("Tommy.vesk", ".Tom.vesk.veskgen-new-Ef56Gh");
  link("Tom (x).vesk", ".Tom.vesk.veskgen-new-Gh78Ij");
  link("notes.txt", ".Tom.vesk.veskgen-new-Ij90Kl");
  put("Ann.vesk", "");
  put(".Ann.vesk.veskgen-naming-Ab12Cd", "data");  // goes with Ann.vesk
  put("Bob.vesk", "whole");
  put(".Bob.vesk.veskgen-naming-Ab12Cd", "data");  // goes
  put("Cid.vesk", "");
  put(".Cid.vesk.veskgen-new-Ab12Cd", "data");  // goes; Cid.vesk was no writer's to hold
  put("Dan.vesk", "");
  link("Dan.vesk", "Dan.link");
  put(".Dan.vesk.veskgen-naming-Ab12Cd", "data");  // goes
  put("Eve.vesk", "");
  put(".Eve.vesk.veskgen-naming-Ab12Cd", "data");
  hold(".Eve.vesk.veskgen-naming-Ab12Cd");
  put("Fay.vesk", "");
  hold("Fay.vesk");                                // a running writer holds the name
  put(".Fay.vesk.veskgen-naming-Ab12Cd", "data");  // goes: a killed writer's
  put(".Tom.vesk.veskgen-save", "half a record");  // saves killed: all go
  put(".VeskGen.cfg.veskgen-save", "");
  put(".Tom.bgnd.veskgen-save-Ab12Cd", "half a text");
  put(".Gus.vesk.veskgen-save", "being written");
  hold(".Gus.vesk.veskgen-save");
  link("notes.txt", ".notes.txt.veskgen-save");
  put(".Hal.vesk.veskgen-saved", "mine");
  put(".veskgen-save", "mine");

  temporary_files::RemoveLeftovers(dir.str(), ".vesk");
  EXPECT_EQ(
      Names(dir.str()),
      (std::vector<std::string>{".Eve.vesk.veskgen-naming-Ab12Cd", ".Gus.vesk.veskgen-save",
                                ".Hal.vesk.veskgen-saved", ".Tom.vesk.veskgen-new-Ef56Gh",
                                ".Tom.vesk.veskgen-new-Gh78Ij", ".Tom.vesk.veskgen-new-Ij90Kl",
                                ".notes.txt.veskgen-save", ".veskgen-save", "Bob.vesk", "Cid.vesk",
                                "Dan.link", "Dan.vesk", "Eve.vesk", "Fay.vesk", "Tom (3).vesk",
                                "Tom (x).vesk", "Tom.vesk", "Tommy.vesk", "notes.txt"}));
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "Tom.vesk");
  EXPECT_EQ(ReadWholeFile(dir / "Tom (3).vesk"), "Tom (3).vesk");
  EXPECT_EQ(ReadWholeFile(dir / "Bob.vesk"), "whole");
  for (const int fd : held) ::close(fd);
}

// A folder removed while a new file is made in it (on ext4 an unnamed file
// in a folder that lost its name fails with EPERM) is said to be missing;
// a folder that refuses new files (made immutable, where the file system
// allows it) still says so.
TEST(NewFiles, AFolderRemovedUnderTheWriterIsSaidToBeMissing) {
  ScratchDir dir;
  fs::create_directories(dir / "gone");
  const int gone = ::open((dir / "gone").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(gone, 0);
  fs::remove(dir / "gone");
  // The folder as the writer reached it, by the name it had.
  const std::string folder = "/proc/self/fd/" + std::to_string(gone) + "/";
  for (const TFileSystemShape& shape : kFileSystemShapes) {
    SCOPED_TRACE(shape.Name);
    const TFileSystemShapeSet set(shape);
    EXPECT_FALSE(TUnnamedFile::Write(folder, "data"));
    try {
      WriteNewFileAtomic(folder, "Tom", ".vesk", "data");
      ADD_FAILURE() << "written into a removed folder";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot create file \"" + folder + "Tom.vesk\": No such file or directory");
    }
  }
  ::close(gone);

  fs::create_directories(dir / "fixed");
  const int fixed = ::open((dir / "fixed").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fixed, 0);
  int flags = 0;
  const bool immutable = ::ioctl(fixed, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ::ioctl(fixed, FS_IOC_SETFLAGS, &flags) == 0);
  if (immutable) {
    try {
      WriteNewFileAtomic(dir / "fixed/", "Tom", ".vesk", "data");
      ADD_FAILURE() << "written into an immutable folder";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + dir / "fixed/Tom.vesk" +
                                           "\": Operation not permitted");
    }
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fixed, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fixed);
}
