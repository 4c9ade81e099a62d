/*
 * Tests the attribute rules on a bare character record: how the three stored parts of an attribute
 * add up to its value, how the per-attribute modifier functions add race, sex, culture, edition,
 * weight and frame effects into the Modifier part only, how FinishAttributes rewrites the
 * Adjustment parts, and how values map to descriptive texts. The helpers build a record whose
 * weight and frame add nothing, apply every modifier in one pass, and collect the modifiers into
 * an array indexed by attribute number, so each case compares all attributes at once.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "rules/Attributes.h"

namespace {

// Weight 150 and frame 3 both fall in bands worth 0, so the table cases below see only the race,
// sex, culture and edition effects.
TCharacterRecord Character(uint8_t race, uint8_t sex, uint8_t culture, uint8_t edition) {
  TCharacterRecord c{};
  c.Race = race;
  c.Sex = sex;
  c.Culture = culture;
  c.Edition = edition;
  c.Frame = 3;
  c.Weight = 150;
  return c;
}

// Twelve modifier functions; the comeliness slot and the one at index 12 are left untouched and
// stay 0 in every expected row.
void ApplyAll(TCharacterRecord& c) {
  ApplyStrengthModifier(c);
  ApplyEnduranceModifier(c);
  ApplyDexterityModifier(c);
  ApplyAgilityModifier(c);
  ApplySpeedModifier(c);
  ApplyEyesightModifier(c);
  ApplyHearingModifier(c);
  ApplySmellTasteModifier(c);
  ApplyTouchModifier(c);
  ApplyVoiceModifier(c);
  ApplyAuraModifier(c);
  ApplyWillModifier(c);
}

// Index 0 stays 0 so that each array index equals the attribute number from 1 to 14.
std::array<int, 15> Modifiers(const TCharacterRecord& c) {
  std::array<int, 15> m{};
  for (int i = 1; i <= 14; ++i) m[i] = c.Attribute(i).Modifier;
  return m;
}

}  // namespace

// The parts are Roll, Modifier and Adjustment, in that order: 12 - 3 + 2 gives 11.
TEST(AttributeValue, SumsTheThreePartsAndChecksTheRange) {
  TCharacterRecord c{};
  c.Attribute(kSTR) = {12, -3, 2};
  EXPECT_EQ(AttributeValue(kSTR, c), 11);
  c.Attribute(kWIL) = {-100, -28, 0};
  // -128 is the lowest accepted sum; 128 and -129 both throw, so the result must fit a signed
  // byte.
  EXPECT_EQ(AttributeValue(kWIL, c), -128);
  // A crafted file: the parts fit a byte each, their sum does not.
  c.Attribute(kAUR) = {100, 27, 1};
  EXPECT_THROW(AttributeValue(kAUR, c), RangeError);
  c.Attribute(kAUR) = {-100, -28, -1};
  EXPECT_THROW(AttributeValue(kAUR, c), RangeError);
  // Attribute numbers outside 1..14 are refused as well.
  EXPECT_THROW(AttributeValue(0, c), RangeError);
  EXPECT_THROW(AttributeValue(15, c), RangeError);
}

TEST(AttributeModifiers, RaceSexCultureAndEditionTable) {
  struct Case {
    const char* what;
    uint8_t race, sex, culture, edition;
    std::array<int, 15> expected;  // index 1..14: COM..WIL
  } cases[] = {
      // Khuzdul, edition 2: STR +4 (weight 150 adds 0), END +2, DEX +1, EYE +1,
      // HRG +2, SML +2, TCH +1, AUR -2, WIL +3.
      {"Khuzdul ed2", 3, 1, 3, 2, {0, 0, 4, 2, 1, 0, 0, 1, 2, 2, 1, 0, 0, -2, 3}},
      {"Khuzdul ed1", 3, 1, 3, 1, {0, 0, 4, 2, 1, 0, 0, 0, 2, 0, 1, 0, 0, -2, 3}},
      {"Human male feudal ed1", 1, 1, 3, 1, {}},
      {"Tribal human woman ed1", 1, 2, 1, 1, {0, 0, 0, 0, 0, 0, -2, 0, 0, 3, 0, 0, 0, 2, 0}},
      {"Tribal human woman ed2", 1, 2, 1, 2, {0, 0, 0, 0, 0, 0, -2, 1, 2, 2, 0, 0, 0, 2, 0}},
      {"Sindarin ed1", 2, 1, 3, 1, {0, 0, 1, 0, 2, 2, 0, 4, 3, 3, 2, 3, 0, 4, 2}},
      {"Sindarin ed2", 2, 1, 3, 2, {0, 0, 1, 1, 2, 2, 0, 2, 2, 3, 2, 2, 0, 4, 0}},
      // Edition 3: only the rows without an edition.
      {"Sindarin ed3", 2, 1, 3, 3, {0, 0, 1, 0, 2, 2, 0, 0, 0, 0, 2, 0, 0, 4, 0}},
      {"Gargu-Arak ed1", 4, 1, 1, 1, {0, 0, 3, -1, 0, 0, 2, -2, 5, 2, 0, 0, 0, -4, -1}},
      {"Gargu-Khanu ed2", 8, 1, 1, 2, {0, 0, 5, 1, 0, 0, 0, -2, 2, 0, 0, 0, 0, -4, 1}},
      {"Gargu-Kyani ed2", 5, 2, 1, 2, {0, 0, 3, 0, 0, 0, 0, -2, 2, 0, 0, 0, 0, -4, 0}},
      {"Other race", 9, 2, 1, 1, {}},
  };
  // Each case starts from a fresh record, so no modifier carries over from an earlier race.
  for (const Case& k : cases) {
    TCharacterRecord c = Character(k.race, k.sex, k.culture, k.edition);
    ApplyAll(c);
    EXPECT_EQ(Modifiers(c), k.expected) << k.what;
  }
}

// Weights below 21 and above 320 fall outside every band and give 0, as does the obesity field,
// which the strength rule does not read.
TEST(AttributeModifiers, StrengthByWeightAndAgilityByFrame) {
  struct Case {
    uint16_t weight;
    int expected;
  } weights[] = {{0, 0},    {20, 0},  {21, -5}, {55, -5},  {56, -4}, {110, -3},
                 {145, -1}, {146, 0}, {155, 0}, {156, 1},  {190, 2}, {216, 4},
                 {280, 5},  {320, 6}, {321, 0}, {65535, 0}};
  for (const Case& k : weights) {
    TCharacterRecord c = Character(1, 1, 3, 1);
    c.Weight = k.weight;
    c.Obesity = 200;  // not part of the weight bands
    ApplyStrengthModifier(c);
    EXPECT_EQ(c.Attribute(kSTR).Modifier, k.expected) << k.weight;
  }
  // Frames 1 to 5 give +2 down to -2; the out-of-range frames 0 and 6 give 0.
  const int byFrame[] = {0, 2, 1, 0, -1, -2, 0};
  for (uint8_t frame = 0; frame <= 6; ++frame) {
    TCharacterRecord c = Character(1, 1, 3, 1);
    c.Frame = frame;
    ApplyAgilityModifier(c);
    EXPECT_EQ(c.Attribute(kAGL).Modifier, byFrame[frame]) << int(frame);
  }
}

TEST(AttributeModifiers, AddToWhatIsThereAndTouchNothingElse) {
  TCharacterRecord c = Character(3, 1, 3, 2);
  c.Attribute(kSTR) = {10, -2, 5};
  c.Attribute(kDEX) = {9, 0, 0};
  TCharacterRecord before = c;
  ApplyStrengthModifier(c);
  // The earlier -2 plus the Khuzdul +4 leaves 2, so the function adds to Modifier and never resets
  // it.
  EXPECT_EQ(c.Attribute(kSTR).Modifier, 2);  // -2 from a medical trait, +4 Khuzdul
  EXPECT_EQ(c.Attribute(kSTR).Roll, 10);
  EXPECT_EQ(c.Attribute(kSTR).Adjustment, 5);
  c.Attribute(kSTR) = before.Attribute(kSTR);
  // Restoring STR and comparing the whole record shows that no other byte changed.
  EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
  // The modifier is an 8-bit sum: it wraps, it does not throw.
  c.Attribute(kSTR).Modifier = 125;
  ApplyStrengthModifier(c);
  // 125 + 4 = 129 does not fit a signed byte and comes back as -127.
  EXPECT_EQ(c.Attribute(kSTR).Modifier, -127);
}

TEST(FinishAttributes, FinishingRule) {
  struct Case {
    const char* what;
    int attribute;
    int8_t value;
    int otherAttribute;
    int8_t otherValue;
    int8_t expectedAdjustment;  // of attribute, or of SPD for the AGL cases
  } cases[] = {
      {"COM 0 becomes 1", kCOM, 0, 0, 0, 1},    {"COM -1 stays", kCOM, -1, 0, 0, 0},
      {"STR -3 ends at 1", kSTR, -3, 0, 0, 4},  {"AUR 0 ends at 1", kAUR, 0, 0, 0, 1},
      {"AGL 15 SPD 8", kAGL, 15, kSPD, 8, 3},   {"AGL 8 SPD 15", kAGL, 8, kSPD, 15, -3},
      {"AGL 12 SPD 16", kAGL, 12, kSPD, 16, 0},
  };
  for (const Case& k : cases) {
    TCharacterRecord c{};
    // The stale adjustment of 7 on every attribute and 9 on the tested one must all be replaced,
    // not added to.
    for (int i = 1; i <= 14; ++i) c.Attribute(i) = {10, 0, 7};  // stale adjustments
    c.Attribute(k.attribute) = {k.value, 0, 9};
    if (k.otherAttribute) c.Attribute(k.otherAttribute) = {k.otherValue, 0, 0};
    FinishAttributes(c);
    // In the AGL cases it is SPD that gets the adjustment: AGL 15 with SPD 8 gives +3, AGL 8 with
    // SPD 15 gives -3, and AGL 12 with SPD 16 gives 0.
    int checked = k.otherAttribute ? kSPD : k.attribute;
    EXPECT_EQ(c.Attribute(checked).Adjustment, k.expectedAdjustment) << k.what;
    for (int i = 1; i <= 14; ++i) {
      if (i == checked) continue;
      EXPECT_EQ(c.Attribute(i).Adjustment, 0) << k.what << " attribute " << i;
    }
    // Running the rule a second time must leave the record byte for byte the same.
    TCharacterRecord again = c;
    FinishAttributes(again);
    EXPECT_EQ(std::memcmp(&c, &again, sizeof c), 0) << k.what;
  }
}

TEST(AttributeTexts, RangesAndNegativeValues) {
  // Each text table covers a closed range of values; values outside it, such as 0 and 31 for
  // comeliness, give an empty text.
  EXPECT_EQ(ComelinessText(0), "");
  EXPECT_EQ(ComelinessText(1), "Ugly");
  EXPECT_EQ(ComelinessText(12), "Average");
  EXPECT_EQ(ComelinessText(30), "Handsome");
  EXPECT_EQ(ComelinessText(31), "");
  EXPECT_EQ(VoiceText(2), "");
  EXPECT_EQ(VoiceText(17), "Excellent");
  EXPECT_EQ(VoiceText(18), "Unearthly");
  EXPECT_EQ(MemoryText(5), "Abcent Minded");
  EXPECT_EQ(MemoryText(13), "Good");
  EXPECT_EQ(IntelligenceText(6), "Slow-Witted");
  EXPECT_EQ(IntelligenceText(16), "Genius");
  // A negative value passed as an unsigned byte gives no text.
  EXPECT_EQ(IntelligenceText(static_cast<uint8_t>(int8_t{-5})), "");
}
