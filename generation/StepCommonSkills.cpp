// Generation steps (not yet built: they leave the record as it is).
#include "generation/Steps.h"

void GeneratePsionicTalents(TGenerationState&) {}
void OpenCommonSkills(TGenerationState&) {}
void OpenNativeLanguage(TGenerationState&) {}
void OpenTribalSkills(TGenerationState&) {}
void OpenBasicSkills(TGenerationState&) {}
void GenerateMilitiaDuty(TGenerationState&) {}
void ComputeMasteryLevels(TGenerationState&) {}
