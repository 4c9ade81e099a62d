#include "platform/PrinterPageSink.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/ChosenNames.h"
#include "platform/QtMessageSink.h"
#include "platform/QtSheetCanvas.h"
#include "platform/UserInterface.h"

// The file of one PDF job, written into a temporary file beside its name
// and named only when the whole document is written. It is opened
// unbuffered and written through its descriptor from a buffer of its own,
// so the first write error is kept with the system's reason. With a limit
// it fails as a full disk would once it holds that many bytes.
//
// Number 1 is the name the user chose, replaced by the rename (keeping the
// permission bits of the file replaced); where no temporary file can be
// made beside it (a folder the user cannot write), an existing file of
// that name is written in place. A higher number makes a new file under the
// first free name of "name (number).pdf", "name (number + 1).pdf", ...:
// the name is taken by a hard link, which never replaces a file (on a file
// system without hard links, by a rename that refuses to replace one).
class TPdfFile : public QFile {
 public:
  TPdfFile(const QString& fileName, int number, qint64 limit, bool refuseTemporary)
      : fileName_(fileName), number_(number), limit_(limit), refuseTemporary_(refuseTemporary) {
    if (number_ <= 1) {
      // A link to the file chosen writes the file it leads to.
      target_ = fileName_;
      const QFileInfo fi(target_);
      if (fi.isSymLink() && fi.exists()) target_ = fi.canonicalFilePath();
      return;
    }
    // The first name free now; Commit takes a later one should this one be
    // taken meanwhile.
    for (;; ++number_) {
      target_ = QtPrinterPageSink::NumberedFileName(fileName_, number_);
      struct stat st {};
      if (::lstat(QFile::encodeName(target_).constData(), &st) != 0) break;
    }
  }
  ~TPdfFile() override { Cancel(); }
  const QString& Target() const { return target_; }
  int Number() const { return number_; }

  bool Open() {
    const QFileInfo fi(target_);
    // A file the user may not write is not replaced either.
    if (number_ <= 1 && fi.exists() && !fi.isWritable()) return Fail(EACCES);
    const QByteArray stem = QFile::encodeName(fi.absolutePath() + "/." + fi.fileName()) + "." +
                            QByteArray::number(::getpid());
    int fd = -1;
    int error = refuseTemporary_ ? EACCES : 0;
    for (int attempt = 0; !refuseTemporary_ && fd < 0 && attempt < 100; ++attempt) {
      temp_ = stem + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
      fd = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      error = fd < 0 ? errno : 0;
      if (fd < 0 && error != EEXIST) break;
    }
    if (fd < 0) {
      temp_.clear();
      if (number_ <= 1 && (error == EACCES || error == EPERM)) {
        const QByteArray target = QFile::encodeName(target_);
        struct stat st {};
        if (::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
          fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
          if (fd < 0) error = errno;
        }
      }
      if (fd < 0) return Fail(error);
    }
    if (!open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      error_ = errorString();
      Cancel();
      return false;
    }
    return true;
  }
  bool Failed() const { return !error_.isEmpty(); }
  const QString& Error() const { return error_; }
  // Writes out the buffer, flushes the data to disk and gives the file its
  // name. A full disk can show at any of these (where the file system
  // allocates late, only at the sync); the naming comes after all of them.
  bool Commit() {
    if (!Drain()) return false;
    int synced;
    do synced = ::fsync(handle());
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) return Fail(errno);
    if (temp_.isEmpty()) {  // written in place
      close();
      return true;
    }
    if (number_ <= 1) {
      struct stat old {};
      const QByteArray target = QFile::encodeName(target_);
      if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(handle(), old.st_mode & 07777);
      close();
      if (::rename(temp_.constData(), target.constData()) != 0) return Fail(errno);
      temp_.clear();
      return true;
    }
    close();
    for (int tries = 0; tries < 100000; ++tries, ++number_) {
      target_ = QtPrinterPageSink::NumberedFileName(fileName_, number_);
      const QByteArray name = QFile::encodeName(target_);
      if (::link(temp_.constData(), name.constData()) == 0) {
        ::unlink(temp_.constData());
        temp_.clear();
        return true;
      }
      if (errno == EEXIST) continue;
      if (::renameat2(AT_FDCWD, temp_.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) ==
          0) {
        temp_.clear();
        return true;
      }
      if (errno == EEXIST) continue;
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Fail(errno);
      // Neither: the name is looked at, then taken.
      struct stat st {};
      if (::lstat(name.constData(), &st) == 0 || errno != ENOENT) continue;
      if (::rename(temp_.constData(), name.constData()) != 0) return Fail(errno);
      temp_.clear();
      return true;
    }
    return Fail(EEXIST);
  }
  // Closes the file and removes the temporary one. A file written in place
  // keeps what it holds.
  void Cancel() {
    if (isOpen()) close();
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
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
  QString fileName_;
  QString target_;
  int number_;
  QByteArray temp_;
  qint64 limit_;
  bool refuseTemporary_;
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
  const QString base =
      fi.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size());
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
  const QString docName = FromCore(title);
  printer_->setDocName(docName);
  painter_ = std::make_unique<QPainter>();
  QPaintDevice* device = printer_.get();
  if (WritesPdfFile()) {
    // The PDF goes through a writer of our own onto the job's file, with
    // the printer's page, resolution and title.
    // Later jobs start at their own number, past every file this run named.
    const int number = std::max(jobs_ + 1, lastNumber_ + 1);
    pdfFile_ = std::make_unique<TPdfFile>(fileName_, number, pdfWriteLimit_, refuseTemporary_);
    pdfTarget_ = pdfFile_->Target();
    printer_->setOutputFileName(pdfTarget_);
    if (!pdfFile_->Open()) {
      const QString reason = pdfFile_->Error();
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
    // An unnamed job's temporary file is removed.
    pdfFile_->Cancel();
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
    lastNumber_ = pdfFile_->Number();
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

int QtPrinterPageSink::Copies() const {
  // A printer that makes copies gets the count with the job (Qt passes it
  // on); a PDF file is written past the printer and makes none.
  if (!WritesPdfFile() && printer_->supportsMultipleCopies()) return 1;
  return std::max(printer_->copyCount(), 1);
}

bool QtPrinterPageSink::Collate() const { return printer_->collateCopies(); }

bool QtPrinterPageSink::Reverse() const {
  return WritesPdfFile() && printer_->pageOrder() == QPrinter::LastPageFirst;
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
  // A file printed into is named as every dialog names a file.
  if (RefusedFileName(*this, printer->outputFileName(), "Nothing was printed.")) return nullptr;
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
