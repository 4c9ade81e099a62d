// Reading files whole or a line at a time, and writing text lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Reads a whole file. Throws TReadError (files/FileErrors.h), naming the
// file and the system's reason, when it cannot be opened or read to its
// end, or is no regular file (which is never opened: a FIFO or a device
// could hang or answer with something else).
std::string ReadWholeFile(const std::string& path);
// The same for the first maxBytes bytes at most: a reader that refuses a
// file beyond a size reads one byte more than it takes, to tell.
std::string ReadFileHead(const std::string& path, std::size_t maxBytes);
// Text files: Windows-1252 lines written with CR LF, read with CR LF or LF.
void WriteTextLines(const std::string& path, const std::string& text);
std::string JoinLinesCRLF(const std::string& textWithLF);
void SplitLines(const std::string& data, std::vector<std::string>& lines);

// The largest Names.dat or add-on file the program reads: 64 MB.
constexpr int64_t kMaxDataFileSize = int64_t{64} << 20;
// The limit in force, the same for every data file and both programs: the
// readers refuse a larger file and the add-on editor saves none. It is
// kMaxDataFileSize; tests lower it to try the limit with small files.
int64_t DataFileLimit();
void SetDataFileLimit(int64_t bytes);
// "64 MB": the limit in force as the messages state it.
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
