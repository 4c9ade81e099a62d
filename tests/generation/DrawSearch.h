// Finds a random state from which the next draws fall into chosen bands, so
// a test can steer a step through one path of its rules.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "model/Random.h"

struct DrawSpec {
  uint32_t n;       // the draw is RandomBelow(n)
  uint32_t lo, hi;  // accepted results, as the die reads them: 1 + RandomBelow(n)
};

// A d1000, d100 or any die: 1 + RandomBelow(sides) within lo..hi.
inline DrawSpec D(uint32_t sides, uint32_t lo, uint32_t hi) { return {sides, lo, hi}; }
inline DrawSpec D(uint32_t sides, uint32_t exact) { return {sides, exact, exact}; }
// 3d6 by method 0: 3 + RandomBelow(16).
inline DrawSpec ThreeD6(uint32_t lo, uint32_t hi) { return {16, lo - 2, hi - 2}; }

// The first state at or after start from which every draw matches.
inline uint32_t FindState(std::initializer_list<DrawSpec> draws, uint32_t start = 1) {
  for (uint64_t s = start; s <= 0xFFFFFFFFull; ++s) {
    RandomState = static_cast<uint32_t>(s);
    bool ok = true;
    for (const DrawSpec& d : draws) {
      uint32_t v = RandomBelow(d.n) + 1;
      if (v < d.lo || v > d.hi) {
        ok = false;
        break;
      }
    }
    if (ok) return static_cast<uint32_t>(s);
  }
  throw std::runtime_error("no random state gives these draws");
}

// The state after a number of draws from state s.
inline uint32_t StateAfter(uint32_t s, int draws) {
  uint32_t saved = RandomState;
  RandomState = s;
  for (int i = 0; i < draws; ++i) RandomBelow(2);
  uint32_t result = RandomState;
  RandomState = saved;
  return result;
}
