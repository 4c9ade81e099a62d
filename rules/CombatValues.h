// The values a character's fighting rests on: mobility, dodge, initiative,
// fatigue recovery and endurance from the attributes; load, fatigue rate and
// encumbrance from the carried weights; and the armour size class from the
// body weight. Every function writes only the fields it names.
#pragma once
#include <stdexcept>
#include <string>

#include "model/CharacterRecord.h"

// A division by an attribute of 0 (only reachable from a crafted file).
class DivisionError : public std::runtime_error {
 public:
  explicit DivisionError(const std::string& what) : std::runtime_error(what) {}
};

// Each stores its value and throws RangeError when it does not fit the field.
void CalcMobility(TCharacterRecord& rec);    // 5 x SPD
void CalcDodge(TCharacterRecord& rec);       // 5 x AGL
void CalcInitiative(TCharacterRecord& rec);  // by edition; edition 3 leaves it
void CalcFPRecovery(TCharacterRecord& rec);  // nearest(END / 6), at least 1
void CalcEndurance(TCharacterRecord& rec);   // by edition; edition 3 leaves it

// Mobility, Dodge, Initiative and FPRecovery, in this order (not Endurance).
void RecalcCombatFactors(TCharacterRecord& rec);

// Load from the weapon, armour and other weights, then FatigueRate and
// Encumbrance, then the combat factors. An END of 0 throws DivisionError
// after Load is stored.
void RecalcLoad(TCharacterRecord& rec);

// Sets ArmourSize from Weight + Obesity and returns the size factor; the
// caller stores the factor. Totals below the first band count as class 1,
// totals above the last as class 10.
double ArmourSizeOf(TCharacterRecord& rec);
