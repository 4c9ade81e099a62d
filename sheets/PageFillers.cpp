// Filling the skill, incantation and spell rows of the sheets from the
// pages of the pagination, and the church and convocation blocks.
#include "rules/Attributes.h"
#include "model/TextUtils.h"
#include "rules/ChurchOffices.h"
#include "rules/Convocations.h"
#include "rules/IncantationDetails.h"
#include "rules/Incantations.h"
#include "rules/Languages.h"
#include "rules/MindTables.h"
#include "rules/Skills.h"
#include "rules/SpellDetails.h"
#include "rules/Spells.h"
#include "sheets/SheetFillers.h"

namespace {
// A number derived from the attributes, blank for 0; "?" when the record's
// sums do not allow it (a damaged file; its sums are shown as they are).
template <typename F>
std::string DerivedBlankText(F f) {
  // DerivedNumberText does the work. Only an exact "0" is blanked; "?" and every other text pass
  // through unchanged.
  const std::string text = DerivedNumberText(f);
  return text == "0" ? std::string() : text;
}
// The sheet labels of one skill group: name, SB and ML stems, and the
// fluency stem of the languages.
struct TSheetSkillGroup {
  int Range;  // index into SkillPageRanges
  // Name, SB and ML are label stems that take the row number, so row 3 of kPhysical writes
  // "PhySkill3", "PhySB3" and "PhyML3". Fluency is null for every group but the languages, and
  // FillGroup writes that column only when it is set.
  const char* Name;
  const char* SB;
  const char* ML;
  const char* Fluency;
};
// Each Range picks the group's own entry in SkillPageRanges. That entry gives the skill numbers
// the group takes from a page and its row capacity on first and further pages.
constexpr TSheetSkillGroup kPhysical{0, "PhySkill", "PhySB", "PhyML", nullptr};
constexpr TSheetSkillGroup kCommunication{1, "CommSkill", "CommSB", "CommML", nullptr};
constexpr TSheetSkillGroup kLanguages{2, "LangSkill", "LangSB", "LangML", "LangText"};
constexpr TSheetSkillGroup kCraft{3, "CraftSkill", "CraftSB", "CraftML", nullptr};
constexpr TSheetSkillGroup kCombat{4, "CombatSkill", "CombatSB", "CombatML", nullptr};
constexpr TSheetSkillGroup kPsionic{5, "Psionic", "PsionicSB", "PsionicML", nullptr};

// A page with no entries, shared so that PageAt can return a reference for any index. Filling from
// it empties every row.
const TPage kNoPage;

// The page at index, or an empty page for an index outside the pages.
const TPage& PageAt(const spellarr& pages, int index) {
  // The sign is tested before the cast, so a negative index can never wrap into a large unsigned
  // one that passes the size test.
  return index >= 0 && static_cast<std::size_t>(index) < pages.size() ? pages[index] : kNoPage;
}

// A further page (index 1 and up); anything else is an empty page.
const TPage& FurtherPage(const spellarr& pages, int index) {
  // Index 0 is the first page, which only the first-page fillers use. An extra sheet given index 0
  // therefore prints empty rows instead of repeating that page.
  return index >= 1 ? PageAt(pages, index) : kNoPage;
}

// Writes a group's rows from the entries of page whose numbers lie in the
// group's range, in page order; the rows after the last entry are emptied.
void FillGroup(TSheetForm& sheet, const TCharacterRecord& c, const TPage& page,
               const TSheetSkillGroup& group, bool firstPage) {
  const TPageRange& range = SkillPageRanges[group.Range];
  // A group may hold a different number of rows on the first sheet than on an extra sheet, so the
  // capacity follows firstPage.
  const int rows = firstPage ? range.FirstPageCapacity : range.FurtherPageCapacity;
  // The cursor lives across rows, so each entry fills at most one row and the scan resumes after
  // the last entry taken. Example: numbers [5, 120, 7] against a range of 1..50 put 5 in row 1 and
  // 7 in row 2, and every later row is blank.
  std::size_t cursor = 0;
  for (int row = 1; row <= rows; ++row) {
    // The texts start empty on each row, so the rows past the group's last entry are written
    // blank. That clears whatever an earlier character left in them.
    std::string name, sb, ml, fluency;
    while (cursor < page.size() &&
           (page[cursor].Number < range.First || page[cursor].Number > range.Last))
      ++cursor;
    if (cursor < page.size()) {
      const TPageEntry& e = page[cursor++];
      name = SkillName(e.Number);
      // These prefixes test fixed number bands, not the group's range, so any group whose range
      // reaches into 101..250 or 251..350 shows them.
      if (e.Number >= 101 && e.Number <= 250) name = "(L) " + name;
      if (e.Number >= 251 && e.Number <= 350) name = "(S) " + name;
      sb = IntToText(e.SkillBase);
      ml = IntToText(e.MasteryLevel);
      // The fluency is worked out in every group but reaches the sheet only where group.Fluency is
      // set.
      fluency = FluencyName(c, e.Number);
    }
    const std::string n = std::to_string(row);
    sheet.SetText(group.Name + n, name);
    sheet.SetText(group.SB + n, sb);
    sheet.SetText(group.ML + n, ml);
    if (group.Fluency) sheet.SetText(group.Fluency + n, fluency);
  }
}

// The nine labels of a spell or incantation row.
struct TMagicRow {
  // Fourth is the column that differs between the tables: fatigue ("FP") on spell rows and
  // "Ritual" on incantation rows.
  std::string Name, Effect, Level, Fourth, Time, Duration, Range, SB, ML;
};

// The spells flag only picks the stems of Name, Effect and Fourth. Level, time, duration, range,
// SB and ML use the same stems in both tables.
void WriteMagicRow(TSheetForm& sheet, int row, bool spells, const TMagicRow& r) {
  const std::string n = std::to_string(row);
  sheet.SetText((spells ? "Spell" : "Incant") + n, r.Name);
  sheet.SetText((spells ? "SpellEffect" : "IncantEffect") + n, r.Effect);
  sheet.SetText("Lvl" + n, r.Level);
  sheet.SetText((spells ? "FP" : "Ritual") + n, r.Fourth);
  sheet.SetText("Time" + n, r.Time);
  sheet.SetText("Dur" + n, r.Duration);
  sheet.SetText("Ran" + n, r.Range);
  sheet.SetText("SpellSB" + n, r.SB);
  sheet.SetText("SpellML" + n, r.ML);
}

// The level goes through RomanText. IncantationDetails fills Time, Fourth, Duration and Range
// through its out parameters.
TMagicRow RitualRow(const TCharacterRecord& c, const TPageEntry& e) {
  TMagicRow r;
  r.Name = IncantationName(e.Number);
  r.SB = IntToText(e.SkillBase);
  r.ML = IntToText(e.MasteryLevel);
  r.Level = RomanText(e.Level);
  r.Effect = IncantationDescription(e.Number);
  IncantationDetails(c, e.Number, r.Time, r.Fourth, r.Duration, r.Range);
  return r;
}

// The name carries its SpellSuffix, so spell 230 prints as its name followed by " (J/C)".
TMagicRow SpellRow(const TCharacterRecord& c, const TPageEntry& e) {
  TMagicRow r;
  r.Name = SpellName(e.Number) + SpellSuffix(e.Number);
  r.SB = IntToText(e.SkillBase);
  r.ML = IntToText(e.MasteryLevel);
  r.Level = RomanText(e.Level);
  r.Effect = SpellDescription(e.Number);
  const TSpellDetails d = SpellDetails(c, e.Number);
  r.Time = d.Time;
  r.Fourth = d.Fatigue;
  r.Duration = d.Duration;
  r.Range = d.Range;
  return r;
}

// Every row of a magic table from the page in its order, the rest emptied.
template <typename RowOf>
void FillMagicRows(TSheetForm& sheet, bool spells, int rows, const TPage& page, RowOf rowOf) {
  for (int row = 1; row <= rows; ++row) {
    // Rows take entries by position, with no filter on numbers as FillGroup has. Entries beyond
    // the row count do not appear on this sheet.
    const std::size_t i = static_cast<std::size_t>(row - 1);
    // TMagicRow{} holds only empty strings, so every row past the page's end is written blank.
    WriteMagicRow(sheet, row, spells, i < page.size() ? rowOf(page[i]) : TMagicRow{});
  }
}

}  // namespace

// Spells 1..600 fall into six blocks of 100, each with its own letter. Within a block, places
// 1..24 get the letter alone, 25..38 add "/C" and the rest add "/E". Example: 230 gives block (229
// / 100) = 2, letter 'J', and place 229 % 100 + 1 = 30, so " (J/C)". Numbers outside 1..750 get no
// suffix.
std::string SpellSuffix(int spell) {
  if (spell >= 1 && spell <= 600) {
    static const char kLetters[] = "LPJFOS";
    const int block = (spell - 1) / 100;
    const int within = (spell - 1) % 100 + 1;
    const std::string letter(1, kLetters[block]);
    if (within <= 24) return " (" + letter + ")";
    if (within <= 38) return " (" + letter + "/C)";
    return " (" + letter + "/E)";
  }
  if (spell >= 601 && spell <= 634) return " (N)";
  if (spell >= 635 && spell <= 644) return " (N/C)";
  if (spell >= 645 && spell <= 750) return " (N/E)";
  return "";
}

void FillSkillSheets(TSheetSet& sheets, const TCharacterRecord& c, const spellarr& pages) {
  // Only page 0 is read here. An empty pages array gives kNoPage, and every row is cleared.
  const TPage& page = PageAt(pages, 0);
  for (const TSheetSkillGroup* g : {&kPhysical, &kCommunication, &kLanguages, &kCraft, &kPsionic})
    FillGroup(sheets.Sheet2, c, page, *g, true);
  // Combat rows go on Sheet3 and the other five groups on Sheet2, all at first-page capacity.
  FillGroup(sheets.Sheet3, c, page, kCombat, true);
}

void FillExtraSkillSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                         const spellarr& pages) {
  // Every group, combat included, shares Sheet7 at further-page capacity. A pageIndex below 1 or
  // past the pages leaves every row blank.
  const TPage& page = FurtherPage(pages, pageIndex);
  for (const TSheetSkillGroup* g :
       {&kPhysical, &kCommunication, &kLanguages, &kCraft, &kCombat, &kPsionic})
    FillGroup(sheets.Sheet7, c, page, *g, false);
}

void FillPriestSheet(TSheetSet& sheets, const TSheetContext& context, const spellarr& pages) {
  const TCharacterRecord& c = context.Character;
  TSheetForm& s = sheets.Sheet6;
  s.SetText("ChurchFaith", DeityName(c.Deity));
  const std::string circle = ChurchCircleName(c);
  // The circle text is split at its first " - ". "A - B" gives circle "A" and office "B"; a text
  // without it shows "Not Available" in both labels.
  const std::size_t dash = circle.find(" - ");
  s.SetText("ChurchCircle", dash == std::string::npos ? "Not Available" : circle.substr(0, dash));
  s.SetText("ChurchOffice",
            dash == std::string::npos ? "Not Available" : circle.substr(dash + 3));
  s.SetText("FuneralRites", FuneralRitesName(c));
  s.SetText("ChurchLanguage", SkillName(ChurchLanguageSkill(c)));
  s.SetText("ChurchScript", SkillName(ChurchScriptSkill(c)));
  s.SetText("TempleTounge", SkillName(TempleTongueSkill(c)));
  // The value comes through a lambda so that DerivedNumberText, not this line, calls
  // MentalConflictML.
  s.SetText("MentalConflict", DerivedBlankText([&] { return MentalConflictML(c); }));
  s.SetText("Sermon", IntToTextBlank(SermonValue(c)));
  s.SetText("Counseling", IntToTextBlank(CounselingValue(c)));
  s.SetText("RitualML", IntToTextBlank(c.Skill(74).MasteryLevel));
  s.SetText("PietyPoints", IntToTextBlank(c.Piety));
  ShowFittedEmblem(s.At("GodImage"), context.Pictures.DeitySymbol(c.Deity), kGodImageStart,
                   kGodImageSpan);
  // The first ritual page fills Sheet6 at the first-page capacity of RitualPageRange.
  FillMagicRows(s, false, RitualPageRange.FirstPageCapacity, PageAt(pages, 0),
                [&](const TPageEntry& e) { return RitualRow(c, e); });
}

void FillExtraPriestSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                          const spellarr& pages) {
  const TPage& page = FurtherPage(pages, pageIndex);
  // Further ritual pages go to Sheet8. FurtherPage turns index 0 or one out of range into blank
  // rows.
  FillMagicRows(sheets.Sheet8, false, RitualPageRange.FurtherPageCapacity, page,
                [&](const TPageEntry& e) { return RitualRow(c, e); });
}

void FillSpellSheet(TSheetSet& sheets, const TSheetContext& context, const spellarr& pages) {
  const TCharacterRecord& c = context.Character;
  TSheetForm& s = sheets.Sheet4;
  s.SetText("PrimConv", ConvocationName(c.PrimaryConvocation));
  s.SetText("ChantryStars", StarText(c.ChantryQuality));
  // Unlike the derived numbers below, the quality is shown in parentheses even when it is 0.
  s.SetText("ChantryQuality", " (" + IntToText(c.ChantryQuality) + ")");
  s.SetText("MentConf", DerivedBlankText([&] { return MentalConflictML(c); }));
  s.SetText("MemLevels", DerivedBlankText([&] { return MemoryLevels(c); }));
  static const char* const kStems[7] = {"Lya", "Pel", "Jmo", "Fyv", "Odi", "Sav", "Neu"};
  for (int k = 0; k < 7; ++k) {
    // Convocations 1..7 pair in order with the stems of kStems, so k = 0 writes "LyaCML" and
    // "LyaEKF" for convocation 1.
    const auto conv = static_cast<uint8_t>(k + 1);
    s.SetText(std::string(kStems[k]) + "CML",
              DerivedBlankText([&] { return ConvocationCML(conv, c); }));
    s.SetText(std::string(kStems[k]) + "EKF",
              DerivedBlankText([&] { return ConvocationEKF(conv, c); }));
  }
  // 8 is one past the seven convocations of the loop, and its result fills the total label.
  s.SetText("TotEKF", DerivedBlankText([&] { return ConvocationEKF(8, c); }));
  ShowFittedEmblem(s.At("ConvocationImage"),
                   context.Pictures.ConvocationSymbol(c.PrimaryConvocation),
                   kConvocationImageStart, kConvocationImageSpan);
  // Spell rows from the first page go on Sheet4 beside the convocation block.
  FillMagicRows(s, true, SpellPageRange.FirstPageCapacity, PageAt(pages, 0),
                [&](const TPageEntry& e) { return SpellRow(c, e); });
}

void FillExtraSpellSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                         const spellarr& pages) {
  const TPage& page = FurtherPage(pages, pageIndex);
  // Further spell pages go to Sheet5 at further-page capacity.
  FillMagicRows(sheets.Sheet5, true, SpellPageRange.FurtherPageCapacity, page,
                [&](const TPageEntry& e) { return SpellRow(c, e); });
}
