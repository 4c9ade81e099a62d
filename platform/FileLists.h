// Folder listings of the window, sorted by name.
#pragma once
#include <QString>
#include <QStringList>

// The names (no folder) of the files in folder whose extension, in any case,
// is one of extensions (given in lower case with their dot).
QStringList ListFilesWithExtensions(const QString& folder, const QStringList& extensions);
// The add-on files (*.add) of a folder.
QStringList ListAddonFiles(const QString& folder);
// The pictures the program can show (JPEG, BMP, PNG) of a folder, full paths.
QStringList ListPictureFiles(const QString& folder);
