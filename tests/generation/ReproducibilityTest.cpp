// One seed gives one character: whole characters from fixed seeds and option
// sets, pinned by a hash of the record less its two date-time stamps (and the
// version stamp). Any
// change of the draw order, of a table or of a step's rule shows here; when
// such a change is meant, check the new characters against the rules and
// pin the new hashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/Random.h"

namespace {

// One pinned generation: the label shown by SCOPED_TRACE, the seed loaded into RandomState, four
// header fields copied into the zeroed record before generating, three hooks that shape the
// globals, and the expected hash of the result.
struct TPinnedCase {
  const char* what;
  uint32_t seed;
  uint8_t edition, spellEdition, convocationalSB, playerCharacter;
  // Applied after SetDefaultConfig, so a hook changes only the fields it sets and every other
  // option keeps its default.
  void (*options)(TConfigRecord&);
  // Applied to a LockRecord that Generate has just zeroed, so each field a hook leaves alone stays
  // zero.
  void (*locks)(TCharacterRecord&);
  // Fills AddonRows after they are cleared; Generate also compares this pointer with NoRows to
  // choose the add-on file name.
  void (*addon)(addontab&);
  uint64_t hash;
};

// Do-nothing hooks for cases that keep the default options, an all-zero lock record or no add-on
// rows.
void Defaults(TConfigRecord&) {}
void NoLocks(TCharacterRecord&) {}
void NoRows(addontab&) {}

void FirstEditionOptions(TConfigRecord& o) {
  o.DieRoll = 3;
  o.ExtendedOcc = 0;
  o.AllowSexuality = 1;
  o.AdjustBestFit = 0;
  o.RandomArmourQuality = 0;
  o.RandomWeaponQuality = 0;
  o.Militia = 1;
}
void NarrowClasses(TConfigRecord& o) {
  o.PlayerLow = 3;
  o.PlayerHigh = 4;
  o.ParentLow = 6;
  o.ParentHigh = 6;
  o.SecondEdPsionics = 0;
  o.AuraThreshold = 8;
}
void MageOptions(TConfigRecord& o) {
  o.EyeOfKemdal = 1;
  o.GateOfKemdal = 1;
  o.SpellLevel = 8;
}

void SindarinMage(TCharacterRecord& l) {
  l.Race = 2;
  l.Occupation = 36;
  l.SocialClassRoll = 3;
  l.Locale = 1;
}
void PriestessOfPeoni(TCharacterRecord& l) {
  l.Race = 1;
  l.Sex = 2;
  l.Culture = 3;
  l.Occupation = 76;
  l.SocialClassRoll = 5;
  l.Locale = 1;
  l.Deity = 7;
}
void KhuzdulTribal(TCharacterRecord& l) {
  l.Race = 3;
  l.Culture = 1;
}

void SomeRows(addontab& rows) {
  // Pushes one addonrec built from its category, number, value and six text columns, so rows reach
  // AddonRows in call order, duplicates included.
  auto row = [&rows](uint8_t category, uint16_t number, uint8_t value, const char* c4,
                     const char* c5, const char* c6, const char* c7, const char* c8,
                     const char* c9) {
    rows.push_back(addonrec{category, number, value, c4, c5, c6, c7, c8, c9});
  };
  row(1, 2, 5, "Climbing", "{ (STR + DEX + AGL) / 3 }", "LAD+3, MAS+1", "", "", "");
  row(1, 552, 4, "", "", "", "", "", "");
  row(2, 7, 0, "1.5", "14", "2,2", "-", "1,3,6", "40");
  row(3, 0, 0, "1,1,1,1,5,3,2,4,2,4,3,3,4,5,4,3,3,6,4,3,2,8,5,1,5,9,4,5,6,10,6,2", "", "", "", "",
      "");
  row(4, 21, 0, "1.5", "30", "", "", "", "");
  row(1, 2, 6, "Climbing", "{ (STR + AGL + AGL) / 3 }", "", "", "", "");  // the last row wins
}

// Changing any field of a case, or adding a case, means pinning its hash anew from the value the
// failing expectation prints.
const TPinnedCase kCases[] = {
    {"defaults", 1, 2, 2, 0, 1, Defaults, NoLocks, NoRows, 0xb2e4809d898e8117ull},
    {"defaults, another seed", 20261214, 2, 2, 0, 0, Defaults, NoLocks, NoRows,
     0x120448529216ad01ull},
    {"first edition, 4d6, no extended occupations", 12345, 1, 1, 0, 1, FirstEditionOptions, NoLocks,
     NoRows, 0x95a5283aa358d826ull},
    {"narrow class limits, aura threshold", 4242, 2, 1, 1, 0, NarrowClasses, NoLocks, NoRows,
     0xcde18175a2696514ull},
    {"locked Sindarin mage", 777, 2, 2, 1, 1, MageOptions, SindarinMage, NoRows,
     0x66b5a8a69e7a2007ull},
    {"locked priestess of Peoni", 31337, 1, 2, 0, 1, Defaults, PriestessOfPeoni, NoRows,
     0xfdc1715d2dcbe4f7ull},
    {"Khuzdul locked to the Tribal culture", 555, 2, 2, 0, 1, Defaults, KhuzdulTribal, NoRows,
     0x43aa1c84254eab86ull},
    {"add-on rows", 9001, 2, 2, 0, 1, Defaults, NoLocks, SomeRows, 0xcca1875771b3466ull},
};

// FNV-1a over every byte of the record: it starts from the 64-bit offset basis, and for each byte
// b, h becomes (h xor b) times the 64-bit FNV prime, wrapping modulo 2^64.
uint64_t RecordHash(const TCharacterRecord& rec) {
  // Works on a copy, so the caller's record keeps its stamps as generated.
  TCharacterRecord copy = rec;
  // Both stamps take the clock at generation time; zeroing them lets two runs of one seed hash
  // alike.
  copy.Created = 0.0;
  copy.Modified = 0.0;
  // The running version is stamped in too; a new version number is no new
  // character.
  std::memset(copy.GeneratedVersion, 0, sizeof copy.GeneratedVersion);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&copy);
  uint64_t h = 0xCBF29CE484222325ull;
  for (std::size_t i = 0; i < sizeof copy; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

// The fields to look at when a character changes: enough to check it against
// the rules by hand before pinning it anew.
std::string Describe(const TCharacterRecord& c) {
  // Widens each field to int, so one-byte fields print as numbers rather than as characters.
  auto n = [](int v) { return std::to_string(v); };
  std::ostringstream s;
  s << "name " << c.Name.str() << ", race " << n(c.Race) << " sex " << n(c.Sex) << " sexuality "
    << n(c.Sexuality) << ", nation " << n(c.Nation) << " birthplace " << n(c.Birthplace)
    << " culture " << n(c.Culture) << ", born " << n(c.BirthDay) << "/" << n(c.BirthMonth)
    << " sunsign " << n(c.Sunsign) << "/" << n(c.CuspSunsign) << ", parent "
    << n(c.ParentOccupation) << "/" << n(c.ParentClass) << "/" << n(c.ParentLocale) << " conv "
    << n(c.ParentConvocation) << ", occupation " << n(c.Occupation) << "/" << n(c.SocialClassRoll)
    << "/" << n(c.Locale) << " class " << n(c.SocialClass) << " conv " << n(c.PrimaryConvocation)
    << ", birth status " << n(c.BirthStatus) << " bio parent " << n(c.BiologicalParentOccupation)
    << ", offspring " << n(c.Offspring) << " of " << n(c.FamilySize) << " eldest "
    << n(c.EldestLiving) << " estrangement " << n(c.Estrangement) << " clanhead " << n(c.Clanhead)
    << ", medical";
  // Prints at most five traits, even when the count is larger.
  for (int i = 0; i < c.MedicalTraitCount && i < 5; ++i)
    s << " " << n(c.MedicalTraits[i].Code) << "@" << n(c.MedicalTraits[i].Location);
  s << ", height " << n(c.Height) << " frame " << n(c.Frame) << " weight " << n(c.Weight) << "+"
    << n(c.Obesity) << " complexion " << n(c.Complexion) << " hair " << n(c.HairColor) << "/"
    << n(c.HairColor2) << " eyes " << n(c.EyeColor) << ", attributes";
  for (const TAttribute& a : c.Attributes)
    s << " " << n(a.Roll) << (a.Modifier < 0 ? "" : "+") << n(a.Modifier)
      << (a.Adjustment < 0 ? "" : "+") << n(a.Adjustment);
  s << ", morality " << n(c.Morality) << " psyche";
  for (int i = 0; i < c.PsycheTraitCount && i < 5; ++i)
    s << " " << n(c.PsycheTraits[i].Code) << "/" << n(c.PsycheTraits[i].Severity);
  s << ", deity " << n(c.Deity) << " piety " << n(c.Piety) << " militia " << n(c.MilitiaDuty)
    << " language " << n(c.PrimaryLanguage) << ", skills";
  // Lists only skills with a non-zero base, written as index:base x multiplier = mastery.
  for (int k = 1; k <= kSkillCount; ++k)
    if (c.Skill(k).SkillBase)
      s << " " << n(k) << ":" << n(c.Skill(k).SkillBase) << "x" << n(c.Skill(k).OpeningMultiplier)
        << "=" << n(c.Skill(k).MasteryLevel);
  s << ", chantry " << n(c.ChantryQuality) << " spells";
  for (int k = 1; k <= kSpellCount; ++k)
    if (c.Spell(k).Level)
      s << " " << n(k) << "L" << n(c.Spell(k).Level) << ":" << n(c.Spell(k).SkillBase);
  s << ", incantations";
  for (int k = 1; k <= kIncantationCount; ++k)
    if (c.Incantation(k).Level)
      s << " " << n(k) << "C" << n(c.Incantation(k).Level) << ":" << n(c.Incantation(k).SkillBase);
  s << ", armour size " << n(c.ArmourSize) << " pieces";
  for (const TArmourSlot& a : c.Armour)
    if (a.Piece != 255) s << " " << n(a.Piece) << "q" << n(a.Quality);
  s << ", weapons";
  for (const TWeaponSlot& w : c.Weapons)
    if (w.Weapon != 255) s << " " << n(w.Weapon) << "q" << n(w.Quality);
  s << ", mobility " << n(c.Mobility) << " dodge " << n(c.Dodge) << " initiative "
    << n(c.Initiative) << " endurance " << n(c.Endurance) << " age " << n(c.Age) << ", add-on "
    << c.AddonFile.str();
  return s.str();
}

class Reproducibility : public GuardedGlobalsTest {
 protected:
  // Each test needs the name file; a failed load is fatal in SetUp, so gtest does not run the test
  // body.
  void SetUp() override {
    std::string names = VeskProgramDir();
    names += "/Names.dat";
    ASSERT_TRUE(LoadNameFile(names));
  }

  // Resets Config, LockRecord and AddonRows and builds a zeroed record before seeding, so a case
  // does not depend on whatever ran before it; the seed is set last, just before GenerateInto.
  static TCharacterRecord Generate(const TPinnedCase& k) {
    SetDefaultConfig(Config);
    k.options(Config);
    std::memset(&LockRecord, 0, sizeof LockRecord);
    k.locks(LockRecord);
    AddonRows.clear();
    k.addon(AddonRows);
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = k.edition;
    rec.SpellEdition = k.spellEdition;
    rec.ConvocationalSB = k.convocationalSB;
    rec.PlayerCharacter = k.playerCharacter;
    RandomState = k.seed;
    // Cases without add-on rows pass an empty file name and the others pass Pinned.add; the name
    // lands in the record's AddonFile and so in the hash.
    GenerateInto(rec, k.addon == NoRows ? "" : "Pinned.add");
    return rec;
  }
};

// On a mismatch the message gives the actual hash in hex, ready to pin, followed by Describe's
// summary to check by hand.
TEST_F(Reproducibility, FixedSeedsGiveThePinnedCharacters) {
  for (const TPinnedCase& k : kCases) {
    SCOPED_TRACE(k.what);
    TCharacterRecord rec = Generate(k);
    EXPECT_EQ(RecordHash(rec), k.hash)
        << std::hex << "0x" << RecordHash(rec) << std::dec << ": " << Describe(rec);
  }
}

// Two runs of one case in a row must hash alike, which holds only if Generate resets everything
// the result depends on and nothing else carries over.
TEST_F(Reproducibility, TheSameSeedTwiceGivesTheSameRecord) {
  for (const TPinnedCase& k : kCases) {
    SCOPED_TRACE(k.what);
    TCharacterRecord a = Generate(k);
    TCharacterRecord b = Generate(k);
    EXPECT_EQ(RecordHash(a), RecordHash(b));
  }
}

}  // namespace
