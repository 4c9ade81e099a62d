/*
 * Exercises the character-file functions: byte-exact save and load of a fixed-size record,
 * recognising character files by extension and size, comparing a stored version with the running
 * one, refusing old or short files, and deciding whether a save path is the character's own file.
 * Records come from seeded random bytes, so each run sees the same data, and are stamped with the
 * running version so loads accept them. Each test works inside its own ScratchDir.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/CharacterFile.h"
#include "files/ProgramFolder.h"
#include "model/Version.h"

namespace {
// Same seed gives the same record. Every byte is randomised, padding included, so a byte-wise
// compare catches any field the save or load drops.
TCharacterRecord RandomRecord(unsigned seed) {
  TCharacterRecord r;
  std::mt19937 gen(seed);
  auto* b = reinterpret_cast<unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) b[i] = static_cast<unsigned char>(gen());
  // Without the running version stamped in, the random version bytes would make LoadCharacterFile
  // refuse the record.
  std::memcpy(r.GeneratedVersion, Version, 4);
  return r;
}
}  // namespace

GUARDED_TEST(CharacterFile, RoundTripIsByteForByte) {
  ScratchDir dir;
  TCharacterRecord r = RandomRecord(3);
  std::string file = dir / "hero.vesk";
  SaveCharacterFile(file, r);
  EXPECT_TRUE(IsCharacterFile(file));
  TCharacterRecord back{};
  CapturedMessages msgs;
  EXPECT_EQ(LoadCharacterFile(file, back, true), 0);
  // memcmp over the whole struct checks padding as well as fields, which holds only because
  // RandomRecord set every byte.
  EXPECT_EQ(std::memcmp(&r, &back, sizeof r), 0);
  EXPECT_TRUE(msgs.shown.empty());
}

GUARDED_TEST(CharacterFile, SavingOverALongerFileLeavesExactlyOneRecord) {
  ScratchDir dir;
  std::string file = dir / "hero.vesk";
  // A 40000-byte file ending at 17352 bytes shows the save truncates rather than writing over the
  // start of the old contents.
  std::ofstream(file, std::ios::binary) << std::string(40000, 'z');
  SaveCharacterFile(file, RandomRecord(4));
  EXPECT_EQ(FileSizeOf(file), 17352);
}

GUARDED_TEST(CharacterFile, FailedWriteKeepsTheOldFile) {
  ScratchDir dir;
  std::string file = dir / "hero.vesk";
  TCharacterRecord r = RandomRecord(5);
  SaveCharacterFile(file, r);
  // A non-empty directory at the target path makes the write fail. The next check shows the failed
  // save did not remove or replace it.
  std::filesystem::create_directory(dir / "blocked.vesk");
  std::filesystem::create_directory(dir / "blocked.vesk/inside");
  EXPECT_THROW(SaveCharacterFile(dir / "blocked.vesk", r), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked.vesk/inside"));
  // A missing parent folder also throws, and the earlier good file keeps its full size.
  EXPECT_THROW(SaveCharacterFile(dir / "nofolder/x.vesk", r), std::runtime_error);
  EXPECT_EQ(FileSizeOf(file), 17352);
}

GUARDED_TEST(CharacterFile, CharacterFileTest) {
  ScratchDir dir;
  auto make = [&](const std::string& name, std::size_t size) {
    std::ofstream(dir / name, std::ios::binary) << std::string(size, 'a');
    return dir / name;
  };
  // Extension matching ignores case and takes both .vesk and .ves. The size must be exactly 17352;
  // missing paths and directories are rejected.
  EXPECT_TRUE(IsCharacterFile(make("X.VESK", 17352)));
  EXPECT_TRUE(IsCharacterFile(make("x.Ves", 17352)));
  EXPECT_FALSE(IsCharacterFile(make("y.vesk", 17353)));
  EXPECT_FALSE(IsCharacterFile(make("z.dat", 17352)));
  EXPECT_FALSE(IsCharacterFile(dir / "missing.vesk"));
  std::filesystem::create_directory(dir / "folder.vesk");
  EXPECT_FALSE(IsCharacterFile(dir / "folder.vesk"));
}

GUARDED_TEST(CharacterFile, VersionRule) {
  struct {
    uint8_t v[4];
    int result;
  } cases[] = {
      {{2, 1, 0, 3}, 0},   {{2, 1, 0, 10}, -1}, {{2, 0, 9, 99}, -1}, {{2, 1, 0, 2}, -1},
      {{2, 0, 0, 55}, -1}, {{2, 0, 0, 49}, -1}, {{2, 1, 1, 0}, 1},   {{3, 0, 0, 0}, 1},
  };
  ASSERT_EQ(VersionText, "2.1.0.3");
  for (const auto& c : cases) EXPECT_EQ(CompareFileVersion(c.v), c.result) << VersionToText(c.v);
}

GUARDED_TEST(CharacterFile, RefusedFilesLeaveTheDestinationAlone) {
  ScratchDir dir;
  TCharacterRecord old = RandomRecord(6);
  old.GeneratedVersion[3] = 2;  // 2.1.0.2
  std::string oldFile = dir / "old.vesk";
  SaveCharacterFile(oldFile, old);
  TCharacterRecord dest = RandomRecord(8);
  TCharacterRecord keep = dest;
  {
    CapturedMessages msgs;
    EXPECT_EQ(LoadCharacterFile(oldFile, dest, true), -1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].second,
              "To old character file to load.\nVersion 2.1.0.2\nFilename \"" + oldFile + "\"");
  }
  {
    CapturedMessages msgs;
    // With the third argument false the same refusal shows no message.
    EXPECT_EQ(LoadCharacterFile(oldFile, dest, false), -1);
    EXPECT_TRUE(msgs.shown.empty());
  }
  // A short file of the running version: an error, and nothing changed.
  std::string shortFile = dir / "short.vesk";
  TCharacterRecord cur = RandomRecord(9);
  // The first 9000 bytes of a record carrying the current version, so only the length is wrong and
  // the load throws.
  std::ofstream(shortFile, std::ios::binary)
      << std::string(reinterpret_cast<const char*>(&cur), 9000);
  EXPECT_THROW(LoadCharacterFile(shortFile, dest, true), std::runtime_error);
  std::ofstream(dir / "tiny.vesk", std::ios::binary) << "ab";
  EXPECT_THROW(LoadCharacterFile(dir / "tiny.vesk", dest, true), std::runtime_error);
  // None of the refusals or throws above changed dest.
  EXPECT_EQ(std::memcmp(&dest, &keep, sizeof dest), 0);
}

// A character is saved over its own file where it is saved as the file it
// came from however that is spelt (another link, as another case of the
// name is on FAT); never over another file, nor from a copy a failed save
// kept, whichever file it was kept for.
GUARDED_TEST(CharacterFile, ItsOwnFileIsTheSameFileNeverACopyKeptOfIt) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "other");
  for (const char* name : {"Tom.vesk", "Tim.vesk", "Tom (kept).vesk"})
    std::ofstream(dir / name) << name;
  // A hard link gives one file two spellings, as a case-insensitive name would. link returns 0 on
  // success.
  ASSERT_EQ(::link((dir / "Tom.vesk").c_str(), (dir / "TOM.vesk").c_str()), 0);
  struct Case {
    std::string current;
    std::string path;
    bool own;
  } cases[] = {
      {"Tom.vesk", "Tom.vesk", true},
      {"Gone.vesk", "Gone.vesk", true},  // the same name, no file
      {"Tom.vesk", "TOM.vesk", true},    // the same file
      {"Tom (kept).vesk", "Tom.vesk", false},
      {"Tom (kept 12).vesk", "Tom.vesk", false},
      {"Tom (kept) (kept).vesk", "Tom (kept).vesk", false},
      {"", "Tom.vesk", false},
      {"Tim.vesk", "Tom.vesk", false},
      {"Tom.vesk", "Tom2.vesk", false},
      {"Tim (kept).vesk", "Tom.vesk", false},
      {"Tom (kept).vesk", "Tim.vesk", false},
      {"Tom (kept 0).vesk", "Tom.vesk", false},
      {"Tom (kept x).vesk", "Tom.vesk", false},
      {"Tom (kept).bgnd", "Tom.vesk", false},
      {"Tom (kept).vesk", "Tom (kept).vesk.vesk", false},
      {"other/Tom (kept).vesk", "Tom.vesk", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current + " saved as " + c.path);
    // An empty current name is passed as "" rather than dir / "", which would name the directory
    // itself.
    EXPECT_EQ(IsOwnCharacterFile(c.current.empty() ? "" : dir / c.current, dir / c.path), c.own);
  }
}
