// The default add-on file: every line a comment or empty, so reading it
// gives no rows; it documents the format and lists the built-in rules
// (skills, weapons, armour) as commented rows in the exact row format, with
// commented sample rows for free numbers, spells and an incantation.
#pragma once
#include <string>
#include <vector>

// The name used when the configured add-on name is not a bare file name.
inline constexpr const char* kDefaultAddonName = "Addon.add";

// The template's lines (Windows-1252, without line ends), built from the
// built-in rule tables; add-on rows in force are ignored.
std::vector<std::string> DefaultAddonLines();

// Writes the template to fileName (temporary file and rename), Windows-1252
// with CR LF; an existing file of that name is replaced whole. Throws
// std::runtime_error when it cannot be written.
void WriteDefaultAddonFile(const std::string& fileName);

// The configured add-on name when it is a bare add-on name (IsBareAddonName),
// else kDefaultAddonName.
std::string SafeAddonName(const std::string& configured);
// Start-up: writes the template to folder + name only when nothing of that
// name exists there (an existing file, even one that cannot be read, is
// never replaced); creates the folder first when it is missing. Returns
// true when the template was written. Throws std::runtime_error when the
// folder or the file cannot be written.
bool WriteDefaultAddonFileIfMissing(const std::string& fileName);
