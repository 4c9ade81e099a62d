/*
 * Checks the seeded random source and the dice built on it against fixed results. Each test sets
 * the global RandomState, draws, then compares the values and the state left behind. RollDice
 * draws through the same state, so its results follow from the RandomBelow sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GlobalsGuard.h"
#include "model/Errors.h"
#include "model/Random.h"

GUARDED_TEST(RandomSource, GoldenSequenceFromZero) {
  RandomState = 0;
  std::vector<uint32_t> got;
  for (int i = 0; i < 10; ++i) got.push_back(RandomBelow(100));
  EXPECT_EQ(got, (std::vector<uint32_t>{0, 3, 86, 20, 27, 67, 31, 16, 37, 42}));
  EXPECT_EQ(RandomState, 1828254910u);
}

// From state 0 the first draw gives 0 and leaves state 1. A range of 0 returns 0 but still moves
// the state.
GUARDED_TEST(RandomSource, FirstStatesAndZeroRange) {
  RandomState = 0;
  EXPECT_EQ(RandomBelow(100), 0u);
  EXPECT_EQ(RandomState, 1u);
  EXPECT_EQ(RandomBelow(100), 3u);
  EXPECT_EQ(RandomState, 134775814u);
  uint32_t s = RandomState;
  EXPECT_EQ(RandomBelow(0), 0u);
  EXPECT_NE(RandomState, s);  // still advances
}

// Method 0 with one die is one draw plus one: the first draw from zero is 0 of 100, which gives 1.
GUARDED_TEST(RollDice, MethodsGiveTheGoldenResults) {
  struct Case {
    uint16_t count, sides, method;
    std::vector<int> expected;
  } cases[] = {
      {1, 100, 0, {1, 4, 87, 21, 28}},
      {1, 1000, 0, {1, 32, 862, 203, 273}},
      {3, 6, 2, {8, 8, 17, 10, 11}},
  };
  for (const auto& c : cases) {
    RandomState = 0;
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(RollDice(c.count, c.sides, c.method));
    EXPECT_EQ(got, c.expected) << c.count << "d" << c.sides << " method " << c.method;
  }
}

// Replaying as many RandomBelow(1) calls from the same seed must reach the same state. So 3d6
// costs one draw under methods 0 to 2 and four under method 3.
GUARDED_TEST(RollDice, DrawCountPerMethod) {
  for (uint16_t method : {0, 1, 2, 3}) {
    RandomState = 12345;
    RollDice(3, 6, method);
    uint32_t after = RandomState;
    RandomState = 12345;
    int draws = method == 3 ? 4 : 1;
    for (int i = 0; i < draws; ++i) RandomBelow(1);
    EXPECT_EQ(RandomState, after) << "method " << method;
  }
}

GUARDED_TEST(RollDice, MethodThreeDropsTheLowestDie) {
  RandomState = 0;
  EXPECT_EQ(RollDice(3, 6, 3), 9);  // dice 1, 1, 6, 2
  struct {
    uint16_t d[4];
    int sum;
  } cases[] = {{{6, 1, 1, 1}, 8}, {{1, 3, 5, 2}, 10}, {{4, 4, 4, 4}, 12}};
  for (auto& c : cases) {
    // Each call takes the largest die still left: 6,1,1,1 gives 6 + 1 + 1 = 8.
    int sum = TakeHighestDie(c.d);
    sum += TakeHighestDie(c.d);
    sum += TakeHighestDie(c.d);
    EXPECT_EQ(sum, c.sum);
  }
}

GUARDED_TEST(RollDice, RangesAndErrors) {
  RandomState = 99;
  for (int i = 0; i < 2000; ++i) {
    int m1 = RollDice(3, 6, 1);
    int m2 = RollDice(3, 6, 2);
    EXPECT_TRUE(m1 >= 3 && m1 <= 18);
    EXPECT_TRUE(m2 >= 8 && m2 <= 18);
    EXPECT_EQ(RollDice(1, 1, 0), 1);
  }
  EXPECT_THROW(RollDice(3, 6, 4), RangeError);
  EXPECT_THROW(RollDice(60000, 60000, 0), RangeError);
}
