// Random pickers for the occupation skills: a weapon class, a weapon skill
// within a class, an Animalcraft skill, a farm animal and a musical
// instrument. Each draws, tests the draw against the character and draws again
// until a draw passes. They read the character and write only the pick table
// or flag set handed in; they never open a skill.
//
// Every loop is bounded: before drawing, a picker checks that some draw could
// still pass. When none can (an exhausted class, a full flag set, a class
// outside 1..13) it returns 0 without drawing, and the caller opens nothing.
// Where some draw can pass the draws are exactly those of the rules.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "model/CharacterRecord.h"

// One weapon class of a weapon pick table: the picks counted against the
// class and the weapon skills drawn or entered for it (0 = empty slot).
struct TWeaponPickEntry {
  uint16_t PickCount;
  uint16_t PickedSkills[5];
};

// Weapon classes 1..13 (class c at index c - 1).
using TWeaponPickTable = std::array<TWeaponPickEntry, 13>;
// Animalcraft skills 354..380 already drawn in one step (index skill - 354).
using TTakenSkillFlags = std::array<uint8_t, 27>;
// Instrument skills 56..69 already drawn in one step (index skill - 56).
using TTakenInstrumentFlags = std::array<uint8_t, 14>;

constexpr int kFirstTakenSkill = 354;
constexpr int kFirstTakenInstrument = 56;

// The entry of weapon class 1..13 (a range error for any other class).
TWeaponPickEntry& WeaponPickEntry(TWeaponPickTable& table, int weaponClass);
const TWeaponPickEntry& WeaponPickEntry(const TWeaponPickTable& table, int weaponClass);

// Enters skills into the first slots of a class and sets its pick count
// (the tribal, militia and occupation steps' direct entries).
void EnterWeaponPicks(TWeaponPickTable& table, int weaponClass, const std::vector<uint16_t>& skills,
                      uint16_t count);

// A weapon class 1..13, or 0 when no class can be drawn any more.
uint8_t RollWeaponClass(const TWeaponPickTable& table, const TCharacterRecord& c, bool ForCharacter,
                        uint8_t ClassLimit);
// The same with the Peleahn vetoes; never a shield class.
uint8_t RollWeaponClassVetoed(const TWeaponPickTable& table, const TCharacterRecord& c,
                              bool ForCharacter, uint8_t ClassLimit);
// A weapon skill 552..603 of the class, entered into the table; 0 when the
// class has no skill left that could pass.
uint16_t RollWeaponSkill(uint8_t weaponClass, TWeaponPickTable& table, const TCharacterRecord& c,
                         bool ForCharacter);
// 354..371 other than 361, or a bird of prey 375..378; 0 when all are taken.
uint16_t RollAnimalcraftSkill(const TCharacterRecord& c, TTakenSkillFlags& taken);
// 354..360; 0 when all are taken.
uint16_t RollFarmAnimalSkill(const TCharacterRecord& c, TTakenSkillFlags& taken);
// 56..63; 0 when all are taken.
uint16_t RollInstrumentSkill(const TCharacterRecord& c, TTakenInstrumentFlags& taken);
