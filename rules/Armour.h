// Armour: the catalogue of 63 pieces in eight materials, the protection of
// the materials, the quality grades 8..16, and the operations that put a
// piece on and recompute a character's armour block (protection per body
// location, weight, cost, then the load). Add-on rows of category 3 replace
// the material table, rows of category 4 the weight and cost of one piece;
// each row is read once with its file (rules/AddonLookups.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/AddonRows.h"
#include "model/CharacterRecord.h"

constexpr int kArmourPieceCount = 63;
constexpr int kArmourMaterials = 8;

// Material group 1..8 (Cloth, Quilt, Leather, Kurbul, Ring, Mail, Scale,
// Plate) of a piece; 0 for a code outside the catalogue.
int MaterialGroup(int piece);
// "name;material", or "" for a code outside 1..63.
std::string ArmourPieceName(int piece);
// The coverage mask of a piece (bit 15 = location 1 Skull, bit 0 = 16 Foot),
// or def for a code outside the catalogue.
uint16_t PieceCoverage(int piece, uint16_t def);
// The abbreviations of the covered locations separated by blanks, e.g.
// "Sh Ua Tx Ab Hp Gr"; "" for 0.
std::string CoverageText(uint16_t mask);
// Name and abbreviation of protection location 1..16 (Skull .. Foot); ""
// otherwise.
std::string ProtectionLocationName(int location);
std::string ProtectionLocationAbbreviation(int location);

// Weight in pounds and cost of a piece, the add-on category-4 row winning.
// An uncatalogued code weighs 0.0 and costs 0.
double PieceWeight(int piece);
uint16_t PieceCost(int piece);
// The last category-4 row of the piece converted, when there is one. A number
// text that is not a number throws std::invalid_argument naming the text; a
// cost outside 0..65535 throws RangeError.
bool AddonPieceWeight(int piece, double& weight);
bool AddonPieceCost(int piece, uint16_t& cost);
// One category-4 row's weight (Col4) and cost (Col5), throwing as above with
// the row's place in the message.
double ReadAddonPieceWeight(const addonrec& row);
uint16_t ReadAddonPieceCost(const addonrec& row);

// Blunt, Edge, Point and Fire of the piece's material, from the built-in table
// or from the add-on category-3 row. An uncatalogued code protects nothing.
TLocationProtection MaterialProtection(int piece);
bool HasAddonMaterialTable();
// Col4 of the last category-3 row with every blank removed; "" when none.
std::string AddonMaterialText();
// The protection of material group 1..8 in a category-3 row, throwing with the
// row's place in the message when its text does not hold four numbers for it.
TLocationProtection ReadMaterialProtection(const addonrec& row, int group);

// The text with every "." replaced by the regional decimal separator.
std::string LocaliseDecimalPoint(std::string text);
// The number texts of add-on rows: "." is the decimal point whatever the
// locale. Text that is not a number throws std::invalid_argument naming it.
double AddonTextToFloat(std::string_view text);
// The text without any blank.
std::string RemoveBlanks(std::string_view text);

// Cost multiplier of quality grade 8..16 (12 is x 1); x 1 for any other grade.
double QualityCostFactor(int grade);
// A random quality grade 8..16 from one d100.
uint8_t RollArmourQuality();

// The piece list of the armour set being applied; written only by SetByteList.
extern std::vector<uint8_t> PieceList;
// PieceList := a copy of bytes (at most 256, else RangeError).
void SetByteList(const std::vector<uint8_t>& bytes);

// Puts piece 1..63 into the first free slot (quality rolled when the option
// RandomArmourQuality is on, else 12; weight and cost scaled by the armour
// size factor) and recalculates. Nothing happens when the piece is already
// worn or all 20 slots are taken.
void AddArmourPiece(int piece, TCharacterRecord& rec);
// AddArmourPiece for each piece in turn; the same record, the same draws and
// the same failures, with less recalculation.
void AddArmourPieces(const std::vector<uint8_t>& pieces, TCharacterRecord& rec);
// SortArmourSlots, ArmourLocationTotals, ArmourWeightTotal, ArmourCostTotal,
// then RecalcLoad.
void RecalcArmour(TCharacterRecord& rec);
// Selection sort by piece code, empty slots (255) last; at each position the
// last of the smallest codes is taken and whole 24-byte slots are swapped.
void SortArmourSlots(TCharacterRecord& rec);
void ArmourLocationTotals(TCharacterRecord& rec);
void ArmourWeightTotal(TCharacterRecord& rec);
void ArmourCostTotal(TCharacterRecord& rec);
