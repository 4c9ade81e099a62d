// Small characters for the search tests: a record of the running version
// with a name, a player, race 1, sex 1, a culture, a deity and an occupation.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "model/CharacterRecord.h"
#include "model/Version.h"

inline TCharacterRecord SearchableCharacter(const std::string& name, uint8_t culture,
                                            uint8_t deity, const std::string& player = "",
                                            uint16_t occupation = 10) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  std::memcpy(c.GeneratedVersion, Version, 4);
  c.Name.set(name);
  c.PlayerName.set(player);
  c.Race = 1;
  c.Sex = 1;
  c.Culture = culture;
  c.Deity = deity;
  c.Occupation = occupation;
  c.Edition = 1;
  c.SpellEdition = 1;
  c.BirthMonth = 1;
  return c;
}
