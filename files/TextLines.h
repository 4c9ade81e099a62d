// File tests and the program folder.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

char GetDriveLetter(const std::string& path);  // always 0 on this system's paths
uint8_t DriveLetterToNumber(char c);
// True when name is a regular file that opens for reading.
bool CanOpenFile(const std::string& name);
// The file's size, 0 when it cannot be opened.
int64_t FileSizeOf(const std::string& name);
// The folder of the running program, with a trailing "/". Set once at start;
// defaults to the folder of /proc/self/exe.
std::string GetProgramDir();
void SetProgramDir(const std::string& dir);
// Writes data to a temporary file beside path and renames it over path, so a
// failed write never destroys the old file. A replaced file keeps its
// permission bits; a symbolic link is written through to the file it leads
// to, but only to a regular file or a name not taken yet: a path that is, or
// leads to, a device, a FIFO, a folder or a loop of links is refused, and
// nothing but a regular file is ever replaced. The folder is synced after
// the rename. The temporary file is one name per target (".<name>.part"),
// which the next save takes over should a save be killed half way; one of
// another user, or no regular file, is never opened (a fresh name is taken).
// A save of the same target under way elsewhere is waited for a few seconds
// (SetSaveLockWait), then the save fails saying so. Throws
// std::runtime_error whose text names path and the system's reason.
void WriteFileAtomic(const std::string& path, const std::string& data);
// How long WriteFileAtomic waits for another writer of the same target
// (5 s unless set).
void SetSaveLockWait(std::chrono::milliseconds wait);
// Writes data to a new file in folder (with a trailing "/") under the first
// free name of stem + ext, stem + " (2)" + ext, stem + " (3)" + ext, ...: an
// existing file is never replaced, and no half-written file ever carries the
// name (the data goes into an unnamed file, or a temporary one, that is then
// linked or renamed in). The file is not synced on its own: the caller makes
// the file system durable once (SyncFileSystem) after a run of new files.
// Returns the path written; throws std::runtime_error.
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
// Commits everything written to the file system that holds path to disk.
// False when it could not be done.
bool SyncFileSystem(const std::string& path);
// Bytes available to an unprivileged user on the file system that holds
// path, and the file system's allocation unit; -1 resp. 0 when unknown.
int64_t FreeDiskSpaceOf(const std::string& path);
int64_t AllocationUnitOf(const std::string& path);
// Reads a whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Text files: Windows-1252 lines written with CR LF, read with CR LF or LF.
void WriteTextLines(const std::string& path, const std::string& text);
std::string JoinLinesCRLF(const std::string& textWithLF);
void SplitLines(const std::string& data, std::vector<std::string>& lines);

// The largest Names.dat or add-on file the program reads: 64 MB.
constexpr int64_t kMaxDataFileSize = int64_t{64} << 20;
// "64 MB": the limit as the messages state it.
std::string DataFileLimitText();

// Reads a text file one line at a time, so memory does not grow with the
// file: lines end with LF, a CR before it is dropped, a last line without LF
// counts. A file larger than the limit is not read at all (TooLarge), and
// reading stops with an error should the file grow beyond it meanwhile.
class TLineReader {
 public:
  // Throws std::runtime_error when the file cannot be opened.
  TLineReader(const std::string& path, int64_t maxBytes);
  ~TLineReader();
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;
  bool TooLarge() const { return tooLarge_; }
  // The next line; false at the end of the file (line is then empty).
  // Throws std::runtime_error on a read error.
  bool Next(std::string& line);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  int64_t maxBytes_;
  int64_t read_ = 0;
  bool tooLarge_ = false;
};

// Lines of a text held in memory, one at a time, as TLineReader gives them.
class TTextLines {
 public:
  explicit TTextLines(std::string_view text) : rest_(text) {}
  bool Next(std::string& line);

 private:
  std::string_view rest_;
  bool done_ = false;
};
