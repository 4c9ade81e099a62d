// Print jobs on QPrinter: a real printer or a PDF file.
#pragma once
#include <QString>
#include <memory>

#include "platform/PageSink.h"

class QPainter;
class QPrinter;
class QtSheetCanvas;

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

 private:
  void EndPainting();
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtSheetCanvas> canvas_;
  QString fileName_;
  int jobs_ = 0;
};

// A sink writing PDF files on A4 portrait (or landscape) at dpi.
std::unique_ptr<QtPrinterPageSink> MakePdfPageSink(const QString& fileName, bool landscape = false,
                                                   int dpi = 600);
