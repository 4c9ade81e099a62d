// The occupation pick lists, derived from the roll tables.
#include "rules/OccupationLists.h"

#include <algorithm>
#include <cstdint>

#include "model/ConfigRecord.h"
#include "rules/OccupationTables.h"

namespace {

// Bases whose extended codes take their place in the list instead of
// following them (their refinements cover every band die).
bool IsReplacedByRefinements(int code) {
  // These five bases appear in the extended list only through their refinements; 16, for example,
  // gives way to 156, 157 and 158.
  return code == 16 || code == 39 || code == 43 || code == 49 || code == 66;
}

// The extended codes of a base in ascending order (none for 83, which no
// roll table holds).
std::vector<uint16_t> ExtendedCodes(int base, int culture) {
  // Reduces the base's refinement rows to distinct codes in ascending order; for base 43 outside
  // culture 2 that is 173, 174 and 176.
  std::vector<uint16_t> codes;
  for (const auto& band : ExtendedOccupationTable(base, culture)) codes.push_back(band.Occupation);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// Names are taken with birthplace 1, so 206 reads "Boatsman". "Gondolier" is added after it, so
// both texts that OccupationCode accepts for 206 can be picked.
void AppendCode(std::vector<std::string>& list, int code, int culture) {
  list.push_back(OccupationName(code, culture, 1));
  if (code == 206) list.push_back("Gondolier");
}

// Walks the culture's roll table in row order and handles each code once, however many rows carry
// it.
void FillList(std::vector<std::string>& list, int culture, bool extendedOcc) {
  std::vector<uint16_t> seen;
  for (const auto& band : OccupationRollTable(culture)) {
    const int code = band.Occupation;
    if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
    seen.push_back(static_cast<uint16_t>(code));
    // Code 17 is listed as separate Hunter and Trapper items. With extended occupations, 159 and
    // 160 go between them; these are the refinements kRefinements files under base 83.
    if (code == 17) {
      list.push_back("Hunter");
      if (extendedOcc) {
        AppendCode(list, 159, culture);
        AppendCode(list, 160, culture);
      }
      list.push_back("Trapper");
      continue;
    }
    // Code 20 is always split into Prostitute and Pimp, the fixed names of 85 and 86.
    if (code == 20) {
      list.push_back("Prostitute");
      list.push_back("Pimp");
      continue;
    }
    if (!extendedOcc) {
      AppendCode(list, code, culture);
      continue;
    }
    // The skilled unfree base gives way to crafts 251..287, except 264, each named with the
    // culture's prefix; 270 in culture 3 reads "Skilled Serf: Mason". Only culture 5 adds 288 and
    // 289.
    if (code == 7) {
      for (int craft = 251; craft <= 287; ++craft)
        if (craft != 264) AppendCode(list, craft, culture);
      if (culture == 5) {
        AppendCode(list, 288, culture);
        AppendCode(list, 289, culture);
      }
      continue;
    }
    if (!IsReplacedByRefinements(code)) AppendCode(list, code, culture);
    for (uint16_t extended : ExtendedCodes(code, culture)) AppendCode(list, extended, culture);
  }
}

}  // namespace

void FillTribalOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 1, extendedOcc);
}
void FillVikingOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 2, extendedOcc);
}
void FillFeudalOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 3, extendedOcc);
}
void FillFeudalImperialOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 4, extendedOcc);
}
void FillImperialOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 5, extendedOcc);
}
void FillSindarinOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 6, extendedOcc);
}
void FillKhuzdulOccupationList(std::vector<std::string>& list, bool extendedOcc) {
  FillList(list, 7, extendedOcc);
}

std::vector<std::string> OccupationList(int culture, bool extendedOcc) {
  std::vector<std::string> list;
  switch (culture) {
    case 1: FillTribalOccupationList(list, extendedOcc); break;
    case 2: FillVikingOccupationList(list, extendedOcc); break;
    case 3: FillFeudalOccupationList(list, extendedOcc); break;
    case 4: FillFeudalImperialOccupationList(list, extendedOcc); break;
    case 5: FillImperialOccupationList(list, extendedOcc); break;
    case 6: FillSindarinOccupationList(list, extendedOcc); break;
    case 7: FillKhuzdulOccupationList(list, extendedOcc); break;
    default: break;
  }
  return list;
}

// Reads the global option on each call, so a change to Config.ExtendedOcc shows in the next list
// built.
std::vector<std::string> OccupationList(int culture) {
  return OccupationList(culture, Config.ExtendedOcc != 0);
}
