/*
 * Builds, checks, saves and loads the options record, which the file holds as the raw bytes of one
 * TConfigRecord, and decides at start-up what the global Config holds. SetDefaultConfig fills a
 * record with defaults. ValidateConfig resets every out-of-range field from a freshly defaulted
 * record and returns the field names, which FieldList turns into Options tab captions for the
 * warnings. StartupConfig checks the file's state and, if the file is missing, looks for a copy
 * kept by a failed save. It writes defaults for a missing or wrong-sized file, and reads,
 * validates and reports on a file of the right size. Config is the shared state that these
 * functions write, and ShowMessage reports every outcome except a plain load or a first run.
 */
#include "files/Config.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "files/AddonFile.h"
#include "model/Cp1252.h"
#include "files/AtomicSave.h"
#include "files/FileErrors.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/Messages.h"

// The name is appended directly to GetProgramDir's result, so any separator comes from that
// result.
std::string ConfigFileName() { return GetProgramDir() + "VeskGen.cfg"; }

// Only the program folder is converted to Windows-1252; sub is appended unchanged.
std::string DefaultStoredFolder(const char* sub) { return Utf8ToCp1252(GetProgramDir()) + sub; }

void SetDefaultConfig(TConfigRecord& rec) {
  // Zeroing every byte first, padding included, fixes the whole image SaveConfig writes; any field
  // not named below stays 0.
  std::memset(&rec, 0, sizeof rec);
  rec.DieRoll = 1;
  rec.AuraThreshold = 12;
  rec.NPCPsionics = 1;
  rec.SecondEdPsionics = 1;
  rec.FemaleRestrict = 0;
  rec.ExtendedOcc = 1;
  rec.PlayerLow = 1;
  rec.PlayerHigh = 6;
  rec.ParentLow = 1;
  rec.ParentHigh = 6;
  rec.optAlcoholism = rec.optDeformedpart = rec.optDrugaddiction = rec.optGeneticthrowback = 1;
  rec.optHemophilia = rec.optLycanthropy = rec.optOrgandefect = 1;
  rec.IncEstrangement = 1;
  rec.AllowSexuality = 0;
  rec.Militia = 3;
  rec.FemaleMilitia = 0;
  rec.AdjustBestFit = 1;
  rec.RandomizeBestFit = 1;
  rec.EyeOfKemdal = 0;
  rec.GateOfKemdal = 0;
  rec.SpellLevel = 7;
  rec.ConvocationSB = 1;
  rec.BasicSkills = 1;
  rec.RandomWeaponQuality = 1;
  rec.RandomArmourQuality = 1;
  // The folders keep the program folder's spelling: this file system is
  // case-sensitive. The record holds them in Windows-1252; a program folder
  // it cannot hold is stored with "?" in place of those letters, which the
  // window takes for the default folder (DefaultFolderPath).
  rec.SavePath.set(DefaultStoredFolder(kSingleFolder));
  rec.SaveCatalogStructure = 0;
  rec.MultiPath.set(DefaultStoredFolder(kMultiFolder));
  rec.ButtonBar = 1;
  rec.ScrollSpeed = 1;
  rec.PrintCoverSingle = 1;
  rec.PictureFont.set("Arial");
  rec.AddonName.set("Addon.add");
}

void SetDefaultConfig() { SetDefaultConfig(Config); }

void SaveConfig(const std::string& fileName, const TConfigRecord& rec) {
  // The file's contents are the record's bytes exactly, so its length is sizeof rec.
  WriteFileAtomic(fileName, std::string(reinterpret_cast<const char*>(&rec), sizeof rec));
}

void SaveConfig(const std::string& fileName) { SaveConfig(fileName, Config); }

void LoadConfig(const std::string& fileName, TConfigRecord& rec) {
  std::string data = ReadWholeFile(fileName);
  if (data.size() < sizeof(TConfigRecord))
    throw std::runtime_error("Read beyond end of file \"" + fileName + "\"");
  // A longer file is accepted and only its first record's bytes are taken; no ValidateConfig runs
  // here, so out-of-range values are loaded as they are.
  std::memcpy(&rec, data.data(), sizeof rec);
}

void LoadConfig(const std::string& fileName) {
  // The record is read into a local first, so Config keeps its previous values when LoadConfig
  // throws.
  TConfigRecord rec;
  LoadConfig(fileName, rec);
  Config = rec;
}

namespace {
// A flag byte passes only as 0 or 1; any other byte counts as faulty.
bool IsFlag(uint8_t v) { return v <= 1; }

// A folder usable here: absolute, "/" separated, within its capacity.
bool IsUsableFolder(const ShortString<255>& s) {
  // Requires a non-empty absolute path that starts with '/' and contains no backslash and no NUL
  // byte.
  std::string_view v = s.view();
  return !v.empty() && v[0] == '/' && v.find('\\') == std::string_view::npos &&
         v.find('\0') == std::string_view::npos;
}

}  // namespace

std::vector<std::string> ValidateConfig(TConfigRecord& rec) {
  // Taking defaults from a fresh record gives each reset field exactly the value SetDefaultConfig
  // would give it.
  TConfigRecord def;
  SetDefaultConfig(def);
  std::vector<std::string> bad;
  // Each failed check resets one field and appends its name, so the order of the checks is the
  // order of the names in the warning.
  auto check = [&](bool ok, const char* name, auto& field, const auto& deflt) {
    if (!ok) {
      field = deflt;
      bad.emplace_back(name);
    }
  };
// #f turns the member name into the reported name, which is what ConfigFieldLabel matches against.
#define VESK_FLAG(f) check(IsFlag(rec.f), #f, rec.f, def.f)
  check(rec.DieRoll >= 1 && rec.DieRoll <= 3, "DieRoll", rec.DieRoll, def.DieRoll);
  // Only an upper bound is checked here.
  check(rec.AuraThreshold <= 18, "AuraThreshold", rec.AuraThreshold, def.AuraThreshold);
  VESK_FLAG(NPCPsionics);
  VESK_FLAG(SecondEdPsionics);
  VESK_FLAG(FemaleRestrict);
  VESK_FLAG(ExtendedOcc);
  // The pair is checked and reset together: PlayerLow 5 with PlayerHigh 2 passes each range alone
  // but fails the order test, becomes 1 and 6, and is reported under one combined name.
  bool playerOk = rec.PlayerLow >= 1 && rec.PlayerLow <= 6 && rec.PlayerHigh >= 1 &&
                  rec.PlayerHigh <= 6 && rec.PlayerLow <= rec.PlayerHigh;
  if (!playerOk) {
    rec.PlayerLow = def.PlayerLow;
    rec.PlayerHigh = def.PlayerHigh;
    bad.emplace_back("PlayerLow/PlayerHigh");
  }
  bool parentOk = rec.ParentLow >= 1 && rec.ParentLow <= 6 && rec.ParentHigh >= 1 &&
                  rec.ParentHigh <= 6 && rec.ParentLow <= rec.ParentHigh;
  if (!parentOk) {
    rec.ParentLow = def.ParentLow;
    rec.ParentHigh = def.ParentHigh;
    bad.emplace_back("ParentLow/ParentHigh");
  }
  VESK_FLAG(optAlcoholism);
  VESK_FLAG(optDeformedpart);
  VESK_FLAG(optDrugaddiction);
  VESK_FLAG(optGeneticthrowback);
  VESK_FLAG(optHemophilia);
  VESK_FLAG(optLycanthropy);
  VESK_FLAG(optOrgandefect);
  VESK_FLAG(IncEstrangement);
  VESK_FLAG(AllowSexuality);
  check(rec.Militia >= 1 && rec.Militia <= 3, "Militia", rec.Militia, def.Militia);
  VESK_FLAG(FemaleMilitia);
  VESK_FLAG(AdjustBestFit);
  VESK_FLAG(RandomizeBestFit);
  VESK_FLAG(EyeOfKemdal);
  VESK_FLAG(GateOfKemdal);
  check(rec.SpellLevel >= 1 && rec.SpellLevel <= 8, "SpellLevel", rec.SpellLevel, def.SpellLevel);
  VESK_FLAG(ConvocationSB);
  VESK_FLAG(BasicSkills);
  VESK_FLAG(RandomWeaponQuality);
  VESK_FLAG(RandomArmourQuality);
  check(IsUsableFolder(rec.SavePath), "SavePath", rec.SavePath, def.SavePath);
  VESK_FLAG(SaveCatalogStructure);
  check(IsUsableFolder(rec.MultiPath), "MultiPath", rec.MultiPath, def.MultiPath);
  VESK_FLAG(ButtonBar);
  check(rec.ScrollSpeed >= 1 && rec.ScrollSpeed <= 4, "ScrollSpeed", rec.ScrollSpeed,
        def.ScrollSpeed);
  VESK_FLAG(PrintCoverSingle);
  // An empty font name fails as well as one longer than 30 bytes.
  check(rec.PictureFont.len <= 30 && rec.PictureFont.len > 0, "PictureFont", rec.PictureFont,
        def.PictureFont);
  check(IsBareAddonName(rec.AddonName.view()), "AddonName", rec.AddonName, def.AddonName);
#undef VESK_FLAG
  // An empty result means rec was not changed.
  return bad;
}

std::string ConfigFieldLabel(const std::string& field) {
  static const std::pair<const char*, const char*> kLabels[] = {
      {"DieRoll", "Die Roll"},
      {"AuraThreshold", "Aura Threshold"},
      {"NPCPsionics", "NPC Psionics"},
      {"SecondEdPsionics", "Use 2nd Ed. Psionics"},
      {"FemaleRestrict", "Restrict certain occupations for females"},
      {"ExtendedOcc", "Allow extended occupations"},
      {"PlayerLow/PlayerHigh", "Player Lowest Class and Player Highest Class"},
      {"ParentLow/ParentHigh", "Parent Lowest Class and Parent Highest Class"},
      {"optAlcoholism", "Allow Alcoholism"},
      {"optDeformedpart", "Allow Deformed/Missing part"},
      {"optDrugaddiction", "Allow Drug Addiction"},
      {"optGeneticthrowback", "Allow Genetic Throwback"},
      {"optHemophilia", "Allow Hemophilia (bleeder)"},
      {"optLycanthropy", "Allow Lycanthropy (werewolf)"},
      {"optOrgandefect", "Allow Organ Defect"},
      {"IncEstrangement", "Increase Estrangement if siblings are dead"},
      {"AllowSexuality", "Allow Sexuality"},
      {"Militia", "Militia Duty"},
      {"FemaleMilitia", "Allow Militia Duty for females"},
      {"AdjustBestFit", "Adjust stats to best fit"},
      {"RandomizeBestFit", "Randomize best fit"},
      {"EyeOfKemdal", "Allow Eye of Kemdal"},
      {"GateOfKemdal", "Allow Gate of Kemdal"},
      {"SpellLevel", "Highest allowed level"},
      {"ConvocationSB", "Use Convocational SB Modifier(1st Ed)"},
      {"BasicSkills", "Basic Skills for all characters"},
      {"RandomWeaponQuality", "Randomize Weapon Quality"},
      {"RandomArmourQuality", "Randomize Armour Quality"},
      {"SavePath", "Single Char Path"},
      {"SaveCatalogStructure", "Use Catalog Structure for Single"},
      {"MultiPath", "Multi Char Path"},
      {"ButtonBar", "Button Bar"},
      {"ScrollSpeed", "Mouse Scrollspeed"},
      {"PrintCoverSingle", "Print Cover Page"},
      {"PictureFont", "Picture Font"},
      {"AddonName", "Addon File"}};
  // Linear search by exact name; a name not in the table comes back unquoted and unchanged, while
  // "DieRoll" gives "Die Roll" in quotes.
  for (const auto& [name, label] : kLabels)
    if (field == name) return std::string("\"") + label + "\"";
  return field;
}

namespace {

// The list of the fields ValidateConfig put defaults into, for a message.
std::string FieldList(const std::vector<std::string>& fields) {
  std::string list;
  // For {"DieRoll", "Militia"} this gives both quoted captions separated by ", ".
  for (const auto& field : fields) list += (list.empty() ? "" : ", ") + ConfigFieldLabel(field);
  return list;
}

// A start without an options file beside the copy a failed save kept of
// it: the options the user saved last. A copy that holds one record is
// taken and saved as the options file; one that does not, or cannot be
// checked (failure: the system's reason) or read, leaves the defaults in
// use and no options file written, so the next start names it again. The
// copy is only read.
ConfigStartResult StartFromKeptCopy(const std::string& fileName, const std::string& kept,
                                    const std::string& failure) {
  // Only the bare file name is used in the message text; fileName keeps the full path for writing.
  const std::string name = std::filesystem::path(fileName).filename().string();
  std::string text = "The options file \"" + fileName + "\" is missing, but \"" + kept +
                     "\" is the copy a save that failed kept of it.\n";
  std::string data;
  std::string reason = failure;
  std::string fault;
  // A non-empty failure means NewestKeptCopy could not check the copy, so the copy is not read at
  // all.
  if (reason.empty()) {
    try {
      // Asking for one byte more than a record separates an exact copy from a longer one, which
      // comes back with kConfigRecordSize + 1 bytes and is rejected.
      data = ReadFileHead(kept, kConfigRecordSize + 1);
      if (data.size() != kConfigRecordSize)
        fault = "It cannot be used: it is not " + std::to_string(kConfigRecordSize) + " bytes long.";
    } catch (const TReadError& e) {
      reason = e.Reason();
    }
  }
  // A read or check failure takes precedence over a size fault in the message.
  if (!reason.empty()) fault = "It cannot be read: " + reason + ".";
  if (!fault.empty()) {
    // No options file is written on this path, so the next start finds the missing file and the
    // copy again.
    SetDefaultConfig(Config);
    ShowMessage(MessageKind::Warning,
                text + fault + "\nDefault options are used, and \"" + kept +
                    "\" is left as it is. Save the options on the Options tab to make a new "
                    "options file.");
    return ConfigStartResult::KeptNotUsed;
  }
  TConfigRecord rec;
  // The record goes to a local first and then to Config, and validation repairs only Config.
  std::memcpy(&rec, data.data(), sizeof rec);
  Config = rec;
  auto bad = ValidateConfig(Config);
  text += "Its options are used";
  bool saved = false;
  try {
    // The copy's original bytes are written rather than the repaired Config, so any field
    // ValidateConfig reset is still faulty in the file; this is why the message asks the user to
    // save.
    WriteFileAtomic(fileName, data);
    saved = true;
    text += " and saved as \"" + name + "\"; \"" + kept + "\" is left as it is.";
  } catch (const std::exception& e) {
    text += ", but they could not be saved as \"" + name + "\":\n" + e.what() + "\n\"" + kept +
            "\" is left as it is; rename it to \"" + name + "\" to keep these options.";
  }
  if (!bad.empty())
    text += "\nDefault values are used for: " + FieldList(bad) +
            ".\nSave the options on the Options tab to keep these values.";
  // Removing the options file would only bring the copy back.
  if (saved)
    text += "\nTo start from the default options instead, press \"Reset\" and then \"Save\" on "
            "the Options tab.";
  // All outcomes of this path are reported in one warning.
  ShowMessage(MessageKind::Warning, text);
  return ConfigStartResult::Restored;
}

// An options file there but not read: the defaults are used, and the file
// is left as it is.
ConfigStartResult UnreadableConfig(const std::string& fileName, const std::string& reason) {
  // Nothing is saved here, so the file that could not be read keeps its bytes.
  SetDefaultConfig(Config);
  ShowMessage(MessageKind::Warning, "Config file \"" + fileName + "\" cannot be read: " + reason +
                                        ".\nDefault options are used and the file is left as it "
                                        "is.");
  return ConfigStartResult::Unreadable;
}

}  // namespace

ConfigStartResult StartupConfig(const std::string& fileName) {
  // A file whose check fails is neither missing nor there: nothing is
  // written in its place, and no kept copy is taken for it.
  bool missing = false;
  try {
    // FileIsMissing throws TReadError when the check itself fails; that case goes to
    // UnreadableConfig, not the missing-file path.
    missing = FileIsMissing(fileName);
  } catch (const TReadError& e) {
    return UnreadableConfig(fileName, e.Reason());
  }
  if (missing) {
    std::string kept;
    std::string failure;
    try {
      // When the check of a copy fails, e.Path() still names it, and the reason goes to
      // StartFromKeptCopy to report instead of reading.
      kept = NewestKeptCopy(fileName);
    } catch (const TReadError& e) {
      kept = e.Path();
      failure = e.Reason();
    }
    // An empty kept with no error means no copy exists, so this is a first run.
    if (!kept.empty()) return StartFromKeptCopy(fileName, kept, failure);
    SetDefaultConfig(Config);
    // Any exception from SaveConfig is not caught here and reaches the caller.
    SaveConfig(fileName, Config);
    return ConfigStartResult::Missing;
  }
  // One byte more than a record tells a longer file.
  std::string data;
  try {
    // A longer file comes back with kConfigRecordSize + 1 bytes, so the size test below catches
    // both shorter and longer files.
    data = ReadFileHead(fileName, kConfigRecordSize + 1);
  } catch (const TReadError& e) {
    return UnreadableConfig(fileName, e.Reason());
  }
  // A file of the wrong size is overwritten with defaults, unlike an unreadable file, which is
  // left alone.
  if (data.size() != kConfigRecordSize) {
    ShowMessage(MessageKind::Warning, "Error in Config file!\nGenerating new!");
    SetDefaultConfig(Config);
    SaveConfig(fileName, Config);
    return ConfigStartResult::WrongSize;
  }
  // Repairs made by ValidateConfig stay in memory; on Repaired the file keeps its faulty bytes
  // until the user saves.
  std::memcpy(&Config, data.data(), sizeof Config);
  auto bad = ValidateConfig(Config);
  if (!bad.empty()) {
    ShowMessage(MessageKind::Warning,
                "Error in Config file!\nDefault values are used for: " + FieldList(bad) +
                    ".\nSave the options on the Options tab to keep these values.");
    return ConfigStartResult::Repaired;
  }
  return ConfigStartResult::Loaded;
}
