#include "platform/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

#include "platform/ApplicationFilter.h"

namespace {
// Hands the wheel on to the nearest scroll area around the control, at the
// same place on the screen.
void ScrollPageInstead(QWidget* control, const QWheelEvent& wheel) {
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) continue;
    QWidget* viewport = area->viewport();
    const QPointF at = viewport->mapFromGlobal(wheel.globalPosition());
    QWheelEvent moved(at, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(),
                      wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                      wheel.source());
    QCoreApplication::sendEvent(viewport, &moved);
    return;
  }
}

class WheelGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Polish && type != QEvent::Wheel) return false;
    if (!IsWheelGuarded(watched)) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (type == QEvent::Polish) {
      // Focus by click or Tab only: a wheel turned over the control must
      // not make it the control the user works in.
      if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (control->hasFocus()) return false;
    ScrollPageInstead(control, *static_cast<QWheelEvent*>(event));
    return true;
  }
};
}  // namespace

bool IsWheelGuarded(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

void InstallWheelGuard(QApplication& app) {
  InstallApplicationFilter<WheelGuard>(app, "WheelGuard");
}
