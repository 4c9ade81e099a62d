#include "platform/FileLists.h"

#include <QDir>
#include <QFileInfo>

QStringList ListFilesWithExtensions(const QString& folder, const QStringList& extensions) {
  QDir dir(folder);
  QStringList out;
  if (!dir.exists()) return out;
  const auto entries = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& fi : entries) {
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

QStringList ListPictureFiles(const QString& folder) {
  QStringList names = ListFilesWithExtensions(folder, {".jpg", ".jpeg", ".bmp", ".png"});
  QStringList out;
  for (const QString& n : names) out << QDir(folder).filePath(n);
  return out;
}
