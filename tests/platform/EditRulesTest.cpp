// The one-line text rule of the edits of both programs, as plain code and
// in the input box the programs ask a text with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextCursor>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/EditRules.h"
#include "platform/TextArrival.h"
#include "platform/UserInterface.h"
#include "tests/mainwindow/FakeUserInterface.h"

// A piece put between the texts before and after it: line breaks and TABs
// are blanks, breaks at the ends of the piece go but for one blank where
// they part it from text beside it, other control characters (DEL and the
// C1 controls too) go, a letter and its combining accents are the one
// letter, and a character Windows-1252 has not refuses the piece.
TEST(EditRules, ATextPieceIsTakenAsOneLine) {
  struct TCase {
    const char* before;
    const char* piece;
    const char* after;
    const char* taken;  // the piece taken; nullptr: refused
  } cases[] = {
      {"", "two\nlines", "", "two lines"},
      {"", "a\r\nb", "", "a b"},
      {"", "\nstarts", "", "starts"},
      {"", "ends\r\n", "", "ends"},
      {"", "\r\n\r\n", "", ""},
      {"Tom", "\nSmith", "", " Smith"},
      {"Tom ", "\nSmith", "", "Smith"},
      {"Tom", "\n", "Smith", " "},
      {"", "Tom\n", "Smith", "Tom "},
      {"", "Tom\n", " Smith", "Tom"},
      {"", "a\n\nb", "", "a  b"},
      {"", "a\tb\vc\fd", "", "a b c d"},
      {"", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xC2\x85" "d", "", "a b c d"},
      {"", "n\x01u\x1Fl", "", "nul"},
      {"", "d\x7F" "e\xC2\x81" "l\xC2\x9D", "", "del"},
      {"", "Rene\xCC\x81", "", "Ren\xC3\xA9"},
      {"", "e\n\xCC\x81", "", nullptr},  // the break parts the accent from its letter
      {"", "A\xCC\x8A" "e\x01\xCC\x88", "", "\xC3\x85\xC3\xAB"},
      {"", "\xE2\x80\x8F", "", nullptr},
      {"", "q\xCC\x83", "", nullptr},
      {"", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", "", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"", "\xE2\x86\x92", "", nullptr},
      {"", "\xCE\xA9mega", "", nullptr},
      {"", "\xF0\x9F\x98\x80", "", nullptr},
      {"", "a\n\xE6\xBC\xA2", "", nullptr},
  };
  for (const TCase& c : cases) {
    QString piece = QString::fromUtf8(c.piece);
    const bool taken = EditRuleValidator::Take(TKeyRule::Text, piece, QString::fromUtf8(c.before),
                                               QString::fromUtf8(c.after));
    EXPECT_EQ(taken, c.taken != nullptr) << c.piece;
    if (taken && c.taken) {
      EXPECT_EQ(piece, QString::fromUtf8(c.taken)) << c.piece;
    }
  }
  // A NUL inside goes too.
  QString nul = QString("a") + QChar(0) + "b";
  EXPECT_TRUE(EditRuleValidator::Take(TKeyRule::Text, nul, "", ""));
  EXPECT_EQ(nul, "ab");
  // Number rules are untouched by it: a line break at the end of a copied
  // number goes, one inside refuses it.
  QString number = "42\r\n";
  EXPECT_TRUE(EditRuleValidator::Take(TKeyRule::Digits, number, "", ""));
  EXPECT_EQ(number, "42");
  number = "4\n2";
  EXPECT_FALSE(EditRuleValidator::Take(TKeyRule::Digits, number, "", ""));
}

// The characters a refused text is told by: each once, quoted where it
// shows, by its code where it shows nothing of its own.
TEST(EditRules, UnheldCharactersAreNamedVisibly) {
  const std::pair<QString, const char*> cases[] = {
      {QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"), ""},
      {QString::fromUtf8("\xE2\x86\x92\xCE\xA9\xE2\x86\x92"), "\"\xE2\x86\x92\", \"\xCE\xA9\""},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), "\"\xF0\x9F\x98\x80\""},
      {QString::fromUtf8("Ren\xE2\x80\x8F"), "U+200F"},
      {QString::fromUtf8("q\xCC\x83"), "U+0303"},
      {QString::fromUtf8("a\xE2\x80\x83" "b\xE3\x80\x80"), "U+2003, U+3000"},
      {QString::fromUtf8("\xEE\x80\x80\xF3\xA0\x80\x81"), "U+E000, U+E0001"},
      {QString(QChar(0xD800)) + "x", "U+D800"},
  };
  for (const auto& [text, named] : cases)
    EXPECT_EQ(UnheldCharacters(text).toStdString(), named) << text.toStdString();
}

// The input box asks one line: a text of several lines pasted into it is
// given back as one line, composed.
TEST(EditRules, TheInputBoxTakesOneLine) {
  QtUserInterface ui;
  bool found = false;
  // Waits for the box, then pastes into it and closes it.
  std::function<void()> answer = [&] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(10, answer);
    if (auto* edit = dialog->findChild<QLineEdit*>()) {
      found = true;
      QApplication::clipboard()->setText("Rene\u0301\r\nSmith" + QString(QChar(0x9D)) + "\n");
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    dialog->accept();
  };
  QTimer::singleShot(0, answer);
  QString value;
  ASSERT_TRUE(ui.InputQuery("Search", "Enter Name:", value));
  EXPECT_TRUE(found);
  EXPECT_EQ(value, QString::fromUtf8("Ren\xC3\xA9 Smith"));
}

// A key held down on a letter the files cannot hold types it again and
// again before the first refusal is told: the user is told once, and a
// letter typed after the message was shown is told again.
TEST(EditRules, ARefusedLetterHeldDownIsToldOnce) {
  FakeUserInterface ui;
  QLineEdit edit;
  SetTextRule(&edit, "Name", ui);
  TextMemo memo("Background", ui);
  const QString omega = QString::fromUtf8("\xCE\xA9");
  for (QWidget* field : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
    ui.messages.clear();
    for (int round = 1; round <= 2; ++round) {
      for (int repeat = 0; repeat < 5; ++repeat) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, omega, repeat > 0);
        QApplication::sendEvent(field, &key);
      }
      QCoreApplication::processEvents();
      EXPECT_EQ(ui.messages.size(), static_cast<size_t>(round)) << field->metaObject()->className();
    }
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(memo.Text().isEmpty());
  }
}

// An accent pasted alone after its letter in the background text makes one
// letter with it, and one undo gives back the text as it was.
TEST(EditRules, AnAccentAfterItsLetterIsUndoneInOneStep) {
  FakeUserInterface ui;
  TextMemo memo("Background", ui);
  memo.setPlainText("Rene");
  memo.moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText(QString(QChar(0x0301)));
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), QString::fromUtf8("Ren\xC3\xA9"));
  QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), "Rene");
  QCoreApplication::processEvents();
  EXPECT_TRUE(ui.messages.empty());
}

namespace {

void PressKeys(QWidget* edit, QKeySequence::StandardKey keys) {
  const QKeyCombination first = QKeySequence(keys)[0];
  QTest::keyClick(edit, first.key(), first.keyboardModifiers());
}

}  // namespace

// An accent key held down after its letter: its press makes one letter with
// the letter (the repeats, accents alone, are refused and told once). That
// is one step of undo; the letters typed before it are another.
TEST(EditRules, AnAccentKeyHeldAfterItsLetterIsOneUndoStep) {
  FakeUserInterface ui;
  QLineEdit edit;
  SetTextRule(&edit, "Name", ui);
  QTest::keyClicks(&edit, "Rene");
  for (int repeat = 0; repeat < 4; ++repeat) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "\u0301", repeat > 0);
    QApplication::sendEvent(&edit, &key);
  }
  const QString rene = QString::fromUtf8("Ren\xC3\xA9");
  EXPECT_EQ(edit.text(), rene);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
  PressKeys(&edit, QKeySequence::Undo);
  EXPECT_EQ(edit.text(), "Rene");
  PressKeys(&edit, QKeySequence::Undo);
  EXPECT_EQ(edit.text(), "");
  PressKeys(&edit, QKeySequence::Redo);
  PressKeys(&edit, QKeySequence::Redo);
  EXPECT_EQ(edit.text(), rene);
}

// An accent coming alone after letters a full field had no room for is not
// taken either, however it comes: it would make one letter with the letter
// before them. After a letter the field took it is, also where that letter
// was typed again after the field was full.
TEST(EditRules, AnAccentAfterALetterTheFieldHadNoRoomForIsNotTaken) {
  const QString accent = QString::fromUtf8("\xCC\x81");
  const auto typed = [](QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &key);
    }
  };
  const auto pasted = [](QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  };
  const std::function<void(QLineEdit*, const QString&)> ways[] = {typed, pasted};
  const struct {
    const char* letters;  // typed into "Abcd", 6 letters room
    bool backspace;       // Backspace, then the last letter typed again
    const char* taken;
  } cases[] = {
      {"Rene", false, "AbcdRe"},
      {"Re", false, "AbcdR\xC3\xA9"},
      {"Ren", true, "AbcdR\xC3\xA9"},
  };
  for (const auto& letters : ways)
    for (const auto& accented : ways)
      for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        FakeUserInterface ui;
        QLineEdit edit;
        SetTextRule(&edit, "Name", ui);
        SetEditLength(&edit, 6);
        edit.setText("Abcd");
        edit.end(false);
        letters(&edit, c.letters);
        if (c.backspace) {
          QTest::keyClick(&edit, Qt::Key_Backspace);
          typed(&edit, "e");
        }
        accented(&edit, accent);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.taken));
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.messages.empty());
      }
}

// What a number rule changes is one step of undo too, the typing before it
// kept: blanks and a line break of a copied cell dropped, "," made ".",
// "n" (typed or pasted) put over the text of an attack field.
TEST(EditRules, WhatANumberRuleChangesIsOneUndoStep) {
  const struct {
    TKeyRule rule;
    const char* typed;
    const char* sent;
    bool pasted;
    const char* taken;
  } cases[] = {
      {TKeyRule::Digits, "1", " 42\r\n", true, "142"},
      {TKeyRule::Decimal, "2", "1,5", true, "21.5"},
      {TKeyRule::AttackDefence, "12", "N", true, "n"},
      {TKeyRule::AttackDefence, "12", "n", false, "n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    QLineEdit edit;
    SetKeyRule(&edit, c.rule);
    QTest::keyClicks(&edit, c.typed);
    if (c.pasted) {
      QApplication::clipboard()->setText(c.sent);
      QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(&edit, c.sent);
    }
    EXPECT_EQ(edit.text(), c.taken);
    PressKeys(&edit, QKeySequence::Undo);
    EXPECT_EQ(edit.text(), c.typed);
    PressKeys(&edit, QKeySequence::Undo);
    EXPECT_EQ(edit.text(), "");
  }
}

// A drop the field does not take is not accepted, so a source that moves
// its text keeps it: letters the files cannot hold (the user is told), or
// a field with no room left.
TEST(EditRules, ADropTheFieldRefusesIsNotAccepted) {
  FakeUserInterface ui;
  QLineEdit edit;
  SetTextRule(&edit, "Name", ui);
  SetEditLength(&edit, 4);
  edit.show();
  edit.setText("Ann");
  EXPECT_FALSE(Drop(&edit, QString::fromUtf8("\xCE\xA9")));
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
  // Taken as the rule takes it (a line break made a blank, cut to the room).
  EXPECT_TRUE(Drop(&edit, "\nLee"));
  EXPECT_EQ(edit.text(), "Ann ");
  EXPECT_FALSE(Drop(&edit, "x\n"));
  EXPECT_EQ(edit.text(), "Ann ");
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
}

// A text another program moves onto a field is moved (the source deletes
// it) only where the field takes it whole: one refused, cut to the room
// left or dropped on a full field is at most copied, so the source keeps
// it, as the field answers while the text is still over it; a source that
// only moves gives nothing it would lose.
TEST(EditRules, ADragMovesOnlyWhatTheFieldTakesWhole) {
  FakeUserInterface ui;
  QLineEdit edit;
  SetTextRule(&edit, "Name", ui);
  SetEditLength(&edit, 8);
  TextMemo memo("Background", ui);
  edit.show();
  memo.show();
  const QString omega = QString::fromUtf8("\xCE\xA9mega");
  const struct {
    const char* what;
    QWidget* field;
    const char* held;
    QString dragged;
    Qt::DropActions offered;
    Qt::DropAction acted;  // what the source acts on
    const char* kept;      // the field's text afterwards
    size_t told;           // messages
  } cases[] = {
      {"taken whole", &edit, "Ann", "\nLee", Qt::CopyAction | Qt::MoveAction, Qt::MoveAction,
       "Ann Lee", 0},
      {"refused", &edit, "Ann", omega, Qt::CopyAction | Qt::MoveAction, Qt::IgnoreAction, "Ann", 1},
      {"cut", &edit, "Ann", "Lee Smith", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction,
       "AnnLee S", 0},
      {"full", &edit, "Ann Lee!", "x", Qt::CopyAction | Qt::MoveAction, Qt::IgnoreAction,
       "Ann Lee!", 0},
      {"cut, moved only", &edit, "Ann", "Lee Smith", Qt::MoveAction, Qt::IgnoreAction, "Ann", 0},
      {"refused, moved only", &edit, "Ann", omega, Qt::MoveAction, Qt::IgnoreAction, "Ann", 0},
      {"memo, taken whole", &memo, "Ann", "\nLee", Qt::CopyAction | Qt::MoveAction,
       Qt::MoveAction, "Ann\nLee", 0},
      {"memo, refused", &memo, "Ann", omega, Qt::CopyAction | Qt::MoveAction, Qt::IgnoreAction,
       "Ann", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    Qt::DropAction acted = Qt::IgnoreAction;
    QString kept;
    if (c.field == &edit) {
      edit.setText(c.held);
      acted = MovedByDrag(&edit, c.dragged, c.offered);
      kept = edit.text();
    } else {
      memo.setPlainText(c.held);
      acted = MovedByDrag(&memo, c.dragged, c.offered);
      kept = memo.Text();
    }
    EXPECT_EQ(acted, c.acted);
    EXPECT_EQ(kept, c.kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), c.told);
  }
}

// The middle button pastes what is selected where the system keeps a
// selection (X): a text the rule changes is one step of undo there too.
TEST(EditRules, TheMiddleButtonPastesAsOneUndoStep) {
  if (!QApplication::clipboard()->supportsSelection())
    GTEST_SKIP() << "this system keeps no selection";
  FakeUserInterface ui;
  QLineEdit edit;
  SetTextRule(&edit, "Name", ui);
  edit.show();
  QTest::keyClicks(&edit, "Ann ");
  QApplication::clipboard()->setText("Lee\nSmith", QClipboard::Selection);
  QTest::mouseClick(&edit, Qt::MiddleButton, {}, {edit.width() - 3, edit.height() / 2});
  EXPECT_EQ(edit.text(), "Ann Lee Smith");
  PressKeys(&edit, QKeySequence::Undo);
  EXPECT_EQ(edit.text(), "Ann ");
}
