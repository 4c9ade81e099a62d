// An incantation's casting details for one character: time, ritual,
// duration and range, from the add-on rows (with their brace formulas) or
// from the built-in table.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// The four texts of the category-6 rows for n (Col6 time, Col5 ritual, Col8
// duration, Col7 range), formulas expanded with the incantation's SI, ML and
// level and the Ritual SI and ML; a later matching row replaces all four.
// All four are empty when no row matches. With add-on rows loaded, n must
// lie in 1..1650 (RangeError otherwise).
void AddonIncantationDetails(const TCharacterRecord& c, uint16_t n, std::string& time,
                             std::string& ritual, std::string& duration, std::string& range);
// The add-on texts when any of them is not empty (as they stand), else the
// built-in row of n (four empty texts for a number without one). n must lie
// in 1..1650 (RangeError otherwise).
void IncantationDetails(const TCharacterRecord& c, uint16_t n, std::string& time,
                        std::string& ritual, std::string& duration, std::string& range);
// The number of incantation slots whose skill base is not 0.
uint16_t CountIncantations(const TCharacterRecord& c);

// Fills a built-in detail template (see rules/IncantationData.h) with the
// values of SI and ML. An unknown token throws std::logic_error.
std::string FillIncantationTemplate(const char* text, uint8_t SI, uint8_t ML);
