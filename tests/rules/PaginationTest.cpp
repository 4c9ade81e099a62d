#include <gtest/gtest.h>

#include <memory>

#include "rules/Pagination.h"

namespace {
std::unique_ptr<TCharacterRecord> Empty() {
  auto c = std::make_unique<TCharacterRecord>();
  *c = TCharacterRecord{};
  return c;
}

// Marks count skills known from first on, with SB and ML from the number.
void KnowSkills(TCharacterRecord& c, int first, int count) {
  for (int n = first; n < first + count; ++n) {
    c.Skill(n).SkillBase = static_cast<uint8_t>(n % 20 + 1);
    c.Skill(n).MasteryLevel = static_cast<uint8_t>(n % 90);
  }
}

std::vector<std::size_t> Sizes(const spellarr& pages) {
  std::vector<std::size_t> sizes;
  for (const TPage& p : pages) sizes.push_back(p.size());
  return sizes;
}
}  // namespace

TEST(Pagination, NothingKnownGivesNoPageAtAll) {
  auto c = Empty();
  c->Skill(3).MasteryLevel = 40;  // a mastery level without a skill base is not known
  c->Spell(5).MasteryLevel = 40;
  c->Incantation(7).Level = 2;
  EXPECT_TRUE(BuildSkillPages(*c).empty());
  EXPECT_TRUE(BuildSpellPages(*c).empty());
  EXPECT_TRUE(BuildRitualPages(*c).empty());
}

TEST(Pagination, SkillRangesFillTheirOwnPages) {
  struct Case {
    int first, count;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {1, 10, {10}},           // exactly a full physical page opens no page 1
      {1, 11, {10, 1}},        // the 11th does
      {1, 12, {10, 2}},        //
      {51, 13, {13}},          // communication: 13 on the first sheet
      {51, 14, {13, 1}},       //
      {101, 15, {14, 1}},      // languages and scripts
      {101, 44, {14, 29, 1}},  //
      {351, 23, {22, 1}},      // craft and lore
      {351, 74, {22, 51, 1}},  //
      {551, 18, {17, 1}},      // combat: 17 on the combat sheet
      {751, 21, {10, 10, 1}},  // psionic talents
  };
  for (const Case& k : cases) {
    auto c = Empty();
    KnowSkills(*c, k.first, k.count);
    EXPECT_EQ(Sizes(BuildSkillPages(*c)), k.sizes) << k.first << " x " << k.count;
  }
}

TEST(Pagination, EveryRangeRestartsOnPageZero) {
  auto c = Empty();
  KnowSkills(*c, 1, 11);    // physical: 10 + 1
  KnowSkills(*c, 51, 11);   // communication: 11 on page 0
  KnowSkills(*c, 101, 44);  // languages: 14 + 29 + 1
  spellarr pages = BuildSkillPages(*c);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 10u + 11u + 14u);
  ASSERT_EQ(pages[1].size(), 1u + 29u);
  EXPECT_EQ(pages[1][0].Number, 11);  // one physical entry, no communication entry
  EXPECT_EQ(pages[1][1].Number, 101 + 14);
  ASSERT_EQ(pages[2].size(), 1u);
  EXPECT_EQ(pages[2][0].Number, 101 + 43);
  // Entries copy the slot and stay in number order.
  EXPECT_EQ(pages[0][0].Number, 1);
  EXPECT_EQ(pages[0][0].SkillBase, c->Skill(1).SkillBase);
  EXPECT_EQ(pages[0][0].MasteryLevel, c->Skill(1).MasteryLevel);
  EXPECT_EQ(pages[0][0].Level, 0);
  EXPECT_EQ(pages[0][10].Number, 51);
}

TEST(Pagination, SpellPagesHold31Then35) {
  for (auto [count, sizes] : {std::pair{32, std::vector<std::size_t>{31, 1}},
                              std::pair{40, std::vector<std::size_t>{31, 9}},
                              std::pair{66, std::vector<std::size_t>{31, 35}},
                              std::pair{67, std::vector<std::size_t>{31, 35, 1}}}) {
    auto c = Empty();
    for (int n = 1; n <= count; ++n) {
      c->Spell(n * 11).SkillBase = 5;  // spread over the whole range
      c->Spell(n * 11).Level = static_cast<uint8_t>(n % 7);
    }
    spellarr pages = BuildSpellPages(*c);
    EXPECT_EQ(Sizes(pages), sizes) << count;
    EXPECT_EQ(pages[0][1].Number, 22);
    EXPECT_EQ(pages[0][1].Level, 2);
  }
}

TEST(Pagination, EveryIncantationAndSpellKnownGivesTheLargestArrays) {
  auto c = Empty();
  for (int n = 1; n <= kIncantationCount; ++n) c->Incantation(n).SkillBase = 1;
  for (int n = 1; n <= kSpellCount; ++n) c->Spell(n).SkillBase = 1;
  for (int n = 1; n <= kSkillCount; ++n) c->Skill(n).SkillBase = 1;
  spellarr rituals = BuildRitualPages(*c);
  ASSERT_EQ(rituals.size(), 48u);  // 31 + 35 x 47 >= 1650 > 31 + 35 x 46
  EXPECT_EQ(rituals.back().size(), 1650u - 31u - 35u * 46u);
  EXPECT_EQ(rituals.back().back().Number, 1650);
  EXPECT_EQ(BuildSpellPages(*c).size(), 22u);
  EXPECT_EQ(BuildSkillPages(*c).size(), 10u);  // languages and scripts: 14 + 29 x 9 >= 250
}
