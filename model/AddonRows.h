// The rows of the add-on file read last. Rule lookups scan them in file
// order; the last matching row wins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct addonrec {
  uint8_t Category =
      0;  // 1 skills, 2 weapons, 3 armour protection, 4 armour specs, 5 spells, 6 incantations
  uint16_t Number = 0;
  uint8_t Value = 0;
  std::string Col4, Col5, Col6, Col7, Col8, Col9;
};
using addontab = std::vector<addonrec>;

extern addontab AddonRows;

// While an index is in force (TAddonIndexScope): the position in AddonRows
// of the first row of one category and number (resp. of one category), and
// for each row the position of the next row of the same kind, in file order;
// kNoAddonRow ends a chain. False when no index is in force or it does not
// cover the key.
constexpr uint32_t kNoAddonRow = 0xFFFFFFFF;
bool IndexedAddonRows(uint8_t category, uint16_t number, uint32_t& first, const uint32_t*& next);
bool IndexedAddonCategory(uint8_t category, uint32_t& first, const uint32_t*& next);

// Hands f every row of the category and number in file order, so that a
// lookup which lets each row override the last ends with the last one. While
// an index is in force (TAddonIndexScope) only the matching rows are visited;
// otherwise the whole table is scanned. Either way f sees the same rows in the
// same order.
template <typename F>
void ForEachAddonRow(uint8_t category, int number, F&& f) {
  if (AddonRows.empty() || number < 0 || number > 0xFFFF) return;  // no row holds such a number
  uint32_t first;
  const uint32_t* next;
  if (IndexedAddonRows(category, static_cast<uint16_t>(number), first, next)) {
    for (uint32_t i = first; i != kNoAddonRow; i = next[i]) f(AddonRows[i]);
    return;
  }
  for (const addonrec& row : AddonRows)
    if (row.Category == category && row.Number == number) f(row);
}

// The same for every row of one category, whatever its number.
template <typename F>
void ForEachAddonRowOfCategory(uint8_t category, F&& f) {
  if (AddonRows.empty()) return;
  uint32_t first;
  const uint32_t* next;
  if (IndexedAddonCategory(category, first, next)) {
    for (uint32_t i = first; i != kNoAddonRow; i = next[i]) f(AddonRows[i]);
    return;
  }
  for (const addonrec& row : AddonRows)
    if (row.Category == category) f(row);
}

// Builds an index over AddonRows and keeps it in force while it lives (the
// previous one, if any, comes back afterwards). AddonRows must not change
// meanwhile: a generation holds one from its start to its end, since nothing
// in a generation writes the add-on rows.
class TAddonIndexScope {
 public:
  TAddonIndexScope();
  ~TAddonIndexScope();
  TAddonIndexScope(const TAddonIndexScope&) = delete;
  TAddonIndexScope& operator=(const TAddonIndexScope&) = delete;

 private:
  bool previous_;
  bool active_ = false;
};
