/*
 * Tests the armour sets: their names, their piece lists and what applying one does to a character
 * record. Piece lists are ascending codes from 1 to 63, at most 20 to a set, matching the 20
 * armour slots. ApplyArmourSet adds each piece not already worn and keeps the slots in code order.
 * With random quality on, it draws once from the global RandomState for each piece it adds.
 * AddArmourPieces is compared byte for byte with repeated AddArmourPiece, on records and add-on
 * rows that make some adds fail. All tests use the EquipmentTest fixture's Character() and the
 * global Config and RandomState.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "EquipmentFixture.h"
#include "rules/Armour.h"
#include "rules/ArmourSets.h"
#include "model/Errors.h"

namespace {

// A Piece of 255 is taken as an empty slot, so this counts the armour pieces worn.
int WornCount(const TCharacterRecord& rec) {
  int n = 0;
  for (const auto& slot : rec.Armour)
    if (slot.Piece != 255) ++n;
  return n;
}

}  // namespace

using ArmourSets = EquipmentTest;

TEST_F(ArmourSets, NamesInSetOrder) {
  // Entry 0, "Clear All Armour", has an empty piece list, so applying it changes nothing.
  auto names = ArmourSetNames();
  ASSERT_EQ(names.size(), 76u);
  EXPECT_EQ(names[0], "Clear All Armour");
  EXPECT_EQ(names[1], "Cloth 1");
  EXPECT_EQ(names[38], "Mail/Plate 1");
  EXPECT_EQ(names[48], "GAC 3c - Fraymark");
  EXPECT_EQ(names[62], "Drummel Super Heavy/16");
  EXPECT_EQ(names[68], "Drummel Medium/8a+");
  EXPECT_EQ(names[75], "Drummel Medium/8a");
}

TEST_F(ArmourSets, EveryListIsAscendingAndFitsTheSlots) {
  for (int set = 0; set < kArmourSetCount; ++set) {
    auto pieces = ArmourSetPieces(set);
    EXPECT_LE(pieces.size(), 20u) << set;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_GE(pieces[i], 1) << set;
      EXPECT_LE(pieces[i], 63) << set;
      if (i > 0) {
        // Strictly ascending, so no set names the same piece twice.
        EXPECT_LT(pieces[i - 1], pieces[i]) << set;
      }
    }
  }
  EXPECT_TRUE(ArmourSetPieces(0).empty());
  // Sets 57 and 58 have different names but the same pieces.
  EXPECT_EQ(ArmourSetPieces(57), ArmourSetPieces(58));
  // Valid set indexes are 0 to 75, and either side of that range throws.
  EXPECT_THROW(ArmourSetPieces(76), RangeError);
  EXPECT_THROW(ArmourSetPieces(-1), RangeError);
}

TEST_F(ArmourSets, SlotCountsOfTheLargestSets) {
  struct {
    int set, worn;
  } cases[] = {{62, 20}, {40, 18}, {49, 18}, {38, 11}, {25, 8}, {1, 3}};
  for (auto c : cases) {
    auto rec = Character();
    ApplyArmourSet(c.set, rec);
    EXPECT_EQ(WornCount(rec), c.worn) << c.set;
    EXPECT_EQ(rec.Armour[0].Quality, 12) << c.set;  // the option is off
  }
}

TEST_F(ArmourSets, SetOneWithRandomQualityFromStateZero) {
  Config.RandomArmourQuality = 1;
  // From state 0, pieces 4, 7 and 21 draw qualities 8, 9 and 13 in that order. Each piece's cost
  // depends on its quality, and ArmourCost is their sum: 29.14 + 36.96 + 27.12 = 93.22.
  RandomState = 0;
  auto rec = Character();
  ApplyArmourSet(1, rec);
  EXPECT_EQ(rec.Armour[0].Piece, 4);
  EXPECT_EQ(rec.Armour[0].Quality, 8);
  EXPECT_EQ(rec.Armour[1].Piece, 7);
  EXPECT_EQ(rec.Armour[1].Quality, 9);
  EXPECT_EQ(rec.Armour[2].Piece, 21);
  EXPECT_EQ(rec.Armour[2].Quality, 13);
  EXPECT_NEAR(rec.ArmourWeight, 10.4, 1e-9);
  EXPECT_NEAR(rec.Armour[0].Cost, 29.14, 1e-9);
  EXPECT_NEAR(rec.Armour[1].Cost, 36.96, 1e-9);
  EXPECT_NEAR(rec.Armour[2].Cost, 27.12, 1e-9);
  EXPECT_NEAR(rec.ArmourCost, 93.22, 1e-9);
  // Indexes 0 to 14 get no protection from these three pieces; all of it lands on index 15.
  for (int loc = 1; loc <= 15; ++loc) {
    const auto& p = rec.Protection[loc - 1];
    EXPECT_EQ(p.Blunt | p.Edge | p.Point | p.Fire, 0) << loc;
  }
  const auto& foot = rec.Protection[15];
  EXPECT_EQ(foot.Blunt, 3);
  EXPECT_EQ(foot.Edge, 5);
  EXPECT_EQ(foot.Point, 4);
  EXPECT_EQ(foot.Fire, 4);
  // Three pieces, three draws.
  RandomState = 0;
  for (int i = 0; i < 3; ++i) RollArmourQuality();
  uint32_t afterThree = RandomState;
  // Applying the set must leave RandomState where three plain draws from 0 leave it: one draw per
  // piece and no other use of the generator.
  RandomState = 0;
  auto again = Character();
  ApplyArmourSet(1, again);
  EXPECT_EQ(RandomState, afterThree);
  // Load and combat factors are current after the last piece.
  EXPECT_NEAR(rec.Load, 10.4, 1e-9);
  EXPECT_EQ(rec.FatigueRate, 1);
  EXPECT_EQ(rec.Encumbrance, 2);
}

TEST_F(ArmourSets, AddsOnTopOfWhatIsWornAndSkipsDuplicates) {
  Config.RandomArmourQuality = 1;
  auto rec = Character();
  // Piece 7, worn first, sits in slot 0. After set 1 it is in slot 1 between 4 and 21, so the
  // slots are reordered by code, not by when each piece was added.
  AddArmourPiece(7, rec);
  uint32_t before = RandomState;
  ApplyArmourSet(1, rec);
  uint32_t after = RandomState;
  EXPECT_EQ(WornCount(rec), 3);
  EXPECT_EQ(rec.Armour[0].Piece, 4);
  EXPECT_EQ(rec.Armour[1].Piece, 7);
  EXPECT_EQ(rec.Armour[2].Piece, 21);
  // Only pieces 4 and 21 were added: two draws.
  RandomState = before;
  RollArmourQuality();
  RollArmourQuality();
  EXPECT_EQ(after, RandomState);
}

TEST_F(ArmourSets, SetZeroChangesNothing) {
  auto rec = Character();
  ApplyArmourSet(38, rec);
  rec.ArmourCost = 1.0;  // would be rewritten by any recalculation
  auto before = rec;
  ApplyArmourSet(0, rec);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_THROW(ApplyArmourSet(76, rec), RangeError);
}

// AddArmourPieces must leave the record, the random state and any failure
// exactly as AddArmourPiece does piece by piece, whatever the record holds.
TEST_F(ArmourSets, AddingManyPiecesIsAddingThemOneByOne) {
  struct TCase {
    const char* what;
    void (*damage)(TCharacterRecord&);  // the record before the pieces
    bool withRows;                       // an add-on material row that overflows
  };
  const TCase cases[] = {
      {"a new character", [](TCharacterRecord&) {}, false},
      {"pieces worn already",
       [](TCharacterRecord& r) {
         AddArmourPiece(45, r);
         AddArmourPiece(4, r);
       },
       false},
      {"END 0", [](TCharacterRecord& r) { r.Attribute(3).Roll = 0; }, false},
      {"END beyond a byte", [](TCharacterRecord& r) { r.Attribute(3).Modifier = 127; }, false},
      // The encumbrance (2 x load / END) passes 65535 part way through a set.
      {"a load near the limit",
       [](TCharacterRecord& r) { r.OtherWeight[0].Weight = 65535.0 * 10 / 2 - 20; }, false},
      {"a negative load", [](TCharacterRecord& r) { r.OtherWeight[0].Weight = -30; }, false},
      {"empty slots that differ, a gap",
       [](TCharacterRecord& r) {
         AddArmourPiece(40, r);
         // The stray cost, weight and quality in empty slots, and the gap the swap leaves at slot
         // 0, must be handled the same way by both paths.
         r.Armour[3].Cost = 7.5;
         r.Armour[5].Weight = 1.25;
         r.Armour[6].Quality = 9;
         std::swap(r.Armour[0], r.Armour[2]);
       },
       false},
      {"a code twice, uncatalogued codes",
       [](TCharacterRecord& r) {
         AddArmourPiece(30, r);
         AddArmourPiece(10, r);
         // Code 30 now appears twice, and code 200 in slot 2 is not in the set lists' 1 to 63
         // range.
         r.Armour[1].Piece = 30;
         r.Armour[2] = r.Armour[0];
         r.Armour[2].Piece = 200;
         r.Armour[4].Cost = 3.0;
       },
       false},
      {"every slot taken",
       [](TCharacterRecord& r) {
         // With every slot taken by codes 100 to 119, no piece of any set can be added.
         for (int k = 0; k < 20; ++k) r.Armour[k].Piece = static_cast<uint8_t>(100 + k);
       },
       false},
      {"add-on rows", [](TCharacterRecord&) {}, true},
  };
  Config.RandomArmourQuality = 1;
  int failedSets = 0;
  for (const TCase& c : cases) {
    // Cleared on each case so that only the add-on row of the last case is seen.
    AddonRows.clear();
    if (c.withRows) AddRow(3, 0, {"1,1,1,1,1,1,1,1,9000,1,1,1,1,1,1,1,1,1,1,1"});
    for (int set = 1; set < kArmourSetCount; ++set) {
      const std::vector<uint8_t> pieces = ArmourSetPieces(set);
      TCharacterRecord one = Character();
      c.damage(one);
      // Copied after the damage and before any piece is added, so both paths start from the same
      // bytes.
      TCharacterRecord many = one;
      // Both paths start from the same seed; multiplying by 7919 only varies it from set to set.
      RandomState = static_cast<uint32_t>(set * 7919);
      // "none" means no exception. Failures are compared by message, so the batch call must fail
      // with the same text as the piece-by-piece loop.
      std::string oneError = "none";
      try {
        for (uint8_t piece : pieces) AddArmourPiece(piece, one);
      } catch (const std::exception& e) {
        oneError = e.what();
      }
      const uint32_t oneState = RandomState;
      RandomState = static_cast<uint32_t>(set * 7919);
      std::string manyError = "none";
      try {
        AddArmourPieces(pieces, many);
      } catch (const std::exception& e) {
        manyError = e.what();
      }
      SCOPED_TRACE(std::string(c.what) + ", set " + std::to_string(set));
      EXPECT_EQ(manyError, oneError);
      if (oneError != "none") ++failedSets;
      EXPECT_EQ(RandomState, oneState);
      // Compared even after a failure, so whatever the failing piece left in the record must match
      // on both paths.
      EXPECT_EQ(std::memcmp(&many, &one, sizeof one), 0);
    }
  }
  EXPECT_GT(failedSets, 0);  // the damaged records do fail
}
