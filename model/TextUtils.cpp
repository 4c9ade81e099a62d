/*
 * Implements the shared text helpers: number texts, a strict integer parser, one-line and padded
 * forms, file-name cleaning, field splitting and calendar arithmetic. The field functions without
 * a separator argument read the global FieldSeparator, so callers set it first. DateTimeDifference
 * builds on DaysInMonth and IsLeapYear.
 */
#include "model/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

char FieldSeparator = ',';

std::string IntToText(long long v) { return std::to_string(v); }

std::string IntToTextBlank(long long v) { return v == 0 ? std::string() : std::to_string(v); }

std::string IntToTwoDigits(long long v) {
  std::string s = std::to_string(v);
  // Only a one-character result is padded, so -5 stays "-5".
  return s.size() == 1 ? "0" + s : s;
}

std::string BoolText(uint8_t v) { return v == 1 ? "True" : "False"; }

long long TextToInt(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  long long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // One leading '+' was dropped because from_chars rejects it. The whole rest must parse, so " 5",
  // "5x" and out-of-range values throw. "+-5" would read as -5 after the drop, and the last test
  // rejects it.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() ||
      (text.size() > 1 && text[0] == '+' && (text[1] == '-' || text[1] == '+')))
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

std::string RomanText(uint8_t v) {
  static const char* const kRoman[] = {"Zero", "I",   "II",   "III", "IV", "V",
                                       "VI",   "VII", "VIII", "IX",  "X"};
  return v <= 10 ? kRoman[v] : "";
}

std::string StarText(uint8_t v) { return v >= 1 && v <= 5 ? std::string(v, '*') : std::string(); }

uint8_t TruncTenth(uint8_t v) { return static_cast<uint8_t>(v / 10); }

void AppendOnOneLine(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    // A CR LF pair counts as one break, so "a" CR LF "b" gives "a b". Two LFs give two blanks, and
    // a break at the end leaves a trailing blank.
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    out.append(text, at, end - at);
    if (end == text.size()) break;
    out += ' ';
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

std::string PlainLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  AppendOnOneLine(line, text);
  // The unsigned cast keeps Windows-1252 bytes from 0x80 up, which signed chars would see as
  // negative.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return line;
}

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

std::string CleanFileName(std::string text) {
  return ReplaceChar(ReplaceChar(std::move(text), '/', '_'), ':', '-');
}

std::string CatalogueSubFolder(const std::string& race, const std::string& sex,
                               const std::string& occupation) {
  // Cleaning each part keeps a '/' inside a name from adding a folder level.
  return CleanFileName(race) + "/" + CleanFileName(sex) + "/" + CleanFileName(occupation) + "/";
}

void ReplaceFirst(std::string_view find, std::string_view replacement, std::string& text) {
  if (find.empty()) return;
  auto pos = text.find(find);
  if (pos != std::string::npos) text.replace(pos, find.size(), replacement);
}

std::size_t FieldCount(std::string_view text) {
  // Empty text has no fields; otherwise the count is the separators plus one, so ",," counts 3.
  if (text.empty()) return 0;
  std::size_t n = 1;
  for (char c : text)
    if (c == FieldSeparator) ++n;
  return n;
}

std::string_view FieldView(std::string_view text, std::size_t n, char separator) {
  // n counts from 1. When n passes the last field, the loop stops early and the last field is
  // returned: "a,b" with n 5 gives "b".
  if (text.empty() || n == 0) return {};
  for (std::size_t i = 1; i < n; ++i) {
    auto pos = text.find(separator);
    if (pos == std::string_view::npos) break;
    text.remove_prefix(pos + 1);
  }
  return text.substr(0, text.find(separator));
}

std::string GetField(std::string_view text, std::size_t n, char separator) {
  return std::string(FieldView(text, n, separator));
}

void GetField(std::string_view text, std::size_t n, std::string& field) {
  field = GetField(text, n, FieldSeparator);
}

std::string GetField(std::string_view text, std::size_t n) {
  return GetField(text, n, FieldSeparator);
}

std::string UpperCaseAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerCaseAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void FormatThousands(char separator, std::string& text, long long value) {
  std::string digits = std::to_string(value);
  text.clear();
  // The sign is written first and skipped by the grouping. A separator precedes each digit that
  // has a multiple of three digits after it: -1234 gives -1,234.
  std::size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
  if (start) text += '-';
  for (std::size_t i = start; i < digits.size(); ++i) {
    if (i > start && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
}

char UpCaseCP437(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  switch (u) {
    // Five bytes above 127 map to fixed other bytes; apart from them only a..z change.
    case 129: return static_cast<char>(154);
    case 130: return static_cast<char>(144);
    case 132: return static_cast<char>(142);
    case 134: return static_cast<char>(143);
    case 148: return static_cast<char>(153);
    default: break;
  }
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

void PadOrCut(std::string_view text, std::size_t width, std::string& out) {
  if (text.size() > width) {
    // "abcdef" at width 4 becomes "abc" plus 0xAF; width 0 gives an empty text.
    out.assign(text.substr(0, width == 0 ? 0 : width - 1));
    if (width > 0) out += static_cast<char>(0xAF);
  } else {
    out.assign(text);
    out.append(width - text.size(), ' ');
  }
}

std::string PadOrCut(std::string_view text, std::size_t width) {
  std::string out;
  PadOrCut(text, width, out);
  return out;
}

bool IsLeapYear(int year) {
  // Before 1582 every fourth year is leap; from then on, a century year must also divide by 400.
  if (year < 1582) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

void DateTimeDifference(int year1, int month1, int day1, int hour1, int minute1, int second1,
                        int year2, int month2, int day2, int hour2, int minute2, int second2,
                        int& years, int& months, int& days, int& hours, int& minutes,
                        int& seconds) {
  auto key = [](int y, int mo, int d, int h, int mi, int s) {
    // Each field stays below its multiplier, so the key orders stamps without being a real count
    // of seconds.
    return ((((static_cast<long long>(y) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s;
  };
  if (key(year1, month1, day1, hour1, minute1, second1) >
      key(year2, month2, day2, hour2, minute2, second2)) {
    years = months = days = hours = minutes = seconds = -1;
    return;
  }
  years = hours = minutes = 0;
  // The days start as the whole days left in month1 after day1, and the time adds the rest of day1
  // plus the time into day2. Trace month 1 day 10 to day 12 at 0:00: days 20 and months -1; 86400
  // seconds carry to 21 days; adding day2 gives 33, which leaves 2 days and 0 months.
  days = DaysInMonth(year1, month1) - day1 - 1;
  months = year1 < year2 ? 11 - month1 : month2 - month1 - 1;
  if (year1 < year2) years = year2 - year1 - 1;
  seconds =
      86400 - (hour1 * 3600 + minute1 * 60 + second1) + (hour2 * 3600 + minute2 * 60 + second2);
  while (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  while (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
  while (hours >= 24) {
    hours -= 24;
    ++days;
  }
  days += day2;
  // The days carried were counted from the first stamp's month, so they make
  // a whole month when they reach that month's length.
  int length = DaysInMonth(year1, month1);
  if (days >= length) {
    days -= length;
    months += 1;
  }
  // Across years, month2 is added to the months counted to the end of year1, and twelve of them
  // make a year.
  if (year1 < year2) {
    months += month2;
    if (months >= 12) {
      months -= 12;
      years += 1;
    }
  }
}
