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

#include "model/CharacterRecord.h"

// Skill flavour: COM STR END STA DEX AGL SPD EYE HRG SMT SML TCH VOI INT AUR
// WIL (attribute values; a negative value goes in as "(-n)") and MOR
// (Morality), replaced wherever they occur.
bool ExpandSkillFormulas(std::string& text, const TCharacterRecord& c);
// Spell flavour: SI, ML, LVL, matched as whole names (so SIN, SIGN, ARCSIN
// and HEAVISIDE keep working).
bool ExpandSpellFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL);
// Incantation flavour: RSI, RML, SI, ML, LVL, matched as whole names.
bool ExpandIncantationFormulas(std::string& text, uint8_t SI, uint8_t ML, uint8_t LVL, uint8_t RSI,
                               uint8_t RML);

// Applies every category-1 row of this skill to SB, in file order: a
// non-empty Col5 sets SB to its expanded value (which must be a whole number
// 0..255), a non-empty Col6 ("NAD+2, HIR+1") adds the bonus of its first item
// naming the character's sunsign or cusp. A Col5 whose formula fails to
// evaluate leaves SB as it was (the message has been shown). A Col5 that is
// not a whole number 0..255, a malformed sunsign item or a sum outside 0..255
// throws (std::invalid_argument or RangeError).
void AddonSkillBase(const TCharacterRecord& c, int skill, uint8_t& SB);
