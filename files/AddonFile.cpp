#include "files/AddonFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "model/AddonRows.h"
#include "files/TextLines.h"
#include "model/Messages.h"
#include "model/TextUtils.h"
#include "rules/FormulaExpansion.h"

namespace {

// A whole number: an optional sign and decimal digits (nothing else), within
// lo..hi; an empty text counts as 0.
std::optional<long> ColumnNumber(std::string_view text, long lo, long hi) {
  if (text.empty()) return 0;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) return std::nullopt;
  long v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    if (v <= 1000000) v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// What identifies a file's contents without reading them: where it lies,
// its size and when it was last changed.
struct TFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{}, Changed{};
  bool operator==(const TFileStamp& o) const {
    return Device == o.Device && Inode == o.Inode && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
           Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
  }
};

bool StampOf(const std::string& path, TFileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  return true;
}

// A file changed this recently may change again within the resolution of its
// time stamp without its stamp showing it: it is read every time.
bool ChangedJustNow(const TFileStamp& stamp) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto modified =
      std::chrono::seconds(stamp.Modified.tv_sec) + std::chrono::nanoseconds(stamp.Modified.tv_nsec);
  return modified > now - std::chrono::seconds(2);
}

// The last file read whole: reading it again while its stamp is the same
// gives the same rows and the same message.
struct TLastRead {
  bool Kept = false;
  std::string FileName;
  TFileStamp Stamp;
  addontab Rows;
  std::string Errors;
};
TLastRead gLastRead;

// The rows to make room for once the first rows of a file are read: the
// rest of the file at the length of the rows so far, a sixteenth more, never
// more than the file can hold (a row takes at least nine bytes: eight bars
// and its line end). Lines that are no row (empty lines, comments) take
// no room: the table grows as rows come.
constexpr std::size_t kRowsBeforeEstimate = 4096;
std::size_t EstimatedRows(std::size_t rowsSoFar, std::size_t bytesSoFar, std::size_t fileSize) {
  const std::size_t most = fileSize / 9 + 1;
  if (bytesSoFar >= fileSize || rowsSoFar == 0) return rowsSoFar;
  const std::size_t perRow = std::max<std::size_t>(9, bytesSoFar / rowsSoFar);
  const std::size_t rest = (fileSize - bytesSoFar) / perRow;
  return std::min(most, rowsSoFar + rest + rest / 16 + 1);
}

// The text without leading and trailing blanks (character 32 only).
std::string_view TrimmedView(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

bool IsBareAddonName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == '\\' || u < 32 || u == 127) return false;
  }
  return true;
}

std::string TrimSpaces(std::string_view text) { return std::string(TrimmedView(text)); }

void ReadAddonFile(const std::string& fileName) {
  addontab previous;
  previous.swap(AddonRows);
  TFileStamp stamp;
  if (!StampOf(fileName, stamp)) {
    gLastRead = {};
    return;
  }
  if (gLastRead.Kept && gLastRead.FileName == fileName && gLastRead.Stamp == stamp) {
    FieldSeparator = '|';
    AddonRows = gLastRead.Rows;
    if (!gLastRead.Errors.empty()) ShowMessage(MessageKind::Error, gLastRead.Errors);
    return;
  }
  // The rows read before are not kept beside the new ones: where a caller
  // still holds them (to put them back should this read fail), they are
  // packed while the file is read.
  gLastRead = {};
  if (previous.Shared()) previous.Pack();
  previous.clear();
  TLineReader reader(fileName, DataFileLimit());  // the file is closed on return
  if (reader.TooLarge()) {
    ShowMessage(MessageKind::Error, "Error in the addon file :\n\n\"" + fileName +
                                        "\"\n\nThe file is larger than " + DataFileLimitText() +
                                        " and is not read; no addon rules are in use.");
    FieldSeparator = '|';
    return;
  }
  addontab rows;
  TAddonRowErrors errors;
  std::string line;
  std::size_t lineNumber = 0;
  std::size_t bytesRead = 0;
  bool estimated = false;
  while (reader.Next(line)) {
    ++lineNumber;
    bytesRead += line.size() + 1;
    if (!estimated && rows.size() == kRowsBeforeEstimate) {
      rows.reserve(EstimatedRows(rows.size(), bytesRead, static_cast<std::size_t>(stamp.Size)));
      estimated = true;
    }
    std::string_view text(line);
    // A byte-order mark an editor may have put in front is not part of line 1.
    if (lineNumber == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty() || text[0] == ';') continue;
    // The columns, trimmed; a tenth means too many.
    std::string_view fields[10];
    std::size_t count = 0;
    for (;;) {
      std::size_t bar = text.find('|');
      if (count < std::size(fields)) fields[count] = TrimmedView(text.substr(0, bar));
      ++count;
      if (bar == std::string_view::npos) break;
      text.remove_prefix(bar + 1);
    }
    if (count != 9) {
      errors.Add("Invalid column count", lineNumber);
      continue;
    }
    std::string_view valueText = fields[2];
    if (!valueText.empty() && valueText[0] == ';') valueText = {};
    auto category = ColumnNumber(fields[0], 0, 255);
    auto number = ColumnNumber(fields[1], 0, 65535);
    auto value = ColumnNumber(valueText, 0, 255);
    if (!category || !number || !value) {
      int column = !category ? 1 : !number ? 2 : 3;
      errors.Add("Invalid number in column " + std::to_string(column), lineNumber);
      continue;
    }
    const std::string_view texts[6] = {fields[3], fields[4], fields[5],
                                       fields[6], fields[7], fields[8]};
    rows.Add(static_cast<uint8_t>(*category), static_cast<uint16_t>(*number),
             static_cast<uint8_t>(*value), static_cast<uint32_t>(lineNumber), texts);
  }
  FieldSeparator = '|';
  rows.SetFileName(fileName);
  PrepareAddonRows(rows);
  AddonRows = std::move(rows);
  const std::string errorText = errors.Text(fileName);
  if (!ChangedJustNow(stamp)) gLastRead = {true, fileName, stamp, AddonRows, errorText};
  if (!errorText.empty()) ShowMessage(MessageKind::Error, errorText);
}

std::string AddonErrorText(const std::string& path, const std::string& problem) {
  return "Error in the addon file :\n\n\"" + path + "\"\n\n" + problem;
}

void TAddonRowErrors::Add(const std::string& problem, std::size_t lineNumber) {
  if (count_++ < kShown)
    lines_ += problem + " on row number " + std::to_string(lineNumber) + ", row will be ignored.\n";
}

std::string TAddonRowErrors::Text(const std::string& fileName) const {
  if (count_ == 0) return {};
  std::string text = AddonErrorText(fileName, lines_);
  if (count_ > kShown)
    text += "... and " + std::to_string(count_ - kShown) + " more rows like these";
  else
    text.pop_back();
  return text;
}
