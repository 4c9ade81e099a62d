// Return on the lists and the push buttons of both programs. The rules of
// the line edits (numbers, one-line texts) are in EditRules.h.
#pragma once
#include <QObject>
#include <functional>

class QApplication;
class QWidget;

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
