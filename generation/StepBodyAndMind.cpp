// Generation steps (not yet built: they leave the record as it is).
#include "generation/Steps.h"

void GenerateMedicalTraits(TGenerationState&) {}
void ApplyMedicalTraitEffects(TGenerationState&) {}
void GenerateAppearance(TGenerationState&) {}
void GenerateAttributes(TGenerationState&) {}
void GeneratePsycheTraits(TGenerationState&) {}
