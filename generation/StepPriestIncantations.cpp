// Step 35: a priest's incantations.
#include <cstdint>
#include <vector>

#include "generation/Steps.h"
#include "model/Errors.h"
#include "model/Random.h"
#include "rules/Incantations.h"

namespace {

constexpr int16_t kPriestOccupation = 76;
constexpr int kRitualSkill = 74;
constexpr uint8_t kLastDraw = 35;
constexpr int kAttempts = 10;

struct TNumberRange {
  uint16_t First, Last;
};

// The built-in incantations a deity's priests draw from, in ascending order.
// The first range is the Common (51-64) or Tribe Common (651-659) group.
struct TDeityIncantations {
  TNumberRange Common;
  TNumberRange Own;  // {0, 0} when the faith has none of its own
};

// Index = deity 1..30.
constexpr TDeityIncantations kDeityIncantations[31] = {
    {{0, 0}, {0, 0}},            // no deity: no list
    {{51, 64}, {101, 121}},      // Agrik
    {{51, 64}, {151, 162}},      // Halea
    {{51, 64}, {201, 211}},      // Ilvir
    {{51, 64}, {251, 270}},      // Larani
    {{51, 64}, {301, 310}},      // Morgath
    {{51, 64}, {351, 364}},      // Naveh
    {{51, 64}, {401, 414}},      // Peoni
    {{51, 64}, {451, 462}},      // Sarajin
    {{51, 64}, {501, 513}},      // Save-K'nor
    {{51, 64}, {551, 563}},      // Siem
    {{51, 64}, {0, 0}},          // Nature/Spirit gods
    {{51, 64}, {0, 0}},          // Gargun gods
    {{651, 659}, {701, 707}},    // Manaclir
    {{651, 659}, {751, 760}},    // K'orr
    {{651, 659}, {901, 909}},    // Kualthurlu
    {{651, 659}, {1201, 1210}},  // Kemlar (Kubora)
    {{651, 659}, {1001, 1011}},  // Oyinath
    {{651, 659}, {1101, 1109}},  // Shadet-Etu
    {{651, 659}, {1251, 1260}},  // Saraen
    {{651, 659}, {1301, 1310}},  // Matasum
    {{651, 659}, {1351, 1359}},  // Cothllynn
    {{651, 659}, {1401, 1409}},  // Kekamar
    {{651, 659}, {1501, 1510}},  // Wajok
    {{651, 659}, {951, 960}},    // Akala
    {{651, 659}, {0, 0}},        // No Deity
    {{651, 659}, {801, 809}},    // Animist Bujoc
    {{651, 659}, {851, 859}},    // Animist Chelni
    {{651, 659}, {0, 0}},        // Animist Kabloqui
    {{651, 659}, {1151, 1160}},  // Animist Kath
    {{651, 659}, {1451, 1460}},  // Kemlar (Urdu)
};

// The deity's candidates; empty for deity 0 and codes above 30, so such a
// priest never draws from whatever an earlier step left in the shared list.
std::vector<uint16_t> DeityCandidates(uint8_t deity) {
  std::vector<uint16_t> list;
  if (deity < 1 || deity > 30) return list;
  const TDeityIncantations& d = kDeityIncantations[deity];
  for (TNumberRange r : {d.Common, d.Own})
    if (r.First != 0)
      for (uint16_t n = r.First; n <= r.Last; ++n) list.push_back(n);
  return list;
}

// The first of the six automatic incantations of the deity; 0 for none.
uint16_t FirstAutomaticIncantation(uint8_t deity) {
  if (deity >= 1 && deity <= 12) return 1;
  if (deity >= 13 && deity <= 30) return 601;
  return 0;
}

void OpenIncantation(TCharacterRecord& c, uint16_t n, uint8_t circle) {
  TSpellEntry& slot = c.Incantation(n);
  slot.SkillBase = ComputeIncantationBase(n, c);
  slot.Level = circle;
}

// Empties what a previous attempt opened: every slot outside the two ranges
// that hold the automatic incantations (1..50, 601..650).
void ClearDrawnIncantations(TCharacterRecord& c) {
  for (int n = 1; n <= kIncantationCount; ++n) {
    if (n <= 50 || (n >= 601 && n <= 650)) continue;
    TSpellEntry& slot = c.Incantation(n);
    slot.SkillBase = 0;
    slot.MasteryLevel = 0;
    slot.Level = 0;
  }
}

// Draws incantations until their circles spend the Ritual SB, at most ten
// times over; the last attempt stands whatever remains.
void DrawIncantations(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  const std::vector<uint16_t> candidates = DeityCandidates(c.Deity);
  for (int attempt = 1;; ++attempt) {
    ClearDrawnIncantations(c);
    uint16_t remaining = c.Skill(kRitualSkill).SkillBase;
    SetCandidateList(candidates, s.Candidates);
    if (!s.Candidates.empty()) {
      uint8_t draws = 0;
      do {
        ++draws;
        const uint32_t index = RandomBelow(static_cast<uint32_t>(s.Candidates.size()));
        const uint16_t code = s.Candidates.at(index);
        s.Candidates[index] = s.Candidates.back();
        s.Candidates.pop_back();
        if (s.Candidates.empty()) draws = kLastDraw;  // the code drawn last is still handled
        const uint8_t circle = IncantationCircle(code);
        if (c.Incantation(code).SkillBase == 0 && circle <= remaining) {
          OpenIncantation(c, code, circle);
          remaining = static_cast<uint16_t>(remaining - circle);
        }
      } while (remaining != 0 && draws != kLastDraw);
    }
    if (attempt == kAttempts || remaining == 0) break;
  }
}

}  // namespace

void GenerateIncantations(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  if (c.Occupation != kPriestOccupation) return;
  const uint8_t ritualML = c.Skill(kRitualSkill).MasteryLevel;

  if (ritualML >= 21) {
    const uint16_t first = FirstAutomaticIncantation(c.Deity);
    if (first != 0)
      for (uint16_t n = first; n < first + 6; ++n) OpenIncantation(c, n, IncantationCircle(n));
  }

  if (ritualML >= 51) DrawIncantations(s);

  for (int n = 1; n <= kIncantationCount; ++n) {
    TSpellEntry& slot = c.Incantation(n);
    if (slot.SkillBase == 0) continue;
    slot.MasteryLevel = checked_narrow<uint8_t>(slot.SkillBase * IncantationMultiplier(),
                                                "incantation mastery level");
    slot.OpeningMultiplier = IncantationMultiplier();
  }
}
