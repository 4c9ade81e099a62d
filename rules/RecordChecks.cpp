/*
 * Lists the coded fields of a character record whose value its lookup table does not know, and the
 * attributes whose sum leaves the signed-byte range. Each field becomes a TCheck of display name,
 * value and known flag, and Collect keeps the set values that are not known. The lock fields go
 * through one shared helper, so the full check and the lock check judge race, sex, culture,
 * occupation, class, locale and deity alike. FieldListText joins the results into one line.
 */
#include "rules/RecordChecks.h"

#include "rules/BodyTables.h"
#include "rules/Convocations.h"
#include "rules/FamilyTables.h"
#include "rules/FixedTexts.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

namespace {

// A code is known when its name lookup gives a text; the lookups are the
// tables the display and the exports read.
bool Named(const std::string& name) { return !name.empty(); }

// Social class codes are judged by range, 0 to 6, not by a text lookup.
bool KnownSocialClass(long v) { return v >= 0 && v <= 6; }
bool KnownLocale(long v) { return Named(UrbanRuralText(static_cast<int>(v))); }
// The range test comes before the cast so that, e.g., 258 is listed instead of narrowing to 2 and
// being looked up as a known convocation.
bool KnownConvocation(long v) { return v >= 0 && v <= 255 && Named(ConvocationName(static_cast<uint8_t>(v))); }

// The known flag is worked out where the list is built, before Collect sees the value, so every
// lookup runs even for a field holding 0.
struct TCheck {
  const char* field;
  long value;
  bool known;
};

void Collect(std::initializer_list<TCheck> checks, std::vector<TFieldOutsideTable>& out) {
  // A value of 0 is skipped before known is read, so an unset field is never listed, whatever its
  // lookup makes of 0.
  for (const TCheck& k : checks)
    if (k.value != 0 && !k.known) out.push_back({k.field, k.value});
}

// The lock fields, shared by both checks (the record's own occupation is
// one of them).
void CheckLockFields(const TCharacterRecord& c, std::vector<TFieldOutsideTable>& out) {
  Collect({{"Race", c.Race, Named(RaceName(c.Race))},
           {"Sex", c.Sex, Named(SexName(c.Sex))},
           {"Culture", c.Culture, Named(CultureName(c.Culture))},
           {"Occupation", c.Occupation, IsOccupationCode(c.Occupation)},
           {"Social class roll", c.SocialClassRoll, KnownSocialClass(c.SocialClassRoll)},
           {"Locale", c.Locale, KnownLocale(c.Locale)},
           {"Deity", c.Deity, Named(DeityName(c.Deity))}},
          out);
}

}  // namespace

std::vector<TFieldOutsideTable> FieldsOutsideTables(const TCharacterRecord& c) {
  std::vector<TFieldOutsideTable> out;
  // The editions are bounded only from above: an Edition of 4 or more, or a Spell edition of 3 or
  // more, is listed.
  Collect({{"Edition", c.Edition, c.Edition <= 3},
           {"Spell edition", c.SpellEdition, c.SpellEdition <= 2}},
          out);
  // The lock fields are listed after the editions and before the remaining fields.
  CheckLockFields(c, out);
  Collect(
      {{"Sexuality", c.Sexuality, Named(SexualityName(c.Sexuality, 1))},
       {"Nation", c.Nation, Named(NationName(c.Nation))},
       {"Birthplace", c.Birthplace, Named(BirthplaceName(c.Birthplace))},
       {"Birth day", c.BirthDay, c.BirthDay <= 30},
       {"Birth month", c.BirthMonth, Named(MonthName(c.BirthMonth))},
       {"Sunsign", c.Sunsign, c.Sunsign <= 12},
       {"Cusp sunsign", c.CuspSunsign, c.CuspSunsign <= 12},
       {"Primary convocation", c.PrimaryConvocation, KnownConvocation(c.PrimaryConvocation)},
       {"Biological parent convocation", c.BiologicalParentConvocation,
        KnownConvocation(c.BiologicalParentConvocation)},
       {"Parent convocation", c.ParentConvocation, KnownConvocation(c.ParentConvocation)},
       {"Biological parent occupation", c.BiologicalParentOccupation,
        IsOccupationCode(c.BiologicalParentOccupation)},
       {"Biological parent class", c.BiologicalParentClass,
        KnownSocialClass(c.BiologicalParentClass)},
       {"Biological parent locale", c.BiologicalParentLocale, KnownLocale(c.BiologicalParentLocale)},
       {"Parent occupation", c.ParentOccupation, IsOccupationCode(c.ParentOccupation)},
       {"Parent class", c.ParentClass, KnownSocialClass(c.ParentClass)},
       {"Parent locale", c.ParentLocale, KnownLocale(c.ParentLocale)},
       {"Social class", c.SocialClass, KnownSocialClass(c.SocialClass)},
       {"Birth status", c.BirthStatus, Named(BirthStatusName(c.BirthStatus))},
       {"Offspring", c.Offspring, Named(SiblingRankName(c.Offspring))},
       {"Estrangement", c.Estrangement, Named(EstrangementName(c.Estrangement))},
       {"Clanhead", c.Clanhead, ClanheadName(c.Clanhead) != "error!"},
       {"Medical trait count", c.MedicalTraitCount, c.MedicalTraitCount <= 5},
       {"Frame", c.Frame, Named(FrameName(c.Frame))},
       {"Complexion", c.Complexion, Named(ComplexionName(c.Complexion))},
       {"Hair color", c.HairColor, Named(HairColourName(c.HairColor))},
       {"Second hair color", c.HairColor2, Named(HairColourName(c.HairColor2))},
       {"Eye color", c.EyeColor, Named(EyeColourName(c.EyeColor))},
       {"Morality", c.Morality, Named(MoralityName(c.Morality))},
       {"Psyche trait count", c.PsycheTraitCount, c.PsycheTraitCount <= 5},
       {"Militia duty", c.MilitiaDuty, Named(MilitiaDutyTexts[c.MilitiaDuty])},
       {"Chantry quality", c.ChantryQuality, c.ChantryQuality <= 5}},
      out);
  // Display names of attributes 1 to 14, indexed by attribute number minus one.
  static const char* const kAttributeNames[14] = {
      "Comeliness", "Strength", "Endurance", "Dexterity", "Agility", "Speed",        "Eyesight",
      "Hearing",    "Smell & Taste", "Touch", "Voice",   "Intelligence", "Aura", "Will"};
  for (int k = 1; k <= 14; ++k) {
    const TAttribute& a = c.Attribute(k);
    // Summed in long, so e.g. Roll 100, Modifier 20 and Adjustment 10 give 130, which is listed
    // with that value.
    const long sum = long{a.Roll} + a.Modifier + a.Adjustment;
    if (sum < -128 || sum > 127) out.push_back({kAttributeNames[k - 1], sum});
  }
  return out;
}

std::vector<TFieldOutsideTable> LocksOutsideTables(const TCharacterRecord& lock) {
  std::vector<TFieldOutsideTable> out;
  CheckLockFields(lock, out);
  return out;
}

std::string FieldListText(const std::vector<TFieldOutsideTable>& fields) {
  std::string text;
  for (const TFieldOutsideTable& f : fields)
    text += (text.empty() ? "" : ", ") + f.Field + " " + std::to_string(f.Value);
  return text;
}
