// File tests and the program folder.
#pragma once
#include <cstdint>
#include <string>

char GetDriveLetter(const std::string& path);  // always 0 on this system's paths
uint8_t DriveLetterToNumber(char c);
// True when name is a regular file that opens for reading.
bool CanOpenFile(const std::string& name);
// The file's size, 0 when it cannot be opened.
int64_t FileSizeOf(const std::string& name);
// True when nothing has the name (a link that leads nowhere counts as
// nothing). Throws TReadError naming the file and the system's reason when
// the check itself fails (EIO, EACCES, ELOOP): such a name is neither
// missing nor there, and nothing may be written in its place.
bool FileIsMissing(const std::string& name);
// The folder of the running program, with a trailing "/". Set once at start;
// defaults to the folder of /proc/self/exe.
std::string GetProgramDir();
void SetProgramDir(const std::string& dir);
