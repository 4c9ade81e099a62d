// Whole characters printed through the Qt canvas: a PDF file of every page,
// a PDF that fails to be written (a full disk, injected or on a small file
// system of the test's own), and the pages painted onto images. With
// VESK_SHEET_PNG_DIR set, the images are also written there to be looked at.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "GlobalsGuard.h"
#include "SheetFixture.h"
#include "TestSupport.h"
#include "platform/PrinterPageSink.h"
#include "platform/QtSheetCanvas.h"
#include "sheets/DrawSheet.h"
#include "sheets/QtSheetPictures.h"
#include "sheets/SheetPages.h"

namespace {
int PdfPageCount(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = 0; (at = pdf.indexOf("/Type /Page", at)) >= 0; ++at)
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  return pages;
}

class SheetPdf : public DefaultGlobalsTest {
 protected:
  QtSheetPictures pictures;
  TSheetSet sheets;
};

TEST_F(SheetPdf, AWholePriestMagePrintsToOnePdfPagePerSheet) {
  TCharacterRecord c = GeneratedCharacter(4242, SindarinMageLocks);
  MakePriestMage(c);
  TSheetContext ctx{c, pictures};
  ctx.PrintCover = true;
  ctx.Background = "Raised by the Shek-Pvar of the old chantry.//Left at twenty.";
  const TSheetList list = PrepareSheets(sheets, ctx);
  ASSERT_GE(list.Pages.size(), 10u);
  ScratchDir dir;
  const QString file = QString::fromStdString(dir / "sheets.pdf");
  auto sink = MakePdfPageSink(file, false, 300);
  PrintSheets(*sink, sheets, c, list, 1, static_cast<int>(list.Pages.size()), false);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray data = pdf.readAll();
  EXPECT_TRUE(data.startsWith("%PDF"));
  EXPECT_EQ(PdfPageCount(data), static_cast<int>(list.Pages.size()));

  // A second job (a second copy) goes to a file of its own.
  PrintSheets(*sink, sheets, c, list, 1, 2, false);
  QFile second(QString::fromStdString(dir / "sheets (2).pdf"));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(PdfPageCount(second.readAll()), 2);
  if (const char* keep = std::getenv("VESK_SHEET_PDF")) QFile::copy(file, keep);
}

// A PDF file makes no copies itself: the print dialog's copies are printed
// into it, the whole character once per copy.
TEST_F(SheetPdf, ThePrintDialogsCopiesArePrintedIntoAPdfFile) {
  TCharacterRecord c = GeneratedCharacter(99);
  TSheetContext ctx{c, pictures};
  ctx.PrintCover = true;
  const TSheetList list = PrepareSheets(sheets, ctx);
  const int pages = static_cast<int>(list.Pages.size());
  ASSERT_GE(pages, 3);
  ScratchDir dir;
  const QString file = QString::fromStdString(dir / "copies.pdf");
  auto sink = MakePdfPageSink(file, false, 75);
  sink->Printer().setCopyCount(3);
  sink->Printer().setCollateCopies(false);
  sink->Printer().setPageOrder(QPrinter::LastPageFirst);
  EXPECT_EQ(sink->Copies(), 3);
  EXPECT_FALSE(sink->Collate());
  EXPECT_TRUE(sink->Reverse());
  PrintSheets(*sink, sheets, c, list, 1, pages, false);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(PdfPageCount(pdf.readAll()), 3 * pages);
}

TEST_F(SheetPdf, ALandscapePdfHoldsTwoSheetsAPage) {
  TCharacterRecord c = GeneratedCharacter(99);
  TSheetContext ctx{c, pictures};
  ctx.PrintCover = true;
  const TSheetList list = PrepareSheets(sheets, ctx);
  ASSERT_GE(list.Pages.size(), 3u);
  ScratchDir dir;
  const QString file = QString::fromStdString(dir / "landscape.pdf");
  auto sink = MakePdfPageSink(file, true, 150);
  EXPECT_TRUE(sink->Landscape());
  PrintSheets(*sink, sheets, c, list, 1, 3, false);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(PdfPageCount(pdf.readAll()), 2);
}

// Whether a PDF reader takes the file: pdfinfo where it is installed, else
// the file's own end (a finished PDF closes with its trailer and "%%EOF").
bool PdfReads(const QString& file) {
  QProcess pdfinfo;
  pdfinfo.start("pdfinfo", {file});
  if (pdfinfo.waitForStarted(5000)) {
    pdfinfo.waitForFinished(60000);
    return pdfinfo.exitStatus() == QProcess::NormalExit && pdfinfo.exitCode() == 0;
  }
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = pdf.readAll();
  return data.startsWith("%PDF") && data.contains("trailer") && data.trimmed().endsWith("%%EOF");
}

// Every name in a folder, hidden ones too: a temporary file left behind
// shows here.
std::string Names(const QString& folder) {
  return QDir(folder)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
      .join(", ")
      .toStdString();
}

// A whole priest-mage (some twenty pages) printed to a PDF file.
class PdfFailures : public SheetPdf {
 protected:
  void SetUp() override {
    SheetPdf::SetUp();
    c = GeneratedCharacter(4242, SindarinMageLocks);
    MakePriestMage(c);
    TSheetContext ctx{c, pictures};
    ctx.PrintCover = true;
    ctx.Background = "Raised by the Shek-Pvar of the old chantry.";
    list = PrepareSheets(sheets, ctx);
  }
  // Prints every page to file; the error message, or "" when it printed.
  std::string Print(const QString& file, qint64 writeLimit = -1) {
    auto sink = MakePdfPageSink(file, false, 75);
    sink->SetPdfWriteLimit(writeLimit);
    try {
      PrintSheets(*sink, sheets, c, list, 1, static_cast<int>(list.Pages.size()), false);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return {};
  }
  // One run: it printed a PDF a reader takes, or it failed naming the disk
  // and left nothing under the name (nor anything beside it). True when it
  // printed.
  bool PrintedOrFailedCleanly(const QString& file, const std::string& error, const char* run) {
    SCOPED_TRACE(run);
    const QString folder = QFileInfo(file).path();
    if (error.empty()) {
      EXPECT_TRUE(PdfReads(file));
      EXPECT_TRUE(QFile::remove(file));
    } else {
      EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
      EXPECT_NE(error.find(file.toStdString()), std::string::npos) << error;
      EXPECT_FALSE(QFile::exists(file));
    }
    return error.empty();
  }
  TCharacterRecord c;
  TSheetList list;
};

TEST_F(PdfFailures, AWriteFailureAtAnyPointLeavesNoFileAndNamesItsCause) {
  ScratchDir dir;
  const QString folder = QString::fromStdString(dir.str());
  const QString file = folder + "character.pdf";
  ASSERT_GE(list.Pages.size(), 15u);
  ASSERT_EQ(Print(file), "");
  const qint64 size = QFileInfo(file).size();
  ASSERT_TRUE(PdfReads(file));
  ASSERT_TRUE(QFile::remove(file));
  // The disk fills up before the first byte, on the first pages, half way,
  // on the last page, in the trailer and after the last byte.
  const qint64 limits[] = {0, 2000, size / 10, size / 2, size - 4000, size - 1, size + 4096};
  for (const qint64 limit : limits) {
    const bool printed =
        PrintedOrFailedCleanly(file, Print(file, limit), std::to_string(limit).c_str());
    EXPECT_EQ(printed, limit >= size) << limit << " of " << size;
    EXPECT_EQ(Names(folder), "") << limit;
  }
  // An earlier PDF under the name stays whole when a new one fails.
  ASSERT_EQ(Print(file), "");
  const QByteArray before = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  EXPECT_NE(Print(file, size / 2), "");
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_EQ(Names(folder), "character.pdf");
}

// A small file system of the test's own, filled to several points before
// printing. Mounting needs the rights to it: where they are missing, the
// injected failure above covers the same ground.
TEST_F(PdfFailures, ANearlyFullFileSystemPrintsWholeOrNotAtAll) {
  ScratchDir dir;
  const QString free = QString::fromStdString(dir / "size.pdf");
  ASSERT_EQ(Print(free), "");
  const qint64 size = QFileInfo(free).size();
  ASSERT_TRUE(QFile::remove(free));

  const std::string mountPoint = dir / "small";
  std::filesystem::create_directory(mountPoint);
  const qint64 capacity = (size / 4096 + 64) * 4096;
  const std::string options = "size=" + std::to_string(capacity);
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
              options.c_str()) != 0)
    GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
  struct TUnmount {
    std::string path;
    ~TUnmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{mountPoint};

  const QString folder = QString::fromStdString(mountPoint);
  const QString file = folder + "/character.pdf";
  const QString filler = folder + "/filler";
  auto available = [&] {
    struct statvfs fs {};
    return ::statvfs(mountPoint.c_str(), &fs) == 0
               ? static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_bsize)
               : qint64{0};
  };
  int printed = 0, failed = 0;
  // Room left before printing: none, a page's worth, half the PDF, all but
  // the end of it, and more than enough.
  for (const qint64 room : {qint64{0}, qint64{4096}, size / 2, size - 4096, size + 32 * 4096}) {
    {
      QFile fill(filler);
      ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
      const qint64 bytes = std::max<qint64>(0, available() - room);
      const QByteArray block(64 * 1024, 'x');
      for (qint64 done = 0; done < bytes;)
        done += fill.write(block.constData(), std::min<qint64>(block.size(), bytes - done));
    }
    const std::string error = Print(file);
    (PrintedOrFailedCleanly(file, error, std::to_string(room).c_str()) ? printed : failed) += 1;
    EXPECT_EQ(Names(folder), "filler") << room;
    ASSERT_TRUE(QFile::remove(filler));
  }
  EXPECT_GE(printed, 1);
  EXPECT_GE(failed, 2);
}

TEST_F(SheetPdf, EveryFormPaintsOntoAnImage) {
  TCharacterRecord c = GeneratedCharacter(777, SindarinMageLocks);
  MakePriestMage(c);
  TSheetContext ctx{c, pictures};
  ctx.PrintCover = true;
  ctx.Background = "A quiet childhood.";
  const TSheetList list = PrepareSheets(sheets, ctx);
  FillExtraSkillSheet(sheets, c, 1, list.SkillPages);
  FillExtraSpellSheet(sheets, c, 1, list.SpellPages);
  FillExtraPriestSheet(sheets, c, 1, list.RitualPages);
  const char* out = std::getenv("VESK_SHEET_PNG_DIR");
  for (int n = 1; n <= 11; ++n) {
    QImage image(1055, 1490, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      QtSheetCanvas canvas(painter);
      DrawSheet(sheets.Sheet(n), canvas, 0, 0, image.width(), image.height());
    }
    // Something was drawn: the page is not white.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100) << n;
    if (out) image.save(QString("%1/sheet%2.png").arg(out).arg(n));
  }
}
}  // namespace
