// Filling the cover, the character profile, the combat sheet and the
// background sheet.
#include <cmath>

#include "files/TextExport.h"
#include "platform/Emblems.h"
#include "files/FileNaming.h"
#include "model/DateTime.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "rules/ChurchOffices.h"
#include "rules/Convocations.h"
#include "rules/FamilyTables.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "rules/Weapons.h"
#include "sheets/SheetFillers.h"

namespace {
// std::nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

void FillCover(TSheetForm& s, const TSheetContext& ctx) {
  const TCharacterRecord& c = ctx.Character;
  s.SetText("Character", c.Name.str());
  // While PlayerNameLock is set, the cover shows the edited name in place of the one stored in the
  // record.
  s.SetText("Player", ctx.PlayerNameLock ? ctx.PlayerNameEdit : c.PlayerName.str());
}

void FillHeaderAndBirth(TSheetForm& s, const TSheetContext& ctx) {
  const TCharacterRecord& c = ctx.Character;
  s.SetText("PC", c.PlayerCharacter ? "PC" : "NPC");
  s.SetText("Player", c.PlayerName.str());
  s.SetText("CreatedLabel", "Created " + SheetDateText(c.Created));
  s.SetText("ModifiedLabel", "Modified " + SheetDateText(c.Modified));
  s.SetText("PrintedLabel", "Printed " + SheetDateText(ctx.Now));
  s.SetText("CharacterNameText", c.Name.str());
  s.SetText("Age", IntToText(c.Age));
  s.SetText("Species", RaceName(c.Race));
  s.SetText("Sex", SexName(c.Sex));
  s.SetText("Sexuality", SexualityName(c));
  std::string birthplace = BirthplaceName(c.Birthplace);
  // The detail is added in parentheses only when it is not empty.
  if (!c.BirthplaceDetail.str().empty()) birthplace += " (" + c.BirthplaceDetail.str() + ")";
  s.SetText("Birthplace", birthplace);
  // Both tables are looked up with their bounds checked: a code from a file
  // outside them shows nothing.
  s.SetText("Culture", CultureName(c.Culture));
  // The day and month are printed as numbers, followed by the month's name in parentheses.
  s.SetText("Birthdate", IntToText(c.BirthDay) + "/" + IntToText(c.BirthMonth) + " (" +
                             MonthName(c.BirthMonth) + ")");
  s.SetText("Sunsign", SunsignName(c.Sunsign, c.CuspSunsign));
  s.SetText("SunsignExp", ZodiacName(c.Sunsign, c.CuspSunsign));
  s.SetText("ParentOccupation", OccupationText(c, c.ParentOccupation, c.ParentConvocation,
                                               c.ParentLocale));
  s.SetText("CharStatus", SocialClassName(c.SocialClass, c.Culture));
  s.SetText("Occupation", OccupationText(c, c.Occupation, c.PrimaryConvocation, c.Locale));
}

void FillFamilyAndMedical(TSheetForm& s, const TCharacterRecord& c) {
  s.SetText("Birthstatus", BirthStatusName(c.BirthStatus));
  std::string offspring = SiblingRankName(c.Offspring) + " of " + IntToText(c.FamilySize);
  // Only race codes 4..8 get the batch wording after the sibling rank and family size.
  if (c.Race >= 4 && c.Race <= 8) offspring += " in this batch";
  s.SetText("Offspring", offspring);
  s.SetText("SiblingRank", SiblingListText(c.Siblings));
  s.SetText("Estrangement", EstrangementName(c.Estrangement));
  s.SetText("Clanhead", ClanheadName(c.Clanhead));
  for (int i = 1; i <= 5; ++i)
    s.SetText("Medical" + std::to_string(i), MedicalEntryText(c.MedicalTraits, i));
}

void FillAppearance(TSheetForm& s, const TCharacterRecord& c) {
  s.SetText("CHeight", HeightText(c.Height));
  s.SetText("Frame", FrameName(c.Frame));
  // The printed weight is Weight plus Obesity. With 150 and 20 the label reads "170 lbs (… kg)
  // [150+20 lbs (…+… kg)]"; with no obesity the bracket is left out.
  const int total = c.Weight + c.Obesity;
  std::string weight =
      IntToText(total) + " lbs (" + IntToText(PoundsToKilograms(total)) + " kg)";
  if (c.Obesity != 0)
    weight += " [" + IntToText(c.Weight) + "+" + IntToText(c.Obesity) + " lbs (" +
              IntToText(PoundsToKilograms(c.Weight)) + "+" +
              IntToText(PoundsToKilograms(c.Obesity)) + " kg)]";
  s.SetText("Weight", weight);
  s.SetText("Complexion", ComplexionName(c.Complexion));
  std::string hair = HairColourName(c.HairColor);
  if (c.HairColor2 != 0) hair += " & " + HairColourName(c.HairColor2);
  s.SetText("HairColour", hair);
  s.SetText("EyeColour", EyeColourName(c.EyeColor));
}

// The value label takes the stem itself and the roll-and-modifier text goes to stem + "Mod".
void AttributeRow(TSheetForm& s, const TCharacterRecord& c, const std::string& stem, int n) {
  std::string value, base;
  AttributeText(c, n, value, base);
  s.SetText(stem, value);
  s.SetText(stem + "Mod", base);
}

// The cast keeps only the low byte of the sum before it reaches the text lookups.
uint8_t Value(const TCharacterRecord& c, int n) {
  // The plain sum: a damaged record may hold one outside a signed byte.
  return static_cast<uint8_t>(AttributeSum(c, n));
}

// The label stems of the nine rows between STRENGTH and the personality.
constexpr const char* kEditionRowStems[9] = {"Endurance", "Dexterity", "Agility",
                                             "Speed",     "Eyesight",  "Hearing",
                                             "SmellTaste", "Touch",    "Voice"};

// Comeliness, strength, intelligence, aura and will have the same attribute numbers in every
// edition. The nine rows between them come from ProfileAttributeRows.
void FillAttributes(TSheetForm& s, const TCharacterRecord& c) {
  AttributeRow(s, c, "Comeliness", 1);
  s.SetText("ComelinessExp", ComelinessText(Value(c, 1)));
  AttributeRow(s, c, "Strength", 2);
  AttributeRow(s, c, "Intelligence", 12);
  // Player characters get the memory wording and text for attribute 12; other characters get
  // intelligence.
  if (c.PlayerCharacter) {
    s.SetText("IntLabel", "INT/MEMORY");
    s.SetText("IntelligenceExp", MemoryText(Value(c, 12)));
  } else {
    s.SetText("IntLabel", "INTELLIGENCE");
    s.SetText("IntelligenceExp", IntelligenceText(Value(c, 12)));
  }
  AttributeRow(s, c, "Aura", 13);
  AttributeRow(s, c, "Will", 14);

  // Another edition (only a file can hold one) has no layout of these rows:
  // they stay empty, as on a blank sheet, and never keep the texts of the
  // character printed before.
  const TAttributeRow* rows = ProfileAttributeRows(c.Edition);
  if (!rows) {
    for (const char* stem : kEditionRowStems)
      for (const char* suffix : {"Text", "", "Mod"}) s.SetText(std::string(stem) + suffix, "");
    s.SetText("SmellTasteExp", "");
    s.SetText("VoiceExp", "");
    return;
  }
  // Each row shows the edition's caption. A row with attribute 0 (the last two in edition 2) has
  // its caption written but its value and Mod cleared.
  for (int i = 0; i < 9; ++i) {
    const std::string stem = rows[i].Stem;
    s.SetText(stem + "Text", rows[i].Caption);
    if (rows[i].Attribute != 0) {
      AttributeRow(s, c, stem, rows[i].Attribute);
    } else {
      s.SetText(stem, "");
      s.SetText(stem + "Mod", "");
    }
  }
  // The voice text goes beside whichever row shows VOICE. That is SmellTaste in edition 2 and
  // Voice in edition 1, and the other label is cleared.
  const std::string voice = VoiceText(Value(c, 11));
  s.SetText("SmellTasteExp", c.Edition == 2 ? voice : "");
  s.SetText("VoiceExp", c.Edition == 1 ? voice : "");
}

void FillPersonality(TSheetForm& s, const TSheetContext& ctx) {
  const TCharacterRecord& c = ctx.Character;
  s.SetText("Morality", IntToText(c.Morality));
  s.SetText("MoralityExp", MoralityName(c.Morality));
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    s.SetText("Psyche" + n, PsycheTraitNameAt(c.PsycheTraits, i));
    // Sheet rows 1..5 read trait slots 0..4.
    s.SetText("Psyche" + n + "Exp", PsycheTraitNote(c.PsycheTraits[i - 1].Code));
    s.SetText("Psyche" + n + "Sev", SeverityWithValue(c.PsycheTraits[i - 1].Severity));
  }
  s.SetText("Deity", DeityName(c.Deity));
  const std::string circle = ChurchCircleName(c);
  // The "Not Available" that FillPriestSheet prints is left blank here.
  s.SetText("Circle", circle == "Not Available" ? "" : circle);
  s.SetText("Piety", IntToTextBlank(c.Piety));
  const int guild = GuildOfOccupation(c);
  ShowFittedEmblem(s.At("GuildImage"), ctx.Pictures.GuildEmblem(guild), kGuildImageStart,
                   kGuildImageSpan);
  s.SetText("GuildName", GuildName(guild));
}

void FillCombat(TSheetForm& s, const TCharacterRecord& c) {
  s.SetText("Mobility", IntToText(c.Mobility));
  s.SetText("Dodge", IntToText(c.Dodge));
  s.SetText("Initiative", IntToText(c.Initiative));
  s.SetText("FatigueRate", IntToText(c.FatigueRate));
  s.SetText("FPRecovery", IntToText(c.FPRecovery));
  s.SetText("Endurance", IntToText(c.Endurance));
  s.SetText("ArmourSize", IntToText(c.ArmourSize));
  s.SetText("ArmourFactor", "(" + FormatDecimal(c.ArmourSizeFactor, 1) + ")");
  // Only the value 1 prints "Yes"; any other value prints "No".
  s.SetText("Militiaduty", c.MilitiaDuty == 1 ? "Yes" : "No");

  for (int i = 1; i <= kWeaponSlots; ++i) {
    const TWeaponLine w = WeaponLine(c, i);
    const std::string n = std::to_string(i);
    s.SetText("weapon" + n, w.Name);
    s.SetText("weaponwgt" + n, w.Weight);
    s.SetText("weaponqu" + n, w.Quality);
    s.SetText("wad" + n, w.AttackDefence);
    s.SetText("hm" + n, w.HandMode);
    s.SetText("wb" + n, w.Blunt);
    s.SetText("we" + n, w.Edge);
    s.SetText("wp" + n, w.Point);
  }
  // The cell order must match the array of ArmourCoverageMarks, whose index k goes to cell
  // kCells[k].
  static const char* const kCells[18] = {"sk",  "fa",  "ne",  "sh", "ua", "el", "fo", "ha", "txf",
                                         "txb", "abf", "abb", "hp", "gr", "th", "kn", "ca", "ft"};
  for (int i = 1; i <= kArmourSlots; ++i) {
    const TArmourLine a = ArmourLine(c, i);
    const std::string n = std::to_string(i);
    s.SetText("Armour" + n, a.Name);
    s.SetText("Material" + n, a.Material);
    s.SetText("Armourweight" + n, a.Weight);
    s.SetText("Armourquality" + n, a.Quality);
    const auto marks = ArmourCoverageMarks(c, i);
    for (int k = 0; k < 18; ++k) s.SetText(kCells[k] + n, marks[k]);
  }
  // Rows of the analysis and the protection location each shows.
  static const std::pair<const char*, int> kAnalysis[18] = {
      {"Skull", 0},        {"Face", 1},        {"Neck", 2},         {"Shoulders", 3},
      {"Upperarm", 4},     {"Elbows", 5},      {"Forearms", 6},     {"Hands", 7},
      {"ThoraxFront", 8},  {"AbdomenFront", 8}, {"ThoraxBack", 9},  {"AbdomenBack", 9},
      {"Hips", 10},        {"Groin", 11},      {"Thighs", 12},      {"Knees", 13},
      {"Calves", 14},      {"Feet", 15}};
  for (const auto& [stem, location] : kAnalysis) {
    const TLocationProtection& p = c.Protection[location];
    const std::string row = stem;
    s.SetText(row + "B", IntToTextBlank(p.Blunt));
    s.SetText(row + "E", IntToTextBlank(p.Edge));
    s.SetText(row + "P", IntToTextBlank(p.Point));
    s.SetText(row + "F", IntToTextBlank(p.Fire));
  }
  s.SetText("WeaponWeight", FormatDecimal(c.WeaponWeight, 1) + " lbs");
  s.SetText("ArmourWeight", FormatDecimal(c.ArmourWeight, 1) + " lbs");
  for (int i = 1; i <= kOtherEquipment; ++i) {
    const TOtherEquipment& e = c.OtherWeight[i - 1];
    const std::string n = std::to_string(i);
    s.SetText("OtherWeightName" + n, e.Name.str());
    // A weight of 0 leaves the label blank rather than "0.0 lbs".
    s.SetText("OtherWeight" + n, e.Weight == 0 ? "" : FormatDecimal(e.Weight, 1) + " lbs");
  }
  s.SetText("TLOAD", FormatDecimal(c.Load, 1) + " lbs");
  s.SetText("Encumberance", IntToText(c.Encumbrance));
}

void FillBackground(TSheetForm& s, const TSheetContext& ctx) {
  s.SetText("BackgroundLabel", SheetBackgroundText(ctx.Background));
  for (int k = 1; k <= 3; ++k) {
    TSheetComponent& image = s.At("Image" + std::to_string(k));
    const std::string path = BackgroundPicturePath(ctx, k);
    // The picture is dropped first, so a box without a path does not keep the picture of the
    // character printed before.
    image.Picture.reset();
    if (path.empty()) continue;
    const int boxLeft = kBackgroundBoxLefts[k - 1];
    // The box is reset to its full square on each call before any fitting, because the fit below
    // changes it.
    image.Left = boxLeft;
    image.Top = kBackgroundBoxTop;
    image.Width = image.Height = kBackgroundBoxSize;
    // A picture that cannot be read leaves its box empty; the sheet prints
    // without it.
    image.Picture = ctx.Pictures.LoadPicture(path);
    if (!image.Picture || image.Picture->Width() <= 0 || image.Picture->Height() <= 0) {
      image.Picture.reset();
      continue;
    }
    const double w = image.Picture->Width(), h = image.Picture->Height();
    // The picture keeps its aspect inside the square and is centred on its short side. With a box
    // of 100, a 200×100 picture gets height 100 / 2 = 50 and top + 25. A 100×200 picture gets
    // width 50 and left + 25. A square one fills the box.
    if (h < w) {
      image.Height = Round(kBackgroundBoxSize / (w / h));
      image.Top = kBackgroundBoxTop + Round((kBackgroundBoxSize - image.Height) / 2.0);
    } else {
      image.Width = Round(kBackgroundBoxSize / (h / w));
      image.Left = boxLeft + Round((kBackgroundBoxSize - image.Width) / 2.0);
    }
  }
}
}  // namespace

// The picture is set even when it is null. Only Left and Width move, and when FitImageToPicture
// gives no fit they keep their earlier values.
void ShowFittedEmblem(TSheetComponent& image, TPictureRef picture, int start, int span) {
  image.Picture = std::move(picture);
  if (!image.Picture) return;
  const auto fit = FitImageToPicture(start, span, image.Height, image.Picture->Width(),
                                     image.Picture->Height());
  if (!fit) return;
  image.Left = fit->Left;
  image.Width = fit->Width;
}

std::string SheetDateText(double dateTime) {
  if (!IsValidDateTime(dateTime)) return "";
  const TDateParts p = DecodeDateTime(dateTime);
  // The separator and the month names come from the regional settings, so the same date can print
  // differently on another machine.
  const std::string sep(1, RegionalSettings.TimeSeparator);
  std::string year = std::to_string(p.Year);
  while (year.size() < 4) year = "0" + year;
  // (Month + 11) % 12 maps months 1..12 to indexes 0..11: January gives 0 and December gives 11.
  return IntToTwoDigits(p.Day) + " " +
         RegionalSettings.LongMonthNames[static_cast<std::size_t>((p.Month + 11) % 12)] + " " +
         year + " " + IntToTwoDigits(p.Hour) + sep + IntToTwoDigits(p.Minute) + sep +
         IntToTwoDigits(p.Second);
}

std::string SheetBackgroundText(const std::string& memo) {
  // First the memo's own line breaks vanish (the label's word wrap flows
  // the text), then every "//" of what is left becomes a line break: a "/"
  // at the end of one typed line and another at the start of the next make
  // a break too.
  std::string joined;
  joined.reserve(memo.size());
  for (std::size_t i = 0; i < memo.size(); ++i) {
    // A "\r\n" pair is skipped as a whole, and a lone "\n" too. A lone "\r" is kept.
    if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n')
      ++i;
    else if (memo[i] != '\n')
      joined += memo[i];
  }
  std::string text;
  text.reserve(joined.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    // Pairs are taken left to right, so "///" gives one break followed by a "/", and
    // "end/\r\n/start" ends as "end\r\nstart".
    if (joined[i] == '/' && i + 1 < joined.size() && joined[i + 1] == '/') {
      text += "\r\n";
      ++i;
    } else {
      text += joined[i];
    }
  }
  return text;
}

std::string BackgroundPicturePath(const TSheetContext& context, int k) {
  // A character without a file has no pictures: a relative name would be
  // looked for in whatever folder the process stands in.
  if (context.FileName.empty()) return "";
  return FindCharacterPicture(context.FileFolder + context.FileName, k);
}

void AttributeText(const TCharacterRecord& c, int n, std::string& valueText,
                   std::string& baseText) {
  const TAttribute& a = c.Attribute(n);
  valueText = IntToText(AttributeSum(c, n));
  // A modifier of 0 leaves the base label empty. Roll 12 with modifier 3 gives "(12+3)", and the
  // "+" is added only for a positive modifier.
  if (a.Modifier == 0)
    baseText.clear();
  else
    baseText = "(" + IntToText(a.Roll) + (a.Modifier > 0 ? "+" : "") + IntToText(a.Modifier) + ")";
}

TWeaponLine WeaponLine(const TCharacterRecord& c, int slot) {
  check_range(slot, 1, kWeaponSlots, "weapon slot");
  const TWeaponSlot& w = c.Weapons[slot - 1];
  // A weapon code of 255 is an empty slot, and every text of its line stays empty.
  if (w.Weapon == 255) return {};
  TWeaponLine line;
  line.Name = GetField(WeaponName(w.Weapon), 1, ';');
  line.Weight = FormatDecimal(w.Weight, 1);
  line.Quality = IntToText(w.Quality);
  // "n/a" appears only when attack and defence are both -1. Otherwise the two are printed as
  // "attack/defence".
  line.AttackDefence = w.Attack == -1 && w.Defence == -1
                           ? "n/a"
                           : IntToText(w.Attack) + "/" + IntToText(w.Defence);
  line.HandMode = WeaponValueText(w.HandMode, true);
  line.Blunt = WeaponValueText(w.Blunt, false);
  line.Edge = WeaponValueText(w.Edge, false);
  line.Point = WeaponValueText(w.Point, false);
  return line;
}

TArmourLine ArmourLine(const TCharacterRecord& c, int slot) {
  check_range(slot, 1, kArmourSlots, "armour slot");
  const TArmourSlot& a = c.Armour[slot - 1];
  if (a.Piece == 255) return {};
  TArmourLine line;
  line.Name = GetField(ArmourPieceName(a.Piece), 1, ';');
  // Each entry is the last piece code of its material, and the first bound at or above the piece
  // wins. Piece 30 reaches 33 and prints "Kurbul". Piece 0, or one past 63, keeps "Error".
  static const std::pair<int, const char*> kMaterials[] = {
      {7, "Cloth"}, {13, "Quilt"}, {24, "Leather"}, {33, "Kurbul"},
      {41, "Ring"}, {47, "Mail"},  {52, "Scale"},   {63, "Plate"}};
  line.Material = "Error";
  if (a.Piece >= 1)
    for (const auto& [last, name] : kMaterials)
      if (a.Piece <= last) {
        line.Material = name;
        break;
      }
  line.Weight = FormatDecimal(a.Weight, 1);
  line.Quality = IntToText(a.Quality);
  return line;
}

std::array<std::string, 18> ArmourCoverageMarks(const TCharacterRecord& c, int slot) {
  check_range(slot, 1, kArmourSlots, "armour slot");
  const TArmourSlot& a = c.Armour[slot - 1];
  // An empty slot (255) counts as no coverage, so its row is left blank whatever its Coverage
  // holds.
  const uint16_t coverage = a.Piece == 255 ? 0 : a.Coverage;
  // A covered cell holds one "X".
  auto mark = [&](int b) { return std::string((coverage >> b) & 1, 'X'); };
  std::array<std::string, 18> cells;
  // sk fa ne sh ua el fo ha: bits 15..8; hp gr th kn ca ft: bits 5..0.
  for (int i = 0; i < 8; ++i) cells[i] = mark(15 - i);
  for (int i = 0; i < 6; ++i) cells[12 + i] = mark(5 - i);
  // One bit marks both torso cells of a side. Coverage 0x8080 sets bit 15, giving "sk", and bit 7,
  // giving "txf" and "abf".
  cells[8] = cells[10] = mark(7);  // txf, abf: the front of the torso
  cells[9] = cells[11] = mark(6);  // txb, abb: its back
  return cells;
}

// The cover goes on Sheet1, the profile blocks on Sheet2, combat on Sheet3 and the background on
// Sheet10.
void FillProfileSheets(TSheetSet& sheets, const TSheetContext& context) {
  const TCharacterRecord& c = context.Character;
  FillCover(sheets.Sheet1, context);
  FillHeaderAndBirth(sheets.Sheet2, context);
  FillFamilyAndMedical(sheets.Sheet2, c);
  FillAppearance(sheets.Sheet2, c);
  FillAttributes(sheets.Sheet2, c);
  FillPersonality(sheets.Sheet2, context);
  FillCombat(sheets.Sheet3, c);
  FillBackground(sheets.Sheet10, context);
}

const TAttributeRow* ProfileAttributeRows(int edition) {
  static const TAttributeRow kFirst[9] = {
      {"Endurance", "ENDURANCE", 3}, {"Dexterity", "DEXTERITY", 4},     {"Agility", "AGILITY", 5},
      {"Speed", "SPEED", 6},         {"Eyesight", "EYESIGHT", 7},       {"Hearing", "HEARING", 8},
      {"SmellTaste", "SMELL/TASTE", 9}, {"Touch", "TOUCH", 10},         {"Voice", "VOICE", 11}};
  // Edition 2 shifts captions and attributes up one row on the fixed stems. Row "Speed" shows
  // EYESIGHT from attribute 7, and rows "Touch" and "Voice" carry neither.
  static const TAttributeRow kSecond[9] = {
      {"Endurance", "STAMINA", 3},  {"Dexterity", "DEXTERITY", 4},  {"Agility", "AGILITY", 5},
      {"Speed", "EYESIGHT", 7},     {"Eyesight", "HEARING", 8},     {"Hearing", "SMELL/TASTE", 9},
      {"SmellTaste", "VOICE", 11},  {"Touch", "", 0},               {"Voice", "", 0}};
  if (edition == 1) return kFirst;
  if (edition == 2) return kSecond;
  // Any other edition gives null, and FillAttributes then blanks all nine rows.
  return nullptr;
}
