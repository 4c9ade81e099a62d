#include "platform/FocusLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "platform/FocusScrollArea.h"
#include "platform/KeyFilter.h"

namespace {
QString NameOf(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  const QString type = w->metaObject()->className();
  auto* button = qobject_cast<const QAbstractButton*>(w);
  return button ? type + " " + button->text() : type;
}

// What the window shows of a rectangle of the widget (its whole self by
// default): what the widget and every parent up to the window leave of it,
// in screen pixels.
QRect ShownOnScreen(const QWidget* widget, QRect part = {}) {
  if (part.isNull()) part = widget->rect();
  QRect shown(widget->mapToGlobal(part.topLeft()), part.size());
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    shown &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (w->isWindow()) break;
  }
  return shown.isValid() ? shown : QRect();
}

QString Rectangle(const QRect& r) {
  return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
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
    if (event->type() == QEvent::KeyPress && !IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
      Schedule();
    if (event->type() == QEvent::Show &&
        qobject_cast<const QStackedWidget*>(static_cast<QWidget*>(watched)->parentWidget()))
      Write("page " + NameOf(static_cast<QWidget*>(watched)));
    return false;
  }

 private:
  // The lines for what one key or one move of the focus did, once the
  // events it caused are handled, and what those put off in turn (a scroll
  // area following the cursor).
  void Schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { WriteFocus(); }); });
  }
  void WriteFocus() {
    pending_ = false;
    const QWidget* focus = QApplication::focusWidget();
    QString lines;
    QRect mark;
    if (focus && OwnFocusMark(focus, &mark))
      lines = "mark " + Rectangle(mark.isEmpty() ? QRect() : ShownOnScreen(focus, mark)) + "\n";
    lines += "focus " + Rectangle(focus ? ShownOnScreen(focus) : QRect()) + " " +
             (focus ? NameOf(focus) : QString("none"));
    Write(lines);
  }
  // One write for the lines of one key: a reader never sees a part of them.
  void Write(const QString& lines) {
    file_.write((lines + "\n").toUtf8());
    file_.flush();
  }
  QFile file_;
  bool pending_ = false;
};
}  // namespace

void InstallFocusLog(QApplication& app, const QString& path) { new FocusLog(app, path); }
