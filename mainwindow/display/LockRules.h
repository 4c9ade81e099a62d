// The lock menus of the Character tab as plain rules over two records: which
// row labels a menu acts on, what "Lock Selected" and "Clear Selected" copy
// into or clear in the lock record, and which rows show a lock in red.
#pragma once
#include <string>

#include "model/CharacterRecord.h"

// The three lists that carry a lock menu.
enum class TLockList { BirthFamily, Education, Personality };  // ListBox9, 10, 14

// Which lists must be repainted after a menu action; changed is false when
// the row carries no lock label.
struct TLockResult {
  bool Changed = false;
  bool Locked = false;  // a value was locked (enables "Clear All Locks")
  bool RepaintBirthFamily = false;
  bool RepaintEducation = false;
  bool RepaintPersonality = false;
};

// The label of a row is its first field (the text before the first TAB).
std::string RowLabel(const std::string& row);

// "Lock Selected" / "Clear Selected" on a row of a list.
TLockResult LockSelected(TLockList list, const std::string& row, const TCharacterRecord& current,
                         TCharacterRecord& lock);
TLockResult ClearSelected(TLockList list, const std::string& row, TCharacterRecord& lock);
// "Clear All Locks": race, sex, culture, deity, occupation, social class roll
// and locale.
void ClearAllLocks(TCharacterRecord& lock);
// True when the row shows a locked value (drawn in red).
bool IsLockedRow(TLockList list, const std::string& row, const TCharacterRecord& lock);
