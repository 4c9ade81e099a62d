#include "platform/HotTracking.h"

#include <QApplication>

HotTrackHelper::HotTrackHelper(QWidget* control, QPalette::ColorRole role)
    : QObject(control),
      control_(control),
      role_(role),
      hotFont_(control->font()),
      hotColor_(Qt::blue),
      savedFont_(control->font()) {}

void HotTrackHelper::SetHotTrackFont(const QFont& font, const QColor& color) {
  hotFont_ = font;
  hotColor_ = color;
}

void HotTrackHelper::Enter() {
  if (HotTrack && role_ != QPalette::NoRole) {
    savedFont_ = control_->font();
    savedColor_ = control_->palette().color(role_);
    control_->setFont(hotFont_);
    QPalette p = control_->palette();
    p.setColor(role_, hotColor_);
    control_->setPalette(p);
  }
  emit mouseEntered(control_);
}

void HotTrackHelper::Leave() {
  if (HotTrack && role_ != QPalette::NoRole) {
    control_->setFont(savedFont_);
    QPalette p = control_->palette();
    p.setColor(role_, savedColor_);
    control_->setPalette(p);
  }
  emit mouseLeft(control_);
}

void SetLabelColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}

namespace {
template <typename Control>
void Wire(Control* control, QLabel* caption) {
  QObject::connect(control->Tracker(), &HotTrackHelper::mouseEntered, caption,
                   [caption] { SetLabelColor(caption, Qt::blue); });
  QObject::connect(control->Tracker(), &HotTrackHelper::mouseLeft, caption, [caption] {
    SetLabelColor(caption, QApplication::palette().color(QPalette::WindowText));
  });
}
}  // namespace

void LightCaptionOnHover(ActiveEdit* control, QLabel* caption) { Wire(control, caption); }
void LightCaptionOnHover(ActiveComboBox* control, QLabel* caption) { Wire(control, caption); }
