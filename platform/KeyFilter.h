// Key filters of the numeric and cycling edits: Enter runs a handler and
// is eaten (it never reaches a default button); a numeric edit refuses every
// printable character but the digits and the regional decimal separator.
// Keys that type nothing printable pass whatever the edit takes: Tab and
// Shift+Tab move the focus, Backspace, Delete, Escape, the cursor keys and
// the Ctrl shortcuts (select all, copy, undo) do what they do in any edit.
#pragma once
#include <QObject>
#include <functional>

class QWidget;

class EditKeyFilter : public QObject {
 public:
  // With decimal false a numeric edit takes whole numbers only.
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
