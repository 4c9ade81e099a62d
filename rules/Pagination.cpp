/*
 * Sorts a character's known skills, spells and incantations into pages. PageRange walks one
 * numbered range, keeps each number its callback fills in, and fills page 0 up to the range's
 * first-page capacity and each later page up to its further capacity. BuildSkillPages runs all six
 * skill ranges into one array, each restarting at page 0, so a page lists the entries of several
 * ranges one range after another.
 */
#include "rules/Pagination.h"

const TPageRange SkillPageRanges[6] = {
    {1, 50, 10, 10},     // physical
    {51, 100, 13, 10},   // communication
    {101, 350, 14, 29},  // languages and scripts
    {351, 550, 22, 51},  // craft and lore
    {551, 750, 17, 40},  // combat
    {751, 800, 10, 10},  // psionic talents
};
const TPageRange SpellPageRange{1, kSpellCount, 31, 35};
const TPageRange RitualPageRange{1, kIncantationCount, 31, 35};

spellarr SkillPages;
spellarr SpellPages;
spellarr RitualPages;

namespace {
template <typename SlotOf>
void PageRange(spellarr& pages, const TPageRange& range, SlotOf slot) {
  std::size_t page = 0;
  int count = 0;
  for (int n = range.First; n <= range.Last; ++n) {
    TPageEntry entry{};
    if (!slot(n, entry)) continue;
    // Page 0 is made only at the first kept number, so a character with nothing known gets an
    // empty array.
    if (pages.empty()) pages.emplace_back();
    // E.g. 50 known numbers in {101, 350, 14, 29} go 14 to page 0, 29 to page 1 and 7 to page 2.
    const int capacity = page == 0 ? range.FirstPageCapacity : range.FurtherPageCapacity;
    if (count == capacity) {
      ++page;
      count = 0;
      if (pages.size() < page + 1) pages.resize(page + 1);
    }
    pages[page].push_back(entry);
    ++count;
  }
}

bool SpellSlot(const TSpellEntry& s, int n, TPageEntry& entry) {
  if (s.SkillBase == 0) return false;
  entry = {static_cast<uint16_t>(n), s.SkillBase, s.MasteryLevel, s.Level};
  return true;
}
}  // namespace

spellarr BuildSkillPages(const TCharacterRecord& character) {
  spellarr pages;
  for (const TPageRange& range : SkillPageRanges)
    PageRange(pages, range, [&](int n, TPageEntry& entry) {
      const TSkillEntry& s = character.Skill(n);
      if (s.SkillBase == 0) return false;
      entry = {static_cast<uint16_t>(n), s.SkillBase, s.MasteryLevel, 0};
      return true;
    });
  return pages;
}

spellarr BuildSpellPages(const TCharacterRecord& character) {
  spellarr pages;
  PageRange(pages, SpellPageRange,
            [&](int n, TPageEntry& entry) { return SpellSlot(character.Spell(n), n, entry); });
  return pages;
}

spellarr BuildRitualPages(const TCharacterRecord& character) {
  spellarr pages;
  PageRange(pages, RitualPageRange, [&](int n, TPageEntry& entry) {
    return SpellSlot(character.Incantation(n), n, entry);
  });
  return pages;
}
