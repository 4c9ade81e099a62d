/*
 * Turns a seed into one soak case and checks what the generator made of it. MakeSoakCase draws the
 * options, caller settings and locks; ApplySoakCase copies them into the global Config and
 * LockRecord and into the record before generation. DescribeSoakCase prints a case, and
 * MakeSoakAddonText writes an add-on file in the row format the reader takes. CheckGeneratedRecord
 * then tests the record against the case and the currently loaded AddonRows. NormalisedRecord
 * blanks stamps, reserved bytes and stale text bytes, so two records can be compared or hashed
 * byte for byte.
 */
#include "SoakCase.h"

#include <cmath>
#include <cstring>

#include "files/Config.h"
#include "model/AddonRows.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "rules/FamilyTables.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "model/Version.h"
#include "rules/Weapons.h"
#include "rules/Convocations.h"
#include "rules/Incantations.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

// Returns 86 + 81 + 40 = 207 codes in ascending order. MakeSoakCase picks a locked occupation from
// this list by index. The inUse lambda in CheckGeneratedRecord repeats the same three ranges, so
// the two must change together.
std::vector<int16_t> OccupationCodesInUse() {
  std::vector<int16_t> codes;
  for (int o = 1; o <= 86; ++o) codes.push_back(static_cast<int16_t>(o));
  for (int o = 150; o <= 230; ++o) codes.push_back(static_cast<int16_t>(o));
  for (int o = 250; o <= 289; ++o) codes.push_back(static_cast<int16_t>(o));
  return codes;
}

// Every draw comes from a TSoakRandom built from the seed alone, not from the generator's
// RandomState, so a case can be rebuilt from its seed. The number and order of draws below fix
// every later value: adding or moving a draw changes the cases of all seeds.
TSoakCase MakeSoakCase(uint32_t seed) {
  TSoakRandom r(0x5eed0000ull ^ (static_cast<uint64_t>(seed) * 0x100000001B3ull));
  TSoakCase k;
  k.Seed = seed;

  TConfigRecord& o = k.Options;
  // The defaults are set first, so the cases that skip the block below still carry a complete
  // option set.
  SetDefaultConfig(o);
  // A quarter of the cases keep the defaults; the rest draw every option the
  // generator reads over its whole range.
  if (!r.Chance(25)) {
    o.DieRoll = static_cast<uint8_t>(r.Between(1, 3));
    o.AuraThreshold = static_cast<uint8_t>(r.Between(0, 18));
    o.NPCPsionics = r.Chance(50);
    o.SecondEdPsionics = r.Chance(50);
    o.ExtendedOcc = r.Chance(50);
    // Chance(97) is evaluated before a > b, so each call makes the same three draws whatever the
    // values. Example: a = 5, b = 2 usually becomes 2..5, but in about 3% of calls it stays 5..2.
    // The soak accepts such an inverted range as the reason for a GenerationError. Equal values
    // are never swapped.
    auto limits = [&r](uint8_t& low, uint8_t& high) {
      int a = r.Between(1, 6);
      int b = r.Between(1, 6);
      if (r.Chance(97) && a > b) std::swap(a, b);  // a few stored files hold low > high
      low = static_cast<uint8_t>(a);
      high = static_cast<uint8_t>(b);
    };
    limits(o.PlayerLow, o.PlayerHigh);
    limits(o.ParentLow, o.ParentHigh);
    o.optAlcoholism = r.Chance(50);
    o.optDeformedpart = r.Chance(50);
    o.optDrugaddiction = r.Chance(50);
    o.optGeneticthrowback = r.Chance(50);
    o.optHemophilia = r.Chance(50);
    o.optLycanthropy = r.Chance(50);
    o.optOrgandefect = r.Chance(50);
    o.IncEstrangement = r.Chance(50);
    o.AllowSexuality = r.Chance(50);
    o.Militia = static_cast<uint8_t>(r.Between(1, 3));
    o.FemaleMilitia = r.Chance(50);
    o.AdjustBestFit = r.Chance(50);
    o.RandomizeBestFit = r.Chance(50);
    o.EyeOfKemdal = r.Chance(50);
    o.GateOfKemdal = r.Chance(50);
    o.SpellLevel = static_cast<uint8_t>(r.Between(1, 8));
    o.BasicSkills = r.Chance(50);
    o.RandomWeaponQuality = r.Chance(50);
    o.RandomArmourQuality = r.Chance(50);
    // Not read by generation; varied all the same.
    o.FemaleRestrict = r.Chance(50);
    o.ConvocationSB = r.Chance(50);
  }

  // These four are drawn for every case, after the options block. ApplySoakCase writes them into
  // the record rather than into Config, and CheckGeneratedRecord expects them back unchanged.
  k.Edition = static_cast<uint8_t>(r.Between(1, 3));
  k.SpellEdition = static_cast<uint8_t>(r.Between(1, 2));
  k.ConvocationalSB = r.Chance(50);
  k.PlayerCharacter = r.Chance(50);

  // Half the cases lock something; each lock on its own, so combinations the
  // rolls never give (a Khuzdul of the Tribal culture, an occupation of
  // another culture, a race 9 without culture, a deity of another land) come
  // up often.
  if (r.Chance(50)) {
    // Each lock has its own 30% draw, so the locks combine independently. A lock left at 0 is
    // treated as unlocked by the checks.
    if (r.Chance(30)) k.LockRace = static_cast<uint8_t>(r.Between(1, 9));
    if (r.Chance(30)) k.LockSex = static_cast<uint8_t>(r.Between(1, 3));
    if (r.Chance(30)) k.LockCulture = static_cast<uint8_t>(r.Between(1, 7));
    if (r.Chance(30)) k.LockDeity = static_cast<uint8_t>(r.Between(1, 30));
    if (r.Chance(30)) {
      // The list is built once per process. The class (0..6) and locale (0..2) are drawn only
      // together with an occupation, and CheckGeneratedRecord demands that the record's
      // SocialClassRoll and Locale copy them.
      static const std::vector<int16_t> codes = OccupationCodesInUse();
      k.LockOccupation =
          codes[static_cast<std::size_t>(r.Between(0, static_cast<int>(codes.size()) - 1))];
      k.LockClass = static_cast<uint8_t>(r.Between(0, 6));
      k.LockLocale = static_cast<uint8_t>(r.Between(0, 2));
    }
  }
  return k;
}

// LockRecord is cleared whole before the case's locks are copied, so no lock from the previous
// case survives, and Config is replaced whole. Only the four caller fields of rec are written; the
// rest of rec keeps whatever the previous generation or the caller left. Any lock set after this
// call survives only until the next call.
void ApplySoakCase(const TSoakCase& k, TCharacterRecord& rec) {
  Config = k.Options;
  std::memset(&LockRecord, 0, sizeof LockRecord);
  LockRecord.Race = k.LockRace;
  LockRecord.Sex = k.LockSex;
  LockRecord.Culture = k.LockCulture;
  LockRecord.Deity = k.LockDeity;
  LockRecord.Occupation = k.LockOccupation;
  LockRecord.SocialClassRoll = k.LockClass;
  LockRecord.Locale = k.LockLocale;
  rec.Edition = k.Edition;
  rec.SpellEdition = k.SpellEdition;
  rec.ConvocationalSB = k.ConvocationalSB;
  rec.PlayerCharacter = k.PlayerCharacter;
}

// Gives every value the case sets in a fixed order, so a failing seed can be read off the output.
// Flags print as 0 or 1, and groups run together as digits: the seven medical options appear as,
// for example, "medical 1010011".
std::string DescribeSoakCase(const TSoakCase& k) {
  const TConfigRecord& o = k.Options;
  auto n = [](int v) { return std::to_string(v); };
  std::string s =
      "seed " + std::to_string(k.Seed) + ": edition " + n(k.Edition) + "/" + n(k.SpellEdition) +
      " convSB " + n(k.ConvocationalSB) + " PC " + n(k.PlayerCharacter) + "; options DieRoll " +
      n(o.DieRoll) + " Aura " + n(o.AuraThreshold) + " NPCPsi " + n(o.NPCPsionics) + " 2ndPsi " +
      n(o.SecondEdPsionics) + " ExtOcc " + n(o.ExtendedOcc) + " Player " + n(o.PlayerLow) + ".." +
      n(o.PlayerHigh) + " Parent " + n(o.ParentLow) + ".." + n(o.ParentHigh) + " medical " +
      n(o.optAlcoholism) + n(o.optDeformedpart) + n(o.optDrugaddiction) + n(o.optGeneticthrowback) +
      n(o.optHemophilia) + n(o.optLycanthropy) + n(o.optOrgandefect) + " IncEstr " +
      n(o.IncEstrangement) + " Sexuality " + n(o.AllowSexuality) + " Militia " + n(o.Militia) +
      "/" + n(o.FemaleMilitia) + " BestFit " + n(o.AdjustBestFit) + "/" + n(o.RandomizeBestFit) +
      " Kemdal " + n(o.EyeOfKemdal) + n(o.GateOfKemdal) + " SpellLevel " + n(o.SpellLevel) +
      " Basic " + n(o.BasicSkills) + " RandQuality " + n(o.RandomWeaponQuality) +
      n(o.RandomArmourQuality) + "; locks race " + n(k.LockRace) + " sex " + n(k.LockSex) +
      " culture " + n(k.LockCulture) + " occupation " + n(k.LockOccupation) + "/" + n(k.LockClass) +
      "/" + n(k.LockLocale) + " deity " + n(k.LockDeity);
  // The name is quoted so that an empty name shows as "".
  s += "; add-on \"" + k.AddonName + "\"";
  return s;
}

namespace {

// Twelve entries, indexed by r.Between(0, 11) in SkillRow.
const char* const kSunsigns[] = {"LAD", "ULA", "ARA", "FEN", "AHN", "ANG",
                                 "NAD", "HIR", "TAR", "TAI", "SKO", "MAS"};
// Seventeen entries, indexed by r.Between(0, 16) in the skill formulas.
const char* const kAttributes[] = {"COM", "STR", "END", "STA", "DEX", "AGL", "SPD", "EYE", "HRG",
                                   "SMT", "SML", "TCH", "VOI", "INT", "AUR", "WIL", "MOR"};

// Gives one fractional digit: a wholeMax of 14 yields "0.0" up to "14.9".
std::string Decimal(TSoakRandom& r, int wholeMax) {
  return std::to_string(r.Between(0, wholeMax)) + "." + std::to_string(r.Between(0, 9));
}

// Builds a category 1 row of '|'-separated fields: category, number, a value drawn 0..8, name,
// formula, sunsign list and three empty fields. The name is empty in 30% of rows. The formula is
// empty, a constant, a three-attribute average or one attribute times 1.5. Example: "1|560|4|Soak
// skill 560|{STR*1.5}|TAR+2, lad+0|||".
std::string SkillRow(TSoakRandom& r) {
  int number;
  switch (r.Between(0, 3)) {
    case 0: number = r.Between(1, 800); break;    // anywhere
    case 1: number = r.Between(551, 616); break;  // built-in combat skills
    case 2: number = r.Between(351, 421); break;
    default: number = kRitualSkill; break;
  }
  std::string name = r.Chance(70) ? "Soak skill " + std::to_string(number) : "";
  std::string formula;
  switch (r.Between(0, 3)) {
    case 0: break;  // the built-in skill base stays
    case 1: formula = std::to_string(r.Between(0, 40)); break;
    case 2: {
      std::string a = kAttributes[r.Between(0, 16)];
      std::string b = kAttributes[r.Between(0, 16)];
      std::string c = kAttributes[r.Between(0, 16)];
      formula = "{ (" + a + " + " + b + " + " + c + ") / 3 }";
      break;
    }
    default: formula = "{" + std::string(kAttributes[r.Between(0, 16)]) + "*1.5}"; break;
  }
  std::string sunsigns;
  int items = r.Between(0, 3);
  for (int i = 0; i < items; ++i) {
    if (i > 0) sunsigns += ", ";
    std::string sign = kSunsigns[r.Between(0, 11)];
    if (r.Chance(30))
      for (char& ch : sign) ch = static_cast<char>(ch - 'A' + 'a');
    sunsigns += sign + "+" + std::to_string(r.Between(0, 4));
  }
  return "1|" + std::to_string(number) + "|" + std::to_string(r.Between(0, 8)) + "|" + name + "|" +
         formula + "|" + sunsigns + "|||";
}

// Gives "-" one time in six, and otherwise a number from lo to hi.
std::string ImpactField(TSoakRandom& r, int lo, int hi) {
  switch (r.Between(0, 5)) {
    case 0: return "-";
    default: return std::to_string(r.Between(lo, hi));
  }
}

// Builds a category 2 row: number 1..53, a name starting with ';', a weight up to 14.9, then
// quality, ad, hand, bep and a cost up to 300.9. Hand is "-", "n/a", or in three cases of five a
// negative multiple of 5 from -5 to -25. Bep is three comma-separated ImpactField values.
std::string WeaponRow(TSoakRandom& r) {
  std::string ad;
  switch (r.Between(0, 5)) {
    case 0: ad = "n/a"; break;
    case 1: ad = "-"; break;
    case 2: ad = std::to_string(r.Between(0, 6)) + ",na"; break;
    case 3: ad = "NA"; break;
    default: ad = std::to_string(r.Between(0, 6)) + ", " + std::to_string(r.Between(0, 6)); break;
  }
  std::string hand;
  switch (r.Between(0, 4)) {
    case 0: hand = "-"; break;
    case 1: hand = "n/a"; break;
    default: hand = "-" + std::to_string(5 * r.Between(1, 5)); break;
  }
  std::string bep = ImpactField(r, 0, 9) + "," + ImpactField(r, 0, 9) + "," + ImpactField(r, 0, 9);
  // Qualities outside 8..16 are raised or lowered into them.
  std::string quality = std::to_string(r.Chance(80) ? r.Between(8, 16) : r.Between(0, 40));
  return "2|" + std::to_string(r.Between(1, 53)) + "|;Soak weapon|" + Decimal(r, 14) + "|" +
         quality + "|" + ad + "|" + hand + "|" + bep + "|" + Decimal(r, 300) + "";
}

// Builds a category 3 row with an empty number field. It holds 32 values in 0..14 in 80% of rows
// and 1..31 values otherwise. About one separator in five carries spaces, " , ", which tests how
// the reader splits the values.
std::string ProtectionRow(TSoakRandom& r) {
  int fields = r.Chance(80) ? 32 : r.Between(1, 31);  // a short list repeats its last value
  std::string text;
  for (int i = 0; i < fields; ++i) {
    if (i > 0) text += r.Chance(20) ? " , " : ",";
    text += std::to_string(r.Between(0, 14));
  }
  return "3||;Soak protection|" + text + "|||||";
}

// Builds a category 4 row: number 1..63 and a weight up to 40.9. The last value is at most 1000 in
// 90% of rows and otherwise up to 65535, the largest unsigned 16-bit value.
std::string PieceRow(TSoakRandom& r) {
  return "4|" + std::to_string(r.Between(1, 63)) + "|;Soak piece|" + Decimal(r, 40) + "|" +
         std::to_string(r.Between(0, r.Chance(90) ? 1000 : 65535)) + "||||";
}

std::string SpellRow(TSoakRandom& r) {
  int number = r.Chance(60) ? r.Between(1, 750) : 100 * r.Between(0, 5) + r.Between(1, 38);
  int level = r.Chance(20) ? 0 : r.Between(1, 8);
  return "5|" + std::to_string(number) + "|" + std::to_string(level) + "|Soak spell " +
         std::to_string(number) + (level == 0 ? " M" : "") +
         "|{(15-SI)*0.5}|1 min|{ML*2} ft|{LVL} hours|Soak explanation";
}

// The number is any of 1..1650, or half the time 50 x (0..32) + (1..12): that is 1..12, 51..62 and
// so on up to 1601..1612. Circle 0 is drawn in about 5% of rows.
std::string IncantationRow(TSoakRandom& r) {
  int number = r.Chance(50) ? r.Between(1, 1650) : 50 * r.Between(0, 32) + r.Between(1, 12);
  int circle = r.Chance(5) ? 0 : r.Between(1, 6);
  return "6|" + std::to_string(number) + "|" + std::to_string(circle) + "|Soak incantation " +
         std::to_string(number) + "|{RSI+SI}|1 min|10 ft|{RML} min|Soak text";
}

}  // namespace

// Writes a comment line, a blank line, then `rows` rows, each ending in CRLF. The text depends
// only on seed and rows, so the --addon option can print the exact file of a block. The first six
// rows take kinds 0..5 in turn. Later rows draw from 0..21: skills get 6 of the 22 values, weapons
// 3, protection 1, pieces 3, spells 4, incantations 4, and the default 1.
std::string MakeSoakAddonText(uint64_t seed, int rows) {
  TSoakRandom r(seed * 0x2545F4914F6CDD1Dull + 7);
  std::string text = "; soak add-on file\r\n\r\n";
  for (int i = 0; i < rows; ++i) {
    int kind = i < 6 ? i : r.Between(0, 21);  // every category at least once
    std::string row;
    switch (kind) {
      case 0:
      case 6:
      case 7:
      case 8:
      case 9:
      case 10: row = SkillRow(r); break;
      case 1:
      case 11:
      case 12: row = WeaponRow(r); break;
      case 2: row = ProtectionRow(r); break;
      case 3:
      case 13:
      case 14: row = PieceRow(r); break;
      case 4:
      case 15:
      case 16:
      case 17: row = SpellRow(r); break;
      case 5:
      case 18:
      case 19:
      case 20: row = IncantationRow(r); break;
      default:
        // A comment, or a row of a category no lookup matches.
        row = r.Chance(50) ? "; comment | with | bars" : "9|12|3|never|matched||||";
        break;
    }
    text += row + "\r\n";
  }
  return text;
}

namespace {

// Keeps at most 12 messages, so one broken record prints a bounded line; later problems are
// dropped without notice.
class TProblems {
 public:
  void Add(const std::string& what) {
    if (list.size() < 12) list.push_back(what);
  }
  template <typename T>
  void InRange(const char* field, T v, long lo, long hi) {
    // The value is widened to long and both bounds count as inside. Example: BirthMonth 13 against
    // 1..12 gives "BirthMonth = 13 outside 1..12".
    long x = static_cast<long>(v);
    if (x < lo || x > hi)
      Add(std::string(field) + " = " + std::to_string(x) + " outside " + std::to_string(lo) + ".." +
          std::to_string(hi));
  }
  // A code passes whenever its name function returns a non-empty name. With zeroAllowed false, 0
  // is therefore rejected only when the name of 0 is empty.
  void Named(const char* field, int code, const std::string& name, bool zeroAllowed) {
    if (code == 0 && zeroAllowed) return;
    if (name.empty()) Add(std::string(field) + " = " + std::to_string(code) + " has no name");
  }
  std::vector<std::string> list;
};

// Bit-identical values count as the same, which == alone would deny for a NaN. Values that are
// equal by == also count, so 0.0 matches -0.0.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || a == b; }

}  // namespace

// Runs the checks group by group and returns the problem messages, at most 12. It reads the global
// AddonRows, so it must run while the add-on rows used for this generation are still loaded. Locks
// are taken from k, not from LockRecord.
std::vector<std::string> CheckGeneratedRecord(const TCharacterRecord& c, const TSoakCase& k) {
  TProblems p;
  const TConfigRecord& o = k.Options;

  if (std::memcmp(c.GeneratedVersion, Version, 4) != 0) p.Add("GeneratedVersion is not ours");
  if (c.Edition != k.Edition || c.SpellEdition != k.SpellEdition ||
      c.ConvocationalSB != k.ConvocationalSB || c.PlayerCharacter != k.PlayerCharacter)
    p.Add("the caller's settings changed");
  if (c.PlayerName.len != 0) p.Add("PlayerName written");
  if (c.BirthplaceDetail.len != 0) p.Add("BirthplaceDetail written");

  // Identity and origin.
  p.Named("Race", c.Race, RaceName(c.Race), false);
  p.Named("Sex", c.Sex, SexName(c.Sex), false);
  if (k.LockRace && c.Race != k.LockRace) p.Add("race lock not honoured");
  if (k.LockSex && c.Sex != k.LockSex) p.Add("sex lock not honoured");
  p.InRange("Sexuality", c.Sexuality, 1, 3);
  if (!o.AllowSexuality && c.Sexuality != 1) p.Add("Sexuality rolled though not allowed");
  // Nation, birthplace and culture stay 0 for the origins the rules leave out
  // (race 9 without a culture lock, culture 4, Tribal for races 2, 3, 9).
  p.Named("Nation", c.Nation, NationName(c.Nation), true);
  p.Named("Birthplace", c.Birthplace, BirthplaceName(c.Birthplace), true);
  if ((c.Nation == 0) != (c.Birthplace == 0)) p.Add("Nation and Birthplace disagree on being set");
  // Culture may be 0 only when the race is locked to 9 and no culture is locked.
  p.Named("Culture", c.Culture, CultureName(c.Culture), k.LockRace == 9 && !k.LockCulture);
  if (k.LockCulture && c.Culture != k.LockCulture) p.Add("culture lock not honoured");
  // Without a culture lock, every race except 9 must have rolled a nation.
  if (!k.LockCulture && c.Race != 9 && c.Nation == 0) p.Add("no origin rolled");
  p.InRange("BirthDay", c.BirthDay, 1, 30);
  p.InRange("BirthMonth", c.BirthMonth, 1, 12);
  p.InRange("Sunsign", c.Sunsign, 1, 12);
  p.InRange("CuspSunsign", c.CuspSunsign, 0, 12);
  // A cusp of 0 never equals a Sunsign in 1..12, so this fails only when a non-zero cusp repeats
  // the sign.
  if (c.CuspSunsign == c.Sunsign) p.Add("CuspSunsign equals Sunsign");

  // Occupations.
  p.InRange("PrimaryConvocation", c.PrimaryConvocation, 0, 7);
  p.InRange("ParentConvocation", c.ParentConvocation, 0, 7);
  p.InRange("BiologicalParentConvocation", c.BiologicalParentConvocation, 0, 7);
  bool culturalTables = c.Culture >= 1 && c.Culture <= 7;
  // A locked occupation may be one the culture has no wording for (4, 5, 6
  // and 8 outside the unfree cultures): its code must be in use all the same.
  auto inUse = [](int o) {
    return (o >= 1 && o <= 86) || (o >= 150 && o <= 230) || (o >= 250 && o <= 289);
  };
  // A locked occupation need only be in use. Otherwise, a record with a culture in 1..7 needs an
  // occupation named under its culture and birthplace. A record without one must keep occupation
  // 0.
  if (k.LockOccupation) {
    if (!inUse(c.Occupation)) p.Add("Occupation = " + std::to_string(c.Occupation) + " not in use");
  } else if (culturalTables) {
    p.Named("Occupation", c.Occupation, OccupationName(c.Occupation, c.Culture, c.Birthplace),
            false);
  } else if (c.Occupation != 0) {
    p.Add("Occupation rolled without a culture");
  }
  if (culturalTables)
    p.Named("ParentOccupation", c.ParentOccupation,
            OccupationName(c.ParentOccupation, c.Culture, c.Birthplace), false);
  if (c.BiologicalParentOccupation != 0 && !inUse(c.BiologicalParentOccupation))
    p.Add("BiologicalParentOccupation not in use");
  // Codes 17, 20, 35 and 250 must not remain in Occupation; for ParentOccupation only 17 and 35
  // are tested.
  for (int16_t code : {c.Occupation}) {
    if (code == 17 || code == 20 || code == 35 || code == 250)
      p.Add("Occupation kept a combined code");
  }
  if (c.ParentOccupation == 17 || c.ParentOccupation == 35)
    p.Add("ParentOccupation kept a combined code");
  // Occupations 33, 34 and 36 go exactly with a non-zero PrimaryConvocation. Occupation 34 with
  // convocation 0 fails, and so does occupation 12 with convocation 3.
  bool mage = c.Occupation == 33 || c.Occupation == 34 || c.Occupation == 36;
  if (mage != (c.PrimaryConvocation != 0))
    p.Add("PrimaryConvocation does not match the occupation");
  p.InRange("SocialClass", c.SocialClass, 0, 6);
  p.InRange("SocialClassRoll", c.SocialClassRoll, 0, 6);
  p.InRange("ParentClass", c.ParentClass, 0, 6);
  p.InRange("BiologicalParentClass", c.BiologicalParentClass, 0, 6);
  if (c.SocialClass != c.SocialClassRoll) p.Add("SocialClass is not the rolled class");
  p.InRange("Locale", c.Locale, 0, 2);
  p.InRange("ParentLocale", c.ParentLocale, 0, 2);
  p.InRange("BiologicalParentLocale", c.BiologicalParentLocale, 0, 2);
  // Race 3 must be urban for itself and its parents whatever the locale lock says, which is why
  // the check below exempts race 3.
  if (c.Race == 3 && (c.Locale != 1 || c.ParentLocale != 1)) p.Add("a Khuzdul not urban");
  if (k.LockOccupation) {
    int expected = k.LockOccupation;
    // A lock on one of the four codes the record may not keep is not compared with Occupation. The
    // lock's class and locale must still be copied.
    bool split = expected == 17 || expected == 20 || expected == 35 || expected == 250;
    if (!split && c.Occupation != expected) p.Add("occupation lock not honoured");
    if (c.SocialClassRoll != k.LockClass) p.Add("occupation lock's class not copied");
    if (c.Race != 3 && c.Locale != k.LockLocale) p.Add("occupation lock's locale not copied");
  }

  // Family.
  bool familyRace = c.Race >= 1 && c.Race <= 8;
  // For races 1..8, FamilySize must lie between Offspring and 20: Offspring 4 allows 4..20. Other
  // races must carry BirthStatus 14 and no family at all.
  if (familyRace) {
    p.InRange("BirthStatus", c.BirthStatus, 1, 14);
    if (c.BirthStatus == 7 || c.BirthStatus == 8) p.Add("BirthStatus 7 or 8 generated");
    p.InRange("Offspring", c.Offspring, 1, 10);
    p.InRange("FamilySize", c.FamilySize, c.Offspring, 20);
  } else {
    p.InRange("BirthStatus", c.BirthStatus, 14, 14);
    if (c.Offspring != 0 || c.FamilySize != 0) p.Add("a family for a race without one");
  }
  int characters = 0;
  // Slot i is stored at index i - 1. Slots past FamilySize must be blank. The one slot marked
  // IsCharacter must sit at Offspring, with the character's sex and Alive 1. Example: FamilySize 3
  // with Offspring 2 puts the character at index 1.
  for (int i = 1; i <= 20; ++i) {
    const TSiblingEntry& e = c.Siblings[i - 1];
    if (i > c.FamilySize) {
      if (e.Sex || e.Alive || e.IsCharacter) p.Add("sibling slot past FamilySize used");
      continue;
    }
    if (e.IsCharacter) {
      ++characters;
      if (i != c.Offspring) p.Add("the character's sibling slot is not Offspring");
      if (e.Sex != c.Sex || e.Alive != 1) p.Add("the character's sibling slot is wrong");
    } else {
      p.InRange("sibling Sex", e.Sex, 1, 2);
      p.InRange("sibling Alive", e.Alive, 0, 1);
    }
  }
  if (c.FamilySize > 0 && characters != 1) p.Add("the character is not among the siblings once");
  p.InRange("EldestLiving", c.EldestLiving, 0, 1);
  p.InRange("Estrangement", c.Estrangement, 1, 5);
  // A name of "error!" counts as no name, the same as an empty one.
  if (ClanheadName(c.Clanhead) == "error!" || ClanheadName(c.Clanhead).empty())
    p.Add("Clanhead = " + std::to_string(c.Clanhead) + " has no name");
  // BirthStatus 4..6 with a cultural table needs a biological parent occupation. Any other status
  // needs all four biological parent fields at 0.
  if (c.BirthStatus >= 4 && c.BirthStatus <= 6) {
    if (culturalTables && c.BiologicalParentOccupation == 0) p.Add("no biological parent");
  } else if (c.BiologicalParentOccupation != 0 || c.BiologicalParentClass != 0 ||
             c.BiologicalParentLocale != 0 || c.BiologicalParentConvocation != 0) {
    p.Add("a biological parent without fostering");
  }

  // Body and mind.
  p.InRange("MedicalTraitCount", c.MedicalTraitCount, 0, 5);
  for (int i = 0; i < 5; ++i) {
    const TMedicalTrait& t = c.MedicalTraits[i];
    if (i < c.MedicalTraitCount)
      p.Named("MedicalTraits.Code", t.Code, MedicalName(t.Code), false);
    else if (t.Code || t.Location || t.Detail)
      p.Add("medical entry past the count used");
  }
  // Height, hair and eyes are not defined for race 9 ("Other").
  const int some = c.Race == 9 ? 0 : 1;
  p.InRange("Height", c.Height, some, 255);
  p.InRange("Frame", c.Frame, 1, 5);
  p.InRange("Weight", c.Weight, some, 65535);
  p.InRange("Complexion", c.Complexion, 1, 4);
  p.InRange("HairColor", c.HairColor, some, 6);
  p.InRange("HairColor2", c.HairColor2, 0, 6);
  p.InRange("EyeColor", c.EyeColor, some, 7);
  // The sum of Roll, Modifier and Adjustment must fit a signed byte (-128..127), and the raw Roll
  // must lie in 3..18.
  for (int a = 1; a <= 14; ++a) {
    const TAttribute& t = c.Attribute(a);
    int v = t.Roll + t.Modifier + t.Adjustment;
    if (v < -128 || v > 127) p.Add("attribute " + std::to_string(a) + " does not fit");
    if (t.Roll < 3 || t.Roll > 18) p.Add("attribute " + std::to_string(a) + " roll outside 3..18");
  }
  p.InRange("Morality", c.Morality, 3, 18);
  p.InRange("PsycheTraitCount", c.PsycheTraitCount, 0, 5);
  for (int i = 0; i < 5; ++i) {
    const TPsycheTrait& t = c.PsycheTraits[i];
    if (i < c.PsycheTraitCount)
      p.Named("PsycheTraits.Code", t.Code, PsycheTraitName(t.Code), false);
    else if (t.Code || t.Severity)
      p.Add("psyche entry past the count used");
  }
  p.Named("Deity", c.Deity, DeityName(c.Deity), true);
  if (k.LockDeity && c.Deity != k.LockDeity) p.Add("deity lock not honoured");
  if (c.GuildIsOrder != 0) p.Add("GuildIsOrder set");
  if (c.Reserved301 != 0) p.Add("reserved byte 301 set");
  p.InRange("MilitiaDuty", c.MilitiaDuty, 0, 2);

  // Skills, spells, incantations.
  // Races 0 and 9 and a Human of a nation outside 1..9 have no native language.
  bool native = (c.Race >= 2 && c.Race <= 8) || (c.Race == 1 && c.Nation >= 1 && c.Nation <= 9);
  if (!native && c.PrimaryLanguage != 0) p.Add("a native language without one in the rules");
  // An add-on row may give the language a skill base of 0.
  bool addonLanguage = false;
  for (const addonrec& row : AddonRows)
    if (row.Category == 1 && row.Number == static_cast<uint16_t>(c.PrimaryLanguage))
      addonLanguage = true;
  // A native language must be a skill number in 101..250 and be known (non-zero SB), unless an
  // add-on row covers it.
  if (native && (c.PrimaryLanguage < 101 || c.PrimaryLanguage > 250 ||
                 (c.Skill(c.PrimaryLanguage).SkillBase == 0 && !addonLanguage)))
    p.Add("PrimaryLanguage = " + std::to_string(c.PrimaryLanguage) + " is not a known language");
  for (int n = 1; n <= kSkillCount; ++n) {
    const TSkillEntry& e = c.Skill(n);
    if (e.SkillBase == 0) {
      if (e.MasteryLevel || e.Add) p.Add("skill " + std::to_string(n) + " not known but filled");
    } else {
      if (SkillName(n).empty()) p.Add("skill " + std::to_string(n) + " known but has no name");
      // The mastery level of the rules (where it fits a byte): scripts and
      // native languages SB + OML, foreign languages SB x OML with the OML
      // byte then holding SB x OML - SB, every other skill SB x OML.
      int sum = e.SkillBase + e.OpeningMultiplier;
      int product = e.SkillBase * e.OpeningMultiplier;
      bool sound;
      // Worked cases with SB 12 and OML 4: skill 300 needs ML 16, skill 150 accepts 16 or 48, and
      // skill 400 needs 48. When the required value exceeds 255, as with SB 70 and OML 5 giving
      // 350, any ML passes.
      if (n >= 251 && n <= 350)
        sound = sum > 255 || e.MasteryLevel == sum;
      else if (n >= 101 && n <= 250)
        sound = sum > 255 || product > 255 || e.MasteryLevel == sum || e.MasteryLevel == product;
      else
        sound = product > 255 || e.MasteryLevel == product;
      if (!sound)
        p.Add("skill " + std::to_string(n) + " ML " + std::to_string(e.MasteryLevel) + " from SB " +
              std::to_string(e.SkillBase) + " and OML " + std::to_string(e.OpeningMultiplier));
    }
    // Add must be 0 for every skill, known or not.
    if (e.Add != 0) p.Add("skill " + std::to_string(n) + " has a bonus");
  }
  int spells = 0;
  for (int n = 1; n <= kSpellCount; ++n) {
    const TSpellEntry& e = c.Spell(n);
    // A picked spell whose skill base comes out 0 (the Focus spell at C = 1)
    // keeps its level and multiplier: the character lacks it all the same.
    if (e.SkillBase == 0) {
      if (e.MasteryLevel || e.Add) p.Add("spell " + std::to_string(n) + " not known but filled");
      continue;
    }
    ++spells;
    if (SpellName(n).empty()) p.Add("spell " + std::to_string(n) + " known but has no name");
    if (e.SkillBase * e.OpeningMultiplier <= 255 &&
        e.MasteryLevel != e.SkillBase * e.OpeningMultiplier)
      p.Add("spell " + std::to_string(n) + " ML is not SB x OML");
    // The Focus spell and 627 are opened whatever SpellLevel says.
    bool free = n == 627 || (n <= 600 && n % 100 == 29);
    p.InRange("spell Level", e.Level, 1, free ? 255 : o.SpellLevel);
    if (n == 602 && !o.EyeOfKemdal) p.Add("Eye of Kemdal opened though not allowed");
    if (n == 620 && !o.GateOfKemdal) p.Add("Gate of Kemdal opened though not allowed");
  }
  // Any known spell requires a primary convocation.
  if (spells > 0 && c.PrimaryConvocation == 0) p.Add("spells without a convocation");
  p.InRange("ChantryQuality", c.ChantryQuality, 0, 5);
  for (int n = 1; n <= kIncantationCount; ++n) {
    const TSpellEntry& e = c.Incantation(n);
    // An incantation whose circle equals the Ritual SB gets SB 0 and keeps
    // its circle: the priest lacks it.
    if (e.SkillBase == 0) {
      if (e.MasteryLevel || e.Add)
        p.Add("incantation " + std::to_string(n) + " not known but filled");
      continue;
    }
    if (IncantationName(static_cast<uint16_t>(n)).empty())
      p.Add("incantation " + std::to_string(n) + " known but has no name");
    // OML must be 4. ML = 4 x SB is checked only up to SB 63, since 4 x 63 = 252 stays within 255
    // and 4 x 64 = 256 does not.
    if (e.OpeningMultiplier != 4 || (e.SkillBase <= 63 && e.MasteryLevel != 4 * e.SkillBase))
      p.Add("incantation " + std::to_string(n) + " ML is not 4 x SB");
  }

  // Equipment.
  p.InRange("ArmourSize", c.ArmourSize, 1, 10);
  // Written as !(x > 0), so a NaN factor also fails.
  if (!(c.ArmourSizeFactor > 0.0)) p.Add("ArmourSizeFactor not positive");
  double weight = 0.0;
  double cost = 0.0;
  int previous = 0;
  // Slots must be in ascending piece order, with 255 marking an empty slot. Since 255 is the
  // largest value, every empty slot must come last. A repeated piece other than 255 counts as worn
  // twice.
  for (int i = 0; i < kArmourSlots; ++i) {
    const TArmourSlot& s = c.Armour[i];
    // The sums run in slot order and are compared with SameDouble, so the stored totals must match
    // exactly, not only within rounding.
    weight += s.Weight;
    cost += s.Cost;
    if (s.Piece < previous) p.Add("armour slots not sorted");
    if (s.Piece == previous && s.Piece != 255) p.Add("armour piece worn twice");
    previous = s.Piece;
    if (s.Piece == 255) {
      if (s.Quality || s.Coverage || s.Weight != 0.0 || s.Cost != 0.0)
        p.Add("empty armour slot filled");
      continue;
    }
    p.Named("armour Piece", s.Piece, ArmourPieceName(s.Piece), false);
    // Without random quality every piece must have quality exactly 12; with it, 8..16.
    if (o.RandomArmourQuality)
      p.InRange("armour Quality", s.Quality, 8, 16);
    else
      p.InRange("armour Quality", s.Quality, 12, 12);
    if (s.Coverage != PieceCoverage(s.Piece, 0)) p.Add("armour Coverage not the piece's");
  }
  if (!SameDouble(weight, c.ArmourWeight)) p.Add("ArmourWeight is not the sum of the slots");
  if (!SameDouble(cost, c.ArmourCost)) p.Add("ArmourCost is not the sum of the slots");
  {
    // Protection is recomputed on a copy, because c is const and the stored values are the ones
    // being tested.
    TCharacterRecord copy = c;
    ArmourLocationTotals(copy);
    if (std::memcmp(copy.Protection, c.Protection, sizeof c.Protection) != 0)
      p.Add("Protection is not the sum of the slots");
  }
  weight = 0.0;
  cost = 0.0;
  previous = 0;
  int weapons = 0;
  // Weapons follow the same ordering, empty-slot and sum rules as armour. Quality may differ from
  // the WeaponData base by up to 4 either way with random quality, and not at all without: base 12
  // allows 8..16.
  for (int i = 0; i < kWeaponSlots; ++i) {
    const TWeaponSlot& s = c.Weapons[i];
    weight += s.Weight;
    cost += s.Cost;
    if (s.Weapon < previous) p.Add("weapon slots not sorted");
    if (s.Weapon == previous && s.Weapon != 255) p.Add("weapon carried twice");
    previous = s.Weapon;
    if (s.Weapon == 255) {
      if (s.Quality || s.Weight != 0.0 || s.Cost != 0.0 || s.Attack || s.Defence || s.HandMode ||
          s.Blunt || s.Edge || s.Point)
        p.Add("empty weapon slot filled");
      continue;
    }
    ++weapons;
    p.Named("Weapon", s.Weapon, WeaponName(s.Weapon), false);
    TWeaponSlot base{};
    WeaponData(s.Weapon, base);
    int offset = s.Quality - base.Quality;
    if (offset < (o.RandomWeaponQuality ? -4 : 0) || offset > (o.RandomWeaponQuality ? 4 : 0))
      p.Add("weapon Quality off its base");
  }
  if (!SameDouble(weight, c.WeaponWeight)) p.Add("WeaponWeight is not the sum of the slots");
  if (!SameDouble(cost, c.WeaponCost)) p.Add("WeaponCost is not the sum of the slots");
  // The first OtherWeight entry must be named "Backpack (Total)".
  if (c.OtherWeight[0].Name.str() != "Backpack (Total)") p.Add("OtherWeight 1 not the backpack");
  for (const auto& e : c.Reserved16970)
    if (e.A || e.W || e.B || e.C) p.Add("reserved entries at 16970 set");
  if (c.Age <= 0) p.Add("Age = " + std::to_string(c.Age));
  // The record holds at most 255 characters of the add-on name, so the expected name is cut the
  // same way.
  std::string addon = k.AddonName.substr(0, 255);
  if (c.AddonFile.str() != addon) p.Add("AddonFile is not the add-on name");
  return p.list;
}

// Returns a copy with the creation and modification stamps zeroed, the bytes after each text's
// length zeroed and every reserved field cleared. Two records that differ only there then compare
// equal with memcmp and give the same digest. Any new stamp or reserved field must be cleared here
// too.
TCharacterRecord NormalisedRecord(const TCharacterRecord& c) {
  TCharacterRecord n = c;
  n.Created = 0;
  n.Modified = 0;
  // Zeroes the buffer from the text's length to its end; the length must not exceed the buffer
  // size.
  auto clearTail = [](auto& text) {
    std::size_t len = text.length();
    std::memset(text.data + len, 0, sizeof text.data - len);
  };
  clearTail(n.Name);
  clearTail(n.PlayerName);
  clearTail(n.BirthplaceDetail);
  clearTail(n.AddonFile);
  for (auto& e : n.OtherWeight) {
    clearTail(e.Name);
    e.Reserved31 = 0;
  }
  std::memset(n.Reserved4, 0, sizeof n.Reserved4);
  n.Reserved135 = n.Reserved145 = n.Reserved297 = n.Reserved303 = 0;
  n.Reserved15507 = n.Reserved15515 = 0;
  std::memset(n.Reserved15521, 0, sizeof n.Reserved15521);
  std::memset(n.Reserved17346, 0, sizeof n.Reserved17346);
  for (auto& s : n.Armour) std::memset(s.Reserved4, 0, sizeof s.Reserved4);
  for (auto& s : n.Weapons) {
    std::memset(s.Reserved2, 0, sizeof s.Reserved2);
    std::memset(s.Reserved22, 0, sizeof s.Reserved22);
  }
  for (auto& e : n.Reserved16970) e.Reserved = 0;
  return n;
}
