// The list of sheet pages of a character, the continuation pages it holds,
// and printing a range of it as one print job.
#pragma once
#include <string>
#include <vector>

#include "platform/PageSink.h"
#include "rules/Pagination.h"
#include "sheets/SheetFillers.h"

struct TSheetList {
  // Sheet numbers (1..11) in print order; positions count from 1.
  std::vector<int> Pages;
  spellarr SkillPages;
  spellarr RitualPages;
  spellarr SpellPages;
  // True when the list ends with the background sheet.
  bool BackgroundPage = false;
};

// Fills the fixed sheets of the character and builds its page list: cover
// (with the option), profile, combat, extra skill pages, priest pages,
// Shek-Pvar pages and the background page when there is a text or a
// picture. The page arrays are also stored in SkillPages, RitualPages and
// SpellPages.
TSheetList PrepareSheets(TSheetSet& sheets, const TSheetContext& context);

// The page of its kind that the continuation sheet at position (1..length)
// shows, computed from the lengths alone; -1 for any other sheet or a
// position outside the list.
int ContinuationPage(const TSheetList& list, int position);
// Refills the continuation sheet at position for its page (other sheets
// are left as they are).
void FillContinuationSheet(TSheetSet& sheets, const TCharacterRecord& character,
                           const TSheetList& list, int position);

// What the window shows while a job runs: the working panel's two labels.
class TPrintProgress {
 public:
  virtual ~TPrintProgress() = default;
  // Shows the panel with what is printed.
  virtual void Begin(const std::string& what) = 0;
  // The page text; the window processes pending events here.
  virtual void Page(const std::string& text) = 0;
  // Hides the panel (also after a failure).
  virtual void End() = 0;
  // Asked after each copy the program prints into a job (after each paper
  // where the copies are not collated, a paper being one copy of itself):
  // true ends the job there, keeping what was printed.
  virtual bool Cancelled() { return false; }
};

// Where a job stands among the jobs that print the same pages (the print
// log's Nr. of copies, a job each): job Job of Jobs. The panel counts the
// copies over all of them.
struct TJobCopies {
  int Job = 1;
  int Jobs = 1;
};

// Prints positions first..last (1-based, inclusive) of the list as one job
// titled "VeskGen - " and the character's name ("VeskGen - EmptySheets" for
// blank sheets, whose continuation sheets are not refilled). One sheet per
// paper in portrait, two side by side in landscape, the first of the range
// always on the left. The copies the sink asks of the program (a PDF file:
// the print dialog's copies) are printed into the job, collated or not as
// the sink says, and last paper first where the sink asks it; the page text
// names the copy where there are several ("Page 2 of 5, copy 3 of 4"), and
// Cancel (the progress) ends the job after the copy it came in. A failure
// aborts the job and is passed on. A range outside the list is cut to it;
// an empty range prints nothing. Returns false when Cancel left copies out.
bool PrintSheets(TPageSink& sink, TSheetSet& sheets, const TCharacterRecord& character,
                 const TSheetList& list, int first, int last, bool empty,
                 TPrintProgress* progress = nullptr, TJobCopies jobs = {});
