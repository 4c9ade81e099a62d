// The rule tables of a character's origin: race, sex, sexuality, nation,
// culture, birthplace, months and the sunsign of a birth date. Roll tables
// take the die from the caller and give 0 for a die outside their range;
// name lookups give the empty text for a code they do not know.
#pragma once
#include <cstdint>
#include <string>

struct TCharacterRecord;

// Race 1..9 ("Human" .. "Other"); 4..8 are the Gargun races.
uint8_t RollRace(int d100);
std::string RaceName(int race);

// Sex 1 male, 2 female (3 "Neutral" is never rolled).
uint8_t RollSex(int race, int d100);
std::string SexName(int sex);

// Sexuality by the record's race. A race without its own table (9 "Other",
// reachable only through a lock) or a die outside 1..100 gives 1
// (Heterosexual).
uint8_t RollSexuality(int d100, const TCharacterRecord& rec);
std::string SexualityName(int sexuality, int sex);
std::string SexualityName(const TCharacterRecord& rec);

// Nations 1..12; 1..9 are human nations.
uint8_t RollHumanNation(int d100);
std::string NationName(int nation);

// A fixed table of names indexed by code whose index operator gives the
// empty text outside the table, so a code read from a file never reads past it.
struct TCodeNameTable {
  const char* const* names;
  int count;  // valid codes are 1..count
  std::string operator[](int code) const {
    return code >= 1 && code <= count ? std::string(names[code]) : std::string();
  }
};

// Cultures 1..7: "Tribal" .. "Khuzdul".
extern const TCodeNameTable CultureNames;
std::string CultureName(int culture);
// Months 1..12: "Nuzyael" .. "Morgat"; every month has 30 days.
extern const TCodeNameTable MonthNames;
std::string MonthName(int month);

// Sunsigns 1..12 with an optional cusp sign (0 = none).
std::string SunsignName(int sunsign, int cusp);
std::string ZodiacName(int sunsign, int cusp);
// Sets sunsign and cusp of a birth date; leaves both unchanged for a day
// outside 1..30 or a month outside 1..12.
void SunsignOf(int day, int month, uint8_t& sunsign, uint8_t& cusp);

// Birthplaces 1..396.
constexpr int kBirthplaceCount = 396;
std::string BirthplaceName(int birthplace);
// The first birthplace whose name equals text exactly; 0 (no birthplace) for
// a text that names none, so an unknown text never turns into a place.
int16_t BirthplaceCode(const std::string& text);
int16_t RollHumanBirthplace(int nation, int d100);
int16_t RollElvenBirthplace(int d1000);
int16_t RollDwarvenBirthplace(int d1000);
int16_t RollGargunBirthplace(int race, int d1000);

// The culture of a nation (0 for a code outside 1..12). Tharda (8) gives 4,
// which the generator splits into 3 or 5.
uint8_t CultureOfNation(int nation);
