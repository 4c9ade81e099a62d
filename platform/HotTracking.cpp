/*
 * Gives a control mouse-over feedback through a HotTrackHelper that is its child. The control's
 * enter and leave events call Enter and Leave, which swap in the hot font and one palette role's
 * colour (saving the control's own first) and then emit the signals. An event filter, installed
 * only when a role is coloured, undoes or redoes the swap when the control is disabled or enabled.
 * LightCaptionOnHover ties an edit's or a drop-down list's signals to a caption's colour.
 */
#include "platform/HotTracking.h"

#include <QApplication>

HotTrackHelper::HotTrackHelper(QWidget* control, QPalette::ColorRole role)
    : QObject(control),
      control_(control),
      role_(role),
      hotFont_(control->font()),
      hotColor_(Qt::blue),
      savedFont_(control->font()) {
  // With NoRole the control is never hot, so it needs no filter.
  if (role_ != QPalette::NoRole) control_->installEventFilter(this);
}

void HotTrackHelper::SetHotTrackFont(const QFont& font, const QColor& color) {
  hotFont_ = font;
  hotColor_ = color;
}

void HotTrackHelper::Enter() {
  over_ = true;
  // over_ is set even on a disabled control, so enabling it later under the mouse makes it hot.
  if (control_->isEnabled()) ShowHot();
  emit mouseEntered(control_);
}

void HotTrackHelper::Leave() {
  over_ = false;
  ShowNormal();
  emit mouseLeft(control_);
}

bool HotTrackHelper::eventFilter(QObject* watched, QEvent* event) {
  // A control disabled while hot looks normal at once; enabled again under
  // the mouse, it is hot again.
  if (watched == control_ && event->type() == QEvent::EnabledChange) {
    if (!control_->isEnabled())
      ShowNormal();
    else if (over_)
      ShowHot();
  }
  // The event always goes on to the control.
  return false;
}

// Only the active and inactive colours change: the disabled colour stays the
// palette's own, so a disabled control never takes the hot or the saved
// colour.
void HotTrackHelper::SetRoleColor(const QColor& active, const QColor& inactive) {
  QPalette p = control_->palette();
  p.setColor(QPalette::Active, role_, active);
  p.setColor(QPalette::Inactive, role_, inactive);
  control_->setPalette(p);
}

void HotTrackHelper::ShowHot() {
  // The hot_ guard keeps a second call from saving the hot font and colour as the control's own.
  if (hot_ || !HotTrack || role_ == QPalette::NoRole) return;
  hot_ = true;
  savedFont_ = control_->font();
  savedActive_ = control_->palette().color(QPalette::Active, role_);
  savedInactive_ = control_->palette().color(QPalette::Inactive, role_);
  control_->setFont(hotFont_);
  SetRoleColor(hotColor_, hotColor_);
}

void HotTrackHelper::ShowNormal() {
  // Only hot_ is checked, so the look is restored even when HotTrack was turned off while the
  // control was hot.
  if (!hot_) return;
  hot_ = false;
  control_->setFont(savedFont_);
  SetRoleColor(savedActive_, savedInactive_);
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
    // Leaving sets the application palette's text colour, not whatever colour the caption had
    // before.
    SetLabelColor(caption, QApplication::palette().color(QPalette::WindowText));
  });
}
}  // namespace

void LightCaptionOnHover(ActiveEdit* control, QLabel* caption) { Wire(control, caption); }
void LightCaptionOnHover(ActiveComboBox* control, QLabel* caption) { Wire(control, caption); }
