// A sunsign list typed on a skill page ("Masara+2, Lado+3"), put in the form
// the generator reads: each entry's blanks removed and its sign cut to three
// letters ("Mas+2"), the same entry given twice kept once, the entries
// ordered highest modifier first and, for equal modifiers, in reverse
// alphabetical order of the sign ("Lad+3, Mas+2"). Empty entries (a comma
// at the end) are dropped.
#pragma once
#include <string>
#include <string_view>

// Sets normalised and returns "", or returns the message for the user that
// names the first entry the generator would read as an error or as no
// sunsign (normalised then stays as it was): an entry without exactly one
// "+", a sign whose first three letters name no sunsign, a modifier that is
// no whole number or lies outside -128..127, or one sunsign given twice
// with two modifiers (the generator would take the first; the ordering
// could change which).
std::string NormaliseTypedSunsigns(std::string_view typed, std::string& normalised);
