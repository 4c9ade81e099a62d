// Incantation numbering, group labels, circles, names and descriptions, the
// reverse lookup from a name and an incantation's skill base. Every lookup
// reads the add-on rows of category 6 first; the last matching row wins.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// Value of the last category-6 row for n; 0 when none (0 means "not given").
uint8_t AddonIncantationCircle(uint16_t n);
// The circle of n: a non-zero add-on circle, else the built-in one, else 0.
uint8_t IncantationCircle(uint16_t n);
// Ritual skill base minus the circle of n; a Ritual SB below the circle
// gives 0, never a wrapped byte.
uint8_t ComputeIncantationBase(uint16_t n, const TCharacterRecord& c);
// The opening multiplier of every incantation.
uint8_t IncantationMultiplier();
// The fixed label of n's range ("Common", "Common/Extra", ...); "" for 0
// and numbers above 1650.
std::string IncantationGroupName(uint16_t n);

// Col4 of the last category-6 row for n; "" when none.
std::string AddonIncantationName(uint16_t n);
// The add-on name when it is not empty, else the built-in name.
std::string IncantationName(uint16_t n);
// Number of the last category-6 row whose Col4 equals name exactly; 0 when none.
uint16_t AddonIncantationCode(const std::string& name);
// The add-on code of name, else the highest n in 1..1650 whose
// IncantationName is name, else 0. Two built-in names occur twice, so a
// caller that already knows the number should keep it rather than look the
// name up again.
uint16_t IncantationCode(const std::string& name);

// Col9 of the last category-6 row for n; "" when none.
std::string AddonIncantationDescription(uint16_t n);
// The add-on description when it is not empty, else the built-in one.
std::string IncantationDescription(uint16_t n);
