#include "generation/Generator.h"

#include <cstring>

#include "generation/Steps.h"
#include "model/AddonRows.h"
#include "model/DateTime.h"
#include "model/Messages.h"
#include "model/Random.h"
#include "model/Version.h"
#include "rules/FormulaExpansion.h"
#include "rules/RecordChecks.h"

void ClearCharacter(TCharacterRecord& rec) {
  std::memcpy(rec.GeneratedVersion, Version, 4);
  rec.Created = NowAsDateTime();
  rec.Modified = NowAsDateTime();
  rec.Name.len = 0;
  rec.PlayerName.len = 0;
  rec.BirthplaceDetail.len = 0;

  // Race .. PrimaryLanguage, except the string body of BirthplaceDetail and
  // the reserved bytes 135, 145, 297 and 303 (its length byte is 0 already).
  auto* bytes = reinterpret_cast<unsigned char*>(&rec);
  auto zero = [bytes](std::size_t from, std::size_t to) {
    std::memset(bytes + from, 0, to - from);
  };
  zero(offsetof(TCharacterRecord, Race), offsetof(TCharacterRecord, BirthplaceDetail));
  zero(offsetof(TCharacterRecord, Culture), 135);
  zero(136, 145);
  zero(146, 297);
  zero(298, 303);
  zero(304, offsetof(TCharacterRecord, Skills));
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
  // Every faulty formula the generation meets is shown once, at its end.
  TFormulaErrorScope formulaErrors;
  // The scratch record takes from rec only what step 0 keeps: everything
  // but the skill, spell and incantation slots, which it zeroes.
  static TCharacterRecord scratchRecord;
  TCharacterRecord& scratch = scratchRecord;
  {
    const auto* from = reinterpret_cast<const unsigned char*>(&rec);
    auto* to = reinterpret_cast<unsigned char*>(&scratch);
    const std::size_t slots = offsetof(TCharacterRecord, Skills);
    const std::size_t afterSlots = offsetof(TCharacterRecord, ChantryQuality);
    std::memcpy(to, from, slots);
    std::memcpy(to + afterSlots, from + afterSlots, sizeof(TCharacterRecord) - afterSlots);
  }
  TGenerationState s(scratch);
  s.AddonFileName = addOnFileName;

  // Step 0 (the slots are zeroed here as well).
  ClearCharacter(scratch);

  for (TGenerationStep step : kGenerationSteps) step(s);

  // Step 41.
  scratch.AddonFile.set(addOnFileName);

  rec = scratch;
}

void WarmUpGenerator() {
  const uint32_t savedState = RandomState;
  MessageSink* savedSink = SetMessageSink(nullptr);
  static TCharacterRecord scratch;
  scratch = CurrentCharacter;  // the caller's settings of the current character
  try {
    GenerateInto(scratch, "");
  } catch (...) {
    // Class limits no occupation meets and the like: the real generation
    // will tell the user.
  }
  SetMessageSink(savedSink);
  RandomState = savedState;
}

void GenerateCharacter(const std::string& addOnFileName) {
  GenerateInto(CurrentCharacter, addOnFileName);
}
