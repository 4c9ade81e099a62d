/*
 * Holds the table of empty-sheet choices and prepares sheets for filling in by hand. ClearSheets
 * empties the data of the sheets that carry any, then writes the profile captions that depend on
 * character type and edition. EmptySheetList turns the ticked boxes into a page list by walking
 * the table by index, so the table's order is the print order.
 */
#include "sheets/BlankSheets.h"

#include "sheets/SheetFillers.h"

const std::array<TEmptySheetChoice, kEmptySheetChoiceCount> kEmptySheetChoices = {{
    {"PrintCoverCheck", "Cover Page", 1, true},
    {"PrintCharCheck", "Charcter Profile", 2, true},
    {"PrintCombatCheck", "Combat Profile", 3, true},
    {"PrintExtraCombatCheck", "Extra Armour Profile", 9, false},
    {"PrintExtraSkillCheck", "Extra Skill Page", 7, false},
    {"PrintPriest1Check", "Priest Page", 6, false},
    {"PrintPriest2Check", "Extra Priest Page", 8, false},
    {"PrintWiz1Check", "Shek-Pvar Page", 4, false},
    {"PrintWiz2Check", "Extra Shek-Pvar Page", 5, false},
    {"PrintTraitsCheck", "Background", 10, false},
    {"PrintBlankCheck", "Personal Traits/Notes", 11, false},
}};

void ClearSheets(TSheetSet& sheets, bool playerCharacter, int edition) {
  // Clearing comes first: if it ran after the SetText calls below, it would blank those captions
  // again.
  for (int sheet : {1, 2, 3, 4, 5, 6, 7, 8, 10}) sheets.Sheet(sheet).ClearData();
  TSheetForm& profile = sheets.Sheet2;
  profile.SetText("PC", playerCharacter ? "PC" : "NPC");
  if (const TAttributeRow* rows = ProfileAttributeRows(edition))
    for (int i = 0; i < 9; ++i)
      profile.SetText(std::string(rows[i].Stem) + "Text", rows[i].Caption);
  profile.SetText("IntLabel", playerCharacter ? "INT/MEMORY" : "INTELLIGENCE");
}

TSheetList EmptySheetList(const std::array<bool, kEmptySheetChoiceCount>& ticked) {
  TSheetList list;
  // ticked[i] belongs to kEmptySheetChoices[i], so ticking only entries 0 and 3 gives Pages {1,
  // 9}.
  for (int i = 0; i < kEmptySheetChoiceCount; ++i)
    if (ticked[i]) list.Pages.push_back(kEmptySheetChoices[i].Sheet);
  return list;
}
