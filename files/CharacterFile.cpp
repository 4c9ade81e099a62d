#include "files/CharacterFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdexcept>

#include "model/Files.h"
#include "model/Messages.h"
#include "model/TextUtils.h"
#include "model/Version.h"

namespace {
bool HasCharacterExtension(const std::string& fileName) {
  auto dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return false;
  const std::string ext = LowerCaseAscii(fileName.substr(dot));
  return ext == ".vesk" || ext == ".ves";
}
}  // namespace

bool IsCharacterFile(const std::string& fileName) {
  return HasCharacterExtension(fileName) &&
         FileSizeOf(fileName) == static_cast<int64_t>(kCharacterRecordSize);
}

TSavedCharacter ReadSavedCharacter(const std::string& fileName, TCharacterRecord& dest) {
  if (!HasCharacterExtension(fileName)) return TSavedCharacter::NotCharacterFile;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return TSavedCharacter::NotCharacterFile;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size != static_cast<off_t>(kCharacterRecordSize)) {
    ::close(fd);
    return TSavedCharacter::NotCharacterFile;
  }
  TCharacterRecord buffer;
  auto* bytes = reinterpret_cast<char*>(&buffer);
  std::size_t done = 0;
  while (done < kCharacterRecordSize) {
    const ssize_t n = ::read(fd, bytes + done, kCharacterRecordSize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done < kCharacterRecordSize || CompareFileVersion(buffer.GeneratedVersion) != 0)
    return TSavedCharacter::Refused;
  dest = buffer;
  return TSavedCharacter::Loaded;
}

void SaveCharacterFile(const std::string& fileName, const TCharacterRecord& rec) {
  WriteFileAtomic(fileName, std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
}

std::string VersionToText(const uint8_t version[4]) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
         std::to_string(version[2]) + "." + std::to_string(version[3]);
}

int CompareFileVersion(const uint8_t version[4]) {
  std::string running = VersionToText(Version);
  std::string file = VersionToText(version);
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
  if (result != 0) return result;
  if (data.size() < kCharacterRecordSize)
    throw std::runtime_error("Read beyond end of file \"" + fileName + "\"");
  std::memcpy(&dest, data.data(), kCharacterRecordSize);
  return 0;
}
