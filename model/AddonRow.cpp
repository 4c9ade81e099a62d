// One add-on row: its six texts in one heap block behind one pointer.
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "model/AddonRows.h"

struct addonrec::TBlock {
  static char* Chars(TTexts* block) { return reinterpret_cast<char*>(block + 1); }
  static const char* Chars(const TTexts* block) { return reinterpret_cast<const char*>(block + 1); }

  // A block for these texts; null when all six are empty.
  static TTexts* Make(const std::string_view (&texts)[6]) {
    std::size_t size = 0;
    for (std::string_view text : texts) {
      if (text.size() > std::numeric_limits<uint32_t>::max() - size)
        throw std::length_error("add-on row texts too long");
      size += text.size();
    }
    if (size == 0) return nullptr;
    auto* block = new (::operator new(sizeof(TTexts) + size)) TTexts;
    char* out = Chars(block);
    uint32_t end = 0;
    for (int i = 0; i < 6; ++i) {
      if (!texts[i].empty()) std::memcpy(out + end, texts[i].data(), texts[i].size());
      end += static_cast<uint32_t>(texts[i].size());
      block->End[i] = end;
    }
    return block;
  }

  static TTexts* Copy(const TTexts* from) {
    if (!from) return nullptr;
    const std::size_t size = from->End[5];
    auto* block = new (::operator new(sizeof(TTexts) + size)) TTexts;
    block->Forms = from->Forms;
    std::memcpy(block->End, from->End, sizeof block->End);
    std::memcpy(Chars(block), Chars(from), size);
    return block;
  }

  static void Free(TTexts* block) noexcept {
    if (!block) return;
    block->~TTexts();
    ::operator delete(block);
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
      texts_(TBlock::Copy(other.texts_)) {}

addonrec& addonrec::operator=(const addonrec& other) {
  if (this != &other) {
    TTexts* texts = TBlock::Copy(other.texts_);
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

void addonrec::SetCol(int column, std::string_view text) {
  if (column < 4 || column > 9) return;
  std::string_view texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = i == column - 4 ? text : Col(i + 4);
  SetCols(texts);
}

void addonrec::SetCols(const std::string_view (&texts)[6]) {
  TTexts* block = TBlock::Make(texts);  // the texts may lie in the old block
  FreeTexts();
  texts_ = block;
}

void addonrec::SetForms(std::shared_ptr<const TAddonRowForms> forms) const {
  if (texts_) texts_->Forms = std::move(forms);
}
