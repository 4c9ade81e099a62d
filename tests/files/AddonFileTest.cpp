#include <gtest/gtest.h>

#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "model/Files.h"
#include "model/TextUtils.h"
#include "rules/Skills.h"

namespace {


std::string Write(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir / name;
  WriteFileAtomic(path, bytes);
  return path;
}

std::string ColumnCountMessage(const std::string& path, int line) {
  return "Error in the addon file :\n\n\"" + path + "\"\n\nInvalid column count on row number " +
         std::to_string(line) + ", row will be ignored.";
}

}  // namespace

GUARDED_TEST(TrimSpaces, BlanksOnly) {
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("    "), "");
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimSpaces(" \t "), "\t");
}

GUARDED_TEST(ReadAddonFile, CommentsEmptyLinesAndARow) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  for (const char* eol : {"\r\n", "\n"}) {
    std::string e = eol;
    std::string path = Write(dir, "a.add", ";c" + e + e + "1|12|;x|Extra|{STR}|NAD+1|||" + e);
    ReadAddonFile(path);
    ASSERT_EQ(AddonRows.size(), 1u);
    const addonrec& r = AddonRows[0];
    EXPECT_EQ(r.Category, 1);
    EXPECT_EQ(r.Number, 12);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.Col4, "Extra");
    EXPECT_EQ(r.Col5, "{STR}");
    EXPECT_EQ(r.Col6, "NAD+1");
    EXPECT_EQ(r.Col7 + r.Col8 + r.Col9, "");
    EXPECT_TRUE(messages.shown.empty());

    path =
        Write(dir, "b.add", ";c" + e + e + "1|12|;x|Extra|{STR}|NAD+1|||" + e + "1|12|3|bad" + e);
    ReadAddonFile(path);
    EXPECT_EQ(AddonRows.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
    EXPECT_EQ(messages.shown[0].second, ColumnCountMessage(path, 4));
    messages.shown.clear();
  }
}

GUARDED_TEST(ReadAddonFile, RowsInFileOrderTrimmedAndConverted) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string path =
      Write(dir, "rows.add",
            "  5 | 601 |  3 | Spell name | {SI*2} | 1 min | 10 ft |  | Explained  \r\n"
            "||||||||\r\n"
            "255|65535|255|a|b|c|d|e|f\r\n"
            "+1|+007|-0|\t|x|y|z||last");  // no line end at the end of the file
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 4u);
  EXPECT_EQ(AddonRows[0].Category, 5);
  EXPECT_EQ(AddonRows[0].Number, 601);
  EXPECT_EQ(AddonRows[0].Value, 3);
  EXPECT_EQ(AddonRows[0].Col4, "Spell name");
  EXPECT_EQ(AddonRows[0].Col5, "{SI*2}");
  EXPECT_EQ(AddonRows[0].Col8, "");
  EXPECT_EQ(AddonRows[0].Col9, "Explained");
  EXPECT_EQ(AddonRows[1].Category, 0);  // empty columns count as 0
  EXPECT_EQ(AddonRows[1].Number, 0);
  EXPECT_EQ(AddonRows[2].Category, 255);
  EXPECT_EQ(AddonRows[2].Number, 65535);
  EXPECT_EQ(AddonRows[2].Value, 255);
  EXPECT_EQ(AddonRows[3].Category, 1);
  EXPECT_EQ(AddonRows[3].Number, 7);
  EXPECT_EQ(AddonRows[3].Value, 0);
  EXPECT_EQ(AddonRows[3].Col4, "\t");  // only blanks are trimmed
  EXPECT_EQ(AddonRows[3].Col9, "last");
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, MalformedRowsAreReportedAndSkipped) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  struct Case {
    const char* line;
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {"   ", "Invalid column count"},
      {" ;x||||||||", "Invalid number in column 1"},
      {"1|2|3|4|5|6|7|8|9|", "Invalid column count"},
      {"1|2|3|4|5|6|7|8", "Invalid column count"},
      {"x|12|1||||||", "Invalid number in column 1"},
      {"256|12|1||||||", "Invalid number in column 1"},
      {"-1|12|1||||||", "Invalid number in column 1"},
      {"1|65536|1||||||", "Invalid number in column 2"},
      {"1|1.5|1||||||", "Invalid number in column 2"},
      {"1|0x10|1||||||", "Invalid number in column 2"},
      {"1|99999999999999999999|1||||||", "Invalid number in column 2"},
      {"1|12|256||||||", "Invalid number in column 3"},
      {"1|12|3 x||||||", "Invalid number in column 3"},
      {"\t1|12|1||||||", "Invalid number in column 1"},
      {"1|12|-||||||", "Invalid number in column 3"},
      {"1|12|;info text||||||", nullptr},
      {"1|13|2|Good|||||", nullptr},
  };
  std::string text = ";header\r\n";
  for (const Case& k : cases) text += std::string(k.line) + "\r\n";
  std::string path = Write(dir, "bad.add", text);
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 2u);
  EXPECT_EQ(AddonRows[0].Number, 12);
  EXPECT_EQ(AddonRows[1].Col4, "Good");
  std::size_t shown = 0;
  int line = 1;
  for (const Case& k : cases) {
    ++line;
    if (!k.problem) continue;
    ASSERT_LT(shown, messages.shown.size());
    EXPECT_EQ(messages.shown[shown].second, "Error in the addon file :\n\n\"" + path + "\"\n\n" +
                                                k.problem + " on row number " +
                                                std::to_string(line) + ", row will be ignored.")
        << k.line;
    ++shown;
  }
  EXPECT_EQ(shown, messages.shown.size());
}

GUARDED_TEST(ReadAddonFile, LongRowsReadFine) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string longText(5000, 'z');
  std::string path = Write(dir, "long.add", "5|700|0|" + longText + "|||||" + longText + "\r\n");
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(AddonRows[0].Col4, longText);
  EXPECT_EQ(AddonRows[0].Col9, longText);
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, MissingFileFolderAndSecondRead) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string path = Write(dir, "one.add", "1|12|3|Name|||||\r\n");
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(SkillName(12), "Name");
  ReadAddonFile(dir / "missing.add");
  EXPECT_TRUE(AddonRows.empty());
  ReadAddonFile(path);
  ReadAddonFile(dir.str());  // the add-on folder itself, when no file is chosen
  EXPECT_TRUE(AddonRows.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(SkillName(12), "");
}

GUARDED_TEST(ReadAddonFile, ByteOrderMarkIsNotPartOfLineOne) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  ReadAddonFile(Write(dir, "bom.add", "\xEF\xBB\xBF;comment\r\n1|12|3|x|||||\r\n"));
  EXPECT_EQ(AddonRows.size(), 1u);
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, TheLastRowWinsForLookups) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  TCharacterRecord c{};
  c.Edition = 1;
  ReadAddonFile(Write(dir, "two.add", "1|12|3|First|||||\n1|12|5|Second|||||\n1|12|0||||||\n"));
  EXPECT_EQ(SkillName(12), "Second");
  EXPECT_EQ(SkillMultiplier(12, c), 0);
}

GUARDED_TEST(AddonFile, BareAddonNamesStayInTheAddonFolder) {
  for (const char* good : {"Addon.add", "my rules.add", "..add", "a..b.add", "...", "Caf\xE9.add"})
    EXPECT_TRUE(IsBareAddonName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x.add", "/etc/passwd", "sub/x.add", "..\\x.add",
                          "x.add\\", "a\x01.add", "a\tb.add", "a\nb.add", "a\x7F.add"})
    EXPECT_FALSE(IsBareAddonName(bad)) << bad;
  EXPECT_FALSE(IsBareAddonName(std::string("a\0b", 3)));
}
