// The process-wide records of the program.
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"

TCharacterRecord CurrentCharacter{};
TCharacterRecord LockRecord{};
TCharacterRecord ModifyCopy{};
TConfigRecord Config{};
addontab AddonRows;
