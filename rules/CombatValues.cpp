/*
 * Derives fighting values from attribute values read through AttributeValue, storing each one
 * through checked_narrow, which is given the field name for its error. RecalcLoad chains the
 * others: it sums the carried weights, derives fatigue rate and encumbrance from END, then reruns
 * the combat factors.
 */
#include "rules/CombatValues.h"

#include <cmath>

#include "rules/Attributes.h"

namespace {

int Attr(const TCharacterRecord& rec, int n) { return AttributeValue(n, rec); }

constexpr int kInitiativeSkill = 551;

}  // namespace

void CalcMobility(TCharacterRecord& rec) {
  rec.Mobility = checked_narrow<uint8_t>(5 * Attr(rec, kSPD), "Mobility");
}

void CalcDodge(TCharacterRecord& rec) {
  rec.Dodge = checked_narrow<uint8_t>(5 * Attr(rec, kAGL), "Dodge");
}

void CalcInitiative(TCharacterRecord& rec) {
  // Editions other than 1 and 2 match neither branch and leave Initiative unchanged.
  if (rec.Edition == 1) {
    int sum =
        Attr(rec, kEND) + Attr(rec, kDEX) + Attr(rec, kAGL) + Attr(rec, kSPD) + Attr(rec, kWIL);
    rec.Initiative = checked_narrow<uint8_t>(sum, "Initiative");
  } else if (rec.Edition == 2) {
    rec.Initiative = rec.Skill(kInitiativeSkill).MasteryLevel;
  }
}

void CalcFPRecovery(TCharacterRecord& rec) {
  // nearbyint rounds in the current mode, by default to nearest with halves to even. END 14 gives
  // 2.33, which rounds to 2; END 15 gives 2.5, which also rounds to 2; END 2 gives 0, which is
  // then raised to 1.
  double v = std::nearbyint(Attr(rec, kEND) / 6.0);
  if (v == 0) v = 1;
  rec.FPRecovery = checked_narrow<uint8_t>(v, "FPRecovery");
}

void CalcEndurance(TCharacterRecord& rec) {
  if (rec.Edition == 1) {
    rec.Endurance = checked_narrow<uint8_t>(Attr(rec, kEND), "Endurance");
  } else if (rec.Edition == 2) {
    int sum = Attr(rec, kSTR) + Attr(rec, kEND) + Attr(rec, kWIL);
    rec.Endurance = checked_narrow<uint8_t>(std::nearbyint(sum / 3.0), "Endurance");
  }
}

void RecalcCombatFactors(TCharacterRecord& rec) {
  CalcMobility(rec);
  CalcDodge(rec);
  CalcInitiative(rec);
  CalcFPRecovery(rec);
}

void RecalcLoad(TCharacterRecord& rec) {
  double other = 0.0;
  for (const auto& o : rec.OtherWeight) other += o.Weight;
  rec.Load = rec.WeaponWeight + rec.ArmourWeight + other;
  int end = Attr(rec, kEND);
  // Load is already stored when this throws, while FatigueRate, Encumbrance and the combat factors
  // keep their old values.
  if (end == 0) throw DivisionError("Floating point division by zero");
  double rate = std::nearbyint(rec.Load / end);
  if (rate == 0) rate = 1;
  rec.FatigueRate = checked_narrow<uint16_t>(rate, "FatigueRate");
  // Example: with Load 45 and END 12, the rate 3.75 rounds to 4, and the encumbrance 90 / 12 = 7.5
  // rounds to 8.
  rec.Encumbrance = checked_narrow<uint16_t>(std::nearbyint(rec.Load * 2 / end), "Encumbrance");
  RecalcCombatFactors(rec);
}

double ArmourSizeOf(TCharacterRecord& rec) {
  struct Band {
    int upTo;  // highest total of the band, in pounds
    double factor;
  };
  static constexpr Band kBands[10] = {{65, 0.5},  {75, 0.6},  {90, 0.7},  {110, 0.8}, {135, 0.9},
                                      {165, 1.0}, {200, 1.1}, {240, 1.2}, {285, 1.3}, {999, 1.4}};
  int total = rec.Weight + rec.Obesity;
  int size = 10;
  // Takes the first band whose upper bound holds the total. A total of 100 passes 65, 75 and 90
  // and stops at 110, giving size 4 and factor 0.8; a total above 999 keeps size 10.
  for (int i = 0; i < 10; ++i) {
    if (total <= kBands[i].upTo) {
      size = i + 1;
      break;
    }
  }
  rec.ArmourSize = static_cast<uint8_t>(size);
  return kBands[size - 1].factor;
}
