// A panel floating over its parent widget (the batch statistics, the
// working panel of searches and printing): shown at its own size, centred
// over the parent and kept centred as the parent is resized.
#pragma once
#include <QFrame>

class TOverlayPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TOverlayPanel(QWidget* parent);
  // Shows the panel at its size, centred and above its siblings.
  void Popup();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Centre();
};
