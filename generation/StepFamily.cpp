// Generation steps (not yet built: they leave the record as it is).
#include "generation/Steps.h"

void GenerateBirthStatus(TGenerationState&) {}
void GenerateSiblings(TGenerationState&) {}
void GenerateEstrangement(TGenerationState&) {}
void GenerateClanhead(TGenerationState&) {}
