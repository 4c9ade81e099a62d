// The plain rules of the Options tab: folder and add-on names as the
// options record stores them, and the class limits that never cross.
#pragma once
#include <string>

#include "model/ConfigRecord.h"

// A folder as stored: cut to 255 characters, "/" appended unless it ends
// with one, cut to 255 again.
std::string StoredFolder(const std::string& folder);
// Both folders of the record (single and batch characters) as stored.
void StoreFolders(TConfigRecord& c);
// An add-on name as stored: cut to 255 characters; ".add" appended (cut to
// 255 again) unless its extension, in any case, is ".add".
std::string StoredAddonName(const std::string& name);
// True when the extension of a file name (from its last ".") is ".add" in
// any case.
bool HasAddonExtension(const std::string& name);
// A pair of class limits 1..6 after the user changed one of them: the
// changed limit is set back so that lowest <= highest (equal is allowed).
void SnapLowestClass(int& lowest, int highest);
void SnapHighestClass(int lowest, int& highest);
