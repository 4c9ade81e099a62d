/*
 * Reads files whole, up to a byte count, or one line at a time, and writes text with CR LF line
 * ends. ReadFileHead checks the path, opens it, checks the open file again, then reads in 64 KB
 * blocks; ReadWholeFile is the same read without a cap. WriteTextLines turns each LF into CR LF
 * and saves through WriteFileAtomic. SplitLines, TLineReader and TTextLines split lines the same
 * way: on LF, dropping one CR at the line's end, and keeping a last line that has no LF. A
 * process-wide size limit is read and set with relaxed atomics, and DataFileLimitText words it for
 * messages.
 */
#include "files/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "files/AtomicSave.h"
#include "files/FileErrors.h"

namespace fs = std::filesystem;
using file_errors::SystemReason;

// Returns at most maxBytes bytes, or fewer when the file ends first; maxBytes 0 still opens and
// checks the file but reads nothing. Every failure throws TReadError.
std::string ReadFileHead(const std::string& path, std::size_t maxBytes) {
  auto fail = [&path](const char* what, int error) {
    throw TReadError(what, path, SystemReason(error));
  };
  auto notRegular = [&path] {
    throw TReadError("Cannot open file ", path, "it is not a regular file");
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) fail("Cannot open file ", errno);
  if (!S_ISREG(st.st_mode)) notRegular();
  // Not blocking: what was swapped in for the file meanwhile is looked at
  // again below, never waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fail("Cannot open file ", errno);
  // The open descriptor is checked again because the path may now name another object than the one
  // stat saw. errno is saved first because close may change it.
  const bool looked = ::fstat(fd, &st) == 0;
  const int lookError = errno;
  if (!looked || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (!looked) fail("Cannot open file ", lookError);
    notRegular();
  }
  std::string data;
  // Room for what the file holds now, within reason; it may still grow.
  data.reserve(static_cast<std::size_t>(
      std::min<int64_t>(std::min<uint64_t>(maxBytes, uint64_t{1} << 30), st.st_size)));
  char buffer[1 << 16];
  // Each read asks only for the room left, so the cap is never passed. With maxBytes 100000 the
  // reads ask for 65536 and then 34464 bytes, and the loop stops at 100000.
  while (data.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - data.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      fail("Cannot read ", error);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

std::string ReadWholeFile(const std::string& path) {
  return ReadFileHead(path, std::numeric_limits<std::size_t>::max());
}

std::string JoinLinesCRLF(const std::string& textWithLF) {
  std::string out;
  // Leaves room for one added CR per 16 bytes; more line breaks just let the string grow. A CR
  // goes before every LF, whatever byte came before it.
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
  // Empty data gives no lines, and a final LF does not add an empty line: "a\r\nb\n" gives "a" and
  // "b".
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

namespace {
std::atomic<int64_t> gDataFileLimit{kMaxDataFileSize};
}  // namespace

int64_t DataFileLimit() { return gDataFileLimit.load(std::memory_order_relaxed); }

void SetDataFileLimit(int64_t bytes) { gDataFileLimit.store(bytes, std::memory_order_relaxed); }

// Uses the largest unit that divides the limit exactly: 64 << 20 gives "64 MB", 2048 gives "2 KB",
// 1536 gives "1536 bytes".
std::string DataFileLimitText() {
  const int64_t limit = DataFileLimit();
  if (limit % (int64_t{1} << 20) == 0) return std::to_string(limit >> 20) + " MB";
  if (limit % 1024 == 0) return std::to_string(limit >> 10) + " KB";
  return std::to_string(limit) + " bytes";
}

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
  // Only the size at open sets TooLarge; any growth after that is caught by Next through read_.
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
  // getline allocates buffer_ and grows buffer_ and capacity_ as needed, and the destructor frees
  // it. n includes the line end.
  ssize_t n = ::getline(&buffer_, &capacity_, file_);
  if (n < 0) {
    if (std::ferror(file_))
      throw std::runtime_error("Cannot read \"" + path_ +
                               "\": " + SystemReason(errno ? errno : EIO));
    return false;
  }
  read_ += n;
  // read_ counts every byte returned, line ends included. Once it passes maxBytes_, tooLarge_
  // stays set, so later calls return false.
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
  // done_ stops a text that ends in LF from giving a trailing empty line, so "a\n" yields only
  // "a", as SplitLines does.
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
