// The configuration file VeskGen.cfg: one TConfigRecord image of 833 bytes.
#pragma once
#include <string>
#include <vector>

#include "model/ConfigRecord.h"

// The file name: the program folder followed by "VeskGen.cfg".
std::string ConfigFileName();
// The default folders of single and batch characters, below the program
// folder.
inline constexpr const char* kSingleFolder = "Characters/Single/";
inline constexpr const char* kMultiFolder = "Characters/Multi/";
// A default folder as the record stores it: the program folder (the file
// system's bytes) in Windows-1252, then sub.
std::string DefaultStoredFolder(const char* sub);
void SetDefaultConfig(TConfigRecord& rec);
void SetDefaultConfig();
// Writes the record to a temporary file and renames it over the target.
void SaveConfig(const std::string& fileName, const TConfigRecord& rec);
void SaveConfig(const std::string& fileName);
// Reads an 833-byte block into rec. A file too short to hold one, or one that
// cannot be read, throws std::runtime_error and leaves rec unchanged.
void LoadConfig(const std::string& fileName, TConfigRecord& rec);
void LoadConfig(const std::string& fileName);
// Puts the defaults into every field whose value lies outside its range and
// returns the names of those fields (empty when all were sound).
std::vector<std::string> ValidateConfig(TConfigRecord& rec);

// The Options tab's caption of a field that ValidateConfig names, in quotes.
std::string ConfigFieldLabel(const std::string& field);

enum class ConfigStartResult {
  Loaded,
  Missing,
  WrongSize,
  Repaired,
  Unreadable,
  Restored,
  KeptNotUsed
};
// The start-up rule: a missing file is a first run and gets the defaults
// written; a file of another size gets the warning and is rewritten; an
// 833-byte file is read, and faulty values are replaced by defaults with a
// warning. A file that exists but cannot be read, or whose check fails
// (EIO, EACCES: neither missing nor there), is left alone (a warning with
// the system's reason, defaults in memory). A missing file beside the copy
// a failed save kept of it (NewestKeptCopy) is no first run: a copy of one
// record is used and saved as the file (Restored), another leaves the
// defaults in memory and the file unwritten (KeptNotUsed: a copy of
// another size, or one that cannot be read or checked, named with the
// reason: a copy whose check fails may be the newest); either
// way a warning names the copy, which is only read, and says how to start
// from the defaults.
ConfigStartResult StartupConfig(const std::string& fileName);
