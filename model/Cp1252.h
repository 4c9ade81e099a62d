// Windows-1252 is the encoding of every record and text file. The core keeps
// texts as Windows-1252 bytes; the window converts at the widget boundary.
#pragma once
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// A character Windows-1252 cannot hold becomes "?". The five bytes it
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the controls
// of their numbers, both ways, so every text of bytes comes back whole.
std::string Utf8ToCp1252(std::string_view text);
// True for the bytes that stand for control characters: 0x00..0x1F, DEL,
// and the five unassigned bytes (the C1 controls of their numbers).
bool IsCp1252Control(unsigned char byte);
// Upper case of Windows-1252 text, letter for letter: a..z, the accented
// small letters of 0xE0..0xFE (not the division sign 0xF7), and š, œ, ž, ÿ.
// "ß" has no single-letter capital and stays.
std::string UpperCaseCp1252(std::string_view text);
