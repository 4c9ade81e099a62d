// A scroll bar that looks exactly like the style's own but paints on the
// GUI thread only. Qt's raster engine hands a fill of about a hundred lines
// or more (a scroll bar's groove, its long edge lines) to worker threads and
// waits for them; on a busy machine each wait costs up to a millisecond, so
// the two bars of a view took longer to paint than the page they frame.
// Painted in bands of kBand pixels along the bar, the same picture drawn
// within each band (the band is the painter's system clip, which the
// style's own clips cannot reach past), no fill reaches that size. While the
// mouse is over the bar or holds it, and on a screen of several pixels a
// point, the bar paints as any scroll bar (its hovered and pressed parts are
// known only to Qt).
#pragma once
#include <QScrollBar>

class QAbstractScrollArea;

class BandedScrollBar : public QScrollBar {
 public:
  static constexpr int kBand = 64;

  explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  bool pressed_ = false;
};

// Gives a scroll area banded scroll bars in place of its own.
void UseBandedScrollBars(QAbstractScrollArea& area);
