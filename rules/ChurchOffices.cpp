/*
 * Turns a character record's deity, occupation and skill mastery levels into church values: the
 * circle and office text for priests, the deity's language, script and temple-tongue skill numbers
 * and funeral custom, and the sermon and counseling sums. The per-deity values come from one fixed
 * table indexed by deity, and every read of that table goes through ChurchOf, so all of these
 * functions handle out-of-range deity codes the same way.
 */
#include "rules/ChurchOffices.h"

#include "model/TextUtils.h"

namespace {

// Occupation and skill numbers as the character record stores them; only ChurchCircleName looks at
// the occupation.
constexpr int16_t kPriestOccupation = 76;
constexpr int kOratorySkill = 71;
constexpr int kRhetoricSkill = 72;
constexpr int kRitualSkill = 74;

// One row per deity: three skill numbers, each 0 where the faith has none, and the funeral text
// returned exactly as written.
struct TChurch {
  uint16_t Language;
  uint16_t Script;
  uint16_t TempleTongue;
  const char* FuneralRites;
};

// Index = deity 0..30.
constexpr TChurch kChurches[31] = {
    {0, 0, 0, ""},                             // no deity
    {103, 273, 125, "Cremation"},              // Agrik
    {116, 273, 0, "Mummification/Cremation"},  // Halea
    {118, 259, 112, "Vary/Burial"},            // Ilvir
    {108, 259, 0, "Burial"},                   // Larani
    {120, 264, 120, "Entombed"},               // Morgath
    {106, 263, 0, "Vary/Cremation"},           // Naveh
    {108, 259, 0, "Burial"},                   // Peoni
    {113, 266, 0, "Cremation/Burial"},         // Sarajin
    {102, 270, 0, "Cremation/Burial"},         // Save-K'nor
    {124, 267, 0, "Cremation/Burial"},         // Siem
    {0, 0, 0, ""},                             // Nature/Spirit gods
    {0, 0, 0, "Vary/Cannibalism"},             // Gargun gods
    {0, 0, 0, "Sea Burial"},                   // Manaclir
    {0, 0, 0, "Vary/Burial"},                  // K'orr
    {0, 0, 0, "Sea Burial/Burial"},            // Kualthurlu
    {0, 0, 0, "Burial"},                       // Kemlar (Kubora)
    {0, 0, 0, "Burial/Cannibalism"},           // Oyinath
    {0, 0, 0, "Burial"},                       // 18
    {0, 0, 0, "Burial"},                       // 19
    {0, 0, 0, "Burial"},                       // 20
    {0, 0, 0, "Burial"},                       // 21
    {0, 0, 0, "Burial"},                       // 22
    {0, 0, 0, "Burial"},                       // 23
    {0, 0, 0, "Burial"},                       // 24
    {0, 0, 0, "Burial"},                       // 25
    {0, 0, 0, "Burial"},                       // 26
    {0, 0, 0, "Cremation/Burial"},             // Animist Chelni
    {0, 0, 0, "Burial"},                       // 28
    {0, 0, 0, "Burial"},                       // 29
    {0, 0, 0, "Burial"},                       // 30
};

// The deity's row; deity codes above 30 (a crafted file) count as none.
const TChurch& ChurchOf(const TCharacterRecord& c) {
  // Row 0 holds zeros and an empty text, so an out-of-range code gives 0 for every skill and ""
  // for the rites.
  return c.Deity <= 30 ? kChurches[c.Deity] : kChurches[0];
}

// The Ritual mastery level passed through TruncTenth; SermonValue and CounselingValue each add it
// to a second mastery level.
uint8_t RitualSI(const TCharacterRecord& c) {
  return TruncTenth(c.Skill(kRitualSkill).MasteryLevel);
}

}  // namespace

std::string ChurchCircleName(const TCharacterRecord& c) {
  // Deities 11 to 30 have table rows but no circles. The deity test comes before the occupation
  // test, so a non-priest of such a deity still gets "Not Available".
  if (c.Deity == 0 || c.Deity > 10) return "Not Available";
  if (c.Occupation != kPriestOccupation) return "Laity";
  const uint8_t ml = c.Skill(kRitualSkill).MasteryLevel;
  if (ml == 0) return "";
  if (ml <= 20) return "I - Laity, Layman";
  if (ml <= 50) return "II - Acolyte, Lay Grandmaster";
  if (ml <= 70) return "III - Priest";
  if (ml <= 85) return "IV - High Priest, Abbot";
  if (ml <= 95) return "V - Bishop, Archbishop";
  if (ml <= 105) return "VI - Primate, Cardinal";
  if (ml <= 200) return "VII - Pontiff";
  return "";
}

uint16_t ChurchLanguageSkill(const TCharacterRecord& c) { return ChurchOf(c).Language; }

uint16_t ChurchScriptSkill(const TCharacterRecord& c) { return ChurchOf(c).Script; }

uint16_t TempleTongueSkill(const TCharacterRecord& c) { return ChurchOf(c).TempleTongue; }

uint16_t SermonValue(const TCharacterRecord& c) {
  return static_cast<uint16_t>(RitualSI(c) + c.Skill(kOratorySkill).MasteryLevel);
}

// Same sum as SermonValue with the Rhetoric level in place of Oratory; neither function checks
// occupation or deity.
uint16_t CounselingValue(const TCharacterRecord& c) {
  return static_cast<uint16_t>(RitualSI(c) + c.Skill(kRhetoricSkill).MasteryLevel);
}

std::string FuneralRitesName(const TCharacterRecord& c) { return ChurchOf(c).FuneralRites; }
