// Folder listings of the window, sorted by name.
#pragma once
#include <QString>
#include <QStringList>

// The names (no folder) of the files in folder whose extension, in any case,
// is one of extensions (given in lower case with their dot).
QStringList ListFilesWithExtensions(const QString& folder, const QStringList& extensions);
// The add-on files (*.add) of a folder.
QStringList ListAddonFiles(const QString& folder);
// True for the extensions ".bmp", ".jpg", ".wmf" and ".emf" in any case
// (".jpeg" is not one of them).
bool IsPictureFile(const QString& fileName);
// The picture files of a folder the program can show (those IsPictureFile
// accepts, but no Windows metafiles), full paths; hidden files and
// sub-folders are left out. Empty for a missing folder.
QStringList ListPictureFiles(const QString& folder);
