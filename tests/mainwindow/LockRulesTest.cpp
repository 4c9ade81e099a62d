/*
 * Checks how locking and clearing a row of one of the three display lists changes a lock record.
 * Each case starts from `Records`: a current character with distinct codes and an all-zero lock
 * record. The case calls `LockSelected`, `ClearSelected`, `IsLockedRow` or `ClearAllLocks`, then
 * compares the seven lock codes read back through `Locks()`. The expected vectors spell out each
 * cascade: a culture pulls its race along, and an occupation pulls race, culture, class roll and
 * locale. Codes outside their tables must lock nothing and raise one error.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "mainwindow/display/LockRules.h"

namespace {
struct Records {
  std::unique_ptr<TCharacterRecord> current = std::make_unique<TCharacterRecord>();
  std::unique_ptr<TCharacterRecord> lock = std::make_unique<TCharacterRecord>();
  // Both records are zeroed first, so a lock code that stays 0 means "not locked". The current
  // codes are distinct per field except sex and locale, which both hold 2 but sit in different
  // vector positions.
  Records() {
    *current = TCharacterRecord{};
    *lock = TCharacterRecord{};
    current->Race = 1;
    current->Sex = 2;
    current->Culture = 3;
    current->Occupation = 20;
    current->SocialClassRoll = 4;
    current->Locale = 2;
    current->Deity = 7;
  }
  // The order here matches the `locks` vectors of every case table: race, sex, culture,
  // occupation, class roll, locale, deity.
  std::vector<int> Locks() const {
    return {lock->Race,   lock->Sex,  lock->Culture, lock->Occupation, lock->SocialClassRoll,
            lock->Locale, lock->Deity};
  }
};
}  // namespace

TEST(LockRules, LockSelectedCopiesTheRowsFieldsAndTheirCascade) {
  // Only the label before the tab selects a field. "Name:" with labels in its text, and
  // "Sexuality:" or "Socialclass:", which merely start like lock labels, must leave every lock at
  // 0 and report no change.
  struct Case {
    TLockList list;
    const char* row;
    std::vector<int> locks;  // race sex culture occupation class locale deity
    bool birth, education, personality;
  } cases[] = {
      {TLockList::BirthFamily, "Race:\tHuman", {1, 0, 0, 0, 0, 0, 0}, true, false, false},
      {TLockList::BirthFamily, "Sex:\tFemale", {0, 2, 0, 0, 0, 0, 0}, true, false, false},
      {TLockList::BirthFamily, "Culture:\tFeudal", {1, 0, 3, 0, 0, 0, 0}, true, false, false},
      {TLockList::Education,
       "Player Occupation:\tMiner",
       {1, 0, 3, 20, 4, 2, 0},
       true,
       true,
       false},
      {TLockList::Personality, "Deity:\tPeoni", {0, 0, 0, 0, 0, 0, 7}, false, false, true},
      // Rows without a lock label, and labels typed into another row's text.
      {TLockList::BirthFamily,
       "Name:\tRace: Sex: Culture:",
       {0, 0, 0, 0, 0, 0, 0},
       false,
       false,
       false},
      {TLockList::BirthFamily, "Sexuality:\tStraight", {0, 0, 0, 0, 0, 0, 0}, false, false, false},
      {TLockList::Education, "Socialclass:\tFreeman", {0, 0, 0, 0, 0, 0, 0}, false, false, false},
      {TLockList::Personality, "Piety:\t25", {0, 0, 0, 0, 0, 0, 0}, false, false, false},
      {TLockList::Personality, "", {0, 0, 0, 0, 0, 0, 0}, false, false, false},
  };
  for (const Case& k : cases) {
    // A fresh `Records` per case keeps one case's locks from reaching the next.
    Records r;
    TLockResult result = LockSelected(k.list, k.row, *r.current, *r.lock);
    EXPECT_EQ(r.Locks(), k.locks) << k.row;
    // `Changed` and `Locked` are expected to be true exactly when some list needs repainting.
    const bool any = k.birth || k.education || k.personality;
    EXPECT_EQ(result.Changed, any) << k.row;
    EXPECT_EQ(result.Locked, any) << k.row;
    EXPECT_EQ(result.RepaintBirthFamily, k.birth) << k.row;
    EXPECT_EQ(result.RepaintEducation, k.education) << k.row;
    EXPECT_EQ(result.RepaintPersonality, k.personality) << k.row;
  }
}

TEST(LockRules, ClearSelectedFollowsItsCascade) {
  // Each case starts with every field locked, copied from the current record. The expected vectors
  // show the cascade runs one way: clearing a field clears what depends on it, not what it depends
  // on.
  struct Case {
    TLockList list;
    const char* row;
    std::vector<int> locks;
  } cases[] = {
      // Clearing the race clears the culture but keeps an occupation lock.
      {TLockList::BirthFamily, "Race:\tHuman", {0, 2, 0, 20, 4, 2, 7}},
      {TLockList::BirthFamily, "Sex:\tFemale", {1, 0, 3, 20, 4, 2, 7}},
      {TLockList::BirthFamily, "Culture:\tFeudal", {1, 2, 0, 0, 0, 0, 7}},
      // The locale stays with "Clear Selected" on the occupation.
      {TLockList::Education, "Player Occupation:\tMiner", {1, 2, 3, 0, 0, 2, 7}},
      {TLockList::Personality, "Deity:\tPeoni", {1, 2, 3, 20, 4, 2, 0}},
      {TLockList::Education, "Militia Duty:\tNo", {1, 2, 3, 20, 4, 2, 7}},
  };
  for (const Case& k : cases) {
    Records r;
    *r.lock = *r.current;
    ClearSelected(k.list, k.row, *r.lock);
    EXPECT_EQ(r.Locks(), k.locks) << k.row;
  }
}

TEST(LockRules, ClearAllLocksAndRedRows) {
  Records r;
  // Locking the occupation cascades, so the race and culture rows become locked, while sex, a name
  // containing "Race:" and militia duty do not.
  LockSelected(TLockList::Education, "Player Occupation:\tMiner", *r.current, *r.lock);
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Race:\tHuman", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Culture:\tFeudal", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::BirthFamily, "Sex:\tFemale", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::BirthFamily, "Name:\tRace: Bob", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::Education, "Player Occupation:\tMiner", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::Education, "Socialclass:\tFreeman", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Militia Duty:\tNo", *r.lock));
  // Clearing the occupation also drops the class roll it brought in, but the race lock stays.
  ClearSelected(TLockList::Education, "Player Occupation:\tMiner", *r.lock);
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Player Occupation:\tMiner", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Socialclass:\tFreeman", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Race:\tHuman", *r.lock));

  *r.lock = *r.current;
  // `Name` is set so the test shows `ClearAllLocks` zeroes only the lock codes and leaves the name
  // alone.
  r.lock->Name.set("kept");
  ClearAllLocks(*r.lock);
  EXPECT_EQ(r.Locks(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.lock->Name.str(), "kept");
}

// A character opened from a damaged file: a code outside its table never
// reaches the locks, and the user is told which value it was.
TEST(LockRules, ValuesOutsideTheirTablesAreNeverLocked) {
  struct Case {
    // A captureless lambda converts to this function pointer; each one writes one out-of-table
    // code into the current record.
    void (*damage)(TCharacterRecord&);
    TLockList list;
    const char* row;
    const char* named;
  } cases[] = {
      {[](TCharacterRecord& c) { c.Race = 255; }, TLockList::BirthFamily, "Race:\t", "Race 255"},
      {[](TCharacterRecord& c) { c.Sex = 9; }, TLockList::BirthFamily, "Sex:\t", "Sex 9"},
      // Locking the culture also locks the race: neither is set.
      {[](TCharacterRecord& c) { c.Culture = 200; }, TLockList::BirthFamily, "Culture:\t",
       "Culture 200"},
      {[](TCharacterRecord& c) { c.Occupation = 100; }, TLockList::Education,
       "Player Occupation:\t", "Occupation 100"},
      {[](TCharacterRecord& c) { c.Locale = 7; }, TLockList::Education, "Player Occupation:\t",
       "Locale 7"},
      {[](TCharacterRecord& c) { c.Deity = 31; }, TLockList::Personality, "Deity:\t", "Deity 31"},
  };
  for (const Case& k : cases) {
    Records r;
    k.damage(*r.current);
    // `CapturedMessages` collects what is shown during this iteration only. Exactly one error is
    // expected, and its text must name the field and the bad value, e.g. "Race 255".
    CapturedMessages messages;
    const TLockResult result = LockSelected(k.list, k.row, *r.current, *r.lock);
    EXPECT_FALSE(result.Changed) << k.row;
    EXPECT_FALSE(result.Locked) << k.row;
    // Even a field the cascade would add, such as the race under a bad culture, stays at 0.
    EXPECT_EQ(r.Locks(), std::vector<int>(7, 0)) << k.row;
    ASSERT_EQ(messages.shown.size(), 1u) << k.row;
    EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
    EXPECT_NE(messages.shown[0].second.find(k.named), std::string::npos)
        << messages.shown[0].second;
  }
}
