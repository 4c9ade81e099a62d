// The message boxes of both programs on the real user interface are never
// wider than the free area of their screen: a word wider than the box can
// take, such as the path of a character named near the limit of a name,
// wraps, and all of the text is still there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QtTest/QTest>
#include <functional>

#include "ModalBoxes.h"
#include "platform/UserInterface.h"

TEST(MessageBoxWidth, ALongPathWrapsWithinTheScreen) {
  QtUserInterface ui;
  const QString path = "/home/someone/Characters/Human/Male/" + QString(250, 'A') + "_1.jpg";
  const QString texts[] = {
      "Cannot write \"" + path + "\": File name too long",
      "Delete the picture file \"" + path + "\" from disk?",
      QString(600, 'W'),  // no slash to break after
  };
  struct Case {
    const char* box;
    std::function<void(const QString&)> show;
  } cases[] = {
      {"message", [&](const QString& text) { ui.Message(MessageKind::Error, text); }},
      {"question", [&](const QString& text) { ui.Question(text); }},
      {"choice", [&](const QString& text) { ui.Choose(text, {"Go On", "Stay"}, 0, 1); }},
  };
  for (const QString& text : texts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.box) + ": " + text.left(40).toStdString());
      int width = 0;
      int free = 0;
      int needed = 0;  // the width the text needs at least
      int given = 0;   // the width its label has
      QString shown;
      WhenTheBoxIsUp([&](QMessageBox* box) {
        width = box->frameGeometry().width();
        free = box->screen()->availableGeometry().width();
        shown = box->text();
        for (QLabel* label : box->findChildren<QLabel*>())
          if (label->text() == shown) {
            needed = label->minimumSizeHint().width();
            given = label->width();
          }
        QTest::keyClick(box, Qt::Key_Escape);
      });
      c.show(text);
      ASSERT_GT(free, 0);
      EXPECT_LE(width, free);
      // No line is cut off at the box's edge.
      ASSERT_GT(given, 0);
      EXPECT_LE(needed, given);
      // Only points where a line may break were added.
      EXPECT_EQ(shown.remove(QChar(0x200B)), text);
    }
  }
}
