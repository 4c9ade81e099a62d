// Random names built from fragments: a beginning, one or two middles and an
// ending, drawn from lists per race group and sex. The lists come from the
// text file Names.dat in the program folder.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One list of fragments in file order (empty texts allowed), kept as one
// text and the end of each fragment in it: a list of millions of short
// fragments takes little more memory than their bytes.
class TFragmentList {
 public:
  TFragmentList() = default;
  TFragmentList(std::initializer_list<std::string_view> fragments) {
    for (std::string_view f : fragments) push_back(f);
  }
  void push_back(std::string_view fragment) {
    text_.append(fragment);
    ends_.push_back(static_cast<uint32_t>(text_.size()));
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }
  // Fragment by fragment, as string views.
  class const_iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    const_iterator(const TFragmentList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const TFragmentList* list_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  bool operator==(const TFragmentList& o) const { return ends_ == o.ends_ && text_ == o.text_; }
  friend bool operator==(const TFragmentList& list, const std::vector<std::string>& v) {
    if (list.size() != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (list[i] != v[i]) return false;
    return true;
  }

 private:
  std::string text_;
  std::vector<uint32_t> ends_;
};

// The fragments of one sex: three lists in file order.
struct sexelement {
  TFragmentList Begin;
  TFragmentList Middle;
  TFragmentList End;
};

// The fragments of one race group.
struct raceelement {
  sexelement Male;
  sexelement Female;
};

// The four race groups: Human, Sindarin, Khuzdul, Gargun.
enum TRaceGroup { rgHuman = 0, rgSindarin = 1, rgKhuzdul = 2, rgGargun = 3 };

struct TNameFragmentLists {
  raceelement Groups[4];
};

// The lists of the running program (filled at start-up).
extern TNameFragmentLists NameFragments;

// The name file of the program: the program folder followed by "Names.dat".
std::string NameFileName();

// Fills lists from the text of a name file (lines ended by CR LF or LF).
// Every list is emptied first.
void ParseNameFile(const std::string& data, TNameFragmentLists& lists);

// Reads the name file into NameFragments. When the file is missing or cannot
// be read, shows "Datafile "<path>" not present!" as an error, leaves the
// lists as they were and returns false: the program cannot go on without it
// and the caller ends it.
bool LoadNameFile(const std::string& path);

// A new random name for the race's group and the sex (1 male, 2 female); the
// empty text, without a draw, for a race without a group or another sex.
// An empty fragment list gives an empty fragment without a draw.
std::string GenerateName(int race, int sex);

// Seeds the random source from the clock (called once at start-up).
void NameUtInitialization();
// Empties the lists (program end).
void NameUtFinalization();
