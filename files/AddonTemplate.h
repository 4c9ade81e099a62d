// The default add-on file: every line a comment or empty, so reading it
// gives no rows; it documents the format and the built-in rules.
#pragma once
#include <string>

// Writes the template to fileName (temporary file and rename), Windows-1252
// with CR LF. Throws std::runtime_error when it cannot be written.
void WriteDefaultAddonFile(const std::string& fileName);
