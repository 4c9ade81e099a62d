// The index over the add-on rows that a generation holds while it runs: for
// every category and number the chain of its rows in file order.
#include <array>
#include <cstring>

#include "model/AddonRows.h"

namespace {

// The numbers the lookups of each category ask for: skills 1..800, weapons
// and armour pieces by their byte codes, spells 1..750, incantations
// 1..1650; category 3 is looked up by category alone. A key outside these
// falls back to scanning the table.
constexpr std::array<uint32_t, 7> kHighestNumber = {0, 800, 255, 0, 255, 750, 1650};

constexpr std::array<uint32_t, 8> KeyBases() {
  std::array<uint32_t, 8> bases{};
  for (std::size_t c = 1; c < 7; ++c) bases[c + 1] = bases[c] + kHighestNumber[c] + 1;
  return bases;
}
constexpr std::array<uint32_t, 8> kKeyBase = KeyBases();
constexpr uint32_t kKeyCount = kKeyBase[7];

uint32_t KeyOf(uint8_t category, uint16_t number) {
  if (category < 1 || category > 6 || number > kHighestNumber[category]) return kNoAddonRow;
  return kKeyBase[category] + number;
}

// The index, kept from one generation to the next to spare allocations;
// gActive tells whether it is in force.
bool gActive = false;
std::array<uint32_t, kKeyCount> gHead;  // per key: its first row
std::array<uint32_t, 7> gCategoryHead;  // per category 1..6: its first row
std::vector<uint32_t> gNext;            // per row: the next row of its key
std::vector<uint32_t> gNextOfCategory;  // per row: the next row of its category

}  // namespace

bool IndexedAddonRows(uint8_t category, uint16_t number, uint32_t& first, const uint32_t*& next) {
  if (!gActive) return false;
  uint32_t key = KeyOf(category, number);
  if (key == kNoAddonRow) return false;
  first = gHead[key];
  next = gNext.data();
  return true;
}

bool IndexedAddonCategory(uint8_t category, uint32_t& first, const uint32_t*& next) {
  if (!gActive || category < 1 || category > 6) return false;
  first = gCategoryHead[category];
  next = gNextOfCategory.data();
  return true;
}

TAddonIndexScope::TAddonIndexScope() : previous_(gActive) {
  // Within a scope already in force the rows are the same: keep its index.
  if (gActive) return;
  // Without rows every lookup ends at once anyway.
  if (AddonRows.empty()) return;

  // The chains are built from the last row to the first, each row put in
  // front of its chain, so every chain runs in file order.
  std::memset(gHead.data(), 0xFF, sizeof gHead);  // kNoAddonRow everywhere
  gCategoryHead.fill(kNoAddonRow);
  const uint32_t n = static_cast<uint32_t>(AddonRows.size());
  gNext.resize(n);
  gNextOfCategory.resize(n);
  for (uint32_t i = n; i-- > 0;) {
    const addonrec& row = AddonRows[i];
    uint32_t key = KeyOf(row.Category, row.Number);
    if (key != kNoAddonRow) {
      gNext[i] = gHead[key];
      gHead[key] = i;
    }
    if (row.Category >= 1 && row.Category <= 6) {
      gNextOfCategory[i] = gCategoryHead[row.Category];
      gCategoryHead[row.Category] = i;
    }
  }
  gActive = true;
}

TAddonIndexScope::~TAddonIndexScope() { gActive = previous_; }
