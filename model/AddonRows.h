// The rows of the add-on file read last. Rule lookups scan them in file
// order; the last matching row wins.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct addonrec {
  uint8_t Category = 0;  // 1 skills, 2 weapons, 3 armour protection, 4 armour specs, 5 spells, 6 incantations
  uint16_t Number = 0;
  uint8_t Value = 0;
  std::string Col4, Col5, Col6, Col7, Col8, Col9;
};
using addontab = std::vector<addonrec>;

extern addontab AddonRows;
