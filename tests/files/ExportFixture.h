/*
 * Builds one character record by hand for the export tests, with a value in every section:
 * identity, family, body, attributes, beliefs, skills, spells, armour, weapons and carried weight.
 * The totals for armour and weapons are set to the sums of the pieces listed, so each can be
 * checked against the rows it comes from.
 */
#pragma once
#include <cstring>

#include "model/CharacterRecord.h"
#include "model/DateTime.h"

// One hand-built character (not generated) with a value in every section.
inline TCharacterRecord FixtureCharacter() {
  // Value-initialising the record zeroes every field. Any field or slot not set below reads as
  // zero.
  TCharacterRecord c{};
  c.GeneratedVersion[0] = 2;
  c.GeneratedVersion[1] = 1;
  c.GeneratedVersion[2] = 0;
  c.GeneratedVersion[3] = 3;
  c.Created = 36526.0;
  c.Modified = 36527.75;  // Sunday 2000-01-02 18:00:00
  c.Edition = 2;
  c.SpellEdition = 1;
  c.ConvocationalSB = 1;
  c.PlayerCharacter = 1;
  // The ampersand is a character that XML output has to escape.
  c.Name.set("Ann & Bo");
  c.PlayerName.set("GM");
  c.Race = 1;
  c.Sex = 2;
  c.Sexuality = 1;
  c.Nation = 1;
  c.Birthplace = 10;
  c.BirthplaceDetail.set("not exported");
  c.Culture = 3;
  c.BirthDay = 14;
  c.BirthMonth = 3;
  c.Sunsign = 3;
  c.CuspSunsign = 0;
  c.PrimaryConvocation = 2;
  c.BiologicalParentConvocation = 3;
  c.ParentConvocation = 0;
  c.BiologicalParentOccupation = 36;
  c.BiologicalParentLocale = 1;
  c.ParentOccupation = 36;
  c.ParentLocale = 2;
  c.Occupation = 36;
  c.Locale = 1;
  c.SocialClass = 3;
  c.BirthStatus = 4;
  c.Offspring = 2;
  c.Siblings[0] = {1, 1, 0};
  c.Siblings[1] = {2, 1, 1};
  c.Siblings[2] = {2, 0, 0};
  c.Estrangement = 3;
  c.Clanhead = 1;
  c.MedicalTraits[0] = {8, 0, 0};
  c.MedicalTraits[2] = {20, 2, 0};
  c.Height = 66;
  c.Frame = 3;
  c.Weight = 150;
  c.Obesity = 20;
  c.Complexion = 2;
  c.HairColor = 1;
  c.HairColor2 = 4;
  c.EyeColor = 2;
  const int rolls[14] = {12, 10, 11, 13, 14, 9, 12, 10, 11, 10, 15, 16, 13, 12};
  // All of the rolls lie between 9 and 16, so narrowing them to int8_t keeps their values.
  for (int i = 0; i < 14; ++i) c.Attributes[i].Roll = static_cast<int8_t>(rolls[i]);
  c.Attributes[1].Modifier = 2;    // STR 12 (10+2)
  c.Attributes[3].Modifier = -1;   // DEX 12 (13-1)
  c.Attributes[4].Adjustment = 1;  // AGL 15, no bracket
  c.Morality = 12;
  c.PsycheTraits[1] = {1, 45};
  c.Deity = 4;
  c.Piety = 25;
  c.MilitiaDuty = 1;
  c.PrimaryLanguage = 111;
  c.Skill(1) = {11, 33, 1, 0};
  c.Skill(55) = {13, 40, 3, 0};
  c.Skill(74) = {12, 48, 1, 0};
  c.Skill(111) = {12, 70, 10, 0};
  c.Skill(253) = {9, 20, 1, 0};
  c.Skill(421) = {10, 30, 1, 0};
  c.Skill(553) = {12, 36, 3, 0};
  c.Skill(751) = {14, 14, 1, 0};
  c.ChantryQuality = 3;
  c.Spell(105) = {7, 45, 3, 2, 0};
  c.Spell(123) = {40, 120, 3, 7, 0};
  c.Incantation(251) = {10, 50, 4, 1, 0};
  c.Age = 24;
  c.Mobility = 45;
  c.Dodge = 75;
  c.Initiative = 36;
  c.FatigueRate = 2;
  c.FPRecovery = 2;
  c.Endurance = 11;
  c.ArmourSize = 5;
  c.ArmourSizeFactor = 1.0;
  // Each slot first gets Piece 255, so the slots not filled below differ from the zero left by
  // value-initialisation. Only slots 0 and 1 are then filled.
  for (auto& a : c.Armour) a.Piece = 255;
  c.Armour[0] = {1, 12, 0x8000, {}, 0.4, 8.0};
  c.Armour[1] = {56, 16, 0x0080, {}, 12.5, 1500.0};
  c.Protection[0] = {1, 1, 1, 1};
  c.Protection[8] = {12, 20, 12, 4};
  // The weight is 0.4 + 12.5 = 12.9 and the cost is 8.0 + 1500.0 = 1508.0, taken from the two
  // pieces above.
  c.ArmourWeight = 12.9;
  c.ArmourCost = 1508.0;
  // The weapon slots are marked the same way as the armour slots before the first four are filled.
  for (auto& w : c.Weapons) w.Weapon = 255;
  c.Weapons[0] = {1, 9, {}, 1.0, 1, 2, -5, -1, 2, -1, {}, 12.0};
  c.Weapons[1] = {33, 12, {}, 4.0, 4, 2, -1, 6, -1, 4, {}, 60.0};
  c.Weapons[2] = {47, 10, {}, 5.0, 1, 1, -2, 3, -1, 8, {}, 60.0};
  c.Weapons[3] = {52, 9, {}, 0.0, -1, -1, -1, 4, -1, -1, {}, 6.0};
  c.WeaponWeight = 10.0;
  // The weight is 1 + 4 + 5 + 0 = 10 and the cost is 12 + 60 + 60 + 6 = 138, taken from the
  // matching fields of the four weapons above.
  c.WeaponCost = 138.0;
  c.OtherWeight[0].Name.set("Backpack (Total)");
  c.OtherWeight[0].Weight = 12.25;
  c.OtherWeight[2].Name.set("Rope");
  c.OtherWeight[2].Weight = 0.0;
  c.OtherWeight[4].Weight = 3.0;
  c.Load = 25.15;
  c.Encumbrance = 5;
  c.AddonFile.set("Addon.add");
  return c;
}
