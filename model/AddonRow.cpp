// One add-on row: its six texts in one heap block behind one pointer.
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "model/AddonRows.h"

// The block: the forms, where each text ends (counted from the first
// character of column 4), then the characters of the six texts one after
// the other, without terminators.
struct addonrec::TTexts {
  std::shared_ptr<const TAddonRowForms> Forms;
  uint32_t End[6] = {};

  char* Chars() { return reinterpret_cast<char*>(this + 1); }
  const char* Chars() const { return reinterpret_cast<const char*>(this + 1); }
  std::size_t Size() const { return End[5]; }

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
    char* out = block->Chars();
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
    auto* block = new (::operator new(sizeof(TTexts) + from->Size())) TTexts;
    block->Forms = from->Forms;
    std::memcpy(block->End, from->End, sizeof block->End);
    std::memcpy(block->Chars(), from->Chars(), from->Size());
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
  texts_ = TTexts::Make(texts);
}

addonrec::addonrec(const addonrec& other)
    : Category(other.Category),
      Value(other.Value),
      Number(other.Number),
      Line(other.Line),
      texts_(TTexts::Copy(other.texts_)) {}

addonrec& addonrec::operator=(const addonrec& other) {
  if (this != &other) {
    TTexts* texts = TTexts::Copy(other.texts_);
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
  TTexts::Free(texts_);
  texts_ = nullptr;
}

std::string_view addonrec::Col(int column) const {
  if (!texts_ || column < 4 || column > 9) return {};
  const int i = column - 4;
  const uint32_t start = i == 0 ? 0 : texts_->End[i - 1];
  return {texts_->Chars() + start, texts_->End[i] - start};
}

void addonrec::SetCol(int column, std::string_view text) {
  if (column < 4 || column > 9) return;
  std::string_view texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = i == column - 4 ? text : Col(i + 4);
  SetCols(texts);
}

void addonrec::SetCols(const std::string_view (&texts)[6]) {
  TTexts* block = TTexts::Make(texts);  // the texts may lie in the old block
  FreeTexts();
  texts_ = block;
}

const std::shared_ptr<const TAddonRowForms>& addonrec::Forms() const {
  static const std::shared_ptr<const TAddonRowForms> kNone;
  return texts_ ? texts_->Forms : kNone;
}

void addonrec::SetForms(std::shared_ptr<const TAddonRowForms> forms) const {
  if (texts_) texts_->Forms = std::move(forms);
}
