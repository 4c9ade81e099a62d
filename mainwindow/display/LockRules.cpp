#include "mainwindow/display/LockRules.h"

#include "model/Messages.h"
#include "rules/RecordChecks.h"

// Rows are recognised by their label field, not by a label anywhere in the
// text: a typed name or birthplace detail such as "Race: none" must neither
// turn its row red nor lock the race.

std::string RowLabel(const std::string& row) { return row.substr(0, row.find('\t')); }

namespace {

TLockResult LockInto(TLockList list, const std::string& row, const TCharacterRecord& current,
                     TCharacterRecord& lock) {
  TLockResult r;
  const std::string label = RowLabel(row);
  switch (list) {
    case TLockList::BirthFamily:
      if (label == "Race:") {
        lock.Race = current.Race;
      } else if (label == "Sex:") {
        lock.Sex = current.Sex;
      } else if (label == "Culture:") {
        lock.Race = current.Race;
        lock.Culture = current.Culture;
      } else {
        return r;
      }
      r.RepaintBirthFamily = true;
      break;
    case TLockList::Education:
      if (label != "Player Occupation:") return r;
      lock.Occupation = current.Occupation;
      lock.SocialClassRoll = current.SocialClassRoll;
      lock.Locale = current.Locale;
      lock.Race = current.Race;
      lock.Culture = current.Culture;
      r.RepaintBirthFamily = r.RepaintEducation = true;
      break;
    case TLockList::Personality:
      if (label != "Deity:") return r;
      lock.Deity = current.Deity;
      r.RepaintPersonality = true;
      break;
  }
  r.Changed = r.Locked = true;
  return r;
}

}  // namespace

// A character opened from a damaged file may hold codes outside their
// tables; such a value is never copied into the locks, where every following
// generation would take it.
TLockResult LockSelected(TLockList list, const std::string& row, const TCharacterRecord& current,
                         TCharacterRecord& lock) {
  TCharacterRecord proposed = lock;
  TLockResult r = LockInto(list, row, current, proposed);
  if (!r.Changed) return r;
  const auto outside = LocksOutsideTables(proposed);
  if (!outside.empty()) {
    ShowMessage(MessageKind::Error, "This value lies outside its table and cannot be locked:\n" +
                                        FieldListText(outside));
    return TLockResult{};
  }
  lock = proposed;
  return r;
}

TLockResult ClearSelected(TLockList list, const std::string& row, TCharacterRecord& lock) {
  TLockResult r;
  const std::string label = RowLabel(row);
  switch (list) {
    case TLockList::BirthFamily:
      if (label == "Race:") {
        lock.Race = 0;
        lock.Culture = 0;
      } else if (label == "Sex:") {
        lock.Sex = 0;
      } else if (label == "Culture:") {
        lock.Culture = 0;
        lock.Occupation = 0;
        lock.SocialClassRoll = 0;
        lock.Locale = 0;
        r.RepaintEducation = true;
      } else {
        return r;
      }
      r.RepaintBirthFamily = true;
      break;
    case TLockList::Education:
      // The locale stays: the generator reads it only with an occupation lock.
      if (label != "Player Occupation:") return r;
      lock.Occupation = 0;
      lock.SocialClassRoll = 0;
      r.RepaintEducation = true;
      break;
    case TLockList::Personality:
      if (label != "Deity:") return r;
      lock.Deity = 0;
      r.RepaintPersonality = true;
      break;
  }
  r.Changed = true;
  return r;
}

void ClearAllLocks(TCharacterRecord& lock) {
  lock.Race = 0;
  lock.Sex = 0;
  lock.Culture = 0;
  lock.Deity = 0;
  lock.Occupation = 0;
  lock.SocialClassRoll = 0;
  lock.Locale = 0;
}

bool IsLockedRow(TLockList list, const std::string& row, const TCharacterRecord& lock) {
  const std::string label = RowLabel(row);
  switch (list) {
    case TLockList::BirthFamily:
      return (label == "Race:" && lock.Race != 0) || (label == "Sex:" && lock.Sex != 0) ||
             (label == "Culture:" && lock.Culture != 0);
    case TLockList::Education:
      return (label == "Player Occupation:" && lock.Occupation != 0) ||
             (label == "Socialclass:" && lock.SocialClassRoll != 0);
    case TLockList::Personality: return label == "Deity:" && lock.Deity != 0;
  }
  return false;
}
