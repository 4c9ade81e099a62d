// The message boxes of both programs on the real user interface are never
// wider than the free area of their screen: a word wider than the box can
// take, such as the path of a character named near the limit of a name,
// wraps, and all of the text is still there. What a user selects and copies
// of the text is the message exactly (a path copied names the file), and a
// box is wide enough for its title; so is an input box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "ModalBoxes.h"
#include "platform/UserInterface.h"

namespace {

struct BoxKind {
  const char* name;
  std::function<void(QtUserInterface&, const QString&)> show;
};

const BoxKind kBoxKinds[] = {
    {"message", [](QtUserInterface& ui, const QString& text) { ui.Message(MessageKind::Error, text); }},
    {"plain message",
     [](QtUserInterface& ui, const QString& text) { ui.Message(MessageKind::Plain, text); }},
    {"question", [](QtUserInterface& ui, const QString& text) { ui.Question(text); }},
    {"choice",
     [](QtUserInterface& ui, const QString& text) { ui.Choose(text, {"Go On", "Stay"}, 0, 1); }},
};

const QString kPath = "/home/someone/Characters/Human/Male/" + QString(250, 'A') + "_1.jpg";

const QString kLongTexts[] = {
    "Cannot write \"" + kPath + "\": File name too long",
    "Delete the picture file \"" + kPath + "\" from disk?",
    "To old character file to load.\nVersion 1.0.0.0\nFilename \"" + kPath + "\"",
    QString(600, 'W'),  // no slash to break after
};

// The label that shows the box's text.
QLabel* ShownText(QMessageBox* box) {
  for (QLabel* label : box->findChildren<QLabel*>())
    if (label->isVisible() && label->text() == box->text()) return label;
  return nullptr;
}

// The least width a title bar needs for the title of box: the title in a
// bold font a fifth larger than the window's, and room for the window's
// icon and three buttons of at least 20 pixels.
int TitleBarNeeds(const QWidget& box) {
  QFont font = box.font();
  font.setBold(true);
  font.setPixelSize(font.pixelSize() * 6 / 5);
  return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 4 * 20;
}

// What a selection of the whole label gives: its selected text, with the
// paragraph separators a selection reports written as the line breaks they
// stand for.
QString SelectedText(QLabel* label) {
  QString selected = label->selectedText();
  selected.replace(QChar(0x2029), '\n');
  return selected;
}

}  // namespace

TEST(MessageBoxWidth, ALongPathWrapsWithinTheScreen) {
  QtUserInterface ui;
  for (const QString& text : kLongTexts) {
    for (const BoxKind& kind : kBoxKinds) {
      SCOPED_TRACE(std::string(kind.name) + ": " + text.left(40).toStdString());
      int width = 0;
      int free = 0;
      QString boxText;
      QString labelText;
      QSizeF laidOut;  // the extent of the text as laid out in the label
      QSize room;      // the label's room for it
      int neededHeight = 0;
      WhenTheBoxIsUp([&](QMessageBox* box) {
        width = box->frameGeometry().width();
        free = box->screen()->availableGeometry().width();
        boxText = box->text();
        if (QLabel* label = ShownText(box)) {
          labelText = label->text();
          room = label->contentsRect().size();
          neededHeight = label->heightForWidth(label->width());
          if (auto* document = label->findChild<QTextDocument*>()) laidOut = document->size();
          room.setHeight(label->height());
        }
        QTest::keyClick(box, Qt::Key_Escape);
      });
      kind.show(ui, text);
      ASSERT_GT(free, 0);
      EXPECT_LE(width, free);
      // The text is the message itself, nothing added.
      EXPECT_EQ(boxText, text);
      EXPECT_EQ(labelText, text);
      // No line is cut off at the label's edge, and all lines are there.
      ASSERT_GT(laidOut.width(), 0);
      EXPECT_LE(laidOut.width(), room.width());
      EXPECT_LE(laidOut.height(), room.height());
      EXPECT_LE(neededHeight, room.height());
    }
  }
}

// Selecting the whole text with the mouse, selecting all of it, and copying
// what is selected (Ctrl+C) each give the message as it is.
TEST(MessageBoxWidth, WhatIsSelectedOrCopiedIsTheMessage) {
  QtUserInterface ui;
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const QString& text : kLongTexts) {
    for (const BoxKind& kind : kBoxKinds) {
      SCOPED_TRACE(std::string(kind.name) + ": " + text.left(40).toStdString());
      QString dragged;
      QString selectedAll;
      QString copied;
      clipboard->clear();
      WhenTheBoxIsUp([&](QMessageBox* box) {
        QLabel* label = ShownText(box);
        ASSERT_NE(label, nullptr);
        // From before the first character to past the last.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, 1));
        QTest::mouseMove(label, QPoint(label->width() - 1, label->height() - 1));
        QTest::mouseRelease(label, Qt::LeftButton, {},
                            QPoint(label->width() - 1, label->height() - 1));
        dragged = SelectedText(label);
        label->setSelection(0, static_cast<int>(label->text().size()));
        selectedAll = SelectedText(label);
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        copied = clipboard->text();
        QTest::keyClick(box, Qt::Key_Escape);
      });
      kind.show(ui, text);
      EXPECT_EQ(dragged, text);
      EXPECT_EQ(selectedAll, text);
      EXPECT_EQ(copied, text);
    }
  }
}

// A box with a short text is still as wide as a title bar needs for the
// program's name: the name in a bold font a fifth larger than the window's,
// and room for the window's icon and three buttons of at least 20 pixels.
TEST(MessageBoxWidth, TheTitleFits) {
  // The generator's boxes (titled by default) and the editor's.
  for (const char* title : {static_cast<const char*>(nullptr), "Ruleforge"}) {
    QtUserInterface ui;
    if (title) ui.SetTitle(title);
    for (const char* text : {"Done.", "OK?", ""}) {
      for (const BoxKind& kind : kBoxKinds) {
        SCOPED_TRACE(std::string(title ? title : "default title") + ", " + kind.name + ": " +
                     text);
        int width = 0;
        int needed = 0;
        WhenTheBoxIsUp([&](QMessageBox* box) {
          width = box->width();
          needed = TitleBarNeeds(*box);
          QTest::keyClick(box, Qt::Key_Escape);
        });
        kind.show(ui, text);
        ASSERT_GT(needed, 80);
        EXPECT_GE(width, needed);
      }
    }
  }
}

// An input box is as wide as a title bar needs for its title, as a message
// box is: the name search's title reads whole.
TEST(MessageBoxWidth, TheInputBoxTitleFits) {
  QtUserInterface ui;
  for (const char* title : {"Player or Character Name Search", "Enter Configuration Name"}) {
    SCOPED_TRACE(title);
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      needed = TitleBarNeeds(*box);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    QString value;
    EXPECT_FALSE(ui.InputQuery(title, "Enter Name:", value));
    ASSERT_GT(needed, 80);
    EXPECT_GE(width, needed);
  }
}
