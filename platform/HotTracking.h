// Controls with mouse-over feedback. The button, label, radio button and
// check box swap to a "hot" font and colour while the mouse is over them;
// all six raise mouseEntered/mouseLeft, always after the font has changed.
#pragma once
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

// The mouse-over behaviour of one control, a child of it. It raises the
// control's mouseEntered/mouseLeft and, for the font-changing controls,
// swaps the font and the colour of one palette role while hot. A disabled
// control is never hot: hovering it leaves its look alone, and disabling a
// hot control gives it back its normal look.
class HotTrackHelper : public QObject {
  Q_OBJECT

public:
  // role: the palette role coloured while hot; QPalette::NoRole for a
  // control that only raises the events.
  HotTrackHelper(QWidget* control, QPalette::ColorRole role);
  bool HotTrack = true;
  void SetHotTrackFont(const QFont& font, const QColor& color);
  const QFont& HotTrackFont() const { return hotFont_; }
  const QColor& HotTrackColor() const { return hotColor_; }
  void Enter();
  void Leave();

signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowHot();
  void ShowNormal();
  void SetRoleColor(const QColor& active, const QColor& inactive);

  QWidget* control_;
  QPalette::ColorRole role_;
  QFont hotFont_;
  QColor hotColor_;
  QFont savedFont_;
  QColor savedActive_;
  QColor savedInactive_;
  bool over_ = false;  // the mouse is over the control
  bool hot_ = false;   // the hot font and colour are shown
};

// What the four font-changing controls add to their Qt base: the hot-tracking
// settings, kept by their helper.
class HotTracked {
public:
  HotTrackHelper* Tracker() const { return tracker_; }
  bool HotTrack() const { return tracker_->HotTrack; }
  void SetHotTrack(bool on) { tracker_->HotTrack = on; }
  void SetHotTrackFont(const QFont& font, const QColor& color) {
    tracker_->SetHotTrackFont(font, color);
  }
  const QFont& HotTrackFont() const { return tracker_->HotTrackFont(); }
  const QColor& HotTrackColor() const { return tracker_->HotTrackColor(); }

protected:
  HotTracked(QWidget* self, QPalette::ColorRole role)
      : tracker_(new HotTrackHelper(self, role)) {}
  HotTrackHelper* const tracker_;
};

class ActiveButton : public QPushButton, public HotTracked {
  Q_OBJECT

public:
  explicit ActiveButton(const QString& text = {}, QWidget* parent = nullptr)
      : QPushButton(text, parent), HotTracked(this, QPalette::ButtonText) {}

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QPushButton::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QPushButton::leaveEvent(e); }
};

class ActiveLabel : public QLabel, public HotTracked {
  Q_OBJECT

public:
  explicit ActiveLabel(const QString& text = {}, QWidget* parent = nullptr)
      : QLabel(text, parent), HotTracked(this, QPalette::WindowText) {}

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QLabel::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QLabel::leaveEvent(e); }
};

class ActiveRadioButton : public QRadioButton, public HotTracked {
  Q_OBJECT

public:
  explicit ActiveRadioButton(const QString& text = {}, QWidget* parent = nullptr)
      : QRadioButton(text, parent), HotTracked(this, QPalette::WindowText) {}

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QRadioButton::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QRadioButton::leaveEvent(e); }
};

class ActiveCheckBox : public QCheckBox, public HotTracked {
  Q_OBJECT

public:
  explicit ActiveCheckBox(const QString& text = {}, QWidget* parent = nullptr)
      : QCheckBox(text, parent), HotTracked(this, QPalette::WindowText) {}

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QCheckBox::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QCheckBox::leaveEvent(e); }
};

// The edit and the drop-down list only raise the events.
class ActiveEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit ActiveEdit(QWidget* parent = nullptr)
      : QLineEdit(parent), tracker_(new HotTrackHelper(this, QPalette::NoRole)) {}
  HotTrackHelper* Tracker() const { return tracker_; }

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QLineEdit::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QLineEdit::leaveEvent(e); }

private:
  HotTrackHelper* const tracker_;
};

class ActiveComboBox : public QComboBox {
  Q_OBJECT

public:
  explicit ActiveComboBox(QWidget* parent = nullptr)
      : QComboBox(parent), tracker_(new HotTrackHelper(this, QPalette::NoRole)) {}
  HotTrackHelper* Tracker() const { return tracker_; }

protected:
  void enterEvent(QEnterEvent* e) override { tracker_->Enter(); QComboBox::enterEvent(e); }
  void leaveEvent(QEvent* e) override { tracker_->Leave(); QComboBox::leaveEvent(e); }

private:
  HotTrackHelper* const tracker_;
};

// Colours a caption label blue while the mouse is over the control and
// back to the window-text colour when it leaves.
void LightCaptionOnHover(ActiveEdit* control, QLabel* caption);
void LightCaptionOnHover(ActiveComboBox* control, QLabel* caption);
void SetLabelColor(QLabel* label, const QColor& color);
