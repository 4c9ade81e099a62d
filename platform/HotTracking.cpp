#include "platform/HotTracking.h"

#include <QApplication>

HotTrackHelper::HotTrackHelper(QWidget* w, QPalette::ColorRole role)
    : w_(w), role_(role), hotFont_(w->font()), hotColor_(Qt::blue), savedFont_(w->font()) {}

void HotTrackHelper::SetHotTrackFont(const QFont& font, const QColor& color) {
  hotFont_ = font;
  hotColor_ = color;
}

void HotTrackHelper::Enter() {
  if (!HotTrack) return;
  savedFont_ = w_->font();
  savedColor_ = w_->palette().color(role_);
  w_->setFont(hotFont_);
  QPalette p = w_->palette();
  p.setColor(role_, hotColor_);
  w_->setPalette(p);
}

void HotTrackHelper::Leave() {
  if (!HotTrack) return;
  w_->setFont(savedFont_);
  QPalette p = w_->palette();
  p.setColor(role_, savedColor_);
  w_->setPalette(p);
}

void SetLabelColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}

namespace {
template <typename Control>
void Wire(Control* control, QLabel* caption) {
  QObject::connect(control, &Control::mouseEntered, caption,
                   [caption] { SetLabelColor(caption, Qt::blue); });
  QObject::connect(control, &Control::mouseLeft, caption, [caption] {
    SetLabelColor(caption, QApplication::palette().color(QPalette::WindowText));
  });
}
}  // namespace

void LightCaptionOnHover(ActiveEdit* control, QLabel* caption) { Wire(control, caption); }
void LightCaptionOnHover(ActiveComboBox* control, QLabel* caption) { Wire(control, caption); }
