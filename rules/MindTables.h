// The rule tables of the mind and of religion: morality grades, psyche
// traits (roll, names, notes, severity), the thirty deities with the
// morality each accepts, and the two deity rolls that stand on their own
// (a tribal birthplace's deity and the gargun deity roll).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

constexpr int kDeityCount = 30;
enum : uint8_t {
  kDeitySiem = 10,
  kDeityGargunGods = 12,
  kDeityNoDeity = 25,
};
enum : uint8_t { kPsycheTwoMore = 200, kPsycheNone = 255 };

// Morality 3..18: "Diabolical" .. "Exemplary"; "" for any other value.
std::string MoralityName(int morality);
// Trait 1..56, 200 "Multiple", 255 "No Traits/Peculiarities"; else "".
std::string PsycheTraitName(int code);
// The bracketed explanation of traits 1..56; "" for any other code.
std::string PsycheTraitNote(int code);
// Severity 1..100: "Mild", "Moderate", "Severe"; "" for any other value.
std::string SeverityText(int severity);
// Deity 1..30; "" for 0 and any other code.
std::string DeityName(int code);

// The name of entry index (1..5; anything else is a range error).
std::string PsycheTraitNameAt(const TPsycheTrait (&traits)[5], int index);
// "Moderate (74)"; "" for 0; " (150)" for a value with no grade.
std::string SeverityWithValue(int severity);
// d1000 -> trait 1..56, 200 (two more) or 255 (none); fallback outside 1..1000.
uint8_t RollPsycheTrait(int roll, uint8_t fallback);

// "Any God" and the thirty deity names: item k names deity k, item 0 means
// no deity chosen.
std::vector<std::string> DeityList();
// True when the morality lies in the deity's accepted range. Deity 0 and
// codes above 30 accept no morality.
bool DeityAcceptsMorality(int deity, int morality);
// The deity of a tribal birthplace 1..18; 0 (no deity) for any other
// birthplace.
uint8_t TribalDeity(const TCharacterRecord& c);
// d100 -> deity 1..10; fallback outside 1..100.
uint8_t RollGargunDeity(int roll, uint8_t fallback);
