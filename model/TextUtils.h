// Small text helpers shared by the tables, sheets, exports and both programs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Number, flag and rule texts.
std::string IntToText(long long v);
std::string IntToTextBlank(long long v);  // "" for 0
std::string IntToTwoDigits(long long v);  // 7 -> "07", -5 -> "-5"
std::string BoolText(uint8_t v);          // 1 -> "True", else "False"
// Decimal conversion; throws std::invalid_argument for text that is not an
// integer (leading and trailing blanks are not accepted, a sign is).
long long TextToInt(std::string_view text);
std::string RomanText(uint8_t v);  // 0 "Zero", 1..10 Roman, else ""
std::string StarText(uint8_t v);   // 1..5 stars, else ""
uint8_t TruncTenth(uint8_t v);

// Case of the letters a..z and A..Z only (other bytes stay as they are).
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

// A value of a text file written on its line: each line break (CR LF, a
// lone CR or LF) becomes one blank, so the value never breaks the line.
void AppendOnOneLine(std::string& out, std::string_view text);
// The same, and every other control character (a TAB, a NUL) a blank too:
// a line of a text people read.
std::string PlainLine(std::string_view text);

// File names.
std::string ReplaceChar(std::string text, char from, char to);
std::string CleanFileName(std::string text);
// The catalogue sub-folder race/sex/occupation + "/", each part cleaned
// with CleanFileName (the save folder's catalogue and the batch tree).
std::string CatalogueSubFolder(const std::string& race, const std::string& sex,
                               const std::string& occupation);

// StrUt: fields split by one process-wide separator, set by each caller
// just before splitting. Texts of any length.
extern char FieldSeparator;
void ReplaceFirst(std::string_view find, std::string_view replacement, std::string& text);
std::size_t FieldCount(std::string_view text);
void GetField(std::string_view text, std::size_t n, std::string& field);
std::string GetField(std::string_view text, std::size_t n);
// The same with a separator of the caller's, leaving FieldSeparator alone.
std::string GetField(std::string_view text, std::size_t n, char separator);
// The same as a view into text.
std::string_view FieldView(std::string_view text, std::size_t n, char separator);
void FormatThousands(char separator, std::string& text, long long value);
char UpCaseCP437(char c);
// Pads with blanks to width, or cuts to width-1 characters and the marker 0xAF.
void PadOrCut(std::string_view text, std::size_t width, std::string& out);
std::string PadOrCut(std::string_view text, std::size_t width);

// TimUt: calendar arithmetic.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
void DateTimeDifference(int year1, int month1, int day1, int hour1, int minute1, int second1,
                        int year2, int month2, int day2, int hour2, int minute2, int second2,
                        int& years, int& months, int& days, int& hours, int& minutes, int& seconds);
