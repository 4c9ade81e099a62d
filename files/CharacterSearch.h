// Searching saved characters: walks of the batch tree and the save folder
// that read every character file quietly (the character-file test and the
// version rule, no messages) and keep the paths of those that match.
// Paths are file-system paths ("/"-separated bytes); record texts are
// Windows-1252.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

// What the attribute search asks for; a deity of 0 matches every deity.
struct TSearchCriteria {
  uint8_t Race = 0;
  uint8_t Sex = 0;
  uint8_t Culture = 0;
  uint8_t Deity = 0;
  uint16_t Occupation = 0;
};

// The batch tree implies race, sex and occupation: only culture and deity
// are compared there.
bool MatchDeityAndCulture(const TSearchCriteria& criteria, const TCharacterRecord& c);
bool MatchSearchFields(const TSearchCriteria& criteria, const TCharacterRecord& c);
// upperText is the search text upper-cased (UpperCaseCp1252); true when it
// occurs in the upper-cased name or player name.
bool NameSearchMatches(const std::string& upperText, const TCharacterRecord& c);

// The order of the results: by path without regard to letter case, paths
// that differ only in case by their bytes. Two paths are the same result
// only when they are equal byte for byte.
struct TResultOrder {
  bool operator()(const std::string& a, const std::string& b) const;
};
using TSearchResultSet = std::set<std::string, TResultOrder>;

struct TSearchProgress {
  int64_t Found = 0;       // results so far
  int64_t Scanned = 0;     // character files read so far
  int64_t Unreadable = 0;  // folders that could not be read (a missing one does not count)
};

// One search: the results and counts of its walks. The record a match sees
// holds the fields the searches compare (names, race, sex, culture,
// occupation, deity); the rest of it is not read. The progress callback
// runs after every character file read (it shows the counts and processes
// pending window events); it returns true when the user asked to cancel,
// and the walks then stop before their next entry.
class TCharacterSearch {
 public:
  using Progress = std::function<bool(const TSearchProgress&)>;
  using Match = std::function<bool(const TCharacterRecord&)>;

  explicit TCharacterSearch(Progress progress = {}) : progress_(std::move(progress)) {}

  // The ordinary files of one folder (no sub-folders, no hidden files).
  void SearchFolder(const std::string& folder, const Match& match);
  // Every entry of a folder and, to any depth, of its sub-folders, hidden
  // ones included. Links to folders are never followed, so a link that
  // points back up the tree cannot make the walk endless. The walk holds
  // one folder open at a time and opens each sub-folder from its parent, so
  // neither the depth nor the length of the paths limits it.
  void SearchTree(const std::string& folder, const Match& match);

  const TSearchResultSet& Results() const { return results_; }
  const TSearchProgress& Counts() const { return counts_; }
  bool Cancelled() const { return cancelled_; }

 private:
  // Reads one file of an open folder (prefix: the folder's path with "/")
  // that may be a character file; adds its path when it matches.
  void Consider(int folder, const std::string& prefix, const char* name, const Match& match);
  // Reads the entries of the open folder fd (prefix: its path with "/"):
  // files are considered, the names of sub-folders added to folders. False
  // when the folder could not be read (or only in part).
  bool ReadTreeFolder(int fd, const std::string& prefix, std::vector<std::string>& folders,
                      const Match& match);

  Progress progress_;
  std::unique_ptr<TCharacterRecord> scratch_ = std::make_unique<TCharacterRecord>();
  TSearchResultSet results_;
  TSearchProgress counts_;
  bool cancelled_ = false;
};

// The attribute search: the batch tree's folder of the chosen race, sex and
// occupation texts, then the save folder (its catalogue folder of the same
// texts when the catalogue option is on) unless it is the batch folder.
struct TAttributeSearch {
  TSearchCriteria Criteria;
  // The texts of the choices, Windows-1252 (they name the folders).
  std::string RaceText, SexText, OccupationText;
  // The options' folders as file-system paths.
  std::string MultiPath, SavePath;
  bool SaveCatalogStructure = false;
};
void RunAttributeSearch(const TAttributeSearch& search, TCharacterSearch& walk);
// The name search: both folders' whole trees (the same folder twice gives
// each result once). upperText as for NameSearchMatches.
void RunNameSearch(const std::string& upperText, const std::string& multiPath,
                   const std::string& savePath, TCharacterSearch& walk);

// A folder path with a trailing "/" (none added to an empty path).
std::string WithTrailingSlash(std::string folder);
