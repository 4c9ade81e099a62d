// The print log: saved characters to print in one go. Each entry keeps its
// path and its row together, so the list and the log never drift apart; a
// file that does not load keeps a row that says so and is passed over.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

struct TPrintLogEntry {
  std::string Path;  // as the file system takes it
  std::string Row;   // TAB-separated, Windows-1252
  bool Readable = true;
};

// The row of a character: name (with its TAB at most 31 characters), race
// without its first parenthesis, sex and occupation, TAB-separated.
std::string PrintLogRow(const TCharacterRecord& character);

class TPrintLog {
 public:
  // Appends a path that is not in the log yet (compared case-sensitively),
  // reading the file for its row. False when it was there already.
  bool Add(const std::string& path);
  // RemoveFromPrintLog: the last entry of that path, when there is one.
  void Remove(const std::string& path);
  void RemoveAt(std::size_t index);
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  const TPrintLogEntry& At(std::size_t index) const { return entries_.at(index); }
  const std::vector<TPrintLogEntry>& Entries() const { return entries_; }

 private:
  std::vector<TPrintLogEntry> entries_;
};

// What printing from the log asks of the window.
class TPrintLogHost {
 public:
  virtual ~TPrintLogHost() = default;
  // Opens the file as the current character; false when it cannot.
  virtual bool Open(const std::string& path) = 0;
  // Prints the current character copies times, one job per copy; returns
  // the copies printed (fewer when Cancel stopped them).
  virtual int Print(int copies) = 0;
  // The log changed (an entry left it).
  virtual void Changed() = 0;
  virtual void ProcessEvents() = 0;
  virtual bool Cancelled() = 0;
};

// Walks the log from the top until its end or a cancel: an entry whose file
// is gone leaves the log (Print Selected tests that the file exists, Print
// All that it can be read); an entry that does not open stays and is passed
// over; a printed entry leaves the log when deleteWhenPrinted, also when
// Cancel came during its last copy, but not when Cancel stopped its copies
// short. selected holds one flag per entry (Print Selected); empty prints
// every entry.
void PrintFromLog(TPrintLog& log, std::vector<bool> selected, bool deleteWhenPrinted, int copies,
                  TPrintLogHost& host);
