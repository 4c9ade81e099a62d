/*
 * Checks how strings cross between the core, which holds Windows-1252 bytes, and Qt's QString.
 * FromCore and ToCore convert plain text each way. MessageFromCore keeps byte runs that form valid
 * UTF-8, such as quoted paths, as UTF-8 and reads every other byte as Windows-1252. Paths go
 * through CorePath and QtPath unchanged, and RegionalSettingsOf takes separators and names from a
 * QLocale.
 */
#include <gtest/gtest.h>

#include "platform/QtMessageSink.h"
#include "platform/RegionalSettings.h"

TEST(QtMessageSink, ConvertsWindows1252AtTheWidgetBoundary) {
  std::string core = "Caf\xE9 \x80";
  QString shown = FromCore(core);
  EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(ToCore(shown), core);
  // A letter outside Windows-1252 becomes "?", so only this direction loses text.
  EXPECT_EQ(ToCore(QString::fromUtf8("\xE6\x97\xA5")), "?");
}

// Core messages are Windows-1252 and quote paths in the file system's
// UTF-8: each part is shown as it was meant.
TEST(QtMessageSink, MessagesShowWindows1252TextAndTheirPathsAlike) {
  struct Case {
    std::string core;
    const char* shown;  // UTF-8
  } cases[] = {
      {"Datafile \"/home/J\xC3\xBCrgen/Names.dat\" not present!",
       "Datafile \"/home/J\xC3\xBCrgen/Names.dat\" not present!"},
      {"Caf\xE9 \x80 /tmp/\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9/a.vesk",
       "Caf\xC3\xA9 \xE2\x82\xAC /tmp/\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9/a.vesk"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                       // no sequence at all
      {"\xC3", "\xC3\x83"},                                       // a lead byte at the end
      {"\xE0\x80\x80", "\xC3\xA0\xE2\x82\xAC\xE2\x82\xAC"},       // an overlong form
      {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
  };
  // Streaming k.core prints the raw bytes of a failing case.
  for (const Case& k : cases)
    EXPECT_EQ(MessageFromCore(k.core), QString::fromUtf8(k.shown)) << k.core;
  EXPECT_TRUE(FitsCore(QString::fromUtf8("J\xC3\xBCrgen \xE2\x82\xAC")));
  EXPECT_FALSE(FitsCore(QString::fromUtf8("\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9")));
  const QString path = QString::fromUtf8("/tmp/\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9/J\xC3\xBCrgen");
  // CorePath keeps the UTF-8 bytes rather than converting them to Windows-1252, so letters
  // FitsCore refuses survive a round trip through QtPath.
  EXPECT_EQ(CorePath(path), path.toStdString());
  EXPECT_EQ(QtPath(CorePath(path)), path);
}

TEST(RegionalSettingsOf, SeparatorsAndNamesComeFromTheLocale) {
  const TRegionalSettings german = RegionalSettingsOf(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(german.DecimalSeparator, ',');
  EXPECT_EQ(german.TimeSeparator, ':');
  EXPECT_EQ(german.DateSeparator, '.');
  // Indexes count from zero: month 2 is the third month, and day 0 is Sunday.
  EXPECT_EQ(german.LongMonthNames[2], "M\xE4rz");  // Windows-1252
  EXPECT_EQ(german.LongDayNames[0], "Sonntag");
  EXPECT_EQ(german.LongDayNames[1], "Montag");
  const TRegionalSettings english =
      RegionalSettingsOf(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(english.DecimalSeparator, '.');
  EXPECT_EQ(english.DateSeparator, '/');
  EXPECT_EQ(english.LongMonthNames[11], "December");
  EXPECT_EQ(english.LongDayNames[6], "Saturday");
}
