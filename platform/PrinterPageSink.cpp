#include "platform/PrinterPageSink.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

#include "platform/QtSheetCanvas.h"
#include "platform/UserInterface.h"

QtPrinterPageSink::QtPrinterPageSink(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), fileName_(printer_->outputFileName()) {}

QtPrinterPageSink::~QtPrinterPageSink() {
  if (painter_) Abort();
}

QString QtPrinterPageSink::NumberedFileName(const QString& fileName, int job) {
  if (job <= 1) return fileName;
  const QFileInfo fi(fileName);
  const QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
  const QString base = fi.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
  return base + " (" + QString::number(job) + ")" + suffix;
}

void QtPrinterPageSink::BeginDocument(const std::string& title) {
  if (painter_) throw std::runtime_error("A print job is already running.");
  printer_->setDocName(QString::fromStdString(title));
  if (printer_->outputFormat() == QPrinter::PdfFormat && !fileName_.isEmpty())
    printer_->setOutputFileName(NumberedFileName(fileName_, jobs_ + 1));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    throw std::runtime_error("Printing could not start on " +
                             (printer_->outputFileName().isEmpty()
                                  ? printer_->printerName().toStdString()
                                  : printer_->outputFileName().toStdString()) +
                             ".");
  }
  canvas_ = std::make_unique<QtSheetCanvas>(*painter_);
}

void QtPrinterPageSink::NewPage() {
  if (!printer_->newPage()) throw std::runtime_error("The printer could not start a new page.");
}

void QtPrinterPageSink::EndPainting() {
  canvas_.reset();
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
  ++jobs_;
}

void QtPrinterPageSink::EndDocument() { EndPainting(); }

void QtPrinterPageSink::Abort() {
  printer_->abort();
  EndPainting();
}

int QtPrinterPageSink::PageWidth() const { return printer_->width(); }
int QtPrinterPageSink::PageHeight() const { return printer_->height(); }

bool QtPrinterPageSink::Landscape() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

TSheetCanvas& QtPrinterPageSink::Canvas() {
  if (!canvas_) throw std::logic_error("No print job is running.");
  return *canvas_;
}

std::unique_ptr<QtPrinterPageSink> MakePdfPageSink(const QString& fileName, bool landscape,
                                                   int dpi) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(fileName);
  printer->setResolution(dpi);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setFullPage(false);
  return std::make_unique<QtPrinterPageSink>(std::move(printer));
}

std::unique_ptr<TPageSink> QtUserInterface::PrintDialog(int minPage, int maxPage, int& fromPage,
                                                        int& toPage) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), parent_);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  const bool range = minPage >= 1 && maxPage >= minPage;
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, range);
  if (range) {
    dialog.setMinMax(minPage, maxPage);
    dialog.setFromTo(fromPage, toPage);
  }
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  // A page range gives its pages; all pages, a selection or the current page
  // print everything.
  if (range && dialog.printRange() == QAbstractPrintDialog::PageRange && printer->fromPage() > 0) {
    fromPage = printer->fromPage();
    toPage = printer->toPage();
  } else {
    fromPage = minPage;
    toPage = maxPage;
  }
  return std::make_unique<QtPrinterPageSink>(std::move(printer));
}
