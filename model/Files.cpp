#include "model/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

std::string DataFileLimitText() { return std::to_string(kMaxDataFileSize >> 20) + " MB"; }

TLineReader::TLineReader(const std::string& path, int64_t maxBytes)
    : path_(path), maxBytes_(maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("Cannot open file \"" + path + "\"");
  file_ = std::fopen(path.c_str(), "rbe");
  if (!file_) throw std::runtime_error("Cannot open file \"" + path + "\"");
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    std::fclose(file_);
    throw std::runtime_error("Cannot open file \"" + path + "\"");
  }
  tooLarge_ = st.st_size > maxBytes_;
}

TLineReader::~TLineReader() {
  if (file_) std::fclose(file_);
  std::free(buffer_);
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  if (tooLarge_) return false;
  errno = 0;
  ssize_t n = ::getline(&buffer_, &capacity_, file_);
  if (n < 0) {
    if (std::ferror(file_)) throw std::runtime_error("I/O error reading \"" + path_ + "\"");
    return false;
  }
  read_ += n;
  if (read_ > maxBytes_) {
    tooLarge_ = true;
    throw std::runtime_error("The file \"" + path_ + "\" grew beyond " + DataFileLimitText() +
                             " while it was read");
  }
  std::size_t len = static_cast<std::size_t>(n);
  if (len > 0 && buffer_[len - 1] == '\n') --len;
  if (len > 0 && buffer_[len - 1] == '\r') --len;
  line.assign(buffer_, len);
  return true;
}

bool TTextLines::Next(std::string& line) {
  line.clear();
  if (done_ || rest_.empty()) return false;
  std::size_t end = rest_.find('\n');
  std::string_view piece = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    done_ = true;
  } else {
    rest_.remove_prefix(end + 1);
    if (rest_.empty()) done_ = true;
  }
  if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
  line.assign(piece);
  return true;
}
