#include "platform/FocusLog.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace {
QString NameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// What the window shows of the widget: what every parent up to the window
// leaves of it, in screen pixels.
QRect ShownOnScreen(const QWidget* widget) {
  QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  return shown.isValid() ? shown : QRect();
}

// Ctrl, Shift and the like, pressed before the key they go with.
bool IsModifier(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
         key == Qt::Key_NumLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

class FocusLog : public QObject {
 public:
  FocusLog(QApplication& app, const QString& path) : QObject(&app), file_(path) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    connect(&app, &QApplication::focusChanged, this, [this] { Schedule(); });
    app.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    if (event->type() == QEvent::KeyPress && !IsModifier(static_cast<QKeyEvent*>(event)->key()))
      Schedule();
    if (event->type() == QEvent::Show &&
        qobject_cast<const QStackedWidget*>(static_cast<QWidget*>(watched)->parentWidget()))
      Write("page " + NameOf(static_cast<QWidget*>(watched)));
    return false;
  }

 private:
  // One line for what one key or one move of the focus did, once the
  // events it caused are handled.
  void Schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      const QWidget* focus = QApplication::focusWidget();
      const QRect r = focus ? ShownOnScreen(focus) : QRect();
      Write(QString("focus %1 %2 %3 %4 %5")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(focus ? NameOf(focus) : QString("none")));
    });
  }
  void Write(const QString& line) {
    file_.write((line + "\n").toUtf8());
    file_.flush();
  }
  QFile file_;
  bool pending_ = false;
};
}  // namespace

void InstallFocusLog(QApplication& app, const QString& path) { new FocusLog(app, path); }
