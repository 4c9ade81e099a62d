// Another program moving a text by dragging it, for the window tests that
// run under an X server: drag_source TEXT X Y shows a small window in the
// bottom left corner of the screen, then, through xdotool, presses the mouse
// in it, which drags TEXT as an editor drags its selection (offering a copy
// or a move, proposing the move), and carries it to the screen point X Y.
// There it stays, nudging the mouse by a pixel now and then (a drag that
// started after the moves still comes over the point), until a line "drop"
// on its input (the target has seen the text come) or 10 s after it was
// last given a point, and lets go. A line "to X Y" gives it a new point (the
// target's window was moved), which it goes to at its next nudge.
// It prints the action the drag ended in, the one an editor acts on: "move"
// (it deletes its text then), "copy" or "ignore"; or "no press" when the
// press did not come. It then goes on serving the text to the drop until
// its input ends.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class Source : public QWidget {
 public:
  Source(QString text, QPoint to) : text_(std::move(text)), to_(to) {}

  // Presses the mouse in the window and carries it to the point, in steps
  // a drag follows; then stays over it until told to let go.
  void Drag() {
    const QPoint from = mapToGlobal(rect().center());
    QStringList steps = {"mousemove", QString::number(from.x()), QString::number(from.y()),
                         "sleep",     "0.2",                     "mousedown", "1",
                         "sleep",     "0.2"};
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
      const QPoint at = from + (to_ - from) * i / kSteps;
      steps << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "sleep"
            << "0.03";
    }
    mouse_.start("xdotool", steps);
    connect(&mouse_, &QProcess::finished, this, [this] { Hover(); });
    giveUp_.setSingleShot(true);
    connect(&giveUp_, &QTimer::timeout, this, [this] { LetGo(); });
    giveUp_.start(10000);
  }

  // Goes to the point from now on instead.
  void MoveTo(QPoint to) {
    to_ = to;
    if (giveUp_.isActive()) giveUp_.start(10000);
  }

  // Lets go of the mouse where it is (once the moves before are done).
  void LetGo() {
    if (letGo_) return;
    letGo_ = true;
    if (mouse_.state() == QProcess::NotRunning) Release();
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (pressed_) return;
    pressed_ = true;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(text_);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    Answer(action == Qt::MoveAction ? "move" : action == Qt::CopyAction ? "copy" : "ignore");
  }

 public:
  void Answer(const char* what) {
    letGo_ = true;
    if (answered_) return;
    answered_ = true;
    std::printf("%s\n", what);
    std::fflush(stdout);
  }
  bool Pressed() const { return pressed_; }

 private:
  // Over the point, a pixel to one side and back, until told to let go.
  void Hover() {
    if (released_) return;
    if (letGo_) {
      Release();
      return;
    }
    const QPoint at = to_ - QPoint(nudged_ ? 1 : 0, 0);
    nudged_ = !nudged_;
    mouse_.start("xdotool", {"sleep", "0.15", "mousemove", QString::number(at.x()),
                             QString::number(at.y())});
  }
  void Release() {
    if (released_) return;
    released_ = true;
    QProcess::startDetached("xdotool", {"mouseup", "1"});
  }

  QString text_;
  QPoint to_;
  QProcess mouse_;
  QTimer giveUp_;
  bool pressed_ = false;
  bool answered_ = false;
  bool letGo_ = false;
  bool released_ = false;
  bool nudged_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: drag_source TEXT X Y\n");
    return 2;
  }
  Source source(QString::fromUtf8(argv[1]), QPoint(std::atoi(argv[2]), std::atoi(argv[3])));
  source.setWindowTitle("Drag source");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  source.setGeometry(screen.left() + 20, screen.bottom() - 100, 120, 60);
  source.show();
  // Dragged once the window is there to be pressed.
  QTimer shown;
  QObject::connect(&shown, &QTimer::timeout, [&] {
    if (!source.windowHandle() || !source.windowHandle()->isExposed()) return;
    shown.stop();
    source.Drag();
  });
  shown.start(50);
  QTimer::singleShot(15000, [&] {
    if (!source.Pressed()) source.Answer("no press");
  });
  // A line "to X Y" on its input gives a new point, another line lets go of
  // the mouse; it ends when its input does.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      app.quit();
      return;
    }
    pending.append(buffer, got);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
      const QList<QByteArray> words = pending.left(end).split(' ');
      if (words.size() == 3 && words[0] == "to")
        source.MoveTo(QPoint(words[1].toInt(), words[2].toInt()));
      else
        source.LetGo();
    }
  });
  return app.exec();
}
