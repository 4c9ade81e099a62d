// The row texts of the Character, Skills, Spells and Incantations tabs:
// plain texts (Windows-1252) whose fields are separated by TAB, built from a
// character record through the rule tables. No widget is touched here.
#pragma once
#include <string>
#include <vector>

#include "rules/BodyTables.h"  // PoundsToKilograms, WeightText
#include "model/CharacterRecord.h"

// A row of a list whose rows stand for numbered rules (spells and
// incantations): the number travels with the text, so two rows of the same
// name still show their own description.
struct TDisplayRow {
  std::string Text;
  int Number = 0;
};

// The value, a TAB and, only when the modifier is not 0, "(" roll, the
// signed modifier ")"; e.g. "10\t(12-3)", "14\t(12+2)", "12\t".
std::string AttributeDisplayText(const TCharacterRecord& c, int attribute);
// "Weight:\t180 lbs (82 kg) (150+30 lbs 68+14 kg)".
std::string WeightRowText(int weight, int obesity);

// Character tab.
std::vector<std::string> BirthFamilyRows(const TCharacterRecord& c);  // ListBox9
std::vector<std::string> EducationRows(const TCharacterRecord& c);    // ListBox10
std::vector<std::string> AppearanceRows(const TCharacterRecord& c);   // ListBox11
std::vector<std::string> MedicalRows(const TCharacterRecord& c);      // ListBox12
std::vector<std::string> PhysicalRows(const TCharacterRecord& c);     // ListBox13
std::vector<std::string> PersonalityRows(const TCharacterRecord& c);  // ListBox14
std::vector<std::string> PsycheRows(const TCharacterRecord& c);       // ListBox15
std::string GuildCaption(const TCharacterRecord& c);                  // "Guild:" / "Order:"

// Skills tab: SkillName TAB SB TAB ML for the known skills first..last;
// the communication list (51..350) marks languages "(L) " and scripts
// "(S) " and has the fluency as its second field.
std::vector<std::string> SkillRows(const TCharacterRecord& c, int first, int last);
std::vector<std::string> CommunicationRows(const TCharacterRecord& c);

// Spells tab.
std::vector<TDisplayRow> SpellRows(const TCharacterRecord& c);            // ListBox6
std::vector<std::string> ShekPvarRows(const TCharacterRecord& c);         // ListBox47
std::vector<std::string> ConvocationMLRows(const TCharacterRecord& c);    // ListBox45
std::vector<std::string> KnowledgeFactorRows(const TCharacterRecord& c);  // ListBox46

// Incantations tab.
std::vector<TDisplayRow> IncantationRows(const TCharacterRecord& c);  // ListBox7
std::vector<std::string> PriestRows(const TCharacterRecord& c);       // ListBox48
