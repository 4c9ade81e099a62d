// The steps of GenerateCharacter, in the order the driver runs them. Each
// step reads and writes s.c (never CurrentCharacter) and the working state.
#pragma once
#include "generation/Generator.h"

void GenerateIdentity(TGenerationState& s);          // steps 1-4
void GenerateOrigin(TGenerationState& s);            // step 5
void GenerateBirthDate(TGenerationState& s);         // step 6
void GenerateParentOccupation(TGenerationState& s);  // steps 7-8
void GenerateOccupation(TGenerationState& s);        // steps 9-10
void GenerateBirthStatus(TGenerationState& s);       // steps 11-12
void GenerateSiblings(TGenerationState& s);          // steps 13-14
void GenerateEstrangement(TGenerationState& s);      // step 15
void GenerateClanhead(TGenerationState& s);          // step 16
void GenerateMedicalTraits(TGenerationState& s);     // step 17
void ApplyMedicalTraitEffects(TGenerationState& s);  // step 18
void GenerateAppearance(TGenerationState& s);        // step 19
void GenerateAttributes(TGenerationState& s);        // step 20
void GeneratePsycheTraits(TGenerationState& s);      // step 21
void GenerateDeity(TGenerationState& s);             // step 22
void GeneratePiety(TGenerationState& s);             // step 23
void AdjustStatsToBestFit(TGenerationState& s);      // step 24
void GeneratePsionicTalents(TGenerationState& s);    // steps 25-26
void OpenCommonSkills(TGenerationState& s);          // step 27
void OpenNativeLanguage(TGenerationState& s);        // step 28
void OpenTribalSkills(TGenerationState& s);          // step 29
void OpenBasicSkills(TGenerationState& s);           // step 30
void GenerateMilitiaDuty(TGenerationState& s);       // step 31
void OpenParentOccupationSkills(TGenerationState& s);  // step 32
void OpenOccupationSkills(TGenerationState& s);      // step 33
void ComputeMasteryLevels(TGenerationState& s);      // step 34
void GenerateIncantations(TGenerationState& s);      // step 35
void GenerateSpells(TGenerationState& s);            // step 36
void AssignArmourSize(TGenerationState& s);          // step 37
void AssignArmourSetStep(TGenerationState& s);       // step 38
void ComputeDerivedValues(TGenerationState& s);      // step 39
void GenerateAge(TGenerationState& s);               // step 40
