// Whole characters printed through the Qt canvas: a PDF file of every page,
// and the pages painted onto images. With VESK_SHEET_PNG_DIR set, the
// images are also written there to be looked at.
#include <gtest/gtest.h>

#include <QFile>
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
