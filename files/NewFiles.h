// New files that never replace one: written whole, then named.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// What the writers of new files (and saves) throw when the folder written
// into is missing: removed under the writer, or being removed (its name may
// still be found for a moment then). The text names the file and the
// system's reason, as any failure's.
class TFolderMissingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes data to a new file in folder (with a trailing "/") under the first
// free name of stem + ext, stem + " (2)" + ext, stem + " (3)" + ext, ...: an
// existing file is never replaced, and no half-written file ever carries the
// name (the data goes into an unnamed file, or a temporary one, that is then
// linked or renamed in). A temporary file is locked (flock) from its making
// to its naming, so that one a killed writer left behind can be told from
// one being written (see RemoveLeftovers). Where the file system has
// neither a rename that refuses to replace nor hard links (FAT), the name is
// held by an empty file made exclusively, kept locked, and the data renamed
// over it; a writer killed in between leaves that empty file beside a
// temporary file naming it, and both go with the next sweep. The file is not synced on its
// own: the caller makes the file system durable once (SyncFileSystem) after
// a run of new files. Returns the path written; throws std::runtime_error.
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

// The sweep of a folder: removes what writers killed half way left in
// folder, whatever their file system: the temporary files of saves of any
// file (".<name>.veskgen-save", ".<name>.veskgen-save-XXXXXX") and of new
// files of extension ext (".<stem><ext>.veskgen-new-XXXXXX",
// ".<name>.veskgen-naming-XXXXXX") whose lock no running writer holds,
// regular files of this user with one name. A temporary file of a new file
// that is a second name of the file it was written for (stem + ext or
// stem + " (n)" + ext: killed between its hard link and its removal) goes
// too, and the file stays. Besides these, the one file removed is the
// empty one a writer held a name with: the name a naming file left behind
// names, when it is an empty regular file of this user with one name whose
// lock no writer holds (a running writer keeps it locked until its data has
// the name); an empty file of the user's own under that name cannot be told
// from it. Never throws.
void RemoveLeftovers(const std::string& folder, const std::string& ext);

// For tests: unnamed files fail as on a file system without them (false),
// or are made as usual (true).
void SetUnnamedFilesForTesting(bool available);
// For tests: the rename that refuses to replace, and hard links, fail as on
// a file system without them (false: FUSE lacks the first, FAT both), or
// are used as usual (true).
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
