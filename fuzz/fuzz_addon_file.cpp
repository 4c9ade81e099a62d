// Feeds arbitrary bytes to the add-on reader as a file, then runs the skill
// lookups over every row read. The reader must never crash or hang; bad rows
// may make a lookup throw its error, nothing worse.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = FuzzFolder("addon") + "fuzz.add";
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ReadAddonFile(file);
  for (const addonrec& row : AddonRows)
    for (int column = 4; column <= 9; ++column)
      if (std::string_view col = row.Col(column);
          col.find('|') != std::string_view::npos ||
          (!col.empty() && (col.front() == ' ' || col.back() == ' ')))
        __builtin_trap();  // a column must be one trimmed field
  TCharacterRecord c{};
  for (int i = 0; i < 14; ++i) c.Attributes[i] = {static_cast<int8_t>(3 + i), 0, 0};
  c.Edition = 2;
  c.Sunsign = 7;
  c.CuspSunsign = 8;
  c.Morality = 12;
  std::size_t looked = 0;
  for (const addonrec& row : AddonRows) {
    if (++looked > 64) break;
    int n = row.Number;
    (void)SkillName(n);
    (void)SkillMultiplier(n, c);
    try {
      (void)ComputeSkillBase(n, c);
    } catch (const std::exception&) {
      // a malformed formula or sunsign list: the lookup's own error
    }
  }
  return 0;
}
