/*
 * Stays hidden until Popup sizes, centres and raises it. A filter on the parent re-centres it on
 * each parent resize while shown. Escape without modifiers clicks the escape button when that
 * button is visible and enabled.
 */
#include "platform/OverlayPanel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

TOverlayPanel::TOverlayPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  hide();
  parent->installEventFilter(this);
}

void TOverlayPanel::Popup() {
  adjustSize();
  Centre();
  raise();
  show();
}

void TOverlayPanel::Centre() {
  const QSize room = parentWidget()->size();
  // For example, a 300×200 panel in an 800×600 parent moves to (250, 200). A panel larger than its
  // parent gets a negative offset.
  move((room.width() - width()) / 2, (room.height() - height()) / 2);
}

bool TOverlayPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) Centre();
  return QFrame::eventFilter(watched, event);
}

void TOverlayPanel::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Escape && held == Qt::NoModifier && escape_ &&
      escape_->isVisible() && escape_->isEnabled()) {
    escape_->click();
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}
