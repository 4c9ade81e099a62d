// One soak case: the options, caller settings, locks and add-on file of one
// generation, all drawn from the case's own seed with a generator of its own
// (never the program's random source), so a failing seed can be run again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"

// splitmix64: a small, fast generator for the soak's own choices.
class TSoakRandom {
 public:
  explicit TSoakRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A uniform value in lo..hi.
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  uint64_t state_;
};

struct TSoakCase {
  uint32_t Seed = 0;  // the RandomState the generation starts from
  TConfigRecord Options{};
  // The caller's four settings.
  uint8_t Edition = 2;
  uint8_t SpellEdition = 2;
  uint8_t ConvocationalSB = 0;
  uint8_t PlayerCharacter = 1;
  // The lock fields the generator reads (0 = not locked).
  uint8_t LockRace = 0, LockSex = 0, LockCulture = 0, LockDeity = 0;
  int16_t LockOccupation = 0;
  uint8_t LockClass = 0, LockLocale = 0;
  std::string AddonName;  // "" without add-on rows
};

// The occupation codes in use: 1-86, 150-230, 250-289.
std::vector<int16_t> OccupationCodesInUse();

// Draws the options, settings and locks of the case for seed.
TSoakCase MakeSoakCase(uint32_t seed);

// Puts the case's options into Config and its locks into LockRecord, and the
// caller's settings into rec.
void ApplySoakCase(const TSoakCase& k, TCharacterRecord& rec);

// One line naming everything the case sets, to run it again by hand.
std::string DescribeSoakCase(const TSoakCase& k);

// The text of an add-on file of rows rows with rows of every category (valid
// rows in the format, a few comments and rows no lookup matches), drawn from
// seed.
std::string MakeSoakAddonText(uint64_t seed, int rows);

// The problems of a generated record: every code in its table or 0 where the
// rules allow it, counts matching their entries, slots sorted, totals equal to
// the sums of their slots, the locks and caller settings honoured, the add-on
// name recorded. Empty when the record is sound. Reads the current options and
// add-on rows (those of the generation).
std::vector<std::string> CheckGeneratedRecord(const TCharacterRecord& c, const TSoakCase& k);

// A copy of the record with everything that does not come from the seed
// zeroed: the two date-time stamps, reserved bytes and the bytes past the
// length of each text (they keep what the previous record held).
TCharacterRecord NormalisedRecord(const TCharacterRecord& c);
