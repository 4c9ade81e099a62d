#include "generation/Batch.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "files/CharacterFile.h"
#include "generation/Generator.h"
#include "model/Cp1252.h"
#include "model/Files.h"
#include "model/TextUtils.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

int64_t TSystemDiskSpace::FreeSpace(const std::string& folder) { return FreeDiskSpaceOf(folder); }

int64_t TSystemDiskSpace::AllocationUnit(const std::string& folder) {
  return AllocationUnitOf(folder);
}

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
    if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) kept += ch;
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
  void Written() { ++written_; }

 private:
  static constexpr std::chrono::milliseconds kAskEvery{200};
  static constexpr int64_t kNearTheEnd = int64_t(64) << 20;
  TDiskSpace& disk_;
  const TBatchSettings& s_;
  bool asked_ = false;
  int64_t measured_ = 0, written_ = 0;
  std::chrono::steady_clock::time_point at_;
};

// Writes the current character as a new file of its folder of the batch
// tree. A folder is made once per run; one removed under the run is made
// again.
std::string WriteBatchFile(const TCharacterRecord& c, const std::string& folder,
                           std::unordered_set<std::string>& made) {
  auto make = [&folder] {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Cannot create folder \"" + folder + "\": " + ec.message());
  };
  if (made.insert(folder).second) make();
  const std::string stem = BatchFileStem(c.Name.str());
  const std::string data(reinterpret_cast<const char*>(&c), sizeof c);
  try {
    return WriteNewFileAtomic(folder, stem, ".vesk", data);
  } catch (const std::runtime_error&) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) throw;
    make();
    return WriteNewFileAtomic(folder, stem, ".vesk", data);
  }
}

// Saves the current character as a new file of the batch tree when the
// disk has room for it; marks the disk full when the next would not fit.
void SaveBatchCharacter(const TBatchSettings& s, TFreeSpaceWatch& disk, TBatchStatus& status,
                        std::unordered_set<std::string>& made) {
  const TCharacterRecord& c = CurrentCharacter;
  if (disk.Free() >= s.CharacterSize) {
    status.LastFile = WriteBatchFile(c, BatchFolderOf(s.Folder, c), made);
    ++status.Saved;
    disk.Written();
  }
  status.FreeSpace = disk.Free();
  if (status.FreeSpace < s.CharacterSize) status.DiskFull = true;
}
}  // namespace

TBatchEnd RunBatch(const TBatchSettings& s, TDiskSpace& disk, TBatchStatus& status,
                   const std::function<bool(const TBatchStatus&)>& afterEach) {
  status = TBatchStatus{};
  status.Amount = s.Amount;
  const auto start = std::chrono::steady_clock::now();
  TBatchEnd end = TBatchEnd::Completed;
  TFreeSpaceWatch watch(disk, s);
  std::unordered_set<std::string> made;  // the folders of the tree made in this run
  try {
    bool cancel = false;
    while (status.Count < s.Amount && !cancel && !status.DiskFull) {
      StoreSettings(s, CurrentCharacter);
      GenerateCharacter(s.AddonName);
      ++status.Count;
      if (s.LockPlayerName) CurrentCharacter.PlayerName.set(s.PlayerName.substr(0, 30));
      if (s.SaveToDisk) SaveBatchCharacter(s, watch, status, made);
      UpdateStatistics(status, start);
      cancel = afterEach && afterEach(status);
    }
    if (cancel)
      end = TBatchEnd::Cancelled;
    else if (status.Count < s.Amount)
      end = TBatchEnd::DiskFull;
  } catch (const std::exception& e) {
    status.Error = e.what();
    end = TBatchEnd::Failed;
  }
  UpdateStatistics(status, start);
  // The new files become durable together, once.
  if (s.SaveToDisk && status.Saved > 0 && !SyncFileSystem(s.Folder) && end != TBatchEnd::Failed) {
    status.Error = "The characters written could not be committed to disk in \"" + s.Folder + "\"";
    end = TBatchEnd::Failed;
  }
  return end;
}
