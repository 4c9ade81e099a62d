// Best fit: moves the highest attribute rolls onto the attributes the
// character's occupation needs most.
#pragma once
#include <array>
#include <cstdint>

#include "model/CharacterRecord.h"

// One priority per attribute, COM .. WIL: 0 none, 1 first.
using TBestFitPriorities = std::array<uint8_t, 14>;

TBestFitPriorities MakeBestFit(uint8_t com, uint8_t str, uint8_t end, uint8_t dex, uint8_t agl,
                               uint8_t spd, uint8_t eye, uint8_t hrg, uint8_t sml, uint8_t tch,
                               uint8_t voi, uint8_t intl, uint8_t aur, uint8_t wil);

// The priorities of the character's Occupation (and, for some occupations,
// its Edition, Sex, PrimaryConvocation or Deity). All zero where the table
// gives none: the step then leaves the rolls as they are.
TBestFitPriorities BestFitTable(const TCharacterRecord& c);

// Rearranges the 14 Roll bytes by the priorities (numbered afresh in random
// order when randomize is set); Modifier and Adjustment stay.
void ApplyBestFit(TBestFitPriorities priorities, bool randomize, TCharacterRecord& c);
