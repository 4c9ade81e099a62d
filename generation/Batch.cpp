#include "generation/Batch.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "files/CharacterFile.h"
#include "generation/Generator.h"
#include "model/Cp1252.h"
#include "files/DiskSpace.h"
#include "files/NewFiles.h"
#include "files/TemporaryFiles.h"
#include "model/Random.h"
#include "model/TextUtils.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

int64_t TSystemDiskSpace::FreeSpace(const std::string& folder) { return FreeDiskSpaceOf(folder); }

int64_t TSystemDiskSpace::AllocationUnit(const std::string& folder) {
  return AllocationUnitOf(folder);
}

bool TDiskSpace::Sync(const std::string& folder) { return SyncFileSystem(folder); }

int64_t CharacterDiskSize(int64_t cluster) {
  const int64_t record = static_cast<int64_t>(kCharacterRecordSize);
  return (record / cluster + 1) * cluster;
}

TDiskPlan PlanBatchDisk(TDiskSpace& disk, const std::string& folder, int64_t amount) {
  TDiskPlan plan;
  plan.Free = disk.FreeSpace(folder);
  plan.Cluster = plan.Free > 0 ? disk.AllocationUnit(folder) : 0;
  if (plan.Cluster <= 0) {
    plan.Check = TDiskCheck::NoClusterSize;
    return plan;
  }
  plan.CharacterSize = CharacterDiskSize(plan.Cluster);
  plan.FittingAmount = plan.Free / plan.CharacterSize;
  if (plan.Free < plan.CharacterSize)
    plan.Check = TDiskCheck::DiskFull;
  else if (plan.FittingAmount < amount)
    plan.Check = TDiskCheck::TooSmall;
  return plan;
}

std::string BatchFileStem(const std::string& name) {
  std::string kept;
  for (char ch : CleanFileName(name))
    if (!IsCp1252Control(static_cast<unsigned char>(ch))) kept += ch;
  std::string clean;
  for (std::size_t i = 0; i < kept.size();) {
    if (kept[i] != '.') {
      clean += kept[i++];
      continue;
    }
    std::size_t j = i;
    while (j < kept.size() && kept[j] == '.') ++j;
    clean += j - i >= 2 || i == 0 ? '_' : '.';
    i = j;
  }
  if (clean.empty()) clean = "Unnamed";
  return Cp1252ToUtf8(clean);
}

std::string BatchFolderOf(const std::string& folder, const TCharacterRecord& c) {
  std::string root = folder;
  if (!root.empty() && root.back() != '/') root += '/';
  return root + Cp1252ToUtf8(CatalogueSubFolder(
                    RaceName(c.Race), SexName(c.Sex),
                    OccupationName(c.Occupation, c.Culture, c.Birthplace)));
}

namespace {
void StoreSettings(const TBatchSettings& s, TCharacterRecord& c) {
  c.PlayerCharacter = s.PlayerCharacter;
  if (s.Edition == 1 || s.Edition == 2) c.Edition = s.Edition;
  c.SpellEdition = s.SpellEdition;
  c.ConvocationalSB = s.ConvocationalSB;
}

void UpdateStatistics(TBatchStatus& status, std::chrono::steady_clock::time_point start) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  status.ElapsedSeconds = elapsed.count();
  status.TotalEstimateSeconds =
      status.Count > 0 ? status.ElapsedSeconds / static_cast<double>(status.Count) *
                             static_cast<double>(status.Amount)
                       : 0;
  status.WholeSeconds = static_cast<int64_t>(std::floor(status.ElapsedSeconds));
  if (status.WholeSeconds != 0)
    status.Rate = static_cast<double>(status.Count) / static_cast<double>(status.WholeSeconds);
}

// The free space of the batch folder, asked of the file system only when
// the answer may matter: at every character once the room left comes near
// the end, otherwise once in a while (another program may be writing too).
// In between, the files the batch wrote are counted off the last answer.
class TFreeSpaceWatch {
 public:
  TFreeSpaceWatch(TDiskSpace& disk, const TBatchSettings& s) : disk_(disk), s_(s) {}
  int64_t Free() {
    const auto now = std::chrono::steady_clock::now();
    const int64_t left = measured_ - written_ * s_.CharacterSize;
    if (!asked_ || now - at_ >= kAskEvery || left < kNearTheEnd + s_.CharacterSize) {
      measured_ = disk_.FreeSpace(s_.Folder);
      written_ = 0;
      at_ = now;
      asked_ = true;
      return measured_;
    }
    return left;
  }
  // The file system's answer now.
  int64_t Ask() {
    asked_ = false;
    return Free();
  }
  void Written() { ++written_; }
  // How many files may be written ahead of their turn without coming near
  // the end of the room, where each answer must count only the files the
  // run has named: none before the first answer.
  int64_t RoomAhead() const {
    if (!asked_ || s_.CharacterSize <= 0) return 0;
    const int64_t left = measured_ - written_ * s_.CharacterSize - kNearTheEnd;
    return left > 0 ? left / s_.CharacterSize - 1 : 0;
  }

 private:
  static constexpr std::chrono::milliseconds kAskEvery{200};
  static constexpr int64_t kNearTheEnd = int64_t(64) << 20;
  TDiskSpace& disk_;
  const TBatchSettings& s_;
  bool asked_ = false;
  int64_t measured_ = 0, written_ = 0;
  std::chrono::steady_clock::time_point at_;
};

// One character on its way to the disk: its record, its folder of the
// batch tree, its file name, and the random state after it was generated.
struct TBatchFile {
  TCharacterRecord Record;
  std::string Folder, Stem;
  uint32_t RandomAfter = 0;
  void Take(const TBatchSettings& s, const TCharacterRecord& c) {
    std::memcpy(static_cast<void*>(&Record), &c, sizeof c);
    Folder = BatchFolderOf(s.Folder, c);
    Stem = BatchFileStem(c.Name.str());
    RandomAfter = RandomState;
  }
};

// What the writing side has done so far, from the status it keeps into the
// run's status.
void CopyWritten(const TBatchStatus& from, TBatchStatus& to) {
  to.Count = from.Count;
  to.Saved = from.Saved;
  to.FreeSpace = from.FreeSpace;
  to.DiskFull = from.DiskFull;
  to.LastFile = from.LastFile;
  if (!from.Error.empty()) to.Error = from.Error;
}

// Writes the characters of a run as new files of their folders of the
// batch tree, when the disk has room for them, and keeps the free-space
// watch. A folder is made once per run; one removed under the run is made
// again.
class TBatchWriter {
 public:
  // What it does goes into done: the count of characters made (the one
  // that failed to be written included), files saved, the last one, the
  // free space, a full disk, the reason of a failure.
  TBatchWriter(TDiskSpace& disk, const TBatchSettings& s, TBatchStatus& done)
      : s_(s), watch_(disk, s), done_(done) {
    std::error_code ec;
    rootSeen_ = std::filesystem::is_directory(s.Folder, ec);
  }
  // Saves one character; false when the run must stop: the disk is full
  // (the next would not fit) or the write failed. ahead is its data written
  // ahead (WriteAhead), if any: it gets the name, or is dropped when the
  // disk has no room for the character. dropAhead, when given, drops the
  // other characters' data written ahead and says whether there was any:
  // a failed write is then tried again.
  bool Write(const TBatchFile& f, TUnnamedFile ahead = {},
             const std::function<bool()>& dropAhead = {}) {
    ++done_.Count;
    try {
      if (Free() >= s_.CharacterSize) {
        done_.LastFile = WriteWithRoom(f, std::move(ahead), dropAhead);
        ++done_.Saved;
        watch_.Written();
      }
      done_.FreeSpace = Free();
    } catch (const std::exception& e) {
      done_.Error = e.what();
      failed_ = true;
      return false;
    }
    if (done_.FreeSpace < s_.CharacterSize) done_.DiskFull = true;
    return !done_.DiskFull;
  }
  bool Failed() const { return failed_; }
  // f's data in an unnamed file of its folder, ahead of its turn, on any
  // thread; nothing when that cannot be done (the folder not made yet, say),
  // and Write then writes it as usual. Write names it otherwise.
  static TUnnamedFile WriteAhead(const TBatchFile& f) {
    return TUnnamedFile::Write(f.Folder, RecordData(f));
  }
  // How many characters may be written ahead of their turn now (see
  // TFreeSpaceWatch::RoomAhead).
  int64_t RoomAhead() const { return watch_.RoomAhead(); }

 private:
  static std::string_view RecordData(const TBatchFile& f) {
    return {reinterpret_cast<const char*>(&f.Record), sizeof f.Record};
  }
  // The free space; a batch folder removed under the run (whose file system
  // then has no answer, or a wrong one) is made again first.
  int64_t Free() {
    const int64_t free = watch_.Free();
    if (free >= s_.CharacterSize) return free;
    std::error_code ec;
    if (std::filesystem::is_directory(s_.Folder, ec)) return free;
    MakeFolder(s_.Folder);
    made_.clear();  // the tree below it went with it
    return watch_.Ask();
  }
  // Makes folder with the folders above it; throws saying what failed: the
  // batch folder gone, when it was there in this run and cannot be made
  // again.
  void MakeFolder(const std::string& folder) {
    std::error_code ec;
    // A folder above removed while the folders are made (by a removal still
    // going on) is made again, a few times at most.
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      std::filesystem::create_directories(folder, ec);
      if (!ec) {
        rootSeen_ = true;
        return;
      }
      if (ec != std::errc::no_such_file_or_directory) break;
    }
    std::error_code rootEc;
    if (rootSeen_ && !std::filesystem::is_directory(s_.Folder, rootEc))
      throw std::runtime_error("The batch folder \"" + s_.Folder +
                               "\" is gone and cannot be made again: " + ec.message());
    throw std::runtime_error("Cannot create folder \"" + folder + "\": " + ec.message());
  }
  std::string WriteWithRoom(const TBatchFile& f, TUnnamedFile ahead,
                            const std::function<bool()>& dropAhead) {
    for (;;) {
      try {
        return WriteFile(f, std::move(ahead));
      } catch (const std::runtime_error&) {
        if (!dropAhead || !dropAhead()) throw;
      }
    }
  }
  std::string WriteFile(const TBatchFile& f, TUnnamedFile ahead) {
    auto make = [this, &f] {
      MakeFolder(f.Folder);
      // What writers killed half way left there (saves, and new files on a
      // file system without unnamed files) goes before this run's files come.
      temporary_files::RemoveLeftovers(f.Folder, ".vesk");
    };
    if (made_.insert(f.Folder).second) make();
    const std::string_view data = RecordData(f);
    if (ahead) {
      try {
        if (std::optional<std::string> written = ahead.Link(f.Folder, f.Stem, ".vesk"))
          return *written;
      } catch (const std::runtime_error&) {
        // Not to be named (the folder gone meanwhile, say): written again
        // below, which makes the folder again or reports the failure.
      }
    }
    // A write that finds its folder missing (removed under the run, or
    // being removed) makes it again and is tried again. Any other failure is
    // tried again once, in case the folder went and another writer has made
    // it again meanwhile; after that only when the folder is gone, which is
    // made again first. A removal still going on may take what was just
    // made, so that is done a few times at most; then the run ends saying
    // that the folder was removed.
    for (int attempt = 1;; ++attempt) {
      try {
        return WriteNewFileAtomic(f.Folder, f.Stem, ".vesk", data);
      } catch (const TFolderMissingError&) {
        // Removed, or being removed: a folder whose removal is under way
        // may still be found by its name for a moment, and is made again
        // once it is gone.
        if (attempt == kAttempts) ThrowRemoved(f);
        std::this_thread::yield();
        make();
      } catch (const std::runtime_error&) {
        std::error_code ec;
        const bool there = std::filesystem::is_directory(f.Folder, ec);
        if (attempt == kAttempts || (there && attempt > 1)) throw;
        if (!there) make();
      }
    }
  }
  // The folder of f, made again, was removed again each time before f
  // could be written into it.
  [[noreturn]] void ThrowRemoved(const TBatchFile& f) const {
    std::error_code ec;
    const bool root = !std::filesystem::is_directory(s_.Folder, ec);
    throw std::runtime_error((root ? "The batch folder \"" + s_.Folder
                                   : "The folder \"" + f.Folder) +
                             "\" is gone: it was removed each time it was made again, and \"" +
                             f.Folder + f.Stem + ".vesk\" could not be written");
  }

  static constexpr int kAttempts = 8;

  const TBatchSettings& s_;
  TFreeSpaceWatch watch_;
  std::unordered_set<std::string> made_;  // the folders of the tree made in this run
  TBatchStatus& done_;
  bool failed_ = false;
  bool rootSeen_ = false;  // the batch folder was there in this run
};

// Writers on threads of their own, fed through a ring of slots: the
// generating side fills the next free slot and hands it over. Each writer
// takes the next slot handed over and writes its data into an unnamed file
// (the costly part, done side by side); the slots are then named and
// counted strictly in order, by whichever writer finds the next one ready
// and no other writer naming. So the names ("Name (2)"), the counts, the
// free-space watch and a stop come as from a single writer. The slot of the
// last character named stays untouched, so a run the writers stopped can
// put that character back. The generating side, finding the ring full,
// sleeps until it is half empty; a writer with nothing to do sleeps until a
// slot is handed over.
class TWriterThreads {
 public:
  TWriterThreads(TDiskSpace& disk, const TBatchSettings& s, int count)
      : writer_(disk, s, own_), slots_(kSlots), ahead_(kSlots), state_(kSlots, kFree) {
    try {
      for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
      if (threads_.empty()) throw;  // fewer writers do as well
    }
  }
  ~TWriterThreads() { Finish(); }
  TWriterThreads(const TWriterThreads&) = delete;
  TWriterThreads& operator=(const TWriterThreads&) = delete;

  // The slot for the next character, once there is room; nullptr when the
  // writers have stopped.
  TBatchFile* Next() {
    std::unique_lock lock(m_);
    if (!stopped_ && pushed_ - done_ > kSlots - 2) {
      generatorWaits_ = true;
      room_.wait(lock, [this] { return stopped_ || pushed_ - done_ <= kSlots / 2; });
      generatorWaits_ = false;
    }
    return stopped_ ? nullptr : &slots_[pushed_ % kSlots];
  }
  // Hands the slot Next gave over to the writers; copies what they have
  // done so far into status. False when they have stopped.
  bool Push(TBatchStatus& status) {
    std::lock_guard lock(m_);
    state_[pushed_ % kSlots] = kPushed;
    ++pushed_;
    CopyWritten(written_, status);
    // Waiting writers are woken for a few slots at a time, not for each.
    if (writersWaiting_ > 0 && pushed_ - taken_ >= kWakeAt) ready_.notify_one();
    return !stopped_;
  }
  // Lets the writers write what is queued (unless they stopped), waits for
  // them and copies what they did into status.
  void Finish(TBatchStatus* status = nullptr) {
    {
      std::lock_guard lock(m_);
      closing_ = true;
      ready_.notify_all();
    }
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
    if (status) CopyWritten(written_, *status);
  }
  // The last character named, with the random state after it; nullptr when
  // none was. Only once finished.
  const TBatchFile* LastTaken() const {
    return done_ > 0 ? &slots_[(done_ - 1) % kSlots] : nullptr;
  }
  bool Dropped() const { return pushed_ > done_; }
  bool Failed() const { return writer_.Failed(); }

 private:
  static constexpr int64_t kSlots = 16;
  static constexpr int64_t kWakeAt = 4;
  enum TSlotState : uint8_t { kFree, kPushed, kWriting, kWritten };

  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      if (!naming_ && !stopped_ && done_ < pushed_ && state_[done_ % kSlots] == kWritten) {
        NameInOrder(lock);
        continue;
      }
      if (stopped_) break;
      if (taken_ < pushed_) {
        const int64_t i = taken_++ % kSlots;
        state_[i] = kWriting;
        const bool mayWriteAhead = !noAhead_ && taken_ - done_ <= roomAhead_;
        if (mayWriteAhead) ++writingAhead_;
        if (writersWaiting_ > 0 && taken_ < pushed_) ready_.notify_one();  // for the others
        lock.unlock();
        TUnnamedFile ahead;
        if (mayWriteAhead) ahead = TBatchWriter::WriteAhead(slots_[i]);
        lock.lock();
        if (!stopped_ && !noAhead_) ahead_[i] = std::move(ahead);
        ahead = TUnnamedFile();  // dropped, never named
        if (mayWriteAhead && --writingAhead_ == 0) aheadDone_.notify_all();
        state_[i] = kWritten;
        continue;
      }
      if (closing_) break;  // whatever is left is being written or named by another
      ++writersWaiting_;
      ready_.wait(lock);
      --writersWaiting_;
    }
  }

  // Names (or drops) the slots written, in order, from the next one on,
  // until one is not written yet or the run stops.
  void NameInOrder(std::unique_lock<std::mutex>& lock) {
    naming_ = true;
    while (!stopped_ && done_ < pushed_ && state_[done_ % kSlots] == kWritten) {
      const int64_t i = done_ % kSlots;
      TUnnamedFile ahead = std::move(ahead_[i]);
      lock.unlock();
      bool more = false;
      try {
        more = writer_.Write(slots_[i], std::move(ahead), [this] { return DropAhead(); });
      } catch (...) {  // Write reports its failures; nothing may leave the thread
      }
      lock.lock();
      state_[i] = kFree;
      ++done_;
      CopyWritten(own_, written_);
      roomAhead_ = writer_.RoomAhead();
      if (!more) {
        stopped_ = true;
        for (TUnnamedFile& f : ahead_) f = TUnnamedFile();  // never named
        room_.notify_one();
        ready_.notify_all();
      } else if (generatorWaits_ && pushed_ - done_ <= kSlots / 2) {
        room_.notify_one();
      }
    }
    naming_ = false;
  }

  // Drops every character's data written ahead, and writes none ahead from
  // now on, once the writers writing ahead are done; true when there was
  // any. Called by the writer naming, whose write failed: those files may
  // hold what it lacked (blocks, inodes).
  bool DropAhead() {
    std::unique_lock lock(m_);
    bool dropped = writingAhead_ > 0;
    noAhead_ = true;
    aheadDone_.wait(lock, [this] { return writingAhead_ == 0; });
    for (TUnnamedFile& f : ahead_) {
      if (f) dropped = true;
      f = TUnnamedFile();
    }
    return dropped;
  }

  TBatchStatus own_;  // the writers' own, changed only while naming
  TBatchWriter writer_;
  std::vector<TBatchFile> slots_;
  std::vector<TUnnamedFile> ahead_;  // each slot's data written ahead
  std::vector<TSlotState> state_;
  std::mutex m_;
  std::condition_variable ready_, room_, aheadDone_;
  // Characters handed over, taken by a writer, and named (or dropped).
  int64_t pushed_ = 0, taken_ = 0, done_ = 0;
  int64_t roomAhead_ = 0;  // how many may be written ahead of their turn
  int writersWaiting_ = 0;
  int writingAhead_ = 0;  // writers writing a character's data ahead
  bool closing_ = false, stopped_ = false, naming_ = false, generatorWaits_ = false;
  bool noAhead_ = false;  // none written ahead any more
  TBatchStatus written_;  // what they have done, for the generating side
  std::vector<std::thread> threads_;
};

// Two writers where the machine has a processor for each beside the
// generating side. More do not help: making unnamed files and naming them
// wait for one another in the file system (ext4 keeps such files on one
// list), and more threads only wait more.
int WriterCount() { return std::thread::hardware_concurrency() >= 3 ? 2 : 1; }
}  // namespace

namespace {
// disk.Sync(folder), on a thread of its own while whileSyncing is called
// every few milliseconds, when given; on the calling thread otherwise (or
// where no thread is to be had).
bool SyncBatch(TDiskSpace& disk, const std::string& folder, TBatchStatus& status,
               const std::function<void(const TBatchStatus&)>& whileSyncing) {
  if (!whileSyncing) return disk.Sync(folder);
  std::mutex m;
  std::condition_variable synced;
  bool done = false, ok = false;
  std::thread syncing;
  try {
    syncing = std::thread([&] {
      const bool result = disk.Sync(folder);
      std::lock_guard lock(m);
      ok = result;
      done = true;
      synced.notify_one();
    });
  } catch (const std::system_error&) {
    return disk.Sync(folder);
  }
  status.Syncing = true;
  for (;;) {
    whileSyncing(status);
    std::unique_lock lock(m);
    if (synced.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) break;
  }
  syncing.join();
  status.Syncing = false;
  return ok;
}
}  // namespace

TBatchEnd RunBatch(const TBatchSettings& s, TDiskSpace& disk, TBatchStatus& status,
                   const std::function<bool(const TBatchStatus&)>& afterEach,
                   const std::function<void(const TBatchStatus&)>& whileSyncing) {
  status = TBatchStatus{};
  status.Amount = s.Amount;
  const auto start = std::chrono::steady_clock::now();
  TBatchEnd end = TBatchEnd::Completed;
  // Without writer threads the writer keeps the run's status itself.
  TBatchWriter writer(disk, s, status);
  std::unique_ptr<TWriterThreads> thread;
  std::unique_ptr<TBatchFile> one;  // the character on its way without writer threads
  if (s.SaveToDisk && s.WriterThread) {
    try {
      thread = std::make_unique<TWriterThreads>(disk, s, s.Writers > 0 ? s.Writers : WriterCount());
    } catch (const std::exception&) {
      // No thread to be had (a process at its limit): written here instead.
    }
  }
  if (s.SaveToDisk && !thread) one = std::make_unique<TBatchFile>();
  bool cancel = false, stopped = false;
  int64_t generated = 0;
  try {
    while (generated < s.Amount && !cancel && !stopped) {
      TBatchFile* f = thread ? thread->Next() : one.get();
      if (thread && !f) break;  // the writer stopped
      StoreSettings(s, CurrentCharacter);
      GenerateCharacter(s.AddonName);
      ++generated;
      if (s.LockPlayerName) CurrentCharacter.PlayerName.set(s.PlayerName.substr(0, 30));
      if (!s.SaveToDisk) {
        status.Count = generated;
      } else {
        f->Take(s, CurrentCharacter);
        if (thread) {
          stopped = !thread->Push(status);
        } else {
          stopped = !writer.Write(*f);
        }
      }
      UpdateStatistics(status, start);
      cancel = afterEach && afterEach(status);
    }
  } catch (const std::exception& e) {
    status.Error = e.what();
    end = TBatchEnd::Failed;
  }
  if (thread) {
    thread->Finish(&status);
    // Characters generated ahead of a writer that stopped were never made:
    // the run ends as one without writer threads would have.
    if (thread->Dropped())
      if (const TBatchFile* last = thread->LastTaken()) {
        std::memcpy(static_cast<void*>(&CurrentCharacter), &last->Record, sizeof last->Record);
        RandomState = last->RandomAfter;
      }
  }
  if (writer.Failed() || (thread && thread->Failed())) end = TBatchEnd::Failed;
  if (end != TBatchEnd::Failed) {
    if (cancel)
      end = TBatchEnd::Cancelled;
    else if (status.Count < s.Amount)
      end = TBatchEnd::DiskFull;
  }
  UpdateStatistics(status, start);
  // The new files become durable together, once.
  if (s.SaveToDisk && status.Saved > 0 && !SyncBatch(disk, s.Folder, status, whileSyncing) &&
      end != TBatchEnd::Failed) {
    status.Error = "The characters written could not be committed to disk in \"" + s.Folder + "\"";
    end = TBatchEnd::Failed;
  }
  return end;
}
