// Writing the pages as a complete add-on file: the preamble, then one section
// per rule kind with its comment headers, each row padded to its cell widths.
// A file whose padding would take it past the size both programs read is
// written more compactly instead (TLayout).
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "files/AddonFile.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/TextUtils.h"
#include "ruleforge/AddonPages.h"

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
// author's comment lines. Each layout reads as the padded one does: both
// readers trim every cell of its blanks, and the writer's own lines are the
// ones reading drops.
enum class TLayout {
  Padded,    // cells padded with blanks to their widths, joined by " | "
  Unpadded,  // cells without blanks at either end, joined by "|"
  Bare,      // unpadded, and none of the writer's own lines
};

// The text without blanks at either end.
std::string_view WithoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// One active row being written: its cells joined by " | ", each padded with
// blanks to its width (never cut); unpadded, joined by "|" without blanks,
// counting in padding the bytes the padded row would have more. A cell stays
// on the row's line: a line break in it (a lone CR read from a file) is
// written as a blank, since a break would cut the row.
class TRowLine {
 public:
  TRowLine(std::string& out, bool padded, std::size_t& padding)
      : out_(out), padded_(padded), padding_(padding) {}
  void Cell(std::string_view text, std::size_t width) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
      oneLine_.clear();
      AppendOnOneLine(oneLine_, text);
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
  std::size_t& padding_;
  bool first_ = true;
  std::string oneLine_;  // a cell with a line break, written on one line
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
    if (layout_ == TLayout::Bare) return;
    out_ += text;
    out_ += "\r\n";
  }
  template <typename WriteCells>
  void Row(std::uint32_t commentBlock, WriteCells writeCells) {
    Comments(commentBlock);
    TRowLine line(out_, layout_ == TLayout::Padded, padding_);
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

// The writer's own comment lines before one row (its comment block; 0: a row
// without one) or, last, after the last row.
struct TOwnLines {
  std::uint32_t commentBlock;
  std::vector<std::string> lines;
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

const char* const kPreamble[] = {
    nullptr,  // dashes
    "; Remove the semi-colon in front of each row to activate.",
    "; OR",
    "; Add semi-colon to disactivate the row.",
    ";",
    "; Each column is separated by a \"|\" char. (DON'T CHANGE THE FORMAT!!!)",
    "; Empty rows will be ignored.",
    "; Spaces in the beginning or at the end of each separated column will be removed.",
    "",
    "; The first number in a column is category: (Valid numbers are)",
    "; 1 = Skills",
    "; 2 = Weapons Specs.",
    "; 3 = Armour proctection",
    "; 4 = Armour Specs.",
    "; 5 = Spells",
    "; 6 = Incantations",
    "",
    nullptr,
    ";CALCULATIONS RULES!",
    nullptr,
    "; Always use \".\" as the decimal separator.",
    "; Always use \"*\" when it comes to multiplying (NOT \"x\").",
    ";",
    "; Use 0 as the level for Multi-Level spells, and NEVER use 0 on incantation level.",
    "; And as a side note : to keep track of Multi-level spells, add a \"M\" at the end of the "
    "spell name (see below).",
    ";",
    "; When it comes to fatigue,time,range and duration variables can be used in conjunction "
    "with brackets.",
    "; If it's outside a bracket it is treated as text.",
    "; Eg. {ML}, {SI}, {(15-SI) * 0.5} those will be replaced with the correct SI or ML value "
    "and calculated.",
    ";",
    "; Some Multi-Leveled spells may refer to it's own level and the variable is {LVL}.",
    "; Eg. Mikaad's Ward uses the fatigue formula {(15-SI)*(LVL/2)}.",
    ";",
    "; Personally I use this fatigue formula for spells as the result would be halfed for CS :",
    "; {(15-SI)*0.5} / {(15-SI)*0.5/2};",
    ";",
    "; Incantation calculation should use it's own ML and SI since they are treated as separate "
    "skills and they use the same",
    "; variables as spells ie. {ML}, {SI} and {LVL}, although it is possible to use the Ritual "
    "ML and SI and those",
    "; variables are : {RML} and {RSI}.",
    ";",
    "; Sunsign order: biggest value first (ex. LAD+3, MAS+2, SKO+1)",
};

struct TSkillTitles {
  const char* original;
  const char* extra;
};
const TSkillTitles kSkillTitles[kSkillGroupCount] = {
    {";SKILLS PHYSICAL (ORIGINAL) (1-11)", ";SKILLS PHYSICAL (EXTRA) (12-50)"},
    {";SKILLS COMMUNICATION (ORIGINAL) (51-74)", ";SKILLS COMMUNICATION (EXTRA) (75-100)"},
    {";SKILLS LANGUAGE (ORIGINAL) (101-135)", ";SKILLS LANGUAGE (EXTRA) (136-250)"},
    {";SKILLS SCRIPTS (ORIGINAL) (251-273) (OML for normal scripts are 70, but glyphic scripts "
     "have OML 0)",
     ";SKILLS SCRIPTS (EXTRA) (274-350)"},
    {";SKILLS CRAFT & LORE (ORIGINAL) (351-421)", ";SKILLS CRAFT & LORE (EXTRA) (422-550)"},
    {";SKILLS COMBAT (ORIGINAL) (551-616)", ";SKILLS COMBAT (EXTRA) (617-750)"},
    {";SKILLS PSIONIC (ORIGINAL) (751-766)", ";SKILLS PSIONIC (EXTRA) (767-800)"},
};

const char* const kSkillColumns =
    ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
    "Modifiers              |     |     |";

struct TRitualSample {
  const char* name;
  const char* formula;
  const char* sunsigns;
};
const TRitualSample kRitualSamples[] = {
    {"Agrik", "{ (STR + VOI + INT) / 3 }", "NAD+2, ANG+1, AHN+1"},
    {"Halea", "{ (COM + VOI + INT) / 3 }", "TAR+2, HIR+1, MAS+1"},
    {"Ivir", "{ (VOI + INT + AUR) / 3 }", "SKO+2, TAI+1, ULA+1"},
    {"Larani", "{ (VOI + INT + WIL) / 3 }", "ANG+2, AHN+1, FEN+1"},
    {"Morgath", "{ (VOI + INT + AUR) / 3 }", "LAD+2, AHN+1, MAS+1"},
    {"Naveh", "{ (VOI + INT + WIL) / 3 }", "MAS+2, SKO+1, TAR+1"},
    {"Peoni", "{ (DEX + VOI + INT) / 3 }", "ARA+2, ANG+1, ULA+1"},
    {"Sarajin", "{ (STR + VOI + INT) / 3 }", "FEN+2, ARA+1, LAD+1"},
    {"Save k'nor", "{ (VOI + INT + INT) / 3 }", "TAI+2, SKO+1, TAR+1"},
    {"Siem", "{ (VOI + INT + AUR) / 3 }", "HIR+2, ULA+1, FEN+1"},
    {"Nature/Spirit gods", "{ (STR + DEX + VOI) / 3 }", "ULA+2, NAD+1, HIR+1"},
    {"Gargun gods", "{ (STR + DEX + INT) / 3 }", "ANG+2, NAD+1"},
    {"Manaclir (Adaenum)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, HIR+1, SKO+1"},
    {"K'orr (Anoa)", "{ (VOI + INT + AUR) / 3 }", "SKO+2, TAI+1, ULA+1"},
    {"Kualthurlu (Chymak)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, FEN+1, SKO+1"},
    {"Oyinath (Gozyda)", "{ (VOI + INT + WIL) / 3 }", "AHN+2, TAI+1, TAR+1"},
    {"Shadet-Etu (Kamaki)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, AHN+1, ULA+1"},
    {"Saraen (Pagaelin)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Matasum (Solori)", "{ (VOI + VOI + INT) / 3 }", "ANG+2, NAD+1, TAI+1"},
    {"Cothllynn (Taelda)", "{ (VOI + INT + AUR) / 3 }", "ULA+2, HIR+1, TAI+1"},
    {"Kekamar (Tulwyn)", "{ (VOI + INT + STR) / 3 }", "HIR+2, ANG+1, SKO+1"},
    {"Wajok (Ymodi)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Akala (Equani)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ANG+1, FEN+1"},
    {"No Diety (Hodiri)", "{ 0 }", ""},
    {"Animist (Bujok)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Animist (Chelni)", "{ (VOI + INT + AUR) / 3 }", "AHN+2, FEN+1, TAI+1"},
    {"Animist (Kabloqui)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ANG+1, FEN+1"},
    {"Animist (Kath)", "{ (VOI + INT + AUR) / 3 }", "HIR+2, AHN+1, ULA+1"},
    {"Kemlar (Kubora)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ULA+1, TAR+1"},
    {"Kemlar (Urdu)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, MAS+1, TAI+1"},
    {"Kemlar", "{ (VOI + INT + AUR) / 3 }", "TAI+2, SKO+1, TAR+1"},
};
constexpr std::size_t kRitualSampleCount = std::size(kRitualSamples);

std::string RitualSample(const TRitualSample& s) {
  return "; 1 |  74 |  1  | " + PadRight(std::string("Ritual ") + s.name, 30) + " | " +
         PadRight(s.formula, 25) + " | " + PadRight(s.sunsigns, 30) + " |     |     |";
}

std::vector<std::string> CommunicationExtraNotes() {
  std::vector<std::string> notes = {
      "; Ritual is NOT recommended to edit due to the different gods (calculated by the "
      "program)!",
      "; If you edit ritual, ALL characters whatever diety will be calculated with this edited "
      "skill values)",
      "; In essence, it's an overide of the internal logic systems of the program.",
      "; The values are (DON'T EDIT! if don't know what you are doing!):",
      ""};
  for (std::size_t i = 0; i < kRitualSampleCount - 3; ++i)
    notes.push_back(RitualSample(kRitualSamples[i]));
  notes.push_back("");
  notes.push_back("; Kemlar has three different versions");
  notes.push_back(
      "; 1st= Kubora tribal nation, 2nd= Urdu tribal nation, 3rd= All other belivers of Kemlar");
  for (std::size_t i = kRitualSampleCount - 3; i < kRitualSampleCount; ++i)
    notes.push_back(RitualSample(kRitualSamples[i]));
  notes.push_back("");
  return notes;
}

const std::vector<std::string> kLanguageNotes = {
    "; Original languages is NOT recommended to edit due to the different internal systems "
    "(calculated by the program)!",
    "; Languages have complicated correlations between different language groups compaired with "
    "your native language etc.",
    "; In essence, it's an overide of the internal logic systems of the program.",
    "; The values are (DON'T EDIT! if don't know what you are doing!):",
    "; You are though able to change the language names",
    "; The OML field should be empty (calculated by the program)!",
    ""};

struct TRangeHeader {
  const char* name;
  int a, b, c, d;
};
const TRangeHeader kSchools[] = {
    {"LYAHVI", 1, 38, 39, 100},       {"PELEAHN", 101, 138, 139, 200},
    {"JMORVI", 201, 238, 239, 300},   {"FYVRIA", 301, 338, 339, 400},
    {"ODIVSHE", 401, 438, 439, 500},  {"SAVORYA", 501, 538, 539, 600},
    {"GRAY/NEUTRAL", 601, 644, 645, 750},
};
const TRangeHeader kGroups[] = {
    {"AUTOMATIC", 1, 6, 7, 50},
    {"COMMON", 51, 64, 65, 100},
    {"AGRIK", 101, 121, 122, 150},
    {"HALEA", 151, 162, 163, 200},
    {"ILVIR", 201, 211, 212, 250},
    {"LARANI", 251, 270, 271, 300},
    {"MORGATH", 301, 310, 311, 350},
    {"NAVEH", 351, 364, 365, 400},
    {"PEONI", 401, 414, 415, 450},
    {"SARAJIN", 451, 462, 463, 500},
    {"SAVE-K'NOR", 501, 513, 514, 550},
    {"SIEM", 551, 563, 564, 600},
    {"TRIBAL AUTOMATIC", 601, 606, 607, 650},
    {"TRIBAL COMMON", 651, 659, 660, 700},
    {"MANACLIR", 701, 707, 708, 750},
    {"KORR", 751, 760, 761, 800},
    {"ANIMIST BUJOK", 801, 809, 810, 850},
    {"ANIMIST CHELNI", 851, 859, 860, 900},
    {"KUALTHURLU", 901, 909, 910, 950},
    {"AKALA", 951, 960, 961, 1000},
    {"OYINATH", 1001, 1011, 1012, 1050},
    {"ANIMIST KABLOQUI", 1051, 1060, 1061, 1100},
    {"SHADET-ETU", 1101, 1109, 1110, 1150},
    {"ANIMIST KATH", 1151, 1160, 1161, 1200},
    {"KEMLAR", 1201, 1210, 1211, 1250},
    {"SARAEN", 1251, 1260, 1261, 1300},
    {"MATASUM", 1301, 1310, 1311, 1350},
    {"COTHLYNN", 1351, 1359, 1360, 1400},
    {"KEKAMAR", 1401, 1409, 1410, 1450},
    {"KEMLAR(URDU)", 1451, 1460, 1461, 1500},
    {"WAJOK", 1501, 1510, 1511, 1550},
    {"NATURE GODS", 1551, 1560, 1561, 1600},
    {"GARGUN", 1601, 1610, 1611, 1650},
};

std::string Range(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

struct TPlacedHeader {
  int first;
  std::string title;
};

std::vector<TPlacedHeader> SchoolHeaders() {
  std::vector<TPlacedHeader> h;
  for (const TRangeHeader& s : kSchools) {
    h.push_back({s.a, std::string(";SHEK-PVAR - ") + s.name + " SPELLS (" + Range(s.a, s.b) + ")"});
    h.push_back(
        {s.c, std::string(";SHEK-PVAR - EXTRA ") + s.name + " SPELLS (" + Range(s.c, s.d) + ")"});
  }
  return h;
}

std::vector<TPlacedHeader> GroupHeaders() {
  std::vector<TPlacedHeader> h;
  for (const TRangeHeader& g : kGroups) {
    h.push_back({g.a, std::string(";PRIEST INCANTATIONS ") + g.name + " (" + Range(g.a, g.b) + ")"});
    h.push_back(
        {g.c, std::string(";PRIEST INCANTATIONS EXTRA ") + g.name + " (" + Range(g.c, g.d) + ")"});
  }
  return h;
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
        line.Cell(SkillFormula(r), 24);
        line.Cell(r.Cell(kSkillSunsigns), 30);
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
      line.Cell(";" + c(kWeaponInfo), 20);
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
        cell += PadRight(group, 11);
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
      line.Cell(";" + r.CellText(kPieceName), 24);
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

// The writer's own comment lines before one row (or after the last), and
// which of them a block of the file was found to hold.
struct TWriterGap {
  const std::vector<std::string>* lines;
  std::vector<bool> found;
};

// Marks in own the lines of a block that are the writer's own lines, in
// order: the longest run of them in order (a common subsequence), each taken
// as early as it can be, so that in a block the writer wrote (its own lines,
// then the author's) its own lines are the first ones. The writer writes its
// lines in runs: a line that stands for one of them alone (its neighbours in
// the block are not its neighbours in the writer's lines) is the author's,
// as ";" between two notes or two ";" used as spacers, unless the writer's
// lines beside it were found (the line between them differs, as a header's
// column line of another file's making). Sets gap.found.
void MarkOwnLines(const std::vector<std::string_view>& lines, TWriterGap& gap,
                  std::vector<bool>& own) {
  const std::vector<std::string>& writer = *gap.lines;
  std::vector<bool>& found = gap.found;
  // A block of a file this writer wrote: its own lines first.
  if (lines.size() >= writer.size() && std::equal(writer.begin(), writer.end(), lines.begin())) {
    std::fill(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(writer.size()), true);
    std::fill(found.begin(), found.end(), true);
    return;
  }
  // Only the lines the writer writes can be its own.
  const std::unordered_set<std::string_view> written(writer.begin(), writer.end());
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (written.count(lines[i])) candidates.push_back(i);
  const std::size_t n = candidates.size(), m = writer.size();
  auto same = [&](std::size_t i, std::size_t j) { return lines[candidates[i]] == writer[j]; };
  std::vector<std::size_t> pairOf(lines.size(), 0);  // the writer's line of a line marked
  constexpr std::size_t kMostCells = std::size_t{1} << 22;
  if ((n + 1) * (m + 1) <= kMostCells) {
    // longest[i][j]: the longest common run of candidates i.. and writer j..
    const std::size_t width = m + 1;
    std::vector<std::uint32_t> longest((n + 1) * width, 0);
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        longest[i * width + j] = same(i, j) ? longest[(i + 1) * width + j + 1] + 1
                                            : std::max(longest[(i + 1) * width + j],
                                                       longest[i * width + j + 1]);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (same(i, j)) {
        own[candidates[i]] = true;
        pairOf[candidates[i++]] = j;
        found[j++] = true;
      } else if (longest[(i + 1) * width + j] == longest[i * width + j]) {
        ++i;
      } else {
        ++j;
      }
    }
  } else {
    // A block too large to compare that way: the writer's lines in order.
    for (std::size_t i = 0, j = 0; i < n && j < m; ++i)
      if (same(i, j)) {
        own[candidates[i]] = true;
        pairOf[candidates[i]] = j;
        found[j++] = true;
      }
  }
  auto joined = [&](std::size_t i) {  // line i and i + 1 stand as the writer writes them
    return i + 1 < own.size() && own[i] && own[i + 1] && pairOf[i + 1] == pairOf[i] + 1;
  };
  // A line taken early for a line of the writer's that stands apart (a
  // dashes line of the preamble) may equal the line beside its neighbour's
  // pair (the dashes of a header): paired there, the run the writer wrote
  // stays whole and none of it is taken for the author's.
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (!own[i] || joined(i) || (i > 0 && joined(i - 1))) continue;
    std::size_t j = pairOf[i];
    if (i + 1 < own.size() && own[i + 1] && writer[pairOf[i + 1] - 1] == lines[i])
      j = pairOf[i + 1] - 1;
    else if (i > 0 && own[i - 1] && pairOf[i - 1] + 1 < m && writer[pairOf[i - 1] + 1] == lines[i])
      j = pairOf[i - 1] + 1;
    found[pairOf[i]] = false;
    found[j] = true;
    pairOf[i] = j;
  }
  std::vector<std::size_t> alone;
  for (std::size_t i = 0; i < own.size() && m > 1; ++i) {
    if (!own[i] || joined(i) || (i > 0 && joined(i - 1))) continue;
    const std::size_t j = pairOf[i];
    if (!(j > 0 && found[j - 1]) && !(j + 1 < m && found[j + 1])) alone.push_back(i);
  }
  for (std::size_t i : alone) {
    own[i] = false;
    found[pairOf[i]] = false;
  }
}

// Where the writer's lines that no block held (missing) begin a run of two
// or more: by the run's first two lines, the gap and the line.
struct TLinePair {
  std::string_view first, second;
  bool operator==(const TLinePair& other) const {
    return first == other.first && second == other.second;
  }
};
struct TLinePairHash {
  std::size_t operator()(const TLinePair& p) const {
    const std::hash<std::string_view> hash;
    return hash(p.first) * 31 + hash(p.second);
  }
};
using TMissingRuns =
    std::unordered_map<TLinePair, std::vector<std::pair<std::size_t, std::size_t>>, TLinePairHash>;

TMissingRuns MissingRuns(const std::vector<TWriterGap>& gaps) {
  TMissingRuns runs;
  for (std::size_t g = 0; g < gaps.size(); ++g) {
    const std::vector<std::string>& lines = *gaps[g].lines;
    const std::vector<bool>& found = gaps[g].found;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      if (!found[k] && !found[k + 1]) runs[{lines[k], lines[k + 1]}].emplace_back(g, k);
  }
  return runs;
}

// Marks in own the runs of two or more lines of a block that stand as the
// writer writes them elsewhere, where no block held them (a preamble or a
// header above a row the writer does not write it before); marks those
// lines of the writer found. Lines that stand together only in this block
// (";" then "; OR") are the author's.
void MarkMissingRuns(const std::vector<std::string_view>& lines, std::vector<bool>& own,
                     std::vector<TWriterGap>& gaps, const TMissingRuns& runs) {
  for (std::size_t i = 0; i + 1 < lines.size();) {
    std::size_t bestLength = 0, bestGap = 0, bestAt = 0;
    if (!own[i] && !own[i + 1]) {
      const auto at = runs.find({lines[i], lines[i + 1]});
      if (at != runs.end())
        for (const auto& [g, k] : at->second) {
          const std::vector<std::string>& writer = *gaps[g].lines;
          const std::vector<bool>& found = gaps[g].found;
          std::size_t length = 0;
          while (i + length < lines.size() && k + length < writer.size() && !own[i + length] &&
                 !found[k + length] && lines[i + length] == writer[k + length])
            ++length;
          if (length > bestLength) {
            bestLength = length;
            bestGap = g;
            bestAt = k;
          }
        }
    }
    if (bestLength < 2) {
      ++i;
      continue;
    }
    for (std::size_t l = 0; l < bestLength; ++l) {
      own[i + l] = true;
      gaps[bestGap].found[bestAt + l] = true;
    }
    i += bestLength;
  }
}

std::vector<std::string_view> BlockLines(std::string_view block) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = block.find("\r\n")) != std::string_view::npos;
       block.remove_prefix(end + 2))
    lines.push_back(block.substr(0, end));
  return lines;
}

}  // namespace

void DropWritersOwnComments(TAddonPages& pages, std::uint32_t trailingBlock) {
  TOwnLinesOutput writer;
  WriteAddon(pages, writer);
  const std::vector<TOwnLines> ownLines = writer.Finish(trailingBlock);
  const TAddonComments& comments = pages.comments;
  const std::uint32_t blocks = comments.BlockCount();
  // The blocks before the rows the writer writes its own lines before: their
  // lines, and which of them are the writer's.
  struct TMarked {
    std::vector<std::string_view> lines;
    std::vector<bool> own;
  };
  std::unordered_map<std::uint32_t, TMarked> marked;
  std::vector<TWriterGap> gaps;
  gaps.reserve(ownLines.size());
  bool missing = false;
  for (const TOwnLines& gap : ownLines) {
    gaps.push_back({&gap.lines, std::vector<bool>(gap.lines.size(), false)});
    if (gap.commentBlock != 0 && gap.commentBlock <= blocks) {
      TMarked& m = marked[gap.commentBlock];
      m.lines = BlockLines(comments.Block(gap.commentBlock));
      m.own.assign(m.lines.size(), false);
      MarkOwnLines(m.lines, gaps.back(), m.own);
    }
    for (bool f : gaps.back().found) missing = missing || !f;
  }
  // Then, in file order, runs of lines the writer writes elsewhere, where no
  // block held them (a preamble copied above another row).
  const TMissingRuns runs = missing ? MissingRuns(gaps) : TMissingRuns();
  TAddonComments kept;
  std::vector<std::string_view> lines;
  std::vector<bool> own;
  for (std::uint32_t block = 1; block <= blocks; ++block) {
    auto at = marked.find(block);
    if (at != marked.end()) {
      lines = std::move(at->second.lines);
      own = std::move(at->second.own);
    } else if (runs.empty()) {
      kept.Add(comments.Block(block));
      continue;
    } else {
      lines = BlockLines(comments.Block(block));
      own.assign(lines.size(), false);
    }
    if (!runs.empty()) MarkMissingRuns(lines, own, gaps, runs);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!own[i]) {
        text += lines[i];
        text += "\r\n";
      }
    kept.Add(text);
  }
  pages.comments = std::move(kept);
}

std::string AddonFileText(TAddonPages& pages) {
  // Empty armour values are written as 0 when any of the 32 holds a value.
  TArmourValues& values = pages.armourValues;
  if (!std::all_of(values.begin(), values.end(), [](const std::string& v) { return v.empty(); }))
    for (std::string& v : values)
      if (v.empty()) v = "0";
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
  }
  return text;
}

namespace {

// A size as the messages state it: bytes, or whole KB or MB rounded up.
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKB = 1024, kMB = kKB * kKB;
  if (bytes < kKB) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  if (bytes < kMB) return std::to_string((bytes + kKB - 1) / kKB) + " KB";
  return std::to_string((bytes + kMB - 1) / kMB) + " MB";
}

}  // namespace

void SaveAddonFile(const std::string& path, TAddonPages& pages) {
  const std::string text = AddonFileText(pages);
  const std::int64_t limit = DataFileLimit();
  // Neither program reads a larger file: its rows would be lost to both.
  // The text is then the most compact one; what is too much is the rows
  // and comments themselves.
  if (static_cast<std::int64_t>(text.size()) > limit)
    throw std::runtime_error(AddonErrorText(
        path, "The file would be larger than " + DataFileLimitText() +
                  ", which is more than an addon file may hold, even written as compactly as "
                  "it can be (its columns not lined up with blanks, without the notes and "
                  "headers the editor writes); it is not saved. Its rows and comment lines are " +
                  SizeText(text.size() - static_cast<std::uint64_t>(limit)) +
                  " too large: delete rows or comment lines, or shorten texts, by at least "
                  "that much."));
  WriteFileAtomic(path, text);
}
