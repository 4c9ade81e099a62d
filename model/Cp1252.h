// Windows-1252 is the encoding of every record and text file. The core keeps
// texts as Windows-1252 bytes; the window converts at the widget boundary.
#pragma once
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// A character Windows-1252 cannot hold becomes "?".
std::string Utf8ToCp1252(std::string_view text);
