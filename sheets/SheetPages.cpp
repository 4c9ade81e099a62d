#include "sheets/SheetPages.h"

#include <algorithm>
#include <cmath>

#include "sheets/DrawSheet.h"

namespace {
int Length(const spellarr& pages) { return static_cast<int>(pages.size()); }

void AddPages(TSheetList& list, int sheet, int count) {
  for (int i = 0; i < count; ++i) list.Pages.push_back(sheet);
}
}  // namespace

TSheetList PrepareSheets(TSheetSet& sheets, const TSheetContext& context) {
  const TCharacterRecord& c = context.Character;
  TSheetList list;
  FillProfileSheets(sheets, context);
  if (context.PrintCover) list.Pages.push_back(1);
  list.Pages.push_back(2);
  list.Pages.push_back(3);

  list.SkillPages = BuildSkillPages(c);
  FillSkillSheets(sheets, c, list.SkillPages);
  if (!list.SkillPages.empty()) AddPages(list, 7, Length(list.SkillPages) - 1);

  list.RitualPages = BuildRitualPages(c);
  if (!list.RitualPages.empty()) {
    FillPriestSheet(sheets, context, list.RitualPages);
    list.Pages.push_back(6);
    AddPages(list, 8, Length(list.RitualPages) - 1);
  }

  list.SpellPages = BuildSpellPages(c);
  if (!list.SpellPages.empty()) {
    FillSpellSheet(sheets, context, list.SpellPages);
    list.Pages.push_back(4);
    AddPages(list, 5, Length(list.SpellPages) - 1);
  }

  bool pictures = false;
  for (int k = 1; k <= 3; ++k) pictures = pictures || !BackgroundPicturePath(context, k).empty();
  if (!context.Background.empty() || pictures) {
    list.Pages.push_back(10);
    list.BackgroundPage = true;
  }
  SkillPages = list.SkillPages;
  RitualPages = list.RitualPages;
  SpellPages = list.SpellPages;
  return list;
}

int ContinuationPage(const TSheetList& list, int position) {
  const int length = static_cast<int>(list.Pages.size());
  if (position < 1 || position > length) return -1;
  const int skills = Length(list.SkillPages), rituals = Length(list.RitualPages),
            spells = Length(list.SpellPages);
  const int base = length - skills - rituals - spells - (list.BackgroundPage ? 1 : 0);
  switch (list.Pages[position - 1]) {
    case 7: return position - base - 1;
    case 8: return position - base - skills - 1;
    case 5: return position - base - skills - rituals - 1;
    default: return -1;
  }
}

void FillContinuationSheet(TSheetSet& sheets, const TCharacterRecord& character,
                           const TSheetList& list, int position) {
  const int page = ContinuationPage(list, position);
  if (page < 0) return;
  switch (list.Pages[position - 1]) {
    case 7: FillExtraSkillSheet(sheets, character, page, list.SkillPages); break;
    case 8: FillExtraPriestSheet(sheets, character, page, list.RitualPages); break;
    case 5: FillExtraSpellSheet(sheets, character, page, list.SpellPages); break;
  }
}

bool PrintSheets(TPageSink& sink, TSheetSet& sheets, const TCharacterRecord& character,
                 const TSheetList& list, int first, int last, bool empty,
                 TPrintProgress* progress, TJobCopies jobs) {
  const int length = static_cast<int>(list.Pages.size());
  first = std::max(first, 1);
  last = std::min(last, length);
  if (first > last) return true;

  // The papers of one copy: one position each in portrait, two side by
  // side in landscape (the pairing starts again with every copy, so the
  // first position of the range is always on the left).
  const bool landscape = sink.Landscape();
  const int perPaper = landscape ? 2 : 1;
  const int papers = (last - first + perPaper) / perPaper;
  // The copies the printer does not make are printed here, into the job.
  const int copies = std::max(sink.Copies(), 1);
  const bool collate = sink.Collate();
  const bool reverse = sink.Reverse();
  // The copies are counted over the jobs of the same pages.
  const long long jobCount = std::max(jobs.Jobs, 1);
  const long long allCopies = jobCount * copies;
  const long long copiesBefore = (std::clamp<long long>(jobs.Job, 1, jobCount) - 1) * copies;
  auto pageText = [&](int n, int copy) {
    std::string text = "Page " + std::to_string(n) + " of " + std::to_string(last);
    if (allCopies > 1)
      text += ", copy " + std::to_string(copiesBefore + copy) + " of " + std::to_string(allCopies);
    return text;
  };

  const std::string name = empty ? "EmptySheets" : character.Name.str();
  // The panel is hidden and the job aborted whatever ends the printing.
  struct TJob {
    TPageSink& sink;
    TPrintProgress* progress;
    bool begun = false, done = false;
    ~TJob() {
      if (begun && !done) sink.Abort();
      if (progress) progress->End();
    }
  } job{sink, progress};
  if (progress) {
    progress->Begin("Printing " + name);
    progress->Page(pageText(first, 1));
  }
  sink.BeginDocument("VeskGen - " + name);
  job.begun = true;

  auto drawPosition = [&](int n, int copy, int left, int right) {
    if (progress) progress->Page(pageText(n, copy));
    // A continuation sheet shows its own page, in whatever order the
    // papers come.
    if (!empty) FillContinuationSheet(sheets, character, list, n);
    DrawSheet(sheets.Sheet(list.Pages[n - 1]), sink.Canvas(), left, 0, right, sink.PageHeight());
  };
  const int total = papers * copies;
  bool whole = true;
  for (int i = 0; i < total; ++i) {
    int paper = collate ? i % papers : i / copies;
    const int copy = 1 + (collate ? i / papers : i % copies);
    if (reverse) paper = papers - 1 - paper;
    const int n = first + paper * perPaper;
    const int width = sink.PageWidth();
    if (!landscape) {
      drawPosition(n, copy, 0, width);
    } else {
      const int half = static_cast<int>(std::nearbyint(width / 2.0));
      drawPosition(n, copy, 0, half);
      if (n < last) drawPosition(n + 1, copy, half, width);
    }
    if (i + 1 == total) break;
    // Cancel ends the job after the copy it came in: after the whole range
    // where collated, else after the paper (each paper is its copies in a
    // row). What was printed is kept.
    const bool copyEnds = copies > 1 && (!collate || (i + 1) % papers == 0);
    if (copyEnds && progress && progress->Cancelled()) {
      whole = false;
      break;
    }
    sink.NewPage();
  }
  sink.EndDocument();
  job.done = true;
  return whole;
}
