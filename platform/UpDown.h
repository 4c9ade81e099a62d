// A pair of small arrow buttons that step a position within a range, like a
// spin box without its own text: the owner copies the position into an edit
// of its choice when clicked() is raised.
#pragma once
#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);
  void setRange(int minimum, int maximum);
  void setSingleStep(int step) { step_ = step; }
  // Sets the position (held to the range) without raising clicked().
  void setValue(int value);
  int value() const { return value_; }
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  int singleStep() const { return step_; }
  // Steps the position one increment up (or down) within the range and
  // raises clicked(); a step of 0 leaves the position where it is.
  void Click(bool up);

 signals:
  void clicked(bool up);

 private:
  QToolButton* up_;
  QToolButton* down_;
  int min_ = 0, max_ = 100, step_ = 1, value_ = 0;
};
