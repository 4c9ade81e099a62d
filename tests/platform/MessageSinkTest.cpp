#include <gtest/gtest.h>

#include "platform/QtMessageSink.h"
#include "platform/RegionalSettings.h"

TEST(QtMessageSink, ConvertsWindows1252AtTheWidgetBoundary) {
  std::string core = "Caf\xE9 \x80";
  QString shown = FromCore(core);
  EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(ToCore(shown), core);
  EXPECT_EQ(ToCore(QString::fromUtf8("\xE6\x97\xA5")), "?");
}

TEST(RegionalSettingsOf, SeparatorsAndNamesComeFromTheLocale) {
  const TRegionalSettings german = RegionalSettingsOf(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(german.DecimalSeparator, ',');
  EXPECT_EQ(german.TimeSeparator, ':');
  EXPECT_EQ(german.DateSeparator, '.');
  EXPECT_EQ(german.LongMonthNames[2], "M\xE4rz");  // Windows-1252
  EXPECT_EQ(german.LongDayNames[0], "Sonntag");
  EXPECT_EQ(german.LongDayNames[1], "Montag");
  const TRegionalSettings english = RegionalSettingsOf(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(english.DecimalSeparator, '.');
  EXPECT_EQ(english.DateSeparator, '/');
  EXPECT_EQ(english.LongMonthNames[11], "December");
  EXPECT_EQ(english.LongDayNames[6], "Saturday");
}
