// The key filter of the numeric and text edits: which keys it eats. Printable
// characters other than digits (and the decimal separator where taken) are
// refused in a numeric edit; keys that type nothing printable pass in every
// edit, so Tab moves the focus and the Ctrl shortcuts work; Return runs the
// edit's handler and is eaten.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "GlobalsGuard.h"
#include "model/Regional.h"
#include "platform/EditRules.h"
#include "platform/KeyFilter.h"

TEST(EditKeyFilter, NumericEditsRefusePrintableNonDigitsOnly) {
  SavedGlobals saved;
  RegionalSettings.DecimalSeparator = ',';
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool eatenWhole, eatenDecimal, eatenText;  // whole numbers, decimals, any text
  } cases[] = {
      {"digit", Qt::Key_7, {}, "7", false, false, false},
      {"keypad digit", Qt::Key_0, Qt::KeypadModifier, "0", false, false, false},
      {"letter", Qt::Key_X, {}, "x", true, true, false},
      {"decimal separator", Qt::Key_Comma, {}, ",", true, false, false},
      {"other separator", Qt::Key_Period, {}, ".", true, true, false},
      {"minus", Qt::Key_Minus, {}, "-", true, true, false},
      {"space", Qt::Key_Space, {}, " ", true, true, false},
      {"AltGr character", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", true, true,
       false},
      {"Tab", Qt::Key_Tab, {}, "\t", false, false, false},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "\t", false, false, false},
      {"Shift+Tab without text", Qt::Key_Backtab, Qt::ShiftModifier, "", false, false, false},
      {"Escape", Qt::Key_Escape, {}, "\x1b", false, false, false},
      {"Backspace", Qt::Key_Backspace, {}, "\b", false, false, false},
      {"Delete", Qt::Key_Delete, {}, "\x7f", false, false, false},
      {"Left", Qt::Key_Left, {}, "", false, false, false},
      {"Home", Qt::Key_Home, {}, "", false, false, false},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", false, false, false},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", false, false, false},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a", false, false, false},
      // Shortcuts whose text is their letter, as some platforms give them.
      {"Ctrl+V as v", Qt::Key_V, Qt::ControlModifier, "v", false, false, false},
      {"Ctrl+Shift+Z as Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Z", false, false,
       false},
      {"Return", Qt::Key_Return, {}, "\r", true, true, true},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true, true, true},
  };
  QLineEdit whole, decimal, text;
  int enters = 0;
  auto* wholeFilter = new EditKeyFilter(&whole, TKeyRule::Digits);
  auto* decimalFilter = new EditKeyFilter(&decimal, TKeyRule::RegionalDecimal, [&] { ++enters; });
  auto* textFilter = new EditKeyFilter(&text, TKeyRule::Text, [&] { ++enters; });
  for (const Case& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(wholeFilter->eventFilter(&whole, &press), c.eatenWhole) << c.what;
    EXPECT_EQ(decimalFilter->eventFilter(&decimal, &press), c.eatenDecimal) << c.what;
    EXPECT_EQ(textFilter->eventFilter(&text, &press), c.eatenText) << c.what;
    // Releases are never the filter's business.
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.text);
    EXPECT_FALSE(wholeFilter->eventFilter(&whole, &release)) << c.what;
  }
  // Return ran the handlers of the two edits that have one, once a key each.
  EXPECT_EQ(enters, 4);
  // Text typed at once (an input method) passes whole or not at all.
  QKeyEvent typed(QEvent::KeyPress, 0, {}, "12");
  EXPECT_FALSE(wholeFilter->eventFilter(&whole, &typed));
  QKeyEvent mixed(QEvent::KeyPress, 0, {}, "1a");
  EXPECT_TRUE(wholeFilter->eventFilter(&whole, &mixed));
}

// Text that reaches a numeric edit without a key press (pasted, dropped,
// given by an input method) is held to what typing takes: the change is
// taken whole or refused whole; blanks and line breaks at the ends of a
// copied number are dropped. What the program shows is shown as it is.
TEST(EditKeyFilter, NumericLineEditsValidateWhatArrivesWithoutAKey) {
  SavedGlobals saved;
  RegionalSettings.DecimalSeparator = ',';
  struct Case {
    QString text;
    const char* whole;    // what a whole-number edit holding "9" then holds
    const char* decimal;  // the same for a decimal edit
  } cases[] = {
      {"", "9", "9"},
      {"120", "9120", "9120"},
      {"Edgi", "9", "9"},
      {"12a", "9", "9"},
      {"1,5", "9", "91,5"},
      {"1.5", "9", "9"},
      {"-3", "9", "9"},
      {"+3", "9", "9"},
      {"1 000", "9", "9"},
      {"42\r\n", "942", "942"},
      {"7 \t", "97", "97"},
      {" \n", "9", "9"},
      {"1\t2", "9", "9"},
      {QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92"), "9", "9"},  // full-width digits
      {QString::fromUtf8("\xd9\xa3"), "9", "9"},                  // Arabic-Indic three
  };
  QLineEdit whole, decimal, text;
  new EditKeyFilter(&whole, TKeyRule::Digits);
  new EditKeyFilter(&decimal, TKeyRule::RegionalDecimal);
  new EditKeyFilter(&text, TKeyRule::Text);
  ASSERT_NE(dynamic_cast<const EditRuleValidator*>(text.validator()), nullptr);
  EXPECT_EQ(dynamic_cast<const EditRuleValidator*>(text.validator())->Rule(), TKeyRule::Text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    for (auto [edit, kept] : {std::pair{&whole, c.whole}, std::pair{&decimal, c.decimal}}) {
      edit->setText("9");
      edit->insert(c.text);
      EXPECT_EQ(edit->text(), QString(kept));
    }
  }
  // Blanks before a number pasted into an empty edit go too.
  whole.clear();
  whole.insert(" \t42 ");
  EXPECT_EQ(whole.text(), "42");
  // A paste longer than the edit keeps its first digits, as typing does;
  // blanks around them take no room.
  SetEditLength(&whole, 3);
  const std::pair<const char*, const char*> cut[] = {
      {"12345", "123"}, {"12\n", "12"}, {"123\n", "123"}, {" 1", "1"},   {" 12", "12"},
      {" 123", "123"},  {" 42 ", "42"},  {"\t123 \r\n", "123"}, {"1 2", ""}, {" 1234", "123"}};
  for (const auto& [pasted, kept] : cut) {
    whole.setText("");
    whole.insert(pasted);
    EXPECT_EQ(whole.text(), kept) << pasted;
  }

  // A value no key types, shown by the program, stays; letters put next to
  // it are refused, digits typed next to it taken as typing takes them
  // (the edit's change handler judges the value), and a number typed over
  // it is taken.
  for (const QString shown : {"-5", "1e+20"}) {
    SCOPED_TRACE(shown.toStdString());
    decimal.setText(shown);
    EXPECT_EQ(decimal.text(), shown);
    decimal.insert("Edgi");
    EXPECT_EQ(decimal.text(), shown);
    decimal.insert("7");
    EXPECT_EQ(decimal.text(), shown + "7");
    decimal.selectAll();
    decimal.insert("7");
    EXPECT_EQ(decimal.text(), "7");
  }
}

// Return and Enter press the focused button of a window as Space does; with
// Shift, Ctrl or Alt, held down, or on a disabled button they press nothing.
// In a dialog the toolkit's rule is left alone: the button is pressed once.
TEST(ReturnPressesButtons, TheFocusedButtonOfAWindowAndOnceInADialog) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat, enabled;
    int clicks;
  } cases[] = {
      {"Return", Qt::Key_Return, {}, false, true, 1},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier, false, true, 1},
      {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false, true, 0},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, true, 0},
      {"Alt+Return", Qt::Key_Return, Qt::AltModifier, false, true, 0},
      {"Return held down", Qt::Key_Return, {}, true, true, 0},
      {"Return on a disabled button", Qt::Key_Return, {}, false, false, 0},
      {"a letter", Qt::Key_A, {}, false, true, 0},
  };
  for (const Case& c : cases) {
    QWidget window;
    auto* other = new QPushButton("Other", &window);
    auto* button = new QPushButton("Press", &window);
    other->move(0, 40);
    int clicks = 0, otherClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    button->setEnabled(c.enabled);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
    QApplication::sendEvent(button, &press);
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString(), c.autoRepeat);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(otherClicks, 0) << c.what;
  }
  QDialog dialog;
  auto* button = new QPushButton("Press", &dialog);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  dialog.show();
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
}
