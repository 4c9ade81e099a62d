// A picture that fills its widget, keeping its proportions.
#pragma once
#include <QImage>
#include <QLabel>

class PictureLabel : public QLabel {
  Q_OBJECT

public:
  explicit PictureLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  void SetPicture(const QImage& image) {
    picture_ = image;
    update();
  }
  const QImage& Picture() const { return picture_; }
  // Drawn at the full height, as wide as its proportions make it, from the
  // left (cut at the right when the widget is narrower); otherwise fitted
  // and centred.
  void SetFillHeight(bool on) {
    fillHeight_ = on;
    update();
  }

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QImage picture_;
  bool fillHeight_ = false;
};
