// Shek-pvar convocations and the magic values of a spell caster: the primary
// convocation roll, the sunsign and convocational modifiers to a spell's skill
// base, the spell skill base and opening multiplier, and the summary values
// (Mental Conflict ML, memory levels, EKF and CML). Every function only reads
// the character.
//
// Convocation codes: 0 none, 1 Lyahvi, 2 Peleahn, 3 Jmorvi, 4 Fyvria,
// 5 Odivshe, 6 Savorya, 7 Neutral/Gray. Inputs a stored record may carry but
// a generated one never does (a sunsign outside 1..12, a spell edition other
// than 1 or 2, a convocation outside 1..7, a chantry quality above 5, a spell
// number outside 1..750) give 0 and never index past a table.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

constexpr uint8_t kConvocationNeutral = 7;

// The convocation a spell number belongs to: 1..6 for 1..600, 7 for
// 601..750, 0 for any other number.
uint8_t SpellConvocation(int spell);
// The attribute number (1..14) of a convocation's own attribute: Lyahvi EYE,
// Peleahn AGL, Jmorvi STR, Fyvria SML, Odivshe DEX, Savorya INT, Neutral WIL;
// 0 for other codes.
uint8_t ConvocationAttribute(uint8_t convocation);

// A random elemental convocation (1..6) from the birth sign; one d100 drawn.
uint8_t RollConvocation(const TCharacterRecord& c);
// The convocation of the birth sign by fixed rule (1..6).
uint8_t SunsignConvocation(const TCharacterRecord& c);
// "None", "Lyahvi" .. "Neutral/Gray"; empty for codes above 7.
std::string ConvocationName(uint8_t code);
// -3..+3 for a spell of the convocation, by birth sign, cusp and SpellEdition.
int8_t SunsignSpellModifier(uint8_t convocation, const TCharacterRecord& c);
// 0, -4, -6, -8 or -12 for a spell of the convocation, by the character's
// primary convocation.
int8_t ConvocationModifier(uint8_t spellConvocation, const TCharacterRecord& c);
// The skill base of a spell, with the spell's stored level subtracted; 0..255.
uint8_t ComputeSpellBase(int spell, const TCharacterRecord& c);
// The opening multiplier of a spell from the chantry quality (1..4).
uint8_t SpellMultiplier(int spell, const TCharacterRecord& c);
uint8_t MentalConflictML(const TCharacterRecord& c);
// INT + AUR + WIL, held to 0..255.
uint8_t MemoryLevels(const TCharacterRecord& c);
// Sum of SI x level over the known spells of the convocation (8 = all),
// held to 0..65535.
uint16_t ConvocationEKF(uint8_t convocation, const TCharacterRecord& c);
// The convocational mastery level (0 without a known spell of it or without
// a chantry), held to 0..65535.
uint16_t ConvocationCML(uint8_t convocation, const TCharacterRecord& c);
