// The occupation roll within the social class limits of the options, shared
// by the parent's, the character's and the foster parent's occupation.
#pragma once
#include <cstdint>
#include <string>

// Which die of the occupation roll is drawn first: the parent's roll draws
// the d1000 first, the character's and the foster parent's the d100.
enum class TOccupationDiceOrder { D1000First, D100First };

// Whether a rolled class passes the limits low..high in the culture. The
// Tribal tables have no class-4 row and the Sindarin and Khuzdul tables no
// class 0 or 1, so those limits are read leniently.
bool SocialClassWithinLimits(int culture, int socialClass, int low, int high);

// The classes (bit n: class n) one pass of the occupation roll can give in a
// culture 1..7, with or without the refinement into extended occupations,
// worked out by rolling every die of the tables (about a millisecond each).
uint32_t ComputeReachableClasses(int culture, bool extended);
// The same from a table kept in the program (0 for another culture).
uint32_t ReachableClasses(int culture, bool extended);

// Rolls occupation, class and locale (with the refinement into extended
// occupations and crafts when the option ExtendedOcc is set) until the class
// passes SocialClassWithinLimits. When no roll of the culture can ever pass
// (limits the wrong way round, limits no row of the culture meets, or a
// culture without occupation tables) it throws GenerationError naming the
// limits instead of repeating for ever; whose is "Player" or "Parent", as
// the limits are labelled on the Options tab.
void RollOccupationWithinLimits(int culture, int16_t& occupation, uint8_t& socialClass,
                                uint8_t& locale, int low, int high, TOccupationDiceOrder order,
                                const std::string& whose);
