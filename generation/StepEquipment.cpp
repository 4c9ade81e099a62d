// Generation steps (not yet built: they leave the record as it is).
#include "generation/Steps.h"

void AssignArmourSize(TGenerationState&) {}
void AssignArmourSetStep(TGenerationState&) {}
void ComputeDerivedValues(TGenerationState&) {}
void GenerateAge(TGenerationState&) {}
