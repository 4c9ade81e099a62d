// The texts of batch generation: the batch dialog's summary of the add-on
// file and the locks, and the progress panel's durations, percentages and
// rates. Plain code on Windows-1252 texts, tested without widgets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "generation/Batch.h"
#include "model/CharacterRecord.h"

// The summary lines: "Using Addon File:", the locked player name, every lock
// that is set, and "Locked Fields:" as the second line when there is more
// than one line. Labels and values are separated by a TAB.
std::vector<std::string> BatchSummaryLines(const std::string& addonName, bool playerNameLocked,
                                           const std::string& playerName,
                                           const TCharacterRecord& locks);
// The summary memo's client height: (lines + 1) x |font height| x 1.25,
// rounded half to even.
int SummaryMemoHeight(int lines, int fontHeight);

// A duration as "hh:mm:ss" (whole seconds; the hours go on past 23).
std::string DurationText(double seconds);
// A time of day (seconds since midnight, any day) as "hh:mm:ss" with the
// regional time separator.
std::string TimeOfDayText(double secondsSinceMidnight);
// count / amount x 100 rounded half to even (0 for an amount of 0).
int BatchPercent(int64_t count, int64_t amount);
// "Generating  62%" (two blanks).
std::string GeneratingCaption(int64_t count, int64_t amount);
// Characters per second: the rate with one decimal once a whole second has
// passed, the count itself before.
std::string CharsSecText(const TBatchStatus& status);
// "1,234,567 bytes."
std::string DiskFreeText(int64_t bytes);
