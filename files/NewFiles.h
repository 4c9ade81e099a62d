// New files that never replace one: written whole, then named.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/FileErrors.h"  // TFolderMissingError

// Writes data to a new file in folder (with a trailing "/") under the first
// free name of stem + ext, stem + " (2)" + ext, stem + " (3)" + ext, ...: an
// existing file is never replaced, and no half-written file ever carries the
// name (the data goes into an unnamed file, or a temporary one, that is then
// linked or renamed in). A temporary file is locked (flock) from its making
// to its naming, so that one a killed writer left behind can be told from
// one being written (see RemoveLeftovers, files/TemporaryFiles.h). Where
// the file system has neither a rename that refuses to replace nor hard
// links (FAT), the name is held by an empty file made exclusively, kept
// locked, and the data renamed over it; a writer killed in between leaves
// that empty file beside a temporary file naming it, and both go with the
// next sweep. The file is not synced on its own: the caller makes the file
// system durable once (SyncFileSystem) after a run of new files. Returns the
// path written; throws std::runtime_error.
std::string WriteNewFileAtomic(const std::string& folder, const std::string& stem,
                               const std::string& ext, std::string_view data);
// A new file's data written ahead into an unnamed file of its folder, to be
// given its name later (as WriteNewFileAtomic names its files): a writer
// can fill the next files while the one before is being named. Dropped
// without a name, it leaves nothing behind.
class TUnnamedFile {
 public:
  TUnnamedFile() = default;
  // data in a new unnamed file of folder (with a trailing "/"); an empty
  // one (false) when that cannot be done here: no such folder, no room, a
  // file system without unnamed files. Never throws.
  static TUnnamedFile Write(const std::string& folder, std::string_view data) noexcept;
  // Names the file in folder as WriteNewFileAtomic would: the first free
  // name of stem + ext, stem + " (2)" + ext, ...; returns the path. Empty
  // when the file cannot be named here (no /proc to name it by): the caller
  // then writes the data again. Throws std::runtime_error. Either way the
  // file is closed afterwards.
  std::optional<std::string> Link(const std::string& folder, const std::string& stem,
                                  const std::string& ext);
  explicit operator bool() const { return fd_ >= 0; }
  TUnnamedFile(TUnnamedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TUnnamedFile& operator=(TUnnamedFile&& other) noexcept;
  TUnnamedFile(const TUnnamedFile&) = delete;
  TUnnamedFile& operator=(const TUnnamedFile&) = delete;
  ~TUnnamedFile();

 private:
  explicit TUnnamedFile(int fd) : fd_(fd) {}
  void Close() noexcept;
  int fd_ = -1;
};

// For tests: unnamed files fail as on a file system without them (false),
// or are made as usual (true).
void SetUnnamedFilesForTesting(bool available);
// For tests: the rename that refuses to replace, and hard links (those of
// every writer: SetHardLinksForTests), fail as on a file system without
// them (false: FUSE lacks the first, FAT both), or are used as usual (true).
void SetNamingForTesting(bool renameNoReplace, bool hardLinks);
// For tests: called with the path of a new file once its name is taken
// while its temporary file still has its own name (the hard link made, or
// the empty file that holds the name), where a writer killed leaves both;
// null: nothing.
void SetNameTakenForTesting(void (*taken)(const std::string& path));
// For tests: the new files made here (unnamed, or under a temporary name)
// find no free inode ("No space left on device") once inodes more of them
// exist at once than when this was called; a negative number lifts the
// limit. Files dropped without a name give theirs back.
void SetInodeLimitForTesting(int64_t inodes);
