/*
 * Computes the fixed attribute modifiers from race, sex, culture, edition, frame and weight, the
 * finishing adjustments of a generated character, and the describing words for a value. Each Apply
 * function works out one amount and adds it to the Modifier of one attribute; FinishAttributes
 * rewrites only the Adjustment bytes, reading values through AttributeValue so that modifiers
 * already applied count.
 */
#include "rules/Attributes.h"

#include <string>

namespace {

bool IsGargun(uint8_t race) { return race >= 4 && race <= 8; }
bool IsHumanFemale(const TCharacterRecord& c) { return c.Race == 1 && c.Sex == 2; }
bool IsTribalHuman(const TCharacterRecord& c) { return c.Race == 1 && c.Culture == 1; }

// 8-bit signed addition as the record stores it: a sum that leaves the byte
// wraps (C++20 integer conversion is modular).
void AddModifier(TCharacterRecord& c, int attribute, int amount) {
  // A zero amount returns before the attribute is touched, so a rule that does not fit the
  // character leaves the record unchanged.
  if (amount == 0) return;
  TAttribute& a = c.Attribute(attribute);
  a.Modifier = static_cast<int8_t>(a.Modifier + amount);
}

void AddAdjustment(TCharacterRecord& c, int attribute, int amount) {
  TAttribute& a = c.Attribute(attribute);
  a.Adjustment = static_cast<int8_t>(a.Adjustment + amount);
}

// Bands are walked in ascending order and the first whose upper bound is not below the weight
// wins: 140 gives -1 (band up to 145), 150 gives 0, 200 gives 3. Weights under 21 or over 320 give
// 0.
int StrengthByWeight(uint16_t weight) {
  struct Band {
    uint16_t upTo;
    int amount;
  };
  static const Band kBands[] = {{55, -5}, {85, -4}, {110, -3}, {130, -2}, {145, -1}, {155, 0},
                                {170, 1}, {190, 2}, {215, 3},  {245, 4},  {280, 5},  {320, 6}};
  if (weight < 21) return 0;
  for (const Band& b : kBands)
    if (weight <= b.upTo) return b.amount;
  return 0;
}

struct TextRange {
  uint8_t lo, hi;
  const char* text;
};

// The first range holding the value wins; a value in no range gives an empty text.
template <std::size_t N>
std::string LookupText(const TextRange (&table)[N], uint8_t value) {
  for (const TextRange& r : table)
    if (value >= r.lo && value <= r.hi) return r.text;
  return std::string();
}

}  // namespace

void FinishAttributes(TCharacterRecord& c) {
  // Clearing first makes a repeated call recompute the adjustments instead of stacking them; only
  // a COM of exactly 0 is lifted, while a negative COM keeps its value.
  for (int i = 1; i <= 14; ++i) c.Attribute(i).Adjustment = 0;
  if (AttributeValue(kCOM, c) == 0) c.Attribute(kCOM).Adjustment = 1;
  while (AttributeValue(kSTR, c) < 1) AddAdjustment(c, kSTR, 1);
  int agl = AttributeValue(kAGL, c);
  int spd = AttributeValue(kSPD, c);
  // AGL 14 with SPD 8 gives +2, so SPD 10; AGL 9 with SPD 15 gives -2, so SPD 13. Both values
  // already include any modifiers applied before this call.
  if (agl - spd > 4)
    AddAdjustment(c, kSPD, agl - spd - 4);
  else if (spd - agl > 4)
    AddAdjustment(c, kSPD, -(spd - agl - 4));
  while (AttributeValue(kAUR, c) < 1) AddAdjustment(c, kAUR, 1);
}

void ApplyStrengthModifier(TCharacterRecord& c) {
  static const int kByRace[10] = {0, 0, 1, 4, 3, 3, 3, 4, 5, 0};
  // Races 0..9 index the table and a higher race adds nothing from it; the weight band is added on
  // top, so race 3 weighing 200 gets 4 + 3 = 7.
  int amount = c.Race <= 9 ? kByRace[c.Race] : 0;
  amount += StrengthByWeight(c.Weight);
  AddModifier(c, kSTR, amount);
}

void ApplyEnduranceModifier(TCharacterRecord& c) {
  int amount = 0;
  // The races tested are distinct, so at most one amount applies; race 2 gains only under edition
  // 2.
  if (c.Race == 2 && c.Edition == 2) amount = 1;
  if (c.Race == 3) amount = 2;
  if (c.Race == 4) amount = -1;
  if (c.Race == 8) amount = 1;
  AddModifier(c, kEND, amount);
}

void ApplyDexterityModifier(TCharacterRecord& c) {
  int amount = c.Race == 2 ? 2 : c.Race == 3 ? 1 : 0;
  AddModifier(c, kDEX, amount);
}

void ApplyAgilityModifier(TCharacterRecord& c) {
  static const int kByFrame[6] = {0, 2, 1, 0, -1, -2};
  int amount = c.Race == 2 ? 2 : 0;
  // Frame 1 gives +2, down to -2 at frame 5, and a frame above 5 adds nothing; race 2 on frame 5
  // nets 0 and leaves the record unchanged.
  if (c.Frame <= 5) amount += kByFrame[c.Frame];
  AddModifier(c, kAGL, amount);
}

void ApplySpeedModifier(TCharacterRecord& c) {
  int amount = 0;
  if (IsHumanFemale(c)) amount = -2;
  if (c.Race == 4) amount = 2;
  AddModifier(c, kSPD, amount);
}

void ApplyEyesightModifier(TCharacterRecord& c) {
  int amount = 0;
  // Editions other than 1 and 2 get no change, and tribal humans gain only under edition 2.
  if (c.Edition == 1) {
    if (c.Race == 2) amount = 4;
    if (IsGargun(c.Race)) amount = -2;
  } else if (c.Edition == 2) {
    if (IsTribalHuman(c)) amount = 1;
    if (c.Race == 2) amount = 2;
    if (c.Race == 3) amount = 1;
    if (IsGargun(c.Race)) amount = -2;
  }
  AddModifier(c, kEYE, amount);
}

void ApplyHearingModifier(TCharacterRecord& c) {
  int amount = 0;
  if (c.Edition == 1 || c.Edition == 2) {
    if (c.Edition == 2 && IsTribalHuman(c)) amount = 2;
    // Race 4 is handled apart from 5..8 and gets 5, unlike the 4..8 grouping of IsGargun.
    if (c.Race == 2) amount = c.Edition == 1 ? 3 : 2;
    if (c.Race == 3) amount = 2;
    if (c.Race == 4) amount = 5;
    if (c.Race >= 5 && c.Race <= 8) amount = 2;
  }
  AddModifier(c, kHRG, amount);
}

void ApplySmellTasteModifier(TCharacterRecord& c) {
  int amount = 0;
  // Amounts add up here: an edition-1 tribal human female gets 1 + 2 = 3.
  if (c.Edition == 1) {
    if (IsHumanFemale(c)) amount += 1;
    if (IsTribalHuman(c)) amount += 2;
    if (c.Race == 2) amount += 3;
    if (c.Race == 4) amount += 2;
  } else if (c.Edition == 2) {
    if (IsTribalHuman(c)) amount += 2;
    if (c.Race == 2) amount += 3;
    if (c.Race == 3) amount += 2;
    if (c.Race == 4) amount += 2;
  }
  AddModifier(c, kSML, amount);
}

void ApplyTouchModifier(TCharacterRecord& c) {
  int amount = c.Race == 2 ? 2 : c.Race == 3 ? 1 : 0;
  AddModifier(c, kTCH, amount);
}

void ApplyVoiceModifier(TCharacterRecord& c) {
  int amount = 0;
  if (c.Race == 2) amount = c.Edition == 1 ? 3 : c.Edition == 2 ? 2 : 0;
  AddModifier(c, kVOI, amount);
}

void ApplyAuraModifier(TCharacterRecord& c) {
  int amount = 0;
  if (IsHumanFemale(c)) amount = 2;
  if (c.Race == 2) amount = 4;
  if (c.Race == 3) amount = -2;
  if (IsGargun(c.Race)) amount = -4;
  AddModifier(c, kAUR, amount);
}

void ApplyWillModifier(TCharacterRecord& c) {
  int amount = 0;
  if (c.Edition == 1 || c.Edition == 2) {
    if (c.Edition == 1 && c.Race == 2) amount = 2;
    if (c.Race == 3) amount = 3;
    if (c.Race == 4) amount = -1;
    if (c.Race == 8) amount = 1;
  }
  AddModifier(c, kWIL, amount);
}

// Values 1..30 have a word; 0 and anything above 30 give an empty text.
std::string ComelinessText(uint8_t value) {
  static const TextRange kTable[] = {{1, 5, "Ugly"},
                                     {6, 8, "Plain"},
                                     {9, 12, "Average"},
                                     {13, 15, "Attractive"},
                                     {16, 30, "Handsome"}};
  return LookupText(kTable, value);
}

// This table starts at 3, so 1 and 2 give an empty text, as do values above 30.
std::string VoiceText(uint8_t value) {
  static const TextRange kTable[] = {{3, 4, "Unbearable"},  {5, 8, "Unpleasant"},
                                     {9, 12, "Average"},    {13, 15, "Pleasant"},
                                     {16, 17, "Excellent"}, {18, 30, "Unearthly"}};
  return LookupText(kTable, value);
}

std::string MemoryText(uint8_t value) {
  static const TextRange kTable[] = {{3, 5, "Abcent Minded"},
                                     {6, 8, "Forgetful"},
                                     {9, 12, "Average"},
                                     {13, 15, "Good"},
                                     {16, 30, "Excellent"}};
  return LookupText(kTable, value);
}

std::string IntelligenceText(uint8_t value) {
  static const TextRange kTable[] = {{3, 5, "Moronic-Stupid"},
                                     {6, 8, "Slow-Witted"},
                                     {9, 12, "Average"},
                                     {13, 15, "Clever"},
                                     {16, 30, "Genius"}};
  return LookupText(kTable, value);
}
