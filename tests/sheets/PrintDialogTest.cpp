// The platform's print dialog, run for real and closed by the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <filesystem>

#include "TestSupport.h"
#include "platform/UserInterface.h"

namespace {
TEST(PrintDialog, CancellingPrintsNothingAndKeepsTheRange) {
  QtUserInterface ui;
  bool shown = false;
  QTimer::singleShot(50, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = true;
      dialog->reject();
    }
  });
  int from = 2, to = 3;
  EXPECT_EQ(ui.PrintDialog(1, 5, from, to), nullptr);
  EXPECT_TRUE(shown);
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 3);
}
}  // namespace

namespace {
TEST(PrintDialog, ConfirmingAllPagesGivesThePrinterAndTheWholeRange) {
  QtUserInterface ui;
  QTimer::singleShot(50, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  int from = 2, to = 3;
  const std::unique_ptr<TPageSink> sink = ui.PrintDialog(1, 5, from, to);
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 5);
  EXPECT_GT(sink->PageWidth(), 0);
  EXPECT_GT(sink->PageHeight(), 0);
}
}  // namespace

namespace {
// A file printed into is named as every file the programs write: a name
// holding a control character (a TAB pasted into the dialog's file field)
// is refused with a warning naming it, and nothing is printed or made.
TEST(PrintDialog, AFileNameHoldingAControlCharacterIsRefused) {
  QtUserInterface ui;
  const ScratchDir dir;
  const QString name = QString::fromStdString(dir / "sheets\tcopy.pdf");
  bool typed = false;
  QString warning;
  // The dialog first, then the warning that follows its OK.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      warning = box->text().remove(QChar(0x200B));
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal); dialog && !typed) {
      typed = true;
      // Printing into a file is the last printer of the list.
      auto* printers = dialog->findChild<QComboBox*>("printers");
      auto* file = dialog->findChild<QLineEdit*>("filename");
      if (!printers || !file) {
        ADD_FAILURE() << "the dialog has no printer list or file field";
        dialog->reject();
        return;
      }
      printers->setCurrentIndex(printers->count() - 1);
      file->setText(name);
      dialog->accept();
    }
  });
  poll.start(20);
  int from = 1, to = 2;
  EXPECT_EQ(ui.PrintDialog(1, 2, from, to), nullptr);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(warning.contains("U+0009")) << warning.toStdString();
  EXPECT_TRUE(warning.endsWith("Nothing was printed.")) << warning.toStdString();
  EXPECT_TRUE(std::filesystem::is_empty(dir.str()));
}
}  // namespace
