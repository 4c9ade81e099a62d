// Steps 17-21: medical traits and their effects, appearance, the fourteen
// attributes and morality, psyche traits. Every die is its own statement:
// the order of draws is behaviour.
#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "model/ConfigRecord.h"
#include "model/Errors.h"
#include "rules/MindTables.h"
#include "model/Random.h"

namespace {

// This cap serves both the medical and the psyche loops, which stop once five entries are held.
constexpr int kMaxEntries = 5;

// Condition pairs a character never has together (in either order).
bool ExclusivePair(uint8_t a, uint8_t b) {
  // The pair test is symmetric, so the order in which the two conditions were drawn does not
  // matter.
  auto is = [&](uint8_t x, uint8_t y) { return (a == x && b == y) || (a == y && b == x); };
  return is(kMedAmbidextrous, kMedLeftHanded) ||
         is(kMedDoubleJointedLegs, kMedDoubleJointedArmsLegs) ||
         is(kMedDoubleJointedArms, kMedDoubleJointedArmsLegs) ||
         is(kMedThrowbackStrength, kMedThrowbackAll);
}

// Double Jointed refined by a d100: legs, arms, or arms & legs.
uint8_t RefineDoubleJointed() {
  // The split is 1-45 legs, 46-90 arms and 91-100 arms and legs.
  auto d100 = RollDice(1, 100, 0);
  if (d100 <= 45) return kMedDoubleJointedLegs;
  if (d100 <= 90) return kMedDoubleJointedArms;
  return kMedDoubleJointedArmsLegs;
}

uint8_t RefineGeneticThrowback() {
  // The split is 20% brow, 20% hirsute, 40% strength and 20% all.
  auto d100 = RollDice(1, 100, 0);
  if (d100 <= 20) return kMedThrowbackBrow;
  if (d100 <= 40) return kMedThrowbackHirsute;
  if (d100 <= 80) return kMedThrowbackStrength;
  return kMedThrowbackAll;
}

// A body location, refined by a second d100 for Face and the hands.
uint8_t RollLocation() {
  // Each refinement draws one more d100, so a face or hand location costs two draws and any other
  // costs one.
  auto d100 = RollDice(1, 100, 0);
  uint8_t location = RollBodyLocation(d100, 0);
  if (location == kLocFace) {
    auto detail = RollDice(1, 100, 0);
    location = RollBodyLocationDetail(location, detail, location);
  }
  if (location == kLocLeftHand) {
    auto detail = RollDice(1, 100, 0);
    location = RollBodyLocationDetail(location, detail, location);
  }
  if (location == kLocRightHand) {
    auto detail = RollDice(1, 100, 0);
    location = RollBodyLocationDetail(location, detail, location);
  }
  return location;
}

// The condition carried by Recessive Traits. Obesity can be carried only
// when it is the first draw and the character already has Obesity.
uint8_t RollCarriedCondition(const TCharacterRecord& c) {
  // Each try draws a d1000 until a carrier condition comes up. Obesity is accepted only on the
  // first try, and only if an earlier entry of this run already holds Obesity. Any later Obesity
  // draw is redrawn.
  bool first = true;
  for (;;) {
    auto d1000 = RollDice(1, 1000, 0);
    uint8_t code = RollMedical(d1000, c.Sex, kMedNone);
    switch (code) {
      case kMedAlbinism:
      case kMedAllergy:
      case kMedBirthmarks:
      case kMedColourBlindness:
      case kMedFallingSickness:
      case kMedHemophilia:
      case kMedLycanthropy:
      case kMedOrganDefect:
      case kMedSterile: return code;
      case kMedObesity:
        if (first && HasMedical(kMedObesity, c.MedicalTraits)) return code;
        break;
      default: break;
    }
    first = false;
  }
}

// A player character loses a condition whose option is off.
bool OptionForbids(const TCharacterRecord& c, uint8_t option) {
  // Non-player characters are never forbidden a condition, whatever the option says.
  return c.PlayerCharacter != 0 && option == 0;
}

}  // namespace

// pending counts the draws still owed. Each pass consumes one, TwoMore adds two, and a refused
// duplicate or exclusive pair adds one back so that it is redrawn. A condition that is forbidden
// or empty is simply lost. Example: the first draw is TwoMore, so pending goes 1 + 2 - 1 = 2.
void GenerateMedicalTraits(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  c.MedicalTraitCount = 0;
  // Clearing the slots makes the duplicate scan below see only the entries of this run.
  for (TMedicalTrait& t : c.MedicalTraits) t = {0, 0, 0};
  int pending = 1;
  // The candidate entry: code, location, detail.
  auto& cand = s.MedicalWork;
  do {
    auto d1000 = RollDice(1, 1000, 0);
    cand = {RollMedical(d1000, c.Sex, kMedNone), 0, 0};
    bool keep = false;
    if (c.Race == 2) {
      // Sindarin: only handedness, sterility and double joints.
      switch (cand[0]) {
        case kMedAmbidextrous:
        case kMedLeftHanded:
        case kMedSterile: keep = true; break;
        case kMedDoubleJointed:
          cand[0] = RefineDoubleJointed();
          keep = true;
          break;
        case kMedTwoMore: pending += 2; break;
        default: break;
      }
    } else {
      switch (cand[0]) {
        case kMedAlbinism:
        case kMedAllergy:
        case kMedAmbidextrous:
        case kMedBirthmarks:
        case kMedColourBlindness:
        case kMedFallingSickness:
        case kMedLeftHanded:
        case kMedParasites:
        case kMedObesity:
        case kMedPoxmarks:
        case kMedSterile: keep = true; break;
        case kMedAlcoholism: keep = !OptionForbids(c, Config.optAlcoholism); break;
        case kMedDrugAddiction: keep = !OptionForbids(c, Config.optDrugaddiction); break;
        case kMedHemophilia: keep = !OptionForbids(c, Config.optHemophilia); break;
        case kMedLycanthropy: keep = !OptionForbids(c, Config.optLycanthropy); break;
        case kMedOrganDefect: keep = !OptionForbids(c, Config.optOrgandefect); break;
        case kMedDeformedPart:
          if (!OptionForbids(c, Config.optDeformedpart)) {
            cand[1] = RollLocation();
            keep = true;
          }
          break;
        case kMedDoubleJointed:
          cand[0] = RefineDoubleJointed();
          keep = true;
          break;
        case kMedGeneticThrowback:
          if (!OptionForbids(c, Config.optGeneticthrowback)) {
            cand[0] = RefineGeneticThrowback();
            keep = true;
          }
          break;
        case kMedRecessiveTraits:
          cand[2] = RollCarriedCondition(c);
          keep = true;
          break;
        case kMedScars:
          cand[1] = RollLocation();
          keep = true;
          break;
        case kMedTwoMore: pending += 2; break;
        default: break;  // 255: no condition
      }
    }
    if (keep) {
      bool refused = false;
      for (const TMedicalTrait& t : c.MedicalTraits)
        if (t.Code == cand[0] || ExclusivePair(t.Code, cand[0])) refused = true;
      if (refused) {
        pending += 1;
      } else {
        // The loop exits as soon as five entries are held, so the index written here is at most 4.
        c.MedicalTraits[c.MedicalTraitCount] = {cand[0], cand[1], cand[2]};
        c.MedicalTraitCount += 1;
      }
    }
    pending -= 1;
  } while (pending > 0 && c.MedicalTraitCount < kMaxEntries);
}

// Each modifier is reset before it is set, so running the step again replaces rather than adds. A
// d3 is drawn only when the matching trait is present, in COM, STR, INT order.
void ApplyMedicalTraitEffects(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  const auto& m = c.MedicalTraits;
  c.Attribute(1).Modifier = 0;
  if (HasMedical(kMedPoxmarks, m)) {
    auto d3 = RollDice(1, 3, 0);
    c.Attribute(1).Modifier = checked_narrow<int8_t>(-d3, "COM modifier");
  }
  c.Attribute(2).Modifier = 0;
  if (HasMedical(kMedThrowbackStrength, m) || HasMedical(kMedThrowbackAll, m)) {
    auto d3 = RollDice(1, 3, 0);
    c.Attribute(2).Modifier = checked_narrow<int8_t>(d3, "STR modifier");
  }
  int dex = 0;
  c.Attribute(5).Modifier = 0;
  // Ambidextrous and left-handed never occur together, because ExclusivePair refuses the pair.
  // Double-jointed arms add to either. Example: ambidextrous with double-jointed arms gives DEX
  // +4.
  if (HasMedical(kMedAmbidextrous, m))
    dex = 2;
  else if (HasMedical(kMedLeftHanded, m))
    dex = 1;
  if (HasMedical(kMedDoubleJointedArms, m)) dex += 2;
  if (HasMedical(kMedDoubleJointedLegs, m)) c.Attribute(5).Modifier = 2;
  if (HasMedical(kMedDoubleJointedArmsLegs, m)) {
    dex += 2;
    c.Attribute(5).Modifier = 2;
  }
  c.Attribute(4).Modifier = checked_narrow<int8_t>(dex, "DEX modifier");
  c.Attribute(12).Modifier = 0;
  if (HasMedical(kMedFallingSickness, m)) {
    auto d3 = RollDice(1, 3, 0);
    c.Attribute(12).Modifier = checked_narrow<int8_t>(d3, "INT modifier");
  }
}

// The draw order is height d100, frame 3d6, a d6 only if obese, complexion 3d6 for races outside
// 4..8, hair d100, a second hair d100 for race 4, and eye d100. The obesity factor 10 * (d6 + 1)
// runs from 20 to 70.
void GenerateAppearance(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  auto heightRoll = RollDice(1, 100, 0);
  c.Height = RollHeight(heightRoll, c);
  auto frameRoll = RollDice(3, 6, 0);
  c.Frame = RollFrame(frameRoll, c.Sex, c.Race);
  c.Weight = WeightOf(c.Height, c.Frame);
  c.Obesity = 0;
  if (HasMedical(kMedObesity, c.MedicalTraits)) {
    auto d6 = RollDice(1, 6, 0);
    c.Obesity = ObesityOf(c.Weight, 10 * (d6 + 1));
  }
  const bool gargun = c.Race >= 4 && c.Race <= 8;
  if (gargun) {
    c.Complexion = 4;
  } else {
    auto complexionRoll = RollDice(3, 6, 0);
    c.Complexion = RollComplexion(c.Culture, complexionRoll, 0);
  }
  auto hairRoll = RollDice(1, 100, 0);
  c.HairColor = RollHairColour(hairRoll, c.Complexion, c.Race);
  c.HairColor2 = 0;
  if (c.Race == 4) {
    auto secondRoll = RollDice(1, 100, 0);
    c.HairColor2 = RollHairColour(secondRoll, c.Complexion, c.Race);
  }
  auto eyeRoll = RollDice(1, 100, 0);
  c.EyeColor = RollEyeColour(eyeRoll, c.Complexion, c.Race);
  // Albinism overrides after all draws are made, so it does not change the sequence of dice.
  if (HasMedical(kMedAlbinism, c.MedicalTraits)) {
    c.HairColor = 5;
    if (c.Race == 4) c.HairColor2 = 5;
    c.EyeColor = 7;
    c.Complexion = 4;
  }
}

void GenerateAttributes(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  // The modifier rule of each attribute (none for COM and INT), applied right
  // after its roll.
  static void (*const kRules[14])(TCharacterRecord&) = {
      nullptr,
      ApplyStrengthModifier,
      ApplyEnduranceModifier,
      ApplyDexterityModifier,
      ApplyAgilityModifier,
      ApplySpeedModifier,
      ApplyEyesightModifier,
      ApplyHearingModifier,
      ApplySmellTasteModifier,
      ApplyTouchModifier,
      ApplyVoiceModifier,
      nullptr,
      ApplyAuraModifier,
      ApplyWillModifier,
  };
  // Each attribute's roll and modifier rule finish before the next attribute's die is drawn.
  // Morality is drawn only after FinishAttributes.
  for (int a = 1; a <= 14; ++a) {
    auto roll = RollDice(3, 6, Config.DieRoll);
    c.Attribute(a).Roll = checked_narrow<int8_t>(roll, "attribute roll");
    if (kRules[a - 1]) kRules[a - 1](c);
  }
  FinishAttributes(c);
  auto morality = RollDice(3, 6, 0);
  c.Morality = checked_narrow<uint8_t>(morality, "morality");
}

void GeneratePsycheTraits(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  c.PsycheTraitCount = 0;
  for (TPsycheTrait& t : c.PsycheTraits) t = {0, 0};
  // The same draw counting as the medical traits applies here. A repeated trait is redrawn, and
  // the severity d100 is drawn only for a new entry.
  int pending = 1;
  do {
    auto d1000 = RollDice(1, 1000, 0);
    uint8_t code = RollPsycheTrait(d1000, kPsycheNone);
    if (code == kPsycheTwoMore) {
      pending += 2;
    } else if (code != kPsycheNone) {
      bool duplicate = false;
      for (const TPsycheTrait& t : c.PsycheTraits)
        if (t.Code == code) duplicate = true;
      if (duplicate) {
        pending += 1;
      } else {
        auto severity = RollDice(1, 100, 0);
        c.PsycheTraits[c.PsycheTraitCount] = {code, checked_narrow<uint8_t>(severity, "severity")};
        c.PsycheTraitCount += 1;
      }
    }
    pending -= 1;
  } while (pending > 0 && c.PsycheTraitCount < kMaxEntries);
}
