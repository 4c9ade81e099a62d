// Skill bases: the rounded mean of three attributes by rules edition (Ritual
// by deity), the best matching sunsign bonus, then the add-on rows.
#pragma once
#include <cstdint>

#include "model/CharacterRecord.h"

// The skill base of any skill number for the character (0 for a number
// without a rule and without an add-on formula). Reads only. A negative mean
// (negative attributes from a crafted file) is held as 0. An attribute sum
// outside -128..127 throws RangeError; a malformed add-on row may throw
// (see AddonSkillBase).
uint8_t ComputeSkillBase(int skill, const TCharacterRecord& c);

// The built-in part alone (before the add-on rows).
uint8_t BuiltInSkillBase(int skill, const TCharacterRecord& c);

// Sunsign abbreviations 1 LAD .. 12 MAS ("" for another code).
const char* SunsignAbbreviation(int sunsign);
