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

// Return and Enter (without Ctrl, Alt or Shift) press the push button that
// has the focus, as Space does, in every window of both programs: the
// command buttons of a main window as a dialog's. In a dialog the toolkit's
// own rule holds (the focused button, or the default one). Installed once
// on the application (ApplyProgramStyle).
void InstallReturnPressesButtons(QApplication& app);
