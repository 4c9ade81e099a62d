// Pending window events during a long loop on the window's thread: looked
// for after the first item and then whenever a few milliseconds have
// passed. Looking costs a good part of a small item (a character written, a
// file read), while Cancel and the timers still answer at once to the eye.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>

class TEventPoll {
 public:
  static constexpr qint64 kIntervalMs = 8;

  // Processes the pending events when due; true when it did.
  bool Poll() {
    if (looked_.isValid() && looked_.elapsed() < kIntervalMs) return false;
    looked_.start();
    QCoreApplication::processEvents();
    return true;
  }

 private:
  QElapsedTimer looked_;
};
