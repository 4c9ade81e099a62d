/*
 * Checks the plain-text character sheet. The tests cover the full expected sheet of the fixture
 * character, and the row formatters for attributes, weights and dates. They also check which rows
 * an edition or kind of character brings, and how codes outside their tables and control
 * characters in values come out. Further tests cover the regional decimal and time separators and
 * day names, and the file written from the lines: Windows-1252 with CR LF, and a failed write that
 * leaves the target as it was. Tests that depend on dates or decimals set RegionalSettings first,
 * and the file tests write into a ScratchDir.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "ExportFixture.h"
#include "TestSupport.h"
#include "files/TextExport.h"
#include "model/DateTime.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/Regional.h"

namespace {

// Pads text with blanks on the right up to width, as the sheet pads its labels (20 columns, 255
// for the addon file). width must be at least the text's length, or the unsigned subtraction
// wraps.
std::string PadTo(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Restores the regional settings a test changes.

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  // Gives the index of the first line equal to line, or npos when there is none; Contains is built
  // on it.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return std::string::npos;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return IndexOf(lines, line) != std::string::npos;
}

}  // namespace

// The whole sheet of one hand-built character, written line by line from
// the layout of the text sheet.
GUARDED_TEST(TextExport, FixtureCharacterSheet) {
  // Back to the default settings, so the expected lines hold with a dot for decimals, colons in
  // times and English day names, whatever ran before.
  RegionalSettings = TRegionalSettings{};
  // Labels fill 20 columns, so each value starts at column 21. Blank lines separate the sections,
  // and the sheet ends with an other-weight row whose name is empty.
  const std::vector<std::string> expected = {
      "Generated version   2.1.0.3",
      "Creation Date       Saturday 2000-01-01 00:00:00",
      "Modified Date       Sunday 2000-01-02 18:00:00",
      "Edition             2",
      "Spell Edition       1",
      "Convocational SB    True",
      "Player Character    True",
      "Player Name         GM",
      PadTo("Addon File", 255) + "Addon.add",
      "",
      "Name                Ann & Bo",
      "Age                 24",
      "Race                Human",
      "Sex                 Female",
      "Sexuality           Heterosexual",
      "Nation              Barbarian",
      "Birthplace          Kamaki tribal nation",
      "Culture             Feudal",
      "Primary Language    Veskic (Fluency)",
      "Birthdate           14/3 (Kelen)",
      "Sunsign             Aralius",
      "Zodiac              the Wands",
      "Birthstatus         Fostered",
      "Offspring           Second Eldest",
      "Siblingrank         M* [F*] F+",
      "Estrangement        Average",
      "Clanhead            Distant Relation",
      "Biological Parent   Arcane Lore: Shek-Pvar Jmorvi (Urban)",
      "Foster Parent       Arcane Lore: Shek-Pvar (Rural)",
      "Player Occupation   Arcane Lore: Shek-Pvar Peleahn (Urban)",
      "Player Guild        Guild of Arcane Lore",
      "Socialclass         Guildsman/Middle class",
      "Militia Duty        Yes",
      "",
      "Height              66 inches (168 cm)",
      "Frame               Average",
      "Weight              170 lbs (77 kg) (150+20 lbs 68+9 kg)",
      "Complexion          Medium",
      "Hair Color          Black & Blonde",
      "Eye Color           Blue",
      "Comeliness          12        Average",
      "",
      "Strength            12 (10+2)",
      "Stamina             11       ",
      "Dexterity           12 (13-1)",
      "Agility             15       ",
      "Eyesight            12       ",
      "Hearing             10       ",
      "Smell & Taste       11       ",
      "Voice               15        Pleasant",
      "PC Memory           16        Excellent",
      "Aura                13       ",
      "Will                12       ",
      "Morality            12 Law-abiding",
      "Deity               Larani",
      "Piety               25",
      "",
      "___Medical___",
      "Double Jointed",
      "Scars - Face",
      "",
      "___Psyche___",
      "Acrophobia (fear of heights) (45)",
      "",
      "___Physical Skills___",
      "Acrobatics                           11 33",
      "",
      "___Communication Skills___",
      "Mental Conflict                      13 40",
      "Ritual                               12 48",
      "Veskic               (L) Fluency     12 70",
      "Anta-Kyri            (S)             9 20",
      "",
      "___Craft & Lore Skills___",
      "Woodcarving                          10 30",
      "",
      "___Combat Skills___",
      "Fightingclaw                         12 36",
      "",
      "___Psionic Talents___",
      "Clairvoyance                         14 14",
      "",
      "___Combat Factors___",
      "Mobility            45",
      "Dodge               75",
      "Iniative            36",
      "Fatigue Rate        2",
      "Fatigue Recovery    2",
      "Endurance           11",
      "Load                25.1",
      "Encumberance        5",
      "",
      "___Shek-P'var___",
      "Primary Convocation Peleahn",
      "Chantry Quality     *** (3)",
      "Mental Conflict     40",
      "Memory Levels       41",
      "___CML___",
      "Lyahvi              0",
      "Peleahn             42",
      "Jmorvi              0",
      "Fyvria              0",
      "Odivshe             0",
      "Savorya             0",
      "Neutral             0",
      "___EKF___",
      "Lyahvi              0",
      "Peleahn             92",
      "Jmorvi              0",
      "Fyvria              0",
      "Odivshe             0",
      "Savorya             0",
      "Neutral             0",
      "Total               92",
      "___Spells___",
      "Aidan's Hastening              Peleahn              II     7  45",
      "Doom of Zhatran                Peleahn              VII   40 120",
      "",
      "___Priest___",
      "Church/Faith         Larani",
      "Church Circle        Not Available",
      "Church Office        Not Available",
      "Funeral Rites        Burial",
      "Church Language      Emela",
      "Church Script        Khruni",
      "Temple Tounge        ",
      "Mental Conflict      40",
      "Sermon               4",
      "Counseling           4",
      "Ritual ML            48",
      "Piety Points         25",
      "___Incantations___",
      "Banner of Mendiz               I     10  50",
      "",
      "___Weapons___",
      "Total Weight        10.0",
      "Total Cost          138.0",
      "Fightingclaw        Unarmed    9  1.0   1/2 -5  -   2   -   12",
      "Ball & Chain        Flail      12 4.0   4/2 -   6   -   4   60",
      "Crossbow            Bow        10 5.0   1/1 n/a 3   -   8   60",
      "Sling               Sling      9  0.0   n/a -   4   -   -   6",
      "",
      "___Armour___",
      "Total Weight        12.9",
      "Total Cost          1508.0",
      "Armour Size         5",
      "Armour Size Factor  1.0",
      "Cap                 Cloth     0.4 12 8    Sk",
      "Breastplate         Plate     12.516 1500 Ch",
      "___Protection___",
      "Skull                    1   1   1   1   ",
      "Face                     0   0   0   0   ",
      "Neck                     0   0   0   0   ",
      "Shoulder                 0   0   0   0   ",
      "Upper Arm                0   0   0   0   ",
      "Elbow                    0   0   0   0   ",
      "Forearm                  0   0   0   0   ",
      "Hand                     0   0   0   0   ",
      "Thorax/Abdomen Front     12  20  12  4   ",
      "Thorax/Abdomen Back      0   0   0   0   ",
      "Hip                      0   0   0   0   ",
      "Groin                    0   0   0   0   ",
      "Thigh                    0   0   0   0   ",
      "Knee                     0   0   0   0   ",
      "Calf                     0   0   0   0   ",
      "Foot                     0   0   0   0   ",
      "",
      "___Other Weight___",
      "Total Weight        15.2",
      "Backpack (Total)    12.2",
      "Rope                0.0",
      "                    3.0",
  };
  auto lines = CharacterTextLines(FixtureCharacter());
  // Sizes are compared first and fatally, so the loop below never indexes past lines; each
  // mismatch then reports its 1-based line number.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

GUARDED_TEST(TextExport, AttributeLines) {
  // Each case sets roll, modifier and adjustment of attribute 5. The line shows their sum, then
  // the roll and signed modifier in brackets: 10 and -1 give 9 (10-1).
  struct Case {
    int roll, modifier, adjustment;
    std::string text;
  } cases[] = {
      {10, 2, 0, "12 (10+2)"},     {10, -1, 0, "9 (10-1)"},
      {10, 0, 3, "13       "},  // the adjustment counts but has no bracket
      {10, 10, 0, "20 (10+1\xAF"}, {-3, 1, 0, "-2 (-3+1)"},
  };
  // A sum of 20 from 10+10 makes the bracket stop after 10+1, with the byte 0xAF where 0) would
  // follow.
  TCharacterRecord c{};
  for (const Case& k : cases) {
    // The values are cast to int8_t, so each case must fit a signed byte.
    c.Attribute(5) = {static_cast<int8_t>(k.roll), static_cast<int8_t>(k.modifier),
                      static_cast<int8_t>(k.adjustment)};
    EXPECT_EQ(FormatAttributeLine(c, 5), k.text) << k.roll << " " << k.modifier;
  }
}

GUARDED_TEST(TextExport, WeightTexts) {
  // Weight is the base and Obesity the extra. With obesity the line gives the total, 150+20 = 170
  // lbs (77 kg), then both parts in pounds and in kilos, 68+9 kg. With none, the bracket of parts
  // is left out.
  struct Case {
    uint16_t weight, obesity;
    std::string text;
  } cases[] = {
      {150, 20, "170 lbs (77 kg) (150+20 lbs 68+9 kg)"},
      {150, 0, "150 lbs (68 kg)"},
      {250, 0, "250 lbs (114 kg)"},  // 113.5 rounds half to even
      {0, 0, "0 lbs (0 kg)"},
  };
  TCharacterRecord c{};
  for (const Case& k : cases) {
    c.Weight = k.weight;
    c.Obesity = k.obesity;
    // A zero weight still writes both units, 0 lbs (0 kg).
    EXPECT_EQ(WeightText(c), k.text);
  }
}

GUARDED_TEST(TextExport, RowsChosenByEditionAndKind) {
  TCharacterRecord c = FixtureCharacter();
  // Edition 1 has an Endurance attribute row, Speed and Touch; edition 2 has Stamina instead;
  // edition 3 has none of the four.
  struct Case {
    uint8_t edition;
    bool endurance, stamina, speed, touch;
  } cases[] = {{1, true, false, true, true},
               {2, false, true, false, false},
               {3, false, false, false, false}};
  for (const Case& k : cases) {
    c.Edition = k.edition;
    auto lines = CharacterTextLines(c);
    // A label counts only as the whole 20-column padded label at the start of a line, so the same
    // word inside another label or a value does not match.
    auto has = [&](const char* label) {
      for (const std::string& l : lines)
        if (l.rfind(PadTo(label, 20), 0) == 0) return true;
      return false;
    };
    // "Endurance" is also the combat factor, written for every edition.
    int endurance = 0;
    for (const std::string& l : lines) endurance += l.rfind(PadTo("Endurance", 20), 0) == 0;
    EXPECT_EQ(endurance, k.endurance ? 2 : 1) << int(k.edition);
    EXPECT_EQ(has("Stamina"), k.stamina);
    EXPECT_EQ(has("Speed"), k.speed);
    EXPECT_EQ(has("Touch"), k.touch);
  }

  // Starts again from the fixture, since the loop left Edition at 3.
  c = FixtureCharacter();
  // The checks below take these four changes together; they do not tell which change causes which
  // row.
  c.PlayerCharacter = 0;
  c.BirthStatus = 2;
  c.Race = 5;
  c.ChantryQuality = 0;
  auto lines = CharacterTextLines(c);
  bool intelligence = false;
  for (const std::string& l : lines)
    intelligence |= l.rfind("Intelligence        16        ", 0) == 0;
  EXPECT_TRUE(intelligence);
  for (const std::string& l : lines) EXPECT_NE(l.rfind("PC Memory", 0), 0u);
  // A single Parent Occupation row, carrying the fixture's foster parent text, stands in for both
  // parent rows.
  EXPECT_TRUE(Contains(lines, "Parent Occupation   Arcane Lore: Shek-Pvar (Rural)"));
  for (const std::string& l : lines) {
    EXPECT_NE(l.rfind("Biological Parent", 0), 0u);
    EXPECT_NE(l.rfind("Foster Parent", 0), 0u);
  }
  EXPECT_TRUE(Contains(lines, "Offspring           Second Eldest in this batch"));
  // The fixture's quality 3 writes *** (3); quality 0 writes no stars, leaving only the blank
  // before (0).
  EXPECT_TRUE(Contains(lines, "Chantry Quality      (0)"));
}

GUARDED_TEST(TextExport, PriestCircleAndOffice) {
  // The fixture's sheet writes Not Available for both circle and office; with occupation 76 and
  // mastery level 55 in skill 74, both rows are filled.
  TCharacterRecord c = FixtureCharacter();
  c.Occupation = 76;  // a priest of Larani
  c.Skill(74).MasteryLevel = 55;
  auto lines = CharacterTextLines(c);
  EXPECT_TRUE(Contains(lines, "Church Circle        III"));
  EXPECT_TRUE(Contains(lines, "Church Office        Priest"));
}

// Codes outside their tables (a character of culture 0 is generated with
// race "Other" and no culture lock) give empty texts, and the whole sheet is
// written.
GUARDED_TEST(TextExport, CodesOutsideTheirTables) {
  // Every field below is set outside its table or range at once. The call must not throw, and each
  // checked row keeps its label.
  TCharacterRecord c = FixtureCharacter();
  c.Culture = 0;
  c.BirthMonth = 0;
  c.MilitiaDuty = 9;
  c.Race = 200;
  c.Nation = 77;
  c.Birthplace = -5;
  c.PrimaryLanguage = 30000;
  c.Sunsign = 99;
  c.Deity = 250;
  c.Frame = 77;
  c.Attribute(2) = {100, 100, 100};  // a sum beyond a signed byte
  c.Attribute(11) = {-20, 0, 0};     // a negative voice has no word
  c.Weapons[0].Weapon = 200;
  c.Armour[0].Piece = 100;
  c.MedicalTraits[0] = {250, 250, 250};
  c.PsycheTraits[0] = {250, 3};
  // NaN and 1e300 are not dates, so both date rows keep only their label.
  c.Created = std::nan("");
  c.Modified = 1e300;
  std::vector<std::string> lines;
  ASSERT_NO_THROW(lines = CharacterTextLines(c));
  EXPECT_TRUE(Contains(lines, "Culture             "));
  // Day 14 and month 0 are still written as numbers; only the month name in brackets is empty.
  EXPECT_TRUE(Contains(lines, "Birthdate           14/0 ()"));
  EXPECT_TRUE(Contains(lines, "Militia Duty        "));
  EXPECT_TRUE(Contains(lines, "Race                "));
  EXPECT_TRUE(Contains(lines, "Creation Date       "));
  EXPECT_TRUE(Contains(lines, "Modified Date       "));
  // Strength's sum 100+100+100 = 300 is written in full, beyond a signed byte; its bracket stops
  // after 100+ with the byte 0xAF.
  EXPECT_TRUE(Contains(lines, "Strength            300 (100+\xAF"));
  // A voice of -20 is written with blanks where the word would stand.
  EXPECT_TRUE(Contains(lines, "Voice               -20        "));

  // The same record written to a file and read back gives one line per row of the sheet.
  ScratchDir dir;
  const std::string file = dir / "Other.txt";
  ASSERT_NO_THROW(ExportCharacterText(file, c));
  std::vector<std::string> read;
  SplitLines(ReadWholeFile(file), read);
  EXPECT_EQ(read.size(), lines.size());
}

GUARDED_TEST(TextExport, RegionalSeparatorsAndNames) {
  // The settings are a comma for decimals, a dot in times, and day names listed from Sunday on.
  // 2000-01-01 is a Saturday, so it takes the seventh name.
  RegionalSettings.DecimalSeparator = ',';
  RegionalSettings.TimeSeparator = '.';
  RegionalSettings.LongDayNames = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                   "Donnerstag", "Freitag", "Samstag"};
  TCharacterRecord c = FixtureCharacter();
  // 12.5 comes out with the comma, as 12,5.
  c.Load = 12.5;
  auto lines = CharacterTextLines(c);
  EXPECT_TRUE(Contains(lines, "Load                12,5"));
  EXPECT_TRUE(Contains(lines, "Creation Date       Samstag 2000-01-01 00.00.00"));
  EXPECT_TRUE(Contains(lines, "Armour Size Factor  1,0"));
  EXPECT_EQ(FormatDecimal(1234567.25, 1), "1234567,2");  // no thousands separator
  // -0.5 rounded to no places keeps its minus sign.
  EXPECT_EQ(FormatDecimal(-0.5, 0), "-0");
}

GUARDED_TEST(TextExport, DateTimes) {
  RegionalSettings = TRegionalSettings{};
  // Days count from 0 at 1899-12-30, and the fraction is the time of day. 36526 is 2 days to
  // 1900-01-01 plus 36524 days for 1900 to 1999 (24 leap years). Negative values such as
  // 1899-12-29 are still written.
  struct Case {
    double dt;
    std::string text;
  } cases[] = {
      {36526.0, "Saturday 2000-01-01 00:00:00"},
      {0.0, "Saturday 1899-12-30 00:00:00"},
      {EncodeDateTime(1899, 12, 29, 6, 30, 15), "Friday 1899-12-29 06:30:15"},
      {EncodeDateTime(2026, 12, 14, 23, 59, 59), "Monday 2026-12-14 23:59:59"},
      {EncodeDateTime(1, 1, 1, 0, 0, 0), "Monday 0001-01-01 00:00:00"},
      {EncodeDateTime(720, 5, 5, 12, 0, 0), "Wednesday 0720-05-05 12:00:00"},
      {EncodeDateTime(9999, 12, 31, 23, 59, 59), "Friday 9999-12-31 23:59:59"},
      {2958466.0, ""},  // 10000-01-01
      {-693594.0, ""},  // the day before 0001-01-01
      {std::nan(""), ""},
      {INFINITY, ""},
      {-1e9, ""},
  };
  // Anything before 0001-01-01 or after 9999-12-31, not a number, or infinite gives an empty text.
  for (const Case& k : cases) EXPECT_EQ(DateTimeText(k.dt), k.text) << k.dt;
}

GUARDED_TEST(TextExport, FileIsWindows1252WithCrLf) {
  ScratchDir dir;
  const std::string file = dir / "Ann.txt";
  TCharacterRecord c = FixtureCharacter();
  // Windows-1252 bytes pass through unchanged; a control character is a
  // blank.
  c.Name.set("J\xF6rg \x80\x01");
  ExportCharacterText(file, c);
  std::string data = ReadWholeFile(file);
  // The bytes 0xF6 and 0x80 are kept as they are and 0x01 becomes a blank, hence the blank before
  // CR LF.
  EXPECT_NE(data.find("Name                J\xF6rg \x80 \r\n"), std::string::npos);
  EXPECT_EQ(data.substr(data.size() - 2), "\r\n");
  EXPECT_NE(data.substr(data.size() - 4), "\r\n\r\n");  // no blank line at the end
  // Counts each LF and those preceded by CR. Equal counts mean every line ends in CR LF; equal to
  // the sheet's rows means the last line does too and no extra line is added.
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\n') continue;
    ++lf;
    crlf += i > 0 && data[i - 1] == '\r';
  }
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(lf, CharacterTextLines(c).size());
}

// Values a damaged or foreign file gave line breaks, TABs or NULs stay on
// their lines: each such character is a blank (a CR LF one), and the file
// has one line per row of the sheet.
GUARDED_TEST(TextExport, ControlCharactersOfValuesAreBlanks) {
  ScratchDir dir;
  const std::string file = dir / "Tom.txt";
  TCharacterRecord c = FixtureCharacter();
  c.Name.set("Tom\r\nSmith");
  c.PlayerName.set(std::string("A\rB") + '\0' + "C");
  c.AddonFile.set("Add\non.add");
  c.OtherWeight[0].Name.set("Rope\tand hook\n");
  c.OtherWeight[0].Weight = 2;
  const std::vector<std::string> lines = CharacterTextLines(c);
  for (const std::string& line : lines)
    for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << line;
  // The \r\n pair gives one blank, Tom Smith, while the lone CR and the NUL in the player name
  // each give one, A B C.
  EXPECT_TRUE(Contains(lines, "Name                Tom Smith"));
  EXPECT_TRUE(Contains(lines, "Player Name         A B C"));
  EXPECT_TRUE(Contains(lines, PadTo("Addon File", 255) + "Add on.add"));
  // The trailing LF's blank is hidden in the padding: Rope and hook is 13 characters and pads to
  // 20 either way; the weight 2 is written as 2.0.
  EXPECT_TRUE(Contains(lines, "Rope and hook       2.0"));
  ExportCharacterText(file, c);
  std::vector<std::string> read;
  SplitLines(ReadWholeFile(file), read);
  // Read back, the file splits into exactly the sheet's lines, so no value added a line break.
  EXPECT_EQ(read, lines);
}

// A failed write leaves what was there as it was and no temporary file
// behind: here the target is a folder the file cannot replace.
GUARDED_TEST(TextExport, FailedWriteLeavesNothingHalfWritten) {
  ScratchDir dir;
  const std::string target = dir / "Ann.txt";
  // The target is made a folder holding a file, so the export cannot put its file in that place.
  std::filesystem::create_directories(target);
  WriteFileAtomic(target + "/keep", "old");
  EXPECT_THROW(ExportCharacterText(target, FixtureCharacter()), std::runtime_error);
  EXPECT_EQ(ReadWholeFile(target + "/keep"), "old");
  // Only the target folder is left in the scratch folder, so no temporary file remains beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()),
                          std::filesystem::directory_iterator()),
            1);
}
