#include "generation/Generator.h"

#include <cstring>

#include "generation/Steps.h"
#include "model/AddonRows.h"
#include "model/DateTime.h"
#include "model/Random.h"
#include "model/Version.h"
#include "rules/RecordChecks.h"

void ClearCharacter(TCharacterRecord& rec) {
  std::memcpy(rec.GeneratedVersion, Version, 4);
  rec.Created = NowAsDateTime();
  rec.Modified = NowAsDateTime();
  rec.Name.len = 0;
  rec.PlayerName.len = 0;
  rec.BirthplaceDetail.len = 0;

  // Race .. PrimaryLanguage, except the string bodies and reserved 135, 145, 297, 303.
  auto* bytes = reinterpret_cast<unsigned char*>(&rec);
  const std::size_t detailBody = offsetof(TCharacterRecord, BirthplaceDetail) + 1;
  for (std::size_t off = offsetof(TCharacterRecord, Race); off < offsetof(TCharacterRecord, Skills);
       ++off) {
    if (off >= offsetof(TCharacterRecord, BirthplaceDetail) && off < detailBody + 30) continue;
    if (off == 135 || off == 145 || off == 297 || off == 303) continue;
    bytes[off] = 0;
  }
  std::memset(rec.Skills, 0, sizeof rec.Skills);
  std::memset(rec.Spells, 0, sizeof rec.Spells);
  std::memset(rec.Incantations, 0, sizeof rec.Incantations);
  rec.ChantryQuality = 0;
  rec.Age = 0;
  rec.Mobility = 0;
  rec.Dodge = 0;
  rec.Initiative = 0;
  rec.FatigueRate = 0;
  rec.FPRecovery = 0;
  rec.Endurance = 0;
  ClearArmour(rec);
  ClearWeapons(rec);
  ClearOtherEquipment(rec);
  // A character that gets no weapons or armour must not keep the previous
  // character's totals.
  rec.WeaponCost = 0.0;
  rec.Load = 0.0;
  rec.Encumbrance = 0;
  for (auto& e : rec.Reserved16970) {
    e.A = 0;
    e.W = 0;
    e.B = 0;
    e.C = 0;
  }
  std::memset(&rec.AddonFile, 0x20, sizeof rec.AddonFile);
  rec.AddonFile.len = 0;
}

void SetCandidateList(std::initializer_list<uint16_t> values, std::vector<uint16_t>& list) {
  check_range<std::size_t>(values.size(), 0, 256, "candidate list");
  list.assign(values.begin(), values.end());
}

void SetCandidateList(const std::vector<uint16_t>& values, std::vector<uint16_t>& list) {
  check_range<std::size_t>(values.size(), 0, 256, "candidate list");
  list = values;
}

uint16_t DrawCandidate(const std::vector<uint16_t>& list) {
  uint32_t index = RandomBelow(static_cast<uint32_t>(list.size()));
  if (index >= list.size()) throw RangeError("Range check error: empty candidate list");
  return list[index];
}

void GenerateInto(TCharacterRecord& rec, const std::string& addOnFileName) {
  // A lock outside its table would make a broken character; nothing is drawn.
  if (const auto outside = LocksOutsideTables(LockRecord); !outside.empty())
    throw GenerationError("A lock holds a value outside its table: " + FieldListText(outside) +
                          ".\nClear the locks and generate again.");
  // Nothing in a generation changes the add-on rows, so the rule lookups may
  // use an index over them for its whole length.
  TAddonIndexScope addonIndex;
  TCharacterRecord scratch = rec;
  TGenerationState s(scratch);
  s.AddonFileName = addOnFileName;

  // Step 0.
  ClearCharacter(scratch);

  for (TGenerationStep step : kGenerationSteps) step(s);

  // Step 41.
  scratch.AddonFile.set(addOnFileName);

  rec = scratch;
}

void GenerateCharacter(const std::string& addOnFileName) {
  GenerateInto(CurrentCharacter, addOnFileName);
}
