// Conversion of the core's Windows-1252 texts at the widget boundary, and of
// file-system paths, which the core takes as the system's own bytes.
#pragma once
#include <QString>
#include <string>

QString FromCore(const std::string& text);
std::string ToCore(const QString& text);
// A message of the core: Windows-1252 text that may quote paths, which are
// the file system's bytes (UTF-8). A well-formed UTF-8 sequence of several
// bytes is read as UTF-8 (no word of Windows-1252 text has one, it would
// take a capital letter followed by a sign), every other byte as
// Windows-1252.
QString MessageFromCore(const std::string& text);
// True when Windows-1252 holds every letter of text, so that ToCore loses
// nothing.
bool FitsCore(const QString& text);

// A path as the core's file functions take it (the file system's bytes, not
// Windows-1252), and back. Only paths stored in a record or written into a
// data file go through ToCore.
std::string CorePath(const QString& path);
QString QtPath(const std::string& path);
