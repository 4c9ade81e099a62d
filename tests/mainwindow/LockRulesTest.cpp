#include <gtest/gtest.h>

#include <memory>

#include "mainwindow/LockRules.h"

namespace {
struct Records {
  std::unique_ptr<TCharacterRecord> current = std::make_unique<TCharacterRecord>();
  std::unique_ptr<TCharacterRecord> lock = std::make_unique<TCharacterRecord>();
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
  std::vector<int> Locks() const {
    return {lock->Race,   lock->Sex,  lock->Culture, lock->Occupation, lock->SocialClassRoll,
            lock->Locale, lock->Deity};
  }
};
}  // namespace

TEST(LockRules, LockSelectedCopiesTheRowsFieldsAndTheirCascade) {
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
    Records r;
    TLockResult result = LockSelected(k.list, k.row, *r.current, *r.lock);
    EXPECT_EQ(r.Locks(), k.locks) << k.row;
    const bool any = k.birth || k.education || k.personality;
    EXPECT_EQ(result.Changed, any) << k.row;
    EXPECT_EQ(result.Locked, any) << k.row;
    EXPECT_EQ(result.RepaintBirthFamily, k.birth) << k.row;
    EXPECT_EQ(result.RepaintEducation, k.education) << k.row;
    EXPECT_EQ(result.RepaintPersonality, k.personality) << k.row;
  }
}

TEST(LockRules, ClearSelectedFollowsItsCascade) {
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
  LockSelected(TLockList::Education, "Player Occupation:\tMiner", *r.current, *r.lock);
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Race:\tHuman", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Culture:\tFeudal", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::BirthFamily, "Sex:\tFemale", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::BirthFamily, "Name:\tRace: Bob", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::Education, "Player Occupation:\tMiner", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::Education, "Socialclass:\tFreeman", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Militia Duty:\tNo", *r.lock));
  ClearSelected(TLockList::Education, "Player Occupation:\tMiner", *r.lock);
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Player Occupation:\tMiner", *r.lock));
  EXPECT_FALSE(IsLockedRow(TLockList::Education, "Socialclass:\tFreeman", *r.lock));
  EXPECT_TRUE(IsLockedRow(TLockList::BirthFamily, "Race:\tHuman", *r.lock));

  *r.lock = *r.current;
  r.lock->Name.set("kept");
  ClearAllLocks(*r.lock);
  EXPECT_EQ(r.Locks(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.lock->Name.str(), "kept");
}
