#include <gtest/gtest.h>

#include "platform/QtMessageSink.h"

TEST(QtMessageSink, ConvertsWindows1252AtTheWidgetBoundary) {
  std::string core = "Caf\xE9 \x80";
  QString shown = FromCore(core);
  EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(ToCore(shown), core);
  EXPECT_EQ(ToCore(QString::fromUtf8("\xE6\x97\xA5")), "?");
}
