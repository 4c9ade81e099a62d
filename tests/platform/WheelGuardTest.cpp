// The wheel guard every program installs at its start (ApplyProgramStyle):
// a drop-down list or number box the user has not clicked into passes the
// wheel to the page around it; once it has the focus, the wheel changes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <functional>

#include "platform/WheelGuard.h"

namespace {
void Wheel(QWidget* w, int steps = -1) {
  const QPointF at(5, 5);
  QWheelEvent e(at, w->mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(WheelGuard, ValueControlsChangeByTheWheelOnlyWithTheFocus) {
  // Installed once by the test program as by the two programs.
  ASSERT_NE(qApp->findChild<QObject*>("WheelGuard", Qt::FindDirectChildrenOnly), nullptr);
  QScrollArea area;
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* combo = new QComboBox;
  combo->addItems({"Slave", "Serf", "Free", "Guilded", "Nobility"});
  auto* spin = new QSpinBox;
  spin->setRange(0, 100);
  spin->setValue(50);
  auto* date = new QDateEdit(QDate(2000, 5, 5));
  column->addWidget(combo);
  column->addWidget(spin);
  column->addWidget(date);
  column->addSpacing(3000);
  area.setWidget(page);
  area.resize(300, 300);
  area.show();
  QApplication::setActiveWindow(&area);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  page->setFocus();

  struct Case {
    QWidget* control;
    std::function<QString()> value;
  };
  const Case cases[] = {{combo, [&] { return combo->currentText(); }},
                        {spin, [&] { return spin->text(); }},
                        {date, [&] { return date->text(); }}};
  QScrollBar* bar = area.verticalScrollBar();
  for (const Case& k : cases) {
    const char* name = k.control->metaObject()->className();
    // The wheel never makes the control the one the user works in.
    EXPECT_EQ(k.control->focusPolicy(), Qt::StrongFocus) << name;
    bar->setValue(0);
    const QString before = k.value();
    Wheel(k.control);
    EXPECT_EQ(k.value(), before) << name;
    EXPECT_GT(bar->value(), 0) << name << ": the page scrolls instead";
    // Clicked into, the control takes the wheel and the page stays.
    k.control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(k.control->hasFocus()) << name;
    const int scrolled = bar->value();
    Wheel(k.control);
    EXPECT_NE(k.value(), before) << name;
    EXPECT_EQ(bar->value(), scrolled) << name;
    page->setFocus();
  }
}

TEST(WheelGuard, WithoutAPageTheWheelIsDropped) {
  QComboBox combo;
  combo.addItems({"a", "b", "c"});
  combo.show();
  Wheel(&combo);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_TRUE(IsWheelGuarded(&combo));
  QWidget plain;
  EXPECT_FALSE(IsWheelGuarded(&plain));
}
