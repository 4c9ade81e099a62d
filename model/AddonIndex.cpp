// The add-on table: rows shared between copies until changed, and the index
// of the lookups, built once for rows that do not change.
#include <algorithm>
#include <cassert>

#include "model/AddonRows.h"

namespace {

// A key per category 0..255 and number 0..65535 would be too many: each
// category gets the numbers its lookups ask for (skills 1..800, weapons and
// armour pieces by their byte codes, spells 1..750, incantations 1..1650),
// and every other row shares one key that no lookup asks for.
constexpr uint32_t kHighestNumber[7] = {0, 800, 255, 0, 255, 750, 1650};

constexpr uint32_t KeyBase(int category) {
  uint32_t base = 1;  // key 0: rows no lookup can match
  for (int c = 1; c < category; ++c) base += kHighestNumber[c] + 1;
  return base;
}
constexpr uint32_t kKeyCount = KeyBase(7);

uint32_t KeyOf(uint8_t category, uint16_t number) {
  if (category < 1 || category > 6 || number > kHighestNumber[category]) return 0;
  return KeyBase(category) + number;
}

// Counting sort of the row positions by key (keyOf(i) < keys), keeping file
// order per key. Rows of key 0 are left out when no lookup asks for them.
// The keys are worked out twice rather than kept, so that sorting needs no
// memory beyond its result.
template <typename KeyOf>
void Group(std::size_t rows, uint32_t keys, KeyOf keyOf, bool withKeyZero,
           std::vector<uint32_t>& start, std::vector<uint32_t>& order) {
  start.assign(keys + 1, 0);
  for (std::size_t i = 0; i < rows; ++i) ++start[keyOf(i) + 1];
  if (!withKeyZero) start[1] = 0;
  for (uint32_t k = 0; k < keys; ++k) start[k + 1] += start[k];
  order.clear();
  order.shrink_to_fit();
  order.resize(start[keys]);
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < rows; ++i) {
    const uint32_t k = keyOf(i);
    if (k != 0 || withKeyZero) order[next[k]++] = static_cast<uint32_t>(i);
  }
}

const std::string kNoFileName;

}  // namespace

addontab::addontab(std::initializer_list<addonrec> rows) {
  for (const addonrec& row : rows) push_back(row);
}

addontab::addontab(std::vector<addonrec> rows) { Own().Rows = std::move(rows); }

addontab& addontab::operator=(const addontab& other) {
  if (this != &other) {
    CheckNotWalked();
    data_ = other.data_;
    rows_.reset();
  }
  return *this;
}

addontab& addontab::operator=(addontab&& other) noexcept {
  if (this != &other) {
    CheckNotWalked();
    data_ = std::move(other.data_);
    rows_ = std::move(other.rows_);
  }
  return *this;
}

void addontab::swap(addontab& other) noexcept {
  CheckNotWalked();
  other.CheckNotWalked();
  data_.swap(other.data_);
  rows_.swap(other.rows_);
}

void addontab::CheckNotWalked() const { assert(this != &AddonRows || AddonRowWalks == 0); }

// The rows of a table without data: begin() and end() of an empty table are
// iterators of this one vector, so that they may be compared.
const std::vector<addonrec>& NoRows() {
  static const std::vector<addonrec> kNone;
  return kNone;
}

addontab::const_iterator addontab::begin() const {
  return data_ ? Read().Rows.cbegin() : NoRows().cbegin();
}

addontab::const_iterator addontab::end() const {
  return data_ ? Read().Rows.cend() : NoRows().cend();
}

void addontab::Hold() const {
  if (!data_->Rows) Unpack();
  rows_ = data_->Rows;
}

addontab::TRows& addontab::Own() {
  CheckNotWalked();
  if (!data_) {
    data_ = std::make_shared<TData>();
    data_->Rows = std::make_shared<TRows>();
  } else if (data_.use_count() > 1) {
    // The rows of this table alone, their texts in its own storage; the
    // other copies keep theirs as they were.
    const TRows& from = Read();
    auto copy = std::make_shared<TData>();
    copy->Rows = std::make_shared<TRows>();
    copy->Rows->Rows.reserve(from.Rows.size());
    std::string_view texts[6];
    for (const addonrec& row : from.Rows) {
      row.Cols(texts);
      Append(*copy->Rows, row.Category, row.Number, row.Value, row.Line, texts);
    }
    copy->FileName = data_->FileName;
    data_ = std::move(copy);
  } else {
    Read();
  }
  rows_ = data_->Rows;
  TRows& rows = *rows_;
  rows.Indexed = false;
  rows.Lookups.reset();
  return rows;
}

addonrec& addontab::operator[](std::size_t i) {
  addonrec& row = Own().Rows[i];
  row.OwnTexts();
  return row;
}

addonrec& addontab::back() { return (*this)[size() - 1]; }

void addontab::push_back(addonrec row) { Own().Rows.push_back(std::move(row)); }

void addontab::reserve(std::size_t rows) { Own().Rows.reserve(rows); }

void addontab::clear() {
  CheckNotWalked();
  rows_.reset();
  data_.reset();
}

const std::string& addontab::FileName() const { return data_ ? data_->FileName : kNoFileName; }

void addontab::SetFileName(const std::string& name) {
  Own();
  data_->FileName = name;
}

void addontab::BuildIndex() const {
  if (!data_) return;
  const TRows& held = Read();
  if (held.Indexed) return;
  const std::vector<addonrec>& rows = held.Rows;
  // No lookup asks for key 0 (RowsOf gives nothing for it), so its rows,
  // maybe millions of them, are not listed.
  Group(
      rows.size(), kKeyCount,
      [&rows](std::size_t i) { return KeyOf(rows[i].Category, rows[i].Number); }, false, held.Start,
      held.Order);
  Group(
      rows.size(), 256, [&rows](std::size_t i) { return uint32_t{rows[i].Category}; }, true,
      held.CategoryStart, held.CategoryOrder);
  held.Indexed = true;
}

bool addontab::Indexes(uint8_t category, uint16_t number) {
  return KeyOf(category, number) != 0;
}

addontab::TRowList addontab::RowsOf(uint8_t category, uint16_t number) const {
  uint32_t key = KeyOf(category, number);
  if (!data_ || key == 0) return {};
  BuildIndex();
  const TRows& held = *rows_;
  const uint32_t* order = held.Order.data();
  return {order + held.Start[key], order + held.Start[key + 1]};
}

addontab::TRowList addontab::RowsOfCategory(uint8_t category) const {
  if (!data_) return {};
  BuildIndex();
  const TRows& held = *rows_;
  const uint32_t* order = held.CategoryOrder.data();
  return {order + held.CategoryStart[category], order + held.CategoryStart[category + 1]};
}

const addonrec* addontab::LastOf(uint8_t category, int number) const {
  if (!data_ || number < 0 || number > 0xFFFF) return nullptr;
  const auto n = static_cast<uint16_t>(number);
  const std::vector<addonrec>& rows = Read().Rows;
  if (!Indexes(category, n)) {
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
      if (row->Category == category && row->Number == n) return &*row;
    return nullptr;
  }
  TRowList list = RowsOf(category, n);
  return list.First == list.Last ? nullptr : &rows[list.Last[-1]];
}

const addonrec* addontab::LastOfCategory(uint8_t category) const {
  TRowList list = RowsOfCategory(category);
  return list.First == list.Last ? nullptr : &rows_->Rows[list.Last[-1]];
}

const std::shared_ptr<const TAddonLookups>& addontab::HeldLookups() const {
  static const std::shared_ptr<const TAddonLookups> kNone;
  return data_ ? Read().Lookups : kNone;
}

void addontab::SetLookups(std::shared_ptr<const TAddonLookups> lookups) const {
  if (data_ && !Read().Lookups) rows_->Lookups = std::move(lookups);
}
