// File tests and the program folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

char GetDriveLetter(const std::string& path);  // always 0 on this system's paths
uint8_t DriveLetterToNumber(char c);
// True when name is a regular file that opens for reading.
bool CanOpenFile(const std::string& name);
// The file's size, 0 when it cannot be opened.
int64_t FileSizeOf(const std::string& name);
// The folder of the running program, with a trailing "/". Set once at start;
// defaults to the folder of /proc/self/exe.
std::string GetProgramDir();
void SetProgramDir(const std::string& dir);
// Writes data to a temporary file beside path and renames it over path, so a
// failed write never destroys the old file. Throws std::runtime_error.
void WriteFileAtomic(const std::string& path, const std::string& data);
// Reads a whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Text files: Windows-1252 lines written with CR LF, read with CR LF or LF.
void WriteTextLines(const std::string& path, const std::string& text);
std::string JoinLinesCRLF(const std::string& textWithLF);
void SplitLines(const std::string& data, std::vector<std::string>& lines);
