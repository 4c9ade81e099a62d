// Feeds arbitrary bytes to the character file reader and, for what it
// accepted, everything the program does with a character it opened: the
// check of its codes, every row of the display tabs, both exports and the
// lock menus on every row. None of them may crash; the exports and the rows
// must not fail on any record a file can hold; a lock outside its table is
// never set.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "files/CharacterFile.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "mainwindow/display/DisplayRows.h"
#include "mainwindow/display/LockRules.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "model/Version.h"
#include "rules/IncantationDetails.h"
#include "rules/Pagination.h"
#include "rules/RecordChecks.h"

namespace {

std::size_t Consume(const std::vector<std::string>& rows) {
  std::size_t n = 0;
  for (const std::string& row : rows) n += row.size();
  return n;
}

std::size_t Consume(const std::vector<TDisplayRow>& rows) {
  std::size_t n = 0;
  for (const TDisplayRow& row : rows) n += row.Text.size() + static_cast<std::size_t>(row.Number);
  return n;
}

void LockEveryRow(TLockList list, const std::vector<std::string>& rows,
                  const TCharacterRecord& c) {
  for (const std::string& row : rows) {
    TCharacterRecord lock{};
    LockSelected(list, row, c, lock);
    (void)IsLockedRow(list, row, lock);
    if (!LocksOutsideTables(lock).empty()) __builtin_trap();
    ClearSelected(list, row, lock);
  }
}

// Generated characters to damage: one with spells, one with incantations,
// one of each kind of the first seeds, so that short inputs reach every
// part of the record (skills, spells, incantations, equipment).
const std::vector<TCharacterRecord>& Bases() {
  static const std::vector<TCharacterRecord> bases = [] {
    SetDefaultConfig(Config);
    std::vector<TCharacterRecord> out;
    bool spells = false, incantations = false;
    for (uint32_t seed = 1; seed < 5000 && (out.size() < 2 || !spells || !incantations); ++seed) {
      RandomState = seed;
      TCharacterRecord c{};
      c.Edition = static_cast<uint8_t>(1 + seed % 2);
      c.SpellEdition = static_cast<uint8_t>(1 + seed % 2);
      GenerateInto(c, "");
      const bool s = !BuildSpellPages(c).empty(), i = CountIncantations(c) != 0;
      if (out.size() < 2 || (s && !spells) || (i && !incantations)) out.push_back(c);
      spells |= s;
      incantations |= i;
    }
    return out;
  }();
  return bases;
}

// The file's bytes: the input as it is; the input with the running version
// and the record's size; or a generated character with the input's
// three-byte patches (offset, value) written into it.
std::string FileBytes(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size < 4 || data[0] % 3 == 0) return bytes;
  if (data[0] % 3 == 1) {
    std::memcpy(bytes.data(), Version, 4);
    bytes.resize(kCharacterRecordSize);
    return bytes;
  }
  const auto& bases = Bases();
  const TCharacterRecord& base = bases[data[1] % bases.size()];
  bytes.assign(reinterpret_cast<const char*>(&base), sizeof base);
  for (size_t i = 2; i + 3 <= size; i += 3) {
    const size_t offset = (data[i] | (data[i + 1] << 8)) % kCharacterRecordSize;
    if (offset >= 4) bytes[offset] = static_cast<char>(data[i + 2]);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = FuzzFolder("chr") + "c.vesk";
  const std::string bytes = FileBytes(data, size);
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  (void)IsCharacterFile(file);
  TCharacterRecord c{};
  try {
    if (LoadCharacterFile(file, c, false) != 0) return 0;
  } catch (const std::exception&) {
    return 0;  // a short file: the reader's own error
  }
  std::size_t n = FieldListText(FieldsOutsideTables(c)).size();

  const auto birth = BirthFamilyRows(c);
  const auto education = EducationRows(c);
  const auto personality = PersonalityRows(c);
  n += Consume(birth) + Consume(education) + Consume(personality);
  n += Consume(AppearanceRows(c)) + Consume(MedicalRows(c)) + Consume(PhysicalRows(c)) +
       Consume(PsycheRows(c)) + GuildCaption(c).size();
  n += Consume(SkillRows(c, 1, 50)) + Consume(CommunicationRows(c)) +
       Consume(SkillRows(c, 351, 800));
  n += Consume(SpellRows(c)) + Consume(ShekPvarRows(c)) + Consume(ConvocationMLRows(c)) +
       Consume(KnowledgeFactorRows(c));
  n += Consume(IncantationRows(c)) + Consume(PriestRows(c));

  n += Consume(CharacterTextLines(c)) + Consume(CharacterXmlLines(c));

  LockEveryRow(TLockList::BirthFamily, birth, c);
  LockEveryRow(TLockList::Education, education, c);
  LockEveryRow(TLockList::Personality, personality, c);
  volatile std::size_t sink = n;
  (void)sink;
  return 0;
}
