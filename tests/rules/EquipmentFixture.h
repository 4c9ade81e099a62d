// A record fit for the equipment rules, with the globals they read (options,
// add-on rows, random state) set for each test and put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "model/TextUtils.h"

class EquipmentTest : public GuardedGlobalsTest {
 public:
  void SetUp() override {
    AddonRows.clear();
    Config.RandomArmourQuality = 0;
    Config.RandomWeaponQuality = 0;
    RandomState = 0;
  }

  // A character with every attribute 10, no equipment and armour factor 1.0.
  static TCharacterRecord Character() {
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = 1;
    for (int n = 1; n <= 14; ++n) rec.Attribute(n).Roll = 10;
    ClearArmour(rec);
    ClearWeapons(rec);
    ClearOtherEquipment(rec);
    rec.ArmourSizeFactor = 1.0;
    return rec;
  }

  static void AddRow(uint8_t category, uint16_t number, std::vector<std::string> cols) {
    cols.resize(6);
    addonrec row;
    row.Category = category;
    row.Number = number;
    for (int i = 0; i < 6; ++i) row.SetCol(4 + i, cols[i]);
    AddonRows.push_back(row);
  }
};
