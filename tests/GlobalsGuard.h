// Program-wide state that tests change, saved when a test starts and put
// back when it ends, also when an assertion failed half-way: the options,
// the add-on rows, the random state, the lock, current and Modify records,
// the field separator, the regional settings, the message sink, the program
// folder, the name lists and the data-file limit.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "files/Config.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/Messages.h"
#include "model/Random.h"
#include "model/Regional.h"
#include "model/TextUtils.h"

class SavedGlobals {
 public:
  SavedGlobals()
      : config_(Config),
        rows_(AddonRows),
        state_(RandomState),
        locks_(LockRecord),
        current_(CurrentCharacter),
        modify_(ModifyCopy),
        separator_(FieldSeparator),
        regional_(RegionalSettings),
        sink_(GetMessageSink()),
        programDir_(GetProgramDir()),
        names_(NameFragments),
        dataFileLimit_(DataFileLimit()) {}
  ~SavedGlobals() {
    Config = config_;
    AddonRows = rows_;
    RandomState = state_;
    LockRecord = locks_;
    CurrentCharacter = current_;
    ModifyCopy = modify_;
    FieldSeparator = separator_;
    RegionalSettings = regional_;
    SetMessageSink(sink_);
    SetProgramDir(programDir_);
    NameFragments = names_;
    SetDataFileLimit(dataFileLimit_);
  }
  SavedGlobals(const SavedGlobals&) = delete;
  SavedGlobals& operator=(const SavedGlobals&) = delete;

 private:
  TConfigRecord config_;
  addontab rows_;
  uint32_t state_;
  TCharacterRecord locks_;
  TCharacterRecord current_;
  TCharacterRecord modify_;
  char separator_;
  TRegionalSettings regional_;
  MessageSink* sink_;
  std::string programDir_;
  TNameFragmentLists names_;
  int64_t dataFileLimit_;
};

// A fixture for tests that change program-wide state: whatever a test
// changes is put back when it ends.
class GuardedGlobalsTest : public ::testing::Test {
 private:
  SavedGlobals saved_;
};

// A test of a plain suite that changes program-wide state: TEST with the
// state put back. Every test of such a suite is a GUARDED_TEST.
#define GUARDED_TEST(suite, name) \
  GTEST_TEST_(suite, name, GuardedGlobalsTest, ::testing::internal::GetTypeId<GuardedGlobalsTest>())

// A fixture that starts every test from the defaults: default options, no
// add-on rows and no locks; everything is put back afterwards.
class DefaultGlobalsTest : public GuardedGlobalsTest {
 protected:
  void SetUp() override {
    AddonRows.clear();
    SetDefaultConfig(Config);
    std::memset(&LockRecord, 0, sizeof LockRecord);
  }
};
