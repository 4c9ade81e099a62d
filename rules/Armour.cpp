/*
 * Holds the built-in armour catalogue: pieces by code 1..kArmourPieceCount, each with a name,
 * coverage mask, weight and cost, plus protection by material group. Add-on rows can override a
 * piece's weight and cost and the material protection. These values are read through the prebuilt
 * lookups, and the code falls back to reading the rows in file order when a lookup failed. A
 * character's armour slots are filled by PutOnArmourPiece and sorted by piece code, with empty
 * slots (code 255) last. Location, weight, cost and load totals are then recomputed, and
 * RecalcArmour runs those steps in that order.
 */
#include "rules/Armour.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "model/AddonRows.h"
#include "rules/AddonLookups.h"
#include "rules/CombatValues.h"
#include "rules/FormulaExpansion.h"
#include "model/ConfigRecord.h"
#include "model/Errors.h"
#include "model/Random.h"
#include "model/Regional.h"
#include "model/TextUtils.h"

// Set only by SetByteList, which caps it at 256 codes.
std::vector<uint8_t> PieceList;

namespace {

// One catalogue entry: Mask is a coverage mask in the LocationBit layout.
struct TArmourPiece {
  const char* Name;
  uint16_t Mask;
  double Weight;
  uint16_t Cost;
};

// Index = piece code - 1.
constexpr TArmourPiece kPieces[kArmourPieceCount] = {
    {"Cap;Cloth", 0x8000, 0.4, 8},
    {"Hood;Cloth", 0xA000, 0.8, 16},
    {"Shirt;Cloth", 0x18F0, 4.4, 88},
    {"Tunic;Cloth", 0x1EF0, 4.8, 94},
    {"Surcoat;Cloth", 0x10FC, 5.2, 104},
    {"Robe;Cloth", 0x1EFE, 7.8, 156},
    {"Leggings;Cloth", 0x003F, 4.4, 88},
    {"Cap;Quilt", 0x8000, 1.2, 16},
    {"Cowl;Quilt", 0xA000, 2.4, 32},
    {"Shirt;Quilt", 0x18F0, 13.2, 176},
    {"Gambeson;Quilt", 0x1EF8, 19.5, 260},
    {"Leggings;Quilt", 0x003F, 9.2, 184},
    {"Mittens;Quilt", 0x0100, 1.2, 16},
    {"Cap/Hat;Leather", 0x8000, 0.8, 16},
    {"Cowl/Hood;Leather", 0xA000, 1.6, 32},
    {"Vest;Leather", 0x10C0, 5.6, 112},
    {"Shirt;Leather", 0x18F0, 8.8, 176},
    {"Tunic;Leather", 0x1EF0, 10.2, 204},
    {"Surcoat;Leather", 0x10FC, 10.4, 208},
    {"Leggings;Leather", 0x003F, 8.8, 176},
    {"Shoes;Leather", 0x0001, 1.2, 24},
    {"Calf Boots;Leather", 0x0003, 3.2, 64},
    {"Knee Boots;Leather", 0x0007, 3.8, 76},
    {"Gauntlets;Leather", 0x0100, 0.8, 16},
    {"Halfhelm;Kurbul", 0x8000, 1.0, 20},
    {"Breastplate;Kurbul", 0x0080, 3.0, 60},
    {"Backplate;Kurbul", 0x0040, 3.0, 60},
    {"Ailettes/2;Kurbul", 0x1000, 1.0, 20},
    {"Rerebraces/2;Kurbul", 0x0800, 1.5, 30},
    {"Coudes/2;Kurbul", 0x0400, 0.5, 10},
    {"Vambraces/2;Kurbul", 0x0200, 1.3, 25},
    {"Kneecops/2;Kurbul", 0x0004, 0.8, 15},
    {"Greaves/2;Kurbul", 0x0002, 2.5, 50},
    {"Halfhelm;Ring", 0x8000, 1.6, 28},
    {"Cowl, Short;Ring", 0xA000, 3.2, 60},
    {"Cowl, Long;Ring", 0xB000, 4.8, 120},
    {"Vest;Ring", 0x10C0, 11.2, 196},
    {"Byrnie;Ring", 0x18F0, 17.6, 308},
    {"Hauberk;Ring", 0x1EF8, 32.5, 455},
    {"Leggings;Ring", 0x003F, 22.0, 308},
    {"Gauntlets;Ring", 0x0100, 1.6, 28},
    {"Cowl, Short;Mail", 0xA000, 4.0, 120},
    {"Cowl, Long;Mail", 0xB000, 8.0, 240},
    {"Byrnie;Mail", 0x18F0, 22.0, 660},
    {"Hauberk;Mail", 0x1EF8, 32.5, 975},
    {"Leggings;Mail", 0x003F, 22.0, 660},
    {"Mittens;Mail", 0x0100, 2.0, 60},
    {"Cowl, Short;Scale", 0xA000, 4.1, 88},
    {"Cowl, Long;Scale", 0xB000, 6.1, 117},
    {"Vest;Scale", 0x10C0, 19.6, 280},
    {"Byrnie;Scale", 0x18F0, 30.8, 440},
    {"Hauberk;Scale", 0x1EF8, 45.5, 650},
    {"Halfhelm;Plate", 0x8000, 3.2, 100},
    {"3/4 Helm;Plate", 0xC000, 5.6, 175},
    {"Great Helm;Plate", 0xE000, 8.8, 275},
    {"Breastplate;Plate", 0x0080, 9.6, 300},
    {"Backplate;Plate", 0x0040, 9.6, 300},
    {"Ailettes/2;Plate", 0x1000, 3.2, 100},
    {"Rerebraces/2;Plate", 0x0800, 4.8, 150},
    {"Coudes/2;Plate", 0x0400, 1.6, 50},
    {"Vambraces/2;Plate", 0x0200, 4.0, 125},
    {"Kneecops/2;Plate", 0x0004, 2.4, 75},
    {"Greaves/2;Plate", 0x0002, 8.0, 250},
};

// Blunt, Edge, Point, Fire by material group 1..8.
constexpr TLocationProtection kMaterials[kArmourMaterials] = {
    {1, 1, 1, 1}, {5, 3, 2, 4}, {2, 4, 3, 3}, {4, 5, 4, 3},
    {3, 6, 4, 3}, {2, 8, 5, 1}, {5, 9, 4, 5}, {6, 10, 6, 2},
};

// The last piece code of each material group.
constexpr int kGroupLast[kArmourMaterials] = {7, 13, 24, 33, 41, 47, 52, 63};

// Indexed by location - 1, for locations 1..kBodyLocations; kLocationAbbrevs uses the same order.
constexpr const char* kLocationNames[kBodyLocations] = {"Skull",
                                                        "Face",
                                                        "Neck",
                                                        "Shoulder",
                                                        "Upper Arm",
                                                        "Elbow",
                                                        "Forearm",
                                                        "Hand",
                                                        "Thorax/Abdomen Front",
                                                        "Thorax/Abdomen Back",
                                                        "Hip",
                                                        "Groin",
                                                        "Thigh",
                                                        "Knee",
                                                        "Calf",
                                                        "Foot"};
constexpr const char* kLocationAbbrevs[kBodyLocations] = {
    "Sk", "Fa", "Nk", "Sh", "Ua", "El", "Fo", "Ha", "Ch", "Bk", "Hp", "Gr", "Th", "Kn", "Cf", "Ft"};

// Codes outside the catalogue, including the empty-slot code 255, get the defaults in the lookups
// below.
bool Catalogued(int piece) { return piece >= 1 && piece <= kArmourPieceCount; }

// The bit of location 1..16 in a coverage mask.
uint16_t LocationBit(int location) { return static_cast<uint16_t>(1u << (16 - location)); }

// Code 255 marks a slot with no piece.
bool SlotEmpty(const TArmourSlot& slot) { return slot.Piece == 255; }

// One protection value adjusted for a quality grade.
int16_t AdjustForQuality(int16_t value, int quality, bool cloth) {
  // Grade 12 leaves the value unchanged, and so does any grade outside 8..16. Below 12, cloth can
  // fall to 0 but other materials keep at least 1: value 3 at grade 9 gives 0 for cloth and 1
  // otherwise.
  if (quality < 8 || quality > 16) return value;
  int d = quality - 12;
  int v = value;
  if (d < 0) {
    int m = -d;
    if (cloth) return static_cast<int16_t>(v >= m ? v - m : 0);
    return static_cast<int16_t>(v > m ? v - m : 1);
  }
  // Above 12, the result is the smaller of value + d and twice the value: value 1 at grade 16
  // gives 2, and value 5 at grade 14 gives 7.
  if (d > 0) {
    int16_t plus = checked_narrow<int16_t>(v + d, "protection value");
    int16_t twice = checked_narrow<int16_t>(2 * v, "protection value");
    return plus < twice ? plus : twice;
  }
  return value;
}

void AddProtection(int16_t& total, int16_t value) {
  total = checked_narrow<int16_t>(total + value, "protection total");
}

}  // namespace

// kGroupLast holds ascending upper bounds, so piece 10 falls into group 2 because 10 ≤ 13 and 10 >
// 7.
int MaterialGroup(int piece) {
  if (!Catalogued(piece)) return 0;
  for (int g = 0; g < kArmourMaterials; ++g)
    if (piece <= kGroupLast[g]) return g + 1;
  return 0;
}

std::string ArmourPieceName(int piece) { return Catalogued(piece) ? kPieces[piece - 1].Name : ""; }

// def is returned for codes outside the catalogue, which lets callers choose the fallback.
uint16_t PieceCoverage(int piece, uint16_t def) {
  return Catalogued(piece) ? kPieces[piece - 1].Mask : def;
}

// Locations 9 and 10 are merged: both together give "Tx Ab", and either alone gives its own
// abbreviation. Example: LocationBit(1) | LocationBit(9) | LocationBit(10) gives "Sk Tx Ab", with
// the trailing space removed.
std::string CoverageText(uint16_t mask) {
  std::string text;
  for (int loc = 1; loc <= 8; ++loc)
    if (mask & LocationBit(loc)) text += std::string(kLocationAbbrevs[loc - 1]) + " ";
  bool front = mask & LocationBit(9), back = mask & LocationBit(10);
  if (front && back)
    text += "Tx Ab ";
  else if (front)
    text += "Ch ";
  else if (back)
    text += "Bk ";
  for (int loc = 11; loc <= 16; ++loc)
    if (mask & LocationBit(loc)) text += std::string(kLocationAbbrevs[loc - 1]) + " ";
  if (!text.empty()) text.pop_back();
  return text;
}

std::string ProtectionLocationName(int location) {
  return location >= 1 && location <= kBodyLocations ? kLocationNames[location - 1] : "";
}

std::string ProtectionLocationAbbreviation(int location) {
  return location >= 1 && location <= kBodyLocations ? kLocationAbbrevs[location - 1] : "";
}

// Only ASCII spaces are removed; tabs and other whitespace stay.
std::string RemoveBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string LocaliseDecimalPoint(std::string text) {
  return ReplaceChar(std::move(text), '.', RegionalSettings.DecimalSeparator);
}

// from_chars ignores the locale, so '.' is the only decimal point. One leading '+' is allowed, so
// "+2.5" reads as 2.5. "++1", "+-1", "", trailing text, infinities and NaN all throw.
double AddonTextToFloat(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  bool signTwice = text.size() > 1 && text[0] == '+' && (text[1] == '-' || text[1] == '+');
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || signTwice || !std::isfinite(v))
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

double ReadAddonPieceWeight(const addonrec& row) {
  try {
    // On any failure the error is raised again as an error of this row's column 4.
    return AddonTextToFloat(RemoveBlanks(row.Col4()));
  } catch (...) {
    RethrowAtAddonRow(row, 4);
  }
}

uint16_t ReadAddonPieceCost(const addonrec& row) {
  try {
    return checked_narrow<uint16_t>(TextToInt(RemoveBlanks(row.Col5())), "armour cost");
  } catch (...) {
    RethrowAtAddonRow(row, 5);
  }
}

namespace {

// The value of a piece's rows read with the file; when a row fails to read,
// the rows are read again in file order to raise its error.
template <typename T, typename Read>
bool AddonPieceValue(int piece, const std::array<TAddonValue<T>, kAddonCodes>& known, Read read,
                     T& value) {
  // Codes outside 0..255, or codes whose lookup failed, are read from the rows in file order. Each
  // row overwrites value, so the last row wins and a failing row raises its error.
  if (piece >= 0 && piece < kAddonCodes) {
    const TAddonValue<T>& v = known[piece];
    if (!v.Fails) {
      if (v.Found) value = v.Value;
      return v.Found;
    }
  }
  bool found = false;
  ForEachAddonRow(4, piece, [&](const addonrec& row) {
    value = read(row);
    found = true;
  });
  return found;
}

}  // namespace

bool AddonPieceWeight(int piece, double& weight) {
  // With no add-on rows, false leaves the caller's catalogue value untouched.
  if (AddonRows.empty()) return false;
  return AddonPieceValue(piece, AddonLookups().PieceWeights, ReadAddonPieceWeight, weight);
}

bool AddonPieceCost(int piece, uint16_t& cost) {
  if (AddonRows.empty()) return false;
  return AddonPieceValue(piece, AddonLookups().PieceCosts, ReadAddonPieceCost, cost);
}

double PieceWeight(int piece) {
  // The catalogue value is the default, and an add-on row overrides it. An uncatalogued code with
  // no row weighs 0.
  double weight = Catalogued(piece) ? kPieces[piece - 1].Weight : 0.0;
  AddonPieceWeight(piece, weight);
  return weight;
}

uint16_t PieceCost(int piece) {
  uint16_t cost = Catalogued(piece) ? kPieces[piece - 1].Cost : 0;
  AddonPieceCost(piece, cost);
  return cost;
}

bool HasAddonMaterialTable() { return AddonRows.LastOfCategory(3) != nullptr; }

std::string AddonMaterialText() {
  // The last row wins: only its text is worked on.
  const addonrec* last = AddonRows.LastOfCategory(3);
  return last ? RemoveBlanks(last->Col4()) : std::string();
}

TLocationProtection ReadMaterialProtection(const addonrec& row, int group) {
  std::string text = RemoveBlanks(row.Col4());
  // Reading leaves FieldSeparator at ','. Group g takes fields 4(g - 1) + 1 to 4(g - 1) + 4, so
  // group 2 reads fields 5..8.
  FieldSeparator = ',';
  int16_t values[4];
  try {
    for (int k = 0; k < 4; ++k) {
      std::string field = GetField(text, 4 * (group - 1) + k + 1);
      values[k] = checked_narrow<int16_t>(TextToInt(field), "armour protection");
    }
  } catch (...) {
    RethrowAtAddonRow(row, 4);
  }
  return TLocationProtection{values[0], values[1], values[2], values[3]};
}

TLocationProtection MaterialProtection(int piece) {
  int g = MaterialGroup(piece);
  if (g == 0) return TLocationProtection{};
  if (AddonRows.empty()) return kMaterials[g - 1];
  // The last row of category 3 wins: only its text is worked on.
  const addonrec* last = AddonRows.LastOfCategory(3);
  if (!last) return kMaterials[g - 1];
  const TAddonValue<TLocationProtection>& known = AddonLookups().Materials[g];
  // A failed lookup reads the row again so that the row's own error is raised.
  if (known.Fails) return ReadMaterialProtection(*last, g);  // raises the row's error
  // The cached path sets the separator as reading the row would, so callers see the same separator
  // either way.
  FieldSeparator = ',';
  return known.Value;
}

double QualityCostFactor(int grade) {
  // Factors for grades 8..16 in order, with grade 12 at 1. Other grades leave the cost unchanged.
  static constexpr double kFactors[9] = {0.31, 0.42, 0.56, 0.75, 1, 1.13, 1.25, 2.5, 5};
  return grade >= 8 && grade <= 16 ? kFactors[grade - 8] : 1.0;
}

uint8_t RollArmourQuality() {
  uint32_t draw = RandomBelow(100);
  // d runs 1..100, and each grade covers the d values up to its threshold: d 33..80 gives 12,
  // which is 48 of the 100 values, and only d = 100 gives 16.
  int d = static_cast<int>(draw) + 1;
  if (d <= 2) return 8;
  if (d <= 7) return 9;
  if (d <= 17) return 10;
  if (d <= 32) return 11;
  if (d <= 80) return 12;
  if (d <= 90) return 13;
  if (d <= 96) return 14;
  if (d <= 99) return 15;
  return 16;
}

void SetByteList(const std::vector<uint8_t>& bytes) {
  // Lists of 0 to 256 codes are accepted.
  check_range<std::size_t>(bytes.size(), 0, 256, "byte list length");
  PieceList = bytes;
}

namespace {

// AddArmourPiece without the recalculation: false when nothing was put on.
bool PutOnArmourPiece(int piece, TCharacterRecord& rec) {
  check_range(piece, 1, kArmourPieceCount, "armour piece");
  int stop = kArmourSlots;
  bool worn = false;
  // Sorting keeps empty slots last, so scanning up to the first empty slot sees every worn piece.
  for (int k = 1; k <= kArmourSlots; ++k) {
    if (SlotEmpty(rec.Armour[k - 1])) {
      stop = k;
      break;
    }
    if (rec.Armour[k - 1].Piece == piece) worn = true;
  }
  // A piece that is already worn, or a record whose last slot is taken, gets nothing put on.
  if (worn || !SlotEmpty(rec.Armour[kArmourSlots - 1])) return false;

  // Everything is worked out before the slot is written, so a failing add-on
  // lookup leaves the slot empty.
  uint8_t quality = 12;
  if (Config.RandomArmourQuality != 0) quality = RollArmourQuality();
  uint16_t coverage = PieceCoverage(piece, 0);
  // Weight and cost are scaled by ArmourSizeFactor only. ArmourCostTotal later replaces the cost
  // with one that also applies the quality factor.
  double weight = PieceWeight(piece) * rec.ArmourSizeFactor;
  double cost = PieceCost(piece) * rec.ArmourSizeFactor;

  TArmourSlot& slot = rec.Armour[stop - 1];
  slot.Piece = static_cast<uint8_t>(piece);
  slot.Quality = quality;
  slot.Coverage = coverage;
  slot.Weight = weight;
  slot.Cost = cost;
  return true;
}

}  // namespace

void AddArmourPiece(int piece, TCharacterRecord& rec) {
  if (PutOnArmourPiece(piece, rec)) RecalcArmour(rec);
}

void AddArmourPieces(const std::vector<uint8_t>& pieces, TCharacterRecord& rec) {
  bool recalculated = false;
  bool totalsDue = false;
  for (uint8_t piece : pieces) {
    if (!PutOnArmourPiece(piece, rec)) continue;
    // With add-on rows, every piece gets a full RecalcArmour, because the add-on lookups can fail.
    if (!recalculated || !AddonRows.empty()) {
      RecalcArmour(rec);
      recalculated = true;
      continue;
    }
    // Without add-on rows the protection and cost totals cannot fail, and
    // after the first recalculation (which makes the costs of the empty
    // slots alike) nothing here reads them: they are worked out once, after
    // the last piece. The rest may fail on a damaged record and so is done
    // per piece; when it fails, the totals are brought to where
    // AddArmourPiece leaves them.
    SortArmourSlots(rec);
    totalsDue = true;
    try {
      ArmourWeightTotal(rec);
      RecalcLoad(rec);
    } catch (...) {
      // The location and cost totals are brought to where AddArmourPiece leaves them before the
      // error is raised again.
      ArmourLocationTotals(rec);
      ArmourCostTotal(rec);
      throw;
    }
  }
  if (totalsDue) {
    ArmourLocationTotals(rec);
    ArmourCostTotal(rec);
  }
}

void RecalcArmour(TCharacterRecord& rec) {
  SortArmourSlots(rec);
  ArmourLocationTotals(rec);
  ArmourWeightTotal(rec);
  ArmourCostTotal(rec);
  RecalcLoad(rec);
}

namespace {

// True when slots of the same piece code hold the same bytes (as empty
// slots do): then every order of the slots by piece code is the same record.
bool EqualCodesEqualSlots(const TCharacterRecord& rec) {
  // A 256-bit set of the codes seen: a repeated real code, or an empty slot that differs byte for
  // byte from the first empty slot, makes the sort order matter.
  uint64_t seen[4] = {};
  int firstEmpty = -1;
  for (int k = 0; k < kArmourSlots; ++k) {
    const uint8_t piece = rec.Armour[k].Piece;
    if (piece == 255) {
      if (firstEmpty < 0)
        firstEmpty = k;
      else if (std::memcmp(&rec.Armour[k], &rec.Armour[firstEmpty], sizeof(TArmourSlot)) != 0)
        return false;
      continue;
    }
    uint64_t& word = seen[piece >> 6];
    const uint64_t bit = uint64_t{1} << (piece & 63);
    if (word & bit) return false;
    word |= bit;
  }
  return true;
}

}  // namespace

void SortArmourSlots(TCharacterRecord& rec) {
  if (EqualCodesEqualSlots(rec)) {
    // Any sort by piece code gives the record the exchanges below give; the
    // slots are mostly in order already, where inserting costs least.
    for (int k = 1; k < kArmourSlots; ++k) {
      // Insertion sort: equal codes keep their order, and a slot already in order costs one
      // comparison.
      if (rec.Armour[k - 1].Piece <= rec.Armour[k].Piece) continue;
      const TArmourSlot moving = rec.Armour[k];
      int at = k;
      for (; at > 0 && rec.Armour[at - 1].Piece > moving.Piece; --at)
        rec.Armour[at] = rec.Armour[at - 1];
      rec.Armour[at] = moving;
    }
    return;
  }
  // The order depends on the piece codes alone: it is worked out on a copy
  // of them side by side, and each exchange made on the slots as well.
  uint8_t pieces[kArmourSlots];
  for (int k = 0; k < kArmourSlots; ++k) pieces[k] = rec.Armour[k].Piece;
  for (int p = 0; p < kArmourSlots - 1; ++p) {
    int best = p;
    // On ties the last of the equal minima is picked. The codes [5, 3, 3] swap slots 0 and 2 to
    // give [3, 3, 5], and equal-coded slots end in the order this exact exchange sequence gives.
    for (int q = p + 1; q < kArmourSlots; ++q) best = pieces[q] <= pieces[best] ? q : best;
    if (best == p) continue;
    std::swap(pieces[p], pieces[best]);
    unsigned char tmp[sizeof(TArmourSlot)];
    std::memcpy(tmp, &rec.Armour[p], sizeof tmp);
    std::memcpy(&rec.Armour[p], &rec.Armour[best], sizeof tmp);
    std::memcpy(&rec.Armour[best], tmp, sizeof tmp);
  }
}

void ArmourLocationTotals(TCharacterRecord& rec) {
  // Totals are rebuilt from zero each time, so a removed piece leaves nothing behind.
  for (auto& p : rec.Protection) p = TLocationProtection{};
  for (const auto& slot : rec.Armour) {
    // An uncatalogued code (only from a damaged file) protects nothing.
    if (SlotEmpty(slot) || !Catalogued(slot.Piece)) continue;
    TLocationProtection v = MaterialProtection(slot.Piece);
    // Codes 1..7 are material group 1, which AdjustForQuality lets fall to 0.
    bool cloth = slot.Piece <= 7;
    int16_t b = AdjustForQuality(v.Blunt, slot.Quality, cloth);
    int16_t e = AdjustForQuality(v.Edge, slot.Quality, cloth);
    int16_t pt = AdjustForQuality(v.Point, slot.Quality, cloth);
    int16_t f = AdjustForQuality(v.Fire, slot.Quality, cloth);
    // The covered locations only, in order (location 1 is the highest bit).
    for (uint16_t covered = slot.Coverage; covered != 0;) {
      // countl_zero on a uint16_t counts from bit 15, so the highest set bit is location 1.
      const int loc = 1 + std::countl_zero(covered);
      covered ^= LocationBit(loc);
      TLocationProtection& total = rec.Protection[loc - 1];
      AddProtection(total.Blunt, b);
      AddProtection(total.Edge, e);
      AddProtection(total.Point, pt);
      AddProtection(total.Fire, f);
    }
  }
}

void ArmourWeightTotal(TCharacterRecord& rec) {
  double sum = 0.0;
  for (const auto& slot : rec.Armour) sum += slot.Weight;
  rec.ArmourWeight = sum;
}

void ArmourCostTotal(TCharacterRecord& rec) {
  double sum = 0.0;
  for (auto& slot : rec.Armour) {
    // Empty slots are set to a cost of 0, which makes the costs of empty slots alike after a
    // recalculation.
    if (SlotEmpty(slot)) {
      slot.Cost = 0.0;
    } else {
      // The cost is taken again from the catalogue or add-on value, not from the stored slot cost,
      // so a changed add-on cost or quality grade takes effect.
      double cost = PieceCost(slot.Piece) * rec.ArmourSizeFactor;
      slot.Cost = cost * QualityCostFactor(slot.Quality);
    }
    sum += slot.Cost;
  }
  rec.ArmourCost = sum;
}
