// The window's own paths against their floors, each measured side by side
// in one run (counter "ratio"; median, min and max over the repetitions):
// - the batch as the "Multi Generate" button runs it (dialog answered,
//   disk check, panel, timer, events) against bare writes of the same files
//   (the same names in the same folders, the same size) and one sync, at
//   10,000 and 100,000 characters;
// - the name search through the Search tab's button against a plain walk
//   of the same tree reading the same first bytes of each file (the batch
//   folder holds the characters, the save folder is empty);
// - each Preview action on a priest-mage (showing the tab, choosing a zoom,
//   turning a page, dragging the page) up to the repaint of the window,
//   against drawing that page once at that size on a new white image.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/printing/PreviewPage.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "mainwindow/search/SearchPage.h"
#include "model/ConfigRecord.h"
#include "files/DiskSpace.h"
#include "model/Random.h"
#include "platform/PageControl.h"
#include "platform/QtSheetCanvas.h"
#include "sheets/DrawSheet.h"
#include "sheets/SheetFixture.h"

namespace {
namespace fs = std::filesystem;

// The scripted user, with the file system's own free space as the window
// asks for it.
class BenchUser : public FakeUserInterface {
 public:
  int64_t FreeDiskSpace(const QString& folder) override {
    return FreeDiskSpaceOf(folder.toStdString());
  }
};

template <typename T = QWidget>
T* Find(const QObject* parent, const char* name) {
  return parent->findChild<T*>(name);
}

struct TWindow {
  BenchUser ui;
  std::unique_ptr<Tveskgen> w;
  TWindow() {
    PrepareGeneration();
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 760);
    w->show();
    QApplication::processEvents();
  }
};

// An empty folder, with what was written before on disk already.
void Empty(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  SyncFileSystem(folder);
}

bool RunWindowBatch(TWindow& win, const std::string& root, int64_t amount) {
  Config.MultiPath.set(root);
  QWidget* dialog = Find(win.w.get(), "DialogForm");
  Find<QLineEdit>(dialog, "Edit1")->setText(QString::number(amount));
  Find<QCheckBox>(dialog, "ActiveCheckBox1")->setChecked(true);
  RandomState = 1;
  win.w->MultiGenButtonClick();
  const bool completed = Find<QLabel>(win.w.get(), "status")->text() == "Completed";
  Find<QPushButton>(win.w.get(), "MultiDoButton")->click();
  return completed;
}

void BM_Ratio_WindowBatchToBareWrites(benchmark::State& state) {
  const int64_t amount = state.range(0);
  TWindow win;
  TScratchFolder scratch("window_batch");
  const std::string bare = scratch.Path() + "bare/", batch = scratch.Path() + "batch/";
  // The files the batch writes: their places below the batch folder.
  Empty(batch);
  if (!RunWindowBatch(win, batch, amount)) {
    state.SkipWithError("the batch did not complete");
    return;
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(batch))
    if (entry.is_regular_file()) files.push_back(bare + entry.path().lexically_relative(batch).string());
  const std::string image(sizeof(TCharacterRecord), 'V');
  state.counters["files"] = static_cast<double>(files.size());
  TSideBySide timing;
  for (auto _ : state) {
    Empty(bare);
    timing.Baseline(TimeIt([&] {
      for (const std::string& path : files) {
        fs::create_directories(fs::path(path).parent_path());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size()))
          state.SkipWithError("write failed");
        if (fd >= 0) ::close(fd);
      }
      SyncFileSystem(bare);
    }));
    Empty(batch);
    bool completed = false;
    const auto t = TimeIt([&] { completed = RunWindowBatch(win, batch, amount); });
    if (!completed) state.SkipWithError("the batch did not complete");
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / static_cast<double>(amount));
  }
  timing.Report(state, static_cast<int>(amount));
}
BENCHMARK(BM_Ratio_WindowBatchToBareWrites)
    ->Apply(RatioBenchmark)
    ->Arg(10000)
    ->Iterations(1);
BENCHMARK(BM_Ratio_WindowBatchToBareWrites)
    ->Apply(RatioBenchmark)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(3);

void BM_Ratio_WindowNameSearchToWalk(benchmark::State& state) {
  constexpr int64_t kCharacters = 10000;
  TWindow win;
  TScratchFolder scratch("window_search");
  const std::string root = scratch.Path() + "multi/";
  Empty(root);
  if (!RunWindowBatch(win, root, kCharacters)) {
    state.SkipWithError("the batch did not complete");
    return;
  }
  // The save folder is a folder of its own, empty: the search walks both.
  const std::string save = scratch.Path() + "save/";
  Empty(save);
  Config.SavePath.set(save);
  win.ui.input = "an";
  const std::size_t bytes = offsetof(TCharacterRecord, Deity) + 1;
  std::vector<char> buffer(bytes);
  SearchPage* page = win.w->FindPage<SearchPage>();
  TSideBySide timing;
  for (auto _ : state) {
    int64_t read = 0;
    timing.Baseline(TimeIt([&] { read = WalkAndRead(root, buffer.data(), bytes); }));
    if (read != kCharacters) state.SkipWithError("the floor did not read every file");
    const auto t = TimeIt([&] { page->SearchNameButtonClick(); });
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / kCharacters);
  }
  timing.Report(state, static_cast<int>(kCharacters));
}
BENCHMARK(BM_Ratio_WindowNameSearchToWalk)->Apply(RatioBenchmark)->Iterations(3);

// The Preview tab of a window showing a priest-mage.
struct TPreview {
  TWindow win;
  PreviewPage* page = nullptr;
  TPreview() {
    win.w->GenerateClick();
    MakePriestMage(CurrentCharacter);
    page = win.w->FindPage<PreviewPage>();
  }
  void Show() {
    win.w->Pages()->setCurrentIndex(0);
    QApplication::processEvents();
    win.w->Pages()->setCurrentWidget(page);
  }
  void Zoom(const QString& item) {
    auto* zoom = Find<QComboBox>(win.w.get(), "PreviewZoom");
    const int index = zoom->findText(item);
    zoom->setCurrentIndex(index);
    emit zoom->activated(index);
  }
  void Next() { Find<QPushButton>(win.w.get(), "PreviewButtonNext")->click(); }
  // A drag of the page by (dx, dy) in ten moves.
  void Drag(int dx, int dy) {
    QWidget* image = Find(win.w.get(), "PreviewImage");
    const QPoint from = image->mapToGlobal(QPoint(200, 200));
    auto send = [image](QEvent::Type type, QPoint global, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(image->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                    held, Qt::NoModifier);
      QCoreApplication::sendEvent(image, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) {
      send(QEvent::MouseMove, from + QPoint(dx * i / 10, dy * i / 10), Qt::LeftButton);
      QApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, from + QPoint(dx, dy), Qt::NoButton);
  }
  // The floor: the page shown drawn once at the size shown on a new white
  // image.
  void DrawFloor() {
    const QImage& shown = page->PageImage();
    QImage image(shown.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtSheetCanvas canvas(painter);
    DrawSheet(win.w->SheetPrinting().Sheets().Sheet(page->PageSheet()), canvas, 0, 0,
              image.width(), image.height());
  }
};

TPreview& Preview() {
  static TPreview* preview = new TPreview;
  return *preview;
}

// Counts the widgets painted while it lives.
struct TPaintCount : QObject {
  int paints = 0;
  TPaintCount() { qApp->installEventFilter(this); }
  ~TPaintCount() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    paints += e->type() == QEvent::Paint;
    return false;
  }
};

// One Preview action, then the repaint it causes, against the floor of the
// page it leaves shown; before (not timed) sets the scene of each action.
// Counter "late_paints": widgets painted when the events are processed once
// more after the timed part, that is repaints of the action left out of its
// time (0 when the time holds the whole repaint).
template <typename Before, typename Action>
void PreviewAction(benchmark::State& state, Before before, Action action) {
  TPreview& p = Preview();
  p.Show();
  QApplication::processEvents();
  TSideBySide timing;
  int late = 0;
  for (auto _ : state) {
    before(p);
    QApplication::processEvents();
    const auto t = TimeIt([&] {
      action(p);
      QApplication::processEvents();
    });
    {
      TPaintCount count;
      QApplication::processEvents();
      late += count.paints;
    }
    timing.Baseline(TimeIt([&] { p.DrawFloor(); }));
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count());
  }
  timing.Report(state, 1);
  state.counters["late_paints"] = late;
}

void BM_Ratio_PreviewShowToDrawing(benchmark::State& state) {
  PreviewAction(
      state, [](TPreview& p) { p.win.w->Pages()->setCurrentIndex(0); },
      [](TPreview& p) { p.win.w->Pages()->setCurrentWidget(p.page); });
}
BENCHMARK(BM_Ratio_PreviewShowToDrawing)->Apply(RatioBenchmark)->Iterations(10);

void BM_Ratio_PreviewZoom200ToDrawing(benchmark::State& state) {
  PreviewAction(
      state, [](TPreview& p) { p.Zoom("100%"); }, [](TPreview& p) { p.Zoom("200%"); });
}
BENCHMARK(BM_Ratio_PreviewZoom200ToDrawing)->Apply(RatioBenchmark)->Iterations(10);

void BM_Ratio_PreviewZoom150ToDrawing(benchmark::State& state) {
  PreviewAction(
      state, [](TPreview& p) { p.Zoom("100%"); }, [](TPreview& p) { p.Zoom("150%"); });
}
BENCHMARK(BM_Ratio_PreviewZoom150ToDrawing)->Apply(RatioBenchmark)->Iterations(10);

void BM_Ratio_PreviewZoom50ToDrawing(benchmark::State& state) {
  PreviewAction(
      state, [](TPreview& p) { p.Zoom("100%"); }, [](TPreview& p) { p.Zoom("50%"); });
}
BENCHMARK(BM_Ratio_PreviewZoom50ToDrawing)->Apply(RatioBenchmark)->Iterations(10);

// Turning from page 1 to page 2 (the character sheet with its picture).
void BM_Ratio_PreviewPageTurnToDrawing(benchmark::State& state) {
  PreviewAction(
      state,
      [](TPreview& p) {
        p.Zoom("100%");
        Find<QPushButton>(p.win.w.get(), "PreviewButtonBack")->click();
      },
      [](TPreview& p) { p.Next(); });
}
BENCHMARK(BM_Ratio_PreviewPageTurnToDrawing)->Apply(RatioBenchmark)->Iterations(10);

// Dragging the page at 200 %, back and forth.
void BM_Ratio_PreviewDragToDrawing(benchmark::State& state) {
  int turn = 0;
  PreviewAction(
      state, [](TPreview& p) { p.Zoom("200%"); },
      [&turn](TPreview& p) {
        const int sign = turn++ % 2 ? 1 : -1;
        p.Drag(60 * sign, 80 * sign);
      });
}
BENCHMARK(BM_Ratio_PreviewDragToDrawing)->Apply(RatioBenchmark)->Iterations(10);
}  // namespace
