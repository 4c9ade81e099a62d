// Batch generation: many characters generated in one run and, when asked,
// saved as character files into the batch folder tree
// (folder/race/sex/occupation/name.vesk), with the disk-space rule, the
// statistics of the progress panel and the ways a run ends. The window
// shows the dialog and the panel; everything here runs without widgets.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "model/CharacterRecord.h"

// The disk queries of a batch (the window's may be scripted in tests).
// During a run with writer threads the free space is asked for on their
// threads only, by one writer at a time (the one naming the files); before
// the run, and in a run without them, on the calling thread.
class TDiskSpace {
 public:
  virtual ~TDiskSpace() = default;
  // Bytes free for the user on the file system of folder; -1 when unknown.
  virtual int64_t FreeSpace(const std::string& folder) = 0;
  // The file system's allocation unit for folder; 0 when unknown.
  virtual int64_t AllocationUnit(const std::string& folder) = 0;
  // Commits the files written below folder to disk (SyncFileSystem); false
  // when that failed. Called once, at the end of a run that saved files;
  // on a thread of its own when the run is given whileSyncing.
  virtual bool Sync(const std::string& folder);
};

// The file system's own answers (statvfs).
class TSystemDiskSpace : public TDiskSpace {
 public:
  int64_t FreeSpace(const std::string& folder) override;
  int64_t AllocationUnit(const std::string& folder) override;
};

// The space one character file takes: the record size rounded up to whole
// allocation units, plus one unit when it divides evenly (4096 -> 20,480;
// 512 -> 17,408; 8 -> 17,360). cluster must be positive.
int64_t CharacterDiskSize(int64_t cluster);

// The disk check before a batch that saves.
enum class TDiskCheck {
  NoClusterSize,  // the disk is full (or not measurable): "Can't get clustersize, disk full!"
  DiskFull,       // not even one character fits: "Diskfull, can't generate!"
  TooSmall,       // fewer than the amount fit: ask whether to lower it to FittingAmount
  Fits,
};
struct TDiskPlan {
  TDiskCheck Check = TDiskCheck::Fits;
  int64_t Cluster = 0;
  int64_t CharacterSize = 0;
  int64_t Free = 0;
  int64_t FittingAmount = 0;  // characters that fit in Free
};
TDiskPlan PlanBatchDisk(TDiskSpace& disk, const std::string& folder, int64_t amount);

// The file name a character's name gives, without extension, as a
// file-system name: "/" and ":" replaced as CleanFileName does, control
// characters dropped (DEL, and the five bytes Windows-1252 leaves unassigned,
// which stand for C1 controls, too), runs of dots and a leading dot made "_" (so no name
// is hidden or climbs out of its folder); "Unnamed" for an empty name.
std::string BatchFileStem(const std::string& name);
// The character's folder of the batch tree below folder (with "/"):
// folder + race/sex/occupation/ as file-system names.
std::string BatchFolderOf(const std::string& folder, const TCharacterRecord& c);

// What a batch is run with: the Generation tab's settings, the player-name
// lock, the configured add-on file and the disk choices.
struct TBatchSettings {
  uint8_t PlayerCharacter = 1;
  uint8_t Edition = 1;  // 1 or 2; any other value keeps the record's edition
  uint8_t SpellEdition = 1;
  uint8_t ConvocationalSB = 1;
  bool LockPlayerName = false;
  std::string PlayerName;  // Windows-1252, used when LockPlayerName
  std::string AddonName;
  int64_t Amount = 0;
  bool SaveToDisk = false;
  std::string Folder;          // the batch folder, a file-system path
  int64_t CharacterSize = 0;   // CharacterDiskSize of the folder's file system
  // Files written by threads of their own while the next characters are
  // generated (the window's batch); otherwise each file is written before
  // the next character is generated. Both write the same files.
  bool WriterThread = false;
  // How many writer threads; 0: as many as the machine's processors make
  // worth it (two, or one on a machine of fewer than three).
  int Writers = 0;
};

// The state of a run, read by the progress panel and its timer.
struct TBatchStatus {
  // Characters made: generated and, when saving, handed to the disk (the
  // one that failed to be written included). With writer threads the
  // characters they have not named yet are not counted yet.
  int64_t Count = 0;
  int64_t Saved = 0;   // character files written
  int64_t Amount = 0;
  int64_t FreeSpace = -1;  // last measured, when saving
  bool DiskFull = false;
  double ElapsedSeconds = 0;        // monotonic, since the start
  double TotalEstimateSeconds = 0;  // elapsed / count * amount
  int64_t WholeSeconds = 0;         // whole seconds of the elapsed time
  double Rate = 0;                  // count / whole seconds, once a second has passed
  std::string LastFile;
  std::string Error;  // what ended a failed run
  bool Syncing = false;  // the files written are being committed to disk
};

enum class TBatchEnd { Completed, Cancelled, DiskFull, Failed };

// Runs a batch into CurrentCharacter (which holds the last character
// afterwards; the add-on rows are those of the configured file, read by the
// caller). afterEach runs after every character generated: it shows the
// progress, processes pending window events and returns true when the user
// asked to cancel. A failed generation or write ends the run cleanly with
// Failed and the reason in status.Error.
// With writer threads (settings.WriterThread) generation stays on the
// calling thread and hands each record, with its folder and file name, to
// the writers through a small bounded queue; they write the data side by
// side but take the names in the order of generation, so a seed gives the
// same files as without them. A
// cancel writes what is queued; a full disk or a write error drops it
// uncounted, and CurrentCharacter and RandomState are then put back to
// what they were after the last character made, as a run without
// writer threads leaves them. New files are written without a sync of
// their own; the file system is synced once when the run ends, however it
// ends. The disk's free space is asked for at every character only within
// 64 MB of the end of the room, otherwise every 200 ms, the files written
// in between counted off the last answer. The batch folder removed during
// the run (or a character's folder) is made again; where it cannot be, or
// it is removed again each time it is made, the run fails saying it is
// gone. With files written ahead of their turn, a write that fails drops
// them (they may hold the room it needs: blocks, inodes) and is tried again
// before the run ends, so it ends where a run without them would.
// With whileSyncing the sync at the end runs on a thread of its own, and
// whileSyncing is called (status.Syncing set) every few milliseconds until
// it is done: the window goes on painting while a slow disk is written.
TBatchEnd RunBatch(const TBatchSettings& settings, TDiskSpace& disk, TBatchStatus& status,
                   const std::function<bool(const TBatchStatus&)>& afterEach,
                   const std::function<void(const TBatchStatus&)>& whileSyncing = {});
