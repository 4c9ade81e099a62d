// What the add-on lookups make of a whole table, built once per table (the
// reader builds it when it reads the file; rows made otherwise on first use)
// and dropped with any change of the rows: the results that do not depend on
// the character, and for skill rows the rows that can still change the skill
// base.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "rules/Armour.h"
#include "rules/Weapons.h"

struct TSlotFormula;    // rules/CalcExpress.h
struct TSkillRowForms;  // rules/SkillRowForms.cpp

// Weapon and armour piece codes the table covers (their byte codes).
constexpr int kAddonCodes = 256;

// One looked-up value of a code: whether a row gives it and the last such
// row's value. Fails: a row of the code does not read; the lookup then reads
// the rows in file order, which raises that row's error.
template <typename T>
struct TAddonValue {
  bool Found = false;
  bool Fails = false;
  T Value{};
};

struct TAddonLookups {
  std::array<TAddonValue<TAddonWeaponValues>, kAddonCodes> Weapons;
  std::array<TAddonValue<double>, kAddonCodes> PieceWeights;
  std::array<TAddonValue<uint16_t>, kAddonCodes> PieceCosts;
  // The protection of material groups 1..8 in the last category-3 row.
  std::array<TAddonValue<TLocationProtection>, kArmourMaterials + 1> Materials;

  // The rows of each skill 0..800 in runs: a run is a row and the rows right
  // after it (in the skill's row list) with the same Col5 and Col6. A row
  // whose Col5 formula gives a skill base sets it whatever it was, so when
  // the first row of a run gave one, the others give the same base and can
  // raise nothing: they need not be evaluated.
  struct TRun {
    uint32_t Offset = 0;  // of the first row in the skill's row list
    uint32_t Count = 0;
  };
  std::vector<uint32_t> SkillRunStart;  // runs of skill s: SkillRunStart[s] .. [s + 1]
  std::vector<TRun> SkillRuns;

  // For a character whose values of the names in Names (bit k: name k of
  // the skill formulas) lie in the ranges the skill rows were checked
  // against: per skill the first row (offset in its row list) that can
  // change the result. Every row before it neither fails nor throws for such
  // a character, and that row always sets the skill base, so the rows before
  // it are overridden. Worked out for a skill when it is first asked for
  // (Known), for the decimal separator SkillFirstSeparator (0: not yet).
  //
  // When the rows of a skill come down to its last row (it is the first row
  // that counts, or the skill's only row) and that row's Col5 is one formula
  // and its Col6 (if any) reads cleanly, what applying that row takes:
  // LastFormula parsed for values of 0 and more, the names it reads, and the
  // sunsign items. Applying the row this way gives what applying it as
  // written gives, or gives up (a value below 0 or a failure) and leaves the
  // rows to be applied as written.
  struct TSunsignBonus {
    int16_t Sign = -1;  // -1: no sunsign (a number beyond a byte)
    int8_t Bonus = 0;
  };
  static constexpr int kMostPlannedSunsigns = 12;
  struct TFirstRow {
    bool Known = false;
    uint32_t Row = 0;
    uint32_t Names = 0;
    std::shared_ptr<const TSlotFormula> LastFormula;  // null: no such last row
    uint32_t LastNames = 0;
    int8_t SunsignCount = -1;  // -1: the row has no Col6
    std::array<TSunsignBonus, kMostPlannedSunsigns> Sunsigns{};
  };
  mutable char SkillFirstSeparator = 0;
  mutable std::vector<TFirstRow> SkillFirstRow;

  // The skill rows applied so far, each parsed once into a compact form
  // (its formula's program and its sunsign list), for the decimal separator
  // it was made with; made again when that changes.
  mutable std::shared_ptr<TSkillRowForms> SkillRowForms;
};

// The lookups of a table (an empty set for no rows), built on first use.
// They stay as long as that copy of the table is not changed (see addontab).
const TAddonLookups& BuildOrEmptyAddonLookups(const addontab& rows);  // the slow way
inline const TAddonLookups& AddonLookupsOf(const addontab& rows) {
  if (!rows.empty())
    if (const auto& built = rows.Lookups()) return *built;
  return BuildOrEmptyAddonLookups(rows);
}
// The lookups of AddonRows.
inline const TAddonLookups& AddonLookups() { return AddonLookupsOf(AddonRows); }
// Builds the lookups of a table now, unless it has them.
void BuildAddonLookups(const addontab& rows);
