#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>

#include "platform/HotTracking.h"

namespace {
void Enter(QWidget* w) {
  QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w, &e);
}

template <typename Control>
void CheckHotTracking(QPalette::ColorRole role) {
  for (bool hot : {true, false}) {
    Control c("caption");
    QFont own("DejaVu Sans", 13);
    c.setFont(own);
    QFont hotFont = own;
    hotFont.setBold(true);
    c.SetHotTrackFont(hotFont, Qt::red);
    c.SetHotTrack(hot);
    const QColor before = c.palette().color(role);
    QSignalSpy entered(c.Tracker(), &HotTrackHelper::mouseEntered);
    QSignalSpy left(c.Tracker(), &HotTrackHelper::mouseLeft);
    Enter(&c);
    EXPECT_EQ(c.font().bold(), hot);
    EXPECT_EQ(c.palette().color(role) == QColor(Qt::red), hot);
    Leave(&c);
    EXPECT_EQ(c.font(), own);
    EXPECT_EQ(c.palette().color(role), before);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).value<QWidget*>(), &c);
  }
}
}  // namespace

TEST(HotTracking, FontChangesWhileHotAndEventsAlwaysFire) {
  CheckHotTracking<ActiveButton>(QPalette::ButtonText);
  CheckHotTracking<ActiveLabel>(QPalette::WindowText);
  CheckHotTracking<ActiveRadioButton>(QPalette::WindowText);
  CheckHotTracking<ActiveCheckBox>(QPalette::WindowText);
}

TEST(HotTracking, DefaultHotFontIsTheOwnFontInBlue) {
  ActiveCheckBox c("x");
  EXPECT_TRUE(c.HotTrack());
  EXPECT_EQ(c.HotTrackColor(), QColor(Qt::blue));
  EXPECT_EQ(c.HotTrackFont(), c.font());
}

TEST(HotTracking, CaptionLabelLightsWhileOverItsControl) {
  QLabel caption("Equipment:");
  ActiveEdit a, b;
  LightCaptionOnHover(&a, &caption);
  LightCaptionOnHover(&b, &caption);
  const QColor normal = QApplication::palette().color(QPalette::WindowText);
  Enter(&a);
  EXPECT_EQ(caption.palette().color(QPalette::WindowText), QColor(Qt::blue));
  Leave(&a);
  EXPECT_EQ(caption.palette().color(QPalette::WindowText), normal);
  Enter(&b);
  EXPECT_EQ(caption.palette().color(QPalette::WindowText), QColor(Qt::blue));
  ActiveComboBox combo;
  QSignalSpy left(combo.Tracker(), &HotTrackHelper::mouseLeft);
  Leave(&combo);
  EXPECT_EQ(left.count(), 1);
}
