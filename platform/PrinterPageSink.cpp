#include "platform/PrinterPageSink.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/QtSheetCanvas.h"
#include "platform/UserInterface.h"

// The file of one PDF job: a QSaveFile (a temporary file beside the name,
// renamed over it by commit), opened unbuffered and written through its
// descriptor from a buffer of its own, so the first write error is kept with
// the system's reason. With a limit it fails as a full disk would once it
// holds that many bytes.
class TPdfFile : public QSaveFile {
 public:
  TPdfFile(const QString& name, qint64 limit) : QSaveFile(name), limit_(limit) {}
  bool Open() { return open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool Failed() const { return !error_.isEmpty(); }
  const QString& Error() const { return error_; }
  // Writes out the buffer, flushes the data to disk and gives the file its
  // name. A full disk can show at any of these (where the file system
  // allocates late, only at the sync); the rename comes after all of them.
  bool Commit() {
    if (!Drain()) return false;
    int synced;
    do synced = ::fsync(handle());
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) return Fail(errno);
    if (commit()) return true;
    error_ = errorString();
    return false;
  }

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    if (Failed()) return -1;
    buffer_.append(data, len);
    if (buffer_.size() >= kBufferSize && !Drain()) return -1;
    return len;
  }

 private:
  static constexpr qsizetype kBufferSize = 256 * 1024;
  bool Fail(int error) {
    if (error_.isEmpty()) error_ = QString::fromLocal8Bit(std::strerror(error));
    return false;
  }
  bool Drain() {
    const char* data = buffer_.constData();
    qint64 left = buffer_.size();
    while (left > 0) {
      qint64 chunk = left;
      if (limit_ >= 0 && written_ + chunk > limit_) chunk = limit_ - written_;
      if (chunk <= 0) return Fail(ENOSPC);
      const ssize_t n = ::write(handle(), data, static_cast<size_t>(chunk));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail(errno);
      if (n == 0) return Fail(ENOSPC);
      data += n;
      left -= n;
      written_ += n;
    }
    buffer_.clear();
    return true;
  }
  qint64 limit_;
  qint64 written_ = 0;
  QByteArray buffer_;
  QString error_;
};

QtPrinterPageSink::QtPrinterPageSink(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), fileName_(printer_->outputFileName()) {}

QtPrinterPageSink::~QtPrinterPageSink() { Abort(); }

QString QtPrinterPageSink::NumberedFileName(const QString& fileName, int job) {
  if (job <= 1) return fileName;
  const QFileInfo fi(fileName);
  const QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
  const QString base = fi.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
  return base + " (" + QString::number(job) + ")" + suffix;
}

bool QtPrinterPageSink::WritesPdfFile() const {
  return printer_->outputFormat() == QPrinter::PdfFormat && !fileName_.isEmpty();
}

void QtPrinterPageSink::PdfFailed(const QString& reason) const {
  throw std::runtime_error("The PDF file " + pdfTarget_.toStdString() +
                           " could not be written: " + reason.toStdString() + ".");
}

void QtPrinterPageSink::CheckPdfFile() const {
  if (pdfFile_ && pdfFile_->Failed()) PdfFailed(pdfFile_->Error());
}

void QtPrinterPageSink::BeginDocument(const std::string& title) {
  if (painter_) throw std::runtime_error("A print job is already running.");
  const QString docName = QString::fromStdString(title);
  printer_->setDocName(docName);
  painter_ = std::make_unique<QPainter>();
  QPaintDevice* device = printer_.get();
  if (WritesPdfFile()) {
    // The PDF goes through a writer of our own onto the job's file, with
    // the printer's page, resolution and title.
    pdfTarget_ = NumberedFileName(fileName_, jobs_ + 1);
    printer_->setOutputFileName(pdfTarget_);
    pdfFile_ = std::make_unique<TPdfFile>(pdfTarget_, pdfWriteLimit_);
    if (!pdfFile_->Open()) {
      const QString reason = pdfFile_->errorString();
      Discard();
      PdfFailed(reason);
    }
    pdfWriter_ = std::make_unique<QPdfWriter>(pdfFile_.get());
    pdfWriter_->setPdfVersion(printer_->pdfVersion());
    pdfWriter_->setResolution(printer_->resolution());
    pdfWriter_->setPageLayout(printer_->pageLayout());
    pdfWriter_->setTitle(docName);
    pdfWriter_->setCreator(printer_->creator());
    device = pdfWriter_.get();
  }
  if (!painter_->begin(device)) {
    const QString reason = pdfFile_ && pdfFile_->Failed() ? pdfFile_->Error() : QString();
    Discard();
    if (!reason.isEmpty()) PdfFailed(reason);
    throw std::runtime_error("Printing could not start on " +
                             (printer_->outputFileName().isEmpty()
                                  ? printer_->printerName().toStdString()
                                  : printer_->outputFileName().toStdString()) +
                             ".");
  }
  canvas_ = std::make_unique<QtSheetCanvas>(*painter_);
}

void QtPrinterPageSink::NewPage() {
  if (pdfWriter_) {
    CheckPdfFile();
    if (!pdfWriter_->newPage()) {
      CheckPdfFile();
      PdfFailed(QStringLiteral("no new page could be started"));
    }
    return;
  }
  if (!printer_->newPage()) throw std::runtime_error("The printer could not start a new page.");
}

void QtPrinterPageSink::Discard() {
  canvas_.reset();
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
  pdfWriter_.reset();
  if (pdfFile_) {
    // An uncommitted save file removes its temporary file.
    pdfFile_->cancelWriting();
    pdfFile_.reset();
  }
}

void QtPrinterPageSink::EndDocument() {
  if (!painter_) throw std::logic_error("No print job is running.");
  canvas_.reset();
  const bool ended = painter_->end();
  painter_.reset();
  ++jobs_;
  if (pdfFile_) {
    pdfWriter_.reset();
    QString reason;
    if (pdfFile_->Failed())
      reason = pdfFile_->Error();
    else if (!ended)
      reason = QStringLiteral("the document could not be finished");
    else if (!pdfFile_->Commit())
      reason = pdfFile_->Error();
    if (!reason.isEmpty()) {
      Discard();
      PdfFailed(reason);
    }
    pdfFile_.reset();
    return;
  }
  if (!ended || printer_->printerState() == QPrinter::Error)
    throw std::runtime_error("The printer could not finish the job.");
}

void QtPrinterPageSink::Abort() {
  if (!painter_ && !pdfFile_) return;
  if (!pdfFile_) printer_->abort();
  Discard();
  ++jobs_;
}

int QtPrinterPageSink::PageWidth() const {
  return pdfWriter_ ? pdfWriter_->width() : printer_->width();
}
int QtPrinterPageSink::PageHeight() const {
  return pdfWriter_ ? pdfWriter_->height() : printer_->height();
}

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
