// Feeds arbitrary bytes through the name-file reader and draws names from
// whatever lists it built.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "generation/NameGenerator.h"
#include "model/Random.h"

namespace {
// Compares each of the four groups' male and female begin, middle and end lists pairwise; any
// difference returns false.
bool SameLists(const TNameFragmentLists& a, const TNameFragmentLists& b) {
  for (int g = 0; g < 4; ++g) {
    const raceelement& x = a.Groups[g];
    const raceelement& y = b.Groups[g];
    if (x.Male.Begin != y.Male.Begin || x.Male.Middle != y.Male.Middle ||
        x.Male.End != y.Male.End || x.Female.Begin != y.Female.Begin ||
        x.Female.Middle != y.Female.Middle || x.Female.End != y.Female.End)
      return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = FuzzFolder("names") + "Names.dat";
  const std::string text(reinterpret_cast<const char*>(data), size);
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (!LoadNameFile(file)) __builtin_trap();  // a readable file always loads

  TNameFragmentLists parsed;
  ParseNameFile(text, parsed);
  // The in-memory parse of the same bytes must give exactly the lists that loading the file left
  // in NameFragments.
  if (!SameLists(parsed, NameFragments)) __builtin_trap();

  std::size_t total = 0;
  for (int g = 0; g < 4; ++g)
    for (const sexelement* s : {&parsed.Groups[g].Male, &parsed.Groups[g].Female})
      for (const auto* list : {&s->Begin, &s->Middle, &s->End})
        for (std::string_view fragment : *list) {
          // A fragment never spans a line break, so no newline may remain in one.
          if (fragment.find('\n') != std::string::npos) __builtin_trap();
          total += fragment.size();
        }
  if (total > size) __builtin_trap();  // every fragment is a piece of the input

  // Seeding from the input size makes each input's drawn names repeatable.
  RandomState = static_cast<uint32_t>(size);
  // Every race 0..9 and sex 0..3 is drawn; a name longer than five times the input's size traps.
  for (int race = 0; race <= 9; ++race)
    for (int sex = 0; sex <= 3; ++sex) {
      std::string name = GenerateName(race, sex);
      if (name.size() > 5 * size) __builtin_trap();
    }
  return 0;
}
