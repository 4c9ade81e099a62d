// The ways text reaches an edit (a line edit or a text of several lines)
// besides its keys, as a user sends it: the pop-up menu's Paste, a drop
// from elsewhere, an input method.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <vector>

// Where an edit takes the mouse (a drop, a click for its pop-up menu), and
// a point of it past the end of its text (a short text of several lines
// ends before the bottom right corner).
inline QWidget* DropTarget(QLineEdit* edit) { return edit; }
inline QWidget* DropTarget(QPlainTextEdit* edit) { return edit->viewport(); }

// True when a right click on the edit opens the toolkit's pop-up menu, not
// a menu of the program's own (which has no Paste).
template <class Edit>
bool HasPasteMenu(const Edit* edit) {
  return edit->contextMenuPolicy() == Qt::DefaultContextMenu;
}

// The pop-up menu a right click opens on an edit, its Paste chosen. An edit
// whose menu is the program's own gets the toolkit's menu as it would be.
template <class Edit>
void PasteByMenu(Edit* edit) {
  std::unique_ptr<QMenu> standard;
  QMenu* menu = nullptr;
  if (HasPasteMenu(edit)) {
    QWidget* target = DropTarget(edit);
    const QPoint at(3, 3);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &click);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  } else {
    standard.reset(edit->createStandardContextMenu());
    menu = standard.get();
  }
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().remove('&').startsWith("Paste")) paste = action;
  ASSERT_NE(paste, nullptr);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  if (!standard) menu->close();
}

inline QPoint PastTheText(QLineEdit* edit) { return {edit->width() - 3, edit->height() / 2}; }
inline QPoint PastTheText(QPlainTextEdit* edit) {
  return {edit->viewport()->width() - 3, edit->viewport()->height() - 3};
}

// Text dragged from elsewhere and dropped on an edit, past its text. The
// drop's outcome: whether the edit accepted it (a source that moves its
// text drops it then).
template <class Edit>
bool Drop(Edit* edit, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPoint at = PastTheText(edit);
  QWidget* target = DropTarget(edit);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// Text another program moves onto the edit, past its text, by dragging it
// there as an editor moves its selection: offering the actions given,
// proposing the move. The action the source acts on: Qt::MoveAction (it
// deletes its text) when the edit answered a move while the text was over
// it (a source under X acts on the last answer whatever the drop's outcome)
// or took the drop as one; else the drop's (Qt::IgnoreAction where the edit
// refused the text while it was over it: it is not dropped then).
template <class Edit>
Qt::DropAction MovedByDrag(Edit* edit, const QString& text,
                           Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
  QMimeData data;
  data.setText(text);
  const QPoint at = PastTheText(edit);
  QWidget* target = DropTarget(edit);
  // Shift held proposes the move.
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(target, &move);
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return Qt::IgnoreAction;
  }
  QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(target, &drop);
  const Qt::DropAction dropped = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  return move.dropAction() == Qt::MoveAction ? Qt::MoveAction : dropped;
}

// Text an input method gives the edit at once.
inline void Commit(QWidget* edit, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
}

// One way in: its name and what sends a text by it.
template <class Edit>
struct TTextArrivalTo {
  const char* Name;
  std::function<void(Edit*, const QString&)> Send;
};
using TTextArrival = TTextArrivalTo<QLineEdit>;

// The menu's Paste (through the clipboard), a drop and an input method.
// The menu's Paste and the input method put the text at the cursor, the
// drop at the end.
template <class Edit = QLineEdit>
std::vector<TTextArrivalTo<Edit>> OtherWaysIn() {
  return {{"menu Paste",
           [](Edit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             PasteByMenu(edit);
           }},
          {"drop", [](Edit* edit, const QString& text) { Drop(edit, text); }},
          {"input method", [](Edit* edit, const QString& text) { Commit(edit, text); }}};
}
