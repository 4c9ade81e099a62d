// The plain rules of the Search tab: the race and culture choices and what
// they offer, the lock record its Generate button fills and the delete
// question. Windows-1252 texts; no widgets.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "files/CharacterSearch.h"
#include "model/CharacterRecord.h"

// "Human" .. "Gargu-Khanu (great or black orc)": item k is race k + 1.
std::vector<std::string> SearchRaceItems();
// The cultures a race offers (by the race text) and the culture whose
// occupations come with its first item.
struct TRaceCultures {
  std::vector<std::string> Cultures;
  int FirstCulture = 0;
};
TRaceCultures CulturesOfRace(const std::string& raceText);
// The code of a culture item: Tribal 1, Viking 2, Feudal 3, Imperial 5,
// Sindarin 6, Khuzdul 7; 0 for any other text.
int SearchCultureCode(const std::string& cultureText);

// Clears the lock record and locks the choices of the tab (race, sex,
// culture, deity, occupation; deity 0 stays free), the occupation's class
// and its upbringing (one d100 for the latter).
void LockSearchChoice(const TSearchCriteria& choice, TCharacterRecord& locks);

// The number of columns of the result list: one per 120 pixels of its
// width, rounded to the nearest (halves to even), at least one.
int ResultColumns(int listWidth);
// The width of a result column in a list innerWidth pixels wide inside its
// frame: the columns the results fill share the width, so a few results
// are not cut beside an empty part of the list (no results: all columns).
int ResultColumnWidth(int innerWidth, int columns, int rowsPerColumn, int results);

// "Do you really want to delete this character from disk?" for one,
// "... these n characters ..." for more.
QString DeleteQuestion(int count);

// The count of results as SearchNum shows it after a search; folders that
// could not be read are told beside it.
QString SearchCountText(qsizetype results, int64_t unreadableFolders);
