// Saving through WriteFileAtomic: what a save replaces keeps its permission
// bits and its symbolic link, interrupted saves leave at most one temporary
// file per target, and the data of a save that lost the old file is kept
// where nothing of the program removes it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FailingRename.h"
#include "FileSystemShapes.h"
#include "OtherRun.h"
#include "Shortening.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/FileErrors.h"
#include "files/FileNaming.h"
#include "files/NewFiles.h"
#include "files/TemporaryFiles.h"
#include "files/TextLines.h"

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

// The sweeps for leftovers WriteFileAtomic does, by folder.
std::mutex g_sweepsMutex;
std::map<std::string, int> g_sweeps;
void CountSweep(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(g_sweepsMutex);
  ++g_sweeps[fs::path(folder).filename().string()];
}
struct SweepCount {
  SweepCount() {
    g_sweeps.clear();
    SetSweepSeenForTests(CountSweep);
  }
  ~SweepCount() { SetSweepSeenForTests(nullptr); }
  int Of(const ScratchDir& dir) {
    const std::lock_guard<std::mutex> lock(g_sweepsMutex);
    return g_sweeps[fs::path(dir / "x").parent_path().filename().string()];
  }
};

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
  WriteFileAtomic(dir / ".Tom.vesk.veskgen-save", "half a record");  // as a killed save leaves it
  WriteFileAtomic(path, "whole");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom.vesk"}));
  EXPECT_EQ(ReadWholeFile(path), "whole");

  // A planted link in place of the temporary file: its target is untouched.
  WriteFileAtomic(dir / "victim", "keep");
  fs::create_symlink(dir / "victim", dir / ".Tom.vesk.veskgen-save");
  WriteFileAtomic(path, "again");
  EXPECT_EQ(ReadWholeFile(path), "again");
  EXPECT_EQ(ReadWholeFile(dir / "victim"), "keep");
}

// A file whose name is near the file system's limit (255 bytes) is saved,
// new and over itself, although its temporary file's name would pass the
// limit: that name is cut to fit. Its leftover is taken over as any other,
// and two long names that begin alike are saved side by side.
TEST(WriteFileAtomic, ANameNearTheLimitIsSaved) {
  ScratchDir dir;
  for (const std::size_t length : {240u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 5, 'A') + ".vesk";
    const std::string path = dir / name;
    ASSERT_NO_THROW(WriteFileAtomic(path, "first"));
    ASSERT_NO_THROW(WriteFileAtomic(path, "second"));
    EXPECT_EQ(ReadWholeFile(path), "second");
    EXPECT_EQ(Names(dir), std::vector<std::string>{name});
    fs::remove(path);
  }
  // "é" across the cut: the temporary name keeps whole characters.
  const std::string a = dir / (std::string(233, 'B') + "\xc3\xa9" + std::string(13, 'a') + ".vesk");
  const std::string b = dir / (std::string(233, 'B') + "\xc3\xa9" + std::string(13, 'b') + ".vesk");
  const std::string leftover = dir / ("." + std::string(233, 'B') + ".veskgen-save");
  std::ofstream(leftover) << "half a record";  // as a killed save of either leaves it
  WriteFileAtomic(a, "Ann");
  WriteFileAtomic(b, "Bob");
  std::thread other([&] { WriteFileAtomic(a, "Ann again"); });
  WriteFileAtomic(b, "Bob again");
  other.join();
  EXPECT_EQ(ReadWholeFile(a), "Ann again");
  EXPECT_EQ(ReadWholeFile(b), "Bob again");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{fs::path(a).filename(), fs::path(b).filename()}));
}

// A save killed after writing leaves its temporary file whole. The next save
// of the target never writes into that file shortened: where a file system
// answers a shortening as done and shortens nothing, the file saved still
// holds exactly the new data. The leftover is left after the target's first
// save, so that no sweep removes it and the save itself meets it.
TEST(WriteFileAtomic, ASaveNeverReliesOnShorteningALeftover) {
  const TShorteningIgnored ignored;
  {
    ScratchDir dir;
    std::ofstream(dir / "probe") << "twelve bytes";
    const int fd = ::open((dir / "probe").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, 0), 0);
    ::close(fd);
    ASSERT_EQ(fs::file_size(dir / "probe"), 12u);  // shortening does nothing here
  }
  std::string fortyRows, fiveRows;
  for (int row = 1; row <= 40; ++row) {
    const std::string line =
        "1|" + std::to_string(row) + "|0|Skill " + std::to_string(row) + "\r\n";
    fortyRows += line;
    if (row <= 5) fiveRows += line;
  }
  struct Case {
    const char* name;
    std::string leftover, data;
  } cases[] = {
      {"Short.txt", "SAVED CONTENT THAT IS LONG", "SHORT"},
      {"Addon.add", fortyRows, fiveRows},
      {"Empty.cfg", "", "into an empty leftover"},
      {"Long.bgnd", "short", "longer than the leftover it finds"},
  };
  SweepCount sweeps;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScratchDir dir;
    const std::string path = dir / k.name;
    // The first save of a target sweeps the folder for its leftovers; the
    // next one does not, and takes the leftover over itself.
    WriteFileAtomic(path, "saved before the leftover was left");
    const int swept = sweeps.Of(dir);
    std::ofstream(dir / ("." + std::string(k.name) + ".veskgen-save")) << k.leftover;
    WriteFileAtomic(path, k.data);
    ASSERT_EQ(sweeps.Of(dir), swept);
    EXPECT_EQ(ReadWholeFile(path), k.data);
    EXPECT_EQ(Names(dir), std::vector<std::string>{k.name});
    WriteFileAtomic(path, "x");  // and over a file saved before
    EXPECT_EQ(ReadWholeFile(path), "x");
  }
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

// What is no regular file is never replaced, neither named nor behind links:
// a FIFO, a device node (both made here), a folder, a loop of links. The save
// fails naming the path; the node stays what it was and nothing is left.
TEST(WriteFileAtomic, OnlyARegularFileOrANewNameIsWrittenThroughALink) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const bool haveNode = ::mknod((dir / "null").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  fs::create_directories(dir / "folder");
  fs::create_symlink("loop.b", dir / "loop.a");
  fs::create_symlink("loop.a", dir / "loop.b");
  struct Case {
    const char* name;
    const char* linkTo;  // nullptr: the name itself is written
    bool needsNode;
  } cases[] = {
      {"fifo", nullptr, false},           {"fifo.cfg", "fifo", false},
      {"null.cfg", "null", true},         {"chained.cfg", "null.cfg", true},
      {"absolute.ini", nullptr, true},    {"folder.vesk", "folder", false},
      {"loop.a", nullptr, false},
  };
  for (const Case& k : cases) {
    if (k.needsNode && !haveNode) continue;
    const std::string path = dir / k.name;
    if (std::string(k.name) == "absolute.ini") fs::create_symlink(dir / "null", path);
    else if (k.linkTo) fs::create_symlink(k.linkTo, path);
    try {
      WriteFileAtomic(path, "settings");
      ADD_FAILURE() << k.name << " was written";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
  }
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (haveNode) {
    ASSERT_EQ(::lstat((dir / "null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  for (const auto& e : fs::directory_iterator(dir.str()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // no temporary file left
}

// Another writer holding the temporary file's lock is waited for a moment,
// then the save fails saying so and the old file stays; a temporary name
// that is no file of this user is left alone and a fresh one taken.
TEST(WriteFileAtomic, AStuckWriterFailsTheSaveInsteadOfHangingIt) {
  ScratchDir dir;
  const std::string path = dir / "Tom.vesk";
  WriteFileAtomic(path, "old");
  SetSaveLockWait(std::chrono::milliseconds(200));
  const int held = ::open((dir / ".Tom.vesk.veskgen-save").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  try {
    WriteFileAtomic(path, "new");
    ADD_FAILURE() << "saved under another writer's lock";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write \"" + path + "\": the file is being written by another program");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(ReadWholeFile(path), "old");
  ::close(held);  // the other writer ends: the next save goes through
  WriteFileAtomic(path, "new");
  EXPECT_EQ(ReadWholeFile(path), "new");
  SetSaveLockWait(std::chrono::milliseconds(5000));

  // A FIFO, or (as root) another user's file, in place of the temporary file.
  ASSERT_EQ(::mkfifo((dir / ".Tom.vesk.veskgen-save").c_str(), 0600), 0);
  WriteFileAtomic(path, "past a FIFO");
  EXPECT_EQ(ReadWholeFile(path), "past a FIFO");
  struct stat st {};
  ASSERT_EQ(::lstat((dir / ".Tom.vesk.veskgen-save").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (::geteuid() == 0) {
    const std::string theirs = dir / ".Ann.vesk.veskgen-save";
    std::ofstream(theirs) << "theirs";
    ASSERT_EQ(::chown(theirs.c_str(), 4242, 4242), 0);
    WriteFileAtomic(dir / "Ann.vesk", "mine");
    EXPECT_EQ(ReadWholeFile(dir / "Ann.vesk"), "mine");
    EXPECT_EQ(ReadWholeFile(theirs), "theirs");
    ASSERT_EQ(::lstat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
  }
}

// A failed write names the system's reason. Each case runs in a child of its
// own: a private file system that is full (where this system lets a test
// mount one), a file-size limit, a folder the user may not write.
TEST(WriteFileAtomic, AFailureNamesTheSystemsReason) {
  ScratchDir dir;
  struct Case {
    const char* reason;
    // Sets the child up; false when the case cannot be made here.
    bool (*prepare)(const std::string& folder);
  } cases[] = {
      {"No space left on device",
       [](const std::string& folder) {
         return ::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("vesk", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
       }},
      {"File too large",
       [](const std::string&) {
         ::signal(SIGXFSZ, SIG_IGN);
         struct rlimit limit {1000, 1000};
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
       }},
      {"Permission denied",
       [](const std::string& folder) {
         if (::chmod(folder.c_str(), 0555) != 0) return false;
         return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
       }},
  };
  int made = 0;
  for (const Case& k : cases) {
    const std::string folder = dir / k.reason;
    fs::create_directories(folder);
    const std::string told = RunInChild([&] {
      if (!k.prepare(folder)) return std::string("skipped\n");
      std::string lines;
      for (const bool fresh : {false, true}) {
        try {
          if (fresh) WriteNewFileAtomic(folder + "/", "Tom", ".vesk", std::string(200000, 'x'));
          else WriteFileAtomic(folder + "/Tom.vesk", std::string(200000, 'x'));
          lines += "written\n";
        } catch (const std::runtime_error& e) {
          lines.append(e.what()).append("\n");
        }
      }
      return lines;
    }).Error;
    ::chmod(folder.c_str(), 0755);
    if (told == "skipped\n") continue;
    ++made;
    std::vector<std::string> lines;
    SplitLines(told, lines);
    ASSERT_EQ(lines.size(), 2u) << k.reason << ": " << told;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.rfind("Cannot ", 0), 0u) << line;
      EXPECT_NE(line.find("Tom"), std::string::npos) << line;
      EXPECT_EQ(line.substr(line.size() - std::string(k.reason).size()), k.reason) << line;
    }
  }
  EXPECT_GE(made, 1);  // the file-size limit can be set anywhere
}

// The umask belongs to the whole process: a save of a new file never flips
// it, so a file another thread makes meanwhile gets the bits of the umask
// (never 0666), and every new file of a save gets them too.
TEST(WriteFileAtomic, NewFilesLeaveTheUmaskOfOtherThreadsAlone) {
  ScratchDir dir;
  const mode_t mask = ::umask(027);
  SetUnnamedFilesForTesting(false);  // new files under a temporary name as well
  std::atomic<bool> saving{true};
  std::atomic<int> wrongModes{0};
  std::thread other([&] {
    for (int i = 0; saving.load() || i < 200; ++i) {
      const std::string name = dir / ("other" + std::to_string(i));
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      struct stat st {};
      if (::fstat(fd, &st) != 0 || (st.st_mode & 0777) != 0640) ++wrongModes;
      ::close(fd);
      ::unlink(name.c_str());
    }
  });
  std::vector<std::string> saved;
  for (int i = 0; i < 300; ++i) {
    saved.push_back(dir / ("save" + std::to_string(i) + ".cfg"));
    WriteFileAtomic(saved.back(), "x");
    saved.push_back(WriteNewFileAtomic(dir.str(), "new", ".vesk", "y"));
  }
  saving = false;
  other.join();
  SetUnnamedFilesForTesting(true);
  const mode_t after = ::umask(mask);
  EXPECT_EQ(wrongModes.load(), 0);
  EXPECT_EQ(after, 027u);
  for (const std::string& file : saved) EXPECT_EQ(ModeOf(file), 0640u) << file;
}

// A leftover temporary file that is a hard link to another file is never
// written into (the other file would take the data): a fresh name is taken
// and the link stays as it is.
TEST(WriteFileAtomic, ALeftoverThatIsAHardLinkIsNeverTakenOver) {
  ScratchDir dir;
  std::ofstream(dir / "notes.txt") << "my notes";
  ASSERT_EQ(::link((dir / "notes.txt").c_str(), (dir / ".VeskGen.cfg.veskgen-save").c_str()), 0);
  WriteFileAtomic(dir / "VeskGen.cfg", "settings");
  EXPECT_EQ(ReadWholeFile(dir / "VeskGen.cfg"), "settings");
  EXPECT_EQ(ReadWholeFile(dir / "notes.txt"), "my notes");
  EXPECT_EQ(ReadWholeFile(dir / ".VeskGen.cfg.veskgen-save"), "my notes");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".VeskGen.cfg.veskgen-save", "VeskGen.cfg", "notes.txt"}));
}

// A file saved over keeps its owner and group where the system allows it
// (root saving in a shared folder); a user who may not give a file away
// still saves it, as the file's new owner.
TEST(WriteFileAtomic, AReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchDir dir;
  const std::string path = dir / "Shared.vesk";
  WriteFileAtomic(path, "theirs");
  ASSERT_EQ(::chown(path.c_str(), 4242, 4243), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteFileAtomic(path, "saved by root");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4243u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadWholeFile(path), "saved by root");

  // Not privileged: the owner cannot be kept, the save goes through.
  ASSERT_EQ(::chmod(dir.str().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    try {
      WriteFileAtomic(path, "saved by nobody");
    } catch (const std::exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(ReadWholeFile(path), "saved by nobody");
}

// What killed writers left in a folder (the fresh temporary names of a
// target, of new character files) is removed by the first save of the
// process there; later saves do not read the folder again, so what appears
// meanwhile is left for the next run. Another target's first save sweeps
// its own leftovers.
TEST(WriteFileAtomic, LeftoversAreSweptOncePerFolderAndTarget) {
  SweepCount sweeps;
  ScratchDir dir, other;
  const auto plant = [](const std::string& path) { std::ofstream(path) << "left"; };
  plant(dir / ".Tom.vesk.veskgen-save-Ab12Cd");
  plant(dir / ".Ann.vesk.veskgen-new-Zz99Yy");
  WriteFileAtomic(dir / "Tom.vesk", "one");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom.vesk"}));
  EXPECT_EQ(sweeps.Of(dir), 2);  // this target's names and the new files'

  plant(dir / ".Tom.vesk.veskgen-save-Cd34Ef");
  plant(dir / ".Bob.vesk.veskgen-new-Qq11Qq");
  plant(dir / ".notes.txt.veskgen-save-Xy12Zz");
  WriteFileAtomic(dir / "Tom.vesk", "two");
  EXPECT_EQ(sweeps.Of(dir), 2);
  WriteFileAtomic(dir / "notes.txt", "three");  // another target: its own only
  EXPECT_EQ(sweeps.Of(dir), 3);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{".Bob.vesk.veskgen-new-Qq11Qq", ".Tom.vesk.veskgen-save-Cd34Ef",
                                                  "Tom.vesk", "notes.txt"}));
  EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "two");

  plant(other / ".Tom.vesk.veskgen-save-Ab12Cd");
  WriteFileAtomic(other / "Tom.vesk", "four");  // another folder
  EXPECT_EQ(Names(other), std::vector<std::string>{"Tom.vesk"});
  EXPECT_EQ(sweeps.Of(other), 2);
}

// Saves on several threads into one folder sweep it once between them.
TEST(WriteFileAtomic, SavesOnSeveralThreadsSweepAFolderOnce) {
  SweepCount sweeps;
  ScratchDir dir;
  std::ofstream(dir / ".Ann.vesk.veskgen-new-Zz99Yy") << "left";
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t)
    writers.emplace_back([&dir, t] {
      const std::string name = "T" + std::to_string(t) + ".txt";
      for (int i = 0; i < 20; ++i) WriteFileAtomic(dir / name, "x");
    });
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(sweeps.Of(dir), 6 + 1);  // each target's names, the new files' once
  EXPECT_EQ(Names(dir).size(), 6u);
  EXPECT_FALSE(fs::exists(dir / ".Ann.vesk.veskgen-new-Zz99Yy"));
}

// Hidden files of the user's beside saved characters and settings (backups,
// notes, names of the form this program once gave its temporary files, an
// empty character file) are never taken over or removed: not by saves, nor
// new files, nor the sweeps for leftovers, on any shape of file system.
// Only leftovers with this program's mark go, those of saves of other files
// with them.
TEST(WriteFileAtomic, TheUsersHiddenFilesBesideSavesAreKept) {
  const std::vector<std::string> users = {
      ".Tom.vesk.backup",  ".VeskGen.cfg.backup", ".Tom.vesk.ZZZZ99",
      ".Ann.vesk.notes1",  ".Tom.vesk.part",      ".VeskGen.cfg.part",
      ".Tom.vesk.Ab12Cd",  ".VeskGen.cfg.Xy12Zz", ".Tom (2).vesk.Qq11Qq",
      ".Ann.vesk.veskgen", ".Tom.vesk.veskgen-save-Ab12C", ".Tom.vesk.veskgen-saveAb12Cd",
      "Bob.vesk"};
  for (const TFileSystemShape& shape : kFileSystemShapes) {
    SCOPED_TRACE(shape.Name);
    const TFileSystemShapeSet set(shape);
    ScratchDir dir;
    for (const std::string& user : users)
      std::ofstream(dir / user) << (user == "Bob.vesk" ? "" : "mine: " + user);
    std::ofstream(dir / ".Ann.vesk.veskgen-new-Ab12Cd") << "left by a killed writer";
    std::ofstream(dir / ".Tom.vesk.veskgen-save-Ab12Cd") << "left by a killed save";
    std::ofstream(dir / ".Ann.bgnd.veskgen-save") << "left by a killed save of another file";
    WriteFileAtomic(dir / "Tom.vesk", "character");
    WriteFileAtomic(dir / "Tom.vesk", "character again");
    WriteFileAtomic(dir / "VeskGen.cfg", "settings");
    EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "new"), dir / "Tom (2).vesk");
    EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Bob", ".vesk", "new"), dir / "Bob (2).vesk");
    temporary_files::RemoveLeftovers(dir.str(), ".vesk");
    for (const std::string& user : users)
      EXPECT_EQ(ReadWholeFile(dir / user), user == "Bob.vesk" ? "" : "mine: " + user) << user;
    std::vector<std::string> expected = users;
    for (const char* ours : {"Tom.vesk", "Tom (2).vesk", "Bob (2).vesk", "VeskGen.cfg"})
      expected.push_back(ours);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir), expected);
  }
}

// Where the file system cannot set permission bits (FAT through FUSE
// answers ENOSYS; others EPERM or EOPNOTSUPP), files are saved with the
// bits it gives; any other failure of the change still fails the save.
TEST(WriteFileAtomic, AFileSystemWithoutPermissionBitsSavesWithWhatItGives) {
  struct Restore {
    ~Restore() { temporary_files::SetModeChangeRefusedForTests(0); }
  } restore;
  for (const int refusal : {ENOSYS, EPERM, EOPNOTSUPP}) {
    SCOPED_TRACE(refusal);
    ScratchDir dir;
    WriteFileAtomic(dir / "VeskGen.cfg", "old");
    const TFileSystemShapeSet fat(kFileSystemShapes[3]);
    temporary_files::SetModeChangeRefusedForTests(refusal);
    WriteFileAtomic(dir / "VeskGen.cfg", "new");
    WriteFileAtomic(dir / "Tom.vesk", "character");
    EXPECT_EQ(WriteNewFileAtomic(dir.str(), "Tom", ".vesk", "batch"), dir / "Tom (2).vesk");
    EXPECT_EQ(ReadWholeFile(dir / "VeskGen.cfg"), "new");
    EXPECT_EQ(ReadWholeFile(dir / "Tom.vesk"), "character");
    EXPECT_EQ(ReadWholeFile(dir / "Tom (2).vesk"), "batch");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"Tom (2).vesk", "Tom.vesk", "VeskGen.cfg"}));
  }
  ScratchDir dir;
  WriteFileAtomic(dir / "VeskGen.cfg", "old");
  temporary_files::SetModeChangeRefusedForTests(EIO);
  try {
    WriteFileAtomic(dir / "VeskGen.cfg", "new");
    ADD_FAILURE() << "saved past a failing disk";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write \"" + dir / "VeskGen.cfg" + "\": Input/output error");
  }
  EXPECT_EQ(ReadWholeFile(dir / "VeskGen.cfg"), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"VeskGen.cfg"});
}

// A rename that fails after the file system dropped the old file leaves the
// data saved as the only copy: it is kept under a name of its own, and the
// message says where. A rename that fails with the old file still there, or
// over no file, loses nothing, and the temporary file goes.
TEST(WriteFileAtomic, AFailedRenameNeverRemovesTheOnlyCopy) {
  struct Case {
    const char* name;
    bool oldFile, dropsTarget;
    const char* left;  // the data left under the target's name (nullptr: none)
    const char* kept;  // the copy of the new data kept (nullptr: none)
  } cases[] = {
      {"dropped.vesk", true, true, nullptr, "dropped (kept).vesk"},
      {"kept.vesk", true, false, "old", nullptr},
      {"new.vesk", false, true, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScratchDir dir;
    const std::string path = dir / k.name;
    if (k.oldFile) WriteFileAtomic(path, "old");
    try {
      const TRenameFails failing(k.dropsTarget);
      WriteFileAtomic(path, "new");
      ADD_FAILURE() << "saved past a failing rename";
    } catch (const std::runtime_error& e) {
      std::string said = "Cannot write \"" + path + "\": Input/output error";
      if (k.kept)
        said += "\nThe old file is gone; the data saved is kept in \"" + dir / k.kept +
                "\". Rename that file to \"" + k.name + "\" to use it.";
      EXPECT_EQ(std::string(e.what()), said);
    }
    std::vector<std::string> names;
    if (k.left) names.push_back(k.name);
    if (k.kept) names.push_back(k.kept);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Names(dir), names);
    if (k.left) {
      EXPECT_EQ(ReadWholeFile(path), k.left);
    }
    if (k.kept) {
      EXPECT_EQ(ReadWholeFile(dir / k.kept), "new");
    }
    // The next save goes through; what was kept stays.
    WriteFileAtomic(path, "again");
    EXPECT_EQ(ReadWholeFile(path), "again");
    names.push_back(k.name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(Names(dir), names);
    if (k.kept) {
      EXPECT_EQ(ReadWholeFile(dir / k.kept), "new");
    }
  }
}

namespace {
// The file the message of a failed save names as holding the data saved;
// empty when it names none.
std::string NamedCopy(const std::string& message) {
  for (const char* before : {"kept in \"", "only in the temporary file \""}) {
    std::size_t at = message.find(before);
    if (at == std::string::npos) continue;
    at += std::strlen(before);
    return message.substr(at, message.find('"', at) - at);
  }
  return {};
}

// Saves data as path while rename drops the old file and fails; the
// message of the failure.
std::string SaveDroppingTheOldFile(const std::string& path, const std::string& data) {
  const TRenameFails failing(true);
  try {
    WriteFileAtomic(path, data);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  ADD_FAILURE() << "saved past a failing rename";
  return {};
}
}  // namespace

// The copy a failed save says it kept is never removed or written over by
// the program: not by another run saving another character into the folder
// (the first save of a run sweeps it), nor by another run's batch there
// (which sweeps the folders it writes into), nor by saving the same file
// again in this run while the rename still fails, nor once it works again.
TEST(WriteFileAtomic, ACopyASaveSaysItKeptOutlivesLaterSavesAndSweeps) {
  struct Case {
    const char* after;
    void (*then)(const ScratchDir& dir, const std::string& path);
  } cases[] = {
      {"another run saves another character there",
       [](const ScratchDir& dir, const std::string&) {
         const TOtherRun run = RunOtherProgram({"save", dir / "Ann.vesk", "Ann"});
         EXPECT_EQ(run.Exit, 0) << run.Error;
         EXPECT_EQ(ReadWholeFile(dir / "Ann.vesk"), "Ann");
       }},
      {"another run's batch sweeps the folder",
       [](const ScratchDir& dir, const std::string&) {
         const TOtherRun run = RunOtherProgram({"batch", dir.str(), "Bob", "Bob"});
         EXPECT_EQ(run.Exit, 0) << run.Error;
         EXPECT_EQ(ReadWholeFile(dir / "Bob.vesk"), "Bob");
       }},
      {"this run saves the file again while rename fails, then once it works",
       [](const ScratchDir&, const std::string& path) {
         const std::string said = SaveDroppingTheOldFile(path, "newer");
         EXPECT_EQ(said, "Cannot write \"" + path + "\": Input/output error");
         WriteFileAtomic(path, "newest");
         EXPECT_EQ(ReadWholeFile(path), "newest");
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.after);
    ScratchDir dir;
    const std::string path = dir / "Tom.vesk";
    WriteFileAtomic(path, "old");
    const std::string kept = NamedCopy(SaveDroppingTheOldFile(path, "new"));
    ASSERT_FALSE(kept.empty());
    ASSERT_EQ(ReadWholeFile(kept), "new");
    k.then(dir, path);
    EXPECT_TRUE(fs::exists(kept)) << kept;
    if (fs::exists(kept)) {
      EXPECT_EQ(ReadWholeFile(kept), "new");
    }
  }
}

// The kept copy is named after the file it was saved for, by whatever the
// program saves (characters, options, add-on files, the editor's settings),
// in a name the user finds beside it and never over a file there: the next
// free one. It has the old file's permission bits. It is made the same on
// a file system without hard links (FAT), where the data is written anew.
TEST(WriteFileAtomic, AKeptCopyIsNamedAfterItsFileAndReplacesNone) {
  struct Case {
    std::string name;
    std::vector<std::string> there;  // files of those names already there
    std::string kept;
  } cases[] = {
      {"Tom.vesk", {}, "Tom (kept).vesk"},
      {"VeskGen.cfg", {}, "VeskGen (kept).cfg"},
      {"Addon.add", {}, "Addon (kept).add"},
      {"Ruleforge.ini", {}, "Ruleforge (kept).ini"},
      {"a.vesk.old", {}, "a.vesk (kept).old"},
      {"notes", {}, "notes (kept)"},
      {"Tom.vesk", {"Tom (kept).vesk", "Tom (kept 2).vesk"}, "Tom (kept 3).vesk"},
      // A name near the limit of 255 bytes: the stem is cut to fit.
      {std::string(250, 'A') + ".vesk", {}, std::string(243, 'A') + " (kept).vesk"},
      {std::string(250, 'A') + ".vesk",
       {std::string(243, 'A') + " (kept).vesk"},
       std::string(241, 'A') + " (kept 2).vesk"},
  };
  for (const TFileSystemShape& shape : {kFileSystemShapes[0], kFileSystemShapes[3]}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(shape.Name) + ": " + k.name);
      const TFileSystemShapeSet set(shape);
      ScratchDir dir;
      const std::string path = dir / k.name;
      WriteFileAtomic(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
      for (const std::string& other : k.there) std::ofstream(dir / other) << "mine";
      EXPECT_EQ(SaveDroppingTheOldFile(path, "new"),
                "Cannot write \"" + path +
                    "\": Input/output error\nThe old file is gone; the data saved is kept in \"" +
                    dir / k.kept + "\". Rename that file to \"" + k.name + "\" to use it.");
      std::vector<std::string> names = k.there;
      names.push_back(k.kept);
      std::sort(names.begin(), names.end());
      EXPECT_EQ(Names(dir), names);
      EXPECT_EQ(ReadWholeFile(dir / k.kept), "new");
      EXPECT_EQ(ModeOf(dir / k.kept), 0640u);
      for (const std::string& other : k.there) EXPECT_EQ(ReadWholeFile(dir / other), "mine");
    }
  }
}

// The copy a start takes where its file is missing: the newest of the
// files a failed save of that file could have made, by modification time
// (the higher number where two are alike); nothing else that looks like one.
TEST(WriteFileAtomic, TheNewestKeptCopyIsFoundAmongOtherNames) {
  enum Kind { File, Folder, Link };
  struct Entry {
    std::string name;
    int age;  // seconds before now
    Kind kind = File;
  };
  struct Case {
    std::string target;
    std::vector<Entry> there;
    std::string newest;  // "": none
  } cases[] = {
      {"VeskGen.cfg",
       {{"VeskGen.cfg.bak", 0}, {"Other (kept).cfg", 0}, {"VeskGen (kept).ini", 0}},
       ""},
      {"VeskGen.cfg", {{"VeskGen (kept).cfg", 100}, {"VeskGen (kept 2).cfg", 50}}, "VeskGen (kept 2).cfg"},
      {"VeskGen.cfg", {{"VeskGen (kept).cfg", 10}, {"VeskGen (kept 2).cfg", 50}}, "VeskGen (kept).cfg"},
      {"VeskGen.cfg", {{"VeskGen (kept).cfg", 50}, {"VeskGen (kept 2).cfg", 50}}, "VeskGen (kept 2).cfg"},
      {"VeskGen.cfg",
       {{"VeskGen (kept).cfg", 100},
        {"VeskGen (kept 1).cfg", 0},
        {"VeskGen (kept 02).cfg", 0},
        {"VeskGen (kept x).cfg", 0},
        {"VeskGen (kept ).cfg", 0},
        {"VeskGen(kept).cfg", 0},
        {"xVeskGen (kept).cfg", 0},
        {"VeskGen (kept 3).cfg", 0, Folder},
        {"VeskGen (kept 4).cfg", 0, Link}},
       "VeskGen (kept).cfg"},
      {"Ruleforge.ini", {{"Ruleforge (kept 12).ini", 5}}, "Ruleforge (kept 12).ini"},
      {"notes", {{"notes (kept)", 5}}, "notes (kept)"},
      // A name near the limit: the copy's stem was cut to fit.
      {std::string(250, 'A') + ".vesk", {{std::string(243, 'A') + " (kept).vesk", 5}},
       std::string(243, 'A') + " (kept).vesk"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.target + " -> " + k.newest);
    ScratchDir dir;
    std::ofstream(dir / "elsewhere") << "x";
    const auto now = fs::file_time_type::clock::now();
    for (const Entry& e : k.there) {
      const std::string path = dir / e.name;
      if (e.kind == Folder) fs::create_directory(path);
      if (e.kind == Link) fs::create_symlink(dir / "elsewhere", path);
      if (e.kind == File) std::ofstream(path) << e.name;
      if (e.kind != Link)
        fs::last_write_time(path, now - std::chrono::seconds(e.age));
    }
    EXPECT_EQ(NewestKeptCopy(dir / k.target), k.newest.empty() ? "" : dir / k.newest);
  }
}

// The copy kept of a character file takes a name with its companion files
// (background, pictures) all free as well, so that they can be kept beside
// it under its name (WriteKeptFile) without replacing a file; the failure
// names the copy. WriteKeptFile itself never writes over a file.
TEST(WriteFileAtomic, AKeptCharacterCopyTakesANameWhoseCompanionsAreFree) {
  struct Case {
    std::string name;
    std::vector<std::string> there;  // files of those names already there
    std::string kept;
  } cases[] = {
      {"Tom.vesk", {}, "Tom (kept).vesk"},
      {"Tom.vesk", {"Tom (kept).bgnd"}, "Tom (kept 2).vesk"},
      {"Tom.vesk", {"Tom (kept)_3.jpg", "Tom (kept 2)_1.jpg"}, "Tom (kept 3).vesk"},
      {std::string(250, 'A') + ".vesk", {}, std::string(243, 'A') + " (kept).vesk"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name + " beside " + std::to_string(k.there.size()) + " files");
    ScratchDir dir;
    const std::string path = dir / k.name;
    WriteFileAtomic(path, "old");
    for (const std::string& other : k.there) std::ofstream(dir / other) << "mine";
    std::string kept;
    try {
      const TRenameFails failing(true);
      WriteFileAtomic(path, "new", CompanionFiles);
      ADD_FAILURE() << "saved past a failing rename";
    } catch (const TOldFileGoneError& e) {
      kept = e.KeptPath();
      EXPECT_NE(std::string(e.what()).find("kept in \"" + kept + "\""), std::string::npos)
          << e.what();
    }
    ASSERT_EQ(kept, dir / k.kept);
    EXPECT_EQ(ReadWholeFile(kept), "new");
    for (const std::string& other : k.there) EXPECT_EQ(ReadWholeFile(dir / other), "mine");
    // Its background goes beside it; a second one never over the first.
    const std::string background = BackgroundFileName(kept);
    WriteKeptFile(background, "story\r\n");
    try {
      WriteKeptFile(background, "other");
      ADD_FAILURE() << "written over a file";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + background + "\": File exists");
    }
    EXPECT_EQ(ReadWholeFile(background), "story\r\n");
  }
}

// Where no copy can be made either (the folder cannot take a new name any
// more), the message says truthfully where the data saved is: in the
// temporary file, which a later save may remove.
TEST(WriteFileAtomic, WhereNoCopyCanBeKeptTheMessageSaysTheDataIsAtRisk) {
  ScratchDir dir;
  const std::string folder = dir / "shared";
  fs::create_directories(folder);
  const std::string path = folder + "/Tom.vesk";
  WriteFileAtomic(path, "old");
  // The save runs as a user whom the folder's bits bind (not root), and
  // the failing rename leaves the folder unwritable.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  const TOtherRun run = RunInChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const TRenameFails failing(true, [](const char* to) {
      ::chmod(fs::path(to).parent_path().c_str(), 0555);
    });
    try {
      WriteFileAtomic(path, "new");
      return std::string("saved");
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
  });
  ::chmod(folder.c_str(), 0755);
  ASSERT_EQ(run.Exit, 0);
  const std::string& said = run.Error;
  const std::string tmp = folder + "/.Tom.vesk.veskgen-save";
  EXPECT_EQ(said, "Cannot write \"" + path +
                      "\": Input/output error\nThe old file is gone; the data saved is only in "
                      "the temporary file \"" +
                      tmp +
                      "\", which a later save into that folder may remove: copy it to a safe "
                      "place before saving again.");
  EXPECT_EQ(ReadWholeFile(tmp), "new");
  EXPECT_FALSE(fs::exists(path));
}
