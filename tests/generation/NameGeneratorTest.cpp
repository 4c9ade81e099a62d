/*
 * Tests reading name files into fragment lists and drawing names from them. ParseNameFile fills a
 * TNameFragmentLists from text. LoadNameFile reads a file into the global NameFragments and
 * reports missing, unreadable, oversized or incomplete files through messages that
 * CapturedMessages collects. GenerateName(race, sex) joins a begin fragment, a middle, sometimes a
 * second middle, and an end, drawing from RandomState. The name tests start from a small
 * Human-only fixture and pin names and draw counts from fixed states.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "generation/NameGenerator.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/Random.h"

namespace {

// Puts the given ending after every line, the last included, so a test can feed CRLF or LF text.
std::string Lines(const std::vector<std::string>& lines, const char* eol = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + eol;
  return out;
}

// A small name file: Human male lists B = Al Be Ce De, M = ra ri ro,
// E = n th d s x; the other Human lists hold one fragment each.
std::vector<std::string> HumanFixture() {
  return {"[START Human]",
          "[BEGIN MaleBegin]",
          "Al",
          "Be",
          "Ce",
          "De",
          "[END MaleBegin]",
          "[BEGIN MaleMiddle]",
          "ra",
          "ri",
          "ro",
          "[END MaleMiddle]",
          "[BEGIN MaleEnd]",
          "n",
          "th",
          "d",
          "s",
          "x",
          "[END MaleEnd]",
          "[BEGIN FemaleBegin]",
          "Ma",
          "[END FemaleBegin]",
          "[BEGIN FemaleMiddle]",
          "ri",
          "[END FemaleMiddle]",
          "[BEGIN FemaleEnd]",
          "a",
          "[END FemaleEnd]",
          "[END Human]"};
}

// Unlike StateAfter, this leaves RandomState at the result. It counts on each draw advancing the
// state once, whatever its bound.
uint32_t StateAfterDraws(uint32_t state, int draws) {
  RandomState = state;
  for (int i = 0; i < draws; ++i) RandomBelow(1);
  return RandomState;
}

class NameGeneratorTest : public GuardedGlobalsTest {
 protected:
  // Each name test starts with NameFragments holding only the fixture's Human lists.
  void SetUp() override { ParseNameFile(Lines(HumanFixture()), NameFragments); }
};

}  // namespace

TEST_F(NameGeneratorTest, GoldenNamesFromFixedStates) {
  struct {
    uint32_t state;
    const char* name;
    int draws;
  } cases[] = {{0, "Alran", 4}, {12345, "Berarid", 5}, {1000000, "Cerid", -1}};
  for (auto c : cases) {
    RandomState = c.state;
    EXPECT_EQ(GenerateName(1, 1), c.name) << c.state;
    if (c.draws > 0) {
      // Read before StateAfterDraws, which overwrites RandomState.
      uint32_t after = RandomState;
      EXPECT_EQ(after, StateAfterDraws(c.state, c.draws)) << c.state;
    }
  }
}

TEST_F(NameGeneratorTest, NoGroupOrNoSexGivesEmptyWithoutDraw) {
  for (auto [race, sex] :
       std::vector<std::pair<int, int>>{{9, 1}, {1, 3}, {0, 1}, {1, 0}, {10, 2}}) {
    RandomState = 777;
    EXPECT_EQ(GenerateName(race, sex), "");
    EXPECT_EQ(RandomState, 777u) << race << "/" << sex;
  }
}

TEST_F(NameGeneratorTest, LastFragmentIsNeverChosenAndSingleFragmentsStillDraw) {
  // Over 2000 states the first letters must cover A, B and C but never D, and no name may use ro
  // or end in x. Together these show the last entry of a list is never picked.
  std::set<char> firstLetters;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    RandomState = seed * 7919u;
    std::string name = GenerateName(1, 1);
    firstLetters.insert(name[0]);
    EXPECT_EQ(name.back() == 'x', false);  // the last ending
    EXPECT_EQ(name.find("ro"), std::string::npos) << name;
  }
  EXPECT_EQ(firstLetters, (std::set<char>{'A', 'B', 'C'}));

  // Female lists of one fragment: always that fragment, but each still uses a draw.
  RandomState = 0;
  // Ma + ri + a, with each one-fragment list still advancing the state: four draws in all.
  EXPECT_EQ(GenerateName(1, 2), "Maria");  // the extra-middle test drew 86
  EXPECT_EQ(RandomState, StateAfterDraws(0, 4));
}

TEST_F(NameGeneratorTest, MissingGroupGivesEmptyFragmentsWithoutTheirDraws) {
  // No Gargun group in the file: only the extra-middle test draws.
  RandomState = 5;
  // Race 6 reads the Gargun lists, which the fixture leaves empty.
  EXPECT_EQ(GenerateName(6, 1), "");
  EXPECT_EQ(RandomState, StateAfterDraws(5, 1));
  // The parse also leaves empty every group it does not find.
  EXPECT_TRUE(NameFragments.Groups[rgGargun].Male.Begin.empty());
  EXPECT_TRUE(NameFragments.Groups[rgSindarin].Female.End.empty());
}

GUARDED_TEST(NameFileReader, LineEndsAndEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> maleBegin;
    std::vector<std::string> maleMiddle;
  } cases[] = {
      {"empty lines are fragments",
       {"[START Human]", "[BEGIN MaleBegin]", "A", "", "B", "[END MaleBegin]", "[END Human]"},
       {"A", "", "B"},
       {}},
      {"lines outside a group or block are ignored",
       {"x", "[BEGIN MaleBegin]", "y", "[END MaleBegin]", "[START Human]", "z", "[BEGIN MaleBegin]",
        "A", "[END MaleBegin]", "w", "[END Human]", "[BEGIN MaleBegin]", "v"},
       {"A"},
       {}},
      {"an empty block",
       {"[START Human]", "[BEGIN MaleBegin]", "[END MaleBegin]", "[END Human]"},
       {},
       {}},
      {"a START marker right after BEGIN is a fragment (its test comes earlier)",
       {"[START Human]", "[BEGIN MaleBegin]", "[START Human]", "A", "[END MaleBegin]",
        "[END Human]"},
       {"[START Human]", "A"},
       {}},
      {"a later block's marker right after BEGIN opens that block",
       {"[START Human]", "[BEGIN MaleBegin]", "[BEGIN MaleMiddle]", "m", "[END MaleMiddle]",
        "[END Human]"},
       {},
       {"m"}},
      {"an earlier block's marker right after BEGIN is a fragment",
       {"[START Human]", "[BEGIN MaleMiddle]", "[BEGIN MaleBegin]", "m", "[END MaleMiddle]",
        "[END Human]"},
       {},
       {"[BEGIN MaleBegin]", "m"}},
      {"markers are case-sensitive and untrimmed",
       {"[START Human]", "[begin MaleBegin]", "[BEGIN MaleBegin]", "A", " [END MaleBegin]",
        "[END MaleBegin] ", "[END MaleBegin]", "[END Human]"},
       {"A", " [END MaleBegin]", "[END MaleBegin] "},
       {}},
      {"BEGIN on the last line reads an empty line",
       {"[START Human]", "[BEGIN MaleBegin]"},
       {""},
       {}},
  };
  for (const auto& c : cases) {
    // Every case is read with both CRLF and LF endings and must give the same lists.
    for (const char* eol : {"\r\n", "\n"}) {
      TNameFragmentLists lists;
      // A stale entry in a group the text never mentions must be gone afterwards, so the parse
      // clears all lists before reading.
      lists.Groups[rgGargun].Male.Begin = {"old"};
      ParseNameFile(Lines(c.lines, eol), lists);
      EXPECT_EQ(lists.Groups[rgHuman].Male.Begin, c.maleBegin) << c.what;
      EXPECT_EQ(lists.Groups[rgHuman].Male.Middle, c.maleMiddle) << c.what;
      EXPECT_TRUE(lists.Groups[rgGargun].Male.Begin.empty()) << c.what;
    }
  }
}

GUARDED_TEST(NameFileReader, LoadsCrLfFileAndReportsMissingFile) {
  ScratchDir dir;
  CapturedMessages messages;
  // The fixture holds only Human, so the other three groups are missing.
  WriteFileAtomic(dir / "Names.dat", Lines(HumanFixture(), "\r\n"));
  ASSERT_TRUE(LoadNameFile(dir / "Names.dat"));
  EXPECT_EQ(NameFragments.Groups[rgHuman].Male.End,
            (std::vector<std::string>{"n", "th", "d", "s", "x"}));
  // The groups without fragments are named in one warning; the program goes on.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Warning);
  EXPECT_EQ(messages.shown[0].second, "Datafile \"" + dir / "Names.dat" +
                                          "\" holds no name fragments for: Sindarin, Khuzdul, "
                                          "Gargun.\nCharacters of these get empty names.");
  // Cleared so the next checks count only new messages.
  messages.shown.clear();

  // A missing file: the message, false, and the lists keep what they held.
  const std::string missing = dir / "Missing.dat";
  EXPECT_FALSE(LoadNameFile(missing));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
  EXPECT_EQ(messages.shown[0].second, "Datafile \"" + missing + "\" not present!");
  // The failed load leaves the Human lists from the earlier load in place.
  EXPECT_EQ(NameFragments.Groups[rgHuman].Male.Begin.size(), 4u);

  // A folder of that name cannot be read either.
  EXPECT_FALSE(LoadNameFile(dir.str()));
  EXPECT_EQ(messages.shown.size(), 2u);
  NameUtFinalization();
  EXPECT_TRUE(NameFragments.Groups[rgHuman].Male.Begin.empty());
}

// The shipped file: four groups, both sexes, long lists, loaded from the
// program folder as the program does.
GUARDED_TEST(NameFileReader, ShippedNamesFile) {
  // Points the program folder at the shipped data, so NameFileName() resolves as it does in the
  // program.
  SetProgramDir(VeskProgramDir());
  CapturedMessages messages;
  ASSERT_TRUE(LoadNameFile(NameFileName()));
  EXPECT_TRUE(messages.shown.empty());
  const std::string raw = ReadWholeFile(NameFileName());
  // The shipped file uses CRLF line ends, so this test covers the CRLF path on real data.
  EXPECT_NE(raw.find("\r\n"), std::string::npos);
  for (int g = 0; g < 4; ++g) {
    for (const sexelement* s : {&NameFragments.Groups[g].Male, &NameFragments.Groups[g].Female}) {
      EXPECT_GE(s->Begin.size(), 31u) << g;
      EXPECT_GE(s->End.size(), 31u) << g;
      EXPECT_GE(s->Middle.size(), 2u) << g;
      for (const auto* list : {&s->Begin, &s->Middle, &s->End})
        for (const auto& f : *list) {
          EXPECT_FALSE(f.empty()) << g;
          // A leftover line-end character or bracket would show a marker or line end read as part
          // of a fragment.
          EXPECT_EQ(f.find_first_of("\r\n[]"), std::string::npos) << f;
        }
    }
  }
  std::set<std::string> names;
  // A fixed start state makes the 800 generated names (8 races, 2 sexes, 50 each) the same on
  // every run.
  RandomState = 42;
  for (int race = 1; race <= 8; ++race)
    for (int sex = 1; sex <= 2; ++sex)
      for (int i = 0; i < 50; ++i) {
        std::string name = GenerateName(race, sex);
        EXPECT_GE(name.size(), 2u);
        names.insert(name);
      }
  EXPECT_GT(names.size(), 600u);  // varied names
}

// One warning at start-up names every group (and sex) whose names would be
// empty; a complete file gives none.
GUARDED_TEST(NameFileReader, GroupsWithoutFragmentsAreNamedOnce) {
  ScratchDir dir;
  // Builds one group as LF text, with two fragments in each block of the sexes asked for. Block
  // names starting with M are the male ones.
  auto group = [](const char* name, bool male, bool female) {
    std::string text = std::string("[START ") + name + "]\n";
    for (const char* block : {"MaleBegin", "MaleMiddle", "MaleEnd", "FemaleBegin", "FemaleMiddle",
                              "FemaleEnd"}) {
      const bool isMale = block[0] == 'M';
      if (isMale ? !male : !female) continue;
      text += std::string("[BEGIN ") + block + "]\nab\ncd\n[END " + block + "]\n";
    }
    return text + "[END " + name + "]\n";
  };
  struct Case {
    std::string file;
    const char* named;  // nullptr: no warning
  } cases[] = {
      {group("Human", true, true) + group("Sindarin", true, true) + group("Khuzdul", true, true) +
           group("Gargun", true, true),
       nullptr},
      {"", "Human, Sindarin, Khuzdul, Gargun"},
      {group("Human", true, true) + group("Khuzdul", true, false) + group("Gargun", false, true),
       "Sindarin, Khuzdul (female), Gargun (male)"},
      // Markers that are not quite markers leave the group empty.
      {"[START Human]\n[begin MaleBegin]\nab\n[END Human]\n" + group("Sindarin", true, true) +
           group("Khuzdul", true, true) + group("Gargun", true, true),
       "Human"},
  };
  // Each case writes its own Names.dat into the same scratch folder and loads it afresh.
  for (const Case& k : cases) {
    CapturedMessages messages;
    WriteFileAtomic(dir / "Names.dat", k.file);
    ASSERT_TRUE(LoadNameFile(dir / "Names.dat"));
    if (!k.named) {
      EXPECT_TRUE(messages.shown.empty());
      continue;
    }
    // Only the list of group names is checked, up to the full stop and line break that close it. A
    // sex in parentheses marks a group missing only that sex's blocks.
    ASSERT_EQ(messages.shown.size(), 1u) << k.named;
    EXPECT_EQ(messages.shown[0].first, MessageKind::Warning);
    EXPECT_NE(messages.shown[0].second.find(std::string("holds no name fragments for: ") +
                                            k.named + ".\n"),
              std::string::npos)
        << messages.shown[0].second;
  }
}

// A Names.dat above the limit is not read: one warning, empty lists, and the
// program goes on (LoadNameFile does not ask it to end).
GUARDED_TEST(NameFileReader, AFileAboveTheLimitIsRefused) {
  ScratchDir dir;
  CapturedMessages messages;
  const std::string path = dir / "Names.dat";
  WriteFileAtomic(path, Lines(HumanFixture(), "\n"));
  // A valid file is loaded first so the lists are full, which lets the refused load show that it
  // empties them.
  ASSERT_TRUE(LoadNameFile(path));
  ASSERT_FALSE(NameFragments.Groups[rgHuman].Male.Begin.empty());
  messages.shown.clear();
  // 100 << 20 is 100 MiB, above the limit the message names.
  std::filesystem::resize_file(path, 100u << 20);  // sparse: quick to make
  // Still true, unlike the missing file, which returns false.
  EXPECT_TRUE(LoadNameFile(path));
  EXPECT_TRUE(NameFragments.Groups[rgHuman].Male.Begin.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Warning);
  EXPECT_EQ(messages.shown[0].second, "Datafile \"" + path +
                                          "\" is larger than 64 MB and is not read.\n"
                                          "Characters get empty names.");
}
