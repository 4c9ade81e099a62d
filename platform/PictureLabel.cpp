#include "platform/PictureLabel.h"

#include <QPainter>

void PictureLabel::paintEvent(QPaintEvent* e) {
  if (picture_.isNull()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QSize size = picture_.size().scaled(contentsRect().size(), Qt::KeepAspectRatio);
  QRect target(QPoint(0, 0), size);
  target.moveCenter(contentsRect().center());
  p.drawImage(target, picture_);
}
