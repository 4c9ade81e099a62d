// Locks and the generator: a lock outside its table is refused with a clear
// message before anything is drawn; generated characters hold only codes
// their tables know.
#include <gtest/gtest.h>

#include <cstring>

#include "GlobalsGuard.h"
#include "generation/Generator.h"
#include "rules/RecordChecks.h"

namespace {
using LockedGenerationTest = DefaultGlobalsTest;
}  // namespace

// Each case locks one field to a code outside its table. The error text must contain the case's
// name, such as "Deity 255".
TEST_F(LockedGenerationTest, ALockOutsideItsTableIsRefused) {
  struct Case {
    void (*lock)(TCharacterRecord&);
    const char* named;
  } cases[] = {
      {[](TCharacterRecord& l) { l.Race = 255; }, "Race 255"},
      {[](TCharacterRecord& l) { l.Sex = 4; }, "Sex 4"},
      {[](TCharacterRecord& l) { l.Culture = 200; }, "Culture 200"},
      {[](TCharacterRecord& l) { l.Occupation = 290; }, "Occupation 290"},
      {[](TCharacterRecord& l) { l.Deity = 255; }, "Deity 255"},
  };
  for (const Case& k : cases) {
    // Zeroed before each case, so only that case's field is locked.
    std::memset(&LockRecord, 0, sizeof LockRecord);
    k.lock(LockRecord);
    CurrentCharacter.Name.set("Keeper");
    // Taken after the name is set, so the byte comparison shows that a refused run writes nothing,
    // not even the name.
    const TCharacterRecord before = CurrentCharacter;
    RandomState = 42;
    try {
      GenerateCharacter("Addon.add");
      ADD_FAILURE() << k.named << " was generated";
    } catch (const GenerationError& e) {
      EXPECT_NE(std::string(e.what()).find(k.named), std::string::npos) << e.what();
    }
    // State 42 unchanged shows the lock check runs before any draw.
    EXPECT_EQ(RandomState, 42u) << "nothing is drawn";
    EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);
  }
}

// Race is locked on every third seed, which gives codes 1, 4 and 7 only. Deity is locked on every
// fifth, which gives 1, 6, 11, 16, 21 and 26. Any exception would fail the test, so these locks
// must be accepted.
TEST_F(LockedGenerationTest, GeneratedCharactersHoldOnlyKnownCodes) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    RandomState = seed * 7919u;
    if (seed % 3 == 0) LockRecord.Race = static_cast<uint8_t>(seed % 9 + 1);
    if (seed % 5 == 0) LockRecord.Deity = static_cast<uint8_t>(seed % 30 + 1);
    GenerateCharacter("Addon.add");
    EXPECT_EQ(FieldListText(FieldsOutsideTables(CurrentCharacter)), "") << seed;
    // Cleared so a lock does not carry into the next seed.
    std::memset(&LockRecord, 0, sizeof LockRecord);
  }
}
