// Batch generation without a window: the disk-space rule, the file names
// made from character names, the folder tree, the ways a run ends and the
// files it never replaces.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "files/CharacterFile.h"
#include "files/NewFiles.h"
#include "generation/Batch.h"
#include "generation/NameGenerator.h"
#include "files/TextLines.h"
#include "model/Random.h"

namespace fs = std::filesystem;

namespace {
// A disk whose free space shrinks by one character's size per file written.
class ScriptedDisk : public TDiskSpace {
 public:
  ScriptedDisk(int64_t free, int64_t cluster) : free_(free), cluster_(cluster) {}
  int64_t FreeSpace(const std::string& folder) override {
    const int64_t files = FilesBelow(folder);
    return files == 0 ? free_ : free_ - files * CharacterDiskSize(cluster_);
  }
  int64_t AllocationUnit(const std::string&) override { return cluster_; }
  static int64_t FilesBelow(const std::string& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return 0;
    int64_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) ++n;
    return n;
  }

 private:
  int64_t free_;
  int64_t cluster_;
};

class Batch : public DefaultGlobalsTest {
 protected:
  void SetUp() override {
    DefaultGlobalsTest::SetUp();
    savedNames_ = NameFragments;
    savedCharacter_ = CurrentCharacter;
    ASSERT_TRUE(LoadNameFile(std::string(VeskProgramDir()) + "/Names.dat"));
    RandomState = 1234;
    settings.Folder = dir.str() + "Multi/";
    settings.CharacterSize = CharacterDiskSize(4096);
  }
  void TearDown() override {
    NameFragments = savedNames_;
    CurrentCharacter = savedCharacter_;
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::exists(settings.Folder, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(settings.Folder))
      if (e.is_regular_file()) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  TBatchEnd Run(const std::function<bool(const TBatchStatus&)>& afterEach = {}) {
    return RunBatch(settings, disk, status, afterEach);
  }

  ScratchDir dir;
  TBatchSettings settings;
  TBatchStatus status;
  ScriptedDisk disk{int64_t(1) << 40, 4096};

 private:
  decltype(NameFragments) savedNames_;
  TCharacterRecord savedCharacter_;
};
}  // namespace

TEST(BatchDisk, CharacterSizeIsWholeUnitsWithOneMoreWhenExact) {
  EXPECT_EQ(CharacterDiskSize(4096), 20480);
  EXPECT_EQ(CharacterDiskSize(512), 17408);
  EXPECT_EQ(CharacterDiskSize(8), 17360);  // 17352 divides evenly
  EXPECT_EQ(CharacterDiskSize(int64_t(1) << 20), int64_t(1) << 20);
}

TEST(BatchDisk, PlanChecksTheFreeSpaceAgainstTheAmount) {
  struct Case {
    int64_t free, cluster, amount;
    TDiskCheck check;
    int64_t fitting;
  } cases[] = {
      {1000000, 4096, 100, TDiskCheck::TooSmall, 48},
      {1000000, 4096, 48, TDiskCheck::Fits, 48},
      {20479, 4096, 1, TDiskCheck::DiskFull, 0},
      {0, 4096, 1, TDiskCheck::NoClusterSize, 0},
      {-1, 4096, 1, TDiskCheck::NoClusterSize, 0},  // not measurable
      {1000000, 0, 1, TDiskCheck::NoClusterSize, 0},
      {int64_t(1) << 42, 4096, 99999999, TDiskCheck::Fits, (int64_t(1) << 42) / 20480},
  };
  for (const Case& k : cases) {
    ScriptedDisk disk(k.free, k.cluster);
    const TDiskPlan plan = PlanBatchDisk(disk, "/nowhere", k.amount);
    EXPECT_EQ(plan.Check, k.check) << k.free << " " << k.amount;
    if (k.check != TDiskCheck::NoClusterSize) {
      EXPECT_EQ(plan.FittingAmount, k.fitting);
    }
  }
}

TEST(BatchNames, CharacterNamesBecomeSafeFileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"Tom Smith", "Tom Smith"},
      {"a/b:c", "a_b-c"},
      {"..", "_"},
      {"../../etc/passwd", "____etc_passwd"},
      {".hidden", "_hidden"},
      {"St. John", "St. John"},
      {"Tom...", "Tom_"},
      {"A\x01\tB\x7f", "AB"},
      {"A\x81\x8d" "B\x8f\x90\x9d", "AB"},  // the unassigned bytes stand for C1 controls
      {"\x80" "5 \x9c", "\xe2\x82\xac" "5 \xc5\x93"},  // the assigned ones are letters
      {"", "Unnamed"},
      {"\x01\x02", "Unnamed"},
      {"Ren\xe9", "Ren\xc3\xa9"},  // Windows-1252 "é" as a UTF-8 name
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(BatchFileStem(name), file) << name;
}

TEST_F(Batch, SavesEveryCharacterIntoItsRaceSexOccupationFolder) {
  settings.Amount = 6;
  settings.SaveToDisk = true;
  EXPECT_EQ(Run(), TBatchEnd::Completed);
  EXPECT_EQ(status.Count, 6);
  EXPECT_EQ(status.Saved, 6);
  const std::vector<std::string> files = Files();
  ASSERT_EQ(files.size(), 6u);
  for (const std::string& file : files) {
    TCharacterRecord c;
    ASSERT_EQ(LoadCharacterFile(file, c, false), 0) << file;
    EXPECT_EQ(fs::path(file).parent_path().string() + "/", BatchFolderOf(settings.Folder, c));
    EXPECT_EQ(fs::path(file).filename().string().rfind(BatchFileStem(c.Name.str()), 0), 0u);
    EXPECT_EQ(fs::path(file).extension(), ".vesk");
  }
  EXPECT_EQ(status.LastFile.substr(0, settings.Folder.size()), settings.Folder);
  EXPECT_GE(status.FreeSpace, 0);
}

TEST_F(Batch, TheCallersSettingsAndTheLockedPlayerNameGoIntoEveryCharacter) {
  settings.Amount = 3;
  settings.PlayerCharacter = 0;
  settings.Edition = 2;
  settings.SpellEdition = 2;
  settings.ConvocationalSB = 0;
  settings.LockPlayerName = true;
  settings.PlayerName = std::string(40, 'P');
  std::vector<TCharacterRecord> made;
  Run([&](const TBatchStatus&) {
    made.push_back(CurrentCharacter);
    return false;
  });
  ASSERT_EQ(made.size(), 3u);
  for (const TCharacterRecord& c : made) {
    EXPECT_EQ(c.PlayerCharacter, 0);
    EXPECT_EQ(c.Edition, 2);
    EXPECT_EQ(c.SpellEdition, 2);
    EXPECT_EQ(c.ConvocationalSB, 0);
    EXPECT_EQ(c.PlayerName.str(), std::string(30, 'P'));  // no "GM" for the NPC
  }
  EXPECT_TRUE(Files().empty());  // nothing written without "Save to disk"

  // Without the lock a non-player character keeps an empty player name, and
  // an edition other than 1 or 2 leaves the record's edition alone.
  settings.LockPlayerName = false;
  settings.Edition = 3;
  CurrentCharacter.Edition = 1;
  Run();
  EXPECT_EQ(CurrentCharacter.PlayerName.str(), "");
  EXPECT_EQ(CurrentCharacter.Edition, 1);
}

TEST_F(Batch, CancelStopsAfterTheCurrentCharacter) {
  settings.Amount = 8;
  settings.SaveToDisk = true;
  EXPECT_EQ(Run([](const TBatchStatus& s) { return s.Count == 3; }), TBatchEnd::Cancelled);
  EXPECT_EQ(status.Count, 3);
  EXPECT_EQ(Files().size(), 3u);
  // A cancel with the last character still counts as cancelled.
  settings.Amount = 2;
  EXPECT_EQ(Run([](const TBatchStatus& s) { return s.Count == 2; }), TBatchEnd::Cancelled);
}

TEST_F(Batch, ADiskThatFillsUpEndsTheRunAfterTheCharacterThatFilledIt) {
  disk = ScriptedDisk(4 * CharacterDiskSize(4096) + 100, 4096);
  settings.Amount = 10;
  settings.SaveToDisk = true;
  EXPECT_EQ(Run(), TBatchEnd::DiskFull);
  EXPECT_EQ(status.Count, 4);
  EXPECT_TRUE(status.DiskFull);
  EXPECT_EQ(Files().size(), 4u);
  // The amount reached just as the disk filled up is a completed run.
  fs::remove_all(settings.Folder);
  settings.Amount = 4;
  EXPECT_EQ(Run(), TBatchEnd::Completed);
}

TEST_F(Batch, AFileOfTheSameNameIsNeverReplaced) {
  // The first character of this seed, made once to learn its path.
  settings.Amount = 1;
  const uint32_t seed = RandomState;
  Run();
  const std::string folder = BatchFolderOf(settings.Folder, CurrentCharacter);
  const std::string stem = BatchFileStem(CurrentCharacter.Name.str());
  fs::create_directories(folder);
  std::ofstream(folder + stem + ".vesk") << "a hand-edited character";

  RandomState = seed;
  settings.SaveToDisk = true;
  EXPECT_EQ(Run(), TBatchEnd::Completed);
  EXPECT_EQ(ReadWholeFile(folder + stem + ".vesk"), "a hand-edited character");
  EXPECT_EQ(status.LastFile, folder + stem + " (2).vesk");
  EXPECT_TRUE(IsCharacterFile(status.LastFile));
}

TEST_F(Batch, AWriteErrorEndsTheRunCleanlyWithTheReason) {
  // The batch folder is a file, so no character folder can be made in it.
  std::ofstream(dir / "Multi") << "not a folder";
  settings.Amount = 5;
  settings.SaveToDisk = true;
  EXPECT_EQ(Run(), TBatchEnd::Failed);
  EXPECT_EQ(status.Count, 1);
  EXPECT_EQ(status.Saved, 0);
  EXPECT_NE(status.Error.find("Multi/"), std::string::npos) << status.Error;
  // The system's reason, not a bare failure.
  EXPECT_NE(status.Error.find("\": Not a directory"), std::string::npos) << status.Error;
  EXPECT_EQ(ReadWholeFile(dir / "Multi"), "not a folder");
}

TEST_F(Batch, StatisticsFollowTheElapsedTime) {
  settings.Amount = 3;
  Run();
  EXPECT_EQ(status.WholeSeconds, 0);  // far less than a second
  EXPECT_EQ(status.Rate, 0);
  EXPECT_GT(status.ElapsedSeconds, 0);
  EXPECT_NEAR(status.TotalEstimateSeconds, status.ElapsedSeconds, 1e-9);
}

namespace {
// A disk that counts how often its free space is asked for.
class CountingDisk : public TDiskSpace {
 public:
  explicit CountingDisk(int64_t free) : free_(free) {}
  int64_t FreeSpace(const std::string&) override {
    ++asked;
    return free_;
  }
  int64_t AllocationUnit(const std::string&) override { return 4096; }
  int asked = 0;

 private:
  int64_t free_;
};
}  // namespace

// With room to spare the free space is asked for now and then, not twice
// per character; near the end of the room it is asked for every time, so
// the run still stops after the character that fills the disk.
TEST_F(Batch, TheFreeSpaceIsAskedForWhenItMatters) {
  settings.Amount = 60;
  settings.SaveToDisk = true;
  CountingDisk roomy(int64_t(1) << 40);
  EXPECT_EQ(RunBatch(settings, roomy, status, {}), TBatchEnd::Completed);
  EXPECT_EQ(status.Saved, 60);
  EXPECT_LT(roomy.asked, 20);
  EXPECT_GT(status.FreeSpace, 0);

  // A disk a little over the margin the batch keeps, each file taking one
  // character's size, and another program taking three more on the way:
  // the run stops exactly when the next would not fit.
  // (Allocation units of 4 MB keep the number of files small.)
  fs::remove_all(settings.Folder);
  settings.CharacterSize = CharacterDiskSize(int64_t(1) << 22);
  const int64_t start = (int64_t(64) << 20) + 5 * settings.CharacterSize + 100;
  class ShrinkingDisk : public CountingDisk {
   public:
    ShrinkingDisk(int64_t start, int64_t size, const int64_t& saved)
        : CountingDisk(0), start_(start), size_(size), saved_(saved) {}
    int64_t FreeSpace(const std::string& folder) override {
      CountingDisk::FreeSpace(folder);
      return start_ - saved_ * size_ - (saved_ >= 10 ? 3 * size_ : 0);
    }

   private:
    int64_t start_, size_;
    const int64_t& saved_;
  } shrinking(start, settings.CharacterSize, status.Saved);
  settings.Amount = 100000;
  EXPECT_EQ(RunBatch(settings, shrinking, status, {}), TBatchEnd::DiskFull);
  EXPECT_TRUE(status.DiskFull);
  EXPECT_EQ(status.Count, start / settings.CharacterSize - 3);
  EXPECT_EQ(status.Saved, status.Count);
  EXPECT_EQ(status.FreeSpace, start - (status.Saved + 3) * settings.CharacterSize);
}

// A character folder removed while the run goes on (by hand, or by a
// cleaning program) is made again for the next character of that folder.
TEST_F(Batch, AFolderRemovedUnderTheRunIsMadeAgain) {
  settings.Amount = 40;
  settings.SaveToDisk = true;
  std::string removed;
  EXPECT_EQ(Run([&](const TBatchStatus& s) {
              if (s.Count == 1) {
                removed = BatchFolderOf(settings.Folder, CurrentCharacter);
                fs::remove_all(settings.Folder);
              }
              return false;
            }),
            TBatchEnd::Completed)
      << status.Error;
  EXPECT_EQ(status.Saved, 40);
  EXPECT_EQ(Files().size(), 39u);  // all but the first, removed with the tree
  EXPECT_TRUE(fs::is_directory(removed) || status.LastFile.rfind(settings.Folder, 0) == 0);
}

namespace {
// A record without the moments it was made, which differ from run to run.
std::string Timeless(const TCharacterRecord& c) {
  TCharacterRecord copy = c;
  copy.Created = 0.0;
  copy.Modified = 0.0;
  return std::string(reinterpret_cast<const char*>(&copy), sizeof copy);
}

// What a run leaves behind: its end and status, every file (its path below
// the batch folder and its record), the current character and the random
// state.
struct TRunResult {
  TBatchEnd End = TBatchEnd::Completed;
  int64_t Count = 0, Saved = 0;
  bool DiskFull = false;
  std::string Error;
  std::vector<std::pair<std::string, std::string>> Files;
  std::string Current;
  uint32_t Random = 0;
};

void ExpectSameRun(const TRunResult& threaded, const TRunResult& alone, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(threaded.End, alone.End);
  EXPECT_EQ(threaded.Count, alone.Count);
  EXPECT_EQ(threaded.Saved, alone.Saved);
  EXPECT_EQ(threaded.DiskFull, alone.DiskFull);
  EXPECT_EQ(threaded.Error, alone.Error);
  ASSERT_EQ(threaded.Files.size(), alone.Files.size());
  for (std::size_t i = 0; i < alone.Files.size(); ++i) {
    EXPECT_EQ(threaded.Files[i].first, alone.Files[i].first);
    EXPECT_TRUE(threaded.Files[i].second == alone.Files[i].second) << alone.Files[i].first;
  }
  EXPECT_TRUE(threaded.Current == alone.Current);
  EXPECT_EQ(threaded.Random, alone.Random);
}

class BatchWriterThread : public Batch {
 protected:
  void SetUp() override {
    Batch::SetUp();
    start_ = CurrentCharacter;
  }
  // Runs the batch from seed into a folder of its own; the folder is first
  // prepared by prepare (given the batch folder).
  // writers: how many writer threads, 0 for none.
  TRunResult RunFrom(uint32_t seed, int writers, const std::string& folder,
                     const std::function<void(const std::string&)>& prepare = {},
                     int runs = 1) {
    settings.Folder = dir.str() + folder + "/";
    settings.SaveToDisk = true;
    settings.WriterThread = writers > 0;
    settings.Writers = writers;
    if (prepare) prepare(settings.Folder);
    TRunResult r;
    // A run goes on from the current character: each starts from the same.
    CurrentCharacter = start_;
    for (int run = 0; run < runs; ++run) {
      RandomState = seed;
      r.End = Run();
    }
    r.Count = status.Count;
    r.Saved = status.Saved;
    r.DiskFull = status.DiskFull;
    r.Error = status.Error;
    // The folder's own name is in the messages.
    const std::size_t at = r.Error.find(settings.Folder);
    if (at != std::string::npos) r.Error.replace(at, settings.Folder.size(), "<batch>/");
    for (const std::string& file : Files()) {
      if (fs::path(file).extension() != ".vesk") continue;  // what blocks a folder
      TCharacterRecord c;
      EXPECT_EQ(LoadCharacterFile(file, c, false), 0) << file;
      r.Files.emplace_back(file.substr(settings.Folder.size()), Timeless(c));
    }
    r.Current = Timeless(CurrentCharacter);
    r.Random = RandomState;
    return r;
  }

  // The folder below the batch folder of the first character after the
  // after-th whose folder no earlier character of seed had (its race folder
  // only, with wholeFolder false), and that character's place in the run.
  std::pair<std::string, int64_t> FirstNewFolderAfter(uint32_t seed, int64_t after,
                                                      bool wholeFolder) {
    CurrentCharacter = start_;
    RandomState = seed;
    settings.Amount = 100;
    settings.SaveToDisk = false;
    std::vector<std::string> folders;
    std::pair<std::string, int64_t> found;
    Run([&](const TBatchStatus& s) {
      std::string folder = BatchFolderOf("", CurrentCharacter);
      folder = wholeFolder ? folder.substr(0, folder.find_last_not_of('/') + 1)
                           : folder.substr(0, folder.find('/'));
      if (found.second == 0 && s.Count > after &&
          std::find(folders.begin(), folders.end(), folder) == folders.end())
        found = {folder, s.Count};
      folders.push_back(folder);
      return false;
    });
    return found;
  }

 private:
  TCharacterRecord start_;
};
}  // namespace

// A run whose files are written on threads of their own (one, or several
// writing side by side and naming in order) writes the same files, under
// the same names, with the same records, as a run on one thread; it ends
// the same way, with the same counts, and leaves the same current
// character and random state: when it completes, when a write fails half
// way (what was generated ahead of the failure is dropped and not
// counted), when the disk fills up, and when it fills up after a stretch
// where files were written ahead of their turn.
TEST_F(BatchWriterThread, WritesTheSameFilesAsARunOnOneThread) {
  const uint32_t seed = 4321;
  for (const int writers : {1, 3}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    const std::string threaded = "threaded" + std::to_string(writers);
    settings.Amount = 150;
    disk = ScriptedDisk(int64_t(1) << 40, 4096);
    {
      // Twice into the same folder: the second run's names all take " (2)".
      const TRunResult alone = RunFrom(seed, 0, "alone" + std::to_string(writers), {}, 2);
      const TRunResult other = RunFrom(seed, writers, threaded, {}, 2);
      EXPECT_EQ(alone.End, TBatchEnd::Completed);
      EXPECT_EQ(alone.Files.size(), 300u);
      EXPECT_GE(std::count_if(alone.Files.begin(), alone.Files.end(),
                              [](const auto& f) {
                                return f.first.find(" (2).vesk") != std::string::npos;
                              }),
                150);
      ExpectSameRun(other, alone, "completed, each name twice");
    }
    // A folder taken by a file: the first character of that folder fails,
    // early in the run (its race folder), or late, once files are written
    // ahead (its own folder; those written ahead are then dropped).
    for (const auto& [after, wholeFolder, error] :
         {std::tuple{2, false, "Not a directory"}, std::tuple{40, true, "File exists"}}) {
      const auto [taken, failing] = FirstNewFolderAfter(seed, after, wholeFolder);
      ASSERT_GT(failing, after) << "no new folder in the characters of the seed";
      settings.Amount = 100;
      const auto block = [taken = taken](const std::string& folder) {
        fs::create_directories(fs::path(folder + taken).parent_path());
        std::ofstream(folder + taken) << "not a folder";
      };
      const std::string name = "-failing" + std::to_string(after);
      const TRunResult alone = RunFrom(seed, 0, "alone" + std::to_string(writers) + name, block);
      const TRunResult other = RunFrom(seed, writers, threaded + name, block);
      EXPECT_EQ(alone.End, TBatchEnd::Failed);
      EXPECT_EQ(alone.Count, failing);
      EXPECT_EQ(alone.Saved, failing - 1);
      EXPECT_NE(alone.Error.find(error), std::string::npos) << alone.Error;
      ExpectSameRun(other, alone, "a write failing half way");
    }
    {
      // Room for seven characters.
      disk = ScriptedDisk(7 * CharacterDiskSize(4096) + 100, 4096);
      settings.Amount = 60;
      const TRunResult alone = RunFrom(seed, 0, "alone-full" + std::to_string(writers));
      const TRunResult other = RunFrom(seed, writers, threaded + "-full");
      EXPECT_EQ(alone.End, TBatchEnd::DiskFull);
      EXPECT_EQ(alone.Count, 7);
      ExpectSameRun(other, alone, "a disk filling up");
    }
    {
      // Room for 56 characters of 4 MB (allocation units of 4 MB keep the
      // files few), the last 16 of them within the margin kept near the end:
      // the first ones may be written ahead, the last ones are not.
      const int64_t cluster = int64_t(1) << 22;
      settings.CharacterSize = CharacterDiskSize(cluster);
      disk = ScriptedDisk(56 * settings.CharacterSize + 100, cluster);
      settings.Amount = 80;
      const TRunResult alone = RunFrom(seed, 0, "alone-margin" + std::to_string(writers));
      const TRunResult other = RunFrom(seed, writers, threaded + "-margin");
      settings.CharacterSize = CharacterDiskSize(4096);
      EXPECT_EQ(alone.End, TBatchEnd::DiskFull);
      EXPECT_EQ(alone.Count, 56);
      ExpectSameRun(other, alone, "a disk filling up after files written ahead");
    }
    {
      // A file system out of inodes after 25 files, with bytes to spare:
      // the files written ahead hold inodes the one being named needs;
      // they are dropped and it is tried again, so the run ends where the
      // one on one thread ends.
      disk = ScriptedDisk(int64_t(1) << 40, 4096);
      settings.Amount = 60;
      struct InodeLimit {
        ~InodeLimit() { SetInodeLimitForTesting(-1); }
      } lifted;
      SetInodeLimitForTesting(25);
      const TRunResult alone = RunFrom(seed, 0, "alone-inodes" + std::to_string(writers));
      SetInodeLimitForTesting(25);
      const TRunResult other = RunFrom(seed, writers, threaded + "-inodes");
      EXPECT_EQ(alone.End, TBatchEnd::Failed);
      EXPECT_EQ(alone.Saved, 25);
      EXPECT_EQ(alone.Count, 26);
      EXPECT_NE(alone.Error.find("No space left on device"), std::string::npos) << alone.Error;
      ExpectSameRun(other, alone, "a file system out of inodes");
    }
  }
}

// A character folder removed while several writers run is made again, also
// for the files already written ahead into it: none is lost.
TEST_F(BatchWriterThread, AFolderRemovedUnderWritersIsMadeAgain) {
  for (const int64_t removeAt : {1, 5, 20}) {
    fs::remove_all(settings.Folder);
    settings.Amount = 60;
    settings.SaveToDisk = true;
    settings.WriterThread = true;
    settings.Writers = 3;
    CountingDisk roomy(int64_t(1) << 40);  // asks nothing of the tree
    int64_t generated = 0;
    EXPECT_EQ(RunBatch(settings, roomy, status,
                       [&](const TBatchStatus&) {
                         std::error_code ec;  // the writers may add files meanwhile
                         if (++generated == removeAt) fs::remove_all(settings.Folder, ec);
                         return false;
                       }),
              TBatchEnd::Completed)
        << status.Error;
    EXPECT_EQ(status.Saved, 60);
    EXPECT_TRUE(IsCharacterFile(status.LastFile));
    // Every file named after the removal is there, each of them whole.
    for (const std::string& file : Files()) EXPECT_TRUE(IsCharacterFile(file)) << file;
    EXPECT_GE(static_cast<int64_t>(Files().size()), 60 - removeAt);
  }
}

// A cancel writes the characters already handed to the writer and counts
// them: every character generated before the cancel is on disk, and the
// count says so.
TEST_F(BatchWriterThread, ACancelWritesWhatIsQueuedAndCountsIt) {
  for (const int64_t cancelAt : {1, 5, 40}) {
    fs::remove_all(settings.Folder);
    settings.Amount = 100;
    settings.SaveToDisk = true;
    settings.WriterThread = true;
    int64_t generated = 0;
    EXPECT_EQ(Run([&](const TBatchStatus& s) {
                ++generated;
                EXPECT_LE(s.Count, generated);  // written ones only, never ahead
                EXPECT_EQ(s.Saved, s.Count);
                return generated == cancelAt;
              }),
              TBatchEnd::Cancelled);
    EXPECT_EQ(status.Count, cancelAt);
    EXPECT_EQ(status.Saved, cancelAt);
    EXPECT_EQ(static_cast<int64_t>(Files().size()), cancelAt);
    EXPECT_TRUE(IsCharacterFile(status.LastFile));
  }
}

// The disk is asked for its free space on the writer's thread; a write
// error there ends the run once, with the reason, and no file is left
// half-written or under a temporary name.
TEST_F(BatchWriterThread, AWriteErrorOnTheWriterEndsTheRunOnce) {
  std::ofstream(dir / "Multi") << "not a folder";
  settings.Amount = 50;
  settings.SaveToDisk = true;
  settings.WriterThread = true;
  int calls = 0;
  EXPECT_EQ(Run([&](const TBatchStatus&) {
              ++calls;
              return false;
            }),
            TBatchEnd::Failed);
  EXPECT_EQ(status.Count, 1);
  EXPECT_EQ(status.Saved, 0);
  EXPECT_LT(calls, 50);  // the generating side stopped too
  EXPECT_NE(status.Error.find("\": Not a directory"), std::string::npos) << status.Error;
  EXPECT_EQ(ReadWholeFile(dir / "Multi"), "not a folder");
  int64_t others = 0;
  for (const auto& e : fs::directory_iterator(dir.str())) others += e.path().filename() != "Multi";
  EXPECT_EQ(others, 0);
}

// The batch folder removed during a run (the file system then has no free
// space to tell of it) is made again and the run goes on, with writer
// threads or without; where it cannot be made again the run fails saying
// that the folder is gone, not that the disk is full.
TEST_F(Batch, ARemovedBatchFolderIsMadeAgainOrSaidToBeGone) {
  TSystemDiskSpace system;
  for (const int writers : {0, 2}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    for (const bool blocked : {false, true}) {
      fs::remove_all(dir / "Multi");
      fs::create_directories(settings.Folder);  // as the window makes it before the run
      settings.Amount = 30;
      settings.SaveToDisk = true;
      settings.WriterThread = writers > 0;
      settings.Writers = writers;
      int64_t generated = 0;
      const TBatchEnd end = RunBatch(settings, system, status, [&](const TBatchStatus&) {
        if (++generated == 5) {
          std::error_code ec;
          if (blocked) {
            // A file takes the folder's place in one step, so the writers
            // cannot make it again in between; the old tree goes after.
            std::ofstream(dir / "Blocker") << "in the folder's place";
            EXPECT_EQ(renameat2(AT_FDCWD, (dir / "Blocker").c_str(), AT_FDCWD,
                                (dir / "Multi").c_str(), RENAME_EXCHANGE),
                      0)
                << std::strerror(errno);
            fs::remove_all(dir / "Blocker", ec);
          } else {
            // The writers may add files meanwhile, or make it again.
            fs::remove_all(dir / "Multi", ec);
          }
        }
        return false;
      });
      if (!blocked) {
        EXPECT_EQ(end, TBatchEnd::Completed) << status.Error;
        EXPECT_EQ(status.Saved, 30);
        EXPECT_FALSE(status.DiskFull);
        EXPECT_TRUE(status.Error.empty()) << status.Error;
        EXPECT_TRUE(IsCharacterFile(status.LastFile));
      } else {
        EXPECT_EQ(end, TBatchEnd::Failed);
        EXPECT_FALSE(status.DiskFull);
        EXPECT_EQ(status.Error.rfind("The batch folder \"" + settings.Folder + "\" is gone", 0), 0u)
            << status.Error;
        EXPECT_LT(status.Saved, 30);
        fs::remove(dir / "Multi");
      }
    }
  }
}

// A character's folder that is gone again each time the run makes it ends
// the run saying that the folder was removed, never with the bare reason of
// the file it could not write ("Operation not permitted"). Here its name
// leads to a folder that lost its name: so a folder being removed is still
// found by its name for a moment, while nothing can be made in it.
TEST_F(Batch, AFolderRemovedEachTimeItIsMadeEndsTheRunSayingSo) {
  settings.Amount = 1;
  const uint32_t seed = RandomState;
  Run();  // nothing saved: where the first character goes
  std::string folder = BatchFolderOf(settings.Folder, CurrentCharacter);
  const std::string file = folder + BatchFileStem(CurrentCharacter.Name.str()) + ".vesk";
  fs::create_directories(dir / "removed");
  const int removed = ::open((dir / "removed").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(removed, 0);
  fs::remove(dir / "removed");
  folder.pop_back();
  fs::create_directories(fs::path(folder).parent_path());
  fs::create_directory_symlink("/proc/self/fd/" + std::to_string(removed), folder);
  for (const int writers : {0, 2}) {
    SCOPED_TRACE(std::to_string(writers) + " writers");
    RandomState = seed;
    settings.Amount = 3;
    settings.SaveToDisk = true;
    settings.WriterThread = writers > 0;
    settings.Writers = writers;
    EXPECT_EQ(Run(), TBatchEnd::Failed);
    EXPECT_EQ(status.Error, "The folder \"" + folder +
                                "/\" is gone: it was removed each time it was made again, and \"" +
                                file + "\" could not be written");
    EXPECT_EQ(status.Saved, 0);
  }
  ::close(removed);
}

namespace {
// A disk whose sync takes a while, and says on which thread it ran.
class SlowSyncDisk : public ScriptedDisk {
 public:
  SlowSyncDisk() : ScriptedDisk(int64_t(1) << 40, 4096) {}
  bool Sync(const std::string& folder) override {
    thread = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ScriptedDisk::Sync(folder) && ok;
  }
  std::thread::id thread;
  bool ok = true;
};
}  // namespace

// With whileSyncing the files are committed to disk on a thread of their
// own while whileSyncing is called, saying so in the status; the run ends
// only when that is done, and its failure is reported as without it.
TEST_F(Batch, TheSyncAtTheEndRunsBesideTheCaller) {
  settings.Amount = 3;
  settings.SaveToDisk = true;
  for (const bool ok : {true, false}) {
    SlowSyncDisk slow;
    slow.ok = ok;
    int calls = 0;
    bool syncingSeen = true;
    const TBatchEnd end = RunBatch(settings, slow, status, {}, [&](const TBatchStatus& s) {
      ++calls;
      syncingSeen = syncingSeen && s.Syncing && s.Saved == 3;
    });
    EXPECT_GE(calls, 2);  // called again and again while the sync takes its time
    EXPECT_TRUE(syncingSeen);
    EXPECT_FALSE(status.Syncing);
    EXPECT_NE(slow.thread, std::this_thread::get_id());
    EXPECT_EQ(end, ok ? TBatchEnd::Completed : TBatchEnd::Failed);
    if (!ok) {
      EXPECT_EQ(status.Error,
                "The characters written could not be committed to disk in \"" + settings.Folder + "\"");
    }
  }
  // Without whileSyncing it runs on the calling thread, as before.
  SlowSyncDisk slow;
  EXPECT_EQ(RunBatch(settings, slow, status, {}), TBatchEnd::Completed);
  EXPECT_EQ(slow.thread, std::this_thread::get_id());
}

// Where the file system makes no unnamed files, the leftovers of writers
// killed during an earlier batch are removed by the next batch writing
// into their folder; its own temporary files leave nothing behind, and
// files without this program's mark (a user's, or named as this program
// once named its temporary files) stay.
TEST_F(Batch, TheNextBatchRemovesLeftoversOfKilledWriters) {
  settings.Amount = 1;
  const uint32_t seed = RandomState;
  Run();
  const std::string folder = BatchFolderOf(settings.Folder, CurrentCharacter);
  fs::create_directories(folder);
  const std::string left = folder + ".Ann.vesk.veskgen-new-Ab12Cd";
  const std::vector<std::string> users = {folder + ".Ann.vesk.Ab12Cd", folder + ".Ann.vesk.backup",
                                          folder + ".notes.txt.veskgen-new-Ab12Cd"};
  for (const std::string& user : users) std::ofstream(user) << "the user's";
  SetUnnamedFilesForTesting(false);
  struct Restore {
    ~Restore() { SetUnnamedFilesForTesting(true); }
  } restore;
  for (const bool threads : {false, true}) {
    std::ofstream(left) << "half a record";
    RandomState = seed;
    settings.Amount = 20;
    settings.SaveToDisk = true;
    settings.WriterThread = threads;
    EXPECT_EQ(Run(), TBatchEnd::Completed) << status.Error;
    EXPECT_FALSE(fs::exists(left));
    for (const std::string& user : users) EXPECT_EQ(ReadWholeFile(user), "the user's") << user;
    int hidden = 0;
    for (const auto& e : fs::recursive_directory_iterator(settings.Folder))
      hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 3);
  }
}
