// Names of character files and their companion files ("base.bgnd",
// "base_1.jpg" .. "base_3.jpg"), the save dialog's extensions and the
// catalogue sub-folders. Paths use "/"; Windows-1252 texts.
#pragma once
#include <string>

#include "model/TextUtils.h"  // CatalogueSubFolder

// The path up to, not including, the last "." of its file name (a dot in a
// folder name never counts). A file name without "." is a range error.
std::string FileNameWithoutExt(const std::string& path);
// The background file of a character file: its extension replaced by ".bgnd".
std::string BackgroundFileName(const std::string& path);
// Picture k (1..3) of a character file: base + "_k.jpg".
std::string PictureFileName(const std::string& path, int k);

// The save dialog's file types, in filter order.
enum class TSaveKind { Character = 1, Xml = 2, Text = 3 };
// ".vesk", ".xml" or ".txt".
std::string SaveExtension(TSaveKind kind);
// Appends the chosen type's extension when the file name does not contain
// it (so "a.vesk.old" stays as typed, "Tom" becomes "Tom.vesk").
std::string WithSaveExtension(const std::string& path, TSaveKind kind);
// The load dialog: ".vesk" appended when the file name does not contain it.
std::string WithCharacterExtension(const std::string& path);

