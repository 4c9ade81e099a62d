// Birth status (with a foster or adoptive parent where it calls for one),
// the family's children, estrangement and the clanhead.
#include "generation/StepOccupations.h"
#include "generation/Steps.h"
#include "model/ConfigRecord.h"
#include "rules/FamilyTables.h"
#include "model/Random.h"

namespace {

bool IsGargun(int race) { return race >= 4 && race <= 8; }

uint8_t OffspringOfRoll(int d100) {
  static const int tops[10] = {25, 45, 60, 70, 75, 80, 85, 90, 95, 100};
  for (int i = 0; i < 10; ++i)
    if (d100 <= tops[i]) return static_cast<uint8_t>(i + 1);
  return 10;
}

// The relation of a clanhead chain read as the number of its five steps.
uint8_t RelationOfChain(int n) {
  switch (n) {
    case 40000: return 16;
    case 30000: return 15;
    case 20000: return 14;
    case 14000: return 13;
    case 13000: return 12;
    case 12000: return 11;
    case 11400: return 10;
    case 11300: return 9;
    case 11200: return 8;
    case 11140: return 7;
    case 11130: return 6;
    case 11120: return 5;
    case 11114: return 4;
    case 11113: return 3;
    case 11112: return 2;
    case 11111: return 1;
    default: throw RangeError("Range check error: clanhead chain " + std::to_string(n));
  }
}

// Steps up the family tree with d100s until an uncle, cousin or father ends
// the chain, or five generations make a distant relation.
uint8_t ClanheadByChain(TGenerationState& s) {
  s.ClanheadChain.fill(0);
  for (std::size_t j = 0; j < s.ClanheadChain.size(); ++j) {
    auto d100 = RollDice(1, 100, 0);
    s.ClanheadChain[j] = RollClanheadStep(d100, 0);
    if (s.ClanheadChain[j] != 1) break;
  }
  int n = 0;
  for (uint8_t step : s.ClanheadChain) n = n * 10 + step;
  return RelationOfChain(n);
}

}  // namespace

void GenerateBirthStatus(TGenerationState& s) {
  TCharacterRecord& c = s.c;

  // Step 11.
  if (c.Race < 1 || c.Race > 3) {
    c.BirthStatus = 14;
  } else {
    auto d100 = RollDice(1, 100, 0);
    if (d100 <= 10) {
      c.BirthStatus = 1;
      auto motherLives = RollDice(1, 100, 0);
      if (motherLives <= 50) {
        c.BirthStatus = 2;
        auto remarried = RollDice(1, 100, 0);
        if (remarried <= 60) c.BirthStatus = 3;
      }
    } else if (d100 <= 20) {
      c.BirthStatus = 4;
    } else if (d100 <= 25) {
      auto aware = RollDice(1, 100, 0);
      c.BirthStatus = aware <= 75 ? 5 : 6;
    } else if (d100 <= 35) {
      uint8_t status = 7;
      auto fatherUnknown = RollDice(1, 100, 0);
      if (fatherUnknown <= 60) status += 1;
      auto mother = RollDice(1, 100, 0);
      status += mother <= 20 ? 2 : 4;  // remarried, else outcast
      c.BirthStatus = status;
    } else if (d100 <= 40) {
      c.BirthStatus = 13;
    } else {
      c.BirthStatus = 14;
    }
  }

  // Step 12: a fostered or adopted character's parent of step 7 is the
  // biological parent, and a foster parent is rolled like that parent.
  if (c.BirthStatus < 4 || c.BirthStatus > 6) return;
  c.BiologicalParentOccupation = c.ParentOccupation;
  c.BiologicalParentClass = c.ParentClass;
  c.BiologicalParentLocale = c.ParentLocale;
  c.BiologicalParentConvocation = c.ParentConvocation;
  RollOccupationWithinLimits(c.Culture, c.ParentOccupation, c.ParentClass, c.ParentLocale,
                             Config.ParentLow, Config.ParentHigh, TOccupationDiceOrder::D100First,
                             "Parent");
  if (c.Race == 3) c.ParentLocale = 1;
  if (c.ParentOccupation == 17) {
    auto r = RandomBelow(100) + 1;
    c.ParentOccupation = r <= 70 ? 83 : 84;
  }
  if (c.ParentOccupation == 35) {
    auto r = RandomBelow(100);
    c.ParentOccupation = r < 20 ? 33 : r < 40 ? 34 : 36;
  }
  if (c.ParentOccupation == 36) {
    auto convocation = RandomBelow(6) + 1;
    c.ParentConvocation = static_cast<uint8_t>(convocation);
  }
}

void GenerateSiblings(TGenerationState& s) {
  TCharacterRecord& c = s.c;

  // Step 13: birth order and family size.
  if (c.Race == 1 || IsGargun(c.Race)) {
    auto d100 = RollDice(1, 100, 0);
    c.Offspring = OffspringOfRoll(d100);
    if (c.Race == 1) {
      auto d6 = RollDice(1, 6, 0);
      c.FamilySize = checked_narrow<uint8_t>(c.Offspring + d6 - 1, "FamilySize");
    } else {
      auto d10 = RollDice(1, 10, 0);
      c.FamilySize = checked_narrow<uint8_t>(c.Offspring + d10, "FamilySize");
    }
  } else if (c.Race == 2 || c.Race == 3) {
    auto d100 = RollDice(1, 100, 0);
    c.Offspring = d100 <= 76 ? 1 : 2;
    auto d3 = RollDice(1, 3, 0);
    c.FamilySize = checked_narrow<uint8_t>(c.Offspring + d3 - 1, "FamilySize");
  }
  check_range<int>(c.FamilySize, 0, 20, "FamilySize");

  // Step 14: the children in birth order; the character's own slot takes no dice.
  int livingElder = 0;
  for (int i = 1; i <= c.FamilySize; ++i) {
    TSiblingEntry& slot = c.Siblings[i - 1];
    if (i == c.Offspring) {
      slot.Sex = c.Sex;
      slot.Alive = 1;
      slot.IsCharacter = 1;
      continue;
    }
    auto sexDie = RollDice(1, 100, 0);
    slot.Sex = sexDie <= SiblingSexThreshold(c.Race) ? 1 : 2;
    auto lifeDie = RollDice(1, 100, 0);
    if (lifeDie <= 60) {
      slot.Alive = 1;
      if (i < c.Offspring) ++livingElder;
    } else {
      slot.Alive = 0;
    }
  }
  if (c.Offspring == 1 || livingElder == 0) c.EldestLiving = 1;
}

void GenerateEstrangement(TGenerationState& s) {
  auto d100 = RollDice(1, 100, 0);
  s.c.Estrangement = RollEstrangement(d100, s.c, Config.IncEstrangement != 0);
}

void GenerateClanhead(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  // Elven houses and gargun kings follow the birthplace. A Sindarin or
  // Gargun born elsewhere (only through a culture lock) has no house or king
  // of a birthplace, and finds the clanhead in the family like everyone else.
  if (c.Race == 2 && c.Birthplace >= 200 && c.Birthplace <= 290)
    c.Clanhead = checked_narrow<uint8_t>(c.Birthplace - 183, "Clanhead");
  else if (IsGargun(c.Race) && c.Birthplace >= 364 && c.Birthplace <= 396)
    c.Clanhead = checked_narrow<uint8_t>(c.Birthplace - 256, "Clanhead");
  else
    c.Clanhead = ClanheadByChain(s);
}
