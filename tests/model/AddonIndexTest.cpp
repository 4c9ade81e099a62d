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
    row.SetCol(4, name);
    AddonRows.push_back(row);
  }
  // The names of the rows a lookup visits, in the order it visits them.
  static std::string Visited(uint8_t category, int number) {
    std::string seen;
    ForEachAddonRow(category, number,
                    [&seen](const addonrec& row) { seen += std::string(row.Col4()) + " "; });
    return seen;
  }
  static std::string VisitedOfCategory(uint8_t category) {
    std::string seen;
    ForEachAddonRowOfCategory(
        category, [&seen](const addonrec& row) { seen += std::string(row.Col4()) + " "; });
    return seen;
  }
};

TEST_F(AddonIndex, VisitsTheMatchingRowsInFileOrder) {
  Row(1, 5, "a");
  Row(5, 5, "b");
  Row(1, 5, "c");
  Row(3, 0, "d");
  Row(3, 17, "e");  // category 3 rows are found by category whatever their number
  Row(6, 1650, "f");
  Row(6, 1651, "g");  // a number the index does not cover
  Row(1, 800, "h");
  Row(9, 5, "i");  // a category no lookup matches
  Row(1, 5, "j");
  Row(2, 255, "k");
  Row(0, 0, "l");

  struct Case {
    uint8_t category;
    int number;
    const char* visited;
  } cases[] = {{1, 5, "a c j "}, {5, 5, "b "},   {3, 0, "d "},  {3, 17, "e "}, {6, 1650, "f "},
               {6, 1651, "g "},  {1, 800, "h "}, {9, 5, "i "},  {2, 255, "k "}, {0, 0, "l "},
               {1, 6, ""},       {1, 65536 + 5, ""}, {1, -1, ""}, {4, 1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(Visited(c.category, c.number), c.visited) << int(c.category) << " " << c.number;
  EXPECT_EQ(VisitedOfCategory(3), "d e ");
  EXPECT_EQ(VisitedOfCategory(1), "a c h j ");
  EXPECT_EQ(VisitedOfCategory(9), "i ");
  EXPECT_EQ(VisitedOfCategory(4), "");

  // A change shows at once: the index is built again.
  AddonRows[0].Number = 6;
  EXPECT_EQ(Visited(1, 5), "c j ");
  EXPECT_EQ(Visited(1, 6), "a ");
  Row(1, 5, "m");
  EXPECT_EQ(Visited(1, 5), "c j m ");
}

TEST_F(AddonIndex, AnEmptyTableAndATableReadAgain) {
  EXPECT_EQ(Visited(1, 5), "");
  EXPECT_EQ(VisitedOfCategory(1), "");
  Row(1, 5, "x");
  EXPECT_EQ(Visited(1, 5), "x ");
  AddonRows.clear();
  Row(2, 7, "y");
  EXPECT_EQ(Visited(1, 5), "");
  EXPECT_EQ(Visited(2, 7), "y ");
}

// A table without rows is one empty sequence: its begin and end belong to
// the same rows (the standard library's debug checks refuse comparing
// iterators of two containers).
TEST_F(AddonIndex, AnEmptyTableIsOneEmptySequence) {
  const addontab none;
  EXPECT_TRUE(none.begin() == none.end());
  int visited = 0;
  for (const addonrec& row : none) visited += row.Number;
  addontab cleared{addonrec{1, 5, 0, "x"}};
  cleared.clear();
  EXPECT_TRUE(cleared.begin() == cleared.end());
  for (const addonrec& row : cleared) visited += row.Number;
  EXPECT_EQ(visited, 0);
  EXPECT_EQ(AddonRows.LastOf(9, 5), nullptr);
}

// A copy kept to put the rows back later shares them; changing either table
// leaves the other as it was.
TEST_F(AddonIndex, CopiesShareTheRowsUntilOneChanges) {
  Row(1, 5, "a");
  AddonRows.SetFileName("A.add");
  const addontab kept = AddonRows;
  AddonRows[0].SetCol(4, "b");
  Row(1, 5, "c");
  EXPECT_EQ(Visited(1, 5), "b c ");
  EXPECT_EQ(AddonRows.FileName(), "A.add");
  addontab now = AddonRows;
  AddonRows = kept;
  EXPECT_EQ(Visited(1, 5), "a ");
  EXPECT_EQ(kept.size(), 1u);
  AddonRows = now;
  EXPECT_EQ(Visited(1, 5), "b c ");
}

}  // namespace
