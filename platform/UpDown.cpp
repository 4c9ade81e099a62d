/*
 * Two stacked, auto-repeating arrow buttons of 16 x 11 pixels that never take focus step a value
 * held within [min_, max_] and emit clicked(up) on each step.
 */
#include "platform/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  setFixedSize(16, 22);
  connect(up_, &QToolButton::clicked, this, [this] { Click(true); });
  connect(down_, &QToolButton::clicked, this, [this] { Click(false); });
}

void UpDown::setRange(int minimum, int maximum) {
  min_ = minimum;
  // A maximum below the minimum is raised to it, so the range never inverts and std::clamp's
  // precondition holds.
  max_ = std::max(minimum, maximum);
  value_ = std::clamp(value_, min_, max_);
}

void UpDown::setValue(int value) { value_ = std::clamp(value, min_, max_); }

void UpDown::Click(bool up) {
  // Steps stop at the bounds: value 98 with step 5 and maximum 100 becomes 100.
  value_ = std::clamp(value_ + (up ? step_ : -step_), min_, max_);
  emit clicked(up);
}
