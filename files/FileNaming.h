// Names of character files and their companion files ("base.bgnd",
// "base_1.jpg" .. "base_3.jpg"), the save dialog's extensions and the
// catalogue sub-folders. Paths use "/", as the file system's bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/TextUtils.h"  // CatalogueSubFolder

// The path up to, not including, the last "." of its file name (a dot in a
// folder name never counts). A file name without "." is a range error.
std::string FileNameWithoutExt(const std::string& path);
// The longest file name the folder takes, in bytes (255 where it does not
// say, as for a folder that does not exist).
std::size_t NameLimit(const std::string& folder);
// text cut to at most size bytes (at least one), on the start of a UTF-8
// character.
std::string CutToCharacter(const std::string& text, std::size_t size);

// The companion file suffix (".bgnd", "_1.jpg") of the character file whose
// path without extension is base: base + suffix, where that name fits the
// folder's limit on a name, as the character file's own name does. A name
// that would pass it (a character named near the limit) has base's name cut
// to fit, on the start of a character, and marked with "~" and eight hex
// digits drawn from the whole name: the companions of two long names that
// begin alike never share a file. Writers and readers name companions only
// through this, so each finds what the other wrote.
std::string CompanionFileName(const std::string& base, std::string_view suffix);
// The background file of a character file: its extension replaced by ".bgnd".
std::string BackgroundFileName(const std::string& path);
// Picture k (1..3) of a character file: base + "_k.jpg".
std::string PictureFileName(const std::string& path, int k);
// The file of picture k (1..3) of a character file, or "" when it has none.
// The picture's own name first; else a file whose name differs from it only
// in case ("Tom_1.JPG" for "Tom_1.jpg", as on a file system that folds
// case), those with the character's own base before the others, each in
// name order. A name whose base differs in case ("tom_1.jpg" for Tom.vesk)
// is taken only when no other character file of the folder has a base in
// another case ("tom.vesk", "TOM.vesk"): a picture of another character is
// never this one's. "" for a path without a file name extension.
std::string FindCharacterPicture(const std::string& characterFile, int k);
// Every companion file of a character file: its background file, then
// pictures 1 to 3 (a name without extension is its own base).
std::vector<std::string> CompanionFiles(const std::string& path);

// The save dialog's file types, in filter order.
enum class TSaveKind { Character = 1, Xml = 2, Text = 3 };
// ".vesk", ".xml" or ".txt".
std::string SaveExtension(TSaveKind kind);
// Appends the chosen type's extension when the file name does not contain
// it (so "a.vesk.old" stays as typed, "Tom" becomes "Tom.vesk").
std::string WithSaveExtension(const std::string& path, TSaveKind kind);
// The load dialog: ".vesk" appended when the file name does not contain it.
std::string WithCharacterExtension(const std::string& path);

