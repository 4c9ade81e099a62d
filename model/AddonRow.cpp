// One add-on row: its six texts behind one pointer, in a block of its own or
// in its table's storage.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "model/AddonRows.h"

// The layout of a row's texts: a flag byte, six lengths (a byte each, or four bytes each with
// kWide), then the characters. Blocks from Make carry kOwned and are deleted by Free; blocks that
// addontab::Append writes into its table's storage get flags without kOwned and are left alone.
struct addonrec::TBlock {
  // The size of the block for these texts with its flags; 0 when all six
  // are empty (no block).
  static std::size_t Size(const std::string_view (&texts)[6], unsigned char& flags) {
    std::size_t size = 0;
    bool wide = false;
    for (std::string_view text : texts) {
      // Checked before adding, so the running total cannot wrap. It stays within uint32_t, the
      // width of a wide length.
      if (text.size() > std::numeric_limits<uint32_t>::max() - size)
        throw std::length_error("add-on row texts too long");
      size += text.size();
      // A length above 255 no longer fits one byte, so one long text makes all six lengths four
      // bytes wide. For example, lengths 8 and 5 take 1 + 6 + 13 = 20 bytes, while lengths 300 and
      // 5 take 1 + 24 + 305 = 330.
      wide = wide || text.size() > 0xFF;
    }
    if (size == 0) return 0;
    if (wide) flags |= kWide;
    return 1 + (wide ? 6 * sizeof(uint32_t) : 6) + size;
  }

  static void Write(unsigned char* out, const std::string_view (&texts)[6], unsigned char flags) {
    out[0] = flags;
    unsigned char* chars;
    if (flags & kWide) {
      uint32_t length[6];
      for (int i = 0; i < 6; ++i) length[i] = static_cast<uint32_t>(texts[i].size());
      // Copied through memcpy because out + 1 need not be aligned for uint32_t.
      std::memcpy(out + 1, length, sizeof length);
      chars = out + 1 + sizeof length;
    } else {
      for (int i = 0; i < 6; ++i) out[1 + i] = static_cast<unsigned char>(texts[i].size());
      chars = out + 7;
    }
    for (std::string_view text : texts) {
      // An empty view's data() may be null, and memcpy must not be given null even with zero
      // length.
      if (!text.empty()) std::memcpy(chars, text.data(), text.size());
      chars += text.size();
    }
  }

  // A block of the row's own for these texts; null when all six are empty.
  static const unsigned char* Make(const std::string_view (&texts)[6]) {
    // kOwned marks the block as the row's own, so that Free deletes it with the row.
    unsigned char flags = kOwned;
    const std::size_t size = Size(texts, flags);
    if (size == 0) return nullptr;
    auto* block = new unsigned char[size];
    Write(block, texts, flags);
    return block;
  }

  static const unsigned char* Copy(const addonrec& from) {
    if (!from.texts_) return nullptr;
    std::string_view texts[6];
    from.Cols(texts);
    return Make(texts);
  }

  static void Free(const unsigned char* block) noexcept {
    // Borrowed blocks lie in a table's Blocks and go with that storage, not with the row.
    if (block && (block[0] & kOwned)) delete[] block;
  }
};

addonrec::addonrec(uint8_t category, uint16_t number, uint8_t value, std::string_view col4,
                   std::string_view col5, std::string_view col6, std::string_view col7,
                   std::string_view col8, std::string_view col9)
    : Category(category), Value(value), Number(number) {
  const std::string_view texts[6] = {col4, col5, col6, col7, col8, col9};
  texts_ = TBlock::Make(texts);
}

addonrec::addonrec(const addonrec& other)
    : Category(other.Category),
      Value(other.Value),
      Number(other.Number),
      Line(other.Line),
      texts_(TBlock::Copy(other)) {}

addonrec& addonrec::operator=(const addonrec& other) {
  if (this != &other) {
    // The copy is made before the old block is freed, so if the allocation throws, this row keeps
    // its texts.
    const unsigned char* texts = TBlock::Copy(other);
    FreeTexts();
    texts_ = texts;
    Category = other.Category;
    Value = other.Value;
    Number = other.Number;
    Line = other.Line;
  }
  return *this;
}

addonrec& addonrec::operator=(addonrec&& other) noexcept {
  if (this != &other) {
    FreeTexts();
    // The pointer is taken over as it is, whether the block is owned or borrowed.
    texts_ = other.texts_;
    other.texts_ = nullptr;
    Category = other.Category;
    Value = other.Value;
    Number = other.Number;
    Line = other.Line;
  }
  return *this;
}

void addonrec::FreeTexts() noexcept {
  TBlock::Free(texts_);
  texts_ = nullptr;
}

void addonrec::OwnTexts() {
  // The borrowed block is not freed here: it stays in the table's storage until the table's rows
  // go.
  if (texts_ && !(texts_[0] & kOwned)) texts_ = TBlock::Copy(*this);
}

void addonrec::SetCol(int column, std::string_view text) {
  if (column < 4 || column > 9) return;
  std::string_view texts[6];
  // Every text is rebuilt into a new block; the unchanged ones are read from the old block, which
  // SetCols frees only after copying.
  for (int i = 0; i < 6; ++i) texts[i] = i == column - 4 ? text : Col(i + 4);
  SetCols(texts);
}

void addonrec::SetCols(const std::string_view (&texts)[6]) {
  const unsigned char* block = TBlock::Make(texts);  // the texts may lie in the old block
  FreeTexts();
  texts_ = block;
}

void addontab::Add(uint8_t category, uint16_t number, uint8_t value, uint32_t line,
                   const std::string_view (&texts)[6]) {
  // Own first gives this copy rows of its own, so copies sharing the rows do not see the new one.
  Append(Own(), category, number, value, line, texts);
}

void addontab::Append(TRows& data, uint8_t category, uint16_t number, uint8_t value, uint32_t line,
                      const std::string_view (&texts)[6]) {
  addonrec row;
  row.Category = category;
  row.Value = value;
  row.Number = number;
  row.Line = line;
  unsigned char flags = 0;
  const std::size_t size = addonrec::TBlock::Size(texts, flags);
  if (size > 0) {
    // Blocks grow up to a megabyte; a row too large for one gets a block of
    // its own beside them.
    constexpr std::size_t kLargestBlock = std::size_t{1} << 20;
    unsigned char* at;
    // The limit is a quarter of a megabyte (262144 bytes), so a single row never takes most of a
    // shared block.
    if (size > kLargestBlock / 4) {
      data.Blocks.emplace_back(new unsigned char[size]);
      at = data.Blocks.back().get();
    } else {
      // A new block is started when the row does not fit in what is left, and the rest of the old
      // one goes unused. For a first row of 20 bytes, Left is 0, so a 4096-byte block is made and
      // NextBlock becomes 8192. The doubling is capped at 1 MB.
      if (size > data.Left) {
        while (data.NextBlock < size) data.NextBlock *= 2;
        data.Blocks.emplace_back(new unsigned char[data.NextBlock]);
        data.Free = data.Blocks.back().get();
        data.Left = data.NextBlock;
        data.NextBlock = std::min(data.NextBlock * 2, kLargestBlock);
      }
      at = data.Free;
      data.Free += size;
      data.Left -= size;
    }
    addonrec::TBlock::Write(at, texts, flags);
    // The flags carry no kOwned, so the row only borrows this storage.
    row.texts_ = at;
  }
  data.Rows.push_back(std::move(row));
}

namespace {

// Seven bits a byte, low bits first, with the high bit set on every byte but the last. For 300,
// the bytes are 0xAC then 0x02, and CountSize(300) is 2.
void PutCount(unsigned char*& out, uint64_t n) {
  for (; n >= 0x80; n >>= 7) *out++ = static_cast<unsigned char>(n | 0x80);
  *out++ = static_cast<unsigned char>(n);
}

std::size_t CountSize(uint64_t n) {
  std::size_t size = 1;
  for (; n >= 0x80; n >>= 7) ++size;
  return size;
}

// Reads bytes until one without the high bit. The bytes are taken to be as PutCount wrote them.
uint64_t GetCount(const unsigned char*& in) {
  uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = *in++;
    n |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return n;
  }
}

// The step from one row's line to the next, zigzag: small either way.
uint64_t LineStep(uint32_t from, uint32_t to) {
  const int64_t step = int64_t{to} - int64_t{from};
  return step >= 0 ? static_cast<uint64_t>(step) << 1 : (static_cast<uint64_t>(-step) << 1) - 1;
}
uint32_t LineAfter(uint32_t from, uint64_t step) {
  const int64_t d =
      step & 1 ? -static_cast<int64_t>((step + 1) >> 1) : static_cast<int64_t>(step >> 1);
  return static_cast<uint32_t>(int64_t{from} + d);
}

}  // namespace

void addontab::Pack() {
  CheckNotWalked();
  if (!data_ || !data_->Rows) return;  // no rows, or packed already
  rows_.reset();                       // what this copy handed out goes with the change
  TData& data = *data_;
  // This copy's own hold was dropped just above, so use_count counts only TData and other copies'
  // rows_.
  if (data.Rows.use_count() > 1) return;  // another copy reads them
  TRows& rows = *data.Rows;
  // What the rows derive goes first: it is built again on use.
  rows.Indexed = false;
  rows.Lookups.reset();
  // Swapped with empty vectors so that their memory is given back; clear would keep the capacity.
  for (std::vector<uint32_t>* v :
       {&rows.Start, &rows.Order, &rows.CategoryStart, &rows.CategoryOrder})
    std::vector<uint32_t>().swap(*v);
  // The exact size first, so that the bytes are allocated once.
  std::size_t size = 1;
  uint32_t line = 0;
  std::string_view texts[6];
  for (const addonrec& row : rows.Rows) {
    // Each row takes three fixed bytes (category, value and the present byte) plus its counts. A
    // row with Number 5, one line after the last, and texts of 8 and 5 characters takes 3 + 1 + 1
    // + 9 + 6 = 20 bytes.
    size += 3 + CountSize(row.Number) + CountSize(LineStep(line, row.Line));
    line = row.Line;
    row.Cols(texts);
    for (std::string_view text : texts)
      if (!text.empty()) size += CountSize(text.size()) + text.size();
  }
  auto packed = std::make_unique<unsigned char[]>(size);
  unsigned char* out = packed.get();
  line = 0;
  for (const addonrec& row : rows.Rows) {
    *out++ = row.Category;
    *out++ = row.Value;
    PutCount(out, row.Number);
    PutCount(out, LineStep(line, row.Line));
    line = row.Line;
    row.Cols(texts);
    unsigned char present = 0;
    for (int i = 0; i < 6; ++i)
      if (!texts[i].empty()) present |= static_cast<unsigned char>(1u << i);
    *out++ = present;
    for (std::string_view text : texts) {
      if (text.empty()) continue;
      PutCount(out, text.size());
      std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
  }
  // The bytes hold no row count, so Unpack reads exactly this many rows.
  data.PackedRows = rows.Rows.size();
  data.Packed = std::move(packed);
  // With Rows null, Packed() is true and the next Read unpacks.
  data.Rows.reset();
}

void addontab::Unpack() const {
  TData& data = *data_;
  // Built aside: should it fail, the rows stay packed, as before.
  auto rows = std::make_shared<TRows>();
  rows->Rows.reserve(data.PackedRows);
  const unsigned char* in = data.Packed.get();
  uint32_t line = 0;
  for (std::size_t i = 0; i < data.PackedRows; ++i) {
    const uint8_t category = *in++;
    const uint8_t value = *in++;
    const auto number = static_cast<uint16_t>(GetCount(in));
    line = LineAfter(line, GetCount(in));
    const unsigned char present = *in++;
    std::string_view texts[6];
    for (int k = 0; k < 6; ++k) {
      if (!(present & (1u << k))) continue;
      const auto n = static_cast<std::size_t>(GetCount(in));
      // These views point into Packed. Append copies them into the new rows' storage before Packed
      // is reset below.
      texts[k] = {reinterpret_cast<const char*>(in), n};
      in += n;
    }
    Append(*rows, category, number, value, line, texts);
  }
  // Switched over only once every row is built; a throw above leaves data packed.
  data.Rows = std::move(rows);
  data.Packed.reset();
  data.PackedRows = 0;
}
