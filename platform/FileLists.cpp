/*
 * Lists the readable files of a folder, sorted by name and filtered by extension. Add-ons are
 * matched by a lowercase test on the end of the name, pictures by IsPictureFile without the
 * metafiles.
 */
#include "platform/FileLists.h"

#include <QDir>
#include <QFileInfo>

QStringList ListFilesWithExtensions(const QString& folder, const QStringList& extensions) {
  QDir dir(folder);
  QStringList out;
  if (!dir.exists()) return out;
  const auto entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& fi : entries) {
    // Lower-casing makes the match case-insensitive, so extensions must be given in lower case.
    // The break adds a file only once when several extensions match.
    QString lower = fi.fileName().toLower();
    for (const QString& ext : extensions)
      if (lower.endsWith(ext)) {
        out << fi.fileName();
        break;
      }
  }
  return out;
}

QStringList ListAddonFiles(const QString& folder) {
  return ListFilesWithExtensions(folder, {".add"});
}

bool IsPictureFile(const QString& fileName) {
  // suffix() is the text after the last dot, so "a.tar.jpg" counts.
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  return ext == "BMP" || ext == "JPG" || ext == "WMF" || ext == "EMF";
}

QStringList ListPictureFiles(const QString& folder) {
  QStringList out;
  const QDir dir(folder);
  if (!dir.exists()) return out;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
    // Windows metafiles pass IsPictureFile but cannot be shown here.
    const QString ext = fi.suffix().toUpper();
    if (IsPictureFile(fi.fileName()) && ext != "WMF" && ext != "EMF")
      out << dir.filePath(fi.fileName());
  }
  return out;
}
