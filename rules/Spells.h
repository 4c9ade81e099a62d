// Spell numbering, names, group labels, levels and descriptions, each with
// the add-on override of category-5 rows.
//
// Numbers 1..750: B+1..B+24 are an elemental convocation's own spells and
// B+25..B+38 its common spells (B = 100 x (convocation - 1)), B+39..B+100
// are free for add-on rows; 601..634 are the Neutral own spells, 635..644 the
// first ten common kinds, 645..750 free. Numbers outside 1..750 have no
// built-in entry: empty texts and level 0 (add-on rows aside).
#pragma once
#include <cstdint>
#include <string>

constexpr int kCategorySpells = 5;

// True for the 272 numbers with a built-in entry.
bool IsBuiltinSpell(int spell);
// The built-in level (1..8), 0 for numbers without a built-in spell.
uint8_t BuiltinSpellLevel(int spell);
std::string BuiltinSpellName(int spell);
std::string BuiltinSpellDescription(int spell);

// Value of the last category-5 row of this number; 0 when there is none.
uint8_t AddonSpellLevel(int spell);
// The add-on level when it is not 0, else the built-in level.
uint8_t SpellLevelOf(int spell);
// Col4 of the last matching row; empty when there is none.
std::string AddonSpellName(int spell);
// The add-on name when it is not empty, else the built-in name.
std::string SpellName(int spell);
// "Lyahvi", "Lyahvi/Common", "Lyahvi/Extra" .. "Neutral/Extra"; empty for
// numbers outside 1..750. Add-on rows do not change it.
std::string SpellGroupName(int spell);
// Number of the last category-5 row whose Col4 equals the name exactly; 0
// when there is none.
uint16_t AddonSpellCode(const std::string& name);
// The add-on code of the name, else the number of the built-in name that
// equals it exactly (case and blanks count), else 0. A renamed spell is still
// found by its built-in name.
uint16_t SpellCode(const std::string& name);
// Col9 of the last matching row; empty when there is none.
std::string AddonSpellDescription(int spell);
// The add-on description when it is not empty, else the built-in one.
std::string SpellDescription(int spell);
