/*
 * Tests the hot-tracking controls: Enter and Leave send enter and leave events directly to a
 * widget, so no real mouse is needed. CheckHotTracking runs each control type with hot tracking on
 * and off. It checks that the font and text colour change only while hot and return on leave,
 * while the Tracker's mouseEntered and mouseLeft signals fire once either way. Further tests cover
 * the defaults, one caption lit by two edits, and buttons that must keep their normal look while
 * disabled, whether disabled directly or through a parent.
 */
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

// role is the palette role holding the control's text colour: ButtonText for buttons, WindowText
// for the others.
template <typename Control>
void CheckHotTracking(QPalette::ColorRole role) {
  for (bool hot : {true, false}) {
    // A fresh control for each pass, so the second pass does not start from the first one's state.
    Control c("caption");
    QFont own("DejaVu Sans", 13);
    c.setFont(own);
    QFont hotFont = own;
    hotFont.setBold(true);
    c.SetHotTrackFont(hotFont, Qt::red);
    c.SetHotTrack(hot);
    // Recorded before hovering, so the test can check that leaving restores this exact colour.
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
    // The signal's first argument is the control that was entered.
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

// A new control hot-tracks by default, in blue, with a hot font equal to its own font.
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
  // Both edits share one caption; entering either turns it blue and leaving restores the
  // application's normal text colour.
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
  // A combo box reports a leave even without an earlier enter.
  Leave(&combo);
  EXPECT_EQ(left.count(), 1);
}

namespace {
// Font and text colours as texts, so a failure shows them readably.
struct ButtonLook {
  std::string font, active, disabled;
};
ButtonLook LookOf(const QPushButton& b) {
  auto color = [&b](QPalette::ColorGroup group) {
    // HexArgb gives, for example, "#ffff0000" for opaque red.
    return b.palette().color(group, QPalette::ButtonText).name(QColor::HexArgb).toStdString();
  };
  return {b.font().toString().toStdString(), color(QPalette::Active), color(QPalette::Disabled)};
}
void ExpectLook(const QPushButton& b, const ButtonLook& want, const char* when) {
  const ButtonLook now = LookOf(b);
  EXPECT_EQ(now.font, want.font) << when;
  EXPECT_EQ(now.active, want.active) << when;
  EXPECT_EQ(now.disabled, want.disabled) << when;
}
}  // namespace

TEST(HotTracking, DisabledButtonNeverLooksHot) {
  QWidget bar;
  ActiveButton b("Clear All Locks", &bar);
  QFont hotFont = b.font();
  hotFont.setBold(true);
  b.SetHotTrackFont(hotFont, Qt::red);
  const ButtonLook normal = LookOf(b);
  // The two colours must differ, or an overwritten disabled colour could not be seen.
  ASSERT_NE(normal.disabled, normal.active);

  // Passed over while enabled: the disabled colour is not overwritten.
  Enter(&b);
  EXPECT_TRUE(b.font().bold());
  Leave(&b);
  b.setEnabled(false);
  ExpectLook(b, normal, "disabled after a pass");

  // Hovered while disabled: nothing changes, the events still fire.
  QSignalSpy entered(b.Tracker(), &HotTrackHelper::mouseEntered);
  Enter(&b);
  ExpectLook(b, normal, "hovered while disabled");
  EXPECT_EQ(entered.count(), 1);
  Leave(&b);
  ExpectLook(b, normal, "left while disabled");

  // Enabled again, it hot-tracks as before.
  b.setEnabled(true);
  Enter(&b);
  EXPECT_TRUE(b.font().bold());
  EXPECT_EQ(LookOf(b).active, "#ffff0000");
  EXPECT_EQ(LookOf(b).disabled, normal.disabled);
  Leave(&b);
  ExpectLook(b, normal, "left when enabled again");
}

TEST(HotTracking, ButtonDisabledWhileHotLooksNormal) {
  // Disabled itself or through its parent (the command bar during a run).
  for (bool throughParent : {false, true}) {
    QWidget bar;
    ActiveButton b("Generate", &bar);
    b.SetHotTrackFont(QFont("DejaVu Sans", 15), Qt::red);
    // Either the button itself or its parent bar is the widget that gets disabled.
    QWidget* disabled = throughParent ? &bar : static_cast<QWidget*>(&b);
    const ButtonLook normal = LookOf(b);
    Enter(&b);
    ASSERT_EQ(LookOf(b).active, "#ffff0000");
    disabled->setEnabled(false);
    ExpectLook(b, normal, "disabled while hot");
    // Enabled again with the mouse still over it: hot again.
    disabled->setEnabled(true);
    // Enabled again with the mouse still over it, the button shows its 15-point hot font again.
    EXPECT_EQ(b.font(), QFont("DejaVu Sans", 15)) << throughParent;
    disabled->setEnabled(false);
    Leave(&b);
    ExpectLook(b, normal, "left while disabled");
    disabled->setEnabled(true);
    // After a leave while disabled, enabling again must not bring back the hot look.
    ExpectLook(b, normal, "enabled after the mouse left");
  }
}
