// Pages of known skills, spells and incantations for the printed sheets and
// the Spells tab. A slot is known when its skill base is not 0. Each page
// holds exactly as many entries as the table of its sheet has rows.
#pragma once
#include <cstdint>
#include <vector>

#include "model/CharacterRecord.h"

struct TPageEntry {
  uint16_t Number;  // skill, spell or incantation number
  uint8_t SkillBase;
  uint8_t MasteryLevel;
  uint8_t Level;  // spell level or incantation circle; 0 for skills
};

using TPage = std::vector<TPageEntry>;
using spellarr = std::vector<TPage>;

// One numbered range and the row counts of its first and further pages.
struct TPageRange {
  int First;
  int Last;
  int FirstPageCapacity;
  int FurtherPageCapacity;
};

// The six skill ranges in paging order, and the spell and incantation ranges.
extern const TPageRange SkillPageRanges[6];
extern const TPageRange SpellPageRange;
extern const TPageRange RitualPageRange;

// Each range starts again on page 0; the array has one page more than the
// largest number of further pages any range needs, and no page at all when
// nothing is known.
spellarr BuildSkillPages(const TCharacterRecord& character);
spellarr BuildSpellPages(const TCharacterRecord& character);
spellarr BuildRitualPages(const TCharacterRecord& character);

// The pages of the current character (the Spells tab stores SpellPages on
// every display; the sheets build all three before printing).
extern spellarr SkillPages;
extern spellarr SpellPages;
extern spellarr RitualPages;
