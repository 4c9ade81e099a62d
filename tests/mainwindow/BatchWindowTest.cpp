// Batch generation in the window: the dialog, the disk checks through the
// scripted user interface, the run with its panel, Cancel, a disk that
// fills up, a write error, and what the window looks like afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "platform/QtMessageSink.h"
#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "generation/Batch.h"
#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "files/DiskSpace.h"
#include "model/Version.h"
#include "platform/EditRules.h"
#include "platform/PageControl.h"
#include "model/TextUtils.h"
#include "rules/OriginTables.h"

namespace {
int FilesBelow(const QString& folder) {
  int n = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

// A disk that has room for a given number of characters of the batch folder.
class FillingUpUserInterface : public FakeUserInterface {
 public:
  int64_t FreeDiskSpace(const QString& folder) override {
    return freeSpace - FilesBelow(folder) * characterSize;
  }
  int64_t characterSize = 0;
};

struct BatchWindow : ::testing::Test {
  TestProgramFolder folder;
  FillingUpUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  QString multi;
  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->show();
    multi = folder.path + "Multi/";
    Config.MultiPath.set(ToCore(multi));
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  void Ask(const QString& amount, bool save = true) {
    // The batch dialog is a window of its own: its names are its own.
    QWidget* dialog = Child(w.get(), "DialogForm");
    Child<QLineEdit>(dialog, "Edit1")->setText(amount);
    Child<QCheckBox>(dialog, "ActiveCheckBox1")->setChecked(save);
  }
  QString Text(const char* label) { return Child<QLabel>(w.get(), label)->text(); }
  bool CommandsEnabled() {
    return Child<QPushButton>(w.get(), "Generate")->isEnabled() &&
           Child<QPushButton>(w.get(), "MultiGenButton")->isEnabled() && w->Pages()->isEnabled();
  }
  void PressMultiDo() { Child<QPushButton>(w.get(), "MultiDoButton")->click(); }
  // The batch panel is made when a batch first starts.
  bool PanelShown() {
    auto* panel = w->findChild<QWidget*>("Panel2");
    return panel && panel->isVisible();
  }
};
}  // namespace

TEST_F(BatchWindow, OneCharacterIsSavedIntoTheTreeAndTheRunCompletes) {
  Ask("1");
  w->MultiGenButtonClick();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(FilesBelow(multi), 1);
  QDirIterator it(multi, QDir::Files, QDirIterator::Subdirectories);
  const QString file = it.next();
  EXPECT_TRUE(IsCharacterFile(file.toStdString()));
  EXPECT_EQ(QDir(multi).relativeFilePath(file).count('/'), 3);  // race/sex/occupation/name
  EXPECT_EQ(Text("status"), "Completed");
  EXPECT_EQ(Text("Processed"), "1");
  EXPECT_EQ(Text("Amount"), "1");
  EXPECT_TRUE(Child<QLabel>(w.get(), "DiskInfoLabel")->isVisibleTo(w.get()));
  EXPECT_TRUE(Text("DiskInfoLabel").contains("Cluster Size="));
  EXPECT_TRUE(Text("DiskfreeLabel").endsWith(" bytes."));
  EXPECT_EQ(w->windowTitle(), "Generating  100%");
  EXPECT_FALSE(Child<QTimer>(w.get(), "GenerationTimer")->isActive());
  // Buttons and tabs wait for "OK".
  EXPECT_EQ(Child<QPushButton>(w.get(), "MultiDoButton")->text(), "OK");
  EXPECT_FALSE(CommandsEnabled());
  PressMultiDo();
  EXPECT_TRUE(CommandsEnabled());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(w->windowTitle(), "Vesk Generator " + QString::fromStdString(VersionText));
  EXPECT_FALSE(w->State().LongOperationRunning);
}

TEST_F(BatchWindow, TheShownCharacterStaysCurrentAfterTheBatch) {
  w->GenerateClick();
  const TCharacterRecord shown = CurrentCharacter;
  Ask("3", false);
  QElapsedTimer took;
  took.start();
  w->MultiGenButtonClick();
  const bool underASecond = took.elapsed() < 1000;
  EXPECT_EQ(Text("status"), "Completed");
  EXPECT_EQ(FilesBelow(multi), 0);  // nothing written without "Save to disk"
  // Shorter than a second: the count; a slow build on a busy machine may take
  // longer, and then the rate with one decimal shows.
  if (underASecond)
    EXPECT_EQ(Text("CharsSec"), "3");
  else
    EXPECT_TRUE(QRegularExpression("^[0-9]+[.,][0-9]$").match(Text("CharsSec")).hasMatch())
        << Text("CharsSec").toStdString();
  EXPECT_FALSE(Child<QLabel>(w.get(), "DiskInfoLabel")->isVisibleTo(w.get()));
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &shown, sizeof shown), 0);
}

TEST_F(BatchWindow, CancelStopsAfterTheCurrentCharacter) {
  Ask("8");
  QTimer::singleShot(0, w.get(), [this] { PressMultiDo(); });
  w->MultiGenButtonClick();
  EXPECT_EQ(Text("status"), "Aborted");
  EXPECT_EQ(Text("Processed"), "1");
  EXPECT_EQ(w->windowTitle(), "Generating  12%");
  EXPECT_EQ(FilesBelow(multi), 1);
  PressMultiDo();
  EXPECT_TRUE(CommandsEnabled());
}

TEST_F(BatchWindow, TheDiskChecksAskOrRefuseBeforeTheStart) {
  const int64_t size = CharacterDiskSize(AllocationUnitOf(folder.path.toStdString()));
  ui.freeSpace = 10 * size + size / 2;
  Ask("100");
  w->MultiGenButtonClick();  // No to the question: nothing happens
  ASSERT_EQ(ui.questions.size(), 1);
  EXPECT_EQ(ui.questions[0], "Will not fit on drive,\nProceed anyway by trying to adjust amount?");
  EXPECT_EQ(FilesBelow(multi), 0);
  EXPECT_FALSE(PanelShown());

  ui.answer = true;  // Yes: the amount becomes what fits
  w->MultiGenButtonClick();
  EXPECT_EQ(Text("Amount"), "10");
  EXPECT_EQ(Text("status"), "Completed");
  EXPECT_EQ(FilesBelow(multi), 10);
  PressMultiDo();

  ui.freeSpace = size - 1;
  w->MultiGenButtonClick();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().second, "Diskfull, can't generate!");
  ui.freeSpace = 0;
  w->MultiGenButtonClick();
  EXPECT_EQ(ui.messages.back().second, "Can't get clustersize, disk full!");
  EXPECT_EQ(FilesBelow(multi), 10);
}

TEST_F(BatchWindow, ADiskThatFillsUpEndsTheRunWithDiskIsFull) {
  ui.characterSize = CharacterDiskSize(AllocationUnitOf(folder.path.toStdString()));
  ui.freeSpace = 4 * ui.characterSize;
  Ask("3");
  w->MultiGenButtonClick();
  EXPECT_EQ(Text("status"), "Completed");  // three fit
  PressMultiDo();
  QDir(multi).removeRecursively();
  ui.answer = true;
  Ask("6");
  w->MultiGenButtonClick();  // lowered to 4, the fourth fills the disk
  EXPECT_EQ(Text("Processed"), "4");
  EXPECT_EQ(Text("status"), "Completed");
  PressMultiDo();
  // A disk that shrinks under the run (another program writing).
  QDir(multi).removeRecursively();
  ui.freeSpace = 8 * ui.characterSize;  // eight fit at the start
  ui.characterSize *= 2;                  // but each file takes two
  Ask("8");
  w->MultiGenButtonClick();
  EXPECT_EQ(Text("status"), "Disk is full");
  EXPECT_LT(Text("Processed").toInt(), 8);
  PressMultiDo();
  EXPECT_TRUE(CommandsEnabled());
}

TEST_F(BatchWindow, AWriteErrorEndsTheRunAndGivesTheWindowBack) {
  // Every race folder is taken by a file, so no character can be saved.
  QDir().mkpath(multi);
  for (int race = 1; race <= 9; ++race) {
    QFile f(multi + QString::fromStdString(CleanFileName(RaceName(race))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  Ask("5");
  w->MultiGenButtonClick();
  ASSERT_EQ(ui.messages.size(), 1u) << ui.messages[0].second.toStdString();
  EXPECT_TRUE(ui.messages[0].second.startsWith("The batch stopped after 1 characters:"));
  EXPECT_TRUE(ui.messages[0].second.endsWith("\": Not a directory"))
      << ui.messages[0].second.toStdString();
  EXPECT_EQ(Text("status"), "Aborted");
  EXPECT_FALSE(Child<QTimer>(w.get(), "GenerationTimer")->isActive());
  PressMultiDo();
  EXPECT_TRUE(CommandsEnabled());
  EXPECT_FALSE(w->State().LongOperationRunning);
}

TEST_F(BatchWindow, LocksDropsAndClosingWaitForTheRun) {
  w->GenerateClick();
  w->LockSet();
  auto* clearLocks = Child<QPushButton>(w.get(), "ClearLocksButton");
  bool clearLocksDuringRun = true, longOperation = false;
  QTimer::singleShot(0, w.get(), [&] {
    clearLocksDuringRun = clearLocks->isEnabled();
    longOperation = w->State().LongOperationRunning;
    w->FileIsDropped({folder.path + "Names.dat"});  // refused without a word
    w->close();  // waits: the run is cancelled and the window closes after it
  });
  Ask("50", false);
  w->MultiGenButtonClick();
  EXPECT_FALSE(clearLocksDuringRun);
  EXPECT_TRUE(longOperation);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_LT(Text("Processed").toInt(), 50);
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(clearLocks->isEnabled());  // as before the run
}

TEST_F(BatchWindow, TheDialogSummarisesTheLocksAndRefusesNoAmount) {
  LockRecord.Race = 3;
  Ask("");
  w->MultiGenButtonClick();
  LockRecord.Race = 0;
  const QString memo = Child<QPlainTextEdit>(w.get(), "Memo1")->toPlainText();
  EXPECT_TRUE(memo.startsWith("Using Addon File:\tAddon.add\nLocked Fields:\nRace:"))
      << memo.toStdString();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(ui.messages.empty());
  Ask("0");
  w->MultiGenButtonClick();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(EditLength(Child<QLineEdit>(Child(w.get(), "DialogForm"), "Edit1")), 8);
}

// The dialog opens with the focus in the amount, the last amount selected:
// typing a number and Return starts the run. The button reads "&Multi
// Generate"; at the end of a run its panel's OK has the focus.
TEST_F(BatchWindow, TypingAnAmountAndReturnStartsTheRunAndOKEndsIt) {
  EXPECT_EQ(Child<QPushButton>(w.get(), "MultiGenButton")->text(), "&Multi Generate");
  auto* dialog = Child<QDialog>(w.get(), "DialogForm");
  Ask("5");
  dialog->show();
  QApplication::setActiveWindow(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  ASSERT_EQ(QApplication::focusWidget(), Child(dialog, "Edit1"));
  QTest::keyClicks(QApplication::focusWidget(), "2");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Child<QLineEdit>(dialog, "Edit1")->text(), "2");

  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  bool cancelFocused = false;
  QTimer::singleShot(0, w.get(), [&] {
    cancelFocused = QApplication::focusWidget() == Child(w.get(), "MultiDoButton");
  });
  w->MultiGenButtonClick();
  EXPECT_EQ(Text("Processed"), "2");
  EXPECT_TRUE(cancelFocused);
  EXPECT_EQ(QApplication::focusWidget(), Child(w.get(), "MultiDoButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // presses OK
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(CommandsEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Child(w.get(), "MultiGenButton"));
}

// Escape in the panel presses its button: OK at the end of a run.
TEST_F(BatchWindow, EscapeInThePanelEndsAFinishedRun) {
  Ask("2");
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->MultiGenButtonClick();
  ASSERT_TRUE(PanelShown());
  ASSERT_EQ(QApplication::focusWidget(), Child(w.get(), "MultiDoButton"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(CommandsEnabled());
}

namespace {
// A disk whose sync at the end of a batch waits (at most a few seconds)
// until the window has shown that the files are being written to it.
class SlowSyncUserInterface : public FakeUserInterface {
 public:
  bool SyncFileSystem(const QString& folder) override {
    onWindowThread = QThread::currentThread() == qApp->thread();
    for (int i = 0; i < 500 && !released.load(); ++i) QThread::msleep(10);
    return FakeUserInterface::SyncFileSystem(folder);
  }
  std::atomic<bool> released{false};
  bool onWindowThread = true;
};
}  // namespace

// The files of a batch are committed to disk off the window's thread: the
// window goes on handling its events meanwhile, the panel saying that the
// files are being written to the disk, and the run ends once that is done.
TEST(BatchWindowSync, TheWindowGoesOnWhileTheFilesAreWrittenToTheDisk) {
  TestProgramFolder folder;
  SlowSyncUserInterface ui;
  Tveskgen w(ui);
  w.show();
  Config.MultiPath.set(ToCore(folder.path + "Multi/"));
  ui.messages.clear();  // those of the start
  QWidget* dialog = Child(&w, "DialogForm");
  Child<QLineEdit>(dialog, "Edit1")->setText("2");
  Child<QCheckBox>(dialog, "ActiveCheckBox1")->setChecked(true);
  QString shownWhileSyncing;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString status = Child<QLabel>(&w, "status")->text();
    if (status == "Writing files to disk") {
      shownWhileSyncing = status;
      ui.released = true;
    }
  });
  watch.start(5);
  w.MultiGenButtonClick();
  watch.stop();
  EXPECT_EQ(shownWhileSyncing, "Writing files to disk");
  EXPECT_FALSE(ui.onWindowThread);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Child<QLabel>(&w, "status")->text(), "Completed");
  EXPECT_EQ(Child<QLabel>(&w, "Processed")->text(), "2");
}
