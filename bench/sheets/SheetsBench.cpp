// Printing a whole character to PDF: every page of a priest-mage who knows
// every skill, spell and incantation, at 600 dpi (VESK_BENCH_DPI sets another
// resolution), next to a floor that draws the same texts (at their final
// sizes), lines, rectangles and pictures on as many pages straight through a
// QPainter on the same kind of printer. SheetsPdfRatio runs both in turn and
// reports sheets / floor in processor time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <ctime>
#include <filesystem>

#include "bench/QtBenchMain.h"
#include "tests/sheets/RecordingCanvas.h"
#include "tests/sheets/SheetFixture.h"
#include "platform/QtSheetCanvas.h"
#include "platform/SheetArtwork.h"
#include "platform/PrinterPageSink.h"
#include "sheets/DrawSheet.h"
#include "sheets/QtSheetPictures.h"
#include "sheets/SheetPages.h"

namespace {
const int kDpi = qEnvironmentVariableIntValue("VESK_BENCH_DPI") > 0 ? qEnvironmentVariableIntValue("VESK_BENCH_DPI") : 600;

struct TFixture {
  TCharacterRecord Character{};
  QtSheetPictures Pictures;
  TSheetSet Sheets;
  TSheetList List;
  // What the pages draw, page by page: the texts with their boxes and
  // fonts, the lines and rectangles, and the pictures.
  std::vector<std::vector<TCanvasCall>> Pages;
  int Texts = 0, Measurements = 0;
  std::string PdfFile = (std::filesystem::temp_directory_path() / "vesk_sheets_bench.pdf").string();
};

TFixture& Fixture() {
  static TFixture* f = [] {
    auto* fx = new TFixture;
    if (!CanOpenFile(GetProgramDir() + "Names.dat")) SetProgramDir(GetProgramDir() + "../bin/");
    fx->Character = GeneratedCharacter(4242, SindarinMageLocks);
    MakePriestMage(fx->Character);
    TSheetContext ctx{fx->Character, fx->Pictures};
    ctx.PrintCover = true;
    ctx.Background = "Raised in the chantry.";
    fx->List = PrepareSheets(fx->Sheets, ctx);
    // Record the pages at the printer's size.
    auto sink = MakePdfPageSink(QString::fromStdString(fx->PdfFile), false, kDpi);
    RecordingPageSink recorder;
    sink->BeginDocument("size");
    recorder.width = sink->PageWidth();
    recorder.height = sink->PageHeight();
    sink->EndDocument();
    PrintSheets(recorder, fx->Sheets, fx->Character, fx->List, 1,
                static_cast<int>(fx->List.Pages.size()), false);
    for (const auto& page : recorder.jobs[0].Pages) {
      fx->Pages.push_back(page.Calls);
      for (const auto& call : page.Calls) {
        fx->Texts += call.Kind == TCanvasCall::kText;
        fx->Measurements += call.Kind == TCanvasCall::kMeasure;
      }
    }
    return fx;
  }();
  return *f;
}

void PrintSheetsToPdf() {
  TFixture& f = Fixture();
  auto sink = MakePdfPageSink(QString::fromStdString(f.PdfFile), false, kDpi);
  PrintSheets(*sink, f.Sheets, f.Character, f.List, 1, static_cast<int>(f.List.Pages.size()),
              false);
}

// The same drawing without the sheets: each text drawn once at its final
// size, no measuring.
void DrawFloorToPdf() {
  TFixture& f = Fixture();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(f.PdfFile));
  printer.setResolution(kDpi);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPainter p(&printer);
  p.setRenderHint(QPainter::Antialiasing);
  bool first = true;
  for (const auto& page : f.Pages) {
    if (!first) printer.newPage();
    first = false;
    for (const TCanvasCall& call : page) {
      const QRect r(call.Box.Left, call.Box.Top, call.Box.Width(), call.Box.Height());
      switch (call.Kind) {
        case TCanvasCall::kText: {
          QFont font("Arial");
          font.setPixelSize(std::max(1, std::abs(call.Font.Height)));
          font.setBold(call.Font.Bold);
          p.setFont(font);
          p.drawText(r, QtSheetCanvas::TextFlags(call.Format), QString::fromLatin1(call.Text.c_str()));
          break;
        }
        case TCanvasCall::kLine:
          p.setPen(QPen(Qt::black, std::max(0, call.Pen)));
          p.drawLine(call.Box.Left, call.Box.Top, call.Box.Right, call.Box.Bottom);
          break;
        case TCanvasCall::kRect:
          p.setPen(QPen(Qt::black, std::max(0, call.Pen)));
          p.drawRect(r);
          break;
        case TCanvasCall::kPicture:
          if (const auto* q = dynamic_cast<const QtPicture*>(call.Picture)) p.drawImage(r, q->Image());
          break;
        case TCanvasCall::kArtwork:
          PaintSheetArtwork(p, r, call.Text);
          break;
        default: break;
      }
    }
  }
}

void SheetsPdf(benchmark::State& state) {
  Fixture();
  for (auto _ : state) PrintSheetsToPdf();
  state.counters["pages"] = static_cast<double>(Fixture().Pages.size());
  state.counters["texts"] = Fixture().Texts;
  state.counters["measured"] = Fixture().Measurements;
}
BENCHMARK(SheetsPdf)->Unit(benchmark::kMillisecond);

void BarePdfFloor(benchmark::State& state) {
  Fixture();
  for (auto _ : state) DrawFloorToPdf();
  state.counters["pages"] = static_cast<double>(Fixture().Pages.size());
}
BENCHMARK(BarePdfFloor)->Unit(benchmark::kMillisecond);

// The thread's processor time: the machine may be busy with other work.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SheetsPdfRatio(benchmark::State& state) {
  Fixture();
  PrintSheetsToPdf();
  DrawFloorToPdf();
  double sheets = 0, floor = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    PrintSheetsToPdf();
    const double t1 = ThreadSeconds();
    DrawFloorToPdf();
    const double t2 = ThreadSeconds();
    sheets += t1 - t0;
    floor += t2 - t1;
  }
  state.counters["ratio"] = floor > 0 ? sheets / floor : 0;
}
BENCHMARK(SheetsPdfRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) { return QtBenchmarkMain(argc, argv); }
