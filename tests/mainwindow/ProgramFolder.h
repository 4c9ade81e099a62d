// A temporary program folder laid out like the build's: Names.dat copied
// from the source tree.
#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/Files.h"

class TestProgramFolder {
public:
  explicit TestProgramFolder(bool withNames = true) {
    path = dir.path() + "/";
    if (withNames) QFile::copy(QString(VESK_SOURCE_DIR) + "/data/Names.dat", path + "Names.dat");
    SetProgramDir(path.toStdString());
  }
  QString file(const QString& name) const { return path + name; }
  QTemporaryDir dir;
  QString path;
};
