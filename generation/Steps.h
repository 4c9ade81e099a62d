// The steps of GenerateCharacter and the one list of their order. Each step
// reads and writes s.c (never CurrentCharacter) and the working state.
#pragma once
#include "generation/Generator.h"

void GenerateIdentity(TGenerationState& s);
void GenerateOrigin(TGenerationState& s);
void GenerateBirthDate(TGenerationState& s);
void GenerateParentOccupation(TGenerationState& s);
void GenerateOccupation(TGenerationState& s);
void GenerateBirthStatus(TGenerationState& s);
void GenerateSiblings(TGenerationState& s);
void GenerateEstrangement(TGenerationState& s);
void GenerateClanhead(TGenerationState& s);
void GenerateMedicalTraits(TGenerationState& s);
void ApplyMedicalTraitEffects(TGenerationState& s);
void GenerateAppearance(TGenerationState& s);
void GenerateAttributes(TGenerationState& s);
void GeneratePsycheTraits(TGenerationState& s);
void GenerateDeity(TGenerationState& s);
void GeneratePiety(TGenerationState& s);
void AdjustStatsToBestFit(TGenerationState& s);
void GeneratePsionicTalents(TGenerationState& s);
void OpenCommonSkills(TGenerationState& s);
void OpenNativeLanguage(TGenerationState& s);
void OpenTribalSkills(TGenerationState& s);
void OpenBasicSkills(TGenerationState& s);
void GenerateMilitiaDuty(TGenerationState& s);
void OpenParentOccupationSkills(TGenerationState& s);
void OpenOccupationSkills(TGenerationState& s);
void ComputeMasteryLevels(TGenerationState& s);
void GenerateIncantations(TGenerationState& s);
void GenerateSpells(TGenerationState& s);
void AssignArmourSize(TGenerationState& s);
void AssignArmourSetStep(TGenerationState& s);
void ComputeDerivedValues(TGenerationState& s);
void GenerateAge(TGenerationState& s);

using TGenerationStep = void (*)(TGenerationState& s);

// The steps in the order the driver runs them, between clearing the record
// (step 0) and storing the add-on name (step 41). Tests that run a stretch
// of steps take it from here.
inline constexpr TGenerationStep kGenerationSteps[] = {
    GenerateIdentity,            // steps 1-4
    GenerateOrigin,              // step 5
    GenerateBirthDate,           // step 6
    GenerateParentOccupation,    // steps 7-8
    GenerateOccupation,          // steps 9-10
    GenerateBirthStatus,         // steps 11-12
    GenerateSiblings,            // steps 13-14
    GenerateEstrangement,        // step 15
    GenerateClanhead,            // step 16
    GenerateMedicalTraits,       // step 17
    ApplyMedicalTraitEffects,    // step 18
    GenerateAppearance,          // step 19
    GenerateAttributes,          // step 20
    GeneratePsycheTraits,        // step 21
    GenerateDeity,               // step 22
    GeneratePiety,               // step 23
    AdjustStatsToBestFit,        // step 24
    GeneratePsionicTalents,      // steps 25-26
    OpenCommonSkills,            // step 27
    OpenNativeLanguage,          // step 28
    OpenTribalSkills,            // step 29
    OpenBasicSkills,             // step 30
    GenerateMilitiaDuty,         // step 31
    OpenParentOccupationSkills,  // step 32
    OpenOccupationSkills,        // step 33
    ComputeMasteryLevels,        // step 34
    GenerateIncantations,        // step 35
    GenerateSpells,              // step 36
    AssignArmourSize,            // step 37
    AssignArmourSetStep,         // step 38
    ComputeDerivedValues,        // step 39
    GenerateAge,                 // step 40
};
