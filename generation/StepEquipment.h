// The tables of the last generation steps.
#pragma once
#include "model/CharacterRecord.h"

// The armour set an occupation wears (0, no armour, for a code not in use).
int OccupationArmourSet(int occupation);
// Years an occupation adds to the base age (0 for codes above 86).
int AgeIncrement(int occupation);
// 13 + d3 + AgeIncrement, 2 more with militia duty, then one d100 and, on
// 20 or less, a second d100 for a year more or less.
int RollAge(int d3, const TCharacterRecord& rec);
