// The family tables: names of birth statuses, birth order, estrangement and
// clanhead relations, the summary text of a family's children, and the two
// small roll tables of the family step (estrangement, clanhead chain).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "model/CharacterRecord.h"

// The texts of the codes; "" for a code outside the table.
std::string BirthStatusName(int status);         // 1..14
std::string SiblingRankName(int order);          // 1..10
std::string EstrangementName(int estrangement);  // 1..5
// 0 Character, 1-16 relations, 17-107 elven houses, 108-140 gargun kings;
// "error!" for any other code.
std::string ClanheadName(int clanhead);

// The family summary, one token per used slot: "M" or "F", "*" alive or "+"
// dead, in "[" "]" for the character, e.g. "M* [F*] F+".
std::string SiblingListText(std::span<const TSiblingEntry, 20> siblings);

// A sibling's sex die (d100) of 1..threshold is a boy: Human 48,
// Sindarin 45, Khuzdul 75, every other race 99.
int SiblingSexThreshold(int race);
// The estrangement 1..5 for a d100 roll. countLivingOnly (the option
// IncEstrangement) counts the living children instead of FamilySize.
uint8_t RollEstrangement(int roll, const TCharacterRecord& character, bool countLivingOnly);

// One step 1..4 of the clanhead chain for a d100 roll; the fallback for a
// roll outside 1..100.
uint8_t RollClanheadStep(int roll, uint8_t fallback = 0);
