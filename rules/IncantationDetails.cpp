/*
 * Produces an incantation's four casting texts for one character. The add-on path copies the texts
 * of matching category-6 rows and expands their brace formulas with the incantation's SI, ML and
 * level and with the Ritual skill's SI and ML. The built-in path fills the angle-bracket tokens of
 * the table's templates through TokenValue. IncantationDetails takes the add-on texts when any of
 * them is not empty, and otherwise the built-in row.
 */
#include "rules/IncantationDetails.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "model/AddonRows.h"
#include "model/TextUtils.h"
#include "rules/FormulaExpansion.h"
#include "rules/IncantationData.h"

namespace {

constexpr uint8_t kIncantationCategory = 6;
constexpr int kRitualSkill = 74;

long long TokenValue(const std::string& token, int SI, int ML) {
  if (token == "SI") return SI;
  if (token == "ML") return ML;
  if (token == "15-SI") return 15 - SI;
  if (token == "25-SI") return 25 - SI;
  if (token == "35-SI") return 35 - SI;
  if (token == "45-SI") return 45 - SI;
  if (token == "SI*5") return SI * 5;
  if (token == "ML*5") return ML * 5;
  // std::nearbyint rounds half to even under the default rounding mode: SI 5 gives 2.5, shown as
  // 2; SI 7 gives 3.5, shown as 4.
  if (token == "SI/2") return static_cast<long long>(std::nearbyint(SI / 2.0));
  throw std::logic_error("unknown incantation detail token <" + token + ">");
}

}  // namespace

std::string FillIncantationTemplate(const char* text, uint8_t SI, uint8_t ML) {
  std::string out;
  // A token runs from '<' to the next '>', with no nesting, and a lone '>' is copied as text; with
  // SI 6, "<15-SI> rounds" becomes "9 rounds".
  for (const char* p = text; *p != '\0';) {
    if (*p == '<') {
      const char* end = std::strchr(p, '>');
      if (end == nullptr) throw std::logic_error("unclosed incantation detail token");
      out += IntToText(TokenValue(std::string(p + 1, end), SI, ML));
      p = end + 1;
    } else {
      out += *p++;
    }
  }
  return out;
}

void AddonIncantationDetails(const TCharacterRecord& c, uint16_t n, std::string& time,
                             std::string& ritual, std::string& duration, std::string& range) {
  time.clear();
  ritual.clear();
  duration.clear();
  range.clear();
  // With no add-on rows this returns before c.Incantation(n) is reached, so n is not looked at
  // here.
  if (AddonRows.empty()) return;
  const TSpellEntry& slot = c.Incantation(n);
  const uint8_t ML = slot.MasteryLevel;
  const uint8_t SI = TruncTenth(ML);
  const uint8_t LVL = slot.Level;
  const uint8_t RML = c.Skill(kRitualSkill).MasteryLevel;
  const uint8_t RSI = TruncTenth(RML);
  // Every matching row overwrites all four texts, so the last matching row decides them.
  for (const addonrec& row : AddonRows) {
    if (row.Category != kIncantationCategory || row.Number != n) continue;
    time = row.Col6();
    ritual = row.Col5();
    duration = row.Col8();
    range = row.Col7();
    // In this order: it decides which faulty formula is reported first.
    ExpandIncantationFormulas(time, SI, ML, LVL, RSI, RML);
    ExpandIncantationFormulas(ritual, SI, ML, LVL, RSI, RML);
    ExpandIncantationFormulas(duration, SI, ML, LVL, RSI, RML);
    ExpandIncantationFormulas(range, SI, ML, LVL, RSI, RML);
  }
}

void IncantationDetails(const TCharacterRecord& c, uint16_t n, std::string& time,
                        std::string& ritual, std::string& duration, std::string& range) {
  const uint8_t ML = c.Incantation(n).MasteryLevel;  // checks n
  const uint8_t SI = TruncTenth(ML);
  AddonIncantationDetails(c, n, time, ritual, duration, range);
  // One non-empty add-on text is enough: the others are kept even when empty, and the built-in row
  // is not read.
  if (!time.empty() || !ritual.empty() || !duration.empty() || !range.empty()) return;
  const TIncantationRow* row = BuiltinIncantation(n);
  if (row == nullptr) return;
  time = FillIncantationTemplate(row->Time, SI, ML);
  ritual = FillIncantationTemplate(row->Ritual, SI, ML);
  duration = FillIncantationTemplate(row->Duration, SI, ML);
  range = FillIncantationTemplate(row->Range, SI, ML);
}

uint16_t CountIncantations(const TCharacterRecord& c) {
  uint16_t count = 0;
  for (const TSpellEntry& slot : c.Incantations)
    if (slot.SkillBase != 0) ++count;
  return count;
}
