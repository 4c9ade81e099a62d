// The four casting details of a spell a character knows (fatigue, casting
// time, range, duration), from the add-on rows of the spell or, when those
// give nothing, from the spell's built-in rule over its mastery level.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

struct TSpellDetails {
  std::string Fatigue;
  std::string Time;
  std::string Range;
  std::string Duration;
};

// Col5..Col8 of the last category-5 row of the spell, each with its brace
// formulas expanded over the spell's SI, ML and level; four empty texts when
// no row matches.
TSpellDetails AddonSpellDetails(const TCharacterRecord& c, int spell);
// The add-on texts when at least one of them is not empty (the empty ones
// stay empty); otherwise the built-in rule of the spell. Four empty texts for
// a number without either, and for a number outside 1..750.
TSpellDetails SpellDetails(const TCharacterRecord& c, int spell);
// The built-in rule alone, for the given mastery level and level byte; four
// empty texts for a number without a built-in spell.
TSpellDetails BuiltinSpellDetails(int spell, uint8_t masteryLevel, uint8_t level);
