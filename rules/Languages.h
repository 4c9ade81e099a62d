// Languages (skills 101-250), scripts (251-350) and psionic talents
// (751-766): native scripts, random foreign languages and scripts, language
// families, fluency words, opening values, talent counts and talent tables.
// The functions read the character and write nothing; the random ones draw
// from the shared random source in the rules' order.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// The number of psionic talents for a d20 roll (1..20) and the character's
// AUR; 0 for a roll or AUR outside the table.
uint8_t TalentCountFromD20(int roll, const TCharacterRecord& c);
// A 3d6 roll minus AUR when that is positive, else 0.
uint8_t TalentCountFrom3D6(int roll, const TCharacterRecord& c);
// The talent 751..766 that a d100 roll gives on table 1..3 (table 3 draws
// once more on a roll of 100); 0 for a roll or table outside the rules.
uint16_t PsionicTalentFromRoll(int roll, int table);

// The script of the character's race and nation (a Gargun draws a d100);
// 0 for a race or nation without one.
uint16_t RollNativeScript(const TCharacterRecord& c);
// A language new to the character; 0 when the character already knows every
// language it could draw (or has a race without languages).
uint16_t RollLanguage(const TCharacterRecord& c);
// A script 251..273 new to the character, never 256; 0 when all are known.
uint16_t RollScript(const TCharacterRecord& c);
// The script that goes with a language 101..134; 0 for 109, 135, another
// number, or a language all of whose possible scripts are known.
uint16_t RollLanguageScript(int language, const TCharacterRecord& c);

// The first known language 101..135 marked native (opening multiplier 10);
// 136 ("related to nothing") when there is none.
int FindNativeLanguage(const TCharacterRecord& c);
// 2 when one language family holds both languages, else 1.
int LanguageKinship(int a, int b);
// "Rudimentary", "Fair", "Fluency" or "Mastery" by the mastery level of a
// language; empty for ML 0 and for every other skill.
std::string FluencyName(const TCharacterRecord& c, int skill);
// The opening value of a language or script that becomes part of its mastery
// level (native value, kinship, convocation script, 70 or the add-on value).
uint8_t LanguageOpeningValue(const TCharacterRecord& c, int skill);
