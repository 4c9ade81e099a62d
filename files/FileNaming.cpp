/*
 * Forms the names of a character file's companions (one background file and three pictures) and of
 * save-dialog outputs, and finds a picture on disk when its exact name is absent.
 * CompanionFileName is where every companion name is built: it keeps base + suffix when that fits
 * the folder's name limit from pathconf, and otherwise cuts the name on a UTF-8 boundary and adds
 * a hash tag of the full name. BackgroundFileName and CompanionFiles take their base from
 * LenientBase, which accepts names without an extension. PictureFileName uses FileNameWithoutExt,
 * which throws RangeError for such names. FindCharacterPicture builds the expected name through
 * the same path, then searches the folder for case variants.
 */
#include "files/FileNaming.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "model/Errors.h"
#include "model/TextUtils.h"

namespace {
std::size_t NameStart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The path without the extension of its file name; the path itself when
// the name has none.
std::string LenientBase(const std::string& path) {
  // A dot before the last slash belongs to a folder, so "/a.b/c" has no extension and is returned
  // whole.
  const std::size_t dot = path.find_last_of('.');
  return dot == std::string::npos || dot < NameStart(path) ? path : path.substr(0, dot);
}

// "_k.jpg", the ending of picture k (appended, not put in front of a
// temporary: GCC 12 warns falsely there).
std::string PictureEnding(int k) {
  std::string ending = "_";
  ending += IntToText(k);
  ending += ".jpg";
  return ending;
}

// "~" and eight hex digits of name (32-bit FNV-1a): the same in every run.
std::string NameTag(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Each byte is hashed as unsigned so that UTF-8 bytes above 0x7F give the same tag wherever
    // char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char tag[10];
  // The tag is "~" plus eight padded hex digits, nine characters that fit tag[10] with the NUL.
  std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
  return tag;
}
}  // namespace

std::size_t NameLimit(const std::string& folder) {
  // An empty folder is queried as "."; a failed query or no stated limit gives 255.
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string CutToCharacter(const std::string& text, std::size_t size) {
  if (text.size() <= size) return text;
  // Size 0 is treated as 1; the cut steps back over UTF-8 continuation bytes (10xxxxxx) but never
  // below one byte: "aé" (61 C3 A9) cut to 2 finds A9 at index 2 and returns "a".
  std::size_t cut = std::max<std::size_t>(size, 1);
  while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string CompanionFileName(const std::string& base, std::string_view suffix) {
  const std::size_t start = NameStart(base);
  const std::string folder = base.substr(0, start);
  const std::string name = base.substr(start);
  const std::size_t limit = NameLimit(folder);
  // Only the file name counts against the limit; the folder part is not measured.
  if (name.size() + suffix.size() <= limit) return base + std::string(suffix);
  const std::string tag = NameTag(name);
  // With limit 255, suffix "_1.jpg" (6 bytes) and the 9-byte tag, room is 15 and the name is cut
  // to at most 240 bytes; a limit no larger than room leaves one byte.
  const std::size_t room = tag.size() + suffix.size();
  return folder + CutToCharacter(name, limit > room ? limit - room : 1) + tag +
         std::string(suffix);
}

std::string FileNameWithoutExt(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  // "dir.x/file" throws, because its only dot lies in the folder part.
  if (dot == std::string::npos || dot < NameStart(path))
    throw RangeError("file name without extension: " + path);
  return path.substr(0, dot);
}

std::string BackgroundFileName(const std::string& path) {
  return CompanionFileName(LenientBase(path), ".bgnd");
}

std::string PictureFileName(const std::string& path, int k) {
  return CompanionFileName(FileNameWithoutExt(path), PictureEnding(k));
}

std::vector<std::string> CompanionFiles(const std::string& path) {
  const std::string base = LenientBase(path);
  std::vector<std::string> files{CompanionFileName(base, ".bgnd")};
  // The background comes first, then pictures 1 to 3 in order.
  for (int k = 1; k <= 3; ++k) files.push_back(CompanionFileName(base, PictureEnding(k)));
  return files;
}

std::string SaveExtension(TSaveKind kind) {
  switch (kind) {
    case TSaveKind::Xml: return ".xml";
    case TSaveKind::Text: return ".txt";
    case TSaveKind::Character: break;
  }
  return ".vesk";
}

std::string WithSaveExtension(const std::string& path, TSaveKind kind) {
  const std::string ext = SaveExtension(kind);
  // The extension is searched for anywhere in the file name and case-sensitively: "a.vesk.old"
  // stays as it is, but "A.VESK" gets ".vesk" appended.
  if (path.find(ext, NameStart(path)) != std::string::npos) return path;
  return path + ext;
}

std::string WithCharacterExtension(const std::string& path) {
  return WithSaveExtension(path, TSaveKind::Character);
}

namespace {
// A name a character file is saved or opened under: one with the extension
// ".vesk" or ".ves", or one holding ".vesk" (as the Save dialog leaves
// "a.vesk.old"), in any case.
bool CharacterFileName(const std::string& name) {
  const std::string lower = LowerCaseAscii(name);
  // The size test stops a bare ".ves" from counting as a character file name.
  return lower.find(".vesk") != std::string::npos ||
         (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ves") == 0);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && UpperCaseAscii(a) == UpperCaseAscii(b);
}
}  // namespace

std::string FindCharacterPicture(const std::string& characterFile, int k) {
  namespace fs = std::filesystem;
  const std::size_t start = NameStart(characterFile);
  const std::size_t dot = characterFile.find_last_of('.');
  // A name without an extension returns "" here, before PictureFileName would throw.
  if (dot == std::string::npos || dot < start) return "";
  const std::string wanted = PictureFileName(characterFile, k);
  std::error_code ec;
  if (fs::is_regular_file(wanted, ec)) return wanted;

  const std::string folder = wanted.substr(0, NameStart(wanted));
  const std::string name = wanted.substr(folder.size());
  // The part of the picture's name before its ending "_k.jpg".
  const std::size_t baseSize = name.size() - PictureEnding(k).size();
  // baseSize covers the wanted name before its "_k.jpg" ending; entries that match it byte for
  // byte there (such as "Tom_1.JPG") count as own, and others differ in the base's case.
  const std::string base = characterFile.substr(start, dot - start);
  std::vector<std::string> own, others;
  bool rival = false;
  // If the directory cannot be opened or iterated, ec stops the loop and the function returns "",
  // even when matches were already collected.
  fs::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    std::error_code typeError;
    // A rival has its last dot where this character's base ends, so its base has the same length.
    // It must also hold ".vesk" or end in ".ves", and differ from this base only in case.
    if (SameIgnoringCase(entry, name)) {
      if (it->is_regular_file(typeError))
        (entry.compare(0, baseSize, name, 0, baseSize) == 0 ? own : others).push_back(entry);
    } else if (!rival && entry.find_last_of('.') == base.size() && CharacterFileName(entry)) {
      // Another character whose name differs from this one's only in case.
      const std::string entryBase = entry.substr(0, base.size());
      // equivalent keeps the character file itself, reached under another spelling on a
      // case-folding file system, from counting as a rival.
      rival = entryBase != base && SameIgnoringCase(entryBase, base) &&
              it->is_regular_file(typeError) &&
              !fs::equivalent(it->path(), characterFile, typeError);
    }
  }
  if (ec) return "";
  // Sorting gives name order; own matches win, and other-case matches are used only when the
  // folder holds no rival character.
  std::sort(own.begin(), own.end());
  std::sort(others.begin(), others.end());
  if (!own.empty()) return folder + own.front();
  if (!others.empty() && !rival) return folder + others.front();
  return "";
}
