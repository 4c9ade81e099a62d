// The 76 ready-made armour sets (set 0 "Clear All Armour" has no pieces).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

constexpr int kArmourSetCount = 76;

// The names in set order (index = set number).
std::vector<std::string> ArmourSetNames();
// The piece codes of set 0..75 in the order they are put on; RangeError for
// any other set.
std::vector<uint8_t> ArmourSetPieces(int set);
// Adds the pieces of set 0..75 on top of what is worn (through PieceList and
// AddArmourPieces, as AddArmourPiece would one by one); set 0 adds nothing
// and recalculates nothing. RangeError for any other set.
void ApplyArmourSet(int set, TCharacterRecord& rec);
