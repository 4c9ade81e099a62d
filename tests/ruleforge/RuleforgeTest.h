// What the editor's window tests start from: a scratch folder made the
// program's own, a scripted user, and files written into the folder.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>
#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "mainwindow/FakeUserInterface.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeWindow.h"

class RuleforgeFolderTest : public GuardedGlobalsTest {
 protected:
  void SetUp() override { SetProgramDir(dir.str()); }
  // The editor started on the arguments, shown and active as a user sees it.
  std::unique_ptr<TForm1> StartShown(const QStringList& arguments = {}) {
    auto w = std::make_unique<TForm1>(ui);
    w->FormShow(arguments);
    w->show();
    QApplication::setActiveWindow(w.get());
    return w;
  }
  // Writes the text to the named file of the folder; the file's path.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir / name;
    WriteFileAtomic(path, text);
    return path;
  }

  ScratchDir dir;
  FakeUserInterface ui;
};

// Replaces the edit's text by keys: select all, erase, type.
inline void TypeOver(QLineEdit* edit, const std::string& text) {
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

// Chooses the list's row with the mouse, as a user picks it.
inline void ChooseRowAt(TRowListView* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(row, 1)).center());
  ASSERT_EQ(list->SelectedRow(), row);
}

// Chooses the row of the number.
inline void ChooseRow(TRowListView* list, const char* number) {
  for (int i = 0; i < list->model()->rowCount(); ++i)
    if (list->model()->index(i, 0).data().toString() == number) return ChooseRowAt(list, i);
  FAIL() << "no row " << number;
}

// Presses the button by its key, as a user who reached it by Tab.
inline void PressByKey(QPushButton* button) {
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
}
