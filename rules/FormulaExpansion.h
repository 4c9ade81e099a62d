// Brace formulas in add-on texts: every "{...}" is evaluated with the formula
// evaluator CalcExpress1 after the flavour's names are replaced by values,
// rounded half to even and put in its place as decimal text.
//
// A brace whose formula does not parse, or whose value is not a finite number
// (division by zero, sqrt(-1), overflow), shows "Error in formula." once and
// is replaced by 0; the functions then return false. A name the flavour does
// not know throws RangeError, and so does a rounded value outside the 32-bit
// range. A "{" without a later "}" (or a "}" before the first "{") ends the
// expansion and leaves the rest of the text as it is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/AddonRows.h"
#include "model/CharacterRecord.h"

// "Error in formula." for one operation (one generation, one export, one
// refresh of a tab): while a scope is open, every faulty formula is noted
// once with its row, and the outermost scope shows them in one message when
// it ends (also when the operation ends in an error). Without a scope each
// faulty formula is shown at once, as before.
class TFormulaErrorScope {
 public:
  TFormulaErrorScope();
  ~TFormulaErrorScope();
  TFormulaErrorScope(const TFormulaErrorScope&) = delete;
  TFormulaErrorScope& operator=(const TFormulaErrorScope&) = delete;
};

// Notes (or, without a scope, shows) a formula that did not parse or gave no
// number; row and column say where it was written (row null: not from a
// row).
void ReportFormulaError(const std::string& formula, const addonrec* row, int column);

// Where a row was written: addon file "F", row number N, column C ("" for a
// row that was not read from a file).
std::string AddonRowPlace(const addonrec& row, int column);
// Called in a catch block: throws the caught error again with the row's
// place added to its message (same type for RangeError, invalid_argument and
// out_of_range; runtime_error otherwise).
[[noreturn]] void RethrowAtAddonRow(const addonrec& row, int column);

// Builds the index and the lookups of the rows (the reader calls it after
// reading a file; rows made otherwise get them on first use). A skill row's
// formula and sunsign list are parsed the first time AddonSkillBase applies
// the row, into a compact form kept with the lookups (made again after the
// decimal separator changed).
void PrepareAddonRows(const addontab& rows);

// Skill flavour: COM STR END STA DEX AGL SPD EYE HRG SMT SML TCH VOI INT AUR
// WIL (attribute values; a negative value goes in as "(-n)") and MOR
// (Morality), replaced wherever they occur.
// row and column, when given, name where the text was written in a message.
bool ExpandSkillFormulas(std::string& text, const TCharacterRecord& c,
                         const addonrec* row = nullptr, int column = 0);
// The same by substituting the values into the formula texts and parsing
// them each time: what the parsed formulas must always give (tests).
bool ExpandSkillFormulasByText(std::string& text, const TCharacterRecord& c);
// Whether the skill flavour puts one value in for the whole of this name
// (any case): one of the names above. Inside any other run of letters it
// puts values in for the names it holds and leaves the rest beside them
// ("MORE" becomes "9E" for a morality of 9, which reads as the start of a
// number with an exponent).
bool IsSkillFormulaName(std::string_view name);
// Spell flavour: SI, ML, LVL, matched as whole names (so SIN, SIGN, ARCSIN
// and HEAVISIDE keep working).
bool ExpandSpellFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL,
                         const addonrec* row = nullptr, int column = 0);
// Incantation flavour: RSI, RML, SI, ML, LVL, matched as whole names.
bool ExpandIncantationFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL, uint8_t RSI,
                               uint8_t RML, const addonrec* row = nullptr, int column = 0);

// Applies every category-1 row of this skill to SB, in file order: a
// non-empty Col5 sets SB to its expanded value (which must be a whole number
// 0..255), a non-empty Col6 ("NAD+2, HIR+1") adds the bonus of its first item
// naming the character's sunsign or cusp. A Col5 whose formula fails to
// evaluate leaves SB as it was (the message has been shown). A Col5 that is
// not a whole number 0..255, a malformed sunsign item or a sum outside 0..255
// throws (std::invalid_argument or RangeError) with the row's place in its
// message. Each row is parsed once (see PrepareAddonRows). A message shown
// meanwhile (the window going on, maybe reading another add-on file) changes
// nothing of the rows being applied.
void AddonSkillBase(const TCharacterRecord& c, int skill, uint8_t& SB);

// A sunsign list (Col6 of a skill row) read item by item as AddonSkillBase
// reads it: the abbreviations replaced by their numbers over the whole
// upper-cased list, the items split at "," and each at "+" into sign and
// bonus (an item without "+" gives its one field for both). Each part holds
// its value, or the message its reading throws ("" when it reads). A sign
// outside 1..12 names no sunsign; a bonus outside -128..127 throws once it
// is used.
struct TSunsignReading {
  long long Sign = 0, Bonus = 0;
  std::string SignError, BonusError;
};
std::vector<TSunsignReading> ReadSunsignList(const std::string& modifiers);
