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
    row.SetCol(4, cols[0]);
    row.SetCol(5, cols[1]);
    row.SetCol(6, cols[2]);
    row.SetCol(7, cols[3]);
    row.SetCol(8, cols[4]);
    row.SetCol(9, cols[5]);
    AddonRows.push_back(row);
  }
};
