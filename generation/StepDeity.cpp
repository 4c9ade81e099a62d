// Generation steps (not yet built: they leave the record as it is).
#include "generation/Steps.h"

void GenerateDeity(TGenerationState&) {}
void GeneratePiety(TGenerationState&) {}
