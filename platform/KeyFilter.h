// Key filters of the numeric and cycling edits: Enter runs a handler and
// is eaten (it never reaches a default button); a numeric edit lets only
// digits, Backspace and the regional decimal separator through, besides
// keys that type nothing (cursor movement).
#pragma once
#include <QObject>
#include <functional>

class QWidget;

class EditKeyFilter : public QObject {
 public:
  // With decimal false a numeric edit takes whole numbers only.
  EditKeyFilter(QWidget* edit, bool numeric, std::function<void()> onEnter, bool decimal = true);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // True when a typed text may reach a numeric edit.
  static bool AcceptsNumeric(const QString& typed);

 private:
  bool numeric_;
  bool decimal_;
  std::function<void()> onEnter_;
};
