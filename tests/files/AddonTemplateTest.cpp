/*
 * Tests the default add-on template that DefaultAddonLines builds: a fixed list of lines in which
 * every non-empty line starts with ";", so none is an active row. The tests check its size and
 * frame, chosen preamble, header and sample lines, and that rows line their "|" up under their
 * header. They also check that a sample row made active reads back through ReadAddonFile into the
 * shared AddonRows, and that the written file reads as no rows. The rest covers SafeAddonName and
 * WriteDefaultAddonFileIfMissing. Tests that fill AddonRows clear it again, so the next test
 * starts empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "files/AddonTemplate.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/TextUtils.h"
#include "rules/Skills.h"

namespace {

// The vector is returned by value, so each test gets a list of its own and may change it freely.
std::vector<std::string> Lines() { return DefaultAddonLines(); }

// Gives the index of the first line equal to the given one, or npos when no line matches.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? std::string::npos : static_cast<std::size_t>(it - lines.begin());
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return IndexOf(lines, line) != std::string::npos;
}

// The positions of the "|" column separators of a line.
std::vector<std::size_t> Pipes(const std::string& line) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '|') at.push_back(i);
  return at;
}

// The line as an active row: the leading ";" removed.
std::string Activated(const std::string& line) { return line.substr(1); }

}  // namespace

GUARDED_TEST(AddonTemplate, LineCountsAndFrame) {
  auto lines = Lines();
  // 1081 lines are 956 comment lines plus 125 empty ones, so the template holds no active row.
  ASSERT_EQ(lines.size(), 1081u);
  auto comments = std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return !l.empty() && l[0] == ';'; });
  auto empty =
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); });
  EXPECT_EQ(comments, 956);
  EXPECT_EQ(empty, 125);
  // rule(n) is ";" followed by n dashes; for example, rule(122) is 123 characters long.
  const auto rule = [](std::size_t dashes) { return std::string(";").append(dashes, '-'); };
  EXPECT_EQ(lines.front(), rule(122));
  EXPECT_EQ(lines[1], "; VESKMASTER - 2nd EDITION RULES");
  EXPECT_EQ(lines.back(), rule(175));
  EXPECT_EQ(lines[44], "");  // the preamble ends with two empty lines
  EXPECT_EQ(lines[45], rule(122));
  // Lines are stored without their CR LF, which is added only when the file is written. That lets
  // every line be checked for a trailing space and for control bytes.
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    EXPECT_NE(l.back(), ' ') << l;
    // The cast to unsigned char lets bytes from 128 upward count as at least 32 instead of going
    // negative.
    for (char ch : l) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 32) << l;
  }
}

GUARDED_TEST(AddonTemplate, PreambleLines) {
  auto lines = Lines();
  ASSERT_GT(lines.size(), 45u);
  EXPECT_EQ(lines[7], "; Each column is separated by a \"|\" char. (DON'T CHANGE THE FORMAT!!!)");
  EXPECT_EQ(lines[14], "; 3 = Armour proctection");
  EXPECT_EQ(lines[22], "; Always use \".\" as the decimal separator.");
  EXPECT_EQ(lines[23], "; Always use \"*\" when it comes to multiplying (NOT \"x\").");
  EXPECT_EQ(lines[36], "; {(15-SI)*0.5} / {(15-SI)*0.5/2};");
  EXPECT_EQ(lines[42], "; Sunsign order: biggest value first (ex. LAD+3, MAS+2, SKO+1)");
}

GUARDED_TEST(AddonTemplate, QuotedRowsAndHeaders) {
  auto lines = Lines();
  const std::vector<std::string> expected = {
      ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
      "Modifiers              |     |     |",
      ";5 | Num |Lvl | Name                           | Fatigue                          | Time "
      "                | Range                     | Duration                  | Explanation",
      ";6 | Num |Lvl | Name                           | Ritual                           | Time "
      "                | Range                     | Duration                  | Explanation",
      "; 1 | 1   | 1   | Acrobatics                     | { (STR + AGL + AGL) / 3 } | NAD+2, "
      "HIR+1                   |     |     |",
      "; 1 | 101 |     | Altish                         | { (VOI + INT + WIL) / 3 } | TAI+1    "
      "                      |     |     |",
      "; 1 | 111 |     | Veskic                         | { (VOI + INT + WIL) / 3 } | TAI+1    "
      "                      |     |     |",
      "; 1 | 74  | 1   | Ritual No Diety (Hodiri)       | { 0 }                     |          "
      "                      |     |     |",
      "; 1 | 751 |  1  | Clairvoyance                   | { (AUR + AUR + WIL) / 3 } | TAI+1    "
      "                      |     |     |",
      ";SKILLS PHYSICAL (ORIGINAL) (1-11)",
      ";SKILLS SCRIPTS (ORIGINAL) (251-273) (OML for normal scripts are 70, but glyphic scripts "
      "have OML 0)",
      "; 5 | 3   | 1  | Beacon of Isala                | {(15-SI)*0.5} / {(15-SI)*0.5/2}  | "
      "{20-SI} seconds      | Touch                     | MS : {ML} mins, CS : {ML*3} mins | Make "
      "object glow",
      "; 5 | 523 | 0  | Mikaad's Ward M                | {(15-SI)*LVL/2} / {(15-SI)*LVL/2/2} | "
      "{(15-SI)*5*LVL} min  | Unlimited                 | N/A                       | Protect "
      "secret from discovery",
      "; 6 | 122 | 3  | Demo Incantation               | Chant                            | "
      "{15-SI} secs         | Self/{SI*5} feet          | {ML} mins / {ML*3} mins   | Some mighty "
      "devine stuff",
      ";--------------------------------------- SPELLS ---------------------------------------",
      ";--------------------------------------- INCANTATIONS "
      "---------------------------------------",
      ";SHEK-PVAR - EXTRA GRAY/NEUTRAL SPELLS (645-750)",
      ";PRIEST INCANTATIONS AGRIK (101-121)",
      ";PRIEST INCANTATIONS EXTRA AGRIK (122-150)",
      ";PRIEST INCANTATIONS EXTRA KEMLAR(URDU) (1461-1500)",
      ";PRIEST INCANTATIONS EXTRA GARGUN (1611-1650)",
  };
  // Only presence is checked, not order or position; the same holds for the equipment rows below.
  for (const std::string& line : expected) EXPECT_TRUE(Contains(lines, line)) << line;
}

GUARDED_TEST(AddonTemplate, EquipmentRows) {
  auto lines = Lines();
  const std::vector<std::string> expected = {
      ";2 | Nr  | ;Infotext            | Weight | Quality | A,D  | Handmode | B,E,P  | Cost",
      ";4 | Nr  | Armour Piece             | Weight | Price |     |     |     |",
      "; 2 | 1   | ;fightingclaw        | 1.0    | 9       | 1,2  | -5       | -,2,-  | 12",
      // The sling weighs 0.0 in the weapon table.
      "; 2 | 52  | ;sling               | 0.0    | 9       | n/a  | -        | 4,-,-  | 6",
      "; 3 |     |     | Cloth      Quilt      Leather    Kurbul     Ring       Mail       Scale "
      "     Plate       |     |     |     |     |",
      "; 3 |     |     | 1,1,1,1,   5,3,2,4,   2,4,3,3,   4,5,4,3,   3,6,4,3,   2,8,5,1,   "
      "5,9,4,5,   6,10,6,2    |     |     |     |     |",
      "; 4 | 1   | ;Cap,Cloth               | 0.4    | 8     |     |     |     |",
  };
  for (const std::string& line : expected) EXPECT_TRUE(Contains(lines, line)) << line;
}

// Every row of a category lines its "|" up with the category's header,
// except where a long value widens its own cell.
GUARDED_TEST(AddonTemplate, RowsLineUpWithTheirHeaders) {
  auto lines = Lines();
  // A section's column header sits two lines below its title line.
  const std::string skillHeader = lines[IndexOf(lines, ";SKILLS PHYSICAL (ORIGINAL) (1-11)") + 2];
  // Rows begin "; 1 |", the header ";1 |": one character further left.
  auto headerPipes = Pipes(skillHeader);
  // Eight separators; a row with a different count fails the comparison below.
  ASSERT_EQ(headerPipes.size(), 8u);
  // In "; 1 |" the first "|" sits at index 4, but in ";1 |" it sits at index 3. Shifting every
  // header position by one lets each row's positions compare equal to the header's.
  for (std::size_t& at : headerPipes) ++at;
  int skillRows = 0;
  for (const std::string& l : lines) {
    // rfind(prefix, 0) == 0 tests whether the line begins with the prefix.
    if (l.rfind("; 1 |", 0) != 0) continue;
    ++skillRows;
    EXPECT_EQ(Pipes(l), headerPipes) << l;
  }
  // 11 + 23 + 31 ritual rows + 35 + 23 + 71 + 66 + 16 built-in rows, 8 samples.
  EXPECT_EQ(skillRows, 11 + 23 + 31 + 35 + 23 + 71 + 66 + 16 + 8);
}

// Activating a row (removing its ";") gives a row the reader accepts;
// activating a column header gives one whose number fails to convert.
GUARDED_TEST(AddonTemplate, ActivatedRowsReadBack) {
  auto lines = Lines();
  ScratchDir dir;
  const std::string file = dir / "Test.add";
  std::string acrobatics, clairvoyance, header;
  for (const std::string& l : lines) {
    // The padding in "; 1 | 1   |" means only the row numbered 1 matches, not 101 or 111.
    if (l.rfind("; 1 | 1   |", 0) == 0) acrobatics = l;
    if (l.rfind("; 1 | 751 |", 0) == 0) clairvoyance = l;
  }
  header = lines[IndexOf(lines, ";SKILLS PHYSICAL (ORIGINAL) (1-11)") + 2];
  ASSERT_FALSE(acrobatics.empty());
  // The rows are written with CR LF endings, as the template file has them.
  WriteFileAtomic(file, Activated(acrobatics) + "\r\n" + Activated(clairvoyance) + "\r\n");
  {
    // CapturedMessages gathers the messages shown while it lives; reading two well-formed rows
    // shows none.
    CapturedMessages messages;
    ReadAddonFile(file);
    EXPECT_TRUE(messages.shown.empty());
  }
  ASSERT_EQ(AddonRows.size(), 2u);
  EXPECT_EQ(AddonRows[0].Category, 1);
  EXPECT_EQ(AddonRows[0].Number, 1);
  // Value comes from the third column, "1" in the Acrobatics row.
  EXPECT_EQ(AddonRows[0].Value, 1);
  EXPECT_EQ(AddonRows[0].Col4(), "Acrobatics");
  EXPECT_EQ(AddonRows[0].Col5(), "{ (STR + AGL + AGL) / 3 }");
  EXPECT_EQ(AddonRows[0].Col6(), "NAD+2, HIR+1");
  EXPECT_EQ(AddonRows[1].Number, 751);
  // Clairvoyance's third column is "  1  ", with padding around the number, and it still reads as
  // 1.
  EXPECT_EQ(AddonRows[1].Value, 1);

  // The activated header's second column is "Nr", which is no number. So the reader keeps no row
  // and shows exactly one message.
  WriteFileAtomic(file, Activated(header) + "\r\n");
  {
    CapturedMessages messages;
    ReadAddonFile(file);
    EXPECT_TRUE(AddonRows.empty());
    EXPECT_EQ(messages.shown.size(), 1u);
  }
}

GUARDED_TEST(AddonTemplate, WrittenFileReadsAsNoRows) {
  ScratchDir dir;
  const std::string file = dir / "Addon.add";
  WriteDefaultAddonFile(file);
  std::string data = ReadWholeFile(file);
  // Every line ends with CR LF, the last one too.
  std::size_t crlf = 0;
  // Stopping at i + 1 < size keeps data[i + 1] inside the string; each CR directly followed by LF
  // counts once.
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == '\r' && data[i + 1] == '\n') ++crlf;
  EXPECT_EQ(crlf, DefaultAddonLines().size());
  // Equal counts mean every LF belongs to a CR LF pair, so the file has no bare LF.
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), static_cast<long>(crlf));
  EXPECT_EQ(data.substr(data.size() - 2), "\r\n");

  // This stale row is placed first, so the empty result shows that reading the file replaces
  // AddonRows rather than adding to it.
  AddonRows.push_back(addonrec{1, 1, 1, "x", "", "", "", "", ""});
  CapturedMessages messages;
  ReadAddonFile(file);
  EXPECT_TRUE(AddonRows.empty());
  EXPECT_TRUE(messages.shown.empty());
}

// The template lists the built-in rules, whatever add-on file was read last.
GUARDED_TEST(AddonTemplate, IgnoresTheRowsInForce) {
  auto before = Lines();
  // A row in force that renames skill 1; the template lines must not change because of it.
  AddonRows.push_back(addonrec{1, 1, 4, "Tumbling", "{ 3 }", "", "", "", ""});
  auto during = Lines();
  EXPECT_EQ(AddonRows.size(), 1u);  // put back afterwards
  // It is cleared here so the later tests start with no rows in force.
  AddonRows.clear();
  EXPECT_EQ(before, during);
  // With no rows in force, skill 1 has its built-in name again.
  EXPECT_EQ(SkillName(1), "Acrobatics");
}

GUARDED_TEST(AddonTemplate, WritingReplacesAnExistingFileWhole) {
  ScratchDir dir;
  const std::string file = dir / "Addon.add";
  // The old content is far longer than the template. Finding no run of eleven "x" shows that no
  // tail of it remains after the new write.
  WriteFileAtomic(file, std::string(200000, 'x'));
  WriteDefaultAddonFile(file);
  std::string data = ReadWholeFile(file);
  EXPECT_EQ(data.find('x' + std::string(10, 'x')), std::string::npos);
  EXPECT_EQ(data.substr(0, 4), ";---");
}

GUARDED_TEST(AddonTemplate, BareAddonNames) {
  // Only a bare file name is kept. Empty, "." and "..", any "/" or "\\", or a control byte fall
  // back to "Addon.add". A byte above 127, as in "Caf\xE9.add", is kept as given.
  struct Case {
    const char* configured;
    const char* used;
  } cases[] = {
      {"Addon.add", "Addon.add"},
      {"My Rules.add", "My Rules.add"},
      {"", "Addon.add"},
      {"..", "Addon.add"},
      {".", "Addon.add"},
      {"../Evil.add", "Addon.add"},
      {"/etc/passwd", "Addon.add"},
      {"sub/Rules.add", "Addon.add"},
      {"..\\x.add", "Addon.add"},
      {"a\x01.add", "Addon.add"},
      {"Caf\xE9.add", "Caf\xE9.add"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeAddonName(c.configured), c.used) << c.configured;
}

GUARDED_TEST(AddonTemplate, StartupWritesOnlyWhenNothingIsThere) {
  ScratchDir dir;
  // A missing folder is created and the template written.
  const std::string file = dir / "AddOn/Addon.add";
  // It returns true when it wrote the file, creating the missing "AddOn" folder first.
  EXPECT_TRUE(WriteDefaultAddonFileIfMissing(file));
  EXPECT_GT(FileSizeOf(file), 1000);

  // An existing file, readable or not, is left alone.
  const std::string mine = dir / "AddOn/Mine.add";
  WriteFileAtomic(mine, "1|1|1|A|||||\r\n");
  // With no permission bits the file cannot be read, yet it still counts as existing and is not
  // replaced.
  std::filesystem::permissions(mine, std::filesystem::perms::none);
  EXPECT_FALSE(WriteDefaultAddonFileIfMissing(mine));
  // The bits are given back so that ReadWholeFile can show the content is unchanged.
  std::filesystem::permissions(
      mine, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(mine), "1|1|1|A|||||\r\n");

  // So is a dangling link of that name.
  const std::string link = dir / "AddOn/Link.add";
  // The link points at a file that does not exist. The call returns false and does not create the
  // file the link points to.
  std::filesystem::create_symlink(dir / "nowhere.add", link);
  EXPECT_FALSE(WriteDefaultAddonFileIfMissing(link));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.add"));
}

GUARDED_TEST(AddonTemplate, SpellSamples) {
  auto lines = Lines();
  struct Sample {
    const char* prefix;
  } samples[] = {
      {"; 5 | 3   | 1  | Beacon of Isala                |"},
      {"; 5 | 13  | 4  | Beam of Nolar                  |"},
      {"; 5 | 105 | 2  | Aidan's Hastening              |"},
      {"; 5 | 123 | 7  | Doom of Zhatran                |"},
      {"; 5 | 209 | 3  | Anvil of Pytama                |"},
      {"; 5 | 301 | 1  | Balm of Gresan                 |"},
      {"; 5 | 414 | 4  | Evo's Sweat                    |"},
      {"; 5 | 523 | 0  | Mikaad's Ward M                |"},
      {"; 5 | 612 | 3  | False Soul                     |"},
      {"; 5 | 627 | 0  | Dispell M                      |"},
  };
  int spellRows = 0;
  for (const std::string& l : lines)
    if (l.rfind("; 5 |", 0) == 0) ++spellRows;
  // Exactly ten rows begin "; 5 |". The ten samples below have distinct numbers, so each spell row
  // must be one of them.
  EXPECT_EQ(spellRows, 10);
  for (const Sample& s : samples) {
    bool found = std::any_of(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(s.prefix, 0) == 0; });
    EXPECT_TRUE(found) << s.prefix;
  }
}
