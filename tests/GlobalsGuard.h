// Program-wide state that tests change (options, add-on rows, random state,
// locks), saved when a test starts and put back when it ends.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "files/Config.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"

class SavedGlobals {
 public:
  SavedGlobals() : config_(Config), rows_(AddonRows), state_(RandomState), locks_(LockRecord) {}
  ~SavedGlobals() {
    Config = config_;
    AddonRows = rows_;
    RandomState = state_;
    LockRecord = locks_;
  }
  SavedGlobals(const SavedGlobals&) = delete;
  SavedGlobals& operator=(const SavedGlobals&) = delete;

 private:
  TConfigRecord config_;
  addontab rows_;
  uint32_t state_;
  TCharacterRecord locks_;
};

// A fixture that starts every test from the defaults: default options, no
// add-on rows and no locks; everything is put back afterwards.
class DefaultGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddonRows.clear();
    SetDefaultConfig(Config);
    std::memset(&LockRecord, 0, sizeof LockRecord);
  }

 private:
  SavedGlobals saved_;
};
