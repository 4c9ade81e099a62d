/*
 * Reads a settings file into a list of sections in file order. The first section is nameless and
 * holds the lines before any header. Reads and writes look up sections and keys by name, ignoring
 * ASCII case. Text rebuilds the file from the kept lines with CR LF endings, and Save hands that
 * text to WriteFileAtomic.
 */
#include "ruleforgefiles/IniFile.h"

#include <algorithm>
#include <stdexcept>

#include "files/AddonFile.h"
#include "files/AtomicSave.h"
#include "files/FileErrors.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/TextUtils.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return UpperCaseAscii(a) == UpperCaseAscii(b);
}

// A trimmed line from '[' to ']' is a section header, and the name inside is trimmed too: "[ Main
// ]" gives "Main".
bool IsSectionLine(const std::string& line, std::string& name) {
  std::string t = TrimSpaces(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = TrimSpaces(t.substr(1, t.size() - 2));
  return true;
}

}  // namespace

// A line without '=' gives the whole trimmed line, because find returns npos and substr then takes
// everything.
std::string IniLineName(const std::string& line) {
  return TrimSpaces(line.substr(0, line.find('=')));
}

std::string IniLineValue(const std::string& line) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return std::string();
  std::string rest = line.substr(eq + 1);
  // "a=b=c" gives "b"; this is unlike ReadString, which returns "b=c".
  return rest.substr(0, rest.find('='));
}

TIniFile::TIniFile(const std::string& path, long long maxBytes) {
  std::string data;
  try {
    if (FileIsMissing(path)) return;
    // One byte more than it takes tells a larger file.
    data = ReadFileHead(path, static_cast<std::size_t>(std::max(maxBytes, 0LL)) + 1);
  } catch (const TReadError& e) {
    failure_ = e.Reason();
    return;
  }
  if (static_cast<long long>(data.size()) > maxBytes) {
    tooLarge_ = true;
    return;
  }
  std::vector<std::string> lines;
  SplitLines(data, lines);
  // Find and WriteString skip nameless sections, so lines before the first header can never be
  // read by key. Text still writes them back.
  sections_.push_back(Section{});  // lines before the first section
  for (const std::string& line : lines) {
    std::string name;
    if (IsSectionLine(line, name))
      sections_.push_back(Section{name, {}});
    else if (!line.empty())
      sections_.back().lines.push_back(line);
  }
}

const TIniFile::Section* TIniFile::Find(const std::string& name) const {
  for (const Section& s : sections_)
    if (!s.name.empty() && SameName(s.name, name)) return &s;
  return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
  const Section* s = Find(section);
  if (!s) return def;
  for (const std::string& line : s->lines)
    if (line.find('=') != std::string::npos && SameName(IniLineName(line), key))
      return line.substr(line.find('=') + 1);
  return def;
}

long TIniFile::ReadInteger(const std::string& section, const std::string& key, long def) const {
  long v = 0;
  return WholeNumber(TrimSpaces(ReadString(section, key, "")), v) ? v : def;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  Section* s = nullptr;
  for (Section& candidate : sections_)
    if (!candidate.name.empty() && SameName(candidate.name, section)) {
      s = &candidate;
      break;
    }
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  for (std::string& line : s->lines)
    if (line.find('=') != std::string::npos && SameName(IniLineName(line), key)) {
      // The stored name is trimmed but keeps its original case, so "Width = 5" becomes "Width=7".
      line = IniLineName(line) + "=" + value;
      return;
    }
  s->lines.push_back(key + "=" + value);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, long value) {
  WriteString(section, key, std::to_string(value));
}

std::vector<std::string> TIniFile::SectionLines(const std::string& section) const {
  std::vector<std::string> out;
  if (const Section* s = Find(section))
    for (const std::string& line : s->lines)
      if (line.find('=') != std::string::npos && line[0] != ';') out.push_back(line);
  return out;
}

std::string TIniFile::Text() const {
  std::string out;
  bool first = true;
  for (const Section& s : sections_) {
    // An empty leading nameless section writes nothing, so the first header does not get a blank
    // line before it.
    if (s.name.empty() && s.lines.empty()) continue;
    if (!s.name.empty()) {
      if (!first) out += "\r\n";
      out += "[" + s.name + "]\r\n";
    }
    for (const std::string& line : s.lines) out += line + "\r\n";
    first = false;
  }
  return out;
}

void TIniFile::Save(const std::string& path) const { WriteFileAtomic(path, Text()); }
