// Regional settings used for texts with decimals, dates and times. The
// window fills them from the system locale at start; tests set them.
#pragma once
#include <array>
#include <string>

struct TRegionalSettings {
  char DecimalSeparator = '.';
  char TimeSeparator = ':';
  char DateSeparator = '-';
  std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
};

extern TRegionalSettings RegionalSettings;
