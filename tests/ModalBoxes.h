// Answering the real message boxes of the user interface in tests: the
// answer runs once the box that opens next is up (inside its own event
// loop), so a test can press its keys or close it as a user would.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

inline void WhenTheBoxIsUp(std::function<void(QMessageBox*)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer(box);
  });
}

inline QPushButton* ButtonOf(QMessageBox* box, const QString& caption) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == caption) return qobject_cast<QPushButton*>(b);
  ADD_FAILURE() << "no button " << caption.toStdString();
  return nullptr;
}
