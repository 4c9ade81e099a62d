// A stretch of the driver's generation steps, run in the driver's order, so
// a test of several steps together follows any change of that order.
#pragma once
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "generation/Steps.h"

// Runs the driver's steps from first through last. Throws std::logic_error
// when either is not a step or last comes before first.
inline void RunSteps(TGenerationState& s, TGenerationStep first, TGenerationStep last) {
  const auto end = std::end(kGenerationSteps);
  const auto from = std::find(std::begin(kGenerationSteps), end, first);
  const auto to = std::find(from, end, last);
  if (to == end) throw std::logic_error("Not a stretch of the generation steps");
  for (auto step = from; step <= to; ++step) (*step)(s);
}
