/*
 * Holds the ready-made armour sets as a fixed table indexed by set number, and hands out their
 * names or piece codes or applies one to a character. Applying copies the chosen set into the
 * shared PieceList through SetByteList, then hands that list to AddArmourPieces, so the rules in
 * rules/Armour.h decide slot placement, quality draws and recalculation. The set number is checked
 * before PieceList is written, so a set out of range leaves PieceList and the record untouched.
 */
#include "rules/ArmourSets.h"

#include "rules/Armour.h"
#include "model/Errors.h"

namespace {

// One row: a name with static storage and the piece codes in the order AddArmourPiece receives
// them; an empty list, as in set 0, adds nothing.
struct TArmourSet {
  const char* Name;
  std::vector<uint8_t> Pieces;
};

// The row index is the set number, so the row count must stay equal to kArmourSetCount, the bound
// ArmourSetPieces checks against. Codes lie in 1..63 and no row lists more than 20, the number of
// slots; a piece already worn, or one beyond the free slots, is skipped by AddArmourPiece without
// notice.
const std::vector<TArmourSet> kSets = {
    {"Clear All Armour", {}},
    {"Cloth 1", {4, 7, 21}},
    {"Cloth 2", {4, 7, 22}},
    {"Cloth 3", {1, 4, 7, 21}},
    {"Cloth 4", {2, 4, 7, 21}},
    {"Cloth 5", {2, 4, 7, 22}},
    {"Cloth 6", {2, 6, 7, 21}},
    {"Cloth 7", {6, 7, 21}},
    {"Cloth 8", {4, 5, 7, 22}},
    {"Cloth/Leather 1", {7, 17, 22}},
    {"Cloth/Leather 2", {2, 7, 17, 22}},
    {"Cloth/Leather 3", {1, 7, 17, 22}},
    {"Cloth/Leather 4", {7, 14, 17, 22}},
    {"Cloth/Leather 5", {7, 17, 22, 25}},
    {"Cloth/Ring 1", {4, 7, 22, 38}},
    {"Cloth/Ring 2", {4, 7, 22, 25, 38}},
    {"Cloth/Ring 3", {4, 7, 22, 25, 39}},
    {"Cloth/Ring 4", {4, 7, 22, 34, 39}},
    {"Cloth/Ring 5", {4, 7, 22, 38, 53}},
    {"Leather 1", {17, 20, 22}},
    {"Leather 2", {15, 17, 20, 22}},
    {"Leather 3", {14, 17, 20, 22}},
    {"Leather 4", {17, 20, 22, 25}},
    {"Leather/Kurbul 1", {17, 20, 22, 26, 31}},
    {"Leather/Kurbul 2", {17, 20, 22, 25, 26, 27}},
    {"Leather/Kurbul 3", {17, 20, 22, 25, 26, 29, 31, 33}},
    {"Leather/Ring 1", {4, 20, 22, 25, 38}},
    {"Leather/Ring 2", {4, 20, 22, 25, 39}},
    {"Leather/Ring 3", {4, 20, 22, 35, 39, 41}},
    {"Leather/Mail 1", {17, 20, 22, 25, 44}},
    {"Leather/Mail 2", {17, 20, 22, 25, 45}},
    {"Leather/Mail 3", {17, 20, 22, 42, 45}},
    {"Quilt/Mail 1", {9, 10, 12, 22, 42, 44, 46}},
    {"Quilt/Mail 2", {9, 11, 12, 22, 42, 45, 46}},
    {"Quilt/Mail 3", {9, 11, 12, 22, 42, 45, 46, 47, 53}},
    {"Quilt/Mail/Scale 1", {9, 10, 12, 22, 42, 46, 51}},
    {"Quilt/Mail/Scale 2", {9, 11, 12, 22, 42, 46, 52}},
    {"Quilt/Mail/Scale 3", {9, 11, 12, 22, 42, 46, 47, 52, 53}},
    {"Mail/Plate 1", {9, 10, 12, 22, 42, 44, 46, 47, 53, 56, 58}},
    {"Mail/Plate 2", {9, 11, 12, 22, 42, 45, 46, 47, 54, 56, 58, 61}},
    {"Mail/Plate 3", {9, 11, 12, 13, 22, 42, 45, 46, 47, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
    {"GAC 0 - Fraymark", {4, 7, 14, 21}},
    {"GAC 1a - Fraymark", {4, 7, 10, 21, 25}},
    {"GAC 1b - Fraymark", {4, 7, 17, 21, 25}},
    {"GAC 2a - Fraymark", {4, 20, 21, 25, 38}},
    {"GAC 2b - Fraymark", {4, 9, 20, 22, 34, 42, 44}},
    {"GAC 3a - Fraymark", {3, 11, 12, 21, 44, 46, 53}},
    {"GAC 3b - Fraymark", {3, 11, 12, 21, 44, 46, 53, 60, 62}},
    {"GAC 3c - Fraymark", {11, 12, 21, 35, 44, 46, 53, 56, 58, 60, 62}},
    {"GAC 4 - Fraymark", {9, 11, 12, 13, 21, 42, 44, 46, 47, 53, 56, 57, 58, 59, 60, 61, 62, 63}},
    {"Drummel Unarmoured/1", {1, 3, 7, 21}},
    {"Drummel Unarmoured/2", {1, 4, 7, 17, 21}},
    {"Drummel Unarmoured/3", {1, 3, 7, 11, 21}},
    {"Drummel Light/4", {2, 4, 7, 11, 16, 21, 34}},
    {"Drummel Light/5", {4, 7, 9, 11, 23, 34, 37}},
    {"Drummel Light/6", {4, 7, 9, 11, 23, 34, 38}},
    {"Drummel Medium/7", {4, 7, 11, 23, 38, 48, 53}},
    {"Drummel Medium/8", {4, 7, 11, 20, 24, 30, 31, 48, 51, 53}},
    {"Drummel Medium/9", {4, 7, 11, 20, 24, 30, 31, 48, 51, 53}},
    {"Drummel Heavy/10", {5, 7, 9, 11, 13, 40, 42, 45, 47, 53, 58}},
    {"Drummel Heavy/11", {5, 9, 11, 12, 13, 42, 44, 46, 47, 54, 58, 60, 62}},
    {"Drummel Heavy/12", {5, 9, 11, 12, 13, 33, 42, 44, 46, 47, 54, 58, 60, 62}},
    {"Drummel Super Heavy/16",
     {5, 7, 9, 11, 12, 13, 14, 42, 44, 46, 47, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
    {"Drummel Medium/9a", {5, 7, 9, 11, 21, 41, 42, 44, 53, 58, 60, 61, 62, 63}},
    {"Drummel Medium/8+", {5, 7, 15, 18, 20, 24, 45, 53}},
    {"Drummel Light/5a", {4, 15, 20, 34, 51}},
    {"Drummel Light/6+", {4, 15, 17, 20, 44, 53}},
    {"Drummel Medium/7+", {4, 15, 18, 20, 42, 44, 53}},
    {"Drummel Medium/8a+", {4, 15, 18, 20, 42, 44, 54}},
    {"Drummel Medium/9+", {4, 7, 15, 18, 20, 24, 42, 45, 54}},
    {"Drummel Unarmoured/3+", {15, 17, 20}},
    {"Drummel Light/4+", {15, 16, 17, 20, 34}},
    {"Drummel Light/5b", {15, 16, 34, 38, 40}},
    {"Drummel Light/6a", {15, 16, 40, 51, 53}},
    {"Drummel Medium/7a", {15, 18, 40, 42, 44, 53}},
    {"Drummel Medium/8a", {15, 18, 24, 40, 42, 45, 47, 53}},
};

}  // namespace

// Position i names set i, matching the numbers ArmourSetPieces and ApplyArmourSet accept.
std::vector<std::string> ArmourSetNames() {
  std::vector<std::string> names;
  for (const auto& set : kSets) names.emplace_back(set.Name);
  return names;
}

// check_range throws RangeError before indexing, so set -1 or 76 never reads past kSets; the
// caller gets its own vector, so the table cannot be changed through it.
std::vector<uint8_t> ArmourSetPieces(int set) {
  check_range(set, 0, kArmourSetCount - 1, "armour set");
  return kSets[set].Pieces;
}

// Worn pieces are not removed first, so the set is added on top of the current armour; with at
// most 20 codes per set, SetByteList's 256-byte limit is never reached here.
void ApplyArmourSet(int set, TCharacterRecord& rec) {
  SetByteList(ArmourSetPieces(set));
  AddArmourPieces(PieceList, rec);
}
