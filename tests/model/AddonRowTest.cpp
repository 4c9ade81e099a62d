#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/AddonRows.h"

namespace {

// A file may hold millions of rows: the numbers and one pointer.
static_assert(sizeof(addonrec) == 16);

std::string Texts(const addonrec& row) {
  std::string all;
  for (int column = 4; column <= 9; ++column) all.append("[").append(row.Col(column)).append("]");
  return all;
}

TEST(AddonRow, TextsAreKeptAsGivenColumnByColumn) {
  const std::string big(100000, 'x');
  const std::string withNul("a\0b", 3);
  struct Case {
    addonrec row;
    std::string texts;
  } cases[] = {
      {addonrec{}, "[][][][][][]"},
      {addonrec{1, 2, 3}, "[][][][][][]"},
      {addonrec{1, 1, 4, "Tumbling", "{ 3 }", "", "", "", ""}, "[Tumbling][{ 3 }][][][][]"},
      {addonrec{5, 7, 1, "", "", "", "", "", "last"}, "[][][][][][last]"},
      {addonrec{5, 7, 1, "a", "bb", "ccc", "dddd", "eeeee", "ffffff"},
       "[a][bb][ccc][dddd][eeeee][ffffff]"},
      {addonrec{6, 1, 1, withNul, big}, "[" + withNul + "][" + big + "][][][][]"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Texts(k.row), k.texts);
    EXPECT_EQ(k.row.Col4(), k.row.Col(4));
    EXPECT_EQ(k.row.Col9(), k.row.Col(9));
    EXPECT_EQ(k.row.Col(3), "");
    EXPECT_EQ(k.row.Col(10), "");
  }
  const addonrec row{200, 65535, 255, "n"};
  EXPECT_EQ(row.Category, 200);
  EXPECT_EQ(row.Number, 65535);
  EXPECT_EQ(row.Value, 255);
  EXPECT_EQ(row.Line, 0u);
}

TEST(AddonRow, SettingOneColumnKeepsTheOthers) {
  addonrec row{1, 1, 1, "a", "b", "c", "d", "e", "f"};
  row.SetCol(7, "seventh");
  EXPECT_EQ(Texts(row), "[a][b][c][seventh][e][f]");
  row.SetCol(4, "");
  row.SetCol(9, "");
  EXPECT_EQ(Texts(row), "[][b][c][seventh][e][]");
  row.SetCol(2, "ignored");
  row.SetCol(10, "ignored");
  EXPECT_EQ(Texts(row), "[][b][c][seventh][e][]");
  // A text taken from the row itself.
  row.SetCol(4, row.Col7());
  row.SetCol(7, row.Col7().substr(1, 3));
  EXPECT_EQ(Texts(row), "[seventh][b][c][eve][e][]");
  for (int column = 4; column <= 9; ++column) row.SetCol(column, "");
  EXPECT_EQ(Texts(row), "[][][][][][]");
  row.SetCol(8, "again");
  EXPECT_EQ(Texts(row), "[][][][][again][]");
}

TEST(AddonRow, CopiesAndMovesOwnTheirTexts) {
  addonrec a{1, 2, 3, "a4", "a5"};
  a.Line = 17;
  addonrec b = a;
  b.SetCol(4, "b4");
  EXPECT_EQ(Texts(a), "[a4][a5][][][][]");
  EXPECT_EQ(Texts(b), "[b4][a5][][][][]");
  EXPECT_EQ(b.Line, 17u);

  addonrec c{9, 9, 9, "c4"};
  c = a;
  EXPECT_EQ(Texts(c), "[a4][a5][][][][]");
  EXPECT_EQ(c.Category, 1);
  EXPECT_EQ(c.Number, 2);
  EXPECT_EQ(c.Value, 3);
  c = addonrec{};
  EXPECT_EQ(Texts(c), "[][][][][][]");
  EXPECT_EQ(c.Category, 0);

  const addonrec& self = a;
  a = self;
  EXPECT_EQ(Texts(a), "[a4][a5][][][][]");

  addonrec d = std::move(a);
  EXPECT_EQ(Texts(d), "[a4][a5][][][][]");
  EXPECT_EQ(d.Line, 17u);
  addonrec e{1, 1, 1, "e4"};
  e = std::move(d);
  EXPECT_EQ(Texts(e), "[a4][a5][][][][]");
}

TEST(AddonRow, ATableHandsOutItsRowsTexts) {
  addontab rows{{1, 1, 4, "Tumbling", "{ 3 }"}, {5, 2, 1, "Spell", "", "", "", "", "Text"}};
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Col4(), "Tumbling");
  EXPECT_EQ(rows[0].Col5(), "{ 3 }");
  EXPECT_EQ(rows.back().Col9(), "Text");
  const addontab kept = rows;
  rows[1].SetCol(9, "Changed");
  EXPECT_EQ(rows[1].Col9(), "Changed");
  EXPECT_EQ(kept[1].Col9(), "Text");
}


// Rows given to a table with Add keep their texts in the table's storage;
// copies of them own theirs, and changing one leaves the others as read.
TEST(AddonRow, RowsAddedToATableKeepTheirTexts) {
  const std::string wide(300, 'w');          // a length beyond a byte
  const std::string large(300000, 'l');      // beyond a block of the storage
  const std::string medium(20000, 'm');      // beyond the first blocks
  const std::string withNul("a\0b", 3);
  struct Case {
    std::string_view texts[6];
    std::string expected;
  } cases[] = {
      {{"", "", "", "", "", ""}, "[][][][][][]"},
      {{"x", "", "", "", "", ""}, "[x][][][][][]"},
      {{"", "", "", "", "", "last"}, "[][][][][][last]"},
      {{"Tumbling", "{ STR }", "NAD+1", "", "", withNul},
       "[Tumbling][{ STR }][NAD+1][][][" + withNul + "]"},
      {{wide, "b", "", "", "", wide}, "[" + wide + "][b][][][][" + wide + "]"},
      {{medium, "", "", "", "", ""}, "[" + medium + "][][][][][]"},
      {{"a", large, "c", "", "", ""}, "[a][" + large + "][c][][][]"},
  };
  addontab rows;
  // Enough rows to fill several blocks, each case many times over.
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round)
    for (std::size_t k = 0; k < std::size(cases); ++k)
      rows.Add(static_cast<uint8_t>(k), static_cast<uint16_t>(round), 7,
               static_cast<uint32_t>(round * 100 + k + 1), cases[k].texts);
  ASSERT_EQ(rows.size(), kRounds * std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::size_t k = i % std::size(cases);
    ASSERT_EQ(Texts(rows[i]), cases[k].expected) << i;
    EXPECT_EQ(rows[i].Category, k);
    EXPECT_EQ(rows[i].Number, i / std::size(cases));
    EXPECT_EQ(rows[i].Value, 7);
    EXPECT_EQ(rows[i].Line, (i / std::size(cases)) * 100 + k + 1);
  }

  // A copy of a row outlives its table; a copy of the table shares it until
  // one of them changes.
  addonrec copy = rows[3];
  addontab kept = rows;
  rows[3].SetCol(5, "{ DEX }");
  rows.push_back(addonrec{1, 1, 1, "pushed"});
  EXPECT_EQ(Texts(rows[3]), "[Tumbling][{ DEX }][NAD+1][][][" + withNul + "]");
  EXPECT_EQ(Texts(kept[3]), cases[3].expected);
  EXPECT_EQ(Texts(rows[4]), cases[4].expected);
  EXPECT_EQ(Texts(rows.back()), "[pushed][][][][][]");
  rows.clear();
  kept.clear();
  EXPECT_EQ(Texts(copy), cases[3].expected);
  addonrec assigned;
  {
    addontab again;
    again.Add(1, 2, 3, 4, cases[6].texts);
    assigned = again[0];
  }
  EXPECT_EQ(Texts(assigned), cases[6].expected);
}

// A row taken out of its table by any of the ways a changeable row can be
// taken (moved, move-assigned, swapped) owns its texts: it outlives the
// table and the storage its texts were read into.
TEST(AddonRow, ARowTakenOutOfItsTableOutlivesIt) {
  const std::string_view texts[6] = {"Tumbling", "{ STR }", "NAD+1", "", "", "last"};
  struct Case {
    const char* how;
    std::function<addonrec(addontab&)> take;
  } cases[] = {
      {"moved", [](addontab& t) { return addonrec(std::move(t[1])); }},
      {"moved from the back", [](addontab& t) { return addonrec(std::move(t.back())); }},
      {"move-assigned",
       [](addontab& t) {
         addonrec r{9, 9, 9, "old"};
         r = std::move(t[1]);
         return r;
       }},
      {"swapped",
       [](addontab& t) {
         addonrec r{9, 9, 9, "old"};
         std::swap(r, t[1]);
         return r;
       }},
  };
  for (const Case& k : cases) {
    std::optional<addonrec> taken;
    {
      addontab table;
      table.Add(1, 11, 2, 6, texts);
      table.Add(1, 12, 3, 7, texts);
      taken = k.take(table);
    }
    EXPECT_EQ(Texts(*taken), "[Tumbling][{ STR }][NAD+1][][][last]") << k.how;
    EXPECT_EQ(taken->Number, 12) << k.how;
    EXPECT_EQ(taken->Line, 7u) << k.how;
  }
}

}  // namespace
