// The fourteen attributes of a character: the one way every rule reads an
// attribute's value, the finishing rule of a generated character, the fixed
// modifiers by race, sex, culture, edition, frame and weight, and the texts
// that describe a value.
//
// Attribute numbers: 1 COM, 2 STR, 3 END (STA), 4 DEX, 5 AGL, 6 SPD, 7 EYE,
// 8 HRG, 9 SML, 10 TCH, 11 VOI, 12 INT, 13 AUR, 14 WIL.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"
#include "model/Errors.h"
#include "model/TextUtils.h"

enum TAttributeNumber : int {
  kCOM = 1,
  kSTR,
  kEND,
  kDEX,
  kAGL,
  kSPD,
  kEYE,
  kHRG,
  kSML,
  kTCH,
  kVOI,
  kINT,
  kAUR,
  kWIL
};

// The same sum as AttributeValue without the range test of the sum (a
// record from a file may hold any bytes; displays, sheets and exports show
// the sum as it is). A number outside 1..14 throws RangeError.
inline int AttributeSum(const TCharacterRecord& c, int attribute) {
  const TAttribute& a = c.Attribute(attribute);
  return int(a.Roll) + int(a.Modifier) + int(a.Adjustment);
}
// Roll + Modifier + Adjustment of attribute 1..14. A number outside 1..14
// or a sum outside -128..127 (a crafted file) throws RangeError. Inline:
// the rules read attributes many times per character.
inline int8_t AttributeValue(int attribute, const TCharacterRecord& c) {
  return checked_narrow<int8_t>(AttributeSum(c, attribute), "attribute value");
}

// The number f computes from the record, as text; "?" when the record's
// sums do not allow it (f throws RangeError).
template <typename F>
std::string DerivedNumberText(F f) {
  try {
    return IntToText(f());
  } catch (const RangeError&) {
    return "?";
  }
}

// Writes only the fourteen Adjustment bytes: clears them, then lifts COM
// from exactly 0, STR and AUR to at least 1, and brings SPD within 4 of AGL.
void FinishAttributes(TCharacterRecord& c);

// Each adds its rule's amount to the Modifier of its one attribute (8-bit
// wrap-around addition) and changes nothing else.
void ApplyStrengthModifier(TCharacterRecord& c);
void ApplyEnduranceModifier(TCharacterRecord& c);
void ApplyDexterityModifier(TCharacterRecord& c);
void ApplyAgilityModifier(TCharacterRecord& c);
void ApplySpeedModifier(TCharacterRecord& c);
void ApplyEyesightModifier(TCharacterRecord& c);
void ApplyHearingModifier(TCharacterRecord& c);
void ApplySmellTasteModifier(TCharacterRecord& c);
void ApplyTouchModifier(TCharacterRecord& c);
void ApplyVoiceModifier(TCharacterRecord& c);
void ApplyAuraModifier(TCharacterRecord& c);
void ApplyWillModifier(TCharacterRecord& c);

// Describing words; "" for a value outside the table. Callers pass the
// attribute's value as an unsigned byte (a negative value gives "").
std::string ComelinessText(uint8_t value);
std::string VoiceText(uint8_t value);
std::string MemoryText(uint8_t value);
std::string IntelligenceText(uint8_t value);
