// Occupations: the roll tables that turn dice into an occupation with its
// social class and locale, the refinement into extended occupations and
// skilled unfree crafts, and the code <-> text lookups.
//
// Codes: occupation 1-86, 150-230, 250-289 (0 = none); social class 0..6
// (0 Slave, 1 Thrall/Serf, 2 Freeman, 3 Guildsman, 4 Common Military,
// 5 Priest/Shaman, 6 Nobility); locale 0 N/A, 1 Urban, 2 Rural; culture
// 1 Tribal, 2 Viking, 3 Feudal, 4 Feudal/Imperial, 5 Imperial, 6 Sindarin,
// 7 Khuzdul.
//
// The roll functions take the dice from their caller and deliver their
// result through three out-parameters. When no row matches they write
// nothing at all: the caller's variables keep what they held.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TCharacterRecord;

// The urban percentage of a row that has no urban test (locale 0, N/A).
constexpr int8_t kUrbanNotApplicable = -1;
// What RollTableUrbanPercentage gives for a code no row holds.
constexpr int kNoUrbanPercentage = -2;

// One row of a roll table: the inclusive die range (d1000, or d100 for a
// refinement), the code, its class in the table's culture and its urban
// percentage 0..100 or kUrbanNotApplicable.
struct TOccupationBand {
  uint16_t Low;
  uint16_t High;
  uint16_t Occupation;
  uint8_t SocialClass;
  int8_t UrbanPercentage;
};

// --- Roll tables -----------------------------------------------------------

// 1 (Urban) when d100 <= percentage, else 2 (Rural).
uint8_t UrbanTest(int percentage, int d100);

// The culture's d1000 table (cultures 1..7; any other culture writes nothing).
void RollOccupation(int culture, int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                    uint8_t& locale);
// The same for the record's signed occupation fields.
void RollOccupation(int culture, int d1000, int d100, int16_t& occupation, uint8_t& socialClass,
                    uint8_t& locale);
void RollTribalOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale);
void RollVikingOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale);
void RollFeudalOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale);
void RollFeudalImperialOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                                  uint8_t& locale);
void RollImperialOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                            uint8_t& locale);
void RollSindarinOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                            uint8_t& locale);
void RollKhuzdulOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                           uint8_t& locale);

// The d1000 craft of the generic skilled unfree occupation (code 7) for
// cultures 1, 2, 3 and 5; any other culture writes nothing.
void RollSkilledUnfree(int culture, int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                       uint8_t& locale);
void RollSkilledUnfree(int culture, int d1000, int d100, int16_t& occupation, uint8_t& socialClass,
                       uint8_t& locale);
void RollTribalSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale);
void RollVikingSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale);
void RollFeudalSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale);
void RollImperialSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                               uint8_t& locale);

// The d100 refinement of a base occupation into an extended one. Bases
// without a refinement, and a band die that matches no band, write nothing.
void RollExtendedOccupation(int base, int culture, int bandD100, int urbanD100,
                            uint16_t& occupation, uint8_t& socialClass, uint8_t& locale);
void RollExtendedOccupation(int base, int culture, int bandD100, int urbanD100, int16_t& occupation,
                            uint8_t& socialClass, uint8_t& locale);

// The rows behind the rolls, in table order (empty when there is no table).
const std::vector<TOccupationBand>& OccupationRollTable(int culture);
const std::vector<TOccupationBand>& SkilledUnfreeTable(int culture);
const std::vector<TOccupationBand>& ExtendedOccupationTable(int base, int culture);
// The base codes that have a refinement, ascending.
const std::vector<uint16_t>& ExtendedOccupationBases();

// The class and urban percentage the roll tables give a code (150 and the
// unfree codes depend on the culture): -1, resp. kNoUrbanPercentage, for a
// code no row holds, kUrbanNotApplicable for 80 and 82. These differ on
// purpose from ClassOfOccupation and RollUrban below.
int RollTableClass(int occupation, int culture);
int RollTableUrbanPercentage(int occupation);

// --- Names and lookups -------------------------------------------------------

// The display name, worded by culture for 1-8 and 150, by birthplace for 206
// ("Gondolier" at 152), with the culture's craft prefix for 251-289.
std::string OccupationName(int occupation, int culture, int birthplace);
// True for a code the occupation tables know (1-86, 150-230, 250-289 as
// far as they are named); false for 0 and every other code.
bool IsOccupationCode(int occupation);
// The code of a displayed name, 0 when the text is not recognised.
uint16_t OccupationCode(const std::string& text);
// The class of an occupation by code bands, or defaultClass for a code
// outside them (0, 87-149, 231-249, above 289).
uint8_t ClassOfOccupation(int occupation, int culture, uint8_t defaultClass = 0);
// 1 (Urban) when d100 <= the occupation's percentage, else 2; an occupation
// without a percentage always gives 1.
uint8_t RollUrban(int occupation, int d100);
// " (N/A)", " (Urban)", " (Rural)" for 0..2, else "".
std::string UrbanRuralText(int locale);
// The name of a social class; class 1 reads "Thrall" in culture 2.
std::string SocialClassName(int socialClass, int culture);
// The guild 0..35 of the record's occupation (0 for the Tribal culture).
uint8_t GuildOfOccupation(const TCharacterRecord& character);
// The guild 0..35 of an occupation in a culture.
uint8_t GuildOfOccupationCode(int occupation, int culture);
// "N/A" for 0, the guild's name for 1..35, else "".
std::string GuildName(int guild);
