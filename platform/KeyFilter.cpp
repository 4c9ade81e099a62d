#include "platform/KeyFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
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

namespace {
// Presses the focused push button of a window that is no dialog on Return
// or Enter; a key held down presses it once.
class ReturnPressesButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || qobject_cast<QDialog*>(button->window())) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || held != Qt::NoModifier)
      return false;
    if (!key->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
};
}  // namespace

void InstallReturnPressesButtons(QApplication& app) {
  InstallApplicationFilter<ReturnPressesButton>(app, "ReturnPressesButton");
}
