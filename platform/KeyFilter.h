// Return on the lists and the push buttons of both programs, and keys held
// down. The rules of the line edits (numbers, one-line texts) are in
// EditRules.h.
#pragma once
#include <QObject>
#include <functional>
#include <vector>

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

// Ctrl, Shift, Alt and the like, which go with another key.
bool IsModifierKey(int key);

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
// - Every key held down works only in the window it was pressed in: a
//   dialog or question that its press or one of its repeats opened takes
//   none of its repeats (an arrow moves no focus off the default button, Tab
//   steps nowhere, no button's shortcut fires) until the key is pressed
//   anew. Popups (menus, open drop-down lists) count as their opener's
//   window.
void InstallKeyPresses(QApplication& app);
