// Steps 22-23: the deity (by race, culture, birthplace, social class and
// occupation, then the deity lock) with the morality it accepts, and piety.
#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "model/Errors.h"
#include "rules/MindTables.h"
#include "model/Random.h"

namespace {

// A deity table row: the upper ends of the bands of D for the deities
// 1 Agrik .. 10 Siem.
using DeityRow = int[10];

const DeityRow kTribalRow = {15, 20, 28, 43, 53, 58, 73, 81, 85, 100};
const DeityRow kLiaKavairRow = {1, 26, 27, 28, 33, 83, 97, 98, 99, 100};

// Rows by social class: 0-1, 2, 3, 4, 5, 6.
const DeityRow kFeudalRows[6] = {
    {1, 2, 3, 18, 19, 20, 97, 98, 99, 100},   {1, 7, 8, 50, 51, 52, 97, 98, 99, 100},
    {1, 13, 14, 64, 65, 66, 97, 98, 99, 100}, {1, 2, 3, 82, 83, 84, 94, 98, 99, 100},
    {1, 11, 12, 49, 50, 51, 96, 97, 99, 100}, {1, 2, 3, 94, 95, 96, 97, 98, 99, 100},
};
const DeityRow kMelderynRows[6] = {
    {1, 2, 3, 4, 5, 6, 83, 84, 99, 100},      {1, 7, 8, 13, 14, 15, 50, 51, 99, 100},
    {1, 11, 12, 22, 23, 24, 44, 45, 99, 100}, {1, 6, 7, 32, 33, 34, 44, 49, 99, 100},
    {1, 6, 7, 22, 23, 24, 49, 50, 99, 100},   {1, 2, 3, 13, 14, 15, 16, 17, 99, 100},
};
const DeityRow kRethemRows[6] = {
    {15, 16, 17, 18, 23, 28, 97, 98, 99, 100}, {45, 55, 56, 57, 67, 72, 97, 98, 99, 100},
    {45, 55, 56, 57, 67, 73, 93, 96, 99, 100}, {56, 61, 62, 63, 73, 78, 93, 98, 99, 100},
    {25, 35, 39, 44, 59, 69, 89, 94, 99, 100}, {49, 50, 51, 52, 91, 96, 97, 98, 99, 100},
};
const DeityRow kImperialThardaRows[6] = {
    {5, 10, 11, 12, 13, 14, 97, 98, 99, 100},  {25, 55, 56, 58, 59, 60, 95, 96, 99, 100},
    {27, 60, 61, 66, 67, 68, 88, 89, 99, 100}, {36, 56, 57, 67, 68, 69, 89, 94, 99, 100},
    {25, 55, 56, 61, 62, 63, 93, 94, 99, 100}, {35, 79, 80, 85, 86, 87, 88, 89, 99, 100},
};
const DeityRow kElshavelUlfshafenRow = {1, 2, 5, 6, 7, 8, 18, 19, 20, 100};
const DeityRow kHabeRow = {1, 6, 7, 27, 28, 29, 64, 65, 70, 100};
const DeityRow kNoronRow = {1, 2, 3, 4, 5, 6, 97, 98, 99, 100};
const DeityRow kTrobridgeRow = {1, 2, 3, 38, 39, 40, 83, 98, 99, 100};

uint8_t DeityOfRow(const DeityRow& row, int d) {
  check_range(d, 1, 100, "deity roll");
  for (int i = 0; i < 10; ++i)
    if (d <= row[i]) return static_cast<uint8_t>(i + 1);
  return 10;
}

// The row of a social class (0 and 1 share the first).
const DeityRow& ClassRow(const DeityRow (&rows)[6], uint8_t socialClass) {
  check_range<int>(socialClass, 0, 6, "social class");
  return rows[socialClass <= 1 ? 0 : socialClass - 1];
}

// The deity of a Human of culture 3..7 by birthplace; 0 where no table
// applies.
uint8_t BirthplaceDeity(const TCharacterRecord& c, int d) {
  const int b = c.Birthplace;
  if (b >= 19 && b <= 78) return DeityOfRow(ClassRow(kFeudalRows, c.SocialClassRoll), d);
  if (b >= 79 && b <= 107) return DeityOfRow(ClassRow(kMelderynRows, c.SocialClassRoll), d);
  if (b >= 147 && b <= 171) return DeityOfRow(ClassRow(kRethemRows, c.SocialClassRoll), d);
  if (b >= 172 && b <= 194) {
    if (c.Culture == 5) return DeityOfRow(ClassRow(kImperialThardaRows, c.SocialClassRoll), d);
    return DeityOfRow(ClassRow(kFeudalRows, c.SocialClassRoll), d);
  }
  switch (b) {
    case 195:
    case 199: return DeityOfRow(kElshavelUlfshafenRow, d);
    case 196: return DeityOfRow(kHabeRow, d);
    case 197: return DeityOfRow(kNoronRow, d);
    case 198: return DeityOfRow(kTrobridgeRow, d);
    default: return 0;
  }
}

// r100: a d100 drawn from the random source directly.
int R100() {
  auto draw = RandomBelow(100);
  return static_cast<int>(draw) + 1;
}

// Rolls 3d6 until the deity accepts the morality; at least one roll. A deity
// that accepts no morality at all (none, or an unknown code) keeps the
// morality as it is: there is nothing to satisfy, and the loop would never end.
void RollMoralityFor(TCharacterRecord& c) {
  bool acceptsAny = false;
  for (int m = 3; m <= 18; ++m) acceptsAny = acceptsAny || DeityAcceptsMorality(c.Deity, m);
  if (!acceptsAny) return;
  do {
    auto morality = RollDice(3, 6, 0);
    c.Morality = checked_narrow<uint8_t>(morality, "morality");
  } while (!DeityAcceptsMorality(c.Deity, c.Morality));
}

constexpr int kOccLiaKavair = 49;
constexpr int kOccPriest = 76;

}  // namespace

void GenerateDeity(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  auto d = RollDice(1, 100, 0);
  int deityRoll = d;
  c.Deity = 0;
  switch (c.Race) {
    case 1:
      if (c.Culture == 1) {
        int r = R100();
        if (r <= 95) {
          c.Deity = TribalDeity(c);
        } else {
          int second = R100();
          c.Deity = DeityOfRow(kTribalRow, second);
        }
        RollMoralityFor(c);
      } else if (c.Culture == 2) {
        int r = R100();
        if (r <= 75) {
          c.Deity = 8;  // Sarajin
        } else {
          auto d10 = RollDice(1, 10, 0);
          c.Deity = checked_narrow<uint8_t>(d10, "deity");
        }
        RollMoralityFor(c);
      } else if (c.Occupation == kOccLiaKavair) {
        c.Deity = DeityOfRow(kLiaKavairRow, deityRoll);
      } else {
        if (c.Occupation >= 33 && c.Occupation <= 36) {  // Arcane Lore
          int r = R100();
          if (r <= 49) deityRoll = 99;
        }
        c.Deity = BirthplaceDeity(c, deityRoll);
        RollMoralityFor(c);
      }
      break;
    case 2:
    case 3: {
      int r = R100();
      if (r >= 99) {
        auto d10 = RollDice(1, 10, 0);
        c.Deity = checked_narrow<uint8_t>(d10, "deity");
      } else {
        c.Deity = kDeitySiem;
      }
      RollMoralityFor(c);
      break;
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
      int r = R100();
      if (r >= 90) {
        auto d100 = RollDice(1, 100, 0);
        c.Deity = RollGargunDeity(d100, kDeityGargunGods);
      } else {
        c.Deity = kDeityGargunGods;
      }
      RollMoralityFor(c);
      break;
    }
    default: break;  // no deity; the morality stays
  }
  if (LockRecord.Deity != 0) {
    c.Deity = LockRecord.Deity;
    RollMoralityFor(c);
  }
}

void GeneratePiety(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  if (c.Occupation == kOccPriest) {
    int wil = AttributeValue(kWIL, c);
    c.Piety = checked_narrow<uint16_t>(5 * wil, "piety");
  } else if (c.Deity == kDeityNoDeity) {
    c.Piety = 0;
  } else {
    auto piety = RollDice(5, 6, 0);
    c.Piety = piety;
  }
}
