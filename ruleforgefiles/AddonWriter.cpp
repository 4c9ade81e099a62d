// Writing the pages as a complete add-on file: the preamble, then one section
// per rule kind with its comment headers, each row padded to its cell widths.
// A file whose padding would take it past the size both programs read is
// written more compactly instead (TLayout).
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "files/AddonFile.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/TextUtils.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforgefiles/AddonWriterParts.h"

using addon_writer::CommunicationExtraNotes;
using addon_writer::GroupHeaders;
using addon_writer::kLanguageNotes;
using addon_writer::kPreamble;
using addon_writer::kSkillColumns;
using addon_writer::kSkillTitles;
using addon_writer::SchoolHeaders;
using addon_writer::TOwnLines;
using addon_writer::TPlacedHeader;

namespace {

std::string Dashes(std::size_t count) {
  std::string line(count + 1, '-');
  line[0] = ';';
  return line;
}

// How the rows and the writer's own lines are laid out. Every file is
// written padded where the padded text fits within the size both programs
// read (DataFileLimit()). The padding of a short row is most of its bytes
// (a skill row of some 60 characters is at least 123 padded), so a file of
// many rows that both programs read may not fit padded. It is then written unpadded, and
// where even that does not fit, bare, which holds only the rows and the
// author's comment lines. Where that is still too large, compact: the
// cells the writer forms itself are written without its blanks too, so that
// a file another program wrote without them fits again as it was read. Each
// layout reads as the padded one does: both readers trim every cell of its
// blanks, a blank goes out of a formula, sunsign list or armour value only
// where both read the text alike without it, and the writer's own lines are
// the ones reading drops.
enum class TLayout {
  Padded,    // cells padded with blanks to their widths, joined by " | "
  Unpadded,  // cells without blanks at either end, joined by "|"
  Bare,      // unpadded, and none of the writer's own lines
  Compact,   // bare, and the stat formulas of stat names ("{(STR+AGL+AGL)/3}"),
             // the sunsign lists in the editor's form ("NAD+2,HIR+1") and the
             // armour values without the blanks the writer puts into them
};

// The text without blanks at either end.
std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The text with each LF, together with a CR just before it, written as one
// blank; a lone CR stays.
void AppendWithoutLineFeeds(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t feed = text.find('\n', at);
    if (feed == std::string_view::npos) {
      out.append(text, at);
      break;
    }
    const std::size_t end = feed > at && text[feed - 1] == '\r' ? feed - 1 : feed;
    out.append(text, at, end - at);
    out += ' ';
    at = feed + 1;
  }
}

// One active row being written: its cells joined by " | ", each padded with
// blanks to its width (never cut); unpadded, joined by "|" without blanks,
// counting in padding the bytes the padded row would have more. A cell stays
// on the row's line: both readers end a line at an LF alone (dropping a CR
// just before it), so an LF in a cell, which no file read puts there (only a
// text given the rows otherwise), is written as a blank, a CR LF as one. A
// lone CR, which a cell read from a file may hold, is written as it stands:
// the generator reads it as part of the cell, and a blank in its place would
// change the cell (a name is then another name) or, at either end of it, be
// trimmed away on the next reading.
class TRowLine {
 public:
  TRowLine(std::string& out, TLayout layout, std::size_t& padding)
      : out_(out),
        padded_(layout == TLayout::Padded),
        compact_(layout == TLayout::Compact),
        padding_(padding) {}
  // The cells the writer forms are written without its own blanks.
  bool Compact() const { return compact_; }
  void Cell(std::string_view text, std::size_t width) {
    if (text.find('\n') != std::string_view::npos) {
      oneLine_.clear();
      AppendWithoutLineFeeds(oneLine_, text);
      text = oneLine_;
    }
    if (!padded_) {
      const std::string_view shown = WithoutBlanks(text);
      padding_ += std::max(text.size(), width) - shown.size() + (first_ ? 0 : 2);
      text = shown;
    }
    if (!first_) out_ += padded_ ? " | " : "|";
    first_ = false;
    out_ += text;
    if (padded_ && text.size() < width) out_.append(width - text.size(), ' ');
  }

 private:
  std::string& out_;
  bool padded_;
  bool compact_;
  std::size_t& padding_;
  bool first_ = true;
  std::string oneLine_;  // a cell with an LF, written on one line
};

// The rows of a page in order, each row's record asked for a few rows ahead
// (TPageRow::Prefetch): the records of a file's rows lie in file order, the
// rows in number order, so that otherwise most rows of a large file wait for
// memory.
class TPrefetched {
 public:
  explicit TPrefetched(const TPageRows& rows) : rows_(rows) {}
  class iterator {
   public:
    iterator(const TPageRows& rows, std::size_t at) : rows_(&rows), at_(at) {}
    const TPageRow& operator*() const {
      if (at_ + kAhead < rows_->size()) (*rows_)[at_ + kAhead].Prefetch();
      return (*rows_)[at_];
    }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    static constexpr std::size_t kAhead = 8;
    const TPageRows* rows_;
    std::size_t at_;
  };
  iterator begin() const { return {rows_, 0}; }
  iterator end() const { return {rows_, rows_.size()}; }

 private:
  const TPageRows& rows_;
};

// Where the writer's lines go: the file's text (TTextOutput), or the comment
// lines it writes itself, by the row they come before (TOwnLinesOutput).
// Each has Line (one of the writer's own lines) and Row (a row's comment
// block and a function writing its cells to a TRowLine).

class TTextOutput {
 public:
  // Writes into out, emptied first; its memory is kept, so that the layouts
  // written one after another take it once.
  TTextOutput(const TAddonComments& comments, TLayout layout, std::string& out)
      : comments_(comments),
        written_(comments.BlockCount() + std::size_t{1}, false),
        layout_(layout),
        out_(out) {
    out_.clear();
  }
  void Line(std::string_view text) {
    if (layout_ == TLayout::Bare || layout_ == TLayout::Compact) return;
    out_ += text;
    out_ += "\r\n";
  }
  template <typename WriteCells>
  void Row(std::uint32_t commentBlock, WriteCells writeCells) {
    Comments(commentBlock);
    TRowLine line(out_, layout_, padding_);
    writeCells(line);
    out_ += "\r\n";
  }
  // Ends the text with the comment blocks no row written kept, in file order.
  void Finish() {
    for (std::uint32_t block = 1; block <= comments_.BlockCount(); ++block) Comments(block);
  }
  // The bytes the padded text has more than the unpadded one (once an
  // unpadded text is finished).
  std::size_t Padding() const { return padding_; }

 private:
  // A block is written once, before the first row that keeps it.
  void Comments(std::uint32_t block) {
    if (block == 0 || block >= written_.size() || written_[block]) return;
    written_[block] = true;
    out_ += comments_.Block(block);
  }
  const TAddonComments& comments_;
  std::vector<bool> written_;
  TLayout layout_;
  std::string& out_;
  std::size_t padding_ = 0;
};
class TOwnLinesOutput {
 public:
  void Line(std::string_view text) {
    if (!text.empty() && text[0] == ';') pending_.emplace_back(text);
  }
  template <typename WriteCells>
  void Row(std::uint32_t commentBlock, WriteCells) {
    if (pending_.empty()) return;
    gaps_.push_back({commentBlock, std::move(pending_)});
    pending_.clear();
  }
  std::vector<TOwnLines> Finish(std::uint32_t trailingBlock) {
    if (!pending_.empty()) gaps_.push_back({trailingBlock, std::move(pending_)});
    return std::move(gaps_);
  }

 private:
  std::vector<std::string> pending_;
  std::vector<TOwnLines> gaps_;
};

// An empty line, dashes, the title, dashes, the column line, dashes; the
// notes come between the empty line and the first dashes.
template <typename Out>
void Header(Out& out, std::size_t dashes, const std::string& title, const std::string& columns,
            const std::vector<std::string>& notes = {}) {
  out.Line("");
  for (const std::string& n : notes) out.Line(n);
  out.Line(Dashes(dashes));
  out.Line(title);
  out.Line(Dashes(dashes));
  out.Line(columns);
  out.Line(Dashes(dashes));
}
// Two empty lines, then the section's title between dashes lines.
template <typename Out>
void Banner(Out& out, std::size_t dashes, const char* title) {
  out.Line("");
  out.Line("");
  out.Line(Dashes(dashes));
  out.Line(Dashes(39) + title + std::string(39, '-'));
  out.Line(Dashes(dashes));
}

template <typename Out>
void WriteMagicSection(Out& out, const TPageRows& rows, const char* category,
                       const std::vector<TPlacedHeader>& headers, const std::string& columns) {
  std::size_t written = 0;
  auto headersUpTo = [&](long n) {
    while (written < headers.size() && headers[written].first <= n)
      Header(out, 175, headers[written++].title, columns);
  };
  for (const TPageRow& r : TPrefetched(rows)) {
    headersUpTo(RowNumber(r));
    out.Row(r.CommentBlock(), [&r, category](TRowLine& line) {
      line.Cell(category, 2);
      line.Cell(r.Cell(0), 3);
      line.Cell(r.Cell(kMagicLevel), 2);
      line.Cell(r.Cell(kMagicName), 30);
      line.Cell(r.Cell(kMagicFormula), 32);
      line.Cell(r.Cell(kMagicTime), 20);
      line.Cell(r.Cell(kMagicRange), 25);
      line.Cell(r.Cell(kMagicDuration), 25);
      line.Cell(r.Cell(kMagicExplanation), 1);
    });
  }
  while (written < headers.size()) Header(out, 175, headers[written++].title, columns);
}

// A skill row's formula without the writer's blanks, "{(STR+AGL+AGL)/3}",
// where reading it gives the row's stats back and each of them is a stat
// name; a formula kept as written, and any other, as SkillFormula writes it.
// The generator puts a stat's value in wherever the stat's name stands,
// inside a longer name too, and then reads the numbers: "MORE" becomes "9E",
// and where "(7 + 9E + 8)" is no formula, "(7+9E+8)" reads "9E+8" as one
// number.
std::string CompactSkillFormula(const TPageRow& row) {
  if (!row.verbatimFormula) {
    const std::string_view stats = row.Cell(kSkillStats);
    std::string formula = "{(" + RemoveSpaces(stats) + ")/3}";
    std::string read;
    if (StatsFromFormula(formula, read) && read == stats && OfStatNamesAlone(stats))
      return formula;
  }
  return SkillFormula(row);
}

// A sunsign list without the blank after each comma ("NAD+2,HIR+1"), where
// reading it gives the list back (a list in the form the editor puts it
// in); any other list as it is. Both readers skip the blanks at the start
// of an entry.
std::string CompactSunsigns(std::string_view list) {
  if (list.find(", ") == std::string_view::npos) return std::string(list);
  std::string compact;
  compact.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    compact += list[i];
    if (list[i] == ',' && i + 1 < list.size() && list[i + 1] == ' ') ++i;
  }
  return NormaliseSunsigns(compact) == list ? compact : std::string(list);
}

// "n" alone stands for the whole column ("n/a"); next to a value it stands
// for that one value, so the value is not lost.
std::string AttackDefenceCell(const std::string& a, const std::string& d) {
  if (a == "n" && d == "n") return "n/a";
  return (a == "n" ? "n/a" : a) + "," + (d == "n" ? "n/a" : d);
}

// The whole file, in order, to out.
template <typename Out>
void WriteAddon(const TAddonPages& pages, Out& out) {
  for (const char* line : kPreamble) out.Line(line ? line : Dashes(122));

  for (int g = 0; g < kSkillGroupCount; ++g) {
    const TSkillPageKind& group = kSkillGroups[g];
    Header(out, 122, kSkillTitles[g].original, kSkillColumns,
           g == 2 ? kLanguageNotes : std::vector<std::string>{});
    auto extraHeader = [&] {
      Header(out, 122, kSkillTitles[g].extra, kSkillColumns,
             g == 1 ? CommunicationExtraNotes() : std::vector<std::string>{});
    };
    bool extraWritten = false;
    for (const TPageRow& r : TPrefetched(pages.skills[static_cast<std::size_t>(g)])) {
      if (!extraWritten && RowNumber(r) > group.range.LastBuiltIn) {
        extraHeader();
        extraWritten = true;
      }
      out.Row(r.CommentBlock(), [&r](TRowLine& line) {
        line.Cell(" 1", 2);
        line.Cell(r.Cell(0), 3);
        line.Cell(r.Cell(kSkillOml), 3);
        line.Cell(r.Cell(kSkillName), 30);
        if (line.Compact()) {
          line.Cell(CompactSkillFormula(r), 24);
          line.Cell(CompactSunsigns(r.Cell(kSkillSunsigns)), 30);
        } else {
          line.Cell(SkillFormula(r), 24);
          line.Cell(r.Cell(kSkillSunsigns), 30);
        }
        line.Cell("", 3);
        line.Cell("", 3);
        line.Cell("", 1);
      });
    }
    if (!extraWritten) extraHeader();
  }

  Header(out, 122, ";WEAPONS SPECIFICATIONS (1-53)",
         ";2 | Nr  | ;Infotext            | Weight | Quality | A,D   | Handmode | B,E,P  | Cost ");
  for (const TPageRow& r : TPrefetched(pages.weapons)) {
    out.Row(r.CommentBlock(), [&r](TRowLine& line) {
      auto c = [&r](std::size_t i) { return r.CellText(i); };
      line.Cell(" 2", 2);
      line.Cell(r.Cell(0), 3);
      line.Cell(std::string(1, ';').append(c(kWeaponInfo)), 20);
      line.Cell(r.Cell(kWeaponWeight), 6);
      line.Cell(r.Cell(kWeaponQuality), 7);
      line.Cell(AttackDefenceCell(c(kWeaponA), c(kWeaponD)), 5);
      line.Cell(r.Cell(kWeaponHandMode) == "n" ? "n/a" : r.Cell(kWeaponHandMode), 8);
      line.Cell(c(kWeaponB) + "," + c(kWeaponE) + "," + c(kWeaponP), 6);
      line.Cell(r.Cell(kWeaponCost), 1);
    });
  }

  out.Line("");
  out.Line(Dashes(122));
  out.Line(";ARMOUR PROTECTIVE VALUES (Blunt, Edge, Point, Fire)");
  out.Line(Dashes(122));
  out.Line(";3 |     |     | Cloth      Quilt      Leather    Kurbul     Ring       Mail       "
           "Scale      Plate       |     |     |     |     |");
  const TArmourValues& values = pages.armourValues;
  if (std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); })) {
    out.Line("; 3 |     |     |1,2,1,2,    6,3,2,5,   2,4,3,4,   5,5,4,4,   3,5,3,4,   3,8,5,3,   "
             "5,9,4,5,   7,10,8,6    |     |     |     |     | ");
  } else {
    out.Row(pages.armourValuesComments, [&values](TRowLine& line) {
      std::string cell;
      for (std::size_t m = 0; m < 8; ++m) {
        std::string group;
        for (std::size_t k = 0; k < 4; ++k) {
          group += values[4 * m + k];
          if (k < 3 || m < 7) group += ",";
        }
        cell += line.Compact() ? group : PadRight(group, 11);
      }
      line.Cell(" 3", 2);
      line.Cell("", 3);
      line.Cell("", 3);
      line.Cell(cell, 0);
      for (int empty = 0; empty < 4; ++empty) line.Cell("", 3);
      line.Cell("", 1);
    });
  }

  Header(out, 122, ";ARMOUR WEIGHT & PRICES (1-63)",
         ";4 | Nr  | Armour Piece             | Weight | Price |     |     |     |");
  for (const TPageRow& r : TPrefetched(pages.armourPieces)) {
    out.Row(r.CommentBlock(), [&r](TRowLine& line) {
      line.Cell(" 4", 2);
      line.Cell(r.Cell(0), 3);
      line.Cell(std::string(1, ';').append(r.CellText(kPieceName)), 24);
      line.Cell(r.Cell(kPieceWeight), 6);
      line.Cell(r.Cell(kPiecePrice), 5);
      line.Cell("", 3);
      line.Cell("", 3);
      line.Cell("", 3);
      line.Cell("", 1);
    });
  }

  Banner(out, 86, " SPELLS ");
  WriteMagicSection(out, pages.spells, " 5", SchoolHeaders(),
                    ";5 | Num |Lvl | Name                           | Fatigue                     "
                    "     | Time                 | Range                     | Duration           "
                    "       | Explanation");

  Banner(out, 92, " INCANTATIONS ");
  WriteMagicSection(out, pages.incantations, " 6", GroupHeaders(),
                    ";6 | Num |Lvl | Name                           | Ritual                      "
                    "     | Time                 | Range                     | Duration           "
                    "       | Explanation");
}

}  // namespace

std::vector<TOwnLines> addon_writer::WritersOwnLines(const TAddonPages& pages,
                                                     std::uint32_t trailingBlock) {
  TOwnLinesOutput writer;
  WriteAddon(pages, writer);
  return writer.Finish(trailingBlock);
}

std::string AddonFileText(TAddonPages& pages) {
  // Empty armour values are written as 0 when any of the 32 holds a value.
  TArmourValues& values = pages.armourValues;
  if (!std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); }))
    for (std::string& v : values)
      if (v.empty()) v = '0';
  std::size_t rows = pages.weapons.size() + pages.armourPieces.size() + pages.spells.size() +
                     pages.incantations.size();
  for (const TPageRows& skills : pages.skills) rows += skills.size();
  // The unpadded text first, which tells what the padded one would take:
  // the padded text where that fits, else the unpadded one where it fits,
  // else the bare one.
  const std::size_t most = static_cast<std::size_t>(std::max<std::int64_t>(DataFileLimit(), 0));
  std::string text;  // room for the writer's own lines beyond the limit too (the bare text)
  text.reserve(std::min(64 * 1024 + pages.comments.Size() + 100 * rows, most + (1 << 20)));
  auto write = [&pages, &text](TLayout layout) {
    TTextOutput out(pages.comments, layout, text);
    WriteAddon(pages, out);
    out.Finish();
    return out.Padding();
  };
  const std::size_t padding = write(TLayout::Unpadded);
  const std::size_t padded = text.size() + padding;
  if (padded <= most) {
    text.reserve(padded);
    write(TLayout::Padded);
    assert(text.size() == padded);
  } else if (text.size() > most) {
    write(TLayout::Bare);
    if (text.size() > most) write(TLayout::Compact);
  }
  return text;
}

namespace {

// A size as the message states it: bytes, or KB or MB rounded up, whole
// (the excess: what must go is at least that much) or to a tenth (a text
// just larger than 64 MB is not said to take 64.0 MB).
std::string SizeText(std::uint64_t bytes, bool tenths = false) {
  constexpr std::uint64_t kKB = 1024, kMB = kKB * kKB;
  if (bytes < kKB) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  const std::uint64_t unit = bytes < kMB ? kKB : kMB;
  const char* unitName = unit == kKB ? " KB" : " MB";
  if (!tenths) return std::to_string((bytes + unit - 1) / unit) + unitName;
  const std::uint64_t inTenths = (bytes * 10 + unit - 1) / unit;
  return std::to_string(inTenths / 10) + "." + std::to_string(inTenths % 10) + unitName;
}

}  // namespace

void SaveAddonFile(const std::string& path, TAddonPages& pages) {
  const std::string text = AddonFileText(pages);
  const std::int64_t limit = DataFileLimit();
  // Neither program reads a larger file: its rows would be lost to both.
  // The text is then the compact one, without a blank or line the writer
  // could leave out: what is too much is the rows and comments themselves.
  if (static_cast<std::int64_t>(text.size()) > limit) {
    const std::size_t comments = pages.comments.Size();
    throw std::runtime_error(AddonErrorText(
        path, "The file would be larger than " + DataFileLimitText() +
                  ", which is more than an addon file may hold, even written as compactly as the "
                  "editor can write it without changing what the generator reads (its columns not "
                  "lined up with blanks, without the notes and headers the editor writes, and "
                  "without the blanks of the armour values, of the sunsign lists in the editor's "
                  "form (\"NAD+2,HIR+1\") and of the stat formulas whose three names are stat "
                  "names (\"{(STR+AGL+AGL)/3}\"); every other formula and sunsign list is written "
                  "as it stands, blanks and all; each line ends in CR LF): it would take " +
                  SizeText(text.size(), true) + ", of which its rows take " +
                  SizeText(text.size() - comments, true) + " and its comment lines " +
                  SizeText(comments, true) + ". It is not saved. Its rows and comment lines are " +
                  SizeText(text.size() - static_cast<std::uint64_t>(limit)) +
                  " too large: delete rows or comment lines, or shorten texts, by at least that "
                  "much, or move rows into another addon file."));
  }
  WriteFileAtomic(path, text);
}
