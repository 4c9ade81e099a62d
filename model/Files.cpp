#include "model/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string g_programDir;
}

char GetDriveLetter(const std::string& path) {
  auto pos = path.find(':');
  return pos == 1 ? path[0] : '\0';
}

uint8_t DriveLetterToNumber(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 1);
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 1);
  return 0;
}

bool CanOpenFile(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(name, ec)) return false;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int64_t FileSizeOf(const std::string& name) {
  if (!CanOpenFile(name)) return 0;
  std::error_code ec;
  auto size = fs::file_size(name, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string GetProgramDir() {
  if (g_programDir.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    g_programDir = ec ? std::string("./") : exe.parent_path().string() + "/";
  }
  return g_programDir;
}

void SetProgramDir(const std::string& dir) {
  g_programDir = dir;
  if (!g_programDir.empty() && g_programDir.back() != '/') g_programDir += '/';
}

void WriteFileAtomic(const std::string& path, const std::string& data) {
  fs::path target(path);
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw std::runtime_error("Cannot create file \"" + path + "\"");
  std::size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // Keep the usual permissions of a new file rather than mkstemp's 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) ok = false;
  if (!ok || ::rename(tmpl.c_str(), path.c_str()) != 0) {
    ::unlink(tmpl.c_str());
    throw std::runtime_error("I/O error writing \"" + path + "\"");
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("I/O error reading \"" + path + "\"");
  return data;
}

std::string JoinLinesCRLF(const std::string& textWithLF) {
  std::string out;
  out.reserve(textWithLF.size() + textWithLF.size() / 16);
  for (char c : textWithLF) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void WriteTextLines(const std::string& path, const std::string& text) {
  WriteFileAtomic(path, JoinLinesCRLF(text));
}

void SplitLines(const std::string& data, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    std::size_t stop = end == std::string::npos ? data.size() : end;
    std::size_t len = stop - start;
    if (len > 0 && data[start + len - 1] == '\r') --len;
    lines.emplace_back(data, start, len);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}
