// Checks of a record that came from outside (a character file, or values
// copied from such a record into the locks): which coded fields hold a code
// their table does not know, and which attributes have a sum that does not
// fit a signed byte. 0 means "not set" and always counts as inside.
#pragma once
#include <string>
#include <vector>

#include "model/CharacterRecord.h"

struct TFieldOutsideTable {
  std::string Field;  // the field as the user sees it: "Race", "Birth month"
  long Value = 0;
};

// Every coded field and attribute of the record outside its table, in
// record order.
std::vector<TFieldOutsideTable> FieldsOutsideTables(const TCharacterRecord& c);
// The lock fields the generator reads (race, sex, culture, occupation with
// social class and locale, deity) that hold a code outside their table.
std::vector<TFieldOutsideTable> LocksOutsideTables(const TCharacterRecord& lock);
// "Race 255, Culture 200".
std::string FieldListText(const std::vector<TFieldOutsideTable>& fields);
