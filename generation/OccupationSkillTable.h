// The occupation skill table: per occupation code, the skills that the
// parent's trade (step 32) and the character's own trade (step 33) open.
//
// The rows are held as text in a small action language, side by side for both
// steps ("420 1/2": step 32 opens skill 420 at 1, step 33 at 2; "-" means the
// step does not take the action). The text is parsed once into actions, and
// RunOccupationSkillRow carries them out from left to right for one step.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TGenerationState;

// Which of the two steps a row is run for.
enum class TOccStep : uint8_t { Parent = 0, Own = 1 };

// The multiplier an action opens its skill at, for one step.
enum class TOccMultKind : uint8_t {
  None,         // "-": the step does not take the action
  Fixed,        // a number
  Kin,          // "kin": LanguageKinship of the native language and the language
  SkillMult,    // "mult": the SkillMultiplier of the skill
  Weapon,       // "m": the WeaponSkillMultiplier of the weapon skill
  WeaponPlus1,  // "m+1"
};

struct TOccMult {
  TOccMultKind Kind = TOccMultKind::None;
  uint8_t Value = 0;  // for Fixed
};

enum class TOccActionKind : uint8_t {
  Skill,       // a skill number
  Acting,      // 351 or 51 by edition
  Seamanship,  // 6 or 411 by edition
  Farm,
  Animal,
  Instrument,
  Script,      // the native script
  AnyScript,   // any new script
  Lang,        // a new foreign language
  ItsScript,   // the script of the last language drawn in the step
  WeaponPick,  // wc, wv, wc+, wv+, w4, w6, w8
  Table,       // Tc=s/n: direct entry into the weapon pick table
  D100,        // d100{lo-hi: ...; ...}
  If,          // if condition {...}
  OneOf,       // one of {list}: {code: ...; ...}
  ThreeOf,     // three of {list} mult
  By,          // by convocation / by Deity {value: ...; ...}
};

enum class TOccCondition : uint8_t { CultureIsNot, SkillKnown, DeityBetween, SexIs };
enum class TOccSelector : uint8_t { Convocation, Deity };

struct TOccAction;

// One arm of a d100, one of, by or if: the keys (or the band Low..High) that
// select it and its actions.
struct TOccArm {
  std::vector<uint16_t> Keys;
  uint16_t Low = 0, High = 0;
  std::vector<TOccAction> Actions;
};

struct TOccAction {
  TOccActionKind Kind = TOccActionKind::Skill;
  uint16_t Skill = 0;
  TOccMult Mult[2];  // by TOccStep
  // Weapon picks: the class routine and whether step 32 picks for the
  // character as well ("+"); a fixed class 4, 6 or 8 (0 = drawn).
  bool Vetoed = false;
  bool Plus = false;
  uint8_t FixedClass = 0;
  // Table entries: the class, the skills, the count per step and the steps
  // that make the entry.
  uint8_t WeaponClass = 0;
  std::vector<uint16_t> Skills;
  uint16_t Count[2] = {0, 0};
  bool InStep[2] = {true, true};
  // Conditions (If) and selectors (By).
  TOccCondition Condition = TOccCondition::CultureIsNot;
  uint16_t A = 0, B = 0;
  TOccSelector Selector = TOccSelector::Convocation;
  // Candidate list (OneOf, ThreeOf) and arms (D100, If, OneOf, By).
  std::vector<uint16_t> List;
  std::vector<TOccArm> Arms;

  bool TakenIn(TOccStep step) const;
};

using TOccActions = std::vector<TOccAction>;

// A row text that does not follow the action language (a fault of the table).
class TOccTableError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Parses one row text; throws TOccTableError on a malformed text.
TOccActions ParseOccupationActions(const std::string& text);

// The code whose written row a code uses (codes 250..289 and a few others
// repeat a row); the code itself when it has a row of its own, 0 when none.
int OccupationSkillRowSource(int code);
// The parsed row of a code for a step, or nullptr when the step has no row
// for it (step 32 knows codes up to 287, step 33 up to 289).
const TOccActions* OccupationSkillRow(int code, TOccStep step);
// Every code with a row, ascending (written rows and repeated ones).
std::vector<int> OccupationSkillCodes();
// The row text of a code with a written row ("" otherwise).
std::string OccupationSkillRowText(int code);

// Carries out the row of the step's occupation code (ParentOccupation for
// step 32, Occupation for step 33) on s.c with the step's working sets.
void RunOccupationSkillRow(TGenerationState& s, TOccStep step);
