// Date-times as stored in records: days since 1899-12-30 as a double, the
// fraction being the time of day.
#pragma once

struct TDateParts {
  int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  int DayOfWeek = 7;  // 1 Sunday .. 7 Saturday
};

// The current local date-time.
double NowAsDateTime();
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                      int second = 0, int millisecond = 0);
TDateParts DecodeDateTime(double dt);
