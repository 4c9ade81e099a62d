// The texts of the Modify tab: the items of its fixed lists, the notices,
// the derived labels (age, sunsign, weight, the attribute hints) and the
// lines of the skill, spell and incantation editors. Plain Windows-1252
// texts built from a record through the rule tables; no widget is touched.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "model/CharacterRecord.h"

// An item of a Modify list: its text and the record code it stands for.
struct TCodeItem {
  std::string Text;
  int Code = 0;
};
using TCodeItems = std::vector<TCodeItem>;

// Items whose codes run from first with the given texts (index + first).
TCodeItems CodedItems(const std::vector<std::string>& texts, int first);
// The items name(code) for code = first .. last.
TCodeItems NamedItems(std::string (*name)(int), int first, int last);

TCodeItems ClanheadItems();   // 141 items, codes 0..140, with the house prefixes
TCodeItems DeityItems();      // deities 1..30, some with their people in brackets
TCodeItems LanguageItems();   // the 34 primary languages 101..134 with group labels
TCodeItems MonthItems();      // "1 (Nuzyael)" .. "12 (Morgat)"
TCodeItems MoralityItems();   // "3   Diabolical" .. codes 3..18
TCodeItems MedicalItems();    // "None" and conditions 1..31 (also the recessive lists)
TCodeItems LocationItems();   // "None" and "1 Skull" .. 52
TCodeItems PsycheItems();     // "None" and "Acrophobia  (fear of heights)" .. 56
TCodeItems SeverityItems();   // "None" and "1  Mild" .. "100  Severe"
TCodeItems RollItems();       // "3" .. "18"
TCodeItems ModifierItems();   // "-10" .. "0" .. "+10"
TCodeItems NumberItems(int first, int last);  // "first" .. "last", code = the number

// The birthplaces of a nation as a code range; {1, 0} (empty) for a nation
// without birthplaces.
std::pair<int, int> BirthplaceRange(int nation);
// The birthplace items of a nation.
TCodeItems BirthplaceItems(int nation);

// The notices beside the skill and spell editors.
std::string SkillNotice();
std::string SpellNotice();

// "+" for a positive value, else "".
std::string SignedNumberText(int value);
// "s" for a count of 2 or more, else "".
std::string PluralSuffix(int count);
// A modifier as its list shows it: "+3", "0", "-2".
std::string ModifierText(int value);
// True for a record date-time the calendar can show (years 100..9999); a
// damaged file may hold anything, even a value that is no number.
bool IsShowableDate(double dt);
// The years, months and days between two record dates (only the dates
// count: the pickers show dates), "0 year 1 month 3 days " with its closing
// blank; "Error in date, creation higher than modify." when the creation
// date is the later one.
std::string CharacterAgeText(double created, double modified);
// A value with one decimal (pattern "0.0", halves to even) in the regional
// decimal separator.
std::string OneDecimalText(double value);
// "Sunsign (Symbol)" of the record's sunsign and cusp.
std::string SunsignLabelText(const TCharacterRecord& c);

// The hint lines about the racial, bodily and medical modifiers that apply
// to the record, in their fixed order.
std::vector<std::string> StatInfoLines(const TCharacterRecord& c);

// The group field of a skill line ("Physical/Extra", "Script Lyahvi", ...).
std::string SkillGroupText(int skill);
// The level a spell line shows for a slot's stored level.
int SpellLevelShown(int spell, int slotLevel);
// True for the spells whose level the user chooses (the seven multi-level
// ranges).
bool SpellHasChosenLevel(int spell);

// The TAB-separated lines of the three editors.
std::string SkillLineText(const TCharacterRecord& c, int skill);
std::string SpellLineText(const TCharacterRecord& c, int spell);
std::string IncantationLineText(const TCharacterRecord& c, int incantation);

// The line of one sibling entry: "Male"/"Female", TAB, "Alive"/"Dead", TAB,
// and "Me" for the character's own entry.
std::string SiblingLineText(const TSiblingEntry& entry);
