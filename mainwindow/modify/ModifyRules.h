// The rules the Modify tab applies to its working copy: attribute
// adjustments, recomputing a skill, spell or incantation slot, the mastery
// level of the editors, the family's children and the primary language.
// Plain code over a record; no widget is touched.
#pragma once
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

// A value held to a byte (0..255): a mastery level above 255 is stored as
// 255 instead of stopping half-way through a list.
uint8_t CapToByte(int value);

// After the rolls and modifiers changed: every attribute whose roll plus
// modifier is below 1 gets the adjustment that lifts it to exactly 1, every
// other attribute none.
void AdjustAttributes(TCharacterRecord& c);

// True for the languages and scripts (101..350), whose mastery level adds
// the opening value instead of multiplying by it.
bool IsLanguageOrScript(int skill);
// The mastery level of a skill slot: SB + OML + Add for languages and
// scripts, OML x SB + Add for every other skill (not capped).
int SkillMasteryLevel(int skill, int sb, int oml, int add);
// The same as the editor computes it from its edits: the Add counts only
// when SB is set and, outside languages and scripts, OML too.
int EditedSkillMasteryLevel(int skill, int sb, int oml, int add);
// OML x SB + Add for spells and incantations, the Add counting only with
// both an SB and an OML.
int EditedMagicMasteryLevel(int sb, int oml, int add);

// Recomputes one slot from the rules after a source value changed.
// Skills: an open skill's SB follows the rules; ML follows SB, OML and Add
// for every skill. Spells: an open spell's SB follows the rules, an unknown
// spell has no OML, a known ML follows. Incantations: as spells, keeping
// the OML. Mastery levels above 255 are stored as 255.
void RecomputeSkill(TCharacterRecord& c, int skill);
void RecomputeSpell(TCharacterRecord& c, int spell);
void RecomputeIncantation(TCharacterRecord& c, int incantation);

// The numbers that have a name under the add-on rows in force: one editor
// line each, in number order.
std::vector<int> NamedSkills();
std::vector<int> NamedSpells();
std::vector<int> NamedIncantations();

// After a new primary language: every open language or script takes its
// opening value again.
void ResetLanguageOpenings(TCharacterRecord& c);

// Completes the family's children: the character's own entry (rank 1..20)
// takes the sex given and is alive; each unset entry of the first size
// entries is rolled (one d100 for the sex by the race, one for alive on
// 1..60); the entries after size are cleared so they are rolled again if
// the family grows. Returns the lines of the first size entries.
std::vector<std::string> CompleteSiblings(TCharacterRecord& c, int rank, int size, int sex,
                                          int race);
// The sibling rank never lies beyond the family: a rank chosen beyond the
// size grows the size, a size chosen below the rank lowers the rank.
void KeepRankWithinFamily(int& rank, int& size, bool rankChanged);
// 1 when the character is the eldest child or no older child lives.
uint8_t EldestLivingOf(const TCharacterRecord& c);
