#include "platform/BandedScrollBar.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionSlider>

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  QPaintEngine* engine = painter.paintEngine();
  const QTransform toDevice = painter.deviceTransform();
  // Bands where one point is one pixel (the system clip of a scaled screen
  // is kept in other units), the bar at rest.
  const bool banded = !pressed_ && !isSliderDown() && !underMouse() && engine &&
                      toDevice.type() <= QTransform::TxTranslate;
  if (!banded) {
    painter.end();
    QScrollBar::paintEvent(e);
    return;
  }
  // What QScrollBar::paintEvent draws when no part is hovered or pressed.
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  // Each band is drawn with the band as the painter's system clip, which
  // every clip the style sets is cut to (a clip set on the painter would not
  // hold: the style replaces it with clips of its own and would draw its
  // translucent edges once per band). It is the painter's clip as well,
  // which the style's long lines are cut to before they are drawn. The
  // region the window asked for is put back after.
  const QRegion asked = engine->systemClip();
  const bool across = orientation() == Qt::Horizontal;
  const int length = across ? width() : height();
  painter.end();
  for (int at = 0; at < length; at += kBand) {
    const QRect band =
        (across ? QRect(at, 0, kBand, height()) : QRect(0, at, width(), kBand)) & e->rect();
    if (band.isEmpty()) continue;
    const QRegion pixels(toDevice.mapRect(QRectF(band)).toAlignedRect());
    const QRegion clip = asked.isEmpty() ? pixels : asked & pixels;
    if (clip.isEmpty()) continue;
    engine->setSystemClip(clip);
    QPainter bandPainter(this);
    bandPainter.setClipRect(band);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
  }
  engine->setSystemClip(asked);
}

void BandedScrollBar::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  QScrollBar::mousePressEvent(e);
}

void BandedScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  QScrollBar::mouseReleaseEvent(e);
  if (e->buttons() == Qt::NoButton) pressed_ = false;
}

void BandedScrollBar::hideEvent(QHideEvent* e) {
  pressed_ = false;
  QScrollBar::hideEvent(e);
}

void UseBandedScrollBars(QAbstractScrollArea& area) {
  area.setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal));
  area.setVerticalScrollBar(new BandedScrollBar(Qt::Vertical));
}
