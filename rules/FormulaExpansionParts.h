// What the three files of the add-on formula expansion share: the text path
// (FormulaExpansion.cpp: names replaced in the text, parsed each time; sunsign
// lists read as written; the collected formula errors), the parsed form of a
// skill brace and its runner (SkillFormulaForms.cpp) and the compact form of
// skill rows with their application (SkillRowForms.cpp). Not for use outside
// them: FormulaExpansion.h is the interface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "rules/Attributes.h"
#include "rules/CalcExpress.h"

namespace formula_expansion {

inline bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Where a formula failed: the brace as written and its row and column.
struct TWhere {
  std::string_view Written;
  const addonrec* Row;
  int Column;
};

// Throws the RangeError of a name the flavour does not know.
[[noreturn]] void UnknownName(const std::string& formula);

// Evaluates one brace formula whose names are already replaced. Returns false
// (value 0) when the formula does not parse or gives no finite value; the
// error has then been reported once.
bool EvaluateBrace(std::string formula, long long& value, const TWhere& where);

// A signed decimal integer: leading blanks, an optional sign and digits,
// nothing else. Throws std::invalid_argument otherwise.
long long StrictInteger(std::string_view text);

// A sunsign list ("NAD+2, HIR+1") parsed once: the sign names replaced by
// their numbers, the items split, each part read as a whole number or kept
// with the error its reading gives.
struct TPart {
  long long Value = 0;
  std::string Error;  // the message of std::invalid_argument, "" when read
  long long Get() const {
    if (!Error.empty()) throw std::invalid_argument(Error);
    return Value;
  }
};
struct TSunsignItem {
  TPart Sign, Bonus;
};

std::vector<TSunsignItem> ParseSunsigns(const std::string& modifiers);

// The bonus of the first item naming the character's sunsign or cusp sunsign
// with a bonus other than 0; the items are read while the bonus is still 0.
int SunsignBonus(const std::vector<TSunsignItem>& items, const TCharacterRecord& c);

// The names of the skill flavour in replacement order; slot k of a parsed
// formula is name k.
struct TSkillName {
  const char* name;
  int attribute;  // 0: Morality
};
constexpr TSkillName kSkillNames[] = {
    {"COM", 1},  {"STR", 2},  {"END", 3},  {"STA", 3},  {"DEX", 4}, {"AGL", 5},
    {"SPD", 6},  {"EYE", 7},  {"HRG", 8},  {"SMT", 9},  {"SML", 9}, {"TCH", 10},
    {"VOI", 11}, {"INT", 12}, {"AUR", 13}, {"WIL", 14}, {"MOR", 0}};
constexpr int kSkillSlots = std::size(kSkillNames);

inline int SkillNameValue(int slot, const TCharacterRecord& c) {
  int attribute = kSkillNames[slot].attribute;
  return attribute == 0 ? c.Morality : AttributeValue(attribute, c);
}

// A negative value goes in parenthesised, so "10-STR" and "2*STR" stay
// well-formed formulas.
std::string SkillValueText(int v);

// One brace of a skill text: the upper-cased formula cut at its names (the
// same spans the replacement of the text path finds), and the trees parsed
// for the signs of its values met so far.
struct TPiece {
  std::string Text;  // a literal part (Slot < 0)
  int Slot = -1;     // or the value of name Slot
};
struct TShape {
  char Separator;
  uint32_t Negative;  // bit k: slot k holds a negative value
  bool Usable;        // false: a placeholder runs into its neighbours
  std::shared_ptr<const TSlotFormula> Tree;  // null: the formula does not parse
};
struct TBraceForm {
  std::string Written;  // "{...}" as written
  std::vector<TPiece> Pieces;
  uint32_t Used = 0;  // bit k: slot k occurs
  mutable std::vector<TShape> Shapes;
  // The last value worked out, with the values and separator it came from:
  // the same formula for the same character gives the same value.
  mutable bool Remembered = false;
  mutable char RememberedSeparator = 0;
  mutable int RememberedValues[17] = {};
  mutable long long RememberedValue = 0;
  // The range of the value while every name's value lies in the checked
  // ranges, worked out for RangeSeparator (0: not yet); RangeKnown false: it
  // may fail for some of those values.
  mutable char RangeSeparator = 0;
  mutable bool RangeKnown = false;
  mutable TValueRange Range;
  // The formula parsed for values of 0 and more with RangeSeparator (null:
  // it does not parse, or a placeholder runs into its neighbours).
  mutable std::shared_ptr<const TSlotFormula> RangeTree;
};
// A whole text: Literals[i] before Braces[i], the last literal after them.
struct TTextForm {
  std::vector<std::string> Literals;
  std::vector<TBraceForm> Braces;
};

// The brace loop of ExpandBraces, done once on the text.
TTextForm ParseSkillText(const std::string& text);

// The brace parsed for values whose signs are given by negative (bit k: slot
// k), with the decimal separator.
TShape MakeShape(const TBraceForm& b, char separator, uint32_t negative);

// The ranges the skill rows are checked against, for every name: the values
// of generated characters lie well inside them.
constexpr int kCheckedLow = 0;
constexpr int kCheckedHigh = 40;

// The range of a brace's value for values in the checked ranges; false when
// it may fail for some of them.
bool BraceRange(const TBraceForm& b, char separator, TValueRange& range);

// Evaluates a brace as written: its values put in its text where the parsed
// form cannot take them (a negative value, a value running into its
// neighbours, a formula too deep for a program).
bool EvaluateBraceAsWritten(std::string_view written, const TCharacterRecord& c, long long& value,
                            const addonrec* row, int column);

// Whether a TFormulaErrorScope is open: messages are then collected, not
// shown while the operation runs.
bool FormulaErrorScopeOpen();

}  // namespace formula_expansion
