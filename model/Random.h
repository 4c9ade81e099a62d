// The one random source of the program and the dice routine of the rules.
// Every draw must be its own statement: the order of draws is behaviour.
#pragma once
#include <cstdint>

extern uint32_t RandomState;

// A uniform value in 0..n-1 (0 when n is 0); always advances the state.
uint32_t RandomBelow(uint32_t n);
// Seeds the state with the milliseconds since midnight UTC.
void SeedRandomFromClock();
// Picks the highest remaining die (the first of equal ones) and removes it.
uint16_t TakeHighestDie(uint16_t dice[4]);
// Method 0: one uniform value in count..count*sides. Methods 1-3: the
// attribute-roll methods "3D6", "2D6+6" and "4D6, remove lowest die".
uint16_t RollDice(uint16_t count, uint16_t sides, uint16_t method);
