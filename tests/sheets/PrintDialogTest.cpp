// The platform's print dialog, run for real and closed by the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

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
