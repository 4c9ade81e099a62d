// The ways text reaches a line edit besides its keys, as a user sends it:
// the pop-up menu's Paste, a drop from elsewhere, an input method.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <functional>
#include <memory>
#include <vector>

// The standard pop-up menu's Paste of an edit, chosen.
inline void PasteByMenu(QLineEdit* edit) {
  std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
  QAction* paste = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().remove('&').startsWith("Paste")) paste = action;
  ASSERT_NE(paste, nullptr);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
}

// Text dragged from elsewhere and dropped on an edit, at its right end
// (past the text).
inline void Drop(QLineEdit* edit, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPoint at(edit->width() - 3, edit->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(edit, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(edit, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(edit, &drop);
}

// Text an input method gives the edit at once.
inline void Commit(QLineEdit* edit, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
}

// One way in: its name and what sends a text by it.
struct TTextArrival {
  const char* Name;
  std::function<void(QLineEdit*, const QString&)> Send;
};

// The menu's Paste (through the clipboard), a drop and an input method.
// The menu's Paste and the input method put the text at the cursor, the
// drop at the end.
inline std::vector<TTextArrival> OtherWaysIn() {
  return {{"menu Paste",
           [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             PasteByMenu(edit);
           }},
          {"drop", Drop},
          {"input method", Commit}};
}
