// The plain-text character sheet (.txt): labelled lines, section lines and
// fixed-width list rows, Windows-1252 with CR LF. Also the value texts the
// XML export shares with it.
#pragma once
#include <string>
#include <vector>

#include "model/CharacterRecord.h"
#include "rules/Attributes.h"
#include "model/Errors.h"
#include "model/TextUtils.h"

// Writes the sheet of character to fileName through a temporary file and a
// rename, so a failure never leaves half a file. Reads only the record and
// the rule tables. Throws std::runtime_error when the file cannot be written.
void ExportCharacterText(const std::string& fileName, const TCharacterRecord& character);
// The sheet's lines, without line ends; a control character of a value (a
// line break, a TAB, a NUL) is written as a blank.
std::vector<std::string> CharacterTextLines(const TCharacterRecord& character);

// The value of an attribute, one blank and its roll and modifier in six
// columns: "12 (10+2)", "9 (10-1)", "11" and seven blanks for modifier 0.
std::string FormatAttributeLine(const TCharacterRecord& character, int attribute);

// Shared by both exports.

// The occupation's name in the character's culture, the convocation of a
// Shek-P'var mage (36) and the urban or rural text.
std::string OccupationText(const TCharacterRecord& character, int occupation, int convocation,
                           int locale);
// "170 lbs (77 kg) (150+20 lbs 68+9 kg)": weight and obesity in pounds and
// kilograms (x 0.454, rounded half to even).
std::string WeightText(const TCharacterRecord& character);
// A number with a fixed count of decimals ("%0.1f", "%0.0f") and the
// regional decimal separator, without thousands separators.
std::string FormatDecimal(double value, int decimals);
// The same with "." whatever the locale (the C library's own formatting
// follows the process locale, which the window sets from the system).
std::string FixedPointText(double value, int decimals);
// "Saturday 2000-01-01 00:00:00": the regional weekday name and time
// separator. The empty text for a value that is no date (not finite or
// beyond the calendar's years 1..9999).
std::string DateTimeText(double dateTime);
// True when dateTime lies within the years 1..9999.
bool IsValidDateTime(double dateTime);
// The words around a weapon's values: "-" for none (255), "n/a" for not
// applicable (254, hand mode only), else the signed number.
std::string WeaponValueText(int8_t value, bool handMode);
