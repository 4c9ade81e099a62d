// A panel floating over its parent widget (the batch statistics, the
// working panel of searches and printing): shown at its own size, centred
// over the parent and kept centred as the parent is resized.
#pragma once
#include <QFrame>

class QAbstractButton;

class TOverlayPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TOverlayPanel(QWidget* parent);
  // Shows the panel at its size, centred and above its siblings.
  void Popup();
  // Escape while the focus is in the panel presses button (its Cancel, or
  // the OK that ends it), as Return and Space on that button do.
  void SetEscapeButton(QAbstractButton* button) { escape_ = button; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Centre();
  QAbstractButton* escape_ = nullptr;
};
