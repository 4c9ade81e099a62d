#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"

namespace {

class AddonIndex : public GuardedGlobalsTest {
 protected:
  void SetUp() override { AddonRows.clear(); }
  static void Row(uint8_t category, uint16_t number, const std::string& name) {
    addonrec row;
    row.Category = category;
    row.Number = number;
    row.Col4 = name;
    AddonRows.push_back(row);
  }
  // The names of the rows a lookup visits, in the order it visits them.
  static std::string Visited(uint8_t category, int number) {
    std::string seen;
    ForEachAddonRow(category, number, [&seen](const addonrec& row) { seen += row.Col4 + " "; });
    return seen;
  }
  static std::string VisitedOfCategory(uint8_t category) {
    std::string seen;
    ForEachAddonRowOfCategory(category, [&seen](const addonrec& row) { seen += row.Col4 + " "; });
    return seen;
  }
};

TEST_F(AddonIndex, VisitsTheSameRowsInFileOrderWithAndWithoutTheIndex) {
  Row(1, 5, "a");
  Row(5, 5, "b");
  Row(1, 5, "c");
  Row(3, 0, "d");
  Row(3, 17, "e");  // category 3 rows are found by category whatever their number
  Row(6, 1650, "f");
  Row(6, 1651, "g");  // a number no lookup of the index covers
  Row(1, 800, "h");
  Row(9, 5, "i");  // a category no lookup matches
  Row(1, 5, "j");
  Row(2, 255, "k");
  Row(0, 0, "l");

  struct Case {
    uint8_t category;
    int number;
  } cases[] = {{1, 5}, {5, 5},   {3, 0}, {3, 17}, {6, 1650},      {6, 1651}, {1, 800},
               {9, 5}, {2, 255}, {0, 0}, {1, 6},  {1, 65536 + 5}, {1, -1},   {4, 1}};
  std::vector<std::string> plain;
  for (const Case& c : cases) plain.push_back(Visited(c.category, c.number));
  std::vector<std::string> plainCategories;
  for (uint8_t category = 0; category <= 9; ++category)
    plainCategories.push_back(VisitedOfCategory(category));
  EXPECT_EQ(plain[0], "a c j ");
  EXPECT_EQ(plain[5], "g ");
  EXPECT_EQ(plain[11], "");  // 65541 is no row's number, not 5
  EXPECT_EQ(plainCategories[3], "d e ");

  {
    TAddonIndexScope index;
    for (std::size_t k = 0; k < std::size(cases); ++k)
      EXPECT_EQ(Visited(cases[k].category, cases[k].number), plain[k]) << k;
    for (uint8_t category = 0; category <= 9; ++category)
      EXPECT_EQ(VisitedOfCategory(category), plainCategories[category]) << int(category);
    {
      TAddonIndexScope inner;  // a scope within a scope keeps the index
      EXPECT_EQ(Visited(1, 5), "a c j ");
    }
    EXPECT_EQ(Visited(1, 5), "a c j ");
  }
  // Out of the scope the table is scanned again: a change shows at once.
  AddonRows[0].Number = 6;
  EXPECT_EQ(Visited(1, 5), "c j ");
  EXPECT_EQ(Visited(1, 6), "a ");
}

TEST_F(AddonIndex, AnEmptyTableAndAFreshTableAfterAScope) {
  {
    TAddonIndexScope index;
    EXPECT_EQ(Visited(1, 5), "");
  }
  Row(1, 5, "x");
  {
    TAddonIndexScope index;
    EXPECT_EQ(Visited(1, 5), "x ");
  }
  AddonRows.clear();
  Row(2, 7, "y");
  TAddonIndexScope index;  // built anew: nothing of the earlier table remains
  EXPECT_EQ(Visited(1, 5), "");
  EXPECT_EQ(Visited(2, 7), "y ");
}

}  // namespace
