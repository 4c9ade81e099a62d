// Character files (.vesk): the raw image of one TCharacterRecord.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// The extension (".vesk" or ".ves", any case) and a size of exactly 17,352 bytes.
bool IsCharacterFile(const std::string& fileName);
// Writes the record to a temporary file and renames it over the target. A
// failed rename that lost the old file keeps the record under a name whose
// companion files are all free (TOldFileGoneError::KeptPath).
void SaveCharacterFile(const std::string& fileName, const TCharacterRecord& rec);
// Whether a character whose file is current (the one it was opened from or
// last saved as; "" for none) is saved over its own file when saved as path
// (asked before the save replaces it): the same file however it is spelt
// (another case of the name where the file system ignores case, another
// link to it), or the same name. A copy a failed save kept is a file of its
// own, never the one it was kept for.
bool IsOwnCharacterFile(const std::string& current, const std::string& path);
std::string VersionToText(const uint8_t version[4]);
// -1 older or refused, 0 the running version, 1 newer (compared as texts).
int CompareFileVersion(const uint8_t version[4]);
// Reads the file's version and, on 0, the whole record into dest. dest changes
// only after a full read. Throws std::runtime_error on a short or unreadable
// file. With showMessage, a refused file is explained to the user.
int LoadCharacterFile(const std::string& fileName, TCharacterRecord& dest, bool showMessage);
// The warning for a character read from a file whose codes lie outside their
// tables (a damaged or crafted file), naming those fields; "" when there is
// none. The character still opens as it is and saving keeps its bytes.
std::string OutsideTablesWarning(const std::string& fileName, const TCharacterRecord& rec);

// How a file the searches came across was read.
enum class TSavedCharacter {
  NotCharacterFile,  // another extension or size, or a file that cannot be opened
  Refused,           // a character file of another version
  Loaded,            // dest holds the file's character
};
// The searches' reading: the character-file test and the version rule in one
// open of the file, without any message. The file is read straight into the
// caller's scratch record, which holds the character on Loaded and anything
// otherwise.
TSavedCharacter ReadSavedCharacter(const std::string& fileName, TCharacterRecord& scratch);
// The same for the file name in an open folder (a directory descriptor, or
// AT_FDCWD), as the folder walks read them, reading only the first bytes of
// the record (at least its version; the size is still tested).
TSavedCharacter ReadSavedCharacterAt(int folder, const char* name, TCharacterRecord& scratch,
                                     std::size_t bytes = kCharacterRecordSize);
