// Who the character is and where and when it was born: race, sex,
// sexuality, name, culture, nation, birthplace, birth date and sunsign.
#include "generation/NameGenerator.h"
#include "generation/Steps.h"
#include "model/ConfigRecord.h"
#include "rules/OriginTables.h"
#include "model/Random.h"

namespace {

// The origin of a character whose culture is locked: the locked culture
// stays and decides which nation and birthplace rolls are made. A locked
// culture the rules give no origin for (4, above 7, Tribal for a Sindarin,
// Khuzdul or "Other") leaves nation and birthplace unset.
void OriginOfLockedCulture(TCharacterRecord& c, uint8_t culture) {
  c.Culture = culture;
  switch (culture) {
    case 1:
      if (c.Race == 1) {
        c.Nation = 1;
        auto d100 = RollDice(1, 100, 0);
        c.Birthplace = RollHumanBirthplace(1, d100);
      } else if (c.Race >= 4 && c.Race <= 8) {
        c.Nation = 12;
        auto d1000 = RollDice(1, 1000, 0);
        c.Birthplace = RollGargunBirthplace(c.Race, d1000);
      }
      break;
    case 2: {
      c.Nation = 6;
      auto d100 = RollDice(1, 100, 0);
      c.Birthplace = RollHumanBirthplace(6, d100);
      break;
    }
    case 3: {
      auto nationDie = RollDice(1, 100, 0);
      if (nationDie <= 1)
        c.Nation = 2;
      else if (nationDie <= 22)
        c.Nation = 3;
      else if (nationDie <= 42)
        c.Nation = 4;
      else if (nationDie <= 75)
        c.Nation = 5;
      else if (nationDie <= 95)
        c.Nation = 7;
      else if (nationDie <= 99)
        c.Nation = 8;
      else
        c.Nation = 9;
      auto d100 = RollDice(1, 100, 0);
      c.Birthplace = RollHumanBirthplace(c.Nation, d100);
      break;
    }
    case 5: {
      c.Nation = 8;
      auto d100 = RollDice(1, 100, 0);
      c.Birthplace = RollHumanBirthplace(8, d100);
      break;
    }
    case 6: {
      c.Nation = 10;
      auto d1000 = RollDice(1, 1000, 0);
      c.Birthplace = RollElvenBirthplace(d1000);
      break;
    }
    case 7: {
      c.Nation = 11;
      auto d1000 = RollDice(1, 1000, 0);
      c.Birthplace = RollDwarvenBirthplace(d1000);
      break;
    }
    default: break;
  }
}

// The origin by race; the culture follows from the nation, and Tharda is
// split a quarter Feudal, three quarters Imperial.
void OriginByRace(TCharacterRecord& c) {
  if (c.Race == 1) {
    auto nationDie = RollDice(1, 100, 0);
    c.Nation = RollHumanNation(nationDie);
    auto d100 = RollDice(1, 100, 0);
    c.Birthplace = RollHumanBirthplace(c.Nation, d100);
  } else if (c.Race == 2) {
    c.Nation = 10;
    auto d1000 = RollDice(1, 1000, 0);
    c.Birthplace = RollElvenBirthplace(d1000);
  } else if (c.Race == 3) {
    c.Nation = 11;
    auto d1000 = RollDice(1, 1000, 0);
    c.Birthplace = RollDwarvenBirthplace(d1000);
  } else if (c.Race >= 4 && c.Race <= 8) {
    c.Nation = 12;
    auto d1000 = RollDice(1, 1000, 0);
    c.Birthplace = RollGargunBirthplace(c.Race, d1000);
  }
  // Race 9 ("Other", only through the race lock) has no origin of its own.
  c.Culture = CultureOfNation(c.Nation);
  if (c.Nation == 8) {
    auto r = RandomBelow(100);
    c.Culture = r < 25 ? 3 : 5;
  }
}

}  // namespace

void GenerateIdentity(TGenerationState& s) {
  TCharacterRecord& c = s.c;

  // Step 1: the race die is 1..99, so "Other" only comes through the lock.
  auto raceDie = RollDice(1, 99, 0);
  c.Race = RollRace(raceDie);
  if (LockRecord.Race != 0) c.Race = LockRecord.Race;

  // Step 2.
  auto sexDie = RollDice(1, 100, 0);
  c.Sex = RollSex(c.Race, sexDie);
  if (LockRecord.Sex != 0) c.Sex = LockRecord.Sex;

  // Step 3.
  if (Config.AllowSexuality != 0) {
    auto d100 = RollDice(1, 100, 0);
    c.Sexuality = RollSexuality(d100, c);
  } else {
    c.Sexuality = 1;
  }

  // Step 4: the record holds the first 30 characters.
  s.GeneratedName = GenerateName(c.Race, c.Sex);
  c.Name.set(s.GeneratedName);
}

void GenerateOrigin(TGenerationState& s) {
  if (LockRecord.Culture != 0)
    OriginOfLockedCulture(s.c, LockRecord.Culture);
  else
    OriginByRace(s.c);
}

void GenerateBirthDate(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  auto day = RollDice(1, 30, 0);
  c.BirthDay = checked_narrow<uint8_t>(day, "BirthDay");
  auto month = RollDice(1, 12, 0);
  c.BirthMonth = checked_narrow<uint8_t>(month, "BirthMonth");
  SunsignOf(c.BirthDay, c.BirthMonth, c.Sunsign, c.CuspSunsign);
}
