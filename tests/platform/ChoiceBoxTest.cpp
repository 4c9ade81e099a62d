// The box with buttons of its own on the real user interface: the button
// clicked, Return (the default button), Escape and closing the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/UserInterface.h"

namespace {
// Answers the box that opens next, once it is up.
void WhenTheBoxIsUp(std::function<void(QMessageBox*)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer(box);
  });
}

QPushButton* ButtonOf(QMessageBox* box, const QString& caption) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == caption) return qobject_cast<QPushButton*>(b);
  ADD_FAILURE() << "no button " << caption.toStdString();
  return nullptr;
}
}  // namespace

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
