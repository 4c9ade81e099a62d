/*
 * Turns die results into appearance and medical codes, and turns those codes into display text.
 * Each roll function walks an ascending band table, or counts steps, to choose a code.
 * Out-of-table rolls give the caller's fallback, except that height throws. The Name functions
 * index 1-based string arrays, and MedicalEntryText and the Height/Weight texts combine them.
 * Heights, weights and centimetres are derived in integers with half-to-even rounding, so results
 * do not depend on floating-point error.
 */
#include "rules/BodyTables.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "model/Errors.h"

// ObesityOf rounds a long double product whose value near a half depends on the precision of
// percent / 100, so the build stops where long double has another width.
static_assert(LDBL_MANT_DIG == 64,
              "obesity is computed in 80-bit extended precision (64-bit mantissa)");

namespace {

// Bands are listed by ascending upper, so each covers the rolls from the previous upper + 1 up to
// its own.
struct Band {
  int upper;     // highest roll of the band
  uint8_t code;  // result of the band
};

// The code of the first band whose upper end is at least roll, for a roll
// from 1 on; fallback for a roll below 1 or above the last band.
uint8_t BandLookup(std::initializer_list<Band> bands, int roll, uint8_t fallback) {
  if (roll < 1) return fallback;
  // The first band reached wins, so the order of the list matters: in RollComplexion a roll of 10
  // passes {8, 1} and stops at {12, 2}.
  for (const Band& b : bands)
    if (roll <= b.upper) return b.code;
  return fallback;
}

// The 0-based step of the first upper end not below roll, or -1.
int StepOf(std::initializer_list<int> uppers, int roll) {
  if (roll < 1) return -1;
  int step = 0;
  // Example: uppers {10, 20, 30} and roll 25 pass 10 and 20 and return step 2; a roll of 31 runs
  // off the end and gives -1.
  for (int u : uppers) {
    if (roll <= u) return step;
    ++step;
  }
  return -1;
}

template <std::size_t N>
std::string NameAt(const char* const (&names)[N], int code) {
  // Codes are 1-based, so 0, 200, 255 or any code past the array give "".
  if (code < 1 || code > static_cast<int>(N)) return "";
  return names[code - 1];
}

// Entry code - 1 holds the name of medical code code, so the order must follow the kMed enum.
const char* const kMedicalNames[] = {
    "Albinism",
    "Alcoholism",
    "Allergy",
    "Ambidextrous",
    "Birthmarks",
    "Colour Blindness",
    "Deformed/Missing Part",
    "Double Jointed",
    "Drug Addiction",
    "Falling Sickness",
    "Genetic Throwback",
    "Hemophilia",
    "Left-Handed",
    "Lycanthropy",
    "Parasites",
    "Organ Defect",
    "Obesity",
    "Poxmarks",
    "Recessive Traits",
    "Scars",
    "Sterile",
    "Double Jointed (legs)",
    "Double Jointed (arms)",
    "Double Jointed (arms & legs)",
    "Genetic Throwback (protruding brow)",
    "Genetic Throwback (abnormal hirsuteness)",
    "Genetic Throwback (abnormal strength)",
    "Genetic Throwback (all)",
    "Dwarfism",
    "Gigantism",
    "Leprosy",
};

// Each hand is followed by its eight refined entries (21 then 22..29, 30 then 31..38), which
// RollBodyLocationDetail reaches as location + 1 + step.
const char* const kBodyLocationNames[] = {
    "Skull",
    "Face",
    "Jaw",
    "L. Eye",
    "R. Eye",
    "L. Cheek",
    "R. Cheek",
    "Nose",
    "L. Ear",
    "R. Ear",
    "Mouth",
    "Neck",
    "L. Shoulder",
    "R. Shoulder",
    "L. Upper Arm",
    "R. Upper Arm",
    "L. Elbow",
    "R. Elbow",
    "L. Forearm",
    "R. Forearm",
    "L. Hand",
    "L. Hand (1 finger)",
    "L. Hand (2 fingers)",
    "L. Hand (3 fingers)",
    "L. Hand (4 fingers)",
    "L. Hand (Thumb)",
    "L. Hand (Palm)",
    "L. Hand (Knuckles)",
    "L. Hand (Wrist)",
    "R. Hand",
    "R. Hand (1 finger)",
    "R. Hand (2 fingers)",
    "R. Hand (3 fingers)",
    "R. Hand (4 fingers)",
    "R. Hand (Thumb)",
    "R. Hand (Palm)",
    "R. Hand (Knuckles)",
    "R. Hand (Wrist)",
    "Thorax Chest",
    "Thorax Back",
    "Abdomen",
    "Groin",
    "L. Hip",
    "R. Hip",
    "L. Thigh",
    "R. Thigh",
    "L. Knee",
    "R. Knee",
    "L. Calf",
    "R. Calf",
    "L. Foot",
    "R. Foot",
};

const char* const kFrameNames[] = {"Scant", "Light", "Average", "Heavy", "Massive"};
const char* const kComplexionNames[] = {"Fair", "Medium", "Dark", "Pallid"};
const char* const kHairColourNames[] = {"Black", "Brown", "Red", "Blonde", "White/Gray", "Tawny"};
const char* const kEyeColourNames[] = {"Brown", "Blue", "Grey", "Green", "Violet", "Yellow", "Red"};

// Rounds a non-negative n / d half to even in integers.
long RoundHalfEvenDiv(long n, long d) {
  // Needs n >= 0 and d > 0. Example: 19050 / 100 gives q 190 and r 50; 2r equals d and q is even,
  // so 190 stays.
  long q = n / d;
  long r = n % d;
  if (2 * r > d || (2 * r == d && (q % 2) != 0)) ++q;
  return q;
}

}  // namespace

bool HasMedical(int condition, const TMedicalTrait (&traits)[5]) {
  for (const TMedicalTrait& t : traits)
    if (t.Code == condition) return true;
  return false;
}

uint8_t RollMedical(int roll, uint8_t sex, uint8_t fallback) {
  // Both tables end with the same two codes: 200 (roll two more conditions) and 255 (none) for
  // rolls past the last named condition.
  if (sex == 1)
    return BandLookup(
        {{1, 1},    {91, 2},   {190, 3},  {210, 4},  {270, 5},  {280, 6},   {281, 7},   {332, 8},
         {357, 9},  {359, 10}, {360, 11}, {362, 12}, {402, 13}, {403, 14},  {418, 15},  {420, 16},
         {425, 17}, {470, 18}, {520, 19}, {570, 20}, {610, 21}, {650, 200}, {1000, 255}},
        roll, fallback);
  return BandLookup(
      {{1, 1},    {76, 2},   {176, 3},  {221, 4},  {281, 5},  {291, 6},   {292, 7},   {372, 8},
       {387, 9},  {389, 10}, {390, 11}, {392, 12}, {492, 13}, {493, 14},  {503, 15},  {505, 16},
       {510, 17}, {550, 18}, {600, 19}, {620, 20}, {660, 21}, {700, 200}, {1000, 255}},
      roll, fallback);
}

uint8_t RollBodyLocation(int roll, uint8_t fallback) {
  return BandLookup(
      {{5, 1},   {10, 2},  {15, 12}, {21, 13}, {27, 14}, {30, 15}, {33, 16}, {34, 17}, {35, 18},
       {37, 19}, {39, 20}, {41, 21}, {43, 30}, {52, 39}, {60, 40}, {70, 41}, {74, 42}, {77, 43},
       {80, 44}, {84, 45}, {88, 46}, {89, 47}, {90, 48}, {93, 49}, {96, 50}, {98, 51}, {100, 52}},
      roll, fallback);
}

uint8_t RollBodyLocationDetail(uint8_t location, int roll, uint8_t fallback) {
  if (location == kLocFace)
    return BandLookup(
        {{15, 3}, {22, 4}, {29, 5}, {47, 6}, {65, 7}, {80, 8}, {85, 9}, {90, 10}, {100, 11}}, roll,
        fallback);
  if (location == kLocLeftHand || location == kLocRightHand) {
    // The eight steps cover the hand, four fingers, thumb, palm, knuckles and wrist. Roll 45 stops
    // at 55, step 4, so the left hand gives 21 + 1 + 4 = 26, "L. Hand (Thumb)".
    int step = StepOf({10, 20, 30, 40, 55, 70, 90, 100}, roll);
    if (step < 0) return fallback;
    return static_cast<uint8_t>(location + 1 + step);
  }
  return fallback;
}

std::string MedicalName(int code) { return NameAt(kMedicalNames, code); }
std::string BodyLocationName(int code) { return NameAt(kBodyLocationNames, code); }
std::string FrameName(int code) { return NameAt(kFrameNames, code); }
std::string ComplexionName(int code) { return NameAt(kComplexionNames, code); }
std::string HairColourName(int code) { return NameAt(kHairColourNames, code); }
std::string EyeColourName(int code) { return NameAt(kEyeColourNames, code); }

std::string MedicalEntryText(const TMedicalTrait (&traits)[5], int index) {
  check_range(index, 1, 5, "medical entry");
  const TMedicalTrait& t = traits[index - 1];
  // Code 0 marks an unused entry.
  if (t.Code == 0) return "";
  std::string text = MedicalName(t.Code);
  // A location takes precedence, so Recessive Traits shows its Detail only when it has no
  // location.
  if (t.Location != 0)
    text += " - " + BodyLocationName(t.Location);
  else if (t.Code == kMedRecessiveTraits)
    text += " (" + MedicalName(t.Detail) + ")";
  return text;
}

uint8_t RollHeight(int roll, const TCharacterRecord& c) {
  int base = 58;
  int female = 0;
  int step;
  // Race 4 uses its own 16-step table and base; every other race shares the 21-step table.
  if (c.Race == 4) {
    base = 30;
    female = 2;
    step = StepOf({2, 4, 7, 11, 15, 20, 29, 70, 79, 84, 88, 92, 95, 97, 99, 100}, roll);
  } else {
    switch (c.Race) {
      case 1: base = 58, female = -2; break;
      case 2: base = 55, female = -1; break;
      case 3: base = 44, female = 0; break;
      case 5: base = 36, female = 1; break;
      case 6: base = 37, female = 1; break;
      case 7: base = 38, female = 2; break;
      case 8: base = 40, female = 2; break;
      default: base = 58, female = 0; break;  // race 9 and unknown codes: as a Human man
    }
    // Example: race 1, roll 50 stops at 73, step 10, giving 58 + 10 = 68 inches, or 66 for a
    // woman.
    step = StepOf({1, 3, 5, 7, 10, 13, 16, 20, 26, 46, 73, 79, 83, 86, 89, 92, 94, 96, 98, 99, 100},
                  roll);
  }
  // A roll outside 1..100 has no step, and here it is an error rather than a fallback.
  if (step < 0) throw RangeError("Range check error: height roll " + std::to_string(roll));
  int height = base + step;
  if (c.Sex == 2) height += female;
  // The culture and social-class adjustments apply after sex, and the sum is narrowed once at the
  // end.
  if (c.Culture == 2) height += 1;
  if (c.SocialClassRoll == 1) height -= 2;
  if (c.SocialClassRoll == 6) height += 2;
  return checked_narrow<uint8_t>(height, "height");
}

std::string HeightText(int inches) {
  // inches x 2.54 in hundredths, rounded half to even to whole centimetres
  // (75 inches = 190.5 cm reads 190).
  long hundredths = static_cast<long>(inches) * 254;
  // RoundHalfEvenDiv needs a non-negative dividend, so a negative length is rounded as its
  // magnitude and the sign restored.
  long cm =
      hundredths < 0 ? -RoundHalfEvenDiv(-hundredths, 100) : RoundHalfEvenDiv(hundredths, 100);
  return std::to_string(inches) + " inches (" + std::to_string(cm) + " cm)";
}

long long PoundsToKilograms(int pounds) {
  // 150 lb gives 68.1, so 68 kg. Under the default rounding mode, exact halves go to even.
  return static_cast<long long>(std::nearbyint(static_cast<double>(pounds) * 0.454));
}

std::string WeightText(int weight, int obesity) {
  const int total = weight + obesity;
  std::string text =
      std::to_string(total) + " lbs (" + std::to_string(PoundsToKilograms(total)) + " kg)";
  // The kilograms of the two parts are rounded separately, so they need not add up to the total's
  // kilograms.
  if (obesity != 0)
    text += " (" + std::to_string(weight) + "+" + std::to_string(obesity) + " lbs " +
            std::to_string(PoundsToKilograms(weight)) + "+" +
            std::to_string(PoundsToKilograms(obesity)) + " kg)";
  return text;
}

uint8_t RollFrame(int roll, uint8_t sex, uint8_t race) {
  // Example: a race 3 roll of 12 becomes 16 and gives frame 5; a Human woman's roll of 8 becomes 5
  // and gives frame 1.
  int adjusted = roll;
  switch (race) {
    case 1:
      if (sex == 2) adjusted -= 3;
      break;
    case 2: adjusted -= 2; break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: adjusted += 4; break;
    case 4: adjusted += 1; break;
    default: break;
  }
  if (adjusted < 1) adjusted = 1;
  if (adjusted <= 5) return 1;
  if (adjusted <= 8) return 2;
  if (adjusted <= 12) return 3;
  if (adjusted <= 15) return 4;
  return 5;
}

uint16_t WeightOf(int height, int frame) {
  if (height <= 0) return 0;
  // Out-of-table heights clamp to the ends, so 28 weighs as 30 (64 lb) and 90 as 84 (231 lb).
  int h = height < 30 ? 30 : height > 84 ? 84 : height;
  long base;
  // Consecutive pieces join with rising steps: 39 gives 73 and 40 gives 75; 69 gives 157 and 70
  // gives 162; 71 gives 167 and 72 gives 171.
  if (h <= 39)
    base = h + 34;
  else if (h <= 51)
    base = 2 * h - 5;
  else if (h <= 63)
    base = 3 * h - 56;
  else if (h <= 69)
    base = 4 * h - 119;
  else if (h <= 71)
    base = 5 * h - 188;
  else
    base = 5 * h - 189;
  if (frame < 1 || frame > 5) return static_cast<uint16_t>(base);
  // base x 0.8 .. 1.2, exactly in tenths: 95 x 1.1 = 104.5 gives 104.
  static const long kTenths[] = {8, 9, 10, 11, 12};
  // Frame 4 at 70 inches: 162 x 11 = 1782 tenths, which rounds to 178.
  return static_cast<uint16_t>(RoundHalfEvenDiv(base * kTenths[frame - 1], 10));
}

uint16_t ObesityOf(uint16_t weight, int percent) {
  // The factor is formed before the product, and the rounding of that factor decides results that
  // fall near a half.
  long double factor = static_cast<long double>(percent) / 100.0L;
  long double product = static_cast<long double>(weight) * factor;
  return checked_narrow<uint16_t>(std::nearbyint(product), "obesity");
}

uint8_t RollComplexion(uint8_t culture, int roll, uint8_t fallback) {
  // A culture 2 or 6 roll of 10 becomes 5 and reads Fair; a roll of 5 or less is left as it is.
  if ((culture == 2 || culture == 6) && roll > 5) roll -= 5;
  return BandLookup({{8, 1}, {12, 2}, {22, 3}}, roll, fallback);
}

uint8_t RollHairColour(int roll, uint8_t complexion, uint8_t race) {
  switch (race) {
    case 1:
      // Only Human hair depends on complexion; Pallid (4) and any other complexion give 0.
      switch (complexion) {
        case 1: return BandLookup({{5, 1}, {40, 2}, {55, 3}, {95, 4}, {100, 5}}, roll, 0);
        case 2: return BandLookup({{15, 1}, {55, 2}, {65, 3}, {95, 4}, {100, 5}}, roll, 0);
        case 3: return BandLookup({{45, 1}, {85, 2}, {90, 3}, {95, 4}, {100, 5}}, roll, 0);
        default: return 0;
      }
    // This table has no Red band, so rolls 51 to 90 give Blonde.
    case 2: return BandLookup({{25, 1}, {50, 2}, {90, 4}, {100, 5}}, roll, 0);
    case 3: return BandLookup({{5, 1}, {45, 2}, {70, 3}, {80, 4}, {100, 5}}, roll, 0);
    case 4: return BandLookup({{5, 1}, {15, 2}, {20, 3}, {25, 4}, {26, 5}, {100, 6}}, roll, 0);
    case 5: return BandLookup({{1, 1}, {8, 2}, {10, 3}, {45, 4}, {96, 5}, {100, 6}}, roll, 0);
    case 6: return BandLookup({{10, 1}, {75, 2}, {85, 3}, {95, 4}, {97, 5}, {100, 6}}, roll, 0);
    case 7: return BandLookup({{10, 1}, {40, 2}, {95, 3}, {96, 4}, {98, 5}, {100, 6}}, roll, 0);
    case 8: return BandLookup({{80, 1}, {95, 2}, {97, 3}, {98, 4}, {99, 5}, {100, 6}}, roll, 0);
    default: return 0;
  }
}

uint8_t RollEyeColour(int roll, uint8_t complexion, uint8_t race) {
  switch (race) {
    case 1:
    case 3:
      // Races 1 and 3 share complexion-based eye tables; other complexions give 0.
      switch (complexion) {
        case 1: return BandLookup({{10, 1}, {50, 2}, {85, 3}, {99, 4}, {100, 5}}, roll, 0);
        case 2: return BandLookup({{55, 1}, {75, 2}, {95, 3}, {99, 4}, {100, 5}}, roll, 0);
        case 3: return BandLookup({{90, 1}, {95, 2}, {98, 3}, {99, 4}, {100, 5}}, roll, 0);
        default: return 0;
      }
    case 2: return BandLookup({{15, 1}, {35, 2}, {85, 3}, {90, 4}, {100, 5}}, roll, 0);
    case 4:
    case 5:
    case 6:
    case 7:
    // Races 4 to 8 share one table with no Blue band: 61 to 65 gives Grey.
    case 8: return BandLookup({{60, 1}, {65, 3}, {70, 4}, {80, 5}, {100, 6}}, roll, 0);
    default: return 0;
  }
}
