#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "model/AddonRows.h"
#include "model/Messages.h"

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

// Packed rows are the rows they were: every field and text, the order, the
// lookups; the copies sharing them (none of which read them since it was
// made or put back, as a table kept aside and put back) are packed
// together, and the first use of any of them unpacks them all. A change made
// to one copy of packed rows leaves the others as they were.
TEST_F(AddonIndex, PackedRowsGiveBackWhatTheyWere) {
  const std::string wide(300, 'w');  // a length beyond a byte
  const std::string withNul("a\0b", 3);
  Row(1, 5, "five");
  AddonRows.push_back(addonrec{2, 65535, 255, "", "", "", "", "", "last"});
  AddonRows.push_back(addonrec{});  // no text, no number, line 0
  const std::string_view texts[][6] = {{"Tumbling", "{ STR }", "NAD+1", "", "", withNul},
                                       {wide, "", "", "", "", wide},
                                       {"", "", "", "", "", ""}};
  // Lines going up, down, far up and back: the steps of either sign.
  const uint32_t lines[] = {3, 4, 2, 4000000000u, 1};
  for (uint32_t i = 0; i < std::size(lines); ++i)
    AddonRows.Add(1, static_cast<uint16_t>(5 + i % 2), static_cast<uint8_t>(i), lines[i],
                  texts[i % std::size(texts)]);
  AddonRows.SetFileName("Packed.add");
  const std::vector<addonrec> before(AddonRows.begin(), AddonRows.end());
  const std::string visited = Visited(1, 5);
  auto same = [&before](const addontab& rows) {
    ASSERT_EQ(rows.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].Category, before[i].Category);
      EXPECT_EQ(rows[i].Number, before[i].Number);
      EXPECT_EQ(rows[i].Value, before[i].Value);
      EXPECT_EQ(rows[i].Line, before[i].Line);
      for (int column = 3; column <= 10; ++column)
        EXPECT_EQ(rows[i].Col(column), before[i].Col(column)) << column;
    }
  };

  addontab kept = AddonRows;
  AddonRows = kept;  // put back
  kept.Pack();
  EXPECT_TRUE(AddonRows.Packed());
  EXPECT_EQ(AddonRows.size(), before.size());  // known without unpacking
  EXPECT_FALSE(AddonRows.empty());
  EXPECT_TRUE(kept.Packed());
  EXPECT_EQ(Visited(1, 5), visited);
  EXPECT_FALSE(kept.Packed());
  same(kept);
  EXPECT_EQ(kept.FileName(), "Packed.add");
  kept.Pack();
  kept.Pack();  // packed once
  same(kept);
  EXPECT_EQ(AddonRows.LastOf(2, 65535)->Col9(), "last");

  // A change to packed rows shared by another copy.
  AddonRows = kept;
  kept.Pack();
  ASSERT_TRUE(AddonRows.Packed());
  AddonRows[0].SetCol(4, "changed");
  same(kept);
  EXPECT_EQ(Visited(1, 5).substr(0, 8), "changed ");

  addontab none;
  none.Pack();
  EXPECT_TRUE(none.empty());
  addontab empty{std::vector<addonrec>{}};
  empty.Pack();
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());
}

// What a copy of a table handed out (its rows, row lists, last rows) stays
// as it was whatever is done to another copy: packed, changed, cleared. A
// copy no one read through is packed with the rows it shares.
TEST_F(AddonIndex, PackingOneCopyLeavesWhatAnotherCopyHandedOut) {
  const std::string_view texts[][6] = {{"first", "{ STR }", "", "", "", ""},
                                       {"second", "", "NAD+1", "", "", "wide"}};
  addontab reading;
  for (uint32_t i = 0; i < 200; ++i) reading.Add(1, 5, 0, i + 1, texts[i % 2]);
  addontab packing = reading;
  const addontab unread = reading;
  const addontab& view = reading;  // read, not changed
  const addonrec& row = view[0];
  const addontab::TRowList list = view.RowsOf(1, 5);
  const addonrec* last = view.LastOf(1, 5);
  const addonrec* lastOfCategory = view.LastOfCategory(1);
  const auto first = view.begin();

  packing.Pack();
  EXPECT_FALSE(packing.Packed()) << "rows another copy reads are not packed";
  packing[0].SetCol(4, "changed");
  packing.Pack();
  packing.clear();

  EXPECT_EQ(row.Col4(), "first");
  EXPECT_EQ(row.Col5(), "{ STR }");
  ASSERT_EQ(list.end() - list.begin(), 200);
  for (uint32_t k = 0; k < 200; ++k) EXPECT_EQ(list.First[k], k);
  EXPECT_EQ(last->Col9(), "wide");
  EXPECT_EQ(lastOfCategory->Line, 200u);
  EXPECT_EQ(first->Col4(), "first");

  // Once the copy that read them has gone, the rows are packed.
  addontab kept = unread;
  reading.clear();
  kept.Pack();
  EXPECT_TRUE(unread.Packed());
  EXPECT_EQ(unread[1].Col6(), "NAD+1");
  EXPECT_EQ(unread.LastOf(1, 5)->Line, 200u);
}

// A lookup's walk of AddonRows may neither change nor replace it nor show a
// message or ask (the window, running meanwhile, may read another add-on
// file): debug builds stop there. A walk of a copy may do all of it.
TEST_F(AddonIndex, AWalkOfTheRowsIsLeftAlone) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Row(1, 5, "a");
  const struct {
    const char* what;
    void (*during)();
    const char* failure;
  } cases[] = {
      {"change", [] { AddonRows.push_back(AddonRows[0]); }, "AddonRowWalks == 0"},
      {"replace", [] { AddonRows = addontab{}; }, "AddonRowWalks == 0"},
      {"message", [] { ShowMessage(MessageKind::Warning, "x"); }, "a message during a walk"},
      {"question", [] { AskQuestion("x?"); }, "a message during a walk"},
  };
  for (const auto& k : cases) {
    EXPECT_DEATH(ForEachAddonRow(1, 5, [&k](const addonrec&) { k.during(); }), k.failure) << k.what;
    EXPECT_DEATH(ForEachAddonRowOfCategory(1, [&k](const addonrec&) { k.during(); }), k.failure)
        << k.what;
  }
  CapturedMessages messages;
  const addontab copy = AddonRows;
  for (const auto& k : cases) ForEachRow(copy, 1, 5, [&k](const addonrec&) { k.during(); });
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.asked.size(), 1u);
#endif
}

}  // namespace
