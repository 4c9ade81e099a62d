/*
 * Converts between calendar dates and the record date-time, which is a double holding days since
 * 1899-12-30 with the time of day as its fraction. Both directions go through a day count from
 * 1970-01-01, computed by the civil-calendar routines and shifted by kEpochOffset. NowAsDateTime
 * feeds the local clock into EncodeDateTime.
 */
#include "model/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {
// Days from 1970-01-01 to y-m-d (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counts January and February in the previous year, so that any leap day falls at the end of the
  // counted year.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
constexpr long long kEpochOffset = 25569;  // 1899-12-30 to 1970-01-01
}  // namespace

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                      int millisecond) {
  long long days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset;
  // For example, 12:00 gives 0.5. On 1899-12-29 the day count is -1, so noon encodes as -1 - 0.5 =
  // -1.5.
  double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  // Before the epoch the integer part counts days back and the fraction is
  // still the time of day.
  return days >= 0 ? days + frac : days - frac;
}

TDateParts DecodeDateTime(double dt) {
  TDateParts p;
  // Truncating toward zero and taking the absolute fraction undo the negative encoding. For -1.5
  // this gives whole -1 and fraction 0.5, which decodes to 1899-12-29 at 12:00.
  double whole = std::trunc(dt);
  double frac = std::fabs(dt - whole);
  long long days = static_cast<long long>(whole) - kEpochOffset;
  CivilFromDays(days, p.Year, p.Month, p.Day);
  long long ms = std::llround(frac * 86400000.0);
  // Rounding a fraction just below 1 can yield a full day. That case is held at 23:59:59.999
  // instead of rolling over the date.
  if (ms >= 86400000) ms = 86399999;
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Millisecond = static_cast<int>(ms % 1000);
  // days % 7 can be negative, and adding 7 keeps the result non-negative. The added 4 places day 0
  // on Thursday, counting Sunday as 0. For example, days 0 gives (0 + 7 + 4) % 7 = 4, which
  // becomes 5 (Thursday) after the + 1.
  long long wd = (days % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
  p.DayOfWeek = static_cast<int>(wd) + 1;
  return p;
}

double NowAsDateTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The milliseconds come from the clock's own epoch count, because time_t and tm carry only whole
  // seconds.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, ms);
}
