// Empty sheets for filling in by hand: every value blanked, the captions
// that depend on the rules edition and the character type set from the
// Generation tab's choices, and the list of the kinds of sheet ticked.
#pragma once
#include <array>

#include "sheets/SheetPages.h"

// The kinds of empty sheet in the order they print: the check box, its
// caption and the sheet it adds.
struct TEmptySheetChoice {
  const char* Name;
  const char* Caption;
  int Sheet;
  bool TickedAtStart;
};
constexpr int kEmptySheetChoiceCount = 11;
extern const std::array<TEmptySheetChoice, kEmptySheetChoiceCount> kEmptySheetChoices;

// Empties every data label and data picture of the sheets the fillers
// write (1 to 8 and 10); the profile's "PC"/"NPC", its attribute captions
// by edition (1 or 2; another edition leaves them blank) and its
// intelligence caption follow the choices given. Sheets 9 and 11 hold no
// data.
void ClearSheets(TSheetSet& sheets, bool playerCharacter, int edition);

// The page list of the ticked kinds, one page each, in the order of
// kEmptySheetChoices; no page arrays and no background flag.
TSheetList EmptySheetList(const std::array<bool, kEmptySheetChoiceCount>& ticked);
