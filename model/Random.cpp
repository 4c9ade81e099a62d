/*
 * Implements the program's single pseudo-random stream. Each RandomBelow call advances RandomState
 * by one multiply-and-add and scales it to a range. RollDice turns such draws into dice results,
 * so every result depends on the seed and on the exact order of the calls.
 */
#include "model/Random.h"

#include <chrono>

#include "model/Errors.h"

uint32_t RandomState = 0;

uint32_t RandomBelow(uint32_t n) {
  RandomState = RandomState * 134775813u + 1u;
  // The top 32 bits of state times n give 0..n-1: state 0x80000000 with n 6 gives 3.
  return static_cast<uint32_t>((static_cast<uint64_t>(RandomState) * n) >> 32);
}

void SeedRandomFromClock() {
  using namespace std::chrono;
  auto now = system_clock::now().time_since_epoch();
  auto ms = duration_cast<milliseconds>(now).count() % 86400000LL;
  RandomState = static_cast<uint32_t>(ms);
}

uint16_t TakeHighestDie(uint16_t dice[4]) {
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (dice[i] > dice[best]) best = i;
  uint16_t v = dice[best];
  dice[best] = 0;
  return v;
}

uint16_t RollDice(uint16_t count, uint16_t sides, uint16_t method) {
  switch (method) {
    case 0: {
      // Count 3 and sides 6 give span 16 and a draw of 0..15, so the result is 3..18.
      uint32_t span = static_cast<uint32_t>(count) * sides - count + 1u;
      uint32_t draw = RandomBelow(span);
      return checked_narrow<uint16_t>(count + draw, "dice result");
    }
    case 1: {
      uint32_t draw = RandomBelow(16);
      return static_cast<uint16_t>(3 + draw);
    }
    case 2: {
      uint32_t draw = RandomBelow(11);
      return static_cast<uint16_t>(2 + draw + 6);
    }
    case 3: {
      uint16_t dice[4];
      for (auto& d : dice) {
        uint32_t draw = RandomBelow(6);
        d = static_cast<uint16_t>(draw + 1);
      }
      // Each call takes the highest remaining die, so the sum uses three of the four dice and the
      // lowest one is left out.
      uint16_t a = TakeHighestDie(dice);
      uint16_t b = TakeHighestDie(dice);
      uint16_t c = TakeHighestDie(dice);
      return static_cast<uint16_t>(a + b + c);
    }
    default:
      // The options are checked when they are read, so this is a fault of the caller.
      throw RangeError("Range check error: dice method " + std::to_string(method));
  }
}
