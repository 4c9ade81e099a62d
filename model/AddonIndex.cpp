// The add-on table: rows shared between copies until changed, and the index
// of the lookups, built once for rows that do not change.
#include <algorithm>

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

// The rows of a table without data: begin() and end() of an empty table are
// iterators of this one vector, so that they may be compared.
const std::vector<addonrec>& NoRows() {
  static const std::vector<addonrec> kNone;
  return kNone;
}

addontab::const_iterator addontab::begin() const {
  return data_ ? Rows().cbegin() : NoRows().cbegin();
}

addontab::const_iterator addontab::end() const { return data_ ? Rows().cend() : NoRows().cend(); }

addontab::TData& addontab::Own() {
  if (!data_) {
    data_ = std::make_shared<TData>();
  } else if (Rows(); data_.use_count() > 1) {
    auto copy = std::make_shared<TData>();
    copy->Rows = data_->Rows;
    copy->FileName = data_->FileName;
    data_ = std::move(copy);
  }
  data_->Indexed = false;
  data_->Lookups.reset();
  return *data_;
}

addonrec& addontab::operator[](std::size_t i) { return Own().Rows[i]; }

addonrec& addontab::back() { return (*this)[size() - 1]; }

void addontab::push_back(addonrec row) { Own().Rows.push_back(std::move(row)); }

void addontab::reserve(std::size_t rows) { Own().Rows.reserve(rows); }

void addontab::clear() { data_.reset(); }

const std::string& addontab::FileName() const { return data_ ? data_->FileName : kNoFileName; }

void addontab::SetFileName(const std::string& name) { Own().FileName = name; }

void addontab::BuildIndex() const {
  if (!data_ || data_->Indexed) return;
  const std::vector<addonrec>& rows = Rows();
  // No lookup asks for key 0 (RowsOf gives nothing for it), so its rows,
  // maybe millions of them, are not listed.
  Group(
      rows.size(), kKeyCount,
      [&rows](std::size_t i) { return KeyOf(rows[i].Category, rows[i].Number); }, false,
      data_->Start, data_->Order);
  Group(
      rows.size(), 256, [&rows](std::size_t i) { return uint32_t{rows[i].Category}; }, true,
      data_->CategoryStart, data_->CategoryOrder);
  data_->Indexed = true;
}

bool addontab::Indexes(uint8_t category, uint16_t number) {
  return KeyOf(category, number) != 0;
}

addontab::TRowList addontab::RowsOf(uint8_t category, uint16_t number) const {
  uint32_t key = KeyOf(category, number);
  if (!data_ || key == 0) return {};
  BuildIndex();
  const uint32_t* order = data_->Order.data();
  return {order + data_->Start[key], order + data_->Start[key + 1]};
}

addontab::TRowList addontab::RowsOfCategory(uint8_t category) const {
  if (!data_) return {};
  BuildIndex();
  const uint32_t* order = data_->CategoryOrder.data();
  return {order + data_->CategoryStart[category], order + data_->CategoryStart[category + 1]};
}

const addonrec* addontab::LastOf(uint8_t category, int number) const {
  if (!data_ || number < 0 || number > 0xFFFF) return nullptr;
  const auto n = static_cast<uint16_t>(number);
  if (!Indexes(category, n)) {
    for (auto row = Rows().rbegin(); row != data_->Rows.rend(); ++row)
      if (row->Category == category && row->Number == n) return &*row;
    return nullptr;
  }
  TRowList rows = RowsOf(category, n);
  return rows.First == rows.Last ? nullptr : &data_->Rows[rows.Last[-1]];
}

const addonrec* addontab::LastOfCategory(uint8_t category) const {
  TRowList rows = RowsOfCategory(category);
  return rows.First == rows.Last ? nullptr : &data_->Rows[rows.Last[-1]];
}

const std::shared_ptr<const TAddonLookups>& addontab::Lookups() const {
  static const std::shared_ptr<const TAddonLookups> kNone;
  return data_ ? data_->Lookups : kNone;
}

void addontab::SetLookups(std::shared_ptr<const TAddonLookups> lookups) const {
  if (data_) data_->Lookups = std::move(lookups);
}
