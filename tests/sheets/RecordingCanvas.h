// A canvas and a page sink that record what is drawn, with a simple text
// metric: every character is half the font's pixel size wide, a line is the
// pixel size high, and word wrapping breaks at blanks.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/PageSink.h"

// One recorded call. Font and Pen hold the canvas state at the moment of the call. Extra is set
// only for round rectangles. Picture points at the caller's picture without owning it, so it is
// only valid while that picture lives.
struct TCanvasCall {
  enum TKind { kText, kMeasure, kRect, kRoundRect, kEllipse, kLine, kPicture, kArtwork };
  TKind Kind;
  TCanvasRect Box;
  std::string Text;  // text, artwork name
  TCanvasFont Font;
  TTextFormat Format;
  int Pen = 0;
  int Extra = 0;  // corner diameter
  const TPicture* Picture = nullptr;
};

// Appends every drawing and measuring call to calls, in the order made. SetFont and SetPenWidth
// record nothing; their values are copied into each later record instead.
class RecordingCanvas : public TSheetCanvas {
 public:
  std::vector<TCanvasCall> calls;
  TCanvasFont font;
  int pen = 0;

  // Font heights may be negative or zero, so the absolute value is taken and floored at 1: -12
  // gives 12, and 0 gives 1.
  static int PixelSize(int height) { return std::max(1, std::abs(height)); }
  // Lines of the text as wrapped into width.
  static std::vector<std::string> Lines(const std::string& text, int width, int charWidth,
                                        bool wrap) {
    std::vector<std::string> lines;
    std::string current;
    std::string word;
    // Adds the pending word to the current line. Only when wrapping, and the line already has
    // text, does overflow start a new line. A single word wider than width therefore stays whole
    // on its own line.
    auto flushWord = [&] {
      if (word.empty()) return;
      const std::string joined = current.empty() ? word : current + " " + word;
      if (wrap && !current.empty() && static_cast<int>(joined.size()) * charWidth > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = joined;
      }
      word.clear();
    };
    for (char ch : text) {
      // Carriage returns are dropped, so a CRLF pair breaks the line once.
      if (ch == '\r') continue;
      if (ch == '\n') {
        flushWord();
        lines.push_back(current);
        current.clear();
      } else if (ch == ' ' && wrap) {
        flushWord();
      } else {
        word += ch;
      }
    }
    flushWord();
    // The last line is always pushed: empty text yields one empty line, and a trailing newline
    // yields an extra empty line.
    lines.push_back(current);
    return lines;
  }

  void SetFont(const TCanvasFont& f) override { font = f; }
  TCanvasRect MeasureText(const TCanvasRect& rect, const TTextFormat& format,
                          std::string_view text) override {
    const int px = PixelSize(font.Height);
    // A pixel size of 1 still gives width 1 per character.
    const int cw = std::max(1, px / 2);
    const auto lines = Lines(std::string(text), rect.Width(), cw, format.WordWrap);
    std::size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.size());
    // Example: height -20 gives px 20 and cw 10. "hello world" in width 60 with wrap becomes
    // "hello" and "world" (11×10 = 110 > 60), so the result is 50 wide and 40 high.
    const int w = static_cast<int>(widest) * cw;
    const int h = static_cast<int>(lines.size()) * px;
    calls.push_back({TCanvasCall::kMeasure, rect, std::string(text), font, format, pen});
    // The measured box keeps the rectangle's top-left corner and ignores its right and bottom.
    return {rect.Left, rect.Top, rect.Left + w, rect.Top + h};
  }
  void DrawText(const TCanvasRect& rect, const TTextFormat& format,
                std::string_view text) override {
    calls.push_back({TCanvasCall::kText, rect, std::string(text), font, format, pen});
  }
  void SetPenWidth(int width) override { pen = width; }
  void Rectangle(const TCanvasRect& r) override {
    calls.push_back({TCanvasCall::kRect, r, "", font, {}, pen});
  }
  void RoundRect(const TCanvasRect& r, int d) override {
    calls.push_back({TCanvasCall::kRoundRect, r, "", font, {}, pen, d});
  }
  void Ellipse(const TCanvasRect& r) override {
    calls.push_back({TCanvasCall::kEllipse, r, "", font, {}, pen});
  }
  void Line(int x1, int y1, int x2, int y2) override {
    calls.push_back({TCanvasCall::kLine, {x1, y1, x2, y2}, "", font, {}, pen});
  }
  void StretchPicture(const TCanvasRect& r, const TPicture& picture) override {
    // Only the address is stored; the caller must keep the picture alive while the records are
    // read.
    calls.push_back({TCanvasCall::kPicture, r, "", font, {}, pen, 0, &picture});
  }
  void DrawArtwork(const TCanvasRect& r, std::string_view name) override {
    calls.push_back({TCanvasCall::kArtwork, r, std::string(name), font, {}, pen});
  }

  // Returns copies of the matching calls, in drawing order.
  std::vector<TCanvasCall> Of(TCanvasCall::TKind kind) const {
    std::vector<TCanvasCall> out;
    for (const auto& c : calls)
      if (c.Kind == kind) out.push_back(c);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.Kind == TCanvasCall::kText) out.push_back(c.Text);
    return out;
  }
};

// A picture of a given size for the tests.
class TestPicture : public TPicture {
 public:
  TestPicture(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  int w_, h_;
};

// Records jobs and pages; each page keeps the texts drawn on it.
class RecordingPageSink : public TPageSink {
 public:
  // Holds every call made on the page, not only the texts.
  struct TPageRecord {
    std::vector<TCanvasCall> Calls;
  };
  struct TJobRecord {
    std::string Title;
    std::vector<TPageRecord> Pages;
    bool Ended = false, Aborted = false;
  };
  int width = 2110, height = 2980;
  bool landscape = false;
  int copies = 1;  // the copies the program prints into each job
  bool collate = true;
  bool reverse = false;  // the program puts the papers last first
  std::vector<TJobRecord> jobs;
  // NewPage opens page Pages.size() + 2. Example: failOnPage 2 throws on the first NewPage. The
  // throw comes before FlushPage, so the page in progress is not recorded.
  int failOnPage = 0;  // NewPage throws before this page number (0: never)

  void BeginDocument(const std::string& title) override {
    // Every other member uses jobs.back(), so BeginDocument must come first. Clearing the canvas
    // keeps earlier drawing out of the new job's first page.
    jobs.push_back({title, {}});
    canvas_.calls.clear();
  }
  void NewPage() override {
    if (failOnPage && static_cast<int>(jobs.back().Pages.size()) + 2 == failOnPage)
      throw std::runtime_error("printer out of paper");
    FlushPage();
  }
  void EndDocument() override {
    // A finished job has one page more than the NewPage calls it received.
    FlushPage();
    jobs.back().Ended = true;
  }
  // Abort does not flush, so the page in progress never reaches Pages.
  void Abort() override { jobs.back().Aborted = true; }
  int PageWidth() const override { return width; }
  int PageHeight() const override { return height; }
  bool Landscape() const override { return landscape; }
  int Copies() const override { return copies; }
  bool Collate() const override { return collate; }
  bool Reverse() const override { return reverse; }
  TSheetCanvas& Canvas() override { return canvas_; }

 private:
  void FlushPage() {
    jobs.back().Pages.push_back({canvas_.calls});
    canvas_.calls.clear();
  }
  RecordingCanvas canvas_;
};

// A printer the window owns; its jobs are kept when the window lets it go.
class KeptSink : public RecordingPageSink {
 public:
  // The referenced vector must outlive the sink; the destructor appends copies of all jobs to it.
  explicit KeptSink(std::vector<TJobRecord>& out) : out_(out) {}
  ~KeptSink() override {
    for (auto& job : jobs) out_.push_back(job);
  }

 private:
  std::vector<TJobRecord>& out_;
};
