// Writes the character that shows every page of the window, for
// tests/focuskeys/run: a generated character given spells and incantations
// (few characters have both), saved as the program saves one.
// usage: focuskeys_character PROGRAM_FOLDER FILE
#include <cstdio>
#include <exception>
#include <string>

#include "files/CharacterFile.h"
#include "files/Config.h"
#include "files/ProgramFolder.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER FILE\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (folder.empty() || folder.back() != '/') folder += '/';
  SetProgramDir(folder);
  if (!LoadNameFile(folder + "Names.dat")) {
    std::fprintf(stderr, "%s: no Names.dat in %s\n", argv[0], folder.c_str());
    return 1;
  }
  try {
    SetDefaultConfig(Config);
    RandomState = 20261214;
    // What Generate sets from the Generation tab's defaults first.
    CurrentCharacter.PlayerCharacter = 0;
    CurrentCharacter.Edition = 1;
    CurrentCharacter.SpellEdition = 1;
    GenerateCharacter("");
    CurrentCharacter.PlayerName.set("GM");
    for (int n = 1; n <= 12; ++n) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
    for (int n = 1; n <= 8; ++n) CurrentCharacter.Incantation(n) = {20, 40, 1, 1, 0};
    SaveCharacterFile(argv[2], CurrentCharacter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
