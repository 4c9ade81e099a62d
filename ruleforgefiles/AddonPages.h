// The rows of an add-on file as the editor's pages hold them, without any
// widget: reading a file into the pages, writing the pages back as a complete
// add-on file, and the row operations the pages share. Texts are
// Windows-1252 bytes, kept as read: a row the user does not change is written
// back with the same meaning for the generator.
#pragma once
#include <array>
#include <cstdint>
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Armour.h"
#include "rules/Skills.h"

namespace addon_pages {
class TRowBlocks;
}

// One row of a page: cell 0 is the number, then the page's columns:
//   skill         number, OML, name, stats, sunsigns
//   weapon        number, info text, weight, quality, A, D, hand mode, B, E, P, cost
//   armour piece  number, piece, weight, price
//   spell         number, level, name, fatigue, time, range, duration, explanation
//   incantation   number, level, name, ritual, time, range, duration, explanation
// The cells are packed in one record (their lengths, then their texts); the
// rows read from one file share large blocks of records, so that opening a
// file of a million rows does not allocate for each row. A row made or
// changed here gets a record of its own; records never change, so copies of
// a row are independent.
class TPageRow {
 public:
  TPageRow() = default;
  TPageRow(std::initializer_list<std::string_view> cells, bool verbatim = false);
  std::size_t CellCount() const;
  // The cell's text ("" past the last cell). It stays valid while a row
  // holding this record lives (a moved or copied row keeps it).
  std::string_view Cell(std::size_t index) const;
  std::string CellText(std::size_t index) const { return std::string(Cell(index)); }
  std::vector<std::string> Cells() const;
  void SetCells(std::initializer_list<std::string_view> cells);
  void SetCells(const std::vector<std::string>& cells);
  // Sets one cell (the row grows to index + 1 cells when shorter).
  void SetCell(std::size_t index, std::string_view text);
  // The number in cell 0, or 0 when it is not a whole number (kept with the
  // row, so that ordering and finding rows by number read no cell).
  long Number() const;
  // Asks the processor to fetch the record ahead of a pass over many rows:
  // the records of a file's rows lie in file order, the rows are in number
  // order.
  void Prefetch() const { __builtin_prefetch(record_.get()); }
  // Skill rows: the stats cell holds the formula exactly as the file had it
  // (it is not three attribute names averaged, or the generator would read
  // its names otherwise in the writer's forms) and is written back
  // unchanged.
  bool verbatimFormula = false;
  // The block of comment lines that stood before the row in its file (0:
  // none, TAddonComments); it stays with the row when the row is changed or
  // moved.
  std::uint32_t CommentBlock() const { return commentBlock_; }
  void SetCommentBlock(std::uint32_t block) { commentBlock_ = block; }

 private:
  friend class addon_pages::TRowBlocks;
  TPageRow(std::shared_ptr<const char> record, bool verbatim);
  void SetRecord(std::shared_ptr<const char> record);
  std::shared_ptr<const char> record_;
  static constexpr std::int32_t kNumberNotKept = INT32_MIN;
  std::int32_t number_ = 0;
  std::uint32_t commentBlock_ = 0;  // in what was padding: no row grows
};
using TPageRows = std::vector<TPageRow>;

enum TSkillColumn { kSkillOml = 1, kSkillName, kSkillStats, kSkillSunsigns };
enum TWeaponColumn {
  kWeaponInfo = 1, kWeaponWeight, kWeaponQuality, kWeaponA, kWeaponD, kWeaponHandMode,
  kWeaponB, kWeaponE, kWeaponP, kWeaponCost
};
enum TPieceColumn { kPieceName = 1, kPieceWeight, kPiecePrice };
enum TMagicColumn { kMagicLevel = 1, kMagicName, kMagicFormula, kMagicTime, kMagicRange,
                    kMagicDuration, kMagicExplanation };

// The seven skill pages, in page order.
struct TSkillPageKind {
  const char* caption;  // page caption
  const char* suffix;   // control-name suffix
  TSkillGroup range;    // built-in and extra numbers
  int numberLength;     // characters of the number edit
  const char* label;    // the label's group text ("\r" line breaks)
};
inline constexpr int kSkillGroupCount = 7;
extern const TSkillPageKind kSkillGroups[kSkillGroupCount];
// The group whose range 1..800 holds the number, or -1.
int SkillGroupOf(long number);

// The 32 armour values: Cloth, Quilt, Leather, Kurbul, Ring, Mail, Scale,
// Plate, each blunt, edge, point, fire.
using TArmourValues = std::array<std::string, 32>;

// The comment lines of a file read that the writer does not write itself
// (its preamble and headers), in blocks numbered from 1 in file order: the
// lines that stood before one row, which keeps the block's number, and the
// lines after the last row. Saving writes a block just before the first row
// that keeps it; the blocks no row keeps (those of rows deleted or not read,
// and the lines after the last row) follow at the end, in file order.
class TAddonComments {
 public:
  bool Empty() const { return ends_.empty(); }
  std::uint32_t BlockCount() const { return static_cast<std::uint32_t>(ends_.size()); }
  std::size_t Size() const { return lines_.size(); }  // the bytes of all blocks
  // Adds a block: its lines, each ended by "\r\n". Returns its number.
  std::uint32_t Add(std::string_view lines);
  // The lines of block 1..BlockCount(), each ended by "\r\n".
  std::string_view Block(std::uint32_t block) const;

 private:
  std::string lines_;
  std::vector<std::size_t> ends_;
};

struct TAddonPages {
  std::array<TPageRows, kSkillGroupCount> skills;
  TPageRows weapons;
  TArmourValues armourValues;
  TPageRows armourPieces;
  TPageRows spells;
  TPageRows incantations;
  TAddonComments comments;
  std::uint32_t armourValuesComments = 0;  // the block before the armour-value row
};

// String helpers of the editor. RemoveSpaces: every blank removed (the
// core's RemoveBlanks).
inline std::string RemoveSpaces(std::string_view text) { return RemoveBlanks(text); }
std::string PadRight(std::string_view text, std::size_t width);
// A whole number: an optional sign and decimal digits, nothing else.
bool WholeNumber(std::string_view text, long& value);
// A decimal number as the generator reads weights and costs: digits with at
// most one "." (never ",").
bool DecimalText(std::string_view text);
// The row's number, or 0 when its number cell is not a whole number.
long RowNumber(const TPageRow& row);

// Sunsign lists ("NAD+2, HIR+1"). Entries of a sign and a one-digit modifier
// are put highest modifier first, each sign cut to three letters where the
// generator reads the cut sign as the sign written, duplicates (the same
// modifier and sign as written) dropped - but only when that cannot change
// the bonus the generator gives any sunsign and cusp, or whether its reading
// fails. Otherwise, and whenever an entry has another form, the list stays
// as written (trimmed).
std::string NormaliseSunsigns(std::string_view text);
// "{ (STR + AGL + AGL) / 3 }" (blanks anywhere) gives "STR + AGL + AGL";
// false for a formula of any other shape.
bool StatsFromFormula(std::string_view formula, std::string& stats);
// Whether each name of stats ("STR + AGL + AGL") is a stat name, for which
// the generator puts in one value: their formula then holds only numbers
// and signs, which it reads alike with or without blanks between them.
bool OfStatNamesAlone(std::string_view stats);
// The formula cell written for a skill row.
std::string SkillFormula(const TPageRow& row);

// Row builders: the row as the page shows it.
TPageRow SkillRow(const std::string& number, const std::string& oml, const std::string& name,
                  const std::string& stats, const std::string& sunsigns);
// attackDefence "A,D": one value alone stands for both ("n/a", "na" and "-"
// for "n"); hand mode "N/A" in any case becomes "n"; "B,E,P" is split in
// three (a missing value repeats the last one).
TPageRow WeaponRow(const std::string& number, const std::string& info, const std::string& weight,
                   const std::string& quality, const std::string& attackDefence,
                   const std::string& handMode, const std::string& bluntEdgePoint,
                   const std::string& cost);
TArmourValues ArmourValuesFrom(std::string_view text);
TPageRow ArmourPieceRow(const std::string& number, const std::string& piece,
                        const std::string& weight, const std::string& price);
TPageRow MagicRow(const std::string& number, const std::string& level, const std::string& name,
                  const std::string& formula, const std::string& time, const std::string& range,
                  const std::string& duration, const std::string& explanation);

// Puts the row at its place by number, after the rows of the same number.
// Returns its index.
std::size_t InsertRow(TPageRows& rows, TPageRow row);
// Moves row index to its place by number (after its change). Returns the new index.
std::size_t PlaceRow(TPageRows& rows, std::size_t index);
// The same after an Update: a row whose number stayed previousNumber keeps
// its place among the rows of that number (and name).
std::size_t PlaceRow(TPageRows& rows, std::size_t index, long previousNumber);
// The smallest number first..last no row uses, as text; "" when all are used.
std::string FindFreeNumber(long first, long last, const TPageRows& rows);
bool NumberExists(long number, const TPageRows& rows);

// Reading. A missing file leaves the pages alone and gives found = false.
// A path that is there but is no file (a folder, a FIFO, a device, a link
// leading to no file) and a file larger than DataFileLimit() are refused:
// std::runtime_error with the message, the pages left alone. Otherwise the
// pages are replaced by the file's rows. A row the generator cannot read
// (another column count, a category, number or value that is not a whole
// number in its range) and a skill row outside 1..800 are skipped; reading
// goes on, and the bad rows are told in one error box once the file is read
// (the first ten, then how many more). Rows of other categories are dropped.
struct TLoadResult {
  bool found = false;
  int skipped = 0;  // rows reported and skipped
  int dropped = 0;  // rows of categories other than 1..6
};
TLoadResult LoadAddonFile(const std::string& path, TAddonPages& pages);
// The same from the file's bytes (path names the file in messages).
void LoadAddonText(const std::string& data, const std::string& path, TAddonPages& pages,
                   TLoadResult& result);

// Reading's last step: drops from the comment blocks the lines the writer
// writes itself. In a block before a row (or, trailingBlock, after the last
// row) the writer's own lines that it writes before that row are told apart
// by their order (the most of them in order, each as early as can be, so a
// file this writer wrote gives back its own lines exactly); of the other
// lines, one that equals a line the writer writes elsewhere is dropped as
// often as the writer writes that line and no block held it.
void DropWritersOwnComments(TAddonPages& pages, std::uint32_t trailingBlock);

// Writing: the whole file's bytes (Windows-1252, CR LF), with the comment
// blocks. Empty armour values become "0" when any of the 32 holds a value.
// The rows are padded to their columns' widths where the text then holds no
// more than DataFileLimit() bytes; otherwise the cells are written without
// padding, where even that text would pass the limit, without the writer's
// own comment lines too, and where that still would, with the stat
// formulas, sunsign lists and armour values the writer forms also without
// its blanks ("{(STR+AGL+AGL)/3}", "NAD+2,HIR+1"; the text is then larger
// than the limit when that is still too large). Both readers read each of
// these texts alike.
std::string AddonFileText(TAddonPages& pages);
// Writes the file through a temporary file renamed over it; throws
// std::runtime_error when it cannot be written, or when even its most compact
// text would be larger than DataFileLimit(), which neither program reads,
// saying what that text leaves out and what it keeps as written, how large
// it would be, of rows and of comment lines, by how much too large, and what
// helps (the old file then stays).
void SaveAddonFile(const std::string& path, TAddonPages& pages);

// Entry checks of the pages: a message for the user, or "" when the texts
// can be stored. No text may hold "|" (the column separator).
std::string CheckCellTexts(const std::vector<std::string>& texts);
// The weapon's A, D, hand mode, B, E and P and the armour values hold one
// value each: no ",". The message, or "".
std::string CheckSingleValues(const std::vector<std::string>& values);
// A/D and hand-mode values: "n" stands alone; a number next to "n" would be
// lost. The message, or "".
std::string CheckAttackDefence(const std::string& a, const std::string& d);
