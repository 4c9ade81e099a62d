// The page list of a character, the page each continuation sheet shows,
// and print jobs on a recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "GlobalsGuard.h"
#include "RecordingCanvas.h"
#include "sheets/SheetPages.h"

namespace {
class NoPictures : public TSheetPictures {
 public:
  TPictureRef GuildEmblem(int) override { return nullptr; }
  TPictureRef DeitySymbol(int) override { return nullptr; }
  TPictureRef ConvocationSymbol(int) override { return nullptr; }
  TPictureRef LoadPicture(const std::string&) override { return nullptr; }
};

// Pages whose page k holds one entry of number `number` with skill base
// 10 + k, so a drawn page tells which page it shows.
spellarr Pages(int count, uint16_t number) {
  spellarr pages;
  for (int k = 0; k < count; ++k)
    pages.push_back({{number, static_cast<uint8_t>(10 + k), 50, 1}});
  return pages;
}

// The list PrepareSheets makes for these page counts.
TSheetList ListOf(bool cover, int skills, int rituals, int spells, bool background) {
  TSheetList list;
  if (cover) list.Pages.push_back(1);
  list.Pages.push_back(2);
  list.Pages.push_back(3);
  for (int i = 1; i < skills; ++i) list.Pages.push_back(7);
  if (rituals) list.Pages.push_back(6);
  for (int i = 1; i < rituals; ++i) list.Pages.push_back(8);
  if (spells) list.Pages.push_back(4);
  for (int i = 1; i < spells; ++i) list.Pages.push_back(5);
  if (background) list.Pages.push_back(10);
  list.BackgroundPage = background;
  list.SkillPages = Pages(skills, 1);
  list.RitualPages = Pages(rituals, 1);
  list.SpellPages = Pages(spells, 1);
  return list;
}

class SheetPages : public DefaultGlobalsTest {
 protected:
  void SetUp() override {
    DefaultGlobalsTest::SetUp();
    std::memset(&c, 0, sizeof c);
    for (auto& w : c.Weapons) w.Weapon = 255;
    for (auto& a : c.Armour) a.Piece = 255;
    c.Name = "Aldric";
    c.Edition = 2;
  }
  TSheetContext Context() {
    TSheetContext ctx{c, pictures};
    return ctx;
  }
  // The texts drawn on a recorded page.
  static std::vector<std::string> TextsOf(const RecordingPageSink::TPageRecord& page) {
    std::vector<std::string> texts;
    for (const auto& call : page.Calls)
      if (call.Kind == TCanvasCall::kText) texts.push_back(call.Text);
    return texts;
  }
  static bool Shows(const RecordingPageSink::TPageRecord& page, const std::string& text) {
    const auto texts = TextsOf(page);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  TCharacterRecord c;
  NoPictures pictures;
  TSheetSet sheets;
};

TEST_F(SheetPages, TheListOfACharacter) {
  // 2 skill pages (11 physical skills), 3 spell pages (31 + 35 + 1 spells),
  // a background text, the cover option on.
  for (int n = 1; n <= 11; ++n) c.Skill(n).SkillBase = 10;
  for (int n = 1; n <= 67; ++n) c.Spell(n).SkillBase = 10;
  TSheetContext ctx = Context();
  ctx.PrintCover = true;
  ctx.Background = "Born in a storm.";
  const TSheetList list = PrepareSheets(sheets, ctx);
  EXPECT_EQ(list.Pages, (std::vector<int>{1, 2, 3, 7, 4, 5, 5, 10}));
  EXPECT_TRUE(list.BackgroundPage);
  EXPECT_EQ(ContinuationPage(list, 4), 1);
  EXPECT_EQ(ContinuationPage(list, 6), 1);
  EXPECT_EQ(ContinuationPage(list, 7), 2);
  EXPECT_EQ(ContinuationPage(list, 5), -1);
  EXPECT_EQ(ContinuationPage(list, 9), -1);
  // The page arrays are the program's too.
  EXPECT_EQ(SpellPages.size(), 3u);

  ctx.PrintCover = false;
  ctx.Background.clear();
  for (int n = 1; n <= 67; ++n) c.Spell(n).SkillBase = 0;
  for (int n = 1; n <= 31; ++n) c.Spell(n).SkillBase = 10;
  const TSheetList plain = PrepareSheets(sheets, ctx);
  EXPECT_EQ(plain.Pages, (std::vector<int>{2, 3, 7, 4}));
  EXPECT_FALSE(plain.BackgroundPage);

  // No skills, spells or incantations: profile and combat only.
  std::memset(c.Skills, 0, sizeof c.Skills);
  std::memset(c.Spells, 0, sizeof c.Spells);
  EXPECT_EQ(PrepareSheets(sheets, ctx).Pages, (std::vector<int>{2, 3}));
}

TEST_F(SheetPages, ThePositionFormulaAgreesWithCountingOverAGridOfLengths) {
  for (int cover = 0; cover < 2; ++cover)
    for (int skills = 0; skills <= 3; ++skills)
      for (int rituals = 0; rituals <= 3; ++rituals)
        for (int spells = 0; spells <= 3; ++spells)
          for (int background = 0; background < 2; ++background) {
            const TSheetList list = ListOf(cover, skills, rituals, spells, background);
            int seen7 = 0, seen8 = 0, seen5 = 0;
            for (int p = 1; p <= static_cast<int>(list.Pages.size()); ++p) {
              const int sheet = list.Pages[p - 1];
              const int expected = sheet == 7   ? ++seen7
                                   : sheet == 8 ? ++seen8
                                   : sheet == 5 ? ++seen5
                                                : -1;
              EXPECT_EQ(ContinuationPage(list, p), expected)
                  << cover << skills << rituals << spells << background << " at " << p;
            }
          }
}

TEST_F(SheetPages, PortraitPrintsOneSheetPerPaperInOneJob) {
  const TSheetList list = ListOf(false, 3, 0, 0, false);
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 1, 4, false);
  ASSERT_EQ(sink.jobs.size(), 1u);
  EXPECT_EQ(sink.jobs[0].Title, "VeskGen - Aldric");
  EXPECT_TRUE(sink.jobs[0].Ended);
  ASSERT_EQ(sink.jobs[0].Pages.size(), 4u);
  // Positions 3 and 4 are the first two extra skill pages.
  EXPECT_TRUE(Shows(sink.jobs[0].Pages[2], "11"));
  EXPECT_TRUE(Shows(sink.jobs[0].Pages[3], "12"));
}

TEST_F(SheetPages, ARangeOfContinuationSheetsShowsTheirOwnPages) {
  const TSheetList list = ListOf(true, 3, 0, 0, false);  // 1 2 3 7 7
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 4, 5, false);
  ASSERT_EQ(sink.jobs[0].Pages.size(), 2u);
  EXPECT_TRUE(Shows(sink.jobs[0].Pages[0], "11"));
  EXPECT_TRUE(Shows(sink.jobs[0].Pages[1], "12"));
  // From the second alone: skill page 2.
  RecordingPageSink second;
  PrintSheets(second, sheets, c, list, 5, 5, false);
  EXPECT_TRUE(Shows(second.jobs[0].Pages[0], "12"));
}

TEST_F(SheetPages, LandscapePutsTwoSheetsOnAPaperStartingOnTheLeft) {
  const TSheetList list = ListOf(false, 1, 0, 0, true);  // 2 3 10
  RecordingPageSink sink;
  sink.landscape = true;
  sink.width = 2000;
  sink.height = 1400;
  PrintSheets(sink, sheets, c, list, 1, 3, false);
  ASSERT_EQ(sink.jobs[0].Pages.size(), 2u);
  // The page frames of each sheet come first: the first paper holds two,
  // one in each half; the second one on the left half.
  auto frameLefts = [](const RecordingPageSink::TPageRecord& page) {
    std::vector<int> lefts;
    for (const auto& call : page.Calls)
      if (call.Kind == TCanvasCall::kRect && call.Pen == 1 && call.Box.Top == 8)
        lefts.push_back(call.Box.Left);
    return lefts;
  };
  EXPECT_EQ(frameLefts(sink.jobs[0].Pages[0]), (std::vector<int>{8, 1008}));
  EXPECT_EQ(frameLefts(sink.jobs[0].Pages[1]), (std::vector<int>{8}));

  // A range starting on an even position still starts on the left.
  RecordingPageSink again;
  again.landscape = true;
  again.width = 2000;
  again.height = 1400;
  PrintSheets(again, sheets, c, list, 2, 3, false);
  ASSERT_EQ(again.jobs[0].Pages.size(), 1u);
  EXPECT_EQ(frameLefts(again.jobs[0].Pages[0]), (std::vector<int>{8, 1008}));
}

// Copies the printer does not make are printed into the one job: the
// papers of the range again and again (collated) or each paper that many
// times, last paper first when reversed; in landscape every copy starts its
// pairing on the left, and each continuation sheet shows its own page in
// every copy.
TEST_F(SheetPages, CopiesThePrinterDoesNotMakeArePrintedIntoTheJob) {
  const TSheetList list = ListOf(false, 3, 0, 0, false);  // 2 3 7 7
  // A paper as the skill pages it shows and the sheets on it.
  auto paper = [](const RecordingPageSink::TPageRecord& page) {
    std::string text;
    for (const char* skillPage : {"11", "12"})
      if (Shows(page, skillPage)) text += skillPage;
    int frames = 0;
    for (const auto& call : page.Calls)
      frames += call.Kind == TCanvasCall::kRect && call.Pen == 1 && call.Box.Top == 8 &&
                (call.Box.Left == 8 || call.Box.Left == 1008);
    return text + "/" + std::to_string(frames);
  };
  struct Case {
    bool landscape, collate, reverse;
    int copies;
    std::vector<std::string> papers;
  };
  for (const Case& k : {
           Case{false, true, false, 1, {"/1", "11/1", "12/1"}},
           Case{false, true, false, 2, {"/1", "11/1", "12/1", "/1", "11/1", "12/1"}},
           Case{false, false, false, 2, {"/1", "/1", "11/1", "11/1", "12/1", "12/1"}},
           Case{true, true, false, 3, {"11/2", "12/1", "11/2", "12/1", "11/2", "12/1"}},
           Case{true, false, false, 2, {"11/2", "11/2", "12/1", "12/1"}},
           Case{false, true, true, 2, {"12/1", "11/1", "/1", "12/1", "11/1", "/1"}},
           Case{true, false, true, 2, {"12/1", "12/1", "11/2", "11/2"}},
       }) {
    SCOPED_TRACE(testing::Message() << (k.landscape ? "landscape" : "portrait") << ", "
                                    << k.copies << (k.collate ? " collated" : " uncollated")
                                    << (k.reverse ? ", reversed" : ""));
    RecordingPageSink sink;
    sink.landscape = k.landscape;
    sink.width = k.landscape ? 2000 : 1000;  // a sheet's frame at 8, 8 (1008 on the right)
    sink.height = 1400;
    sink.copies = k.copies;
    sink.collate = k.collate;
    sink.reverse = k.reverse;
    PrintSheets(sink, sheets, c, list, 2, 4, false);
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_TRUE(sink.jobs[0].Ended);
    std::vector<std::string> papers;
    for (const auto& page : sink.jobs[0].Pages) papers.push_back(paper(page));
    EXPECT_EQ(papers, k.papers);
  }
}

TEST_F(SheetPages, BlankSheetsAreNotRefilled) {
  const TSheetList list = ListOf(false, 2, 0, 0, false);
  sheets.Sheet7.SetText("PhySB1", "blank?");
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 3, 3, true);
  EXPECT_EQ(sink.jobs[0].Title, "VeskGen - EmptySheets");
  EXPECT_TRUE(Shows(sink.jobs[0].Pages[0], "blank?"));
}

class Progress : public TPrintProgress {
 public:
  void Begin(const std::string& what) override { log.push_back("begin " + what); }
  void Page(const std::string& text) override { log.push_back(text); }
  void End() override { log.push_back("end"); }
  std::vector<std::string> log;
};

TEST_F(SheetPages, ProgressAndFailures) {
  const TSheetList list = ListOf(false, 1, 0, 0, false);
  Progress progress;
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 1, 2, false, &progress);
  EXPECT_EQ(progress.log, (std::vector<std::string>{"begin Printing Aldric", "Page 1 of 2",
                                                    "Page 1 of 2", "Page 2 of 2", "end"}));
  // A printer failure aborts the job, hides the panel and is passed on.
  Progress failed;
  RecordingPageSink broken;
  broken.failOnPage = 2;
  EXPECT_THROW(PrintSheets(broken, sheets, c, list, 1, 2, false, &failed), std::runtime_error);
  EXPECT_TRUE(broken.jobs[0].Aborted);
  EXPECT_FALSE(broken.jobs[0].Ended);
  EXPECT_EQ(failed.log.back(), "end");
}

// Cancel, asked after every copy the program prints into a job, ends the
// job after the copy it came in, keeping the copies printed; uncollated,
// each paper is a copy of its own. A single copy, or Cancel in the last
// copy, leaves nothing out.
TEST_F(SheetPages, CancelEndsAJobAfterTheCopyItCameIn) {
  const TSheetList list = ListOf(false, 2, 0, 0, false);  // 2 3 7: three papers
  class Cancelling : public Progress {
   public:
    explicit Cancelling(int atPage) : atPage_(atPage) {}
    // The page texts after the first one are the papers drawn.
    bool Cancelled() override { return static_cast<int>(log.size()) - 2 >= atPage_; }

   private:
    int atPage_;
  };
  struct Case {
    int copies;
    bool collate;
    int cancelAtPaper;  // Cancel comes while this paper of the job is drawn
    std::size_t papers;
    bool whole;
  };
  for (const Case& k : {Case{3, true, 4, 6, false}, Case{3, true, 3, 3, false},
                        Case{3, true, 1, 3, false}, Case{3, true, 7, 9, true},
                        Case{3, false, 2, 2, false}, Case{3, false, 8, 8, false},
                        Case{3, false, 9, 9, true}, Case{1, true, 1, 3, true}}) {
    SCOPED_TRACE(testing::Message() << k.copies << (k.collate ? " collated" : " uncollated")
                                    << ", Cancel at paper " << k.cancelAtPaper);
    RecordingPageSink sink;
    sink.copies = k.copies;
    sink.collate = k.collate;
    Cancelling progress(k.cancelAtPaper);
    EXPECT_EQ(PrintSheets(sink, sheets, c, list, 1, 3, false, &progress), k.whole);
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_TRUE(sink.jobs[0].Ended);
    EXPECT_FALSE(sink.jobs[0].Aborted);
    EXPECT_EQ(sink.jobs[0].Pages.size(), k.papers);
    EXPECT_EQ(progress.log.back(), "end");
  }
}

// Where there are several copies the page text names the copy, counted over
// the jobs of the same pages; a single copy keeps the bare page text.
TEST_F(SheetPages, ThePageTextNamesTheCopyWhereThereAreSeveral) {
  const TSheetList list = ListOf(false, 1, 0, 0, false);  // 2 3
  struct Case {
    int copies;
    bool collate;
    TJobCopies jobs;
    std::vector<std::string> texts;
  };
  for (const Case& k : {
           Case{1, true, {1, 1}, {"Page 1 of 2", "Page 1 of 2", "Page 2 of 2"}},
           Case{1, true, {2, 3}, {"Page 1 of 2, copy 2 of 3", "Page 1 of 2, copy 2 of 3",
                                  "Page 2 of 2, copy 2 of 3"}},
           Case{2, true, {2, 2}, {"Page 1 of 2, copy 3 of 4", "Page 1 of 2, copy 3 of 4",
                                  "Page 2 of 2, copy 3 of 4", "Page 1 of 2, copy 4 of 4",
                                  "Page 2 of 2, copy 4 of 4"}},
           Case{2, false, {1, 1}, {"Page 1 of 2, copy 1 of 2", "Page 1 of 2, copy 1 of 2",
                                   "Page 1 of 2, copy 2 of 2", "Page 2 of 2, copy 1 of 2",
                                   "Page 2 of 2, copy 2 of 2"}},
       }) {
    SCOPED_TRACE(testing::Message() << k.copies << (k.collate ? " collated" : " uncollated")
                                    << ", job " << k.jobs.Job << " of " << k.jobs.Jobs);
    RecordingPageSink sink;
    sink.copies = k.copies;
    sink.collate = k.collate;
    Progress progress;
    PrintSheets(sink, sheets, c, list, 1, 2, false, &progress, k.jobs);
    std::vector<std::string> texts(progress.log.begin() + 1, progress.log.end() - 1);
    EXPECT_EQ(texts, k.texts);
  }
}

TEST_F(SheetPages, RangesOutsideTheListAreCutToIt) {
  const TSheetList list = ListOf(false, 1, 0, 0, false);
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 0, 9, false);
  ASSERT_EQ(sink.jobs.size(), 1u);
  EXPECT_EQ(sink.jobs[0].Pages.size(), 2u);
  RecordingPageSink none;
  PrintSheets(none, sheets, c, list, 3, 2, false);
  EXPECT_TRUE(none.jobs.empty());
}
}  // namespace
