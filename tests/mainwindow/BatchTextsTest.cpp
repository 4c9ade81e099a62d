// The texts of batch generation and of the Search tab, without widgets.
#include <gtest/gtest.h>

#include <cstring>

#include "GlobalsGuard.h"
#include "mainwindow/batch/BatchTexts.h"
#include "mainwindow/search/SearchRows.h"
#include "model/Random.h"
#include "model/Regional.h"
#include "rules/OccupationLists.h"
#include "rules/OccupationTables.h"

namespace {
// Every byte is zero, padding included, which these tests treat as a record with no field locked;
// memcmp elsewhere compares such records whole.
TCharacterRecord NoLocks() {
  TCharacterRecord r;
  std::memset(&r, 0, sizeof r);
  return r;
}
}  // namespace

TEST(BatchTexts, SummaryListsTheAddonFileThenTheLocks) {
  EXPECT_EQ(BatchSummaryLines("Addon.add", false, "", NoLocks()),
            std::vector<std::string>{"Using Addon File:\tAddon.add"});
  TCharacterRecord locks = NoLocks();
  locks.Race = 1;
  locks.Sex = 2;
  locks.Culture = 3;
  locks.Deity = 1;
  // With the flag set and a name given, seven lines result: the add-on line, the heading, the
  // name, then one line for each of the four locked fields.
  const std::vector<std::string> lines = BatchSummaryLines("Addon.add", true, "Jo", locks);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Locked Fields:");
  EXPECT_EQ(lines[2], "Player Name:  \tJo");
  EXPECT_EQ(lines[3], "Race:       \tHuman");
  EXPECT_EQ(lines[4], "Sex:          \tFemale");
  EXPECT_EQ(lines[5], "Culture:    \tFeudal");
  // Only the label and its tab are checked for the deity line, not the deity's name.
  EXPECT_EQ(lines[6].substr(0, 17), "Deity:          \t");
}

TEST(BatchTexts, MemoHeightRoundsHalfToEven) {
  EXPECT_EQ(SummaryMemoHeight(1, -11), 28);  // 27.5
  EXPECT_EQ(SummaryMemoHeight(3, -11), 55);
  // Rounding half away from zero would give 33 here; the expected 32 is the even neighbour.
  EXPECT_EQ(SummaryMemoHeight(1, 13), 32);  // 32.5
}

TEST(BatchTexts, PercentCaptionDurationsAndRate) {
  // The eighths hit halves: 12.5 gives 12 and 62.5 gives 62, while 37.5 gives 38, each time the
  // even neighbour.
  EXPECT_EQ(GeneratingCaption(1, 8), "Generating  12%");
  EXPECT_EQ(GeneratingCaption(5, 8), "Generating  62%");  // 62.5
  EXPECT_EQ(GeneratingCaption(3, 8), "Generating  38%");
  EXPECT_EQ(GeneratingCaption(1, 1), "Generating  100%");
  // A total of zero gives 0 rather than dividing by it.
  EXPECT_EQ(BatchPercent(3, 0), 0);
  EXPECT_EQ(DurationText(0), "00:00:00");
  // 3723.9 seconds is 1 h 2 min 3.9 s; the fraction is dropped, so the seconds read 03, not 04.
  EXPECT_EQ(DurationText(3723.9), "01:02:03");
  EXPECT_EQ(DurationText(25 * 3600 + 61), "25:01:01");  // no wrap after a day
  EXPECT_EQ(DurationText(-5), "00:00:00");
  // The settings are restored at the end by hand; the EXPECTs in between do not abort the test, so
  // the restore still runs when one fails.
  TRegionalSettings saved = RegionalSettings;
  RegionalSettings.TimeSeparator = '.';
  RegionalSettings.DecimalSeparator = ',';
  // 86401 seconds is one second past a day, shown with the '.' separator.
  EXPECT_EQ(TimeOfDayText(23 * 3600 + 59 * 60 + 59 + 2), "00.00.01");  // past midnight
  TBatchStatus s;
  s.Count = 7;
  // With no whole second yet, the count stands in for the rate; from then on the rate shows with
  // the ',' decimal separator.
  EXPECT_EQ(CharsSecText(s), "7");  // less than a second
  s.WholeSeconds = 2;
  s.Rate = 3.5;
  EXPECT_EQ(CharsSecText(s), "3,5");
  RegionalSettings = saved;
  // This runs with the restored settings.
  EXPECT_EQ(DiskFreeText(1234567), "1,234,567 bytes.");
}

TEST(SearchRows, RacesOfferTheirCulturesAndOccupations) {
  ASSERT_EQ(SearchRaceItems().size(), 8u);
  EXPECT_EQ(SearchRaceItems()[2], "Khuzdul (dwarf)");
  EXPECT_EQ(CulturesOfRace("Khuzdul (dwarf)").Cultures, std::vector<std::string>{"Khuzdul"});
  EXPECT_EQ(CulturesOfRace("Khuzdul (dwarf)").FirstCulture, 7);
  EXPECT_EQ(CulturesOfRace("Sindarin (elf/sidhe)").FirstCulture, 6);
  EXPECT_EQ(CulturesOfRace("Gargu-Hyeka (common or brown orc)").Cultures,
            std::vector<std::string>{"Tribal"});
  EXPECT_EQ(CulturesOfRace("Human").Cultures.size(), 4u);
  EXPECT_EQ(CulturesOfRace("Human").FirstCulture, 3);
  // A combined name such as "Feudal/Imperial" maps to no single code, giving 0.
  const std::pair<const char*, int> codes[] = {{"Tribal", 1}, {"Viking", 2},   {"Feudal", 3},
                                               {"Imperial", 5}, {"Sindarin", 6}, {"Khuzdul", 7},
                                               {"Feudal/Imperial", 0}};
  for (const auto& [text, code] : codes) EXPECT_EQ(SearchCultureCode(text), code) << text;
}

TEST(SearchRows, TheChoiceBecomesTheLockRecord) {
  // SavedGlobals restores the globals changed here, RandomState among them.
  SavedGlobals saved;
  RandomState = 99;
  TCharacterRecord locks = NoLocks();
  locks.Morality = 5;  // anything else is cleared
  TSearchCriteria choice;
  choice.Race = 1;
  choice.Sex = 2;
  choice.Culture = 3;
  // The occupation is the first one in the list for culture 3, so it belongs to the chosen
  // culture.
  choice.Occupation = OccupationCode(OccupationList(3)[0]);
  LockSearchChoice(choice, locks);
  EXPECT_EQ(locks.Race, 1);
  EXPECT_EQ(locks.Sex, 2);
  EXPECT_EQ(locks.Culture, 3);
  EXPECT_EQ(locks.Deity, 0);  // "Any God" leaves the deity free
  EXPECT_EQ(locks.Occupation, choice.Occupation);
  // The social class is derived from the occupation and culture, not copied from the choice.
  EXPECT_EQ(locks.SocialClassRoll, ClassOfOccupation(choice.Occupation, 3));
  EXPECT_GE(locks.Locale, 1);
  EXPECT_EQ(locks.Morality, 0);
  EXPECT_NE(RandomState, 99u);  // one d100 for the upbringing
}

TEST(SearchRows, TheCountTellsTheFoldersThatCouldNotBeRead) {
  struct Case {
    qsizetype results;
    int64_t unreadable;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {12, 0, "12"},
      {3, 1, "3  (1 folder could not be read)"},
      {0, 40, "0  (40 folders could not be read)"},
  };
  // Zero unreadable folders adds nothing; one takes "folder" and more take "folders".
  for (const Case& k : cases) EXPECT_EQ(SearchCountText(k.results, k.unreadable), k.text);
}

TEST(SearchRows, TheDeleteQuestionCountsTheCharacters) {
  // One character reads "this character"; more read "these N characters".
  EXPECT_EQ(DeleteQuestion(1), "Do you really want to delete this character from disk?");
  EXPECT_EQ(DeleteQuestion(3), "Do you really want to delete these 3 characters from disk?");
}
