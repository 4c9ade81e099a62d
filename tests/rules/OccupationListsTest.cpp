/*
 * Tests OccupationList, the display names of a culture's occupations, for cultures 1-7 with and
 * without extended occupations. Expected lists are written as codes, built with Range and Concat
 * and turned into names by Names, so whole lists are compared in display order. Later tests check
 * where refinements are placed, that each listed name converts back through OccupationCode, and
 * that the one-argument overload reads Config.ExtendedOcc at each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "model/ConfigRecord.h"
#include "rules/OccupationLists.h"
#include "rules/OccupationTables.h"

namespace {

// Codes in display order; 83-86 stand for the fixed texts "Hunter",
// "Trapper", "Prostitute" and "Pimp", whose names they are.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int c = first; c <= last; ++c) v.push_back(c);
  return v;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Birthplace is always 1, so code 206 reads "Boatsman" here. "Gondolier" needs another birthplace
// and is excepted from the round trip.
std::vector<std::string> Names(const std::vector<int>& codes, int culture) {
  std::vector<std::string> names;
  for (int c : codes) names.push_back(OccupationName(c, culture, 1));
  return names;
}

}  // namespace

GUARDED_TEST(OccupationLists, SizesWithAndWithoutExtendedOccupations) {
  // Each plain size is the culture's roll-table row count from OccupationTablesTest plus one per
  // combined entry split in two. Hunter/Trapper is split in every culture and Prostitute/Pimp in
  // cultures 2-5, so culture 2 gets 74 + 2 = 76.
  const std::size_t plain[] = {33, 76, 81, 83, 75, 58, 55};
  const std::size_t extended[] = {95, 180, 191, 193, 181, 129, 123};
  for (int culture = 1; culture <= 7; ++culture) {
    EXPECT_EQ(OccupationList(culture, false).size(), plain[culture - 1]) << culture;
    EXPECT_EQ(OccupationList(culture, true).size(), extended[culture - 1]) << culture;
  }
  for (int culture : {0, 8, -1, 255}) {
    EXPECT_TRUE(OccupationList(culture, false).empty());
    EXPECT_TRUE(OccupationList(culture, true).empty());
  }
}

GUARDED_TEST(OccupationLists, PlainListsFollowTheRollTables) {
  // These stand where codes 17 and 20 would sit, which every Range skips, so one combined entry
  // becomes two.
  const std::vector<int> hunterTrapper = {83, 84}, prostitutePimp = {85, 86};
  const std::vector<std::vector<int>> expected = {
      Concat({{7, 9, 11, 12, 15},
              hunterTrapper,
              {21, 22, 28, 30},
              Range(32, 36),
              {39, 41, 43, 45, 53, 54, 57, 59, 61, 62},
              Range(65, 69),
              {76, 82}}),
      Concat({Range(1, 16),
              hunterTrapper,
              {18, 19},
              prostitutePimp,
              Range(21, 69),
              {72, 73, 74, 76, 81}}),
      Concat({Range(1, 16), hunterTrapper, {18, 19}, prostitutePimp, Range(21, 69), Range(71, 80)}),
      Concat({Range(1, 16), hunterTrapper, {18, 19}, prostitutePimp, Range(21, 81)}),
      Concat({{1, 2, 3, 7},
              Range(9, 16),
              hunterTrapper,
              {18, 19},
              prostitutePimp,
              Range(21, 30),
              Range(32, 70),
              Range(72, 78),
              {81}}),
      Concat({{9, 11, 12, 13, 15},
              hunterTrapper,
              Range(22, 25),
              Range(27, 30),
              Range(32, 39),
              Range(41, 49),
              Range(51, 59),
              {50},
              Range(61, 69),
              {71, 72, 73, 74, 76, 77, 80}}),
      Concat({{9, 11, 12, 13, 16},
              hunterTrapper,
              {19},
              Range(22, 25),
              Range(28, 30),
              Range(32, 39),
              Range(41, 56),
              {58, 59, 61, 62},
              Range(65, 69),
              {71, 72, 73, 74, 76, 78, 81}}),
  };
  // Culture 6 puts 50 after 59 as its roll table does, so the comparison checks table order, not
  // code order.
  for (int culture = 1; culture <= 7; ++culture)
    EXPECT_EQ(OccupationList(culture, false), Names(expected[culture - 1], culture)) << culture;
}

GUARDED_TEST(OccupationLists, TribalExtendedList) {
  std::vector<int> crafts = Range(251, 263);
  // Skipping 264 leaves 36 crafts at indexes 0-35, so free code 9 lands at 36.
  for (int c = 265; c <= 287; ++c) crafts.push_back(c);
  // Refinements follow their base, e.g. 12 then 151-154, or 83 then 159-160 before 84. The 36
  // crafts plus 59 other codes make 95, culture 1's extended size.
  const std::vector<int> codes =
      Concat({crafts,
              {9, 11, 12},
              Range(151, 154),
              {15, 83, 159, 160, 84, 21, 22, 28, 30, 32, 168},
              Range(33, 36),
              Range(169, 172),
              {41, 173, 174, 176, 45, 53, 202, 54, 57, 204, 59, 205, 61, 62, 65},
              Range(209, 221),
              {67, 68, 69, 76, 82}});
  const auto list = OccupationList(1, true);
  EXPECT_EQ(list, Names(codes, 1));
  EXPECT_EQ(list[0], "Skilled Slave: Animal Trainer/Breeder");
  EXPECT_EQ(list[35], "Skilled Slave: Trapper");
  EXPECT_EQ(list[36], "Animal Trainer/Breeder");
  EXPECT_EQ(list[list.size() - 2], "Priest/Shaman");
  EXPECT_EQ(list.back(), "Chieftain");
}

GUARDED_TEST(OccupationLists, ExtendedRefinementsByCulture) {
  auto indexOf = [](const std::vector<std::string>& list, const std::string& text) {
    auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  };
  const auto viking = OccupationList(2, true);
  const auto feudal = OccupationList(3, true);
  // 43 is replaced by its refinements, which differ for the Vikings.
  EXPECT_EQ(indexOf(viking, "Harper/Skald"), -1);
  EXPECT_NE(indexOf(viking, "Skald/Poet"), -1);
  EXPECT_EQ(indexOf(viking, "Bard/Poet"), -1);
  EXPECT_EQ(indexOf(feudal, "Skald/Poet"), -1);
  // The refinements replacing 43 stay together, with "Minstrel/Poet" right after "Bard/Poet".
  EXPECT_EQ(indexOf(feudal, "Bard/Poet") + 1, indexOf(feudal, "Minstrel/Poet"));
  // 72 keeps its place and is followed by 228, 229 (and 230 for Vikings).
  EXPECT_EQ(indexOf(viking, "Mercenary") + 3, indexOf(viking, "Viking Raider"));
  EXPECT_EQ(indexOf(feudal, "Viking Raider"), -1);
  EXPECT_EQ(indexOf(feudal, "Mercenary") + 2, indexOf(feudal, "Bounty Hunter"));
  // "Gondolier" follows "Boatsman" after Seaman.
  EXPECT_EQ(indexOf(feudal, "Seaman") + 1, indexOf(feudal, "Boatsman"));
  EXPECT_EQ(indexOf(feudal, "Boatsman") + 1, indexOf(feudal, "Gondolier"));
  EXPECT_EQ(indexOf(feudal, "Gondolier") + 1, indexOf(feudal, "Sailmaker"));
  // The Feudal/Imperial list offers crafts no table rolls; only the
  // Imperial one offers 288 and 289.
  const auto feudalImperial = OccupationList(4, true);
  EXPECT_EQ(indexOf(feudalImperial, "Serf/Slave") + 1,
            indexOf(feudalImperial, "Skilled Serf/Slave: Animal Trainer/Breeder"));
  EXPECT_EQ(indexOf(feudalImperial, "Skilled Serf/Slave: Trapper") + 1,
            indexOf(feudalImperial, "Wealthy Serf/Slave"));
  EXPECT_EQ(indexOf(feudalImperial, "Skilled Serf/Slave: Pimp"), -1);
  const auto imperial = OccupationList(5, true);
  EXPECT_NE(indexOf(imperial, "Skilled Slave: Prostitute"), -1);
  EXPECT_EQ(indexOf(imperial, "Skilled Slave: Prostitute") + 1,
            indexOf(imperial, "Skilled Slave: Pimp"));
  // The Sindarin list has 50 after 59.
  for (bool ext : {false, true}) {
    const auto sindarin = OccupationList(6, ext);
    const int physician = indexOf(sindarin, "Physician");
    ASSERT_NE(physician, -1);
    EXPECT_EQ(sindarin[physician + 1 + (ext ? 1 : 0)], "Litigant");
  }
}

GUARDED_TEST(OccupationLists, EveryItemConvertsBackToItsCode) {
  for (bool ext : {false, true})
    for (int culture = 1; culture <= 7; ++culture)
      for (const auto& text : OccupationList(culture, ext)) {
        // The combined texts and the Embalmer craft never appear.
        EXPECT_NE(text, "Hunter/Trapper");
        EXPECT_NE(text, "Prostitute/Pimp");
        EXPECT_NE(text, "Skilled Slave: Embalmer");
        const uint16_t code = OccupationCode(text);
        // 0 means an unknown text. 250 and 264 must not come back, because their own names convert
        // to 20 and 0.
        EXPECT_NE(code, 0) << text << " in culture " << culture;
        EXPECT_NE(code, 250) << text;
        EXPECT_NE(code, 264) << text;
        if (text != "Gondolier") {
          EXPECT_EQ(OccupationName(code, culture, 1), text);
        }
      }
}

GUARDED_TEST(OccupationLists, TheOptionIsReadAtEachCall) {
  // ExtendedOcc chooses the mode; 81 and 191 are culture 3's plain and extended sizes.
  Config.ExtendedOcc = 0;
  const auto plain = OccupationList(3);
  Config.ExtendedOcc = 1;
  const auto extended = OccupationList(3);
  EXPECT_EQ(plain.size(), 81u);
  EXPECT_EQ(extended.size(), 191u);
}
