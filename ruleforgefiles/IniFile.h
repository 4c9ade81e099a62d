// A small settings file of sections ("[Name]") and "key=value" lines that
// keeps everything in file order: sections, keys, duplicate keys and lines it
// does not understand. Section and key names match ignoring ASCII case.
// Written through a temporary file renamed over the old one.
#pragma once
#include <string>
#include <vector>

class TIniFile {
 public:
  TIniFile() = default;
  // Reads the file; a missing one gives an empty one. A file that cannot
  // be checked or read, or a path that is no file, gives an empty one too,
  // with the system's reason in Failure(); a file larger than maxBytes is
  // not read either (TooLarge). Neither is a file to write over.
  explicit TIniFile(const std::string& path, long long maxBytes = 1LL << 20);
  bool TooLarge() const { return tooLarge_; }
  // Why the file could not be read ("Input/output error"); "" when it was
  // read, or is missing.
  const std::string& Failure() const { return failure_; }

  // The value of the first line of the key (its text after the first "="),
  // or def when there is none.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // The value as a whole number, or def when missing or not a number.
  long ReadInteger(const std::string& section, const std::string& key, long def) const;
  // Replaces the value of the key's first line, or adds the key at the end of
  // its section (the section at the end of the file when it is new).
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, long value);
  // The "key=value" lines of the section, in file order (empty when missing).
  std::vector<std::string> SectionLines(const std::string& section) const;

  // The file's text (lines ended by CR LF).
  std::string Text() const;
  // Throws std::runtime_error when the file cannot be written.
  void Save(const std::string& path) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };
  const Section* Find(const std::string& name) const;
  std::vector<Section> sections_;
  bool tooLarge_ = false;
  std::string failure_;
};

// The name of a "key=value" line (its text before the first "=") and its
// value (the text after the first "=", up to a second "=" if there is one).
std::string IniLineName(const std::string& line);
std::string IniLineValue(const std::string& line);
