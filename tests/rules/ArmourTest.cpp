#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "EquipmentFixture.h"
#include "rules/Armour.h"
#include "model/Errors.h"
#include "model/Regional.h"

namespace {

using Prot = std::array<int, 4>;

Prot At(const TCharacterRecord& rec, int location) {
  const auto& p = rec.Protection[location - 1];
  return {p.Blunt, p.Edge, p.Point, p.Fire};
}

// Puts a piece into the first empty slot with the given quality, bypassing the roll.
void Wear(TCharacterRecord& rec, int piece, int quality) {
  AddArmourPiece(piece, rec);
  for (auto& slot : rec.Armour)
    if (slot.Piece == piece) slot.Quality = static_cast<uint8_t>(quality);
  RecalcArmour(rec);
}

}  // namespace

using ArmourRules = EquipmentTest;

TEST_F(ArmourRules, CatalogueLookups) {
  EXPECT_EQ(ArmourPieceName(1), "Cap;Cloth");
  EXPECT_EQ(ArmourPieceName(35), "Cowl, Short;Ring");
  EXPECT_EQ(ArmourPieceName(54), "3/4 Helm;Plate");
  EXPECT_EQ(ArmourPieceName(63), "Greaves/2;Plate");
  EXPECT_EQ(ArmourPieceName(0), "");
  EXPECT_EQ(ArmourPieceName(64), "");
  EXPECT_EQ(ArmourPieceName(255), "");
  EXPECT_EQ(PieceCoverage(44, 7), 0x18F0);
  EXPECT_EQ(PieceCoverage(64, 7), 7);
  EXPECT_EQ(PieceWeight(52), 45.5);
  EXPECT_EQ(PieceCost(52), 650);
  EXPECT_EQ(PieceCost(0), 0);
  EXPECT_EQ(PieceWeight(200), 0.0);
  struct {
    int piece, group;
  } groups[] = {{1, 1},  {7, 1},  {8, 2},  {13, 2}, {14, 3}, {24, 3}, {25, 4}, {33, 4}, {34, 5},
                {41, 5}, {42, 6}, {47, 6}, {48, 7}, {52, 7}, {53, 8}, {63, 8}, {0, 0},  {64, 0}};
  for (auto g : groups) EXPECT_EQ(MaterialGroup(g.piece), g.group) << g.piece;
  auto mail = MaterialProtection(44);
  EXPECT_EQ((Prot{mail.Blunt, mail.Edge, mail.Point, mail.Fire}), (Prot{2, 8, 5, 1}));
  auto none = MaterialProtection(64);
  EXPECT_EQ((Prot{none.Blunt, none.Edge, none.Point, none.Fire}), (Prot{0, 0, 0, 0}));
}

TEST_F(ArmourRules, CoverageTexts) {
  EXPECT_EQ(CoverageText(0x18F0), "Sh Ua Tx Ab Hp Gr");
  EXPECT_EQ(CoverageText(0x0080), "Ch");
  EXPECT_EQ(CoverageText(0x0040), "Bk");
  EXPECT_EQ(CoverageText(0), "");
  EXPECT_EQ(CoverageText(0xFFFF), "Sk Fa Nk Sh Ua El Fo Ha Tx Ab Hp Gr Th Kn Cf Ft");
  EXPECT_EQ(CoverageText(0x10FC), "Sh Tx Ab Hp Gr Th Kn");
  EXPECT_EQ(ProtectionLocationName(9), "Thorax/Abdomen Front");
  EXPECT_EQ(ProtectionLocationAbbreviation(16), "Ft");
  EXPECT_EQ(ProtectionLocationName(17), "");
}

TEST_F(ArmourRules, QualityRollAndCostFactors) {
  RandomState = 0;
  std::vector<int> grades;
  for (int i = 0; i < 4; ++i) grades.push_back(RollArmourQuality());
  EXPECT_EQ(grades, (std::vector<int>{8, 9, 13, 11}));
  struct {
    int grade;
    double factor;
  } factors[] = {{7, 1},     {8, 0.31},  {9, 0.42}, {10, 0.56}, {11, 0.75}, {12, 1},
                 {13, 1.13}, {14, 1.25}, {15, 2.5}, {16, 5},    {17, 1},    {0, 1}};
  for (auto f : factors) EXPECT_EQ(QualityCostFactor(f.grade), f.factor) << f.grade;
}

TEST_F(ArmourRules, ProtectionTotalsOfArmourCombinations) {
  // Each case: pieces with qualities, then expected (B, E, P, F) at some locations.
  struct Worn {
    int piece, quality;
  };
  struct Expect {
    int location;
    Prot values;
  };
  struct Case {
    std::vector<Worn> worn;
    std::vector<Expect> expect;
  } cases[] = {
      // Mail Byrnie of grade 8: floors at 1 for non-cloth.
      {{{44, 8}},
       {{4, {1, 4, 1, 1}},
        {5, {1, 4, 1, 1}},
        {9, {1, 4, 1, 1}},
        {10, {1, 4, 1, 1}},
        {11, {1, 4, 1, 1}},
        {12, {1, 4, 1, 1}},
        {1, {0, 0, 0, 0}},
        {6, {0, 0, 0, 0}}}},
      // Cloth Cap of grade 8 drops to 0; of grade 16 doubles (2v caps 1 + 4).
      {{{1, 8}}, {{1, {0, 0, 0, 0}}}},
      {{{1, 16}}, {{1, {2, 2, 2, 2}}}},
      // Plate Breastplate of grade 16 and 14.
      {{{56, 16}}, {{9, {10, 14, 10, 4}}, {10, {0, 0, 0, 0}}}},
      {{{56, 14}}, {{9, {8, 12, 8, 4}}}},
      // Leather Vest of grade 13.
      {{{16, 13}}, {{4, {3, 5, 4, 4}}, {9, {3, 5, 4, 4}}, {10, {3, 5, 4, 4}}}},
      // Layers add up: Quilt Gambeson 12 + Mail Hauberk 12 + Plate Breastplate 12.
      {{{11, 12}, {45, 12}, {56, 12}},
       {{9, {13, 21, 13, 7}}, {10, {7, 11, 7, 5}}, {13, {7, 11, 7, 5}}, {14, {0, 0, 0, 0}}}},
      // Cloth Tunic of grade 10 keeps nothing, Leather Shoes of grade 13.
      {{{4, 10}, {21, 13}}, {{16, {3, 5, 4, 4}}, {4, {0, 0, 0, 0}}}},
      // Plate 3/4 Helm of grade 9 on Skull and Face.
      {{{54, 9}}, {{1, {3, 7, 3, 1}}, {2, {3, 7, 3, 1}}, {3, {0, 0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    auto rec = Character();
    for (auto w : c.worn) Wear(rec, w.piece, w.quality);
    for (auto e : c.expect)
      EXPECT_EQ(At(rec, e.location), e.values)
          << "first piece " << c.worn[0].piece << " location " << e.location;
  }
}

TEST_F(ArmourRules, LocationTotalsUseTheSlotsOwnCoverage) {
  auto rec = Character();
  AddArmourPiece(26, rec);          // Breastplate;Kurbul, Ch
  rec.Armour[0].Coverage = 0x8000;  // moved to the skull
  RecalcArmour(rec);
  EXPECT_EQ(At(rec, 1), (Prot{4, 5, 4, 3}));
  EXPECT_EQ(At(rec, 9), (Prot{0, 0, 0, 0}));
}

TEST_F(ArmourRules, WeightAndCostScaleWithSizeAndQuality) {
  auto rec = Character();
  rec.ArmourSizeFactor = 1.2;
  AddArmourPiece(52, rec);
  EXPECT_NEAR(rec.Armour[0].Weight, 54.6, 1e-9);
  EXPECT_NEAR(rec.ArmourWeight, 54.6, 1e-9);
  EXPECT_NEAR(rec.Armour[0].Cost, 780, 1e-9);
  EXPECT_EQ(rec.Armour[0].Quality, 12);
  rec.Armour[0].Quality = 16;
  RecalcArmour(rec);
  EXPECT_NEAR(rec.ArmourCost, 3900, 1e-9);

  // The weight stays as put on; the cost follows a later size factor.
  rec.ArmourSizeFactor = 1.0;
  RecalcArmour(rec);
  EXPECT_NEAR(rec.ArmourWeight, 54.6, 1e-9);
  EXPECT_NEAR(rec.ArmourCost, 3250, 1e-9);
  // And the load follows the armour.
  EXPECT_NEAR(rec.Load, 54.6, 1e-9);
  EXPECT_EQ(rec.FatigueRate, 5);
  EXPECT_EQ(rec.Encumbrance, 11);
}

TEST_F(ArmourRules, RefusesAPieceAlreadyWornAndATwentyFirst) {
  auto rec = Character();
  AddArmourPiece(21, rec);
  auto before = rec;
  AddArmourPiece(21, rec);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);

  for (int piece = 30; piece < 50; ++piece) AddArmourPiece(piece, rec);  // 19 more: full
  EXPECT_NE(rec.Armour[19].Piece, 255);
  Config.RandomArmourQuality = 1;
  uint32_t state = RandomState;
  before = rec;
  AddArmourPiece(60, rec);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
  EXPECT_EQ(RandomState, state);  // no quality drawn for a refused piece

  EXPECT_THROW(AddArmourPiece(0, rec), RangeError);
  EXPECT_THROW(AddArmourPiece(64, rec), RangeError);
}

TEST_F(ArmourRules, AWornPieceWithQualityZeroIsNeverOverwritten) {
  auto rec = Character();
  AddArmourPiece(21, rec);
  rec.Armour[0].Quality = 0;  // as a damaged file may hold
  AddArmourPiece(7, rec);
  EXPECT_EQ(rec.Armour[0].Piece, 7);
  EXPECT_EQ(rec.Armour[1].Piece, 21);
}

TEST_F(ArmourRules, SortTakesTheLastOfTheSmallestAndMovesWholeSlots) {
  auto rec = Character();
  // Tag every slot's filler bytes with the slot's original number.
  for (int k = 0; k < kArmourSlots; ++k) std::memset(rec.Armour[k].Reserved4, k + 1, 4);
  // Slots 1..5 hold 30, 255, 10, 30, 255; the rest empty.
  const int pieces[5] = {30, 255, 10, 30, 255};
  for (int k = 0; k < 5; ++k) rec.Armour[k].Piece = static_cast<uint8_t>(pieces[k]);
  rec.Armour[0].Weight = 1.0;
  rec.Armour[3].Weight = 4.0;
  SortArmourSlots(rec);
  EXPECT_EQ(rec.Armour[0].Piece, 10);
  EXPECT_EQ(rec.Armour[0].Reserved4[0], 3);
  // Equal codes: the later one (slot 4) is taken first.
  EXPECT_EQ(rec.Armour[1].Piece, 30);
  EXPECT_EQ(rec.Armour[1].Weight, 4.0);
  EXPECT_EQ(rec.Armour[1].Reserved4[0], 4);
  EXPECT_EQ(rec.Armour[2].Weight, 1.0);
  EXPECT_EQ(rec.Armour[2].Reserved4[0], 1);
  // The order of the empty slots (and their filler bytes) follows the same rule.
  std::vector<int> tags;
  for (int k = 3; k < kArmourSlots; ++k) tags.push_back(rec.Armour[k].Reserved4[0]);
  EXPECT_EQ(tags, (std::vector<int>{20, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

// Whatever the slots hold (repeated codes, empty slots alike or not), the
// sort gives the record the exchanges of the last smallest code give, byte
// for byte.
TEST_F(ArmourRules, SortGivesTheSameRecordAsTheExchanges) {
  auto reference = [](TCharacterRecord& rec) {
    for (int p = 0; p < kArmourSlots - 1; ++p) {
      int best = p;
      for (int q = p + 1; q < kArmourSlots; ++q)
        if (rec.Armour[q].Piece <= rec.Armour[best].Piece) best = q;
      std::swap(rec.Armour[p], rec.Armour[best]);
    }
  };
  uint32_t state = 12345;
  auto next = [&state](uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  for (int round = 0; round < 2000; ++round) {
    auto rec = Character();
    const int used = static_cast<int>(next(kArmourSlots + 1));
    const bool repeats = round % 3 == 0;  // codes may repeat
    const bool unlikeEmpties = round % 5 == 0;
    for (int k = 0; k < kArmourSlots; ++k) {
      TArmourSlot& slot = rec.Armour[k];
      if (k < used) {
        slot.Piece = static_cast<uint8_t>(repeats ? 1 + next(6) : 1 + (k * 7 + round) % 60);
        slot.Quality = static_cast<uint8_t>(next(20));
        slot.Weight = k + 0.5;
      } else if (unlikeEmpties) {
        std::memset(slot.Reserved4, k, 4);
      }
    }
    // The filled slots in a scattered order among the empty ones.
    for (int k = kArmourSlots - 1; k > 0; --k) std::swap(rec.Armour[k], rec.Armour[next(k + 1)]);
    auto expected = rec;
    reference(expected);
    SortArmourSlots(rec);
    ASSERT_EQ(std::memcmp(rec.Armour, expected.Armour, sizeof rec.Armour), 0) << "round " << round;
  }
}

TEST_F(ArmourRules, RemovingAPieceResortsTheSlots) {
  auto rec = Character();
  for (int piece : {4, 7, 21, 25}) AddArmourPiece(piece, rec);
  auto& slot = rec.Armour[1];
  slot.Piece = 255;
  slot.Quality = 0;
  slot.Coverage = 0;
  slot.Weight = 0;
  slot.Cost = 0;
  RecalcArmour(rec);
  EXPECT_EQ(rec.Armour[0].Piece, 4);
  EXPECT_EQ(rec.Armour[1].Piece, 21);
  EXPECT_EQ(rec.Armour[2].Piece, 25);
  EXPECT_EQ(rec.Armour[3].Piece, 255);
  EXPECT_NEAR(rec.ArmourWeight, 4.8 + 1.2 + 1.0, 1e-9);
}

TEST_F(ArmourRules, UncataloguedSlotFromAFileProtectsNothing) {
  auto rec = Character();
  AddArmourPiece(21, rec);
  rec.Armour[1].Piece = 200;
  rec.Armour[1].Quality = 12;
  rec.Armour[1].Coverage = 0xFFFF;
  rec.Armour[1].Weight = 3.0;
  RecalcArmour(rec);
  EXPECT_EQ(rec.Armour[1].Piece, 200);
  EXPECT_EQ(At(rec, 1), (Prot{0, 0, 0, 0}));
  EXPECT_EQ(At(rec, 16), (Prot{2, 4, 3, 3}));
  EXPECT_EQ(rec.Armour[1].Cost, 0.0);
  EXPECT_NEAR(rec.ArmourWeight, 4.2, 1e-9);
}

TEST_F(ArmourRules, ProtectionOverflowIsARangeError) {
  AddRow(3, 0, {"1,1,1,1,1,1,1,1,20000,1,1,1"});
  auto rec = Character();
  Wear(rec, 14, 12);  // Leather cap: Blunt 20000 on the skull
  EXPECT_EQ(At(rec, 1)[0], 20000);
  EXPECT_THROW(AddArmourPiece(15, rec), RangeError);  // a second 20000 on the skull
  // The failing piece is in its slot; the totals stopped with the error.
  EXPECT_EQ(rec.Armour[1].Piece, 15);
  rec.Armour[0].Quality = 16;  // 2 x 20000 overflows as well
  EXPECT_THROW(ArmourLocationTotals(rec), RangeError);
}

TEST_F(ArmourRules, AddonSpecsOverrideWeightAndCostOfOnePiece) {
  AddRow(4, 21, {" 1.5 ", "30"});
  EXPECT_EQ(PieceWeight(21), 1.5);
  EXPECT_EQ(PieceCost(21), 30);
  EXPECT_EQ(PieceWeight(22), 3.2);  // other pieces untouched
  AddRow(4, 21, {"2 .25", "4 0"});  // blanks are removed; the last row wins
  EXPECT_EQ(PieceWeight(21), 2.25);
  EXPECT_EQ(PieceCost(21), 40);

  auto rec = Character();
  AddArmourPiece(21, rec);
  EXPECT_EQ(rec.Armour[0].Weight, 2.25);
  EXPECT_EQ(rec.ArmourCost, 40);
  // A new add-on table changes the next recalculation.
  AddonRows.clear();
  RecalcArmour(rec);
  EXPECT_EQ(rec.ArmourCost, 24);
  EXPECT_EQ(rec.Armour[0].Weight, 2.25);
}

TEST_F(ArmourRules, AddonNumbersUseThePointWhateverTheLocale) {
  RegionalSettings.DecimalSeparator = ',';
  AddRow(4, 21, {"1.5", "30"});
  EXPECT_EQ(PieceWeight(21), 1.5);
  EXPECT_EQ(LocaliseDecimalPoint("1.5"), "1,5");
}

TEST_F(ArmourRules, BadAddonSpecsFailWithTheOffendingText) {
  struct Case {
    std::string weight, cost;
    bool weightFails, costFails;
  } cases[] = {
      {"abc", "30", true, false},    {"", "30", true, false},    {"1.5", "30.5", false, true},
      {"1.5", "", false, true},      {"1.5", "x1", false, true}, {"inf", "30", true, false},
      {"1.5", "70000", false, true}, {"1.5", "-1", false, true},
  };
  for (const auto& c : cases) {
    AddonRows.clear();
    AddRow(4, 21, {c.weight, c.cost});
    if (c.weightFails) {
      try {
        PieceWeight(21);
        ADD_FAILURE() << "weight '" << c.weight << "' accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'" + c.weight + "'"), std::string::npos);
      }
    } else {
      EXPECT_NO_THROW(PieceWeight(21));
    }
    if (c.costFails) {
      EXPECT_ANY_THROW(PieceCost(21)) << c.cost;
    } else {
      EXPECT_NO_THROW(PieceCost(21));
    }
  }
  AddonRows.clear();
  AddRow(4, 21, {"1.5", "70000"});
  EXPECT_THROW(PieceCost(21), RangeError);
}

TEST_F(ArmourRules, AFaultyAddonRowFailsWhereverItStands) {
  AddRow(4, 21, {"oops", "30"});
  AddRow(4, 21, {"1.5", "30"});
  EXPECT_THROW(PieceWeight(21), std::invalid_argument);
  EXPECT_EQ(PieceCost(21), 30);  // the cost column reads
  AddonRows[0].SetCol(4, "2");
  EXPECT_EQ(PieceWeight(21), 1.5);
  // A material table too short for one group fails for that group only.
  AddRow(3, 0, {"1,2,3,4,5,6,7,8,9,10,11,12,x"});
  auto cloth = MaterialProtection(3);
  EXPECT_EQ((Prot{cloth.Blunt, cloth.Edge, cloth.Point, cloth.Fire}), (Prot{1, 2, 3, 4}));
  EXPECT_THROW(MaterialProtection(60), std::invalid_argument);
}

TEST_F(ArmourRules, AFailingLookupLeavesTheSlotEmpty) {
  AddRow(4, 21, {"oops", "30"});
  auto rec = Character();
  auto before = rec;
  EXPECT_THROW(AddArmourPiece(21, rec), std::invalid_argument);
  EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

TEST_F(ArmourRules, AddonMaterialTableReplacesTheBuiltInOne) {
  EXPECT_FALSE(HasAddonMaterialTable());
  AddRow(3, 99, {"1,2,3,4, 5,6,7,8"});
  AddRow(3, 0, {"10, 20,30,40,  50,60,70,80, 9"});  // the last row wins
  EXPECT_TRUE(HasAddonMaterialTable());
  EXPECT_EQ(AddonMaterialText(), "10,20,30,40,50,60,70,80,9");
  auto cloth = MaterialProtection(3);
  EXPECT_EQ((Prot{cloth.Blunt, cloth.Edge, cloth.Point, cloth.Fire}), (Prot{10, 20, 30, 40}));
  auto quilt = MaterialProtection(9);
  EXPECT_EQ((Prot{quilt.Blunt, quilt.Edge, quilt.Point, quilt.Fire}), (Prot{50, 60, 70, 80}));
  // Missing fields repeat the last one.
  auto plate = MaterialProtection(60);
  EXPECT_EQ((Prot{plate.Blunt, plate.Edge, plate.Point, plate.Fire}), (Prot{9, 9, 9, 9}));
  EXPECT_EQ(FieldSeparator, ',');

  // A value of 0 stays 0 at any grade above 12.
  AddonRows.clear();
  AddRow(3, 0, {"0,1,2,3"});
  auto rec = Character();
  Wear(rec, 1, 14);
  EXPECT_EQ(At(rec, 1), (Prot{0, 2, 4, 5}));
}

TEST_F(ArmourRules, BadAddonMaterialTableFails) {
  AddRow(3, 0, {"1,2,,4"});
  EXPECT_THROW(MaterialProtection(1), std::invalid_argument);
  AddonRows.clear();
  AddRow(3, 0, {"1,2,40000,4"});
  EXPECT_THROW(MaterialProtection(1), RangeError);
  AddonRows.clear();
  AddRow(3, 0, {""});
  EXPECT_THROW(MaterialProtection(1), std::invalid_argument);
}

TEST_F(ArmourRules, SetByteListCopiesAndRefusesLongLists) {
  SetByteList({1, 2, 3});
  EXPECT_EQ(PieceList, (std::vector<uint8_t>{1, 2, 3}));
  SetByteList(std::vector<uint8_t>(256, 7));
  EXPECT_EQ(PieceList.size(), 256u);
  EXPECT_THROW(SetByteList(std::vector<uint8_t>(257, 7)), RangeError);
  EXPECT_EQ(PieceList.size(), 256u);
  SetByteList({});
  EXPECT_TRUE(PieceList.empty());
}

TEST_F(ArmourRules, AddonTextToFloatAcceptsOnlyWholeNumbers) {
  EXPECT_EQ(AddonTextToFloat("1.5"), 1.5);
  EXPECT_EQ(AddonTextToFloat("+2"), 2.0);
  EXPECT_EQ(AddonTextToFloat("-0.25"), -0.25);
  EXPECT_EQ(AddonTextToFloat(".5"), 0.5);
  EXPECT_EQ(AddonTextToFloat("1e2"), 100.0);
  for (const char* bad : {"", "+", "1.5x", "1,5", "nan", "inf", "+-1", "1.2.3"})
    EXPECT_THROW(AddonTextToFloat(bad), std::invalid_argument) << bad;
}

TEST_F(ArmourRules, DamagedEquipmentBlocksNeverReadPastATable) {
  // Random bytes in every slot, as a crafted file may hold: the recalculations
  // either finish or stop with a range error; they never read past a table.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    auto rec = Character();
    RandomState = seed;
    auto* armour = reinterpret_cast<unsigned char*>(rec.Armour);
    for (std::size_t i = 0; i < sizeof rec.Armour; ++i) {
      uint32_t b = RandomBelow(256);
      armour[i] = static_cast<unsigned char>(b);
    }
    for (auto& slot : rec.Armour) {
      uint32_t w = RandomBelow(100);
      slot.Weight = w / 10.0;
    }
    try {
      RecalcArmour(rec);
      AddArmourPiece(1 + seed % 63, rec);
    } catch (const RangeError&) {
    }
    for (const auto& slot : rec.Armour)
      if (slot.Piece != 255 && (slot.Piece < 1 || slot.Piece > 63)) {
        EXPECT_EQ(slot.Cost, 0.0);
      }
  }
}
