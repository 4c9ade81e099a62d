#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "FailingReads.h"
#include "FailingRename.h"
#include "GlobalsGuard.h"
#include "OtherRun.h"
#include "TestSupport.h"
#include "files/Config.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"

namespace {
// The tests change the program's options and folder; the guard puts them back.
class ConfigFile : public GuardedGlobalsTest {};

void WriteBytes(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}
}  // namespace

TEST_F(ConfigFile, DefaultsSitAtTheirOffsets) {
  SetProgramDir("/opt/VeskGen/");
  TConfigRecord rec;
  SetDefaultConfig(rec);
  auto* b = reinterpret_cast<const unsigned char*>(&rec);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 12);
  EXPECT_EQ(b[19], 3);
  EXPECT_EQ(b[25], 7);
  EXPECT_EQ(b[543], 1);
  EXPECT_EQ(b[544], 1);
  EXPECT_EQ(b[545], 1);
  EXPECT_EQ(b[546], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 547), 5), "Arial");
  EXPECT_EQ(b[577], 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 578), 9), "Addon.add");
  // The program folder keeps its capitals.
  EXPECT_EQ(rec.SavePath.str(), "/opt/VeskGen/Characters/Single/");
  EXPECT_EQ(rec.MultiPath.str(), "/opt/VeskGen/Characters/Multi/");
}

// The record holds the default folders in Windows-1252, whatever the file
// system's bytes of the program folder; letters it lacks become "?".
TEST_F(ConfigFile, DefaultFoldersAreStoredInWindows1252) {
  struct Case {
    const char* programDir;  // the file system's bytes (UTF-8)
    const char* stored;
  } cases[] = {
      {"/home/J\xC3\xBCrgen/vesk/", "/home/J\xFCrgen/vesk/Characters/Single/"},
      // (\? where "??/" would be taken for a trigraph)
      {"/home/\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9/", "/home/???\?/Characters/Single/"},
  };
  for (const Case& k : cases) {
    SetProgramDir(k.programDir);
    TConfigRecord rec;
    SetDefaultConfig(rec);
    EXPECT_EQ(rec.SavePath.str(), k.stored);
    EXPECT_EQ(DefaultStoredFolder(kSingleFolder), k.stored);
  }
}

TEST_F(ConfigFile, StartupSizeRule) {
  ScratchDir dir;
  SetProgramDir(dir.str());
  std::string file = dir / "VeskGen.cfg";
  TConfigRecord def;
  SetDefaultConfig(def);
  std::string defBytes(reinterpret_cast<const char*>(&def), sizeof def);

  struct Case {
    int size;  // -1: missing
    ConfigStartResult result;
    bool warned;
  } cases[] = {{-1, ConfigStartResult::Missing, false},
               {832, ConfigStartResult::WrongSize, true},
               {834, ConfigStartResult::WrongSize, true}};
  for (const auto& c : cases) {
    std::filesystem::remove(file);
    if (c.size >= 0) WriteBytes(file, std::string(c.size, '\x01'));
    CapturedMessages msgs;
    EXPECT_EQ(StartupConfig(file), c.result);
    EXPECT_EQ(ReadWholeFile(file), defBytes);
    ASSERT_EQ(msgs.shown.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(msgs.shown[0].second, "Error in Config file!\nGenerating new!");
    }
  }
}

TEST_F(ConfigFile, SoundFileIsTakenAndFaultyValuesGetDefaults) {
  ScratchDir dir;
  SetProgramDir(dir.str());
  std::string file = dir / "VeskGen.cfg";
  TConfigRecord rec;
  SetDefaultConfig(rec);
  rec.DieRoll = 3;
  rec.AllowSexuality = 1;
  SaveConfig(file, rec);
  {
    CapturedMessages msgs;
    EXPECT_EQ(StartupConfig(file), ConfigStartResult::Loaded);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(std::memcmp(&Config, &rec, sizeof rec), 0);
  }
  // Inverted class limits, an unknown dice method and an overlong font name
  // would hang or crash generation: they are replaced, the file kept.
  rec.PlayerLow = 6;
  rec.PlayerHigh = 2;
  rec.DieRoll = 9;
  rec.PictureFont.len = 200;
  rec.SavePath.set("c:\\vesk\\Characters\\Single\\");
  rec.AddonName.set("../Evil.add");
  SaveConfig(file, rec);
  std::string before = ReadWholeFile(file);
  CapturedMessages msgs;
  EXPECT_EQ(StartupConfig(file), ConfigStartResult::Repaired);
  ASSERT_EQ(msgs.shown.size(), 1u);
  EXPECT_EQ(Config.PlayerLow, 1);
  EXPECT_EQ(Config.PlayerHigh, 6);
  EXPECT_EQ(Config.DieRoll, 1);
  EXPECT_EQ(Config.PictureFont.str(), "Arial");
  EXPECT_EQ(Config.SavePath.str(), dir.str() + "Characters/Single/");
  EXPECT_EQ(Config.AddonName.str(), "Addon.add");
  EXPECT_EQ(Config.AllowSexuality, 1);  // sound fields stay
  EXPECT_EQ(ReadWholeFile(file), before);
}

TEST_F(ConfigFile, ShortFileChangesNothing) {
  ScratchDir dir;
  std::string file = dir / "short.cfg";
  WriteBytes(file, std::string(100, '\x07'));
  TConfigRecord rec;
  SetDefaultConfig(rec);
  TConfigRecord copy = rec;
  EXPECT_THROW(LoadConfig(file, rec), std::runtime_error);
  EXPECT_EQ(std::memcmp(&rec, &copy, sizeof rec), 0);
}

TEST_F(ConfigFile, UnreadableFileIsNotOverwritten) {
  // A name that exists but cannot be read as a file is left alone.
  ScratchDir dir;
  std::string file = dir / "VeskGen.cfg";
  std::filesystem::create_directory(file);
  std::filesystem::create_directory(file + "/keep");
  CapturedMessages msgs;
  EXPECT_EQ(StartupConfig(file), ConfigStartResult::Unreadable);
  EXPECT_EQ(msgs.shown.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file + "/keep"));
  EXPECT_EQ(Config.DieRoll, 1);
}

// Options saved while the file system drops the old file and then fails
// the rename are kept beside it, in "VeskGen (kept).cfg"; the next start
// (another run, the file being gone) saves the kept options as the options
// file and leaves the kept copy as it was.
TEST_F(ConfigFile, OptionsASaveKeptOutliveTheNextStart) {
  ScratchDir dir;
  const std::string cfg = dir / "VeskGen.cfg";
  TConfigRecord saved;
  SetDefaultConfig(saved);
  SaveConfig(cfg, saved);
  saved.DieRoll = 3;
  saved.PictureFont.set("Courier");
  std::string said;
  try {
    const TRenameFails failing(true);
    SaveConfig(cfg, saved);
    ADD_FAILURE() << "saved past a failing rename";
  } catch (const std::runtime_error& e) {
    said = e.what();
  }
  const std::string kept = dir / "VeskGen (kept).cfg";
  EXPECT_NE(said.find("the data saved is kept in \"" + kept + "\""), std::string::npos) << said;
  const TOtherRun run = RunOtherProgram({"start", cfg});
  EXPECT_EQ(run.Exit, 0) << run.Error;
  EXPECT_EQ(FileSizeOf(cfg), static_cast<int64_t>(sizeof(TConfigRecord)));
  TConfigRecord back{};
  LoadConfig(kept, back);
  EXPECT_EQ(std::memcmp(&back, &saved, sizeof saved), 0);
  LoadConfig(cfg, back);
  EXPECT_EQ(std::memcmp(&back, &saved, sizeof saved), 0);
}

namespace {
std::string Bytes(const TConfigRecord& rec) {
  return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}
}  // namespace

// A start that finds no options file but the copy a failed save kept of it
// is no first run: the newest copy's options are used and saved as the
// options file (where they can be), and a warning names the copy, which
// stays as it was. Where the options file cannot be written, the next
// start finds the copy again.
TEST_F(ConfigFile, AStartWithoutTheFileTakesTheNewestKeptCopy) {
  struct Case {
    const char* what;
    bool renameFails;
  } cases[] = {{"the options file is saved", false}, {"the options file cannot be saved", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScratchDir dir;
    SetProgramDir(dir.str());
    const std::string cfg = dir / "VeskGen.cfg";
    TConfigRecord older, newer;
    SetDefaultConfig(older);
    SetDefaultConfig(newer);
    older.DieRoll = 2;
    newer.DieRoll = 3;
    newer.PictureFont.set("Courier");
    // The newer options are in the copy of the lower number.
    WriteBytes(dir / "VeskGen (kept 2).cfg", Bytes(older));
    WriteBytes(dir / "VeskGen (kept).cfg", Bytes(newer));
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(dir / "VeskGen (kept 2).cfg", now - std::chrono::minutes(5));
    std::filesystem::last_write_time(dir / "VeskGen (kept).cfg", now - std::chrono::minutes(1));
    CapturedMessages msgs;
    ConfigStartResult result;
    {
      std::optional<TRenameFails> failing;
      if (k.renameFails) failing.emplace(false);
      result = StartupConfig(cfg);
    }
    EXPECT_NE(result, ConfigStartResult::Missing);
    EXPECT_EQ(Config.DieRoll, 3);
    EXPECT_EQ(Config.PictureFont.str(), "Courier");
    ASSERT_EQ(msgs.shown.size(), 1u);
    const std::string& said = msgs.shown[0].second;
    EXPECT_EQ(msgs.shown[0].first, MessageKind::Warning);
    EXPECT_NE(said.find("\"" + dir / "VeskGen (kept).cfg" + "\""), std::string::npos) << said;
    EXPECT_EQ(ReadWholeFile(dir / "VeskGen (kept).cfg"), Bytes(newer));
    EXPECT_EQ(ReadWholeFile(dir / "VeskGen (kept 2).cfg"), Bytes(older));
    if (k.renameFails) {
      EXPECT_FALSE(std::filesystem::exists(cfg));
      EXPECT_NE(said.find("rename it to \"VeskGen.cfg\""), std::string::npos) << said;
    } else {
      EXPECT_EQ(ReadWholeFile(cfg), Bytes(newer));
    }
  }
}


// A kept copy that holds no options record is named, at every start until
// the options are saved again, and never taken, written over or replaced
// by a file of defaults; the defaults are used meanwhile.
TEST_F(ConfigFile, AKeptCopyOfAnotherSizeIsNamedUntilTheOptionsAreSaved) {
  for (const std::size_t size : {std::size_t{0}, sizeof(TConfigRecord) - 1, sizeof(TConfigRecord) + 1}) {
    SCOPED_TRACE(size);
    ScratchDir dir;
    SetProgramDir(dir.str());
    const std::string cfg = dir / "VeskGen.cfg";
    const std::string kept = dir / "VeskGen (kept).cfg";
    const std::string bytes(size, '\x03');
    WriteBytes(kept, bytes);
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      Config.DieRoll = 3;
      CapturedMessages msgs;
      EXPECT_NE(StartupConfig(cfg), ConfigStartResult::Missing);
      ASSERT_EQ(msgs.shown.size(), 1u);
      EXPECT_EQ(msgs.shown[0].first, MessageKind::Warning);
      EXPECT_NE(msgs.shown[0].second.find("\"" + kept + "\""), std::string::npos)
          << msgs.shown[0].second;
      EXPECT_EQ(Config.DieRoll, 1);
      EXPECT_FALSE(std::filesystem::exists(cfg));
      EXPECT_EQ(ReadWholeFile(kept), bytes);
    }
    SaveConfig(cfg);  // the Options tab's Save
    CapturedMessages msgs;
    EXPECT_EQ(StartupConfig(cfg), ConfigStartResult::Loaded);
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_EQ(ReadWholeFile(kept), bytes);
  }
}

namespace {
// Writes a copy a failed save kept of the options (the defaults but for
// DieRoll 3); its bytes.
std::string WriteKeptOptions(const std::string& kept) {
  TConfigRecord options;
  SetDefaultConfig(options);
  options.DieRoll = 3;
  WriteBytes(kept, Bytes(options));
  return Bytes(options);
}
}  // namespace

// A kept copy whose read or check fails (a failing disk) is named with the
// system's reason, never as a file of another size, at every start while it
// fails; the defaults are used and nothing is written in its place. Nor is
// an older copy taken in its place: the one whose check fails may be the
// newest. Once it can be read, the newest copy is taken.
TEST_F(ConfigFile, AKeptCopyThatCannotBeReadOrCheckedIsNamedWithTheSystemsReason) {
  struct Case {
    const char* what;
    bool checkFails;  // else its read fails
    bool olderCopy;   // beside an older copy that can be read
  } cases[] = {{"its read fails", false, false},
               {"its read fails, beside an older copy", false, true},
               {"its check fails", true, false},
               {"its check fails, beside an older copy", true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScratchDir dir;
    SetProgramDir(dir.str());
    const std::string cfg = dir / "VeskGen.cfg";
    const std::string kept = dir / "VeskGen (kept).cfg";
    const std::string older = dir / "VeskGen (kept 2).cfg";
    const std::string bytes = WriteKeptOptions(kept);
    if (k.olderCopy) {
      TConfigRecord options;
      SetDefaultConfig(options);
      options.DieRoll = 2;
      WriteBytes(older, Bytes(options));
      std::filesystem::last_write_time(
          older, std::filesystem::last_write_time(kept) - std::chrono::minutes(5));
    }
    {
      std::optional<TReadFails> unreadable;
      std::optional<TStatFails> unchecked;
      if (k.checkFails)
        unchecked.emplace(kept);
      else
        unreadable.emplace(kept);
      for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Config.DieRoll = 3;
        CapturedMessages msgs;
        EXPECT_EQ(StartupConfig(cfg), ConfigStartResult::KeptNotUsed);
        ASSERT_EQ(msgs.shown.size(), 1u);
        const std::string& said = msgs.shown[0].second;
        EXPECT_EQ(msgs.shown[0].first, MessageKind::Warning);
        EXPECT_NE(said.find("\"" + kept + "\""), std::string::npos) << said;
        EXPECT_NE(said.find(std::generic_category().message(EIO)), std::string::npos) << said;
        EXPECT_EQ(said.find("bytes long"), std::string::npos) << said;
        EXPECT_EQ(said.find("\"" + older + "\""), std::string::npos) << said;
        EXPECT_EQ(Config.DieRoll, 1);
        EXPECT_FALSE(std::filesystem::exists(cfg));
      }
    }
    // It can be read again: the newest copy is taken.
    CapturedMessages msgs;
    EXPECT_EQ(StartupConfig(cfg), ConfigStartResult::Restored);
    EXPECT_EQ(Config.DieRoll, 3);
    EXPECT_EQ(ReadWholeFile(cfg), bytes);
    EXPECT_EQ(ReadWholeFile(kept), bytes);
  }
}

// An options file whose check fails (a failing disk, a folder that cannot
// be searched) is neither missing nor there: it is named with the system's
// reason, the defaults are used, and nothing is written in its name: no
// file of defaults, no kept copy taken in its place, no first run.
TEST_F(ConfigFile, AnOptionsFileThatCannotBeCheckedIsNamedAndNothingIsWritten) {
  for (const int error : {EIO, EACCES}) {
    SCOPED_TRACE(error);
    ScratchDir dir;
    SetProgramDir(dir.str());
    const std::string cfg = dir / "VeskGen.cfg";
    const std::string kept = dir / "VeskGen (kept).cfg";
    const std::string bytes = WriteKeptOptions(kept);
    Config.DieRoll = 2;
    CapturedMessages msgs;
    ConfigStartResult result;
    {
      const TStatFails failing(cfg, error);
      result = StartupConfig(cfg);
    }
    EXPECT_EQ(result, ConfigStartResult::Unreadable);
    ASSERT_EQ(msgs.shown.size(), 1u);
    const std::string& said = msgs.shown[0].second;
    EXPECT_NE(said.find("\"" + cfg + "\""), std::string::npos) << said;
    EXPECT_NE(said.find(std::generic_category().message(error)), std::string::npos) << said;
    EXPECT_EQ(Config.DieRoll, 1);
    EXPECT_FALSE(std::filesystem::exists(cfg));
    EXPECT_EQ(ReadWholeFile(kept), bytes);
  }
}
