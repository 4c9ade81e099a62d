#include "platform/RegionalSettings.h"

#include "platform/QtMessageSink.h"

namespace {
// The first separator of a date or time format: the first character that
// is neither a format letter nor a blank; fallback when there is none.
char SeparatorOf(const QString& format, char fallback) {
  bool inQuote = false;
  for (const QChar ch : format) {
    if (ch == '\'') inQuote = !inQuote;
    if (inQuote || ch.isLetter() || ch.isSpace() || ch == '\'') continue;
    return ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : fallback;
  }
  return fallback;
}
}  // namespace

TRegionalSettings RegionalSettingsOf(const QLocale& locale) {
  TRegionalSettings r;
  const QString point = locale.decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 128) r.DecimalSeparator = point[0].toLatin1();
  r.TimeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), r.TimeSeparator);
  r.DateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), r.DateSeparator);
  for (int m = 1; m <= 12; ++m) r.LongMonthNames[m - 1] = ToCore(locale.monthName(m));
  // Qt counts Monday as 1 and Sunday as 7; the core's week starts on Sunday.
  for (int d = 1; d <= 7; ++d) r.LongDayNames[d % 7] = ToCore(locale.dayName(d));
  return r;
}
