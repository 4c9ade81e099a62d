// A text another program moves onto the editor's Name field under an X
// server (tests/xserver/run runs this): one the field refuses stays with
// the program.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "mainwindow/WindowTest.h"
#include "platform/OtherProgramDrag.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/SkillPage.h"

class RuleforgeDragFromAnotherProgram : public RuleforgeFolderTest {};

TEST_F(RuleforgeDragFromAnotherProgram, NameFieldMovesOnlyWhatItTakes) {
  if (!UnderX()) GTEST_SKIP() << "needs an X server (tests/xserver/run)";
  auto w = StartShown();
  w->move(200, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  auto* name = Child<QLineEdit>(w->SkillPage(0), "NameEditPhy");
  const QPoint past(name->width() - 4, name->height() / 2);
  name->setText("Jug");
  EXPECT_NE(DraggedByAnotherProgram(name, past, QString::fromUtf8("\xCE\xA9mega")), "move");
  EXPECT_EQ(name->text(), "Jug");
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(DraggedByAnotherProgram(name, past, "gling"), "move");
  EXPECT_EQ(name->text(), "Juggling");
}
