// The rows of the add-on file read last. Rule lookups visit the rows of one
// category and number in file order; the last matching row wins.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the rules make of all the rows together (each lookup's result where it
// does not depend on the character), built once per table; defined by the
// rules.
struct TAddonLookups;

// One row. Compact, since a file may hold millions of rows: the numbers and
// one pointer to its six texts (null when all six are empty), 16 bytes. The
// texts of a row made in code lie in a block of the row's own; those of the
// rows a table was given with addontab::Add lie in the table's storage, which
// the row borrows. Such a row is only ever reached for reading: a table hands
// a row out for change only once it owns its texts, so a row taken out of a
// table (copied, moved or swapped) has a block of its own and outlives it.
struct addonrec {
  addonrec() = default;
  // A row made in code: addonrec{1, 1, 4, "Tumbling", "{ 3 }", "", "", "", ""}.
  addonrec(uint8_t category, uint16_t number, uint8_t value, std::string_view col4 = {},
           std::string_view col5 = {}, std::string_view col6 = {}, std::string_view col7 = {},
           std::string_view col8 = {}, std::string_view col9 = {});
  addonrec(const addonrec& other);
  addonrec(addonrec&& other) noexcept
      : Category(other.Category),
        Value(other.Value),
        Number(other.Number),
        Line(other.Line),
        texts_(other.texts_) {
    other.texts_ = nullptr;
  }
  addonrec& operator=(const addonrec& other);
  addonrec& operator=(addonrec&& other) noexcept;
  ~addonrec() { FreeTexts(); }

  // The text of column 4..9 ("" for any other column).
  std::string_view Col(int column) const {
    if (!texts_ || column < 4 || column > 9) return {};
    const int i = column - 4;
    std::size_t start = 0;
    if (texts_[0] & kWide) {
      uint32_t length[6];
      std::memcpy(length, texts_ + 1, sizeof length);
      for (int k = 0; k < i; ++k) start += length[k];
      return {reinterpret_cast<const char*>(texts_ + 1 + sizeof length) + start, length[i]};
    }
    for (int k = 0; k < i; ++k) start += texts_[1 + k];
    return {reinterpret_cast<const char*>(texts_ + 7) + start, texts_[1 + i]};
  }
  // All six texts at once.
  void Cols(std::string_view (&texts)[6]) const {
    if (!texts_) {
      for (std::string_view& text : texts) text = {};
      return;
    }
    const bool wide = texts_[0] & kWide;
    const unsigned char* chars = texts_ + (wide ? 1 + 6 * sizeof(uint32_t) : 7);
    for (int i = 0; i < 6; ++i) {
      uint32_t length = texts_[1 + i];
      if (wide) std::memcpy(&length, texts_ + 1 + i * sizeof length, sizeof length);
      texts[i] = {reinterpret_cast<const char*>(chars), length};
      chars += length;
    }
  }
  std::string_view Col4() const { return Col(4); }
  std::string_view Col5() const { return Col(5); }
  std::string_view Col6() const { return Col(6); }
  std::string_view Col7() const { return Col(7); }
  std::string_view Col8() const { return Col(8); }
  std::string_view Col9() const { return Col(9); }
  // Sets the text of column 4..9 (any other column is ignored). Texts longer
  // than 4 GB throw std::length_error.
  void SetCol(int column, std::string_view text);
  // Sets all six texts at once.
  void SetCols(const std::string_view (&texts)[6]);

  uint8_t Category =
      0;  // 1 skills, 2 weapons, 3 armour protection, 4 armour specs, 5 spells, 6 incantations
  uint8_t Value = 0;
  uint16_t Number = 0;
  uint32_t Line = 0;  // the row's line in its file (1 = first), 0 when not read from a file

 private:
  friend class addontab;
  // The texts: a flag byte, the six lengths (a byte each, or with kWide four
  // bytes each), then the characters of the six texts one after the other,
  // without terminators.
  static constexpr unsigned char kOwned = 1;  // the row's own block, freed with it
  static constexpr unsigned char kWide = 2;
  struct TBlock;  // makes, copies and frees blocks
  void FreeTexts() noexcept;
  // Gives a row whose texts lie in its table's storage a block of its own.
  void OwnTexts();
  const unsigned char* texts_ = nullptr;
};

// The rows of one add-on file in file order, with the index of the lookups.
// Copies share the rows until one of them is changed, so copying a table to
// put it back later costs nothing. Yet each copy is a value of its own: what
// it hands out (rows, iterators, row lists, last rows, lookups) stays as it
// is until that copy itself is changed, packed, cleared, assigned or gone,
// whatever is done to the other copies meanwhile. So a reader that runs code
// which may replace AddonRows (a message shown lets the window go on, and
// read another add-on file) reads a copy of it. The index and the lookups
// are built once for rows that do not change (the reader builds them when it
// reads the file); changing the table drops them. Rows kept aside while
// another file is read may be packed (Pack): they then take a few bytes a row
// and are unpacked when next read. Reading changes what a copy holds: a
// table and its copies are used on one thread.
class addontab {
  struct TRows;
  struct TData;

 public:
  using const_iterator = std::vector<addonrec>::const_iterator;

  addontab() = default;
  addontab(std::initializer_list<addonrec> rows);
  addontab(std::vector<addonrec> rows);  // NOLINT: rows made in code
  // A copy shares the rows, but holds them only once it reads them itself.
  addontab(const addontab& other) : data_(other.data_) {}
  addontab(addontab&& other) noexcept = default;
  addontab& operator=(const addontab& other);
  addontab& operator=(addontab&& other) noexcept;
  ~addontab() = default;

  bool empty() const { return size() == 0; }
  std::size_t size() const {
    if (rows_) return rows_->Rows.size();
    if (!data_) return 0;
    return data_->Rows ? data_->Rows->Rows.size() : data_->PackedRows;
  }
  const_iterator begin() const;
  const_iterator end() const;
  const addonrec& operator[](std::size_t i) const { return Read().Rows[i]; }
  const addonrec& back() const { return Read().Rows.back(); }
  // Changing access: the index is built again on use. The row handed out
  // owns its texts.
  addonrec& operator[](std::size_t i);
  addonrec& back();

  void push_back(addonrec row);
  // Appends a row whose texts are kept in the table's own storage, a few
  // large blocks shared by all its rows (the reader's way: no block per row).
  void Add(uint8_t category, uint16_t number, uint8_t value, uint32_t line,
           const std::string_view (&texts)[6]);
  void reserve(std::size_t rows);
  void clear();
  void swap(addontab& other) noexcept;
  // Packs the rows of this table, and so of every copy sharing them: what
  // they derive (the index, the lookups) is dropped and the rows are kept as
  // bytes, about the size of their lines in the file, until a copy next reads
  // them. For rows kept aside to be put back should reading another file
  // fail, so that they take little room while that file is read. Rows a copy
  // other than this one has read are left as they are: what it handed out
  // stays, and no room could be given back.
  void Pack();
  bool Packed() const { return data_ && !data_->Rows; }
  // Whether another copy shares these rows.
  bool Shared() const { return data_ && data_.use_count() > 1; }

  // The name of the file the rows were read from ("" for rows made in code).
  const std::string& FileName() const;
  void SetFileName(const std::string& name);

  // The index: for a category and number (resp. a category) the positions of
  // its rows in file order. Built on first use after a change.
  struct TRowList {
    const uint32_t* First = nullptr;
    const uint32_t* Last = nullptr;
    const uint32_t* begin() const { return First; }
    const uint32_t* end() const { return Last; }
  };
  // Only for a category and number the index covers (Indexes): the numbers
  // the lookups of each category ask for.
  TRowList RowsOf(uint8_t category, uint16_t number) const;
  static bool Indexes(uint8_t category, uint16_t number);
  TRowList RowsOfCategory(uint8_t category) const;
  // Builds the index now (the reader calls it after reading a file).
  void BuildIndex() const;
  // The last row of a category and number (resp. of a category) in file
  // order; null when there is none.
  const addonrec* LastOf(uint8_t category, int number) const;
  const addonrec* LastOfCategory(uint8_t category) const;

  // What the rules built from these rows (null until set; dropped with any
  // change of the rows, like the index). Set once: lookups already set stay.
  const std::shared_ptr<const TAddonLookups>& Lookups() const {
    if (rows_) [[likely]]
      return rows_->Lookups;
    return HeldLookups();
  }
  void SetLookups(std::shared_ptr<const TAddonLookups> lookups) const;

 private:
  // The rows with the storage of their texts and what is derived from them.
  struct TRows {
    // The storage of the texts of the rows given with Add: blocks that never
    // move, the last one filled from Free on (Left bytes). Declared before
    // the rows, which look at their texts when they go.
    std::vector<std::unique_ptr<unsigned char[]>> Blocks;
    unsigned char* Free = nullptr;
    std::size_t Left = 0;
    std::size_t NextBlock = 4096;
    std::vector<addonrec> Rows;
    // The index, valid while Indexed: for each key (a category and number)
    // the range Start[key] .. Start[key + 1] of Order, which holds the row
    // positions of each key in file order; the same per category.
    mutable bool Indexed = false;
    mutable std::vector<uint32_t> Start, Order;
    mutable std::vector<uint32_t> CategoryStart, CategoryOrder;
    mutable std::shared_ptr<const TAddonLookups> Lookups;
  };
  struct TData {
    std::shared_ptr<TRows> Rows;  // null while packed
    // The rows packed: for each row its category and value, its number, its
    // line (the difference to the line before, zigzag), a byte telling which
    // texts are not empty and each of those with its length; numbers are
    // written 7 bits a byte, low bits first.
    std::unique_ptr<unsigned char[]> Packed;
    std::size_t PackedRows = 0;
    std::string FileName;
  };
  TRows& Own();  // the rows of this table alone, ready to be changed
  // Debug builds: AddonRows is not changed or replaced while it is walked.
  void CheckNotWalked() const;
  // The rows, held by this copy from its first read on (unpacked first if
  // they were packed).
  const TRows& Read() const {
    if (!rows_) [[unlikely]]
      Hold();
    return *rows_;
  }
  void Hold() const;
  void Unpack() const;
  const std::shared_ptr<const TAddonLookups>& HeldLookups() const;
  // Appends a row whose texts go to the storage of the rows.
  static void Append(TRows& rows, uint8_t category, uint16_t number, uint8_t value, uint32_t line,
                     const std::string_view (&texts)[6]);
  std::shared_ptr<TData> data_;
  // The rows this copy has read (null: none yet, or the table is empty):
  // while it holds them, packing another copy leaves them, and a change of
  // another copy makes that copy rows of its own. Invariant: null or
  // data_->Rows.
  mutable std::shared_ptr<TRows> rows_;
};

inline void swap(addontab& a, addontab& b) noexcept { a.swap(b); }

extern addontab AddonRows;

// Hands f every row of the table of the category and number in file order,
// so that a lookup which lets each row override the last ends with the last
// one. Only the matching rows are visited.
template <typename F>
void ForEachRow(const addontab& rows, uint8_t category, int number, F&& f) {
  if (rows.empty() || number < 0 || number > 0xFFFF) return;  // no row holds such a number
  if (!addontab::Indexes(category, static_cast<uint16_t>(number))) {
    for (const addonrec& row : rows)
      if (row.Category == category && row.Number == number) f(row);
    return;
  }
  for (uint32_t i : rows.RowsOf(category, static_cast<uint16_t>(number))) f(rows[i]);
}

// Walks of AddonRows under way (debug builds), which AddonRows may not be
// changed or replaced under, nor a message shown or a question asked
// (model/Messages.cpp).
#ifndef NDEBUG
inline int AddonRowWalks = 0;
struct TAddonRowWalk {
  TAddonRowWalk() { ++AddonRowWalks; }
  ~TAddonRowWalk() { --AddonRowWalks; }
  TAddonRowWalk(const TAddonRowWalk&) = delete;
  TAddonRowWalk& operator=(const TAddonRowWalk&) = delete;
};
#else
struct TAddonRowWalk {};
#endif

// The same for AddonRows. f must leave AddonRows as it is: it may neither
// change nor replace it, nor show a message (which lets the window read
// another add-on file). A lookup whose f may do so walks a copy of AddonRows
// with ForEachRow. Debug builds check that AddonRows stays and that no
// message comes.
template <typename F>
void ForEachAddonRow(uint8_t category, int number, F&& f) {
  [[maybe_unused]] const TAddonRowWalk walk;
  ForEachRow(AddonRows, category, number, f);
}

// The last row of the category and number (null: none), the one that wins a
// lookup where each row overrides the last. It stays while AddonRows is
// neither changed nor replaced.
inline const addonrec* LastAddonRow(uint8_t category, int number) {
  return AddonRows.LastOf(category, number);
}

// The same as ForEachAddonRow for every row of one category, whatever its
// number, and on the same terms.
template <typename F>
void ForEachAddonRowOfCategory(uint8_t category, F&& f) {
  if (AddonRows.empty()) return;
  [[maybe_unused]] const TAddonRowWalk walk;
  const addontab& rows = AddonRows;
  for (uint32_t i : rows.RowsOfCategory(category)) f(rows[i]);
}
