// Reading and writing add-on files in the editor, without widgets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "AddonFacts.h"
#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "files/AddonTemplate.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/Errors.h"
#include "rules/FormulaExpansion.h"
#include "ruleforgefiles/AddonPages.h"

namespace {

std::string Lines(const std::vector<std::string>& lines, const char* eol = "\r\n") {
  std::string out;
  for (const std::string& l : lines) out += l + eol;
  return out;
}

TAddonPages Read(const std::string& text, TLoadResult* result = nullptr) {
  TAddonPages pages;
  TLoadResult r;
  LoadAddonText(text, "x.add", pages, r);
  if (result) *result = r;
  return pages;
}

std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> lines;
  SplitLines(text, lines);
  return lines;
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::size_t IndexStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, start.size(), start) == 0) return i;
  return lines.size();
}

}  // namespace

TEST(RuleforgeText, RemoveSpacesAndPadRight) {
  EXPECT_EQ(RemoveSpaces("a  b c "), "abc");
  EXPECT_EQ(RemoveSpaces("\ta b"), "\tab");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcdef");
}

TEST(RuleforgeSunsigns, OrderedOnlyWhereTheBonusCannotChange) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"NAD+2, HIR+1", "NAD+2, HIR+1"},
      // Ties and duplicates change nothing: ordered, signs cut to three letters.
      {"ANG+2, NAD+2, HIR+1", "NAD+2, ANG+2, HIR+1"},
      {"Lad+3,Mas+2, Sko+1", "Lad+3, Mas+2, Sko+1"},
      {"nad+2, NAD+2", "nad+2"},
      // Duplicates are told by the modifier and the sign written, so one
      // pass gives the form a second pass keeps.
      {"LAD+3, Tar+2, tar+2, Lad+3", "LAD+3, Tar+2"},
      // A sign in full is read by the generator as no sunsign ("Masara"
      // becomes 123, "Lado" no number): it stays as written, and so does a
      // list whose order would then matter.
      {"Masara+4", "Masara+4"},
      {"Lado+3", "Lado+3"},
      {"Tai+1, Tarael+3", "Tai+1, Tarael+3"},
      {"ANGB+4, ANG+4", "ANGB+4, ANG+4"},
      {"ANG+4, ANGB+4", "ANG+4, ANGB+4"},
      // Both read as errors by the generator, whatever their order.
      {"hira+3 ,HIRAHIM+3", "HIRAHIM+3, hira+3"},
      // A blank after a modifier makes the generator fail there.
      {"Lad+3,Mas+2 , Sko+1", "Lad+3,Mas+2 , Sko+1"},
      // A character born on the cusp of both would get another bonus: kept.
      {"Ula+1, Lad+3", "Ula+1, Lad+3"},
      {"HIR+1, NAD+2, ANG+2", "HIR+1, NAD+2, ANG+2"},
      // Entries the editor does not write are kept whole; so is an empty one,
      // where the generator fails for every other sunsign.
      {"NAD+10", "NAD+10"},
      {"NAD", "NAD"},
      {"NAD+2,", "NAD+2,"},
      {"TAR+2, NAD+10", "TAR+2, NAD+10"},
      {"XYZ+1, LAD+2", "XYZ+1, LAD+2"},
      // A sign twice: its first bonus counts, so only the highest first
      // can be put in order; a bonus of 0 gives nothing wherever it stands.
      {"NAD+1, NAD+3", "NAD+1, NAD+3"},
      {"NAD+3, HIR+2, NAD+1", "NAD+3, HIR+2, NAD+1"},
      {"NAD+0, HIR+2", "HIR+2, NAD+0"},
      {"Lad+1, ula+1", "ula+1, Lad+1"},
      {"ula+1, Lad+1, MAS+2", "ula+1, Lad+1, MAS+2"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(NormaliseSunsigns(in), out) << in;
    EXPECT_EQ(NormaliseSunsigns(out), out) << in;
  }
}

TEST(RuleforgeStats, OnlyThreeNamesAveragedAreShownAsStats) {
  std::string stats;
  ASSERT_TRUE(StatsFromFormula("{ (STR + AGL + AGL) / 3 }", stats));
  EXPECT_EQ(stats, "STR + AGL + AGL");
  ASSERT_TRUE(StatsFromFormula("{(str+agl+int)/3}", stats));
  EXPECT_EQ(stats, "str + agl + int");
  for (const char* other : {"", "{ 0 }", "{ (STR + AGL) / 2 }", "{ (STR + AGL) / 3 }",
                            "{ (STR + AGL + 5) / 3 }", "{ (STR + AGL + INT) / 3 } + 1", "STR"})
    EXPECT_FALSE(StatsFromFormula(other, stats)) << other;
}

TEST(RuleforgeReader, RowsLandOnTheirPages) {
  CapturedMessages messages;
  TAddonPages p = Read(Lines({
      "; comment",
      "",
      "1|12|3|Extra physical|{ (STR + AGL + AGL) / 3 }|NAD+2, HIR+1|||",
      "1|52|;info|Talk|||||",
      "2|7|;dagger|1.0|11|n/a|N/A|1,2,3|10",
      "2|8|;|1.0|11|5|-5|-|10",
      "3|||1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16, 17,18,19,20, 21,22,23,24, 25,26,27,28, 29,30|||||",
      "4|5||5.2|104||||",
      "5|101||Spell|f|t|r|d|",
      "5|101|2|Spell again|f|t|r|d|e",
      "6|607|3|Incantation|rit|t|r|d|e",
      "7|1|1|never used|||||",
  }));
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(p.skills[0].size(), 1u);
  EXPECT_EQ(p.skills[0][0].Cells(), (std::vector<std::string>{"12", "3", "Extra physical",
                                                             "STR + AGL + AGL", "NAD+2, HIR+1"}));
  ASSERT_EQ(p.skills[1].size(), 1u);
  EXPECT_EQ(p.skills[1][0].Cell(kSkillOml), ";info");  // an info text stays one
  ASSERT_EQ(p.weapons.size(), 2u);
  EXPECT_EQ(p.weapons[0].Cells(), (std::vector<std::string>{"7", "dagger", "1.0", "11", "n", "n", "n",
                                                           "1", "2", "3", "10"}));
  // One value stands for both; "-" for every impact.
  EXPECT_EQ(p.weapons[1].Cells(), (std::vector<std::string>{"8", "", "1.0", "11", "5", "5", "-5", "-",
                                                           "-", "-", "10"}));
  EXPECT_EQ(p.armourValues[0], "1");
  EXPECT_EQ(p.armourValues[29], "30");
  EXPECT_EQ(p.armourValues[30], "30");
  EXPECT_EQ(p.armourValues[31], "30");
  ASSERT_EQ(p.armourPieces.size(), 1u);
  EXPECT_EQ(p.armourPieces[0].Cell(kPieceName), "");
  ASSERT_EQ(p.spells.size(), 2u);  // never merged
  EXPECT_EQ(p.spells[0].Cell(kMagicLevel), "0");
  EXPECT_EQ(p.spells[1].Cell(kMagicName), "Spell again");
  ASSERT_EQ(p.incantations.size(), 1u);
}

TEST(RuleforgeReader, BadRowsAreReportedSkippedAndReadingGoesOn) {
  CapturedMessages messages;
  TLoadResult result;
  TAddonPages p = Read(Lines({
                           "1|1|1|One|||||",         // 1
                           "1|2|1|Two||||||",        // 2: ten columns
                           "abc|3|1|Three|||||",     // 3
                           "1|x|1|Four|||||",        // 4
                           " ;1|5|1|Five|||||",      // 5: not a comment
                           "1|900|1|Six|||||",       // 6: no skill page
                           "5|1.5|1|Seven|a|b|c|d|", // 7
                           "1|8|1|Eight|||||",
                       }),
                       &result);
  EXPECT_EQ(result.skipped, 6);
  ASSERT_EQ(p.skills[0].size(), 2u);
  EXPECT_EQ(p.skills[0][1].Cell(kSkillName), "Eight");
  // One box for the file, in the generator's form.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
  EXPECT_EQ(messages.shown[0].second,
            "Error in the addon file :\n\n\"x.add\"\n\n"
            "Invalid column count on row number 2, row will be ignored.\n"
            "Invalid number in column 1 on row number 3, row will be ignored.\n"
            "Invalid number in column 2 on row number 4, row will be ignored.\n"
            "Invalid number in column 1 on row number 5, row will be ignored.\n"
            "Skill number outside 1-800 on row number 6, row will be ignored.\n"
            "Invalid number in column 2 on row number 7, row will be ignored.");
}

TEST(RuleforgeReader, RowsTheGeneratorCannotReadAreSkippedNeverMadeValid) {
  CapturedMessages messages;
  TLoadResult result;
  TAddonPages p = Read(Lines({
                           "3|||5,5,5,5|||||",                  // 1: in force
                           "3 | x | 0 | 9,9,9,9|||||",          // 2: number
                           "3||\t|9,9,9,9|||||",                // 3: value holding a tab
                           "2|7|dagger|1.0|11|5|-|1,2,3|10",    // 4: info text without ";"
                           "4|5|Surcoat|5.2|104||||",           // 5: the same
                           "5|10|300|Spell|f|t|r|d|",           // 6: level above 255
                           "1|3|+1|Three|||||",                 // 7: read as 1
                           "2|8|;knife|1.0|10|n/a|n/a|-|12.5",  // 8: an info text
                       }),
                       &result);
  EXPECT_EQ(result.skipped, 5);
  ASSERT_EQ(messages.shown.size(), 1u);
  for (const char* line : {"column 2 on row number 2,", "column 3 on row number 3,",
                           "column 3 on row number 4,", "column 3 on row number 5,",
                           "column 3 on row number 6,"})
    EXPECT_NE(messages.shown[0].second.find(line), std::string::npos) << line;
  EXPECT_EQ(p.armourValues[0], "5");
  ASSERT_EQ(p.weapons.size(), 1u);
  EXPECT_EQ(p.weapons[0].Cell(kWeaponInfo), "knife");
  EXPECT_TRUE(p.armourPieces.empty());
  EXPECT_TRUE(p.spells.empty());
  ASSERT_EQ(p.skills[0].size(), 1u);
}

TEST(RuleforgeReader, HostilePathsAndAFileAboveTheLimitAreRefused) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "folder.add");
  ASSERT_EQ(mkfifo((dir / "fifo.add").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "nothing.add", dir / "dangling.add");
  std::filesystem::create_symlink(dir / "folder.add", dir / "link to folder.add");
  WriteFileAtomic(dir / "huge.add", "");
  std::filesystem::resize_file(dir / "huge.add", static_cast<std::uintmax_t>(kMaxDataFileSize) + 1);
  TAddonPages p;
  p.weapons.push_back(WeaponRow("1", "", "1", "1", "1,1", "-", "1,1,1", "1"));
  for (const char* name : {"folder.add", "fifo.add", "dangling.add", "link to folder.add"}) {
    try {
      LoadAddonFile(dir / name, p);
      ADD_FAILURE() << name;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Error in the addon file :\n\n\"" + dir / name +
                    "\"\n\nThis is no file but a folder, a device or a link that leads to no "
                    "file; it cannot be opened.");
    }
  }
  try {
    LoadAddonFile(dir / "huge.add", p);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Error in the addon file :\n\n\"" + dir / "huge.add" +
                                         "\"\n\nThe file is larger than 64 MB and is not read.");
  }
  EXPECT_EQ(p.weapons.size(), 1u);  // the pages as they were
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.add"));
}

TEST(RuleforgeReader, AFileOfManyBadRowsGivesOneBoxWithTenRowsAndACount) {
  CapturedMessages messages;
  TLoadResult result;
  Read(std::string(500, '\n') + Lines(std::vector<std::string>(1000, "not an add-on row")), &result);
  EXPECT_EQ(result.skipped, 1000);
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& text = messages.shown[0].second;
  EXPECT_EQ(text.rfind("Error in the addon file :\n\n\"x.add\"\n\nInvalid column count on row "
                       "number 501, row will be ignored.\n", 0), 0u);
  EXPECT_NE(text.find("row number 510, row will be ignored.\n... and 990 more rows like these"),
            std::string::npos);
  EXPECT_EQ(text.find("row number 511"), std::string::npos);
}

TEST(RuleforgeReader, ByteOrderMarkLineEndsAndHighBytes) {
  for (const char* eol : {"\r\n", "\n"}) {
    TAddonPages p = Read("\xEF\xBB\xBF" + Lines({"1|1|1|Caf\xE9 \x81\x8D\x8F\x90\x9D|||||"}, eol));
    ASSERT_EQ(p.skills[0].size(), 1u);
    EXPECT_EQ(p.skills[0][0].Cell(kSkillName), "Caf\xE9 \x81\x8D\x8F\x90\x9D");
  }
}

TEST(RuleforgeReader, MissingFileLeavesThePages) {
  TAddonPages p;
  p.weapons.push_back(WeaponRow("1", "", "1", "1", "1,1", "-", "1,1,1", "1"));
  TLoadResult r = LoadAddonFile("/nonexistent/x.add", p);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(p.weapons.size(), 1u);
}

TEST(RuleforgeReader, RowsInNumberOrderButSameNumberOrNameKeepFileOrder) {
  TAddonPages p = Read(Lines({
      "1|5|1|B first five|||||", "1|3|1|A|||||", "1|5|2|C second five|||||",
      "5|300|1|Foo|a|b|c|d|", "5|100|1|Foo|a|b|c|d|", "5|50|1|Bar|a|b|c|d|",
  }));
  std::vector<std::string> names;
  for (const TPageRow& r : p.skills[0]) names.push_back(r.CellText(kSkillName));
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B first five", "C second five"}));
  std::vector<std::string> spells;
  for (const TPageRow& r : p.spells) spells.push_back(r.CellText(0));
  // Foo 300 must stay before Foo 100: the generator finds a name by its last row.
  EXPECT_EQ(spells, (std::vector<std::string>{"50", "300", "100"}));
}

TEST(RuleforgeWriter, EmptyPagesHoldEveryHeader) {
  TAddonPages p;
  std::vector<std::string> lines = SplitText(AddonFileText(p));
  auto count = [&](const std::string& start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.compare(0, start.size(), start) == 0; });
  };
  EXPECT_EQ(count(";SKILLS "), 14);
  EXPECT_EQ(count(";SHEK-PVAR - "), 14);
  EXPECT_EQ(count(";PRIEST INCANTATIONS "), 66);
  EXPECT_EQ(count(";WEAPONS SPECIFICATIONS (1-53)"), 1);
  EXPECT_EQ(count("; 3 |     |     |1,2,1,2,    6,3,2,5,"), 1);
  EXPECT_EQ(count(" "), 0);  // no active row
  EXPECT_EQ(count("; 1 |  74 |  1  | Ritual "), 31);
  EXPECT_EQ(lines[0], ";" + std::string(122, '-'));
  EXPECT_EQ(lines[41], "");
  EXPECT_EQ(lines[43], ";SKILLS PHYSICAL (ORIGINAL) (1-11)");
  // Each built-in header is followed by its extra header.
  EXPECT_EQ(lines[47], "");
  EXPECT_EQ(lines[49], ";SKILLS PHYSICAL (EXTRA) (12-50)");
  EXPECT_EQ(lines[IndexOf(lines, "; 1 |  74 |  1  | " + PadRight("Ritual Agrik", 30) +
                                     " | { (STR + VOI + INT) / 3 } | " +
                                     PadRight("NAD+2, ANG+1, AHN+1", 30) + " |     |     |") -
                   5],
            "; Ritual is NOT recommended to edit due to the different gods (calculated by the "
            "program)!");
  // An all-empty armour list stays empty.
  EXPECT_TRUE(p.armourValues[0].empty());
  EXPECT_EQ(AddonFileText(p), AddonFileText(p));
}

TEST(RuleforgeWriter, ArmourValuesLine) {
  TAddonPages p;
  p.armourValues[0] = "5";
  std::vector<std::string> lines = SplitText(AddonFileText(p));
  std::string expected = " 3 |     |     | 5,0,0,0,   ";
  for (int m = 0; m < 6; ++m) expected += "0,0,0,0,   ";
  expected += "0,0,0,0     |     |     |     |     |  ";
  EXPECT_EQ(expected.size(), 133u);
  EXPECT_NE(IndexOf(lines, expected), lines.size());
  for (std::size_t i = 1; i < 32; ++i) EXPECT_EQ(p.armourValues[i], "0");
}

TEST(RuleforgeWriter, ExtraHeadersAndSchoolHeadersArePlacedByNumber) {
  TAddonPages p;
  for (const char* n : {"1", "5", "20"})
    p.skills[0].push_back(SkillRow(n, "1", "S" + std::string(n), "STR + AGL + AGL", ""));
  p.spells.push_back(MagicRow("250", "1", "Spell", "f", "t", "r", "d", ""));
  std::vector<std::string> lines = SplitText(AddonFileText(p));
  std::size_t row5 = IndexStarting(lines, " 1 | 5   |"), row20 = IndexStarting(lines, " 1 | 20  |");
  std::size_t extra = IndexOf(lines, ";SKILLS PHYSICAL (EXTRA) (12-50)");
  EXPECT_LT(IndexStarting(lines, " 1 | 1   |"), row5);
  EXPECT_LT(row5, extra);
  EXPECT_LT(extra, row20);
  EXPECT_EQ(lines[row20], " 1 | 20  | 1   | " + PadRight("S20", 30) + " | { (STR + AGL + AGL) / 3 } | " +
                              PadRight("", 30) + " |     |     |  ");
  std::size_t spell = IndexStarting(lines, " 5 | 250 |");
  EXPECT_LT(IndexOf(lines, ";SHEK-PVAR - EXTRA JMORVI SPELLS (239-300)"), spell);
  EXPECT_GT(IndexOf(lines, ";SHEK-PVAR - FYVRIA SPELLS (301-338)"), spell);
  EXPECT_LT(IndexOf(lines, ";SHEK-PVAR - GRAY/NEUTRAL SPELLS (601-644)"), lines.size());
}

TEST(RuleforgeWriter, WeaponCells) {
  TAddonPages p;
  p.weapons.push_back(WeaponRow("7", "", "2.5", "12", "n,n", "n", "-,-,-", "5"));
  p.weapons.push_back(WeaponRow("8", "x", "1", "9", "n,3", "-5", "1,2,3", "5"));
  p.weapons.push_back(WeaponRow("9", "y", "1", "9", "n/a,3", "-", "1,2,3", "5"));
  std::vector<std::string> lines = SplitText(AddonFileText(p));
  EXPECT_NE(IndexOf(lines, " 2 | 7   | ;                    | 2.5    | 12      | n/a   | n/a      | -,-,-  | 5"),
            lines.size());
  // A value next to "n" is not lost.
  EXPECT_NE(IndexOf(lines, " 2 | 8   | ;x                   | 1      | 9       | n/a,3 | -5       | 1,2,3  | 5"),
            lines.size());
  EXPECT_NE(IndexOf(lines, " 2 | 9   | ;y                   | 1      | 9       | n/a,3 | -        | 1,2,3  | 5"),
            lines.size());
}

TEST(RuleforgeWriter, SkillFormulasOfOtherShapesStayAsWritten) {
  TAddonPages p = Read(Lines({"1|12|1|A|{ (STR + AGL) / 2 }||||", "1|13|1|B|||||",
                              "1|14|1|C|{(str+agl+int)/3}||||"}));
  std::vector<std::string> lines = SplitText(AddonFileText(p));
  EXPECT_NE(lines[IndexStarting(lines, " 1 | 12  |")].find("| " + PadRight("{ (STR + AGL) / 2 }", 24) + " |"),
            std::string::npos);
  EXPECT_NE(lines[IndexStarting(lines, " 1 | 13  |")].find("| " + PadRight("B", 30) + " | " +
                                                         PadRight("", 24) + " |"),
            std::string::npos);
  EXPECT_NE(lines[IndexStarting(lines, " 1 | 14  |")].find("| { (str + agl + int) / 3 } |"),
            std::string::npos);
}

TEST(RuleforgeWriter, GoldenRoundTrip) {
  // A file as the editor writes it reads back into the same bytes.
  std::string golden = ReadWholeFile(std::string(VeskSourceDir()) + "/tests/ruleforgefiles/data/OneRowPerKind.add");
  TAddonPages p = Read(golden);
  EXPECT_EQ(AddonFileText(p), golden);
}

// An LF in any cell (a text given the rows before the fields kept to one
// line) never cuts its row: it is written as a blank, a CR LF as one. A
// lone CR, which both programs read as part of the cell (a line ends at an
// LF), stays as it stands. Both programs read every row back, in one line
// each, with the cells the editor held.
TEST(RuleforgeWriter, AnLFInACellIsWrittenAsABlankALoneCRAsItStands) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  TAddonPages p;
  p.skills[1].push_back(SkillRow("80", "3", "two\nlines", "STR + AGL + AGL", "NAD+2,\r\nHIR+1"));
  p.weapons.push_back(WeaponRow("7", "a\r\nb", "2.5", "12", "1,2", "3", "1,2,3", "5"));
  p.armourPieces.push_back(ArmourPieceRow("9", "\nstarts", "1", "3"));
  p.spells.push_back(MagicRow("40", "1", "Na\rme", "f\n", "t", "r", "d", "an\r\nexplanation\n"));
  p.incantations.push_back(MagicRow("70", "2", "Ward", "chant", "t\r\n", "r", "\rd", "e\r"));
  const std::string text = AddonFileText(p);
  const std::vector<std::string> lines = SplitText(text);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(lines.size()));
  for (const char* row : {" 1 | 80  | 3   | two lines", " 2 | 7   | ;a b ", " 4 | 9   | ; starts",
                          " 5 | 40  | 1  | Na\rme", " 6 | 70  | 2  | Ward"})
    EXPECT_NE(IndexStarting(lines, row), lines.size()) << row;

  TLoadResult result;
  TAddonPages read = Read(text, &result);
  EXPECT_EQ(result.skipped, 0);
  ASSERT_EQ(read.skills[1].size(), 1u);
  EXPECT_EQ(read.skills[1][0].Cell(kSkillName), "two lines");
  EXPECT_EQ(read.skills[1][0].Cell(kSkillSunsigns), "NAD+2, HIR+1");
  ASSERT_EQ(read.weapons.size(), 1u);
  EXPECT_EQ(read.weapons[0].Cell(kWeaponInfo), "a b");
  ASSERT_EQ(read.armourPieces.size(), 1u);
  EXPECT_EQ(read.armourPieces[0].Cell(kPieceName), " starts");  // after the ";"
  ASSERT_EQ(read.spells.size(), 1u);
  EXPECT_EQ(read.spells[0].Cell(kMagicName), "Na\rme");
  EXPECT_EQ(read.spells[0].Cell(kMagicExplanation), "an explanation");
  ASSERT_EQ(read.incantations.size(), 1u);
  EXPECT_EQ(read.incantations[0].Cell(kMagicTime), "t");
  EXPECT_EQ(read.incantations[0].Cell(kMagicDuration), "\rd");
  EXPECT_EQ(read.incantations[0].Cell(kMagicExplanation), "e\r");

  const std::string path = dir / "breaks.add";
  WriteFileAtomic(path, text);
  ReadAddonFile(path);
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].second;
  EXPECT_EQ(AddonRows.size(), 5u);

  // Lone CRs read from a file, inside a cell, at its start and at the end
  // of the row's last cell (before the CR LF that ends the line), are saved
  // as they stand and read back alike.
  TAddonPages opened =
      Read("5|41|1|Old\rName|f|t|r|d|e\r\r\n1|12|3|Sw\rim|{ (STR + AGL + AGL) / 3 }||||\r\n"
           "2|1|;dagger|1.0|11|1,2|3|1,2,3|\r;PRIEST\r\n");
  ASSERT_EQ(opened.spells.size(), 1u);
  ASSERT_EQ(opened.spells[0].Cell(kMagicName), "Old\rName");
  const std::string written = AddonFileText(opened);
  TAddonPages again = Read(written);
  ASSERT_EQ(again.spells.size(), 1u);
  EXPECT_EQ(again.spells[0].Cell(kMagicName), "Old\rName");
  EXPECT_EQ(again.spells[0].Cell(kMagicExplanation), "e\r");
  ASSERT_EQ(again.skills[0].size(), 1u);
  EXPECT_EQ(again.skills[0][0].Cell(kSkillName), "Sw\rim");
  ASSERT_EQ(again.weapons.size(), 1u);
  EXPECT_EQ(again.weapons[0].Cell(kWeaponCost), "\r;PRIEST");
  EXPECT_EQ(AddonFileText(again), written);
}

TEST(RuleforgeWriter, SaveWritesAtomically) {
  ScratchDir dir;
  std::string path = dir / "a.add";
  WriteFileAtomic(path, "old");
  TAddonPages p;
  SaveAddonFile(path, p);
  EXPECT_EQ(ReadWholeFile(path), AddonFileText(p));
  // A save that cannot be written throws (the window reports it) and leaves
  // no partial file behind.
  EXPECT_THROW(SaveAddonFile(dir / "missing/b.add", p), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(RuleforgeChecks, RefusedEntries) {
  EXPECT_EQ(CheckCellTexts({"a", "b c"}), "");
  EXPECT_NE(CheckCellTexts({"a", "b|c"}), "");
  EXPECT_EQ(CheckAttackDefence("n", "n"), "");
  EXPECT_EQ(CheckAttackDefence("1", "-"), "");
  EXPECT_NE(CheckAttackDefence("n", "5"), "");
  EXPECT_NE(CheckAttackDefence("5", "n"), "");
  EXPECT_EQ(CheckSingleValues({"-", "-5", "n", ""}), "");
  for (const char* good : {"1", "1.5", ".5", "2."}) EXPECT_TRUE(DecimalText(good)) << good;
  for (const char* bad : {"", ".", "1,5", "1.2.3", "-1", "1 "}) EXPECT_FALSE(DecimalText(bad)) << bad;
  EXPECT_NE(CheckSingleValues({"1", "2,3"}), "");
  EXPECT_NE(CheckSingleValues({"1|"}), "");
}

TEST(RuleforgeRows, FreeNumbersAndPlaces) {
  TPageRows rows;
  for (const char* n : {"1", "2", "4"}) InsertRow(rows, SkillRow(n, "1", "x", "A + B + C", ""));
  EXPECT_EQ(FindFreeNumber(1, 11, rows), "3");
  EXPECT_TRUE(NumberExists(4, rows));
  EXPECT_FALSE(NumberExists(3, rows));
  for (int n = 3; n <= 11; ++n)
    if (!NumberExists(n, rows)) InsertRow(rows, SkillRow(std::to_string(n), "1", "x", "A + B + C", ""));
  EXPECT_EQ(FindFreeNumber(1, 11, rows), "");
  EXPECT_EQ(FindFreeNumber(12, 50, rows), "12");
  rows[4].SetCell(0, "7");  // row 5 becomes a second 7
  std::size_t at = PlaceRow(rows, 4);
  EXPECT_EQ(rows[at].Cell(0), "7");
  EXPECT_EQ(rows[at - 1].Cell(0), "7");  // after the row already numbered 7
}

// ---------------------------------------------------------------- open then save

namespace {

std::string Activated(const std::vector<std::string>& templateLines) {
  std::string out;
  for (const std::string& l : templateLines) {
    bool row = l.size() > 4 && l[0] == ';' && l[1] == ' ' && l[2] >= '1' && l[2] <= '6' &&
               l.compare(3, 2, " |") == 0 && l.find("Cloth      Quilt") == std::string::npos;
    out += (row ? " " + l.substr(1) : l) + "\r\n";
  }
  return out;
}

const std::vector<std::string> kEdgeRows = {
    "; rows of every category and the cases the editor must not change",
    "1|12|3|Extra one|{ (STR + AGL + AGL) / 3 }|Ula+1, Lad+3|||",
    "1|13|;info|Info text OML|{ 0 }|HIR+1, NAD+2, ANG+2|||",
    "1|14|;5|Looks like five|{ (STR + AGL) / 2 }|NAD+10, TAR+2|||",
    "1|15||Empty OML||NAD+2|||",
    "1|16|2|Odd formula|{(str+agl+int)/3}|ANG+2, NAD+2, HIR+1|||",
    "1|16|4|Second sixteen|{ 40 }||||",
    "1|3|1|Built-in three|{ (DEX + AGL + AGL) / 3 }|LAD+1|||",
    "1|52|1|Caf\xE9 \x81\x8D\x8F\x90\x9D|||||",
    "1|800|0|Last psionic|{ (INT + AUR + WIL) / 3 }|MAS+4, SKO+3|||",
    "   2|7|;dagger|1.0|11|5|-|1,2,3|10",
    "2|8|;knife|1.0|10|n/a|n/a|-|12.5",
    "2|9|;sword|2.5|12|1,2|-5|2,3,4|100",
    "2|10||2|12|N/A|na|5|7",
    "2|11|;mixed|2|12|n/a,3|-|1,-,2|7",
    "2|12|;dash|2|12|-|-|1|7",
    "3|||1,2,1,2, 6,3,2,5, 2,4,3,4, 5,5,4,4, 3,5,3,4, 3,8,5,3, 5,9,4,5, 7,10,8,6|||||",
    "4|5|;Surcoat|5.2|104||||",
    "4|5|;Surcoat again|5.5|110||||",
    "4|60|;Beyond the list|1|1||||",
    "5|300|3|Foo|a|b|c|d|e",
    "5|100|2|Foo|a|b|c|d|e",
    "5|101|;multi|Bar M|x|y|z|w|",
    "5|101|0|Bar M|x|y|z|w|",
    "5|0|1|Numbered 0|x|y|z|w|",
    "5|800|1|Out of range spell|x|y|z|w|v",
    "6|607|2|Tribe thing|Chant|t|r|d|e",
    "6|122|;x|Demo|Chant|{RSI}|r|d|e",
    "6|1650|10|Last|Chant|t|r|d|e",
    "7|1|1|dropped category|||||",
    "|||||||| ",
};

// Files of every row kind, with comment lines of their authors, by name.
std::vector<std::pair<std::string, std::string>> OpenSaveCorpus() {
  std::vector<std::string> templateLines = DefaultAddonLines();
  return {
      {"template", Lines(templateLines)},
      {"activated", Activated(templateLines)},
      {"edge CR LF", Lines(kEdgeRows)},
      {"edge LF", Lines(kEdgeRows, "\n")},
      {"edge with mark", "\xEF\xBB\xBF" + Lines(kEdgeRows)},
      {"activated and edge", Activated(templateLines) + Lines(kEdgeRows)},
  };
}

}  // namespace

TEST(RuleforgeOpenSave, SavingAnOpenedFileKeepsEveryRuleAndIsStable) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  for (const auto& [name, text] : OpenSaveCorpus()) {
    SCOPED_TRACE(name);
    std::string original = dir / "original.add", first = dir / "first.add",
                second = dir / "second.add";
    WriteFileAtomic(original, text);
    TAddonPages pages;
    ASSERT_TRUE(LoadAddonFile(original, pages).found);
    SaveAddonFile(first, pages);
    EXPECT_EQ(AddonFacts(first), AddonFacts(original));
    TAddonPages again;
    LoadAddonFile(first, again);
    SaveAddonFile(second, again);
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
  }
  // The activated template has rows of every kind in force.
  WriteFileAtomic(dir / "a.add", Activated(DefaultAddonLines()));
  EXPECT_GT(AddonFacts(dir / "a.add").size(), 10000u);
}

// Typed texts keep their blanks; the padded row writes them, the unpadded one
// not: the padded text is chosen exactly up to its own size.
TEST(RuleforgeWriter, TypedBlanksCountWhereThePaddedTextIsChosen) {
  SavedGlobals saved;
  TAddonPages pages;
  pages.spells.push_back(MagicRow("40", "1", "  Blank ends  ", " f ", "t  ", "", "  ",
                                  "  explained  "));
  pages.skills[0].push_back(SkillRow("12", " 3", "A name of more than thirty letters  ",
                                     "STR + AGL + AGL", ""));
  const std::string padded = AddonFileText(pages);
  SetDataFileLimit(static_cast<std::int64_t>(padded.size()));
  EXPECT_EQ(AddonFileText(pages), padded);
  SetDataFileLimit(static_cast<std::int64_t>(padded.size()) - 1);
  const std::string unpadded = AddonFileText(pages);
  const std::vector<std::string> lines = SplitText(unpadded);
  EXPECT_LT(IndexOf(lines, "5|40|1|Blank ends|f|t|||explained"), lines.size());
  EXPECT_LT(IndexOf(lines, "1|12|3|A name of more than thirty letters|{ (STR + AGL + AGL) / 3 }||||"),
            lines.size());
  EXPECT_EQ(Read(unpadded).spells[0].Cell(kMagicName), "Blank ends");
}

// A file that would pass the size limit padded is saved unpadded, where
// that passes it too without the writer's own lines, and where even that
// passes it with the stat formulas, sunsign lists and armour values the
// writer forms without its blanks: each is read by both programs under that
// limit as the padded file is, keeps every comment line of its author, and
// saves again into the same bytes. What fits nowhere is refused, saying by
// how much.
TEST(RuleforgeOpenSave, AFileTooLargePaddedIsSavedMoreCompactlyAndReadsAlike) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const std::string paddedPath = dir / "padded.add", path = dir / "compact.add";
  for (const auto& [name, text] : OpenSaveCorpus()) {
    SCOPED_TRACE(name);
    SetDataFileLimit(kMaxDataFileSize);
    TAddonPages pages = Read(text);
    const std::string padded = AddonFileText(pages);
    WriteFileAtomic(paddedPath, padded);
    const std::string paddedFacts = AddonFacts(paddedPath);
    // Each limit a byte below the text before: padded, unpadded (the same
    // text where there are no rows), bare, compact (the same text where no
    // skill or armour row is in force).
    std::vector<std::string> texts;
    for (std::int64_t limit = static_cast<std::int64_t>(padded.size());;) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      SetDataFileLimit(limit);
      std::string written = AddonFileText(pages);
      if (static_cast<std::int64_t>(written.size()) > limit) break;
      SaveAddonFile(path, pages);
      ASSERT_EQ(ReadWholeFile(path), written);
      EXPECT_EQ(AddonFacts(path), paddedFacts);
      TAddonPages again;
      TLoadResult result;
      ASSERT_TRUE((result = LoadAddonFile(path, again)).found);
      EXPECT_EQ(result.skipped, 0);
      EXPECT_EQ(AddonFileText(again), written);
      SetDataFileLimit(kMaxDataFileSize);
      EXPECT_EQ(AddonFileText(again), padded);
      texts.push_back(std::move(written));
      limit = static_cast<std::int64_t>(texts.back().size()) - 1;
    }
    ASSERT_EQ(texts.size(), name == "template" ? 2u : 4u);
    EXPECT_EQ(texts[0], padded);
    if (name == "edge CR LF") {
      const std::vector<std::string> unpadded = SplitText(texts[1]), bare = SplitText(texts[2]);
      EXPECT_EQ(unpadded[0], padded.substr(0, padded.find("\r\n")));
      EXPECT_LT(IndexStarting(unpadded, ";SKILLS PHYSICAL (ORIGINAL)"), unpadded.size());
      const std::string row12 = "1|12|3|Extra one|{ (STR + AGL + AGL) / 3 }|Ula+1, Lad+3|||";
      EXPECT_LT(IndexOf(unpadded, row12), unpadded.size());
      EXPECT_LT(IndexOf(unpadded, "2|7|;dagger|1.0|11|5,5|-|1,2,3|10"), unpadded.size());
      EXPECT_EQ(bare[0], "1|3|1|Built-in three|{ (DEX + AGL + AGL) / 3 }|LAD+1|||");
      EXPECT_EQ(IndexOf(bare, kEdgeRows[0]) + 1, IndexOf(bare, row12));
      EXPECT_EQ(IndexStarting(bare, ";SKILLS"), bare.size());
      // Compact: the writer's blanks go, the author's stay (a formula or
      // list kept as written).
      const std::vector<std::string> compact = SplitText(texts[3]);
      EXPECT_EQ(compact[0], "1|3|1|Built-in three|{(DEX+AGL+AGL)/3}|LAD+1|||");
      const std::string compact12 = "1|12|3|Extra one|{(STR+AGL+AGL)/3}|Ula+1, Lad+3|||";
      EXPECT_EQ(IndexOf(compact, kEdgeRows[0]) + 1, IndexOf(compact, compact12));
      for (const char* row :
           {"1|14|;5|Looks like five|{ (STR + AGL) / 2 }|NAD+10, TAR+2|||",
            "1|16|2|Odd formula|{(str+agl+int)/3}|NAD+2,ANG+2,HIR+1|||",
            "1|800|0|Last psionic|{(INT+AUR+WIL)/3}|MAS+4,SKO+3|||",
            "3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|||||"})
        EXPECT_LT(IndexOf(compact, row), compact.size()) << row;
    }
    // One byte less than the most compact text: refused, the file kept.
    SetDataFileLimit(static_cast<std::int64_t>(texts.back().size()) - 1);
    try {
      SaveAddonFile(path, pages);
      ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("1 byte too large"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(path), texts.back());
  }
}

// The compact text, with the writer's blanks left out of the formulas and
// sunsign lists it forms, gives both programs what the padded text gives,
// for stat formulas and sunsign lists of every form (the editor's own, as
// other programs write them, and odd ones it keeps as written), and reads
// back into the same rows.
TEST(RuleforgeWriter, TheCompactTextReadsAlikeForEveryFormulaAndSunsignList) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const char* const formulas[] = {
      "{ (STR + AGL + AGL) / 3 }", "{(str+agl+int)/3}", "{ ( S T R + AGL + AGL ) / 3 }",
      "{ (STR + XYZ + AGL) / 3 }", "{ (MOR + END + STA) / 3 }", "{ (SMT + SML + EYE) / 3 }",
      "{ (E + PI + SIN) / 3 }", "{ (STR + AGL) / 2 }", "{ 40 }", "", "{ (STR + AGL + AGL) / 3 } + 1",
      "{ (STR + AGL + AGL) / 3 + 1 }"};
  const char* const sunsigns[] = {
      "NAD+2, HIR+1", "NAD+2,HIR+1", "HIR+1, NAD+2", "Lado+3 , Ula+1", "Masara+2, Lado+3",
      "NAD+10, TAR+2", "nad+2,  hir+1", "XYZ+1, NAD+2", "NAD+2, NAD+2", "LAD+3, MAS+1, LAD+1",
      "ANGB+1, Ang+2", "NAD+2,", "NAD, HIR+1", "Tai+1, Tar+1", "", "LAD-1, MAS+2"};
  std::string text = "; every form\r\n3|||1,2,1,2, 6,3,2,5, 2,4,3,4, 5,5,4,4, 3,5,3,4, 3,8,5,3,"
                     " 5,9,4,5, 7,10,8,6|||||\r\n";
  int number = 0;
  for (const char* formula : formulas)
    for (const char* signs : sunsigns)
      text += "1|" + std::to_string(++number) + "|3|Skill|" + formula + "|" + signs + "|||\r\n";
  const TAddonPages pages = Read(text);
  TAddonPages copy = pages;
  const std::string padded = AddonFileText(copy);
  SetDataFileLimit(1);  // nothing fits: the compact text is the one written
  const std::string compact = AddonFileText(copy);
  SetDataFileLimit(kMaxDataFileSize);
  ASSERT_LT(compact.size(), padded.size());
  EXPECT_LT(compact.find("1|1|3|Skill|{(STR+AGL+AGL)/3}|NAD+2,HIR+1|||"), compact.size());
  EXPECT_LT(compact.find("3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|"),
            compact.size());
  WriteFileAtomic(dir / "padded.add", padded);
  WriteFileAtomic(dir / "compact.add", compact);
  EXPECT_EQ(AddonFacts(dir / "compact.add"), AddonFacts(dir / "padded.add"));
  TAddonPages again = Read(compact);
  for (int g = 0; g < kSkillGroupCount; ++g) {
    const TPageRows& a = pages.skills[static_cast<std::size_t>(g)];
    const TPageRows& b = again.skills[static_cast<std::size_t>(g)];
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(b[i].Cells(), a[i].Cells()) << i;
      EXPECT_EQ(b[i].verbatimFormula, a[i].verbatimFormula) << i;
    }
  }
  EXPECT_EQ(AddonFileText(again), padded);
  SetDataFileLimit(1);
  EXPECT_EQ(AddonFileText(again), compact);
}

namespace {

// Attribute sets the skill bases are computed for: attribute k (1..14) is
// first + step * k.
struct TAttributeSet {
  int first, step, morality;
};
const TAttributeSet kAttributeSets[] = {{10, 0, 10}, {3, 2, 9},  {20, -1, 0},
                                        {0, 0, 30},  {40, -2, 18}, {1, 1, 5}};

// What Veskgen makes of every skill of an add-on text, read by its own
// reader and evaluated as for a character: for each attribute set (the
// first with every sunsign and two cusps, which the sunsign lists read) the
// base the rows make of 50, "!" after it where a formula gave "Error in
// formula.", or the error that refuses the character.
std::map<int, std::string> SkillBasesOf(const std::string& text, const ScratchDir& dir,
                                        CapturedMessages& messages) {
  const std::string path = dir / "bases.add";
  WriteFileAtomic(path, text);
  ReadAddonFile(path);
  std::set<int> skills;
  for (const addonrec& r : AddonRows)
    if (r.Category == 1 && r.Number >= 1 && r.Number <= 800) skills.insert(r.Number);
  std::vector<std::pair<int, int>> signs = {{3, 4}, {12, 1}};
  for (int sign = 1; sign <= 12; ++sign) signs.emplace_back(sign, 0);
  std::map<int, std::string> bases;
  TCharacterRecord c{};
  for (const TAttributeSet& set : kAttributeSets) {
    if (&set != kAttributeSets) signs.resize(1);
    for (int k = 1; k <= 14; ++k)
      c.Attribute(k).Roll = static_cast<int8_t>(set.first + set.step * k);
    c.Morality = static_cast<decltype(c.Morality)>(set.morality);
    for (const auto& [sign, cusp] : signs) {
      c.Sunsign = static_cast<uint8_t>(sign);
      c.CuspSunsign = static_cast<uint8_t>(cusp);
      for (int n : skills) {
        std::string& out = bases[n];
        messages.shown.clear();
        try {
          uint8_t sb = 50;
          {
            TFormulaErrorScope scope;
            AddonSkillBase(c, n, sb);
          }
          out += std::to_string(sb);
        } catch (const RangeError&) {
          out += "range error";
        } catch (const std::invalid_argument&) {
          out += "not a number";
        }
        out += messages.shown.empty() ? " " : "! ";
      }
    }
  }
  return bases;
}

// The skills whose bases differ between the two, each reported.
int SkillsComputedOtherwise(const std::map<int, std::string>& before,
                            const std::map<int, std::string>& after) {
  EXPECT_EQ(before.size(), after.size());
  int differ = 0;
  for (const auto& [skill, bases] : before) {
    const auto found = after.find(skill);
    if (found != after.end() && found->second == bases) continue;
    if (++differ <= 5)
      ADD_FAILURE() << "skill " << skill << "\n  original: " << bases.substr(0, 120)
                    << "\n  saved:    "
                    << (found == after.end() ? "-" : found->second.substr(0, 120));
  }
  return differ;
}

// The text written in the compact layout: the limit lowered until nothing
// else fits.
std::string CompactText(const std::string& original) {
  TAddonPages pages = Read(original);
  SetDataFileLimit(1);
  std::string compact = AddonFileText(pages);
  SetDataFileLimit(kMaxDataFileSize);
  return compact;
}

}  // namespace

// The generator puts a stat's value in wherever its name stands in the
// formula, inside a longer name too, and then reads numbers: "MORE" becomes
// "9E", which without the blanks after it reads on as an exponent ("9E+8").
// Saved in the compact layout, a stat formula of such names keeps its
// blanks, and one of stat names alone loses them; every skill base the
// generator computes from the saved file is the original's.
TEST(RuleforgeWriter, TheCompactLayoutKeepsTheBlanksOfAFormulaOfOtherNames) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const std::string original =
      "1|12|3|Climbing|{ (STR + MORE + AGL) / 3 }|NAD+2, HIR+1|||\r\n"
      "1|13|3|Jumping|{ (STR + AGL + AGL) / 3 }|NAD+2, HIR+1|||\r\n";
  const std::string compact = CompactText(original);
  // Saved where only the compact text fits.
  SetDataFileLimit(static_cast<std::int64_t>(compact.size()));
  TAddonPages pages = Read(original);
  const std::string path = dir / "saved.add";
  SaveAddonFile(path, pages);
  SetDataFileLimit(kMaxDataFileSize);
  const std::string written = ReadWholeFile(path);
  EXPECT_EQ(written, compact);
  EXPECT_EQ(written,
            "1|12|3|Climbing|{ (STR + MORE + AGL) / 3 }|NAD+2,HIR+1|||\r\n"
            "1|13|3|Jumping|{(STR+AGL+AGL)/3}|NAD+2,HIR+1|||\r\n");
  EXPECT_EQ(SkillsComputedOtherwise(SkillBasesOf(original, dir, messages),
                                    SkillBasesOf(written, dir, messages)),
            0);
}

// Every stat formula of three names, of stat names in any case, names
// holding stat names ("Come", "STRAGLE") and names the generator does not
// know, written as the editor writes them and as other programs do (without
// blanks, a name cut by blanks), beside formulas of other shapes and sunsign
// lists of several forms, and the files of every row kind: the padded and
// the compact text give every skill base the original gives, for several
// attribute sets and every sunsign. A formula whose names read otherwise
// without the blanks stays as written.
TEST(RuleforgeWriter, EveryLayoutKeepsWhatEachSkillFormulaComputes) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const char* const names[] = {"STR", "agl", "MOR", "Come", "MORE", "STRE", "INTe", "STRAGLE",
                               "XYZ"};
  // Formulas of other shapes, and of three stats as other programs write
  // them.
  const char* const others[] = {"{ (7 + STR + 8) / 3 }",
                                "{ 40 }",
                                "{ (STR + AGL) / 2 }",
                                "{ (E + PI + SIN) / 3 }",
                                "{ (STR + AGL + AGL) / 3 } + 1",
                                "",
                                "{(str+agl+int)/3}",
                                "{ ( STR+AGL + MOR ) /3}",
                                "{(STR+MORE+AGL)/3}",
                                "{(Come+str+INT)/3}",
                                "{ (INTe+AGL + AGL) / 3 }",
                                "{ ( S T R + AGL + AGL ) / 3 }"};
  const char* const sunsigns[] = {"NAD+2, HIR+1", "LAD+3, MAS+1", "", "Lado+3 , Ula+1",
                                  "nad+2,  hir+1", "HIR+1, NAD+2", "NAD+2,", "LAD-1, MAS+2"};
  std::string text = "; stat formulas\r\n";
  int number = 0;
  auto row = [&](const std::string& formula) {
    ++number;
    text += "1|" + std::to_string(number) + "|3|Skill|" + formula + "|" +
            sunsigns[static_cast<std::size_t>(number) % std::size(sunsigns)] + "|||\r\n";
  };
  for (const char* a : names)
    for (const char* b : names)
      for (const char* c : names) row(std::string("{ (") + a + " + " + b + " + " + c + ") / 3 }");
  for (const char* formula : others) row(formula);
  ASSERT_LE(number, 800);
  const std::pair<std::string, std::string> files[] = {
      {"activated and edge", OpenSaveCorpus().back().second},
      {"one row per kind", ReadWholeFile(std::string(VeskSourceDir()) +
                                         "/tests/ruleforgefiles/data/OneRowPerKind.add")},
      {"stat formulas", text}};
  for (const auto& [name, original] : files) {
    SCOPED_TRACE(name);
    const std::map<int, std::string> bases = SkillBasesOf(original, dir, messages);
    TAddonPages pages = Read(original);
    EXPECT_EQ(SkillsComputedOtherwise(bases, SkillBasesOf(AddonFileText(pages), dir, messages)),
              0)
        << "padded";
    EXPECT_EQ(SkillsComputedOtherwise(bases, SkillBasesOf(CompactText(original), dir, messages)),
              0)
        << "compact";
  }
  const std::string compact = CompactText(text);
  for (const char* written : {"|{(STR+agl+MOR)/3}|", "|{ (STR + MORE + agl) / 3 }|",
                              "|{(STR+MORE+AGL)/3}|", "|{ ( S T R + AGL + AGL ) / 3 }|"})
    EXPECT_NE(compact.find(written), std::string::npos) << written;
}

// Rows of a large file share blocks of text: many rows of many lengths (a
// cell above 65,535 bytes among them), in falling number order, come out in
// number order with every cell as written, are saved alike, and a row copied
// out stays whole and apart from the pages.
TEST(RuleforgeRows, ManyRowsKeepTheirCellsThroughOpenSaveAndCopies) {
  struct TExpected {
    long number;
    std::vector<std::string> cells;
  };
  std::vector<TExpected> skills, spells;
  std::string text;
  for (int i = 0; i < 6000; ++i) {
    const std::string n = std::to_string(i % 2 ? 750 - (i * 7) % 700 : 750 - i % 700);
    const std::string fill(static_cast<std::size_t>(i % 97), 'x');
    if (i % 3 == 0) {
      const std::string number = std::to_string(551 + (5999 - i) % 66);
      const std::string formula = "{ (STR + DEX + AGL) / 3 + " + std::to_string(i % 5) + " }";
      text += "1|" + number + "|2|Skill " + std::to_string(i) + fill + "|" + formula +
              "|HIR+2, TAR+1|||\r\n";
      skills.push_back({std::stol(number), {number, "2", "Skill " + std::to_string(i) + fill,
                                            formula, "HIR+2, TAR+1"}});
    } else {
      std::string explanation = "Text " + std::to_string(i) + fill;
      if (i == 4000) explanation = std::string(70000, 'e');  // a wide record of its own
      text += "5|" + n + "|3|Spell " + std::to_string(i) + "|f|t" + fill + "|r|d|" + explanation +
              "\r\n";
      spells.push_back({std::stol(n), {n, "3", "Spell " + std::to_string(i), "f", "t" + fill, "r",
                                       "d", explanation}});
    }
  }
  auto byNumber = [](const TExpected& a, const TExpected& b) { return a.number < b.number; };
  std::stable_sort(skills.begin(), skills.end(), byNumber);
  std::stable_sort(spells.begin(), spells.end(), byNumber);
  auto expectRows = [](const TPageRows& rows, const std::vector<TExpected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].Cells(), expected[i].cells) << "row " << i;
      ASSERT_EQ(RowNumber(rows[i]), expected[i].number);
    }
  };
  TAddonPages p = Read(text);
  expectRows(p.skills[5], skills);
  expectRows(p.spells, spells);
  EXPECT_TRUE(p.skills[5][0].verbatimFormula);

  const std::string saved = AddonFileText(p);
  TAddonPages again = Read(saved);
  expectRows(again.skills[5], skills);
  expectRows(again.spells, spells);
  EXPECT_EQ(AddonFileText(again), saved);

  // A copy changed leaves the original alone, and outlives the pages.
  TPageRow copy = p.spells[1];
  copy.SetCell(kMagicName, "Changed");
  copy.SetCell(0, "12");
  EXPECT_EQ(p.spells[1].Cells(), spells[1].cells);
  p = TAddonPages{};
  again = TAddonPages{};
  std::vector<std::string> changed = spells[1].cells;
  changed[kMagicName] = "Changed";
  changed[0] = "12";
  EXPECT_EQ(copy.Cells(), changed);
  EXPECT_EQ(RowNumber(copy), 12);
  EXPECT_EQ(copy.Cell(42), "");
  EXPECT_EQ(TPageRow().CellCount(), 0u);
  EXPECT_EQ(RowNumber(TPageRow({"x12"})), 0);
}
