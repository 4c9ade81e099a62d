#include "platform/DragCursors.h"

#include <QPainter>
#include <QPixmap>

namespace {
// A hand seen from the back: a palm and four fingers, long when open and
// folded when closed, with a thumb at the side.
QPixmap Hand(bool open) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  // Fingers first, so the palm covers their lower ends.
  const double fingerTop = open ? 2 : 10;
  for (int i = 0; i < 4; ++i) {
    const double top = fingerTop + (i == 0 || i == 3 ? 2 : 0);
    p.drawRoundedRect(QRectF(8.5 + i * 4, top, 3.5, 17 - top), 1.7, 1.7);
  }
  p.drawRoundedRect(open ? QRectF(2, 13, 9, 4) : QRectF(5, 15, 6, 4), 2, 2);  // thumb
  p.drawRoundedRect(QRectF(8, 14, 16.5, 13), 4, 4);                           // palm
  return pm;
}
}  // namespace

QCursor DragCursor() { return QCursor(Hand(true), 16, 16); }

QCursor DraggingCursor() { return QCursor(Hand(false), 16, 16); }
