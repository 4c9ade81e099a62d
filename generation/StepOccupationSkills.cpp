// Steps 32 and 33: the skills of the parent's trade and of the character's
// own trade, from the occupation skill table.
#include "generation/OccupationSkillTable.h"
#include "generation/Steps.h"

void OpenParentOccupationSkills(TGenerationState& s) { RunOccupationSkillRow(s, TOccStep::Parent); }

void OpenOccupationSkills(TGenerationState& s) { RunOccupationSkillRow(s, TOccStep::Own); }
