// What a one-line text field of either program takes by every way in, and
// what it refuses: the table both programs' field tests run.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QStringList>
#include <QtTest/QTest>
#include <utility>
#include <vector>

#include "model/Messages.h"
#include "platform/QtMessageSink.h"
#include "platform/EditRules.h"
#include "platform/TextArrival.h"

// Every way a text reaches a field: typed (a key's text, as an input tool
// types a whole text), Ctrl+V, Shift+Insert, and the other ways.
template <class Edit = QLineEdit>
std::vector<TTextArrivalTo<Edit>> EveryWayIn() {
  std::vector<TTextArrivalTo<Edit>> ways = {
      {"typing",
       [](Edit* edit, const QString& text) {
         QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
         QApplication::sendEvent(edit, &key);
       }},
      {"Ctrl+V",
       [](Edit* edit, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
       }},
      {"Shift+Insert",
       [](Edit* edit, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
       }},
  };
  for (const TTextArrivalTo<Edit>& way : OtherWaysIn<Edit>()) ways.push_back(way);
  return ways;
}

// Letters Windows-1252 has not: an arrow, a Greek capital, two Chinese
// characters and an emoji.
inline const QString kForeignText =
    QString::fromUtf8("\xE2\x86\x92 \xCE\xA9mega \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");

// Adds "pageName/objectName" to found for each edit of the page that takes
// a text of the user's as it comes or by the Text rule: edits of number
// rules, and those inside spin boxes and lists, are passed over.
inline void AddTextEdits(QWidget* page, const QString& pageName, QStringList& found) {
  for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
    if (qobject_cast<QAbstractSpinBox*>(edit->parent()) ||
        qobject_cast<QComboBox*>(edit->parent()))
      continue;
    auto* rule = dynamic_cast<const EditRuleValidator*>(edit->validator());
    if (!edit->validator() || (rule && rule->Rule() == TKeyRule::Text))
      found << pageName + "/" + edit->objectName();
  }
}

// The field, emptied, takes each text of several lines sent by the way as
// one line (breaks inside as blanks, at the ends dropped), a TAB as a blank,
// a NUL, DEL and the C1 controls not at all, a letter and its combining
// accent as the one letter (e + U+0301 as "é", also when the accent comes
// alone after the letter); a text with letters Windows-1252 has not is
// refused whole, the field keeps what it held, and one message (once the
// change is over) names the field by its caption and each letter, quoted,
// or an invisible or combining mark by its code.
inline void ExpectOneLineEntry(QLineEdit* edit, const TTextArrival& way, const QString& caption,
                               std::vector<std::pair<MessageKind, QString>>& messages) {
  const QString held = QString::fromUtf8("J\xC3\xB6rg \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D");
  const QString rene = QString::fromUtf8("Ren\xC3\xA9");
  const struct {
    QString before;  // the field's text; the cursor at its end
    QString sent;
    QString taken;
  } texts[] = {
      {"", "two\nlines", "two lines"},
      {"", "a\r\nb", "a b"},
      {"", "\nstarts", "starts"},
      {"", "ends\r\n", "ends"},
      {"", "a\rb\u2028c", "a b c"},
      {"", "tab\there", "tab here"},
      {"", QString("nul") + QChar(0) + "here", "nulhere"},
      {"", QString("del") + QChar(0x7F) + "c1" + QChar(0x81) + QChar(0x9D) + "x", "delc1x"},
      {"", "Rene\u0301", rene},
      {"Rene", "\u0301", rene},
      {"Ren", "e\u0301e\u0300", rene + QString::fromUtf8("\xC3\xA8")},
      {"", "\u212Aelvin", "Kelvin"},  // the Kelvin sign is the letter K
      {"", held, held},
  };
  for (const auto& t : texts) {
    edit->setText(t.before);
    edit->end(false);
    way.Send(edit, t.sent);
    // A key whose text begins with a control character types nothing.
    const bool typesNothing = QString(way.Name) == "typing" && t.sent[0].unicode() < 0x20;
    EXPECT_EQ(edit->text(), typesNothing ? QString() : t.taken) << t.sent.toStdString();
    EXPECT_EQ(edit->cursorPosition(), edit->text().size()) << t.sent.toStdString();
  }
  // What the files get: "é" as the one byte E9.
  EXPECT_EQ(ToCore(rene), "Ren\xE9");
  EXPECT_TRUE(messages.empty());
  way.Send(edit, kForeignText);
  EXPECT_EQ(edit->text(), held);
  EXPECT_TRUE(messages.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  QString message = messages[0].second;
  EXPECT_TRUE(message.contains("\"" + caption + "\"")) << message.toStdString();
  for (const char* letter : {"\xCE\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80"})
    EXPECT_TRUE(message.contains("\"" + QString::fromUtf8(letter) + "\"")) << message.toStdString();
  messages.clear();
  // An invisible mark and an accent no letter of Windows-1252 takes are
  // named by their codes, not shown as empty quotes or a lone accent.
  way.Send(edit, "Ren\u200F q\u0303");
  EXPECT_EQ(edit->text(), held);
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  message = messages[0].second;
  EXPECT_TRUE(message.contains("\"" + caption + "\"")) << message.toStdString();
  EXPECT_TRUE(message.contains("cannot take U+200F, U+0303:")) << message.toStdString();
  messages.clear();
}

// The field typed into key by key, then given by the way a text its rule
// changes (composed, DEL and a C1 control dropped, a line break made a
// blank, an accent made one letter with the letter before it): the change
// is one step of undo, and the typing before it stays. Ctrl+Z gives back
// the typed text, Ctrl+Z again the empty field; each redo key of the
// toolkit (Ctrl+Shift+Z, Ctrl+Y) brings back both in turn.
inline void ExpectRuledChangeIsOneUndoStep(QLineEdit* edit, const TTextArrival& way) {
  // A field whose pop-up menu is the program's own has no menu Paste.
  if (QString(way.Name) == "menu Paste" && !HasPasteMenu(edit)) return;
  const QString rene = QString::fromUtf8("Ren\xC3\xA9");
  const struct {
    const char* typed;
    QString sent;
    QString taken;
  } texts[] = {
      {"Ann ", "Rene\u0301", "Ann " + rene},
      {"Ann ", QString("Re") + QChar(0x7F) + "n" + QChar(0x81) + "e", "Ann Rene"},
      {"Ann ", "Lee\r\nSmith", "Ann Lee Smith"},
      {"Ann Rene", "\u0301", "Ann " + rene},
  };
  const auto press = [edit](const QKeySequence& keys) {
    QTest::keyClick(edit, keys[0].key(), keys[0].keyboardModifiers());
  };
  for (const QKeySequence& redo : QKeySequence::keyBindings(QKeySequence::Redo)) {
    for (const auto& t : texts) {
      SCOPED_TRACE((t.sent + " redone by " + redo.toString()).toStdString());
      edit->setText("");
      QTest::keyClicks(edit, t.typed);
      way.Send(edit, t.sent);
      EXPECT_EQ(edit->text(), t.taken);
      press(QKeySequence::Undo);
      EXPECT_EQ(edit->text(), t.typed);
      press(QKeySequence::Undo);
      EXPECT_EQ(edit->text(), "");
      press(redo);
      EXPECT_EQ(edit->text(), t.typed);
      press(redo);
      EXPECT_EQ(edit->text(), t.taken);
    }
  }
}
