// The key filter of the numeric and text edits: which keys it eats. Printable
// characters other than digits (and the decimal separator where taken) are
// refused in a numeric edit; keys that type nothing printable pass in every
// edit, so Tab moves the focus and the Ctrl shortcuts work; Return runs the
// edit's handler and is eaten.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

#include "GlobalsGuard.h"
#include "model/Regional.h"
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
      {"Return", Qt::Key_Return, {}, "\r", true, true, true},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true, true, true},
  };
  QLineEdit whole, decimal, text;
  int enters = 0;
  auto* wholeFilter = new EditKeyFilter(&whole, true, nullptr, false);
  auto* decimalFilter = new EditKeyFilter(&decimal, true, [&] { ++enters; });
  auto* textFilter = new EditKeyFilter(&text, false, [&] { ++enters; });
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
