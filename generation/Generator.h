// The one generation routine: rolls a whole character in a fixed order of
// steps, honouring the lock record and the options.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"
#include "rules/SkillPickers.h"

// Working state of one generation. Index 0 of the paired sets serves the
// parent's occupation skills (step 32), index 1 the own occupation (step 33).
struct TGenerationState {
  explicit TGenerationState(TCharacterRecord& rec) : c(rec) {}
  TCharacterRecord& c;  // the record being generated
  std::string AddonFileName;
  std::string GeneratedName;
  std::array<TWeaponPickTable, 2> WeaponPickTable{};
  std::array<TTakenSkillFlags, 2> TakenSkillFlags{};            // skills 354..380
  std::array<TTakenInstrumentFlags, 2> TakenInstrumentFlags{};  // skills 56..69
  std::array<uint8_t, 5> ClanheadChain{};
  std::array<uint8_t, 3> MedicalWork{};
  std::vector<uint16_t> Candidates;
};

// Generation that cannot go on for a reason the user can mend (for example
// class limits no occupation satisfies). The message is for the user.
class GenerationError : public std::runtime_error {
 public:
  explicit GenerationError(const std::string& what) : std::runtime_error(what) {}
};

// Resets a record to an empty character stamped with the running version and
// the current date-time; the caller's four settings survive.
void ClearCharacter(TCharacterRecord& rec);
// Makes list an exact copy of values (at most 256 codes).
void SetCandidateList(std::initializer_list<uint16_t> values, std::vector<uint16_t>& list);
void SetCandidateList(const std::vector<uint16_t>& values, std::vector<uint16_t>& list);
// The code at index RandomBelow(length) of the list.
uint16_t DrawCandidate(const std::vector<uint16_t>& list);

// Generates one character into CurrentCharacter. The record is built in a
// scratch copy and becomes current only when every step succeeded; on an
// error CurrentCharacter is left as it was and the error is passed on.
void GenerateCharacter(const std::string& addOnFileName);
// The same on a record of the caller's (tests, benchmarks).
void GenerateInto(TCharacterRecord& rec, const std::string& addOnFileName);

// Runs one generation into a scratch record and forgets it, so that the
// user's first character is made as fast as the later ones (the code and the
// tables it reaches are then at hand). Changes nothing a generation depends
// on: the random state is put back, the current character is not touched,
// nothing is shown and every error is dropped. Start-up calls it once the
// name fragments are loaded.
void WarmUpGenerator();
