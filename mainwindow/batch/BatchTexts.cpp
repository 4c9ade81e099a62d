/*
 * Builds the plain strings that batch generation shows: the dialog's summary lines from the add-on
 * name and the set locks, the memo height, clock-style durations and times of day, the percentage
 * and caption, the rate, and the free-space text. Each function works only from its arguments,
 * except TimeOfDayText, which also reads the regional time separator.
 */
#include "mainwindow/batch/BatchTexts.h"

#include <cmath>

#include "files/TextExport.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

std::vector<std::string> BatchSummaryLines(const std::string& addonName, bool playerNameLocked,
                                           const std::string& playerName,
                                           const TCharacterRecord& locks) {
  // A label padded with blanks, a TAB, the value.
  auto line = [](const char* label, int blanks, const std::string& value) {
    // For example, line("Race:", 7, name) gives "Race:", then seven blanks, then a TAB, then the
    // name.
    return label + std::string(static_cast<std::size_t>(blanks), ' ') + "\t" + value;
  };
  std::vector<std::string> lines{line("Using Addon File:", 0, addonName)};
  if (playerNameLocked) lines.push_back(line("Player Name:", 2, playerName));
  // A lock value of 0 means unset and leaves its line out; any nonzero value adds one line.
  if (locks.Race) lines.push_back(line("Race:", 7, RaceName(locks.Race)));
  if (locks.Sex) lines.push_back(line("Sex:", 10, SexName(locks.Sex)));
  if (locks.Culture) lines.push_back(line("Culture:", 4, CultureNames[locks.Culture]));
  if (locks.Occupation)
    lines.push_back(line("Occupation:", 1, OccupationName(locks.Occupation, locks.Culture, 1)));
  if (locks.SocialClassRoll)
    lines.push_back(
        line("Socialclass:", 0, SocialClassName(locks.SocialClassRoll, locks.Culture)));
  if (locks.Deity) lines.push_back(line("Deity:", 10, DeityName(locks.Deity)));
  // The heading goes in after the add-on line. A locked player name alone also counts toward the
  // size check, so it gets the heading too. With only the add-on line, no heading is added.
  if (lines.size() > 1) lines.insert(lines.begin() + 1, "Locked Fields:");
  return lines;
}

int SummaryMemoHeight(int lines, int fontHeight) {
  // The abs covers a negative font height. Example: 4 lines at height -12 gives 5 × 12 × 1.25 =
  // 75. With 5 lines at height 13, 6 × 13 × 1.25 = 97.5 rounds to 98.
  return static_cast<int>(std::nearbyint((lines + 1) * std::abs(fontHeight) * 1.25));
}

namespace {
std::string ClockText(int64_t hours, int64_t minutes, int64_t seconds, char separator) {
  const std::string sep(1, separator);
  return IntToTwoDigits(hours) + sep + IntToTwoDigits(minutes) + sep + IntToTwoDigits(seconds);
}

int64_t WholeSeconds(double seconds) {
  // Zero, negative, NaN and infinite inputs all become 0, so an estimate that is not known yet
  // reads "00:00:00".
  return seconds > 0 && std::isfinite(seconds) ? static_cast<int64_t>(std::floor(seconds)) : 0;
}
}  // namespace

std::string DurationText(double seconds) {
  const int64_t s = WholeSeconds(seconds);
  // Example: 3725 seconds gives 1, 2 and 5, which becomes "01:02:05".
  return ClockText(s / 3600, s / 60 % 60, s % 60, ':');
}

std::string TimeOfDayText(double secondsSinceMidnight) {
  // The modulo wraps past midnight. A start at 86340 (23:59:00) plus 120 seconds gives 86460 %
  // 86400 = 60, which reads "00:01:00".
  const int64_t s = WholeSeconds(secondsSinceMidnight) % 86400;
  return ClockText(s / 3600, s / 60 % 60, s % 60, RegionalSettings.TimeSeparator);
}

int BatchPercent(int64_t count, int64_t amount) {
  // This guard keeps an amount of 0 from dividing by zero.
  if (amount <= 0) return 0;
  // Example: 5 of 8 is 62.5, which rounds to 62.
  return static_cast<int>(
      std::nearbyint(static_cast<double>(count) / static_cast<double>(amount) * 100.0));
}

std::string GeneratingCaption(int64_t count, int64_t amount) {
  return "Generating  " + IntToText(BatchPercent(count, amount)) + "%";
}

std::string CharsSecText(const TBatchStatus& status) {
  if (status.WholeSeconds != 0) return FormatDecimal(status.Rate, 1);
  return IntToText(status.Count);
}

std::string DiskFreeText(int64_t bytes) {
  std::string text;
  FormatThousands(',', text, bytes);
  return text + " bytes.";
}
