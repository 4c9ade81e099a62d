// Print jobs on QPrinter: a real printer or a PDF file. A PDF is written
// into a temporary file beside the chosen name and takes that name only
// when the whole document was written: a failure (a full disk) is reported
// with its cause and leaves nothing under the name. Where no temporary file
// can be made there (a folder the user cannot write), an existing file of
// the chosen name is written in place.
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
  // The print dialog's copies where the printer does not make them itself,
  // and its page order: always for a PDF file (written here, past the
  // printer).
  int Copies() const override;
  bool Collate() const override;
  bool Reverse() const override;
  TSheetCanvas& Canvas() override;

  // The file a job to a PDF file writes: the chosen name for the first job,
  // "name (2).pdf", "name (3).pdf", ... for the next ones, so one job never
  // overwrites another. A later job never replaces a file either: it takes
  // the first free name from its own number on.
  static QString NumberedFileName(const QString& fileName, int job);

  // For the tests: every PDF file written from now on fails as a full disk
  // would once it holds bytes bytes (negative: no limit).
  void SetPdfWriteLimit(qint64 bytes) { pdfWriteLimit_ = bytes; }
  // For the tests: no temporary file can be made beside a PDF file, as in a
  // folder the user cannot write.
  void SetPdfTemporaryRefused(bool refused) { refuseTemporary_ = refused; }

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
  bool refuseTemporary_ = false;
  int jobs_ = 0;
  int lastNumber_ = 0;  // the number of the last PDF file named
};

// A sink writing PDF files on A4 portrait (or landscape) at dpi.
std::unique_ptr<QtPrinterPageSink> MakePdfPageSink(const QString& fileName, bool landscape = false,
                                                   int dpi = 600);
