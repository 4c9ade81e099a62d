// Print jobs on QPrinter: a real printer or a PDF file. A PDF is written
// into a temporary file beside the chosen name and takes that name only
// when the whole document was written: a failure (a full disk) is reported
// with its cause and leaves nothing under the name.
#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>

#include "platform/PageSink.h"

class QPainter;
class QPdfWriter;
class QPrinter;
class QtSheetCanvas;
class TPdfFile;

class QtPrinterPageSink : public TPageSink {
 public:
  explicit QtPrinterPageSink(std::unique_ptr<QPrinter> printer);
  ~QtPrinterPageSink() override;
  QPrinter& Printer() { return *printer_; }

  void BeginDocument(const std::string& title) override;
  void NewPage() override;
  void EndDocument() override;
  void Abort() override;
  int PageWidth() const override;
  int PageHeight() const override;
  bool Landscape() const override;
  TSheetCanvas& Canvas() override;

  // The file a job to a PDF file writes: the chosen name for the first job,
  // "name (2).pdf", "name (3).pdf", ... for the next ones, so one job never
  // overwrites another.
  static QString NumberedFileName(const QString& fileName, int job);

  // For the tests: every PDF file written from now on fails as a full disk
  // would once it holds bytes bytes (negative: no limit).
  void SetPdfWriteLimit(qint64 bytes) { pdfWriteLimit_ = bytes; }

 private:
  bool WritesPdfFile() const;
  // Throws, naming the cause, when the PDF file has met a write error.
  void CheckPdfFile() const;
  [[noreturn]] void PdfFailed(const QString& reason) const;
  // Ends the painting and discards whatever the job wrote.
  void Discard();
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TPdfFile> pdfFile_;
  std::unique_ptr<QPdfWriter> pdfWriter_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtSheetCanvas> canvas_;
  QString fileName_;
  QString pdfTarget_;
  qint64 pdfWriteLimit_ = -1;
  int jobs_ = 0;
};

// A sink writing PDF files on A4 portrait (or landscape) at dpi.
std::unique_ptr<QtPrinterPageSink> MakePdfPageSink(const QString& fileName, bool landscape = false,
                                                   int dpi = 600);
