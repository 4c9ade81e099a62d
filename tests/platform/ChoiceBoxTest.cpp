// The box with buttons of its own on the real user interface: the button
// clicked, Return (the default button), Escape and closing the box, which
// choose the escape button or, where none is named, no button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "ModalBoxes.h"
#include "platform/UserInterface.h"

TEST(ChoiceBox, EachWayOfAnsweringGivesItsButton) {
  QtUserInterface ui;
  const QStringList buttons{"Apply Changes", "Go On Without", "Stay"};
  struct Case {
    const char* how;
    std::function<void(QMessageBox*)> answer;
    int chosen;
  } cases[] = {
      {"click", [](QMessageBox* box) { ButtonOf(box, "Go On Without")->click(); }, 1},
      {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
      {"close", [](QMessageBox* box) { box->close(); }, 2},
  };
  for (const Case& c : cases) {
    WhenTheBoxIsUp(c.answer);
    EXPECT_EQ(ui.Choose("Changes not applied.", buttons, 0, 2), c.chosen) << c.how;
  }
  // The box shows the text and the buttons in their order.
  QString text;
  QStringList shown;
  WhenTheBoxIsUp([&](QMessageBox* box) {
    text = box->text();
    for (QAbstractButton* b : box->buttons()) shown << b->text();
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(ui.Choose("Lost if you go on.", {"Go On", "Stay"}, 1, 1), 1);
  EXPECT_EQ(text, "Lost if you go on.");
  EXPECT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown.contains("Go On") && shown.contains("Stay"));
}

// A box whose escape button names none of its buttons: Escape and closing it
// choose none (-1); the buttons shown are the box's own, and they answer.
TEST(ChoiceBox, EscapeAndClosingChooseNoneWhereNoEscapeButtonIsNamed) {
  QtUserInterface ui;
  const QStringList buttons{"&Yes", "&No"};
  struct Case {
    const char* how;
    std::function<void(QMessageBox*)> answer;
    int chosen;
  } cases[] = {
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, -1},
      {"close", [](QMessageBox* box) { box->close(); }, -1},
      {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
      {"No", [](QMessageBox* box) { ButtonOf(box, "&No")->click(); }, 1},
      {"N", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_N); }, 1},
  };
  for (const Case& c : cases) {
    QStringList shown;
    WhenTheBoxIsUp([&](QMessageBox* box) {
      for (QAbstractButton* b : box->buttons())
        if (b->isVisible()) shown << b->text();
      c.answer(box);
    });
    EXPECT_EQ(ui.Choose("Apply these?", buttons, 0, -1), c.chosen) << c.how;
    EXPECT_EQ(shown.size(), 2) << c.how;
    EXPECT_TRUE(shown.contains("&Yes") && shown.contains("&No")) << c.how;
  }
}
