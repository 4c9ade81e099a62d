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

namespace {
bool IsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// True when the widget takes the key as typed text: Space in any field that
// takes text, Return in a text of several lines.
bool TypesKey(const QWidget* widget, int key) {
  if (!widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
  return key == Qt::Key_Space || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QTextEdit*>(widget);
}

// Return and Enter press the focused push button of a window that is no
// dialog; a key held down acts once, in every window.
class ButtonKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsReturn(key->key()) && key->key() != Qt::Key_Space) return false;
    if (event->type() == QEvent::KeyRelease) {
      repeats_.Released(key->key(), key->timestamp());
      return false;
    }
    // A window hands its key on to its focused widget: decided there.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    THold& hold = HoldOf(key->key());
    if (repeats_.IsRepeat(key->key(), key->isAutoRepeat(), key->timestamp()))
      return !(hold.typing && hold.typing == widget);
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
};
}  // namespace

void InstallButtonKeys(QApplication& app) {
  InstallApplicationFilter<ButtonKeys>(app, "ButtonKeys");
}
