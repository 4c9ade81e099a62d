#include "platform/KeyFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <map>

#include "platform/ApplicationFilter.h"

ReturnKeyFilter::ReturnKeyFilter(QWidget* list, std::function<void()> onReturn)
    : QObject(list), onReturn_(std::move(onReturn)) {
  list->installEventFilter(this);
}

bool ReturnKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || held != Qt::NoModifier)
    return false;
  // The row with the focus frame is the one chosen when none is selected
  // (the list just tabbed into, a list of one row): it is selected first.
  if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
    QItemSelectionModel* selection = view->selectionModel();
    if (selection && !selection->hasSelection() && view->currentIndex().isValid())
      selection->select(view->currentIndex(),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (onReturn_) onReturn_();
  return true;
}

void TKeyRepeats::Released(int key, quint64 time) {
  for (TRelease& r : released_)
    if (r.key == key) {
      r.time = time;
      return;
    }
  released_.push_back({key, time});
}

bool TKeyRepeats::IsRepeat(int key, bool marked, quint64 time) const {
  if (marked) return true;
  if (time == 0) return false;
  for (const TRelease& r : released_)
    if (r.key == key) return r.time == time;
  return false;
}

bool IsModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
         key == Qt::Key_NumLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

namespace {
bool IsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// True when the widget takes the key as typed text: Space in any field that
// takes text, Return in a text of several lines.
bool TypesKey(const QWidget* widget, int key) {
  if (!widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
  return key == Qt::Key_Space || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QTextEdit*>(widget);
}

// True when a repeat arriving in widget comes to another window than the
// one its key was pressed in (pressedIn, null when that window is gone or the
// press was never seen). A popup (a menu, an open drop-down list, a
// completer's list) goes with the control that opened it: keys held there
// go on working.
bool LeavesItsWindow(const QWidget* widget, const QWidget* pressedIn) {
  const QWidget* window = widget->window();
  return window != pressedIn && window->windowType() != Qt::Popup;
}

// Return and Enter press the focused push button of a window that is no
// dialog; a key held down acts once, in every window.
class KeyPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
      repeats_.Released(key->key(), key->timestamp());
      return false;
    }
    // A window hands its key on to its focused widget: decided there.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // Any key: its repeats work only in the window it was pressed in. The
    // dialog or question a press (or one of its repeats) opened takes none of
    // them, not as a key and not as a shortcut of its buttons, until the key
    // is pressed anew. The override comes before the press and before any
    // shortcut: a press that a shortcut takes comes no further.
    const bool repeat = repeats_.IsRepeat(key->key(), key->isAutoRepeat(), key->timestamp());
    QPointer<QWidget>& pressedIn = pressedIn_[key->key()];
    if (!repeat) {
      pressedIn = widget->window();
    } else if (LeavesItsWindow(widget, pressedIn)) {
      event->accept();  // an override taken keeps the shortcut from firing
      return true;
    }
    if (type != QEvent::KeyPress || (!IsReturn(key->key()) && key->key() != Qt::Key_Space))
      return false;
    THold& hold = HoldOf(key->key());
    if (repeat) return !(hold.typing && hold.typing == widget);
    // A key a widget ignored goes on to its parents: still the same press.
    const bool passedOn = event == hold.press && hold.typing && widget->isAncestorOf(hold.typing);
    if (!passedOn) {
      hold.press = event;
      hold.typing = TypesKey(widget, key->key()) ? widget : nullptr;
    }
    return IsReturn(key->key()) && PressesButton(widget, *key);
  }

 private:
  // The press that began the key's hold, and the widget it typed into.
  struct THold {
    const QEvent* press = nullptr;
    QPointer<QWidget> typing;
  };
  THold& HoldOf(int key) {
    return key == Qt::Key_Space ? space_ : key == Qt::Key_Enter ? enter_ : return_;
  }

  // Presses the focused push button of a window that is no dialog.
  static bool PressesButton(QWidget* widget, const QKeyEvent& key) {
    auto* button = qobject_cast<QPushButton*>(widget);
    if (!button || qobject_cast<QDialog*>(button->window())) return false;
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::NoModifier) return false;
    if (button->isEnabled()) button->click();
    return true;
  }

  TKeyRepeats repeats_;
  THold return_, enter_, space_;
  // The window each key was last pressed in.
  std::map<int, QPointer<QWidget>> pressedIn_;
};
}  // namespace

void InstallKeyPresses(QApplication& app) {
  InstallApplicationFilter<KeyPresses>(app, "KeyPresses");
}
