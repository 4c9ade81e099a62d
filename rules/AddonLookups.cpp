/*
 * Builds a table's lookups once and attaches them to the table with SetLookups. The lookups hold
 * each code's weapon values, piece weight and piece cost, the material protection read from the
 * last category-3 row, and the runs of skill rows. Each value is read through Note, which records
 * a throwing row as Fails instead of raising the error. The callers of the lookups then read the
 * rows again when they need the error.
 */
#include "rules/AddonLookups.h"

#include <memory>

#include "model/TextUtils.h"

namespace {

// Skills run 0..800, so SkillRunStart gets 802 entries and SkillRunStart[s + 1] exists for skill
// 800.
constexpr int kHighestAddonSkill = 800;

// The row's value read with `read`, or Fails when reading throws.
template <typename T, typename Read>
void Note(TAddonValue<T>& known, const addonrec& row, Read read) {
  // After a failure, later rows of the code are not read, and Fails alone decides what callers do.
  if (known.Fails) return;
  try {
    known.Value = read(row);
    known.Found = true;
  } catch (...) {
    known.Fails = true;
  }
}

void BuildSkillRuns(const addontab& rows, TAddonLookups& lookups) {
  lookups.SkillRunStart.assign(kHighestAddonSkill + 2, 0);
  for (int skill = 0; skill <= kHighestAddonSkill; ++skill) {
    lookups.SkillRunStart[skill] = static_cast<uint32_t>(lookups.SkillRuns.size());
    addontab::TRowList list = rows.RowsOf(1, static_cast<uint16_t>(skill));
    const auto count = static_cast<uint32_t>(list.end() - list.begin());
    for (uint32_t k = 0; k < count;) {
      const addonrec& first = rows[list.First[k]];
      uint32_t n = 1;
      // A row with an empty Col5 always forms a run of one.
      if (!first.Col5().empty())
        while (k + n < count && rows[list.First[k + n]].Col5() == first.Col5() &&
               rows[list.First[k + n]].Col6() == first.Col6())
          ++n;
      // k is a position in the skill's row list, not a row index of the table.
      lookups.SkillRuns.push_back({k, n});
      k += n;
    }
  }
  lookups.SkillRunStart[kHighestAddonSkill + 1] = static_cast<uint32_t>(lookups.SkillRuns.size());
}

}  // namespace

void BuildAddonLookups(const addontab& rows) {
  // The lookups are not built twice, and an empty table gets none.
  if (rows.empty() || rows.Lookups()) return;
  rows.BuildIndex();
  auto lookups = std::make_shared<TAddonLookups>();
  const char separator = FieldSeparator;  // the readers split at ','
  for (int code = 0; code < kAddonCodes; ++code) {
    for (uint32_t i : rows.RowsOf(2, static_cast<uint16_t>(code)))
      Note(lookups->Weapons[code], rows[i], [](const addonrec& row) {
        TAddonWeaponValues v;
        ReadAddonWeaponRow(row, v);
        return v;
      });
    for (uint32_t i : rows.RowsOf(4, static_cast<uint16_t>(code))) {
      Note(lookups->PieceWeights[code], rows[i], ReadAddonPieceWeight);
      Note(lookups->PieceCosts[code], rows[i], ReadAddonPieceCost);
    }
  }
  if (const addonrec* last = rows.LastOfCategory(3))
    for (int g = 1; g <= kArmourMaterials; ++g)
      Note(lookups->Materials[g], *last,
           [g](const addonrec& row) { return ReadMaterialProtection(row, g); });
  BuildSkillRuns(rows, *lookups);
  FieldSeparator = separator;
  rows.SetLookups(std::move(lookups));
}

const TAddonLookups& BuildOrEmptyAddonLookups(const addontab& rows) {
  // Every entry of SkillRunStart is zero, so each skill of an empty table has an empty run range.
  static const TAddonLookups kNone = [] {
    TAddonLookups none;
    none.SkillRunStart.assign(kHighestAddonSkill + 2, 0);
    return none;
  }();
  if (rows.empty()) return kNone;
  BuildAddonLookups(rows);
  return *rows.Lookups();
}
