// The PDF files a print run writes: later jobs take free names and never
// replace a file the run did not make; a file in a folder where no
// temporary file can be made is written in place; the document's title
// shows the character's name as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "platform/FileBytes.h"
#include "platform/PrinterPageSink.h"

namespace {
// One job of one empty page, titled title (Windows-1252).
void PrintJob(QtPrinterPageSink& sink, const std::string& title = "VeskGen - Tom") {
  sink.BeginDocument(title);
  sink.EndDocument();
}

bool IsPdf(const QString& path) { return ReadBytes(path).startsWith("%PDF"); }

// Every name in the folder, hidden ones too.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDir::Name);
}
}  // namespace

TEST(PdfFile, LaterJobsTakeTheNextFreeNameAndReplaceNoFileOfTheUser) {
  ScratchDir dir;
  const QString folder = QString::fromStdString(dir.str());
  // The user's own files beside the chosen name.
  WriteBytes(folder + "Tom (2).pdf", "mine 2");
  WriteBytes(folder + "Tom (4).pdf", "mine 4");
  WriteBytes(folder + "Tom.pdf", "old print");  // the name chosen: replaced
  auto sink = MakePdfPageSink(folder + "Tom.pdf", false, 75);
  for (int job = 0; job < 3; ++job) PrintJob(*sink);
  EXPECT_TRUE(IsPdf(folder + "Tom.pdf"));
  EXPECT_EQ(ReadBytes(folder + "Tom (2).pdf"), "mine 2");
  EXPECT_TRUE(IsPdf(folder + "Tom (3).pdf"));
  EXPECT_EQ(ReadBytes(folder + "Tom (4).pdf"), "mine 4");
  EXPECT_TRUE(IsPdf(folder + "Tom (5).pdf"));
  EXPECT_EQ(Names(folder), (QStringList{"Tom (2).pdf", "Tom (3).pdf", "Tom (4).pdf", "Tom (5).pdf",
                                        "Tom.pdf"}));

  // A file taking the run's next name meanwhile is passed over too; the
  // run's own files are never written again.
  WriteBytes(folder + "Tom (6).pdf", "mine 6");
  const QByteArray five = ReadBytes(folder + "Tom (5).pdf");
  PrintJob(*sink);
  EXPECT_EQ(ReadBytes(folder + "Tom (6).pdf"), "mine 6");
  EXPECT_EQ(ReadBytes(folder + "Tom (5).pdf"), five);
  EXPECT_TRUE(IsPdf(folder + "Tom (7).pdf"));
}

TEST(PdfFile, WithoutATemporaryFileBesideItAnExistingFileIsWrittenInPlace) {
  ScratchDir dir;
  const QString folder = QString::fromStdString(dir.str());
  const QString file = folder + "Tom.pdf";
  WriteBytes(file, "old print");
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
  auto sink = MakePdfPageSink(file, false, 75);
  sink->SetPdfTemporaryRefused(true);
  PrintJob(*sink);
  EXPECT_TRUE(IsPdf(file));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_ino, before.st_ino);  // the same file, written in place
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(folder), QStringList{"Tom.pdf"});

  // A new file cannot be made there at all: the reason is given, and a
  // later job never writes over a file in place.
  WriteBytes(folder + "Tom (2).pdf", "mine 2");
  try {
    PrintJob(*sink);
    ADD_FAILURE() << "printed";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "The PDF file " + (folder + "Tom (3).pdf").toStdString() +
                                         " could not be written: Permission denied.");
  }
  EXPECT_EQ(ReadBytes(folder + "Tom (2).pdf"), "mine 2");
  EXPECT_EQ(Names(folder), (QStringList{"Tom (2).pdf", "Tom.pdf"}));
}

TEST(PdfFile, TheTitleShowsANameBeyondAscii) {
  ScratchDir dir;
  const QString file = QString::fromStdString(dir / "J.pdf");
  auto sink = MakePdfPageSink(file, false, 75);
  PrintJob(*sink, "VeskGen - J\xFCrgen");  // Windows-1252, as the record holds it
  // The title is written as UTF-16 (big end first, after its byte order mark).
  QByteArray title("\xFE\xFF");
  const QString expected = QStringLiteral("VeskGen - J\u00FCrgen");
  for (QChar c : expected) {
    title.append(char(c.unicode() >> 8));
    title.append(char(c.unicode() & 0xFF));
  }
  const QByteArray pdf = ReadBytes(file);
  EXPECT_TRUE(pdf.contains(title));
  EXPECT_FALSE(pdf.contains(QByteArray("\xFF\xFD", 2)));
}
