// Internal data tables of the built-in spells, shared by Spells.cpp and
// SpellDetails.cpp. Not for other callers: use rules/Spells.h.
#pragma once
#include <cstdint>

// One of a convocation's own spells (not a common kind).
struct TBuiltinSpellText {
  uint16_t Number;
  const char* Name;
  const char* Description;
};

constexpr int kBuiltinOwnSpellCount = 178;  // 6 x 24 elemental, 34 Neutral
extern const TBuiltinSpellText kBuiltinSpellTexts[kBuiltinOwnSpellCount];

// One casting-detail rule and the spells it serves ("4, 7, 25-26").
struct TSpellDetailRule {
  const char* Rule;
  const char* Spells;
};

extern const TSpellDetailRule kSpellFatigueRules[];
extern const int kSpellFatigueRulesCount;
extern const TSpellDetailRule kSpellTimeRules[];
extern const int kSpellTimeRulesCount;
extern const TSpellDetailRule kSpellRangeRules[];
extern const int kSpellRangeRulesCount;
extern const TSpellDetailRule kSpellDurationRules[];
extern const int kSpellDurationRulesCount;
