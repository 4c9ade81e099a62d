// The built-in incantation table: one row for every incantation that has a
// built-in circle, with its name, one-line description and casting details.
#pragma once
#include <cstdint>
#include <span>

// The detail texts are templates. A token in angle brackets stands for a
// value computed from the incantation's mastery level when the details are
// shown: <SI>, <ML>, <15-SI>, <25-SI>, <35-SI>, <45-SI>, <SI*5>, <ML*5> and
// <SI/2> (rounded half to even). Everything else is shown as it stands.
struct TIncantationRow {
  uint16_t Number;
  uint8_t Circle;
  const char* Name;
  const char* Description;
  const char* Time;
  const char* Ritual;
  const char* Duration;
  const char* Range;
};

// All rows in ascending order of Number.
std::span<const TIncantationRow> BuiltinIncantationRows();
// The row of number n, or nullptr when n has no built-in entry.
const TIncantationRow* BuiltinIncantation(uint16_t n);
