// Key filters of the numeric and cycling edits: Enter runs a handler and
// is eaten (it never reaches a default button); a numeric edit refuses every
// printable character but the digits and the regional decimal separator.
// Keys that type nothing printable pass whatever the edit takes: Tab and
// Shift+Tab move the focus, Backspace, Delete, Escape, the cursor keys and
// the Ctrl shortcuts (select all, copy, paste, undo) do what they do in any
// edit. What reaches a numeric line edit another way (pasted, dropped, given
// by an input method) is held to the same characters by its validator.
#pragma once
#include <QObject>
#include <QValidator>
#include <functional>
#include <vector>

class QApplication;
class QLineEdit;
class QWidget;

// The text of a numeric edit however the user gives it: digits (and with
// decimal the regional separator) only. Blanks and line breaks at either end
// of the text (a copied cell or line) are dropped; any other character
// refuses the change whole, so the edit keeps what it held. A paste too long
// for the edit keeps its first characters, as typing would. A text the
// program put in (setText; the edit is not modified since) is taken as it
// is, so a value no key could type (below 0, with an exponent) is shown, and
// the user's changes to it are held to the rule all the same.
class NumberTextValidator : public QValidator {
 public:
  NumberTextValidator(bool decimal, QLineEdit* edit);
  State validate(QString& text, int& position) const override;
  // True when every character of text is a digit or, with decimal, the
  // regional separator.
  static bool IsNumberText(QStringView text, bool decimal);

 private:
  bool decimal_;
  const QLineEdit* edit_;
};

class EditKeyFilter : public QObject {
 public:
  // With decimal false a numeric edit takes whole numbers only. A numeric
  // line edit gets a NumberTextValidator too.
  EditKeyFilter(QWidget* edit, bool numeric, std::function<void()> onEnter, bool decimal = true);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // True when a typed text may reach a numeric edit: digits (and with
  // decimal the regional separator), or nothing printable.
  static bool AcceptsNumeric(const QString& typed, bool decimal = true);

 private:
  bool numeric_;
  bool decimal_;
  std::function<void()> onEnter_;
};

// Return or Enter on a list runs what its double-click runs (opening the
// chosen entry), so a list used by the keyboard alone does it too; with no
// row selected, the current row (the one with the focus frame) is selected
// first. The key is eaten. Other keys, and Return with Ctrl, Alt or Shift, pass.
class ReturnKeyFilter : public QObject {
 public:
  ReturnKeyFilter(QWidget* list, std::function<void()> onReturn);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onReturn_;
};

// Tells a key's own presses from the repeats the system makes while it is
// held down. The system marks most repeats, but not all: under X a repeat
// comes as a release and a press of the same time, and is marked only when
// both have arrived together, which on a busy machine they often have not.
// So a press is a repeat when it is marked or when it comes at the very time
// of the key's last release. A press at any other time is new, also where
// the key's release was never seen (let go in another window or program):
// no key stays ignored. Events without a time (0, made by a program) are
// told by their mark alone.
class TKeyRepeats {
 public:
  void Released(int key, quint64 time);
  bool IsRepeat(int key, bool marked, quint64 time) const;

 private:
  struct TRelease {
    int key;
    quint64 time;
  };
  std::vector<TRelease> released_;
};

// In every window of both programs, installed once on the application
// (ApplyProgramStyle):
// - Return and Enter (without Ctrl, Alt or Shift) press the push button
//   that has the focus, as Space does: the command buttons of a main window
//   as a dialog's. In a dialog the toolkit's own rule holds (the focused
//   button, or the default one).
// - Return, Enter and Space held down act once: their repeats reach no
//   control (no button is pressed again, no dialog or question the press
//   opened is answered by them), except the text field the press typed
//   into, which goes on typing (lines in a text, blanks in a field).
void InstallButtonKeys(QApplication& app);
