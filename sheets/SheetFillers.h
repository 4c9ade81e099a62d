// The fillers: the current character written into the labels and pictures
// of the sheet forms by name. Plain functions over the record and a context;
// nothing here draws.
#pragma once
#include <array>
#include <string>

#include "model/CharacterRecord.h"
#include "platform/SheetCanvas.h"
#include "rules/Pagination.h"
#include "sheets/SheetForms.h"

// Where the fillers get pictures: the emblems by number and the character's
// own picture files.
class TSheetPictures {
 public:
  virtual ~TSheetPictures() = default;
  virtual TPictureRef GuildEmblem(int guild) = 0;
  virtual TPictureRef DeitySymbol(int deity) = 0;
  virtual TPictureRef ConvocationSymbol(int convocation) = 0;
  // Null when the file cannot be read as a picture.
  virtual TPictureRef LoadPicture(const std::string& path) = 0;
};

// Everything besides the record that the sheets show. Texts are
// Windows-1252.
struct TSheetContext {
  TSheetContext(const TCharacterRecord& character, TSheetPictures& pictures)
      : Character(character), Pictures(pictures) {}
  const TCharacterRecord& Character;
  TSheetPictures& Pictures;
  // The Generation tab's player name lock and edit (the cover's player).
  bool PlayerNameLock = false;
  std::string PlayerNameEdit;
  // The Background tab's text, lines broken by "\n" or "\r\n".
  std::string Background;
  // The folder (with its trailing "/") and name of the character's file;
  // both empty for a character never saved or opened.
  std::string FileFolder;
  std::string FileName;
  // The date-time printed on the profile.
  double Now = 0;
  // The option "Print Cover Page".
  bool PrintCover = false;
};

// "14 March 2026 09:05:07": day, the regional month name, year and time
// (empty for a value that is no date).
std::string SheetDateText(double dateTime);
// The background text as the sheet shows it: typed line breaks removed,
// each "//" a line break.
std::string SheetBackgroundText(const std::string& memo);
// The path of the character's picture k (1..3) when it has one, as the
// Pictures tab finds it (FindCharacterPicture); "" without a file or a
// picture.
std::string BackgroundPicturePath(const TSheetContext& context, int k);

// Gives an image an emblem fitted to its aspect ratio in the span from
// start (its height kept); no picture clears it and leaves its bounds.
void ShowFittedEmblem(TSheetComponent& image, TPictureRef picture, int start, int span);

// The row texts of the profile and combat sheets.
void AttributeText(const TCharacterRecord& c, int n, std::string& valueText, std::string& baseText);
struct TWeaponLine {
  std::string Name, Weight, Quality, AttackDefence, HandMode, Blunt, Edge, Point;
};
TWeaponLine WeaponLine(const TCharacterRecord& c, int slot);  // slot 1..17
struct TArmourLine {
  std::string Name, Material, Weight, Quality;
};
TArmourLine ArmourLine(const TCharacterRecord& c, int slot);  // slot 1..20
// The 18 coverage cells in the sheet's column order.
std::array<std::string, 18> ArmourCoverageMarks(const TCharacterRecord& c, int slot);
// The nine attribute rows of the profile from Endurance to Voice as an
// edition lays them out: label stem, caption and attribute (0: an empty
// row). Null for another edition.
struct TAttributeRow {
  const char* Stem;
  const char* Caption;
  int Attribute;
};
const TAttributeRow* ProfileAttributeRows(int edition);
// " (L)", " (L/C)", ... by spell number; "" outside the blocks.
std::string SpellSuffix(int spell);

// Cover, profile (without its skills), combat sheet (without its skills)
// and background sheet.
void FillProfileSheets(TSheetSet& sheets, const TSheetContext& context);
// Page 0 of the skills onto the profile and the combat sheet; every row of
// a group without entries is emptied.
void FillSkillSheets(TSheetSet& sheets, const TCharacterRecord& c, const spellarr& pages);
// Page pageIndex onto the extra skill sheet; an index outside the pages
// gives empty rows.
void FillExtraSkillSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                         const spellarr& pages);
// The church block and page 0 of the incantations; page pageIndex onto the
// extra priest sheet.
void FillPriestSheet(TSheetSet& sheets, const TSheetContext& context, const spellarr& pages);
void FillExtraPriestSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                          const spellarr& pages);
// The convocation block and page 0 of the spells; page pageIndex onto the
// extra Shek-Pvar sheet.
void FillSpellSheet(TSheetSet& sheets, const TSheetContext& context, const spellarr& pages);
void FillExtraSpellSheet(TSheetSet& sheets, const TCharacterRecord& c, int pageIndex,
                         const spellarr& pages);
