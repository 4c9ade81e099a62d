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
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

// The hot-tracking state shared by the four font-changing controls.
class HotTrackHelper {
public:
  explicit HotTrackHelper(QWidget* w, QPalette::ColorRole role);
  bool HotTrack = true;
  void SetHotTrackFont(const QFont& font, const QColor& color);
  const QFont& HotTrackFont() const { return hotFont_; }
  const QColor& HotTrackColor() const { return hotColor_; }
  void Enter();
  void Leave();

private:
  QWidget* w_;
  QPalette::ColorRole role_;
  QFont hotFont_;
  QColor hotColor_;
  QFont savedFont_;
  QColor savedColor_;
};

#define VESK_HOT_TRACKING                                                             \
public:                                                                               \
  bool HotTrack() const { return hot_.HotTrack; }                                     \
  void SetHotTrack(bool on) { hot_.HotTrack = on; }                                   \
  void SetHotTrackFont(const QFont& f, const QColor& c) { hot_.SetHotTrackFont(f, c); } \
  const QFont& HotTrackFont() const { return hot_.HotTrackFont(); }                   \
  const QColor& HotTrackColor() const { return hot_.HotTrackColor(); }                \
                                                                                      \
protected:                                                                            \
  void enterEvent(QEnterEvent* e) override {                                          \
    hot_.Enter();                                                                     \
    emit mouseEntered(this);                                                          \
    Base::enterEvent(e);                                                              \
  }                                                                                   \
  void leaveEvent(QEvent* e) override {                                               \
    hot_.Leave();                                                                     \
    emit mouseLeft(this);                                                             \
    Base::leaveEvent(e);                                                              \
  }                                                                                   \
                                                                                      \
private:                                                                              \
  HotTrackHelper hot_

#define VESK_MOUSE_EVENTS_ONLY                \
protected:                                    \
  void enterEvent(QEnterEvent* e) override {  \
    emit mouseEntered(this);                  \
    Base::enterEvent(e);                      \
  }                                           \
  void leaveEvent(QEvent* e) override {       \
    emit mouseLeft(this);                     \
    Base::leaveEvent(e);                      \
  }

class ActiveButton : public QPushButton {
  Q_OBJECT
  using Base = QPushButton;

public:
  explicit ActiveButton(const QString& text = {}, QWidget* parent = nullptr)
      : QPushButton(text, parent), hot_(this, QPalette::ButtonText) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_HOT_TRACKING;
};

class ActiveLabel : public QLabel {
  Q_OBJECT
  using Base = QLabel;

public:
  explicit ActiveLabel(const QString& text = {}, QWidget* parent = nullptr)
      : QLabel(text, parent), hot_(this, QPalette::WindowText) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_HOT_TRACKING;
};

class ActiveRadioButton : public QRadioButton {
  Q_OBJECT
  using Base = QRadioButton;

public:
  explicit ActiveRadioButton(const QString& text = {}, QWidget* parent = nullptr)
      : QRadioButton(text, parent), hot_(this, QPalette::WindowText) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_HOT_TRACKING;
};

class ActiveCheckBox : public QCheckBox {
  Q_OBJECT
  using Base = QCheckBox;

public:
  explicit ActiveCheckBox(const QString& text = {}, QWidget* parent = nullptr)
      : QCheckBox(text, parent), hot_(this, QPalette::WindowText) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_HOT_TRACKING;
};

class ActiveEdit : public QLineEdit {
  Q_OBJECT
  using Base = QLineEdit;

public:
  explicit ActiveEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_MOUSE_EVENTS_ONLY
};

class ActiveComboBox : public QComboBox {
  Q_OBJECT
  using Base = QComboBox;

public:
  explicit ActiveComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
signals:
  void mouseEntered(QWidget* sender);
  void mouseLeft(QWidget* sender);
  VESK_MOUSE_EVENTS_ONLY
};

// Colours a caption label blue while the mouse is over the control and
// back to the window-text colour when it leaves.
void LightCaptionOnHover(ActiveEdit* control, QLabel* caption);
void LightCaptionOnHover(ActiveComboBox* control, QLabel* caption);
void SetLabelColor(QLabel* label, const QColor& color);
