// Another program moving a text by dragging it, for the window tests that
// run under an X server: drag_source TEXT X Y shows a small window in the
// bottom left corner of the screen, then, through xdotool, presses the mouse
// in it, which drags TEXT as an editor drags its selection (offering a copy
// or a move, proposing the move), carries it to the screen point X Y and
// lets go there. It prints the action the drag ended in, the one an editor
// acts on: "move" (it deletes its text then), "copy" or "ignore"; or "no
// press" when the press did not come. It then goes on serving the text to
// the drop until its input ends.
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
  // a drag follows, lingering where it lets go (a target answers each
  // step).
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
    steps << "sleep" << "0.4" << "mouseup" << "1";
    mouse_.start("xdotool", steps);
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
    if (answered_) return;
    answered_ = true;
    std::printf("%s\n", what);
    std::fflush(stdout);
  }
  bool Pressed() const { return pressed_; }

 private:
  QString text_;
  QPoint to_;
  QProcess mouse_;
  bool pressed_ = false;
  bool answered_ = false;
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
  // Ends when its input does.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  return app.exec();
}
