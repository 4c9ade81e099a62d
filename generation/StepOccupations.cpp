// The occupations of the parent and of the character, with their social
// class, locale and convocation, within the class limits of the options.
#include "generation/StepOccupations.h"

#include <array>
#include <set>
#include <utility>

#include "generation/Steps.h"
#include "model/ConfigRecord.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "model/Random.h"
#include "rules/Convocations.h"

namespace {

// The class sets below are bit masks over the classes 0..6.
using TClassMask = uint32_t;

constexpr TClassMask ClassBit(int socialClass) {
  return socialClass >= 0 && socialClass < 32 ? TClassMask{1} << socialClass : 0;
}

// The classes the skilled unfree crafts of a culture can end with, starting
// from the generic code 7 of the given class (a die without a row keeps it).
TClassMask SkilledUnfreeClasses(int culture, uint8_t classOfSeven) {
  TClassMask mask = 0;
  for (int t = 1; t <= 1000; ++t) {
    int16_t occupation = 7;
    uint8_t socialClass = classOfSeven;
    uint8_t locale = 0;
    RollSkilledUnfree(culture, t, 1, occupation, socialClass, locale);
    mask |= ClassBit(socialClass);
  }
  return mask;
}

// The classes one refinement pass can end with for a rolled code, following
// every band die exactly as the roll loop does (7 goes on to the crafts,
// Slaver outside the Imperial culture goes back to Lia-Kavair).
TClassMask RefinedClasses(int culture, int16_t code, uint8_t socialClass, bool liaKavairSeen) {
  TClassMask mask = 0;
  for (int band = 1; band <= 100; ++band) {
    int16_t occupation = code;
    uint8_t cls = socialClass;
    uint8_t locale = 0;
    RollExtendedOccupation(occupation, culture, band, 1, occupation, cls, locale);
    if (occupation == 7) {
      mask |= SkilledUnfreeClasses(culture, cls);
    } else if (occupation == 197 && culture != 5) {
      if (!liaKavairSeen) mask |= RefinedClasses(culture, 49, cls, true);
    } else {
      mask |= ClassBit(cls);
    }
  }
  return mask;
}

}  // namespace

// Every class one pass of the roll loop can give in a culture with occupation
// tables (1..7), worked out from the tables themselves.
uint32_t ComputeReachableClasses(int culture, bool extended) {
  std::set<std::pair<int16_t, uint8_t>> rolled;
  for (int d1000 = 1; d1000 <= 1000; ++d1000) {
    int16_t occupation = 0;
    uint8_t socialClass = 0;
    uint8_t locale = 0;
    RollOccupation(culture, d1000, 1, occupation, socialClass, locale);
    rolled.emplace(occupation, socialClass);
  }
  TClassMask mask = 0;
  for (const auto& [code, socialClass] : rolled)
    mask |= extended ? RefinedClasses(culture, code, socialClass, false) : ClassBit(socialClass);
  return mask;
}

// The classes of ComputeReachableClasses for the cultures 1..7 without and
// with extended occupations, worked out from the tables once and kept here
// (a test checks them against the tables), so no generation pays for them.
constexpr uint32_t kReachableClasses[8][2] = {
    {0, 0},       {0x6D, 0x6D}, {0x7E, 0x7E}, {0x7E, 0x7E},
    {0x7E, 0x7E}, {0x7D, 0x7D}, {0x7C, 0x7C}, {0x7C, 0x7C}};

uint32_t ReachableClasses(int culture, bool extended) {
  return culture >= 1 && culture <= 7 ? kReachableClasses[culture][extended ? 1 : 0] : 0;
}

namespace {

std::string LimitText(int socialClass) {
  static const char* const names[] = {"Serf/Slave",
                                      "Freeman (unguilded)",
                                      "Guildsman/Middle class",
                                      "Common Military/Legionaire",
                                      "Priest/Shaman",
                                      "Nobility/Patrician"};
  if (socialClass >= 1 && socialClass <= 6)
    return std::string("\"") + names[socialClass - 1] + "\"";
  return std::to_string(socialClass);
}

[[noreturn]] void RefuseLimits(int culture, int low, int high, const std::string& whose,
                               const std::string& why) {
  throw GenerationError("No occupation can be generated within the class limits " + whose +
                        " Lowest Class " + LimitText(low) + " and " + whose + " Highest Class " +
                        LimitText(high) + ": " + why +
                        ".\nPlease change the class limits on the Options tab.");
}

// A generation whose loop could never end is refused before its first roll;
// every other generation rolls exactly as before.
void CheckLimitsCanBeMet(int culture, uint8_t socialClass, int low, int high, bool extended,
                         const std::string& whose) {
  bool hasTables = culture >= 1 && culture <= 7;
  // Without tables nothing is rolled: the class stays what it was.
  TClassMask reachable = hasTables ? ReachableClasses(culture, extended) : ClassBit(socialClass);
  for (int c = 0; c < 32; ++c)
    if ((reachable & ClassBit(c)) && SocialClassWithinLimits(culture, c, low, high)) return;
  if (low > high) RefuseLimits(culture, low, high, whose, "the lowest class is above the highest");
  if (!hasTables)
    RefuseLimits(culture, low, high, whose,
                 "the character has no culture with occupations, so no class can be rolled");
  RefuseLimits(culture, low, high, whose,
               "no occupation of the " + CultureName(culture) + " culture lies within them");
}

// 35 (Arcane Lore: Other) becomes Alchemist, Astrologer or Shek-Pvar.
int16_t SplitArcaneLore(uint32_t r) { return r <= 20 ? 33 : r <= 40 ? 34 : 36; }

}  // namespace

bool SocialClassWithinLimits(int culture, int socialClass, int low, int high) {
  if (culture == 1 && low == 4 && high == 4) return socialClass != 0 && socialClass != 1;
  if ((culture == 6 || culture == 7) && (low == 1 || high == 1))
    return low + 1 <= socialClass && socialClass <= high + 1;
  if (socialClass == 0) return low <= 1;
  return low <= socialClass && socialClass <= high;
}

void RollOccupationWithinLimits(int culture, int16_t& occupation, uint8_t& socialClass,
                                uint8_t& locale, int low, int high, TOccupationDiceOrder order,
                                const std::string& whose) {
  const bool extended = Config.ExtendedOcc != 0;
  CheckLimitsCanBeMet(culture, socialClass, low, high, extended, whose);

  bool accepted;
  do {
    int d1000;
    int d100;
    if (order == TOccupationDiceOrder::D1000First) {
      d1000 = RollDice(1, 1000, 0);
      d100 = RollDice(1, 100, 0);
    } else {
      d100 = RollDice(1, 100, 0);
      d1000 = RollDice(1, 1000, 0);
    }
    RollOccupation(culture, d1000, d100, occupation, socialClass, locale);

    if (extended) {
      bool refineAgain;
      do {
        refineAgain = false;
        auto urbanD100 = RollDice(1, 100, 0);
        auto bandD100 = RollDice(1, 100, 0);
        RollExtendedOccupation(occupation, culture, bandD100, urbanD100, occupation, socialClass,
                               locale);
        if (occupation == 7) {
          auto skilledD100 = RollDice(1, 100, 0);
          auto skilledD1000 = RollDice(1, 1000, 0);
          RollSkilledUnfree(culture, skilledD1000, skilledD100, occupation, socialClass, locale);
        }
        // Slavers exist only in the Imperial culture; elsewhere the roll
        // becomes a Lia-Kavair and is refined anew.
        if (occupation == 197 && culture != 5) {
          occupation = 49;
          refineAgain = true;
        }
      } while (refineAgain);
    }
    accepted = SocialClassWithinLimits(culture, socialClass, low, high);
  } while (!accepted);
}

void GenerateParentOccupation(TGenerationState& s) {
  TCharacterRecord& c = s.c;

  // Step 7.
  RollOccupationWithinLimits(c.Culture, c.ParentOccupation, c.ParentClass, c.ParentLocale,
                             Config.ParentLow, Config.ParentHigh, TOccupationDiceOrder::D1000First,
                             "Parent");

  // Step 8: the combined occupations are split; class and locale stay.
  if (c.ParentOccupation == 17) {
    auto r = RandomBelow(100) + 1;
    c.ParentOccupation = r <= 70 ? 83 : 84;
  }
  if (c.ParentOccupation == 35) {
    auto r = RandomBelow(100) + 1;
    c.ParentOccupation = SplitArcaneLore(r);
  }
  if (c.ParentOccupation == 36) {
    auto convocation = RandomBelow(6) + 1;
    c.ParentConvocation = static_cast<uint8_t>(convocation);
  }
}

void GenerateOccupation(TGenerationState& s) {
  TCharacterRecord& c = s.c;

  // Step 9: the loop always runs, so a lock does not change the draws before it.
  RollOccupationWithinLimits(c.Culture, c.Occupation, c.SocialClassRoll, c.Locale, Config.PlayerLow,
                             Config.PlayerHigh, TOccupationDiceOrder::D100First, "Player");
  if (LockRecord.Occupation != 0) {
    c.Occupation = LockRecord.Occupation;
    c.SocialClassRoll = LockRecord.SocialClassRoll;
    c.Locale = LockRecord.Locale;
  }

  // Step 10: the fix-ups apply to a locked occupation as well.
  if (c.Occupation == 35) {
    auto r = RandomBelow(100) + 1;
    c.Occupation = SplitArcaneLore(r);
  }
  if (c.Occupation >= 33 && c.Occupation <= 36) c.PrimaryConvocation = RollConvocation(c);
  if (c.Occupation == 17) {
    auto r = RandomBelow(100) + 1;
    c.Occupation = r <= 70 ? 83 : 84;
  }
  if (c.Occupation == 20) {
    auto r = RandomBelow(100) + 1;
    if (c.Sex == 1)
      c.Occupation = r <= 97 ? 86 : 85;
    else
      c.Occupation = r <= 97 ? 85 : 86;
  }
  if (c.Occupation == 250) {
    auto r = RandomBelow(100) + 1;
    if (c.Sex == 1)
      c.Occupation = r <= 97 ? 289 : 288;
    else
      c.Occupation = r <= 97 ? 288 : 289;
  }
  if (c.Race == 3) {
    c.Locale = 1;
    c.ParentLocale = 1;
  }
  c.SocialClass = c.SocialClassRoll;
}
