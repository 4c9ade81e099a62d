/*
 * Paints the picture scaled into the contents rectangle, at full height from the left when
 * fillHeight_ is set, otherwise fitted and centred; with no picture the label paints as a plain
 * label.
 */
#include "platform/PictureLabel.h"

#include <QPainter>
#include <cmath>

void PictureLabel::paintEvent(QPaintEvent* e) {
  if (picture_.isNull()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QRect target;
  if (fillHeight_) {
    const int h = contentsRect().height();
    // The width follows the picture's proportions: a 200×100 picture in a 50-high rectangle is
    // drawn 100 wide.
    const int w = static_cast<int>(std::lround(double(h) * picture_.width() / picture_.height()));
    target = QRect(contentsRect().topLeft(), QSize(w, h));
  } else {
    target =
        QRect(QPoint(0, 0), picture_.size().scaled(contentsRect().size(), Qt::KeepAspectRatio));
    target.moveCenter(contentsRect().center());
  }
  p.drawImage(target, picture_);
}
