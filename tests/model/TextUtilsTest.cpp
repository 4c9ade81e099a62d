/*
 * Checks the text, calendar and code page helpers against fixed inputs and outputs. The field
 * tests set the global FieldSeparator first, because GetField and FieldCount split by it.
 */
#include <gtest/gtest.h>

#include <array>

#include "GlobalsGuard.h"
#include "model/Cp1252.h"
#include "model/DateTime.h"
#include "model/TextUtils.h"

GUARDED_TEST(Fields, SplittingFollowsTheFieldRules) {
  FieldSeparator = ',';
  struct {
    const char* text;
    int n;
    const char* field;
  } cases[] = {{"a,b,c", 4, "c"}, {"a,,c", 2, ""},   {"abc", 2, "abc"}, {"", 1, ""},
               {"a,b,c", 0, ""},  {"a,b,c", 2, "b"}, {"a,b,", 3, ""}};
  // Fields count from 1, and field 0 gives an empty text. A number past the last field gives the
  // last field, so field 4 of "a,b,c" is "c" and field 2 of "abc" is "abc".
  for (const auto& c : cases) EXPECT_EQ(GetField(c.text, c.n), c.field) << c.text << " " << c.n;
  EXPECT_EQ(FieldCount("a,,c"), 3u);
  EXPECT_EQ(FieldCount(""), 0u);
  std::string longRow(1000, 'x');
  longRow += "|tail";
  FieldSeparator = '|';
  EXPECT_EQ(FieldCount(longRow), 2u);  // no length limit
  EXPECT_EQ(GetField(longRow, 2), "tail");
}

TEST(Texts, NumberAndRuleTexts) {
  // A text that is too long keeps width minus one characters and ends with the byte 0xAF. A short
  // one is padded with blanks.
  EXPECT_EQ(PadOrCut("abcdef", 4), std::string("abc\xAF"));
  EXPECT_EQ(PadOrCut("ab", 4), "ab  ");
  EXPECT_EQ(PadOrCut("abcd", 4), "abcd");
  std::string t;
  for (auto [v, s] : std::array<std::pair<long long, const char*>, 4>{
           {{1234567, "1,234,567"}, {1000, "1,000"}, {100, "100"}, {0, "0"}}}) {
    FormatThousands(',', t, v);
    EXPECT_EQ(t, s);
  }
  EXPECT_EQ(IntToTwoDigits(7), "07");
  EXPECT_EQ(IntToTwoDigits(-5), "-5");
  EXPECT_EQ(IntToTextBlank(0), "");
  EXPECT_EQ(BoolText(1), "True");
  // Only 1 gives "True"; any other value, here 2, gives "False".
  EXPECT_EQ(BoolText(2), "False");
  EXPECT_EQ(RomanText(0), "Zero");
  EXPECT_EQ(RomanText(9), "IX");
  EXPECT_EQ(RomanText(11), "");
  EXPECT_EQ(StarText(3), "***");
  EXPECT_EQ(StarText(0), "");
  EXPECT_EQ(TruncTenth(9), 0);
  EXPECT_EQ(TruncTenth(10), 1);
  EXPECT_EQ(TruncTenth(255), 25);
  EXPECT_EQ(CleanFileName("a/b:c"), "a_b-c");
  EXPECT_EQ(TextToInt("42"), 42);
  EXPECT_EQ(TextToInt("-7"), -7);
  // A character after the digits, or no digits at all, throws instead of giving a partial number.
  EXPECT_THROW(TextToInt("12x"), std::invalid_argument);
  EXPECT_THROW(TextToInt(""), std::invalid_argument);
  EXPECT_EQ(UpCaseCP437('a'), 'A');
  EXPECT_EQ(static_cast<unsigned char>(UpCaseCP437(static_cast<char>(129))), 154);
  std::string s = "one two one";
  ReplaceFirst("one", "1", s);
  EXPECT_EQ(s, "1 two one");
}

TEST(Texts, AValueOnOneLineHasEachLineBreakAsABlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Tom Smith", "Tom Smith"},
      {"two\nlines", "two lines"},
      {"a\r\nb", "a b"},
      {"a\rb", "a b"},
      {"\nstarts", " starts"},
      {"ends\r\n", "ends "},
      {"a\r\n\r\nb", "a  b"},
      {"a\n\rb", "a  b"},
      {"tab\tand nul" + std::string(1, '\0') + "stay", "tab\tand nul" + std::string(1, '\0') + "stay"},
  };
  // Each CR, LF or CR LF pair becomes one blank, so "\n\r" becomes two blanks. The text is
  // appended after what out already holds, and TAB and NUL are kept.
  for (const auto& [text, line] : cases) {
    std::string out = "|";
    AppendOnOneLine(out, text);
    EXPECT_EQ(out, "|" + line) << text;
  }
}

TEST(Calendar, LeapYearsAndMonths) {
  // 1500 counts as a leap year, while 1700 and 1900 do not; 1600 and 2000 do.
  EXPECT_TRUE(IsLeapYear(1500));
  EXPECT_FALSE(IsLeapYear(1700));
  EXPECT_TRUE(IsLeapYear(1600));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInMonth(2001, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  // A month outside 1 to 12 has 0 days.
  EXPECT_EQ(DaysInMonth(2000, 13), 0);
}

TEST(Calendar, DateTimeDifference) {
  struct {
    int a[6], b[6], expect[6];
  } cases[] = {
      {{2000, 5, 10, 0, 0, 0}, {2000, 5, 12, 0, 0, 0}, {0, 0, 2, 0, 0, 0}},
      {{1999, 12, 31, 23, 0, 0}, {2000, 1, 1, 1, 0, 0}, {0, 0, 0, 2, 0, 0}},
      {{2000, 5, 10, 0, 0, 0}, {2000, 5, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      // Months of different length carry by the first month's length.
      {{2000, 1, 10, 0, 0, 0}, {2000, 2, 9, 0, 0, 0}, {0, 0, 30, 0, 0, 0}},
      {{2000, 2, 10, 0, 0, 0}, {2000, 3, 10, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
      {{1999, 1, 10, 0, 0, 0}, {2000, 2, 9, 0, 0, 0}, {1, 0, 30, 0, 0, 0}},
      {{2001, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, {-1, -1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    int r[6];
    // The result is b minus a, part by part. Where a is later than b, every part is -1.
    DateTimeDifference(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5], c.b[0], c.b[1], c.b[2],
                       c.b[3], c.b[4], c.b[5], r[0], r[1], r[2], r[3], r[4], r[5]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r[i], c.expect[i]) << c.a[0] << "-" << c.a[1] << " " << i;
  }
}

TEST(DateTime, EncodesDaysSince1899) {
  EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDateTime(2000, 1, 1), 36526.0);
  // Hours count as a fraction of a day: 12 of 24 adds 0.5.
  EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12), 36526.5);
  TDateParts p = DecodeDateTime(36526.75);
  EXPECT_EQ(p.Year, 2000);
  EXPECT_EQ(p.Month, 1);
  EXPECT_EQ(p.Day, 1);
  EXPECT_EQ(p.Hour, 18);
  EXPECT_EQ(p.DayOfWeek, 7);  // Saturday
  TDateParts q = DecodeDateTime(-1.25);
  // The whole part, -1, is one day before day 0. The fraction 0.25 still counts forward as 6
  // hours.
  EXPECT_EQ(q.Day, 29);
  EXPECT_EQ(q.Hour, 6);
}

TEST(Cp1252, RoundTripsThroughUtf8) {
  std::string all;
  for (int c = 0x01; c < 0x100; ++c) all += static_cast<char>(c);
  // Every byte except 0 survives the trip to UTF-8 and back.
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp1252("\xC2\x80\xC2\x82"), "??");  // controls Windows-1252 has not
  // A character outside Windows-1252, here three UTF-8 bytes, becomes one '?', and so does a
  // cut-off sequence.
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5x"), "?x");
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");
}

TEST(Cp1252, UpperCaseCoversTheAccentedLetters) {
  EXPECT_EQ(UpperCaseCp1252("anna"), "ANNA");
  // Accented lowercase letters get their upper case, and bytes that have none stay as they are.
  EXPECT_EQ(UpperCaseCp1252("\xe9t\xe9 \xff \x9a\x9c\x9e \xf7 \xdf"),
            "\xc9T\xc9 \x9f \x8a\x8c\x8e \xf7 \xdf");
  EXPECT_EQ(UpperCaseCp1252("123 ?!"), "123 ?!");
}
