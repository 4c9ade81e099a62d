#include "platform/PageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

int PageKeyStep(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
  if (!(held & Qt::ControlModifier) || (held & (Qt::AltModifier | Qt::MetaModifier))) return 0;
  const bool shift = held & Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_Tab: return shift ? -1 : 1;
    case Qt::Key_Backtab: return -1;
    case Qt::Key_PageDown: return shift ? 0 : 1;
    case Qt::Key_PageUp: return shift ? 0 : -1;
    default: return 0;
  }
}

namespace {
// An application-wide filter: a key event reaches the filters of the
// application before its receiver (the control with the focus), its
// parents and the window's shortcuts.
class PageKeys : public QObject {
 public:
  PageKeys(QWidget* pages, std::function<void(int)> step)
      : QObject(pages), pages_(pages), step_(std::move(step)) {
    qApp->installEventFilter(this);
  }
  ~PageKeys() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    if (!watched->isWidgetType()) return false;
    const int step = PageKeyStep(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    const auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != pages_->window() || !pages_->isVisible() || !pages_->isEnabled())
      return false;
    // Asked whether it wants the key itself, the control says yes: no
    // shortcut takes it, and the press comes here.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    step_(step);
    return true;
  }

 private:
  QWidget* pages_;
  std::function<void(int)> step_;
};
}  // namespace

void InstallPageKeys(QWidget* pages, std::function<void(int step)> step) {
  new PageKeys(pages, std::move(step));
}
