// A key held down as the system gives it to the program: the press, then
// repeats, each a release and a press of one time (marked as repeats or, as
// X gives them on a busy machine, not), then the release. Every event goes
// where the system sends it: to the widget with the focus at that moment
// (else the active modal dialog, else the active window, else the window
// the key was in last), with its time.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QtTest/QTest>

class TKeyHold {
 public:
  explicit TKeyHold(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
      : key_(key), modifiers_(modifiers) {
    if (key == Qt::Key_Enter) modifiers_ |= Qt::KeypadModifier;
    Clock() += 1000;
  }
  void Press() { Send(QEvent::KeyPress, false); }
  // One repeat: a release and a press of the same time.
  void Repeat(bool marked) {
    Clock() += repeats_++ == 0 ? 400 : 40;
    Send(QEvent::KeyRelease, marked);
    Send(QEvent::KeyPress, marked);
  }
  // Repeats marked and unmarked in turn.
  void Repeats(int count = 6) {
    for (int i = 0; i < count; ++i) Repeat(i % 2 == 0);
  }
  void Release() {
    Clock() += 15;
    Send(QEvent::KeyRelease, false);
  }
  // The whole hold: press, repeats, release.
  void Hold() {
    Press();
    Repeats();
    Release();
  }

  // Waits (5 s at most) until the window takes the keys: a dialog gets them
  // a little after it is shown (QTest::qWaitForWindowActive says a dialog is
  // active at once where its owner is).
  static bool TakesTheKeys(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
  }

  // Whether the question (a dialog) takes the keys; where it does not, a
  // failure, and the question closed.
  static bool QuestionTakesTheKeys(QDialog* box) {
    if (TakesTheKeys(box)) return true;
    ADD_FAILURE() << "the question does not take the keys";
    box->reject();
    return false;
  }

  // Where the system sends a key now.
  static QWidget* Target() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
  }

 private:
  // One clock for every hold of the process, in milliseconds: no two
  // events of different holds share a time.
  static quint64& Clock() {
    static quint64 clock = 10'000'000;
    return clock;
  }
  // Where the key goes when no window is active: a dialog the key closed
  // hands the keyboard back to its parent window, to the control that had
  // the focus there.
  QWidget* Fallback() const {
    if (!last_) return nullptr;
    QWidget* window = last_->window();
    if (!window->isVisible() && window->parentWidget()) window = window->parentWidget()->window();
    return window->focusWidget() ? window->focusWidget() : window;
  }
  // What the key types: a blank, a line break, a small letter, or nothing.
  QString Text() const {
    if (key_ == Qt::Key_Space) return QStringLiteral(" ");
    if (key_ == Qt::Key_Return || key_ == Qt::Key_Enter) return QStringLiteral("\r");
    if (key_ >= Qt::Key_A && key_ <= Qt::Key_Z) return QString(QChar('a' + (key_ - Qt::Key_A)));
    return {};
  }
  void Send(QEvent::Type type, bool marked) {
    QWidget* target = Target();
    if (!target) target = Fallback();
    last_ = target;
    if (!target) {
      ADD_FAILURE() << "no window takes the key";
      return;
    }
    QKeyEvent event(type, key_, modifiers_, Text(), marked);
    event.setTimestamp(Clock());
    QApplication::sendEvent(target, &event);
  }

  Qt::Key key_;
  Qt::KeyboardModifiers modifiers_;
  int repeats_ = 0;
  QPointer<QWidget> last_;  // where the last event went
};
