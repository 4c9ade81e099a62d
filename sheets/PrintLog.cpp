/*
 * Builds the rows of the print log and walks it to print. Add reads each file once when it enters
 * the log and keeps the row beside the path, or a "(cannot be read)" row when the load fails or
 * throws. PrintFromLog moves an index down the entries and removes through RemoveAt, erasing the
 * matching selected flag at the same time so that index i names one entry in both.
 */
#include "sheets/PrintLog.h"

#include <algorithm>
#include <filesystem>

#include "files/CharacterFile.h"
#include "files/ProgramFolder.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

std::string PrintLogRow(const TCharacterRecord& c) {
  // The name and its TAB are cut to 31 characters before the race is appended.
  std::string row = (c.Name.str() + "\t").substr(0, 31) + RaceName(c.Race) + "\t";
  // The first " (" of the row, up to the next ')', is cut out, so "Elf (High)\t" becomes "Elf\t".
  // With no closing ')' the row stays as it is.
  const std::size_t open = row.find(" (");
  if (open != std::string::npos) {
    const std::size_t close = row.find(')', open);
    if (close != std::string::npos) row.erase(open, close - open + 1);
  }
  return row + SexName(c.Sex) + "\t" + OccupationName(c.Occupation, c.Culture, c.Birthplace);
}

bool TPrintLog::Add(const std::string& path) {
  for (const TPrintLogEntry& e : entries_)
    if (e.Path == path) return false;
  TPrintLogEntry entry{path, {}, false};
  TCharacterRecord c{};
  // loaded starts nonzero, so an exception leaves the entry marked unreadable.
  int loaded = 2;
  try {
    loaded = LoadCharacterFile(path, c, false);
  } catch (const std::exception&) {
    // A short or unreadable file is an entry that says so.
  }
  if (loaded == 0) {
    entry.Row = PrintLogRow(c);
    entry.Readable = true;
  } else {
    entry.Row = std::filesystem::path(path).filename().string() + "\t(cannot be read)";
  }
  entries_.push_back(std::move(entry));
  return true;
}

void TPrintLog::Remove(const std::string& path) {
  // The search runs from the back, so only the last entry with that path leaves the log.
  for (std::size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].Path == path) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TPrintLog::RemoveAt(std::size_t index) {
  if (index < entries_.size())
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PrintFromLog(TPrintLog& log, std::vector<bool> selected, bool deleteWhenPrinted, int copies,
                  TPrintLogHost& host) {
  const bool selectedOnly = !selected.empty();
  // Print All pads every flag with true. Print Selected pads any entries beyond the given flags
  // with false, so they are skipped.
  selected.resize(log.Count(), !selectedOnly);
  std::size_t i = 0;
  // Removing does not advance i, because the next entry moves into slot i. Changed tells the host
  // after each removal.
  auto remove = [&] {
    log.RemoveAt(i);
    selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    host.Changed();
  };
  while (i < log.Count() && !host.Cancelled()) {
    if (!selected[i]) {
      ++i;
      continue;
    }
    const std::string path = log.At(i).Path;
    std::error_code ec;
    // Print Selected only asks whether the path exists; Print All asks whether the file can be
    // opened.
    const bool present =
        selectedOnly ? std::filesystem::exists(path, ec) : CanOpenFile(path);
    if (!present) {
      remove();
      continue;
    }
    if (!host.Open(path)) {
      ++i;
      continue;
    }
    // An entry whose copies Cancel cut short stays in the log: it was not
    // printed. Cancel during its last copy came too late to stop anything.
    const int printed = host.Print(copies);
    // printed counts the finished copies, so an entry cut short by Cancel stays in the log even
    // when deleteWhenPrinted is set.
    if (deleteWhenPrinted && printed >= copies) {
      remove();
      host.ProcessEvents();
      continue;
    }
    ++i;
    host.ProcessEvents();
  }
}
