// Reaching the main window's controls in tests: by object name, as a user
// finds them by their place, never through members of the window.
#pragma once
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdlib>

template <typename T = QWidget>
T* Child(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(name);
  if (!child) {
    ADD_FAILURE() << "no control named " << name;
    std::abort();
  }
  return child;
}
