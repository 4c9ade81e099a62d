// The banded scroll bar looks exactly like a plain one: in every position,
// size and state it paints the same pixels, hovered and pressed included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest/QTest>
#include <tuple>
#include <utility>

#include "platform/BandedScrollBar.h"

namespace {
struct TBarCase {
  Qt::Orientation Orientation;
  int Length, Thickness;
  int Maximum, PageStep, Value;
  bool Enabled;
};

// A plain and a banded bar side by side in one window, in the same state.
struct BarPair {
  QWidget window;
  QScrollBar* plain;
  BandedScrollBar* banded;
  explicit BarPair(const TBarCase& c) {
    plain = new QScrollBar(c.Orientation, &window);
    banded = new BandedScrollBar(c.Orientation, &window);
    const QSize size = c.Orientation == Qt::Horizontal ? QSize(c.Length, c.Thickness)
                                                       : QSize(c.Thickness, c.Length);
    // Away from the window's corner, where the pointer of a headless screen
    // rests.
    plain->setGeometry(QRect(QPoint(30, 30), size));
    const bool across = c.Orientation == Qt::Horizontal;
    banded->setGeometry(QRect(across ? QPoint(30, size.height() + 60)
                                     : QPoint(size.width() + 60, 30), size));
    for (QScrollBar* bar : {plain, static_cast<QScrollBar*>(banded)}) {
      bar->setRange(0, c.Maximum);
      bar->setPageStep(c.PageStep);
      bar->setValue(c.Value);
      bar->setEnabled(c.Enabled);
    }
    const QPoint end = banded->geometry().bottomRight();
    window.resize(end.x() + 30, end.y() + 30);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
  }
  static QImage Look(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The middle of the bar's slider.
  static QPoint SliderCentre(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
        .center();
  }
};

const TBarCase kCases[] = {
    // The Preview's bars at 100 % and 50 %, and at the end of their range.
    {Qt::Horizontal, 976, 14, 79, 976, 0, true},
    {Qt::Vertical, 618, 14, 872, 618, 0, true},
    {Qt::Vertical, 632, 14, 113, 632, 113, true},
    {Qt::Horizontal, 976, 14, 1134, 976, 700, true},
    // Lengths not a multiple of the band, a band exactly, shorter than one.
    {Qt::Vertical, 1000, 17, 5000, 40, 2500, true},
    {Qt::Horizontal, BandedScrollBar::kBand, 16, 10, 5, 3, true},
    {Qt::Vertical, 50, 16, 10, 5, 10, true},
    // A large slider, a bar with nothing to scroll, a disabled bar.
    {Qt::Horizontal, 333, 15, 20, 300, 7, true},
    {Qt::Vertical, 400, 14, 0, 400, 0, true},
    {Qt::Vertical, 400, 14, 300, 100, 150, false},
};
}  // namespace

TEST(BandedScrollBar, PaintsTheSamePixelsAsAPlainBar) {
  for (const TBarCase& c : kCases) {
    BarPair pair(c);
    const QImage plain = BarPair::Look(pair.plain);
    ASSERT_EQ(plain.size(), pair.banded->size() * pair.banded->devicePixelRatio());
    EXPECT_TRUE(plain == BarPair::Look(pair.banded))
        << (c.Orientation == Qt::Horizontal ? "horizontal " : "vertical ") << c.Length << " at "
        << c.Value << " of " << c.Maximum;
  }
}

// What the window shows (its backing store), not only what grab() renders:
// the bars repainted after a change of value, then a part of them across
// two bands.
TEST(BandedScrollBar, RepaintsOnScreenAsAPlainBar) {
  BarPair pair(kCases[1]);
  auto shown = [&pair] {
    // On a display server the window's pixels arrive a little later.
    QApplication::processEvents();
    if (QGuiApplication::platformName() != "offscreen") QTest::qWait(100);
    const QImage window =
        pair.window.screen()->grabWindow(pair.window.winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    // The window's pixels under a bar (a screen may have several a point).
    const qreal ratio = qreal(window.width()) / pair.window.width();
    auto under = [&window, ratio](QWidget* bar) {
      const QRect r = bar->geometry();
      return window.copy(QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio,
                                r.height() * ratio).toAlignedRect());
    };
    return std::pair(under(pair.plain), under(pair.banded));
  };
  const QImage before = shown().first;
  for (QScrollBar* bar : {pair.plain, static_cast<QScrollBar*>(pair.banded)}) bar->setValue(500);
  auto [plain, banded] = shown();
  EXPECT_FALSE(plain == before);
  EXPECT_TRUE(plain == banded);
  EXPECT_TRUE(plain == BarPair::Look(pair.plain));
  // Rendered with the window around them, the bars lie elsewhere on the
  // painter: the same pixels.
  const QImage whole = pair.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(whole.copy(pair.plain->geometry()) == plain);
  EXPECT_TRUE(whole.copy(pair.banded->geometry()) == banded);
  for (QScrollBar* bar : {pair.plain, static_cast<QScrollBar*>(pair.banded)})
    bar->update(QRect(0, BandedScrollBar::kBand - 5, 14, 20));
  std::tie(plain, banded) = shown();
  EXPECT_TRUE(plain == banded);
}

// Hovered and pressed parts are drawn as by the plain bar.
TEST(BandedScrollBar, HoveredAndPressedLookAsAPlainBar) {
  BarPair pair(kCases[0]);
  for (QScrollBar* bar : {pair.plain, static_cast<QScrollBar*>(pair.banded)}) {
    const QPointF at = BarPair::SliderCentre(bar);
    bar->setAttribute(Qt::WA_UnderMouse);
    QHoverEvent hover(QEvent::HoverMove, at, bar->mapToGlobal(at), QPointF(-1, -1));
    QApplication::sendEvent(bar, &hover);
  }
  const QImage hovered = BarPair::Look(pair.plain);
  EXPECT_TRUE(hovered == BarPair::Look(pair.banded));

  for (QScrollBar* bar : {pair.plain, static_cast<QScrollBar*>(pair.banded)}) {
    const QPointF at = BarPair::SliderCentre(bar);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
  }
  ASSERT_TRUE(pair.banded->isSliderDown());
  EXPECT_TRUE(BarPair::Look(pair.plain) == BarPair::Look(pair.banded));

  // Released and left: the plain look at rest again.
  for (QScrollBar* bar : {pair.plain, static_cast<QScrollBar*>(pair.banded)}) {
    const QPointF at = BarPair::SliderCentre(bar);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), at);
    QApplication::sendEvent(bar, &leave);
    bar->setAttribute(Qt::WA_UnderMouse, false);
  }
  EXPECT_TRUE(BarPair::Look(pair.plain) == BarPair::Look(pair.banded));
}

TEST(BandedScrollBar, AScrollAreaTakesThemInPlaceOfItsOwn) {
  QScrollArea area;
  auto* content = new QWidget;
  content->resize(2000, 2000);
  area.setWidget(content);
  UseBandedScrollBars(area);
  area.resize(300, 200);
  area.show();
  QApplication::processEvents();
  auto* h = dynamic_cast<BandedScrollBar*>(area.horizontalScrollBar());
  auto* v = dynamic_cast<BandedScrollBar*>(area.verticalScrollBar());
  ASSERT_NE(h, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(h->orientation(), Qt::Horizontal);
  EXPECT_EQ(v->orientation(), Qt::Vertical);
  // They still scroll the area.
  EXPECT_GT(v->maximum(), 0);
  v->setValue(300);
  EXPECT_EQ(content->y(), -300);
}

namespace {
// Paints each scroll bar it is asked for in one colour, the next in the
// other: a bar painted in bands shows as stripes of kBand pixels.
class StripeStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (control != CC_ScrollBar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->fillRect(option->rect, Calls++ % 2 ? Qt::blue : Qt::red);
  }
  mutable int Calls = 0;
};
}  // namespace

// The bar at rest is painted band by band, each band cut to its kBand
// pixels along the bar: the stripes fall where the bands say, the last band
// as long as what is left.
TEST(BandedScrollBar, PaintsItsLengthBandByBand) {
  const int kBand = BandedScrollBar::kBand;
  for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
    for (const int length : {3 * kBand + 17, 2 * kBand, 50}) {
      StripeStyle style;
      QWidget window;
      auto* bar = new BandedScrollBar(orientation, &window);
      bar->setStyle(&style);
      bar->setRange(0, 100);
      const bool across = orientation == Qt::Horizontal;
      bar->setGeometry(QRect(QPoint(30, 30), across ? QSize(length, 15) : QSize(15, length)));
      window.resize(length + 60, length + 60);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      QApplication::processEvents();
      if (bar->devicePixelRatio() != 1)
        GTEST_SKIP() << "bands are painted where a point is a pixel";
      style.Calls = 0;
      const QImage look = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(style.Calls, (length + kBand - 1) / kBand) << length;
      int wrong = 0;
      for (int at = 0; at < length; ++at) {
        const QRgb want = (at / kBand) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
        if (look.pixel(across ? QPoint(at, 7) : QPoint(7, at)) != want) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << (across ? "horizontal " : "vertical ") << length;
    }
}
