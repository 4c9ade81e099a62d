// The add-on file reader. An add-on file is Windows-1252 text, lines ended by
// CR LF (LF alone is accepted too). Empty lines and lines whose first
// character is ";" are skipped; every other line is a row of exactly nine
// "|"-separated columns, each trimmed of blanks: category (0..255), number
// (0..65535), value (0..255, a column beginning with ";" counts as 0) and
// the six texts Col4..Col9. Rows may be of any length.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// True when name is a bare file name that stays inside the add-on folder:
// not empty, not "." or "..", no "/" or "\" and no control character
// (codes 0-31 and 127). Every add-on name from a file or the options is
// checked with it before it is joined to the add-on folder.
bool IsBareAddonName(std::string_view name);

// The text without leading and trailing blanks (character 32 only).
std::string TrimSpaces(std::string_view text);

// "Error in the addon file :", the path in quotes and the problem.
std::string AddonErrorText(const std::string& path, const std::string& problem);

// The bad rows of one read, collected so that the user sees one box per read
// however many rows are bad: the first rows' messages as they are, then how
// many more there were.
class TAddonRowErrors {
 public:
  static constexpr std::size_t kShown = 10;
  void Add(const std::string& problem, std::size_t lineNumber);
  std::size_t Count() const { return count_; }
  // The message of the bad rows ("" when there were none).
  std::string Text(const std::string& fileName) const;

 private:
  std::size_t count_ = 0;
  std::string lines_;
};

// Replaces AddonRows by the rows of the file, in file order, reading it one
// line at a time. A missing file gives no rows and no message; a file larger
// than DataFileLimit() gives no rows and an error message. A row with
// another column count, or whose column 1, 2 or 3 is not a whole number in
// its range, is skipped and reading goes on with the next line; the bad rows
// of one read are reported in one error message (the first ten, then how
// many more). Throws std::runtime_error on a read error.
// The file read last is not read again while it lies where it lay with the
// same size and time stamps (unless those are from the last two seconds):
// its rows are taken again and its bad rows reported again.
void ReadAddonFile(const std::string& fileName);
