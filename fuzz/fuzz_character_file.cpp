// Feeds arbitrary bytes to the character file reader and, for what it
// accepted, everything the program does with a character it opened: the
// check of its codes, every row of the display tabs, both exports and the
// lock menus on every row. None of them may crash; the exports and the rows
// must not fail on any record a file can hold; a lock outside its table is
// never set.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/CharacterFile.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "mainwindow/DisplayRows.h"
#include "mainwindow/LockRules.h"
#include "model/Version.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string file = [] {
    char tmpl[] = "/tmp/vesk_fuzz_chr_XXXXXX";
    return std::string(mkdtemp(tmpl)) + "/c.vesk";
  }();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Half of the inputs carry the running version and the record's size, so
  // the record is read and every field is the fuzzer's.
  if (size >= 4 && (data[0] & 1)) {
    std::memcpy(bytes.data(), Version, 4);
    if (data[1] & 1) bytes.resize(kCharacterRecordSize);
  }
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
