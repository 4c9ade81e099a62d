/*
 * Plain rules behind the Search tab: the race items, the cultures a race offers and their codes,
 * the lock record built from a choice, the count and delete texts, and the column geometry of the
 * result list. Apart from LockSearchChoice, which writes the record it is given and rolls one
 * d100, each function only computes its result from its arguments.
 */
#include "mainwindow/search/SearchRows.h"

#include <algorithm>
#include <cmath>

#include "generation/Generator.h"
#include "model/Random.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

std::vector<std::string> SearchRaceItems() {
  std::vector<std::string> items;
  // Races 1 to 8 in order, so item k is race k + 1, as Choice relies on.
  for (int race = 1; race <= 8; ++race) items.push_back(RaceName(race));
  return items;
}

TRaceCultures CulturesOfRace(const std::string& raceText) {
  // Parts of the race text are tested in order and the first match wins: "Human" offers four
  // cultures and the Feudal (3) occupations. No match gives no cultures and culture 0.
  auto has = [&raceText](const char* part) { return raceText.find(part) != std::string::npos; };
  if (has("Hum")) return {{"Feudal", "Imperial", "Viking", "Tribal"}, 3};
  if (has("Khuz")) return {{"Khuzdul"}, 7};
  if (has("Sind")) return {{"Sindarin"}, 6};
  if (has("Gargu")) return {{"Tribal"}, 1};
  return {};
}

int SearchCultureCode(const std::string& cultureText) {
  static const std::pair<const char*, int> codes[] = {{"Tribal", 1},   {"Viking", 2},
                                                      {"Feudal", 3},   {"Imperial", 5},
                                                      {"Sindarin", 6}, {"Khuzdul", 7}};
  // Exact, case-sensitive match; no text gives code 4.
  for (const auto& [text, code] : codes)
    if (cultureText == text) return code;
  return 0;
}

void LockSearchChoice(const TSearchCriteria& choice, TCharacterRecord& locks) {
  ClearCharacter(locks);
  locks.Race = choice.Race;
  locks.Sex = choice.Sex;
  locks.Culture = choice.Culture;
  locks.Deity = choice.Deity;
  locks.Occupation = choice.Occupation;
  locks.SocialClassRoll = ClassOfOccupation(choice.Occupation, choice.Culture);
  // One roll per call, so two Generate clicks with the same choices can lock different
  // upbringings.
  const int d100 = RollDice(1, 100, 0);
  locks.Locale = RollUrban(choice.Occupation, d100);
}

QString SearchCountText(qsizetype results, int64_t unreadableFolders) {
  QString text = QString::number(results);
  if (unreadableFolders > 0)
    text += "  (" + QString::number(unreadableFolders) +
            (unreadableFolders == 1 ? " folder" : " folders") + " could not be read)";
  return text;
}

QString DeleteQuestion(int count) {
  if (count == 1) return "Do you really want to delete this character from disk?";
  return "Do you really want to delete these " + QString::number(count) +
         " characters from disk?";
}

int ResultColumns(int listWidth) {
  // 300 pixels give 2.5, which rounds to 2 in the default rounding mode; 59 pixels round to 0 and
  // std::max raises it to 1.
  return std::max(1, static_cast<int>(std::nearbyint(listWidth / 120.0)));
}

int ResultColumnWidth(int innerWidth, int columns, int rowsPerColumn, int results) {
  const int rows = std::max(1, rowsPerColumn);
  // Rounds the result count up to whole columns: 20 results at 16 rows fill 2.
  const int filled = results > 0 ? (results + rows - 1) / rows : columns;
  // The clamp keeps the divisor between 1 and columns, and each column is at least 30 pixels wide.
  return std::max(30, (innerWidth - 4) / std::clamp(filled, 1, std::max(1, columns)));
}
