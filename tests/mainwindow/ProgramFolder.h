// A temporary program folder laid out like the build's: Names.dat copied
// from the source tree. Its path holds a letter beyond ASCII ("Jürgen"), as
// a user's home folder may; another name can be given. The program-wide state a window changes
// (options, add-on rows, random state, locks, the current character, the field separator, the
// program folder) is put back when it goes.
#pragma once
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "files/ProgramFolder.h"
#include "platform/JpegImage.h"

class TestProgramFolder {
public:
 explicit TestProgramFolder(bool withNames = true,
                            const QString& name = QStringLiteral(u"J\u00fcrgen"))
     : dir(QDir::tempPath() + "/" + name + "-XXXXXX") {
   path = dir.path() + "/";
   if (withNames) QFile::copy(QString(VeskSourceDir()) + "/data/Names.dat", path + "Names.dat");
   SetProgramDir(path.toStdString());
 }
  QString file(const QString& name) const { return path + name; }
  // A start picture of one colour in FrontPics/ (the folder made as well).
  bool AddStartPicture(const QString& name = "A.jpg", QColor colour = Qt::red) const {
    QDir().mkpath(file("FrontPics"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    return SaveJpeg(picture, file("FrontPics/" + name), 90);
  }

private:
  SavedGlobals saved_;

public:
  QTemporaryDir dir;
  QString path;
};
