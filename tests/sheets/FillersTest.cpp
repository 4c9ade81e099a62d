// The fillers on fixture records: every label they write exists on its
// form, and the texts follow the rules of the sheets.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

#include "GlobalsGuard.h"
#include "RecordingCanvas.h"
#include "SheetFixture.h"
#include "TestSupport.h"
#include "files/FileNaming.h"
#include "model/DateTime.h"
#include "model/Regional.h"
#include "rules/OccupationTables.h"
#include "rules/Skills.h"
#include "rules/Spells.h"
#include "sheets/SheetFillers.h"
#include "sheets/SheetPages.h"

namespace {
// Emblems of fixed sizes; picture files by name.
class FakePictures : public TSheetPictures {
 public:
  // Guild 0 has no emblem and every other guild a 56 by 66 one. Only deity 7 has a symbol, of 60
  // by 60, and convocations 1 to 7 have a 64 by 56 symbol.
  TPictureRef GuildEmblem(int guild) override { return guild == 0 ? nullptr : Of(56, 66); }
  TPictureRef DeitySymbol(int deity) override { return deity == 7 ? Of(60, 60) : nullptr; }
  TPictureRef ConvocationSymbol(int c) override { return c >= 1 && c <= 7 ? Of(64, 56) : nullptr; }
  // Every requested path is recorded in loaded, so a test can prove that no file was even tried.
  // Only paths given a size in sizes return a picture.
  TPictureRef LoadPicture(const std::string& path) override {
    loaded.push_back(path);
    const auto it = sizes.find(path);
    return it == sizes.end() ? nullptr : Of(it->second.first, it->second.second);
  }
  static TPictureRef Of(int w, int h) { return std::make_shared<TestPicture>(w, h); }
  std::map<std::string, std::pair<int, int>> sizes;
  std::vector<std::string> loaded;
};

class Fillers : public DefaultGlobalsTest {
 protected:
  // The regional settings are saved here and restored in TearDown, because some tests change the
  // decimal separator or the month names.
  void SetUp() override {
    DefaultGlobalsTest::SetUp();
    regional_ = RegionalSettings;
    // The record starts zeroed. Then 255 marks every weapon and armour slot as empty, which the
    // fillers treat as having no row.
    std::memset(&c, 0, sizeof c);
    for (auto& w : c.Weapons) w.Weapon = 255;
    for (auto& a : c.Armour) a.Piece = 255;
    c.Edition = 1;
    c.Culture = 3;
    c.BirthMonth = 3;
    c.BirthDay = 14;
    c.Name = "Aldric";
    c.PlayerName = "Mia";
  }
  void TearDown() override {
    RegionalSettings = regional_;
    DefaultGlobalsTest::TearDown();
  }
  TSheetContext Context() {
    TSheetContext ctx{c, pictures};
    // A fixed clock makes the Printed label reproducible.
    ctx.Now = EncodeDateTime(2026, 12, 14, 9, 5, 7);
    return ctx;
  }
  // Goes through PrepareSheets as a full print does, filling the same forms again. The
  // cross-character tests rely on this.
  void FillAll() {
    const TSheetContext ctx = Context();
    PrepareSheets(sheets, ctx);
  }
  TCharacterRecord c;
  FakePictures pictures;
  TSheetSet sheets;

 private:
  TRegionalSettings regional_;
};

TEST_F(Fillers, EveryLabelTheFillersWriteExistsOnAGeneratedPriestMage) {
  c = GeneratedCharacter(12345, SindarinMageLocks);
  MakePriestMage(c);
  TSheetContext ctx = Context();
  ctx.Background = "A life.";
  const TSheetList list = PrepareSheets(sheets, ctx);
  int firstExtraSkillPage = 0;
  // Pages are filled from last to first. Since p falls, firstExtraSkillPage ends as the lowest
  // page that carries sheet 7.
  for (int p = static_cast<int>(list.Pages.size()); p >= 1; --p) {
    FillContinuationSheet(sheets, c, list, p);
    if (list.Pages[p - 1] == 7) firstExtraSkillPage = p;
  }
  // The seed and locks must yield a character with extra skill, spell and ritual pages, or the
  // checks below would not reach those sheets.
  ASSERT_GT(firstExtraSkillPage, 0);
  ASSERT_GE(list.SpellPages.size(), 2u);
  ASSERT_GE(list.RitualPages.size(), 2u);
  EXPECT_NE(sheets.Sheet2.Text("Species"), "");
  EXPECT_NE(sheets.Sheet4.Text("Spell1"), "");
  EXPECT_NE(sheets.Sheet6.Text("Incant1"), "");
  EXPECT_NE(sheets.Sheet7.Text("CraftSkill1"), "");
}

TEST_F(Fillers, CoverAndHeader) {
  c.PlayerCharacter = 0;
  TSheetContext ctx = Context();
  // The locked edit text is used on the cover only; sheet 2 keeps the record's name.
  ctx.PlayerNameLock = true;
  ctx.PlayerNameEdit = "Locked Name";
  c.Created = EncodeDateTime(2026, 3, 2, 14, 0, 9);
  // Index 2 is the third month. The Created label takes its month name from the regional settings.
  RegionalSettings.LongMonthNames[2] = "mars";
  FillProfileSheets(sheets, ctx);
  EXPECT_EQ(sheets.Sheet1.Text("Character"), "Aldric");
  EXPECT_EQ(sheets.Sheet1.Text("Player"), "Locked Name");
  EXPECT_EQ(sheets.Sheet2.Text("Player"), "Mia");  // always the record's
  EXPECT_EQ(sheets.Sheet2.Text("PC"), "NPC");
  EXPECT_EQ(sheets.Sheet2.Text("IntLabel"), "INTELLIGENCE");
  EXPECT_EQ(sheets.Sheet2.Text("CreatedLabel"), "Created 02 mars 2026 14:00:09");
  EXPECT_EQ(sheets.Sheet2.Text("PrintedLabel"), "Printed 14 December 2026 09:05:07");
  EXPECT_EQ(sheets.Sheet2.Text("Birthdate"), "14/3 (Kelen)");
  c.PlayerCharacter = 1;
  // A fresh context has no lock, so the cover goes back to the record's player.
  FillProfileSheets(sheets, Context());
  EXPECT_EQ(sheets.Sheet2.Text("PC"), "PC");
  EXPECT_EQ(sheets.Sheet2.Text("IntLabel"), "INT/MEMORY");
  EXPECT_EQ(sheets.Sheet1.Text("Player"), "Mia");
}

TEST_F(Fillers, CodesOutsideTheirTablesShowNothing) {
  // Culture 9 and month 13 lie outside their tables. The culture is left empty, and the birthdate
  // keeps the numbers with an empty bracket.
  c.Culture = 9;
  c.BirthMonth = 13;
  EXPECT_NO_THROW(FillProfileSheets(sheets, Context()));
  EXPECT_EQ(sheets.Sheet2.Text("Culture"), "");
  EXPECT_EQ(sheets.Sheet2.Text("Birthdate"), "14/13 ()");
}

TEST_F(Fillers, AttributeSumsOutsideAByteStillFillEverySheet) {
  // A damaged file can hold sums the rules cannot compute with: the sheets
  // show the sums as they are and "?" for what is derived from them.
  c = GeneratedCharacter(12345, SindarinMageLocks);
  MakePriestMage(c);
  for (int n : {12, 13, 14}) c.Attribute(n) = {100, 40, 3};  // 143
  TSheetList list;
  try {
    // The call is wrapped so that an exception reports its message instead of aborting the test.
    list = PrepareSheets(sheets, Context());
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (int p = 1; p <= static_cast<int>(list.Pages.size()); ++p)
    ASSERT_NO_THROW(FillContinuationSheet(sheets, c, list, p)) << p;
  // The sum is printed as stored; only MemLevels, which the rules derive from it, shows "?".
  EXPECT_EQ(sheets.Sheet2.Text("Intelligence"), "143");
  EXPECT_EQ(sheets.Sheet4.Text("MemLevels"), "?");
}

TEST_F(Fillers, WeightInPoundsAndKilograms) {
  struct {
    // Obesity adds to the weight: 150 + 30 = 180 lbs, with both parts in brackets. With zero
    // obesity the bracket is left out. Kilograms are whole numbers, so 68 + 14 = 82 agrees with
    // the total.
    int Weight, Obesity;
    const char* Text;
  } cases[] = {{150, 30, "180 lbs (82 kg) [150+30 lbs (68+14 kg)]"},
               {150, 0, "150 lbs (68 kg)"},
               {250, 0, "250 lbs (114 kg)"},
               {750, 0, "750 lbs (340 kg)"}};
  for (const auto& k : cases) {
    c.Weight = static_cast<uint16_t>(k.Weight);
    c.Obesity = static_cast<uint16_t>(k.Obesity);
    FillProfileSheets(sheets, Context());
    EXPECT_EQ(sheets.Sheet2.Text("Weight"), k.Text);
  }
}

TEST_F(Fillers, AttributeTexts) {
  // The value is 12 - 3 + 1 = 10 and the base is "(12-3)". The base shows the first two parts, and
  // only when the second is not zero, as attribute 5 shows.
  c.Attribute(2) = {12, -3, 1};
  c.Attribute(4) = {12, 2, 0};
  c.Attribute(5) = {11, 0, 0};
  std::string value, base;
  AttributeText(c, 2, value, base);
  EXPECT_EQ(value, "10");
  EXPECT_EQ(base, "(12-3)");
  AttributeText(c, 4, value, base);
  EXPECT_EQ(base, "(12+2)");
  AttributeText(c, 5, value, base);
  EXPECT_EQ(value, "11");
  EXPECT_EQ(base, "");
}

TEST_F(Fillers, TheSecondEditionClosesTheAttributeRowsUp) {
  // Attribute n holds n + 5, so each expected value names its attribute: 8 is attribute 3.
  for (int n = 1; n <= 14; ++n) c.Attribute(n) = {static_cast<int8_t>(n + 5), 0, 0};
  c.Edition = 2;
  FillProfileSheets(sheets, Context());
  const char* const rows[9] = {"Endurance", "Dexterity", "Agility",   "Speed", "Eyesight",
                               "Hearing",   "SmellTaste", "Touch",    "Voice"};
  const char* const captions[9] = {"STAMINA", "DEXTERITY", "AGILITY", "EYESIGHT", "HEARING",
                                   "SMELL/TASTE", "VOICE", "", ""};
  // The second edition's seven rows take attributes 3, 4, 5, 7, 8, 9 and 11, skipping 6 and 10,
  // packed to the top. The last two rows are blank.
  const char* const values[9] = {"8", "9", "10", "12", "13", "14", "16", "", ""};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(sheets.Sheet2.Text(std::string(rows[i]) + "Text"), captions[i]) << rows[i];
    EXPECT_EQ(sheets.Sheet2.Text(rows[i]), values[i]) << rows[i];
  }
  EXPECT_NE(sheets.Sheet2.Text("SmellTasteExp"), "");
  EXPECT_EQ(sheets.Sheet2.Text("VoiceExp"), "");

  c.Edition = 1;
  FillProfileSheets(sheets, Context());
  EXPECT_EQ(sheets.Sheet2.Text("SpeedText"), "SPEED");
  // The first edition's Speed row is attribute 6: 6 + 5 = 11.
  EXPECT_EQ(sheets.Sheet2.Text("Speed"), "11");
  EXPECT_EQ(sheets.Sheet2.Text("SmellTasteExp"), "");
  EXPECT_NE(sheets.Sheet2.Text("VoiceExp"), "");

  // Another edition has none of these rows: they are empty, captions too.
  c.Edition = 3;
  FillProfileSheets(sheets, Context());
  EXPECT_EQ(sheets.Sheet2.Text("SpeedText"), "");
}

TEST_F(Fillers, ARecordOfAnotherEditionKeepsNoRowOfTheCharacterBefore) {
  // First a first-edition character with SPEED 12 and TOUCH 7 ...
  for (int n = 1; n <= 14; ++n) c.Attribute(n) = {static_cast<int8_t>(n + 5), 0, 0};
  // Speed (attribute 6) and Touch (attribute 10) get values that the second run must not leave
  // behind.
  c.Attribute(6) = {12, 0, 0};
  c.Attribute(10) = {7, 0, 0};
  FillAll();
  ASSERT_EQ(sheets.Sheet2.Text("Speed"), "12");
  ASSERT_EQ(sheets.Sheet2.Text("Touch"), "7");
  ASSERT_NE(sheets.Sheet2.Text("VoiceExp"), "");

  // ... then one whose file holds edition 5, on the same forms.
  c.Name = "Brenna";
  // Edition 5 belongs to neither edition's table. All nine rows, their captions and their Mod
  // fields must therefore be emptied rather than kept from the previous fill.
  c.Edition = 5;
  FillAll();
  EXPECT_EQ(sheets.Sheet2.Text("CharacterNameText"), "Brenna");
  for (const char* stem : {"Endurance", "Dexterity", "Agility", "Speed", "Eyesight", "Hearing",
                           "SmellTaste", "Touch", "Voice"})
    for (const char* suffix : {"Text", "", "Mod"})
      EXPECT_EQ(sheets.Sheet2.Text(std::string(stem) + suffix), "") << stem << suffix;
  EXPECT_EQ(sheets.Sheet2.Text("SmellTasteExp"), "");
  EXPECT_EQ(sheets.Sheet2.Text("VoiceExp"), "");
  // The rows outside the edition's nine are still the character's own.
  EXPECT_EQ(sheets.Sheet2.Text("Strength"), "7");
  // 18 is attribute 13's n + 5, so rows outside the nine are still filled from the current record.
  EXPECT_EQ(sheets.Sheet2.Text("Aura"), "18");

  // A later first-edition character fills them again.
  c.Edition = 1;
  FillAll();
  EXPECT_EQ(sheets.Sheet2.Text("SpeedText"), "SPEED");
  EXPECT_EQ(sheets.Sheet2.Text("Touch"), "7");
}

TEST_F(Fillers, WeaponRows) {
  c.Weapons[0] = {};
  // A quality of 200, a fractional weight and mixed signs exercise the formatting of each column.
  c.Weapons[0].Weapon = 1;
  c.Weapons[0].Quality = 200;
  c.Weapons[0].Weight = 2.5;
  c.Weapons[0].Attack = -1;
  c.Weapons[0].Defence = 5;
  c.Weapons[0].HandMode = -2;
  c.Weapons[0].Blunt = -1;
  c.Weapons[0].Edge = 4;
  c.Weapons[0].Point = 0;
  // The weight follows the regional decimal separator.
  RegionalSettings.DecimalSeparator = ',';
  const TWeaponLine w = WeaponLine(c, 1);
  EXPECT_FALSE(w.Name.empty());
  EXPECT_EQ(w.Name.find(';'), std::string::npos);
  EXPECT_EQ(w.Weight, "2,5");
  EXPECT_EQ(w.Quality, "200");
  // Attack and defence are joined with a slash. A defence of -1 turns the whole column into "n/a".
  EXPECT_EQ(w.AttackDefence, "-1/5");
  // A hand mode of -2 reads "n/a" and -1 reads "-"; a blunt value of -1 also reads "-".
  EXPECT_EQ(w.HandMode, "n/a");
  EXPECT_EQ(w.Blunt, "-");
  EXPECT_EQ(w.Edge, "4");
  c.Weapons[0].Defence = -1;
  c.Weapons[0].HandMode = -1;
  EXPECT_EQ(WeaponLine(c, 1).AttackDefence, "n/a");
  EXPECT_EQ(WeaponLine(c, 1).HandMode, "-");
  // Slot 2 still holds the 255 set in SetUp.
  EXPECT_EQ(WeaponLine(c, 2).Name, "");  // an empty slot
  // Slot 18 lies outside the weapon slots and throws instead of being read.
  EXPECT_THROW(WeaponLine(c, 18), RangeError);
}

TEST_F(Fillers, ArmourRowsAndCoverage) {
  struct {
    int Piece;
    const char* Material;
  } materials[] = {{1, "Cloth"}, {13, "Quilt"}, {14, "Leather"}, {33, "Kurbul"}, {41, "Ring"},
                   {42, "Mail"}, {52, "Scale"}, {63, "Plate"},   {64, "Error"}};
  for (const auto& k : materials) {
    c.Armour[0].Piece = static_cast<uint8_t>(k.Piece);
    EXPECT_EQ(ArmourLine(c, 1).Material, k.Material) << k.Piece;
  }
  // Bit 0 marks location 0 and bit 15 marks 17. Bits 7 and 6 each mark two locations, 8 and 10 and
  // then 9 and 11, as the checks below separate.
  c.Armour[0].Coverage = (1 << 15) | (1 << 7) | (1 << 6) | 1;
  auto marks = ArmourCoverageMarks(c, 1);
  const std::array<std::string, 18> both = {"X", "", "", "", "", "", "", "", "X",
                                            "X", "X", "X", "", "", "", "", "", "X"};
  EXPECT_EQ(marks, both);
  c.Armour[0].Coverage = 1 << 7;
  marks = ArmourCoverageMarks(c, 1);
  EXPECT_EQ(marks[8] + marks[9] + marks[10] + marks[11], "XX");
  EXPECT_EQ(marks[8], "X");
  EXPECT_EQ(marks[10], "X");
  c.Armour[0].Coverage = 1 << 6;
  marks = ArmourCoverageMarks(c, 1);
  EXPECT_EQ(marks[9], "X");
  EXPECT_EQ(marks[11], "X");
  EXPECT_EQ(marks[8], "");
  // An empty slot covers nothing whatever its coverage word says.
  c.Armour[0].Piece = 255;
  EXPECT_EQ(ArmourCoverageMarks(c, 1), (std::array<std::string, 18>{}));

  // One protection entry fills both the thorax and abdomen front rows, and its zero second field
  // shows as empty.
  c.Protection[8] = {3, 0, 5, 1};
  FillProfileSheets(sheets, Context());
  EXPECT_EQ(sheets.Sheet3.Text("ThoraxFrontB"), "3");
  EXPECT_EQ(sheets.Sheet3.Text("AbdomenFrontB"), "3");
  EXPECT_EQ(sheets.Sheet3.Text("ThoraxFrontE"), "");
  EXPECT_EQ(sheets.Sheet3.Text("AbdomenFrontP"), "5");
}

TEST_F(Fillers, LoadAndCombatFactors) {
  // The expected texts: the factor in brackets, a zero weight shown as empty, other weights with "
  // lbs", and the load with one decimal, so 23.25 shows as 23.2.
  c.ArmourSizeFactor = 1.1;
  c.MilitiaDuty = 2;
  c.OtherWeight[0].Name = "Rope";
  c.OtherWeight[0].Weight = 0;
  c.OtherWeight[1].Name = "Lamp";
  c.OtherWeight[1].Weight = 1.5;
  c.Load = 23.25;
  FillProfileSheets(sheets, Context());
  EXPECT_EQ(sheets.Sheet3.Text("ArmourFactor"), "(1.1)");
  EXPECT_EQ(sheets.Sheet3.Text("Militiaduty"), "No");
  EXPECT_EQ(sheets.Sheet3.Text("OtherWeightName1"), "Rope");
  EXPECT_EQ(sheets.Sheet3.Text("OtherWeight1"), "");
  EXPECT_EQ(sheets.Sheet3.Text("OtherWeight2"), "1.5 lbs");
  EXPECT_EQ(sheets.Sheet3.Text("TLOAD"), "23.2 lbs");
}

TEST_F(Fillers, BackgroundTextJoinsTypedLinesAndBreaksAtDoubleSlashes) {
  // A typed line break is dropped without adding a space, and each "//" becomes a CRLF break.
  EXPECT_EQ(SheetBackgroundText("First line\nsecond // third"), "First linesecond \r\n third");
  EXPECT_EQ(SheetBackgroundText("a\r\nb//"), "ab\r\n");
  EXPECT_EQ(SheetBackgroundText(""), "");
  // The typed break goes first, so slashes on both sides of it meet.
  EXPECT_EQ(SheetBackgroundText("a/\r\n/b"), "a\r\nb");
  EXPECT_EQ(SheetBackgroundText("a/\n/b"), "a\r\nb");
  // Both CRLFs are removed first, leaving "a//b///c". Slash pairs are then taken left to right, so
  // the third slash of the run stays.
  EXPECT_EQ(SheetBackgroundText("a/\r\n\r\n/b///c"), "a\r\nb\r\n/c");
}

TEST_F(Fillers, TheBackgroundSheetOfTwoCharactersInTurn) {
  TSheetContext ctx = Context();
  ctx.Background = "a/\r\n/b";
  PrepareSheets(sheets, ctx);
  EXPECT_EQ(sheets.Sheet10.Text("BackgroundLabel"), "a\r\nb");
  c.Name = "Brenna";
  ctx.Background = "Raised by the river.\r\nLeft at twenty.//Came back.";
  // The second fill on the same forms replaces the label whole, with nothing left of the first
  // background.
  PrepareSheets(sheets, ctx);
  EXPECT_EQ(sheets.Sheet10.Text("BackgroundLabel"),
            "Raised by the river.Left at twenty.\r\nCame back.");
}

// The ending in any case is found, as the Pictures tab finds it; the exact
// ".jpg" and ".JPG" come first, and a folder of that name is no picture.
TEST_F(Fillers, PicturesAreFoundWhateverTheCaseOfTheirEnding) {
  ScratchDir dir;
  // These files have odd-case endings: Hero_2 has two variants, Hero_3 has the exact ".JPG" beside
  // ".Jpg", and Other_1.jPg is created as a folder.
  std::ofstream(dir / "Hero_1.Jpg") << "x";
  std::ofstream(dir / "Hero_2.jPG") << "x";
  std::ofstream(dir / "Hero_2.jpG") << "x";
  std::ofstream(dir / "Hero_3.Jpg") << "x";
  std::ofstream(dir / "Hero_3.JPG") << "x";
  std::filesystem::create_directory(dir / "Other_1.jPg");
  TSheetContext ctx = Context();
  ctx.FileFolder = dir.str();
  ctx.FileName = "Hero.vesk";
  EXPECT_EQ(BackgroundPicturePath(ctx, 1), dir / "Hero_1.Jpg");
  EXPECT_EQ(BackgroundPicturePath(ctx, 2), dir / "Hero_2.jPG");
  EXPECT_EQ(BackgroundPicturePath(ctx, 3), dir / "Hero_3.JPG");
  ctx.FileName = "Other.vesk";
  // The only candidate for Other is a directory, so no path is returned.
  EXPECT_EQ(BackgroundPicturePath(ctx, 1), "");
}

// A character named near the 255-byte limit of a name has its pictures
// under the names the Pictures tab writes them with, cut to fit: the sheet
// prints those, in any case of their ending too.
TEST_F(Fillers, PicturesOfANameNearTheLimitAreFound) {
  ScratchDir dir;
  TSheetContext ctx = Context();
  ctx.FileFolder = dir.str();
  ctx.FileName = std::string(250, 'H') + ".vesk";
  // PictureFileName shortens this long name, so it differs from a plain "_1.jpg" append.
  const std::string one = PictureFileName(ctx.FileFolder + ctx.FileName, 1);
  ASSERT_NE(one, ctx.FileFolder + std::string(250, 'H') + "_1.jpg");
  std::ofstream(one) << "x";
  std::string three = PictureFileName(ctx.FileFolder + ctx.FileName, 3);
  // The third picture is saved with the mixed-case ending "JpG". This shows the search still finds
  // a shortened name whatever the case of its ending.
  three.replace(three.size() - 3, 3, "JpG");
  std::ofstream(three) << "x";
  EXPECT_EQ(BackgroundPicturePath(ctx, 1), one);
  // No second picture exists, so its path is empty.
  EXPECT_EQ(BackgroundPicturePath(ctx, 2), "");
  EXPECT_EQ(BackgroundPicturePath(ctx, 3), three);
}

TEST_F(Fillers, PicturesKeepTheirAspectRatioInTheirBoxes) {
  ScratchDir dir;
  // Hero_3.jpg exists on disk but has no entry in sizes, so LoadPicture returns nullptr for it.
  for (const char* name : {"Hero_1.jpg", "Hero_2.JPG", "Hero_3.jpg"})
    std::ofstream(dir / name) << "x";
  pictures.sizes[dir / "Hero_1.jpg"] = {200, 100};  // landscape
  pictures.sizes[dir / "Hero_2.JPG"] = {100, 100};  // square
  // Hero_3.jpg cannot be read as a picture.
  TSheetContext ctx = Context();
  ctx.FileFolder = dir.str();
  ctx.FileName = "Hero.vesk";
  FillProfileSheets(sheets, ctx);
  const TSheetComponent& one = sheets.Sheet10.At("Image1");
  // The box is 321 square at (30, 30). A 200 by 100 picture keeps the full width, with height 321
  // / 2 = 160.5 shown as 160, and is centred at 30 + 80 = 110.
  EXPECT_EQ(std::tie(one.Left, one.Top, one.Width, one.Height), std::make_tuple(30, 110, 321, 160));
  const TSheetComponent& two = sheets.Sheet10.At("Image2");
  EXPECT_EQ(std::tie(two.Left, two.Top, two.Width, two.Height), std::make_tuple(368, 30, 321, 321));
  EXPECT_NE(two.Picture, nullptr);
  EXPECT_EQ(sheets.Sheet10.At("Image3").Picture, nullptr);

  // A portrait picture later is set back to its full box first.
  pictures.sizes[dir / "Hero_1.jpg"] = {100, 300};
  // The portrait is 100 by 300, so it gets height 321, width 107 and left 30 + (321 - 107) / 2 =
  // 137. Fitting it inside the earlier 321 by 160 bounds would give other numbers.
  FillProfileSheets(sheets, ctx);
  EXPECT_EQ(std::tie(one.Left, one.Top, one.Width, one.Height), std::make_tuple(137, 30, 107, 321));
}

TEST_F(Fillers, NoFileMeansNoPicturesWhateverTheCurrentFolderHolds) {
  ScratchDir dir;
  std::ofstream(dir / "_1.jpg") << "x";
  std::ofstream(dir / "_1.JPG") << "x";
  // The working directory is moved to a folder holding files that an empty file name would match,
  // then restored after the fills.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.str());
  TSheetContext ctx = Context();
  FillProfileSheets(sheets, ctx);
  const TSheetList list = PrepareSheets(sheets, ctx);
  std::filesystem::current_path(cwd);
  // No path was requested at all, so the current folder was never searched.
  EXPECT_TRUE(pictures.loaded.empty());
  EXPECT_FALSE(list.BackgroundPage);
  EXPECT_EQ(BackgroundPicturePath(ctx, 1), "");
}

TEST_F(Fillers, GuildEmblemIsFittedInItsSpan) {
  c.Occupation = 0;
  TSheetComponent& guild = sheets.Sheet2.At("GuildImage");
  const TSheetComponent before = guild;
  FillProfileSheets(sheets, Context());
  // This is conditional because the guild of occupation 0 comes from the rules tables. With no
  // guild, the picture stays empty and the bounds stay unchanged.
  if (GuildOfOccupation(c) == 0) {
    EXPECT_EQ(guild.Picture, nullptr);
    EXPECT_EQ(guild.Left, before.Left);
  }
  c.Deity = 7;
  FillPriestSheet(sheets, Context(), {});
  const TSheetComponent& god = sheets.Sheet6.At("GodImage");
  EXPECT_NE(god.Picture, nullptr);
  EXPECT_EQ(god.Width, 105);  // a square symbol in a 105 high image
  EXPECT_EQ(god.Left, 916);
  c.Deity = 27;  // a tribal deity: no symbol, the bounds stay
  FillPriestSheet(sheets, Context(), {});
  EXPECT_EQ(god.Picture, nullptr);
  EXPECT_EQ(god.Left, 916);
}

// Wraps the entries as a single page for the fillers that take a page array.
spellarr OnePage(std::vector<TPageEntry> entries) { return spellarr{std::move(entries)}; }

TEST_F(Fillers, SkillGroupsTakeTheirEntriesByNumberRange) {
  // Fifteen languages and one script give two pages. Sheet 2 takes 14 language rows, and the
  // continuation takes the remaining language and the script.
  for (int n = 101; n <= 115; ++n) c.Skill(n) = {10, 40, 0, 0};  // 15 languages
  c.Skill(260) = {9, 30, 0, 0};                                   // a script
  const spellarr pages = BuildSkillPages(c);
  ASSERT_EQ(pages.size(), 2u);
  FillSkillSheets(sheets, c, pages);
  EXPECT_EQ(sheets.Sheet2.Text("LangSkill1").rfind("(L) ", 0), 0u);
  EXPECT_EQ(sheets.Sheet2.Text("LangSB1"), "10");
  EXPECT_EQ(sheets.Sheet2.Text("LangML14"), "40");
  EXPECT_EQ(sheets.Sheet2.Text("PhySkill1"), "");
  // Page index 1 reads the second element of pages, the first continuation.
  FillExtraSkillSheet(sheets, c, 1, pages);
  EXPECT_EQ(sheets.Sheet7.Text("LangSkill1").rfind("(L) ", 0), 0u);
  EXPECT_EQ(sheets.Sheet7.Text("LangSkill2").rfind("(S) ", 0), 0u);
  EXPECT_EQ(sheets.Sheet7.Text("LangText2"), "");
  EXPECT_EQ(sheets.Sheet7.Text("LangSkill3"), "");

  // Refilling for a page beyond the last empties every row.
  FillExtraSkillSheet(sheets, c, 2, pages);
  EXPECT_EQ(sheets.Sheet7.Text("LangSkill1"), "");
  // The sheet is refilled with page 1 and then page 99, so any leftover text would come from page
  // 1's rows.
  FillExtraSkillSheet(sheets, c, 1, pages);
  FillExtraSkillSheet(sheets, c, 99, pages);
  EXPECT_EQ(sheets.Sheet7.Text("LangSB1"), "");

  // No skills at all still empties the first page's rows.
  TCharacterRecord none;
  // An all-zero record comes with an empty page array, yet the main sheets' rows must still be
  // cleared.
  std::memset(&none, 0, sizeof none);
  FillSkillSheets(sheets, none, {});
  EXPECT_EQ(sheets.Sheet2.Text("LangSkill1"), "");
  EXPECT_EQ(sheets.Sheet3.Text("CombatSkill1"), "");
}

TEST_F(Fillers, AContinuationPageShowsAllItsRows) {
  // Fourteen plus 29 languages and 17 plus 40 combat skills exactly fill the first page and one
  // continuation. The last rows, 29 and 40, must therefore be filled.
  for (int n = 101; n <= 101 + 14 + 29 - 1; ++n) c.Skill(n) = {10, 40, 0, 0};
  for (int n = 551; n <= 551 + 17 + 40 - 1; ++n) c.Skill(n) = {10, 40, 0, 0};
  const spellarr pages = BuildSkillPages(c);
  FillExtraSkillSheet(sheets, c, 1, pages);
  EXPECT_NE(sheets.Sheet7.Text("LangSB29"), "");
  EXPECT_NE(sheets.Sheet7.Text("CombatSB40"), "");
}

TEST_F(Fillers, ChurchBlock) {
  // The circle text comes from the rules; check the split on the sheet.
  c.Deity = 7;
  c.Piety = 0;
  // An empty page array leaves every incantation row empty.
  FillPriestSheet(sheets, Context(), {});
  const std::string circle = sheets.Sheet6.Text("ChurchCircle");
  EXPECT_FALSE(circle.empty());
  EXPECT_EQ(sheets.Sheet6.Text("PietyPoints"), "");
  EXPECT_EQ(sheets.Sheet6.Text("Incant1"), "");
  // A page of two incantations fills two rows in page order, the rest empty.
  FillPriestSheet(sheets, Context(), OnePage({{12, 10, 40, 0}, {3, 11, 41, 10}}));
  EXPECT_EQ(sheets.Sheet6.Text("Lvl1"), "Zero");
  EXPECT_EQ(sheets.Sheet6.Text("Lvl2"), "X");
  EXPECT_EQ(sheets.Sheet6.Text("SpellML2"), "41");
  EXPECT_EQ(sheets.Sheet6.Text("Lvl3"), "");
}

TEST_F(Fillers, SpellSuffixes) {
  // Each number range is checked at its boundaries, along with the values just outside them: 0 and
  // 751 get no suffix.
  const std::pair<int, const char*> cases[] = {
      {1, " (L)"},   {24, " (L)"},    {25, " (L/C)"}, {38, " (L/C)"}, {39, " (L/E)"},
      {100, " (L/E)"}, {101, " (P)"}, {238, " (J/C)"}, {539, " (S/E)"}, {600, " (S/E)"},
      {601, " (N)"}, {634, " (N)"},   {635, " (N/C)"}, {644, " (N/C)"}, {645, " (N/E)"},
      {750, " (N/E)"}, {0, ""},       {751, ""}};
  for (const auto& [n, suffix] : cases) EXPECT_EQ(SpellSuffix(n), suffix) << n;
}

TEST_F(Fillers, ConvocationBlockAndSpellRows) {
  c.ChantryQuality = 0;
  c.PrimaryConvocation = 0;
  TSheetComponent& image = sheets.Sheet4.At("ConvocationImage");
  const int left = image.Left;
  // A chantry quality of 0 gives no stars and " (0)". Convocation 0 has no symbol, so the image
  // keeps its bounds.
  FillSpellSheet(sheets, Context(), OnePage({{24, 12, 50, 0}}));
  EXPECT_EQ(sheets.Sheet4.Text("ChantryStars"), "");
  EXPECT_EQ(sheets.Sheet4.Text("ChantryQuality"), " (0)");
  EXPECT_EQ(sheets.Sheet4.Text("LyaCML"), "");
  // Spell 24 is the last of the (L) range.
  EXPECT_EQ(sheets.Sheet4.Text("Spell1"), SpellName(24) + " (L)");
  EXPECT_EQ(sheets.Sheet4.Text("Lvl1"), "Zero");
  EXPECT_EQ(sheets.Sheet4.Text("Spell2"), "");
  EXPECT_EQ(image.Picture, nullptr);
  EXPECT_EQ(image.Left, left);
  c.ChantryQuality = 3;
  c.PrimaryConvocation = 7;
  // Quality 3 gives three stars, and convocation 7 gives a 64 by 56 symbol, fitted to the image
  // height of 105.
  FillSpellSheet(sheets, Context(), {});
  EXPECT_EQ(sheets.Sheet4.Text("ChantryStars"), "***");
  EXPECT_NE(image.Picture, nullptr);
  EXPECT_EQ(image.Width, 120);  // 105 x 64 / 56
  EXPECT_EQ(image.Left, 912 + (105 - 120) / 2 - 1);  // -7.5 rounds to -8

  // The continuation sheets: a page index equal to the count, or beyond, is
  // empty rows rather than a read past the pages.
  const spellarr two = {{{1, 1, 1, 1}}, {{2, 2, 2, 2}}};
  // This is a two-page array. Index 1 shows the second page's SB value of 2, and index 2 equals
  // the count.
  FillExtraSpellSheet(sheets, c, 1, two);
  EXPECT_EQ(sheets.Sheet5.Text("SpellSB1"), "2");
  FillExtraSpellSheet(sheets, c, 2, two);
  EXPECT_EQ(sheets.Sheet5.Text("SpellSB1"), "");
  FillExtraPriestSheet(sheets, c, 1, two);
  EXPECT_EQ(sheets.Sheet8.Text("SpellSB1"), "2");
  FillExtraPriestSheet(sheets, c, 2, two);
  EXPECT_EQ(sheets.Sheet8.Text("SpellSB1"), "");
}
}  // namespace
