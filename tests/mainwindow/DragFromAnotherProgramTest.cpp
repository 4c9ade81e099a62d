// A text another program moves onto the window's text fields under an X
// server, where the program learns while the text is still over a field
// whether the field takes it and as what, and deletes its text when told it
// is moved whatever the drop then does (tests/xserver/run runs these).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "mainwindow/Tveskgen.h"
#include "model/ConfigRecord.h"
#include "platform/EditRules.h"
#include "platform/OtherProgramDrag.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"

namespace {
struct DragFromAnotherProgram : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;

  void SetUp() override {
    if (!UnderX()) GTEST_SKIP() << "needs an X server (tests/xserver/run)";
    Config.SavePath.set(ToCore(folder.file("Single/")));
    Config.MultiPath.set(ToCore(folder.file("Multi/")));
    w = std::make_unique<Tveskgen>(ui);
    // Clear of the other program's window, in the bottom left corner.
    w->move(200, 0);
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->GenerateClick();
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
};

const QString kOmega = QString::fromUtf8("\xCE\xA9mega");
}  // namespace

// The Player field (30 letters): the other program keeps its text unless
// the field took all of it, a text the field refuses, cuts short or has no
// room for.
TEST_F(DragFromAnotherProgram, PlayerFieldMovesOnlyWhatItTakesWhole) {
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  auto* edit = Child<QLineEdit>(w.get(), "PlayerNameEdit");
  ASSERT_EQ(EditLength(edit), 30);
  const QString nearlyFull(26, 'x');
  const struct {
    const char* what;
    QString held;
    QString dragged;
    bool moved;
    QString kept;
    size_t told;
  } cases[] = {
      {"taken whole", "Ann", " Lee", true, "Ann Lee", 0},
      {"refused", "Ann", kOmega, false, "Ann", 1},
      {"cut", nearlyFull, "Lee Smith", false, nearlyFull + "Lee ", 0},
      {"full", nearlyFull + "Ann!", "Lee", false, nearlyFull + "Ann!", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    edit->setText(c.held);
    const QString acted =
        DraggedByAnotherProgram(edit, QPoint(edit->width() - 4, edit->height() / 2), c.dragged);
    EXPECT_EQ(acted == "move", c.moved) << acted.toStdString();
    EXPECT_EQ(edit->text(), c.kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), c.told);
  }
}

// The Background text: a text it refuses stays with the other program.
TEST_F(DragFromAnotherProgram, BackgroundTextMovesOnlyWhatItTakes) {
  w->Pages()->setCurrentWidget(Child(w.get(), "BackgroundTab"));
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  QWidget* view = memo->viewport();
  const QPoint past(view->width() - 6, view->height() - 6);
  memo->setPlainText("Born");
  EXPECT_NE(DraggedByAnotherProgram(view, past, kOmega), "move");
  EXPECT_EQ(memo->toPlainText(), "Born");
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(DraggedByAnotherProgram(view, past, " late"), "move");
  EXPECT_EQ(memo->toPlainText(), "Born late");
}
