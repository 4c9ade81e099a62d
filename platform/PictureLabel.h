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

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QImage picture_;
};
