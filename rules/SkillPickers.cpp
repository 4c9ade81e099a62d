/*
 * Random draws of weapon classes and weapon skills, and of animalcraft, farm-animal and instrument
 * skills, for a character or, with ForCharacter false, for a parent judged by the parent
 * convocation. A weapon pick table keeps for each class up to five picked skills and a pick count;
 * RollWeaponClass or RollWeaponClassVetoed picks a class, then RollWeaponSkill draws a skill of it
 * and enters it. Each draw loop is preceded by a sweep that applies the same tests without
 * drawing, and 0 is returned when nothing can pass. The CanPass functions must stay in step with
 * the Passes functions they mirror.
 */
#include "rules/SkillPickers.h"

#include "model/Errors.h"
#include "model/Random.h"

namespace {

constexpr uint8_t kPeleahn = 2;

// Consecutive skill numbers of one class, e.g. {564, 9} is 564 to 572.
struct TClassRange {
  uint16_t First;
  uint16_t Count;
};

// The skills each weapon class draws from.
constexpr TClassRange kClassSkills[13] = {
    {552, 1}, {553, 1}, {554, 1}, {555, 5}, {560, 4}, {564, 9}, {573, 4},
    {577, 6}, {583, 4}, {587, 2}, {589, 5}, {594, 4}, {598, 6},
};

uint8_t ConvocationInForce(const TCharacterRecord& c, bool ForCharacter) {
  return ForCharacter ? c.PrimaryConvocation : c.ParentConvocation;
}

// The draw plus one, so a test roll <= 20 passes on 20 of the 100 results when RandomBelow(100)
// gives 0 to 99.
uint32_t D100() {
  uint32_t draw = RandomBelow(100);
  return draw + 1;
}

bool EitherOccupationIs(const TCharacterRecord& c, int code) {
  return c.Occupation == code || c.ParentOccupation == code;
}

// Whether a weapon skill can pass its tests at all (a test that passes on a
// d100 can pass). Mirrors the tests of RollWeaponSkill without drawing.
bool WeaponSkillCanPass(uint16_t skill, const TCharacterRecord& c, bool ForCharacter) {
  // A random test counts as passable here; e.g. 564 falls to the default since its d100 tests can
  // pass, while 583 never passes, so class 9 yields only 584 to 586.
  switch (skill) {
    case 583: return false;
    case 566: return c.Race != 2 && c.Race != 3;
    case 569: return c.Culture == 1;
    case 592: return EitherOccupationIs(c, 75);
    case 599: return c.Race == 1 || c.Race == 2;
    case 600: return c.Deity == 6 || EitherOccupationIs(c, 49);
    case 557:
    case 593: return c.Race == 1 && c.SocialClassRoll == 6 && c.Culture != 1;
    case 581:
    case 588:
    case 603: return ConvocationInForce(c, ForCharacter) != kPeleahn;
    default: return true;
  }
}

// The tests of a drawn weapon skill, with their d100 draws.
bool WeaponSkillPasses(uint16_t skill, const TCharacterRecord& c, bool ForCharacter) {
  switch (skill) {
    // Race 1 passes on 20 in 100 and races 3 to 8 on 5 in 100; other races pass without a draw.
    case 564:
      if (c.Race == 1) {
        uint32_t roll = D100();
        return roll <= 20;
      }
      if (c.Race >= 3 && c.Race <= 8) {
        uint32_t roll = D100();
        return roll <= 5;
      }
      return true;
    case 566:
      // Races 2 and 3 are refused before any draw, as in WeaponSkillCanPass; cultures 2 to 5 then
      // pass on 20 in 100.
      if (c.Race == 2 || c.Race == 3) return false;
      if (c.Culture >= 2 && c.Culture <= 5) {
        uint32_t roll = D100();
        return roll <= 20;
      }
      return true;
    default: return WeaponSkillCanPass(skill, c, ForCharacter);
  }
}

enum class TSlotResult { Refused, Entered, AcceptedUnentered };

// Slot scan in order: the same skill refuses, the first empty slot takes it,
// five other skills accept it without entering it.
TSlotResult ScanSlots(const TWeaponPickEntry& e, uint16_t skill, int* freeSlot) {
  // The same-skill test comes before the empty test in each slot, so the scan stops at the first
  // empty slot; with slots filled from 0 on, as both writers here do, it sees every entered skill.
  for (int i = 0; i < 5; ++i) {
    if (e.PickedSkills[i] == skill) return TSlotResult::Refused;
    if (e.PickedSkills[i] == 0) {
      if (freeSlot) *freeSlot = i;
      return TSlotResult::Entered;
    }
  }
  // All five slots hold other skills: the skill is returned but neither stored nor counted.
  return TSlotResult::AcceptedUnentered;
}

// Whether RollWeaponSkill can still find a skill of the class.
bool ClassHasEligibleSkill(int weaponClass, const TWeaponPickTable& table,
                           const TCharacterRecord& c, bool ForCharacter) {
  if (weaponClass < 1 || weaponClass > 13) return false;
  const TClassRange& r = kClassSkills[weaponClass - 1];
  const TWeaponPickEntry& e = table[weaponClass - 1];
  for (uint16_t s = r.First; s < r.First + r.Count; ++s) {
    if (!WeaponSkillCanPass(s, c, ForCharacter)) continue;
    // Not refused means new to the slots, or accepted because all five are full.
    if (ScanSlots(e, s, nullptr) != TSlotResult::Refused) return true;
  }
  return false;
}

struct TClassRule {
  bool Vetoed;
  bool ForCharacter;
  uint8_t ClassLimit;  // already cut to 5
};

// The limit of a class under a rule (for class 10 of the vetoed routine the
// Peleahn limit; the plain routine's own class-10 limit stays 2).
uint16_t ClassLimitOf(int weaponClass, const TClassRule& rule, const TCharacterRecord& c) {
  switch (weaponClass) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 12: return 1;
    case 6:
    // A limit of 0 from the caller means the default of 2.
    case 13: return rule.ClassLimit != 0 ? rule.ClassLimit : 2;
    case 10:
      if (rule.Vetoed && ConvocationInForce(c, rule.ForCharacter) == kPeleahn) return 1;
      return 2;
    default: return 2;
  }
}

// Whether a class could pass its draw test at all (without drawing).
bool ClassTestCanPass(int weaponClass, const TClassRule& rule, const TCharacterRecord& c) {
  const uint8_t conv = ConvocationInForce(c, rule.ForCharacter);
  switch (weaponClass) {
    // Class 1 is never open for a parent, and the veto tests the primary convocation whatever
    // ForCharacter says.
    case 1: return rule.ForCharacter && !(rule.Vetoed && c.PrimaryConvocation == kPeleahn);
    case 2:
      if (rule.Vetoed && conv == kPeleahn) return true;
      return c.Culture == 1 || c.Occupation == 75;
    case 3:
    case 7:
    case 11: return !(rule.Vetoed && conv == kPeleahn);
    case 4: return !rule.Vetoed;
    default: return true;
  }
}

// The draw test of a class, with its d100 draws in the rules' order.
bool ClassTestPasses(int weaponClass, const TClassRule& rule, const TCharacterRecord& c) {
  const uint8_t conv = ConvocationInForce(c, rule.ForCharacter);
  switch (weaponClass) {
    case 1: {
      if (!rule.ForCharacter) return false;
      // The d100 is drawn before the veto is tested, so a vetoed Peleahn still spends one draw.
      uint32_t roll = D100();
      if (roll > 20) return false;
      return !(rule.Vetoed && c.PrimaryConvocation == kPeleahn);
    }
    case 2:
      // A vetoed Peleahn passes on 20 in 100; otherwise culture 1 passes on 15 in 100 and
      // occupation 75 passes with no draw.
      if (rule.Vetoed && conv == kPeleahn) {
        uint32_t roll = D100();
        return roll <= 20;
      }
      if (c.Culture == 1) {
        uint32_t roll = D100();
        return roll <= 15;
      }
      return c.Occupation == 75;
    case 10: {
      // Class 10 passes on 15 in 100; ClassTestCanPass counts it as passable through its default.
      uint32_t roll = D100();
      return roll <= 15;
    }
    default: return ClassTestCanPass(weaponClass, rule, c);
  }
}

// A class is worth drawing when its test can pass, its count is not at the
// limit and a skill of it can still be found.
bool ClassCanBeReturned(int weaponClass, const TClassRule& rule, const TWeaponPickTable& table,
                        const TCharacterRecord& c) {
  if (!ClassTestCanPass(weaponClass, rule, c)) return false;
  if (table[weaponClass - 1].PickCount == ClassLimitOf(weaponClass, rule, c)) return false;
  return ClassHasEligibleSkill(weaponClass, table, c, rule.ForCharacter);
}

uint8_t DrawWeaponClass(const TWeaponPickTable& table, const TCharacterRecord& c,
                        const TClassRule& rule) {
  bool any = false;
  // The sweep draws nothing; the loop below starts only when some class can pass its test, is
  // below its limit and still has a skill to give.
  for (int k = 1; k <= 13 && !any; ++k) any = ClassCanBeReturned(k, rule, table, c);
  if (!any) return 0;
  for (;;) {
    uint32_t draw = RandomBelow(13);
    int k = static_cast<int>(draw) + 1;
    // The same three tests as the sweep, the class test with its draws first; a failed one draws
    // again from all 13 classes.
    if (!ClassTestPasses(k, rule, c)) continue;
    if (table[k - 1].PickCount == ClassLimitOf(k, rule, c)) continue;
    // A class none of whose skills can be drawn any more would leave the
    // skill draw without an end (a Peleahn's second whip/net pick).
    if (!ClassHasEligibleSkill(k, table, c, rule.ForCharacter)) continue;
    return static_cast<uint8_t>(k);
  }
}

}  // namespace

TWeaponPickEntry& WeaponPickEntry(TWeaponPickTable& table, int weaponClass) {
  check_range(weaponClass, 1, 13, "weapon class");
  return table[weaponClass - 1];
}

const TWeaponPickEntry& WeaponPickEntry(const TWeaponPickTable& table, int weaponClass) {
  check_range(weaponClass, 1, 13, "weapon class");
  return table[weaponClass - 1];
}

void EnterWeaponPicks(TWeaponPickTable& table, int weaponClass, const std::vector<uint16_t>& skills,
                      uint16_t count) {
  TWeaponPickEntry& e = WeaponPickEntry(table, weaponClass);
  // At most five skills, one per slot; slots past the vector's size keep their old values, and the
  // count is stored as given, not taken from the vector.
  check_range<std::size_t>(skills.size(), 0, 5, "weapon picks");
  int i = 0;
  for (uint16_t s : skills) e.PickedSkills[i++] = s;
  e.PickCount = count;
}

uint8_t RollWeaponClass(const TWeaponPickTable& table, const TCharacterRecord& c, bool ForCharacter,
                        uint8_t ClassLimit) {
  // Limits above 5 are cut to 5, so 9 becomes 5 and 3 stays 3.
  TClassRule rule{false, ForCharacter, ClassLimit > 5 ? uint8_t{5} : ClassLimit};
  return DrawWeaponClass(table, c, rule);
}

uint8_t RollWeaponClassVetoed(const TWeaponPickTable& table, const TCharacterRecord& c,
                              bool ForCharacter, uint8_t ClassLimit) {
  TClassRule rule{true, ForCharacter, ClassLimit > 5 ? uint8_t{5} : ClassLimit};
  return DrawWeaponClass(table, c, rule);
}

uint16_t RollWeaponSkill(uint8_t weaponClass, TWeaponPickTable& table, const TCharacterRecord& c,
                         bool ForCharacter) {
  // Returns 0 when no skill can be found, which also covers a class outside 1 to 13, before that
  // class is used as an index.
  if (!ClassHasEligibleSkill(weaponClass, table, c, ForCharacter)) return 0;
  const TClassRange& r = kClassSkills[weaponClass - 1];
  TWeaponPickEntry& e = table[weaponClass - 1];
  for (;;) {
    uint16_t skill = r.First;
    // Class 6: a race 2 character keeps 564 on 75 in 100; otherwise, or on a failed roll, one of
    // the nine skills 564 to 572 is drawn.
    if (weaponClass == 6) {
      bool longknife = false;
      if (c.Race == 2) {
        uint32_t roll = D100();
        longknife = roll <= 75;
      }
      if (!longknife) {
        uint32_t draw = RandomBelow(9);
        skill = static_cast<uint16_t>(564 + draw);
      }
    } else if (r.Count > 1) {
      uint32_t draw = RandomBelow(r.Count);
      skill = static_cast<uint16_t>(r.First + draw);
    }
    // A failed test or a refused slot starts the draw again, the class 6 roll included.
    if (!WeaponSkillPasses(skill, c, ForCharacter)) continue;
    int slot = -1;
    switch (ScanSlots(e, skill, &slot)) {
      case TSlotResult::Refused: continue;
      case TSlotResult::Entered:
        e.PickedSkills[slot] = skill;
        // Only an entered skill raises the count, which ClassLimitOf is compared with on the next
        // class draw.
        e.PickCount = checked_narrow<uint16_t>(e.PickCount + 1, "weapon pick count");
        return skill;
      case TSlotResult::AcceptedUnentered: return skill;
    }
  }
}

namespace {

bool AnimalcraftCanPass(uint16_t skill, const TCharacterRecord& c) {
  switch (skill) {
    case 367:
      return EitherOccupationIs(c, 9) || c.PrimaryConvocation == 4 || c.ParentConvocation == 4;
    case 370:
      return (c.Race >= 4 && c.Race <= 8) || c.PrimaryConvocation == 4 || c.ParentConvocation == 4;
    case 371: return c.Race >= 3 && c.Race <= 8;
    default: return true;
  }
}

bool Taken(const TTakenSkillFlags& taken, uint16_t skill) {
  return taken[skill - kFirstTakenSkill] != 0;
}

}  // namespace

uint16_t RollAnimalcraftSkill(const TCharacterRecord& c, TTakenSkillFlags& taken) {
  bool any = false;
  // Animalcraft numbers are 354 to 371, the 18 numbers the draw below covers.
  for (uint16_t s = 354; s <= 371 && !any; ++s) any = AnimalcraftCanPass(s, c) && !Taken(taken, s);
  if (!any) return 0;
  uint16_t skill = 0;
  for (;;) {
    uint32_t draw = RandomBelow(18);
    skill = static_cast<uint16_t>(354 + draw);
    if (AnimalcraftCanPass(skill, c) && !Taken(taken, skill)) break;
  }
  // The drawn number is flagged before 361 is resolved, so a later draw cannot give a bird of prey
  // again.
  taken[skill - kFirstTakenSkill] = 1;
  if (skill != 361) return skill;
  // A bird of prey: which one follows; the flag stays on 361.
  uint32_t roll = D100();
  if (EitherOccupationIs(c, 36)) {
    if (roll <= 25) return 375;
    if (roll <= 50) return 376;
    if (roll <= 75) return 377;
    return 378;
  }
  // Without occupation 36 the bands are 30, 30, 30 and 10; e.g. a roll of 61 gives 377.
  if (roll <= 30) return 375;
  if (roll <= 60) return 376;
  if (roll <= 90) return 377;
  return 378;
}

uint16_t RollFarmAnimalSkill(const TCharacterRecord&, TTakenSkillFlags& taken) {
  bool any = false;
  // The draw covers 354 to 360, seven of the animalcraft numbers, and shares their taken flags
  // with RollAnimalcraftSkill.
  for (uint16_t s = 354; s <= 360 && !any; ++s) any = !Taken(taken, s);
  if (!any) return 0;
  for (;;) {
    uint32_t draw = RandomBelow(7);
    uint16_t skill = static_cast<uint16_t>(354 + draw);
    if (Taken(taken, skill)) continue;
    taken[skill - kFirstTakenSkill] = 1;
    return skill;
  }
}

uint16_t RollInstrumentSkill(const TCharacterRecord&, TTakenInstrumentFlags& taken) {
  bool any = false;
  for (int i = 0; i < 8 && !any; ++i) any = taken[i] == 0;
  if (!any) return 0;
  for (;;) {
    uint32_t draw = RandomBelow(8);
    if (taken[draw] != 0) continue;
    taken[draw] = 1;
    // The flag index is the offset from kFirstTakenInstrument, e.g. flag 3 gives
    // kFirstTakenInstrument + 3.
    return static_cast<uint16_t>(kFirstTakenInstrument + draw);
  }
}
