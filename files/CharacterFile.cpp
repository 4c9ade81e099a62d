/*
 * Reads, checks and saves character files, each the raw bytes of one TCharacterRecord. A file
 * counts as a character only with a .vesk or .ves extension and exactly the record's size, and its
 * record is used only when its version text equals the running program's. ReadSavedCharacterAt
 * makes both checks in one open, quietly, for the searches. LoadCharacterFile reads by name,
 * explains a refused file in a message and throws on a short or unreadable one. Saving hands the
 * record's bytes to WriteFileAtomic.
 */
#include "files/CharacterFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "files/AtomicSave.h"
#include "files/FileNaming.h"
#include "files/ProgramFolder.h"
#include "model/Messages.h"
#include "model/TextUtils.h"
#include "model/Version.h"
#include "rules/RecordChecks.h"

namespace {
bool HasCharacterExtension(std::string_view fileName) {
  // Searching for '/' as well keeps a dot in a folder name from counting: "old.ves/notes" finds
  // the '/' last and is refused, while "a/b.VESK" yields ".VESK", lower-cased to ".vesk".
  auto dot = fileName.find_last_of("./");
  if (dot == std::string_view::npos || fileName[dot] != '.') return false;
  const std::string ext = LowerCaseAscii(fileName.substr(dot));
  return ext == ".vesk" || ext == ".ves";
}
}  // namespace

bool IsCharacterFile(const std::string& fileName) {
  return HasCharacterExtension(fileName) &&
         FileSizeOf(fileName) == static_cast<int64_t>(kCharacterRecordSize);
}

TSavedCharacter ReadSavedCharacterAt(int folder, const char* name, TCharacterRecord& scratch,
                                     std::size_t bytes) {
  if (!HasCharacterExtension(name)) return TSavedCharacter::NotCharacterFile;
  // O_NONBLOCK keeps the open from waiting on a FIFO that happens to carry the extension; the
  // fstat on the open descriptor then rejects anything but a regular file of the exact size.
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return TSavedCharacter::NotCharacterFile;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size != static_cast<off_t>(kCharacterRecordSize)) {
    ::close(fd);
    return TSavedCharacter::NotCharacterFile;
  }
  // At least 4 bytes are always read so the version is there to check; at most one whole record
  // fits in scratch.
  bytes = std::clamp<std::size_t>(bytes, 4, kCharacterRecordSize);
  auto* data = reinterpret_cast<char*>(&scratch);
  std::size_t done = 0;
  // read may return fewer bytes than asked or be interrupted; the loop retries after EINTR and
  // stops at end of file or on an error.
  while (done < bytes) {
    const ssize_t n = ::read(fd, data + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file cut short since its size was taken.
  if (done < bytes) return TSavedCharacter::NotCharacterFile;
  // A file that passes the size test but carries another version, older or newer, is Refused
  // rather than NotCharacterFile, so the searches still count it as scanned.
  if (CompareFileVersion(scratch.GeneratedVersion) != 0) return TSavedCharacter::Refused;
  return TSavedCharacter::Loaded;
}

TSavedCharacter ReadSavedCharacter(const std::string& fileName, TCharacterRecord& scratch) {
  return ReadSavedCharacterAt(AT_FDCWD, fileName.c_str(), scratch);
}

void SaveCharacterFile(const std::string& fileName, const TCharacterRecord& rec) {
  // A copy a failed save keeps gets a name whose companion files are free,
  // so the character's background and pictures can be kept beside it.
  WriteFileAtomic(fileName, std::string(reinterpret_cast<const char*>(&rec), sizeof rec),
                  CompanionFiles);
}

bool IsOwnCharacterFile(const std::string& current, const std::string& path) {
  // With no current file nothing is its own. Equal spellings match even when path does not exist
  // yet. Otherwise both names must exist and share device and inode.
  if (current.empty()) return false;
  if (current == path) return true;
  struct stat a {}, b {};
  return ::stat(current.c_str(), &a) == 0 && ::stat(path.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string VersionToText(const uint8_t version[4]) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]);
}

int CompareFileVersion(const uint8_t version[4]) {
  std::string running = VersionToText(Version);
  std::string file = VersionToText(version);
  // These three version texts are refused as older whatever the running version is.
  if (file == "2.0.0.49" || file == "2.0.0.55" || file == "2.1.0.2") return -1;
  if (file == running) return 0;
  return file > running ? 1 : -1;
}

namespace {
std::string ReadUpTo(const std::string& fileName, std::size_t count) {
  if (!CanOpenFile(fileName)) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
  std::string data(count, '\0');
  in.read(data.data(), static_cast<std::streamsize>(count));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}
}  // namespace

int LoadCharacterFile(const std::string& fileName, TCharacterRecord& dest, bool showMessage) {
  // At most one record's size is read, so a longer file yields only its first kCharacterRecordSize
  // bytes.
  std::string data = ReadUpTo(fileName, kCharacterRecordSize);
  if (data.size() < 4) throw std::runtime_error("Read beyond end of file \"" + fileName + "\"");
  uint8_t version[4];
  std::memcpy(version, data.data(), 4);
  int result = CompareFileVersion(version);
  if (result == -1 && showMessage) {
    ShowMessage(MessageKind::Plain, "To old character file to load.\nVersion " +
                                        VersionToText(version) + "\nFilename \"" + fileName + "\"");
  } else if (result == 1 && showMessage) {
    ShowMessage(MessageKind::Plain, "Character file of a newer program version.\nVersion " +
                                        VersionToText(version) + "\nFilename \"" + fileName + "\"");
  }
  // The version is checked before the length, so a short file of another version returns its
  // result instead of throwing.
  if (result != 0) return result;
  if (data.size() < kCharacterRecordSize)
    throw std::runtime_error("Read beyond end of file \"" + fileName + "\"");
  // dest is written only here, after the version matched and a whole record was read.
  std::memcpy(&dest, data.data(), kCharacterRecordSize);
  return 0;
}

std::string OutsideTablesWarning(const std::string& fileName, const TCharacterRecord& rec) {
  const auto outside = FieldsOutsideTables(rec);
  if (outside.empty()) return std::string();
  return "The character file \"" + fileName + "\" holds values outside their tables:\n" +
         FieldListText(outside) +
         "\nThe character is opened as it is: these values show empty or as \"?\" and cannot "
         "be locked; saving keeps them.";
}
