/*
 * Builds the plain-text character sheet and the value texts that the XML export shares with it.
 * CharacterTextLines copies the record and runs the section builders in sheet order, each
 * appending to one vector of lines. Each line that holds a control character then goes through
 * PlainLine. ExportCharacterText joins the lines with CR LF and hands the text to WriteFileAtomic.
 * Rows are laid out in fixed widths through PadOrCut, and Label gives a 20-column label field.
 * SplitPair sets the global FieldSeparator before each use of GetField.
 */
#include "files/TextExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "model/DateTime.h"
#include "rules/FamilyTables.h"
#include "files/AtomicSave.h"
#include "rules/FormulaExpansion.h"
#include "rules/FixedTexts.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "model/Regional.h"
#include "model/TextUtils.h"
#include "rules/Weapons.h"
#include "rules/ChurchOffices.h"
#include "rules/Convocations.h"
#include "rules/Incantations.h"
#include "rules/Languages.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {

using Lines = std::vector<std::string>;

// The occupation number after which OccupationText names the character's convocation.
constexpr int kShekPvarMage = 36;

// The label is padded or cut to 20 columns and the value follows without a blank, so every value
// starts in column 21.
std::string Label(const std::string& label, const std::string& value) {
  return PadOrCut(label, 20) + value;
}
// The priest section puts one blank between label and value.
std::string SpacedLabel(const std::string& label, const std::string& value) {
  return PadOrCut(label, 20) + " " + value;
}
// Right-aligned in width, never cut.
std::string Right(long long v, std::size_t width) {
  // Right(5, 3) gives "  5". Right(1234, 2) gives "1234": a text wider than width is kept whole
  // rather than cut.
  std::string text = IntToText(v);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A word looked up by an attribute's value; values outside a byte have none.
template <typename Lookup>
std::string WordOf(int value, Lookup lookup) {
  // The range is checked before the cast, so -1 or 300 give an empty word instead of wrapping to
  // byte 255 or 44 and picking a wrong word.
  return value >= 0 && value <= 255 ? lookup(static_cast<uint8_t>(value)) : std::string();
}

void ProgramData(const TCharacterRecord& c, Lines& out) {
  out.push_back(Label("Generated version", IntToText(c.GeneratedVersion[0]) + "." +
                                               IntToText(c.GeneratedVersion[1]) + "." +
                                               IntToText(c.GeneratedVersion[2]) + "." +
                                               IntToText(c.GeneratedVersion[3])));
  out.push_back(Label("Creation Date", DateTimeText(c.Created)));
  out.push_back(Label("Modified Date", DateTimeText(c.Modified)));
  out.push_back(Label("Edition", IntToText(c.Edition)));
  out.push_back(Label("Spell Edition", IntToText(c.SpellEdition)));
  out.push_back(Label("Convocational SB", BoolText(c.ConvocationalSB)));
  out.push_back(Label("Player Character", BoolText(c.PlayerCharacter)));
  out.push_back(Label("Player Name", c.PlayerName.str()));
  // The Addon File label is padded to 255 columns, not Label's 20, so its value starts far to the
  // right of all other values.
  out.push_back(PadOrCut("Addon File", 255) + c.AddonFile.str());
  out.emplace_back();
}

void BirthAndFamily(const TCharacterRecord& c, Lines& out) {
  out.push_back(Label("Name", c.Name.str()));
  out.push_back(Label("Age", IntToText(c.Age)));
  out.push_back(Label("Race", RaceName(c.Race)));
  out.push_back(Label("Sex", SexName(c.Sex)));
  out.push_back(Label("Sexuality", SexualityName(c)));
  out.push_back(Label("Nation", NationName(c.Nation)));
  out.push_back(Label("Birthplace", BirthplaceName(c.Birthplace)));
  out.push_back(Label("Culture", CultureNames[c.Culture]));
  out.push_back(Label("Primary Language", SkillName(c.PrimaryLanguage) + " (" +
                                              FluencyName(c, c.PrimaryLanguage) + ")"));
  // Day, then month number, then the month's name, e.g. 5 and 3 give "5/3 (" plus MonthNames[3]
  // and ")".
  out.push_back(Label("Birthdate", IntToText(c.BirthDay) + "/" + IntToText(c.BirthMonth) + " (" +
                                       MonthNames[c.BirthMonth] + ")"));
  out.push_back(Label("Sunsign", SunsignName(c.Sunsign, c.CuspSunsign)));
  out.push_back(Label("Zodiac", ZodiacName(c.Sunsign, c.CuspSunsign)));
  out.push_back(Label("Birthstatus", BirthStatusName(c.BirthStatus)));
  std::string offspring = SiblingRankName(c.Offspring);
  // Only races 4 to 8 have " in this batch" added to the offspring rank.
  if (c.Race >= 4 && c.Race <= 8) offspring += " in this batch";
  out.push_back(Label("Offspring", offspring));
  out.push_back(Label("Siblingrank", SiblingListText(c.Siblings)));
  out.push_back(Label("Estrangement", EstrangementName(c.Estrangement)));
  out.push_back(Label("Clanhead", ClanheadName(c.Clanhead)));
  // Birth status 4 adds a Biological Parent line and renames the parent line to Foster Parent.
  // Both lines use OccupationText with their own occupation, convocation and locale fields.
  const bool fostered = c.BirthStatus == 4;
  if (fostered)
    out.push_back(Label("Biological Parent",
                        OccupationText(c, c.BiologicalParentOccupation,
                                       c.BiologicalParentConvocation, c.BiologicalParentLocale)));
  out.push_back(Label(fostered ? "Foster Parent" : "Parent Occupation",
                      OccupationText(c, c.ParentOccupation, c.ParentConvocation, c.ParentLocale)));
  out.push_back(
      Label("Player Occupation", OccupationText(c, c.Occupation, c.PrimaryConvocation, c.Locale)));
  out.push_back(Label("Player Guild", GuildName(GuildOfOccupation(c))));
  out.push_back(Label("Socialclass", SocialClassName(c.SocialClass, c.Culture)));
  out.push_back(Label("Militia Duty", MilitiaDutyTexts[c.MilitiaDuty]));
  out.emplace_back();
}

void Appearance(const TCharacterRecord& c, Lines& out) {
  out.push_back(Label("Height", HeightText(c.Height)));
  out.push_back(Label("Frame", FrameName(c.Frame)));
  out.push_back(Label("Weight", WeightText(c)));
  out.push_back(Label("Complexion", ComplexionName(c.Complexion)));
  std::string hair = HairColourName(c.HairColor);
  // A second hair colour of 0 means none. Otherwise both names are joined, e.g. "Black & Grey".
  if (c.HairColor2 != 0) hair += " & " + HairColourName(c.HairColor2);
  out.push_back(Label("Hair Color", hair));
  out.push_back(Label("Eye Color", EyeColourName(c.EyeColor)));
  // The word after the attribute line is chosen by the summed value, not by the roll.
  out.push_back(Label("Comeliness", FormatAttributeLine(c, kCOM) + " " +
                                        WordOf(AttributeSum(c, kCOM), ComelinessText)));
  out.emplace_back();
}

// Which lines appear depends on the edition. Edition 1 shows Endurance, Speed and Touch; edition 2
// shows kEND as Stamina and has no Speed or Touch. Any other edition shows no kEND line at all.
void AttributeLines(const TCharacterRecord& c, Lines& out) {
  auto line = [&](const char* label, int attribute) {
    out.push_back(Label(label, FormatAttributeLine(c, attribute)));
  };
  line("Strength", kSTR);
  if (c.Edition == 1) line("Endurance", kEND);
  if (c.Edition == 2) line("Stamina", kEND);
  line("Dexterity", kDEX);
  line("Agility", kAGL);
  if (c.Edition == 1) line("Speed", kSPD);
  line("Eyesight", kEYE);
  line("Hearing", kHRG);
  line("Smell & Taste", kSML);
  if (c.Edition == 1) line("Touch", kTCH);
  out.push_back(Label(
      "Voice", FormatAttributeLine(c, kVOI) + " " + WordOf(AttributeSum(c, kVOI), VoiceText)));
  // For a player character, kINT is printed as "PC Memory" with a MemoryText word. Otherwise it is
  // "Intelligence" with an IntelligenceText word.
  if (c.PlayerCharacter != 0)
    out.push_back(Label("PC Memory", FormatAttributeLine(c, kINT) + " " +
                                         WordOf(AttributeSum(c, kINT), MemoryText)));
  else
    out.push_back(Label("Intelligence", FormatAttributeLine(c, kINT) + " " +
                                            WordOf(AttributeSum(c, kINT), IntelligenceText)));
  line("Aura", kAUR);
  line("Will", kWIL);
  out.push_back(Label("Morality", IntToText(c.Morality) + " " + MoralityName(c.Morality)));
  out.push_back(Label("Deity", DeityName(c.Deity)));
  out.push_back(Label("Piety", IntToText(c.Piety)));
  out.emplace_back();
}

void MedicalAndPsyche(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Medical___");
  // Five medical entries are asked for by 1-based number. An empty text is skipped, so absent
  // traits leave no blank lines.
  for (int i = 1; i <= 5; ++i) {
    std::string text = MedicalEntryText(c.MedicalTraits, i);
    if (!text.empty()) out.push_back(text);
  }
  out.emplace_back();
  out.push_back("___Psyche___");
  // The trait name is fetched by 1-based index i, while the code and severity come from
  // PsycheTraits[i - 1]. An empty name skips the slot.
  for (int i = 1; i <= 5; ++i) {
    std::string name = PsycheTraitNameAt(c.PsycheTraits, i);
    if (name.empty()) continue;
    const TPsycheTrait& t = c.PsycheTraits[i - 1];
    out.push_back(name + " " + PsycheTraitNote(t.Code) + " (" + IntToText(t.Severity) + ")");
  }
  out.emplace_back();
}

// Skill numbers fall in fixed ranges: 1-50 physical, 51-350 communication, 351-550 craft and lore,
// 551-750 combat, 751-800 psionic. A skill with SkillBase 0 is left out of every list. Plain rows
// are the name in 36 columns, a blank, the base, a blank and the mastery level.
void SkillLines(const TCharacterRecord& c, Lines& out) {
  auto plain = [&](const char* title, int first, int last) {
    out.push_back(title);
    for (int n = first; n <= last; ++n) {
      const TSkillEntry& s = c.Skill(n);
      if (s.SkillBase == 0) continue;
      out.push_back(PadOrCut(SkillName(n), 36) + " " + IntToText(s.SkillBase) + " " +
                    IntToText(s.MasteryLevel));
    }
    out.emplace_back();
  };
  plain("___Physical Skills___", 1, 50);
  out.push_back("___Communication Skills___");
  for (int n = 51; n <= 350; ++n) {
    const TSkillEntry& s = c.Skill(n);
    if (s.SkillBase == 0) continue;
    // The kind marks ranges within communication: n = 120 gives "(L)", n = 300 gives "(S)", and n
    // = 70 gives an empty mark padded to three blanks.
    const char* kind = n >= 251 ? "(S)" : n >= 101 ? "(L)" : "";
    out.push_back(PadOrCut(SkillName(n), 20) + " " + PadOrCut(kind, 3) + " " +
                  PadOrCut(FluencyName(c, n), 11) + " " + IntToText(s.SkillBase) + " " +
                  IntToText(s.MasteryLevel));
  }
  out.emplace_back();
  plain("___Craft & Lore Skills___", 351, 550);
  plain("___Combat Skills___", 551, 750);
  plain("___Psionic Talents___", 751, 800);
}

void CombatFactors(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Combat Factors___");
  out.push_back(Label("Mobility", IntToText(c.Mobility)));
  out.push_back(Label("Dodge", IntToText(c.Dodge)));
  out.push_back(Label("Iniative", IntToText(c.Initiative)));
  out.push_back(Label("Fatigue Rate", IntToText(c.FatigueRate)));
  out.push_back(Label("Fatigue Recovery", IntToText(c.FPRecovery)));
  out.push_back(Label("Endurance", IntToText(c.Endurance)));
  out.push_back(Label("Load", FormatDecimal(c.Load, 1)));
  out.push_back(Label("Encumberance", IntToText(c.Encumbrance)));
  out.emplace_back();
}

const char* const kConvocationLabels[7] = {"Lyahvi",  "Peleahn", "Jmorvi", "Fyvria",
                                           "Odivshe", "Savorya", "Neutral"};

void ShekPvar(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Shek-P'var___");
  out.push_back(Label("Primary Convocation", ConvocationName(c.PrimaryConvocation)));
  out.push_back(Label("Chantry Quality",
                      StarText(c.ChantryQuality) + " (" + IntToText(c.ChantryQuality) + ")"));
  // Each derived value is passed as a lambda, so DerivedNumberText decides how to compute it and
  // how to show the result.
  out.push_back(Label("Mental Conflict", DerivedNumberText([&] { return MentalConflictML(c); })));
  out.push_back(Label("Memory Levels", DerivedNumberText([&] { return MemoryLevels(c); })));
  out.push_back("___CML___");
  // k runs 1..7, matching kConvocationLabels[k - 1], so the seventh row is labelled Neutral.
  for (int k = 1; k <= 7; ++k)
    out.push_back(Label(kConvocationLabels[k - 1], DerivedNumberText([&] {
                          return ConvocationCML(static_cast<uint8_t>(k), c);
                        })));
  out.push_back("___EKF___");
  for (int k = 1; k <= 7; ++k)
    out.push_back(Label(kConvocationLabels[k - 1], DerivedNumberText([&] {
                          return ConvocationEKF(static_cast<uint8_t>(k), c);
                        })));
  // ConvocationEKF is asked for convocation 8 to give the total line below the seven rows.
  out.push_back(Label("Total", DerivedNumberText([&] { return ConvocationEKF(8, c); })));
  out.push_back("___Spells___");
  // Spell rows are name 30, group 20, level in Roman numerals 5, base right-aligned in 2 and
  // mastery in 3 columns. A spell with SkillBase 0 is skipped.
  for (int s = 1; s <= kSpellCount; ++s) {
    const TSpellEntry& e = c.Spell(s);
    if (e.SkillBase == 0) continue;
    out.push_back(PadOrCut(SpellName(s), 30) + " " + PadOrCut(SpellGroupName(s), 20) + " " +
                  PadOrCut(RomanText(e.Level), 5) + " " + Right(e.SkillBase, 2) + " " +
                  Right(e.MasteryLevel, 3));
  }
  out.emplace_back();
}

// Unlike the other sections, every label here is followed by a blank through SpacedLabel.
void Priest(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Priest___");
  out.push_back(SpacedLabel("Church/Faith", DeityName(c.Deity)));
  std::string circle = ChurchCircleName(c);
  // The circle text is split at its first " - ": "A - B" gives circle "A" and office "B". Without
  // that separator both lines read "Not Available".
  std::size_t dash = circle.find(" - ");
  out.push_back(SpacedLabel("Church Circle",
                            dash == std::string::npos ? "Not Available" : circle.substr(0, dash)));
  out.push_back(SpacedLabel("Church Office",
                            dash == std::string::npos ? "Not Available" : circle.substr(dash + 3)));
  out.push_back(SpacedLabel("Funeral Rites", FuneralRitesName(c)));
  out.push_back(SpacedLabel("Church Language", SkillName(ChurchLanguageSkill(c))));
  out.push_back(SpacedLabel("Church Script", SkillName(ChurchScriptSkill(c))));
  out.push_back(SpacedLabel("Temple Tounge", SkillName(TempleTongueSkill(c))));
  out.push_back(
      SpacedLabel("Mental Conflict", DerivedNumberText([&] { return MentalConflictML(c); })));
  out.push_back(SpacedLabel("Sermon", IntToText(SermonValue(c))));
  out.push_back(SpacedLabel("Counseling", IntToText(CounselingValue(c))));
  out.push_back(SpacedLabel("Ritual ML", IntToText(c.Skill(kRitualSkill).MasteryLevel)));
  out.push_back(SpacedLabel("Piety Points", IntToText(c.Piety)));
  out.push_back("___Incantations___");
  // Incantation rows match spell rows without the group column. Incantations with SkillBase 0 are
  // skipped.
  for (int i = 1; i <= kIncantationCount; ++i) {
    const TSpellEntry& e = c.Incantation(i);
    if (e.SkillBase == 0) continue;
    out.push_back(PadOrCut(IncantationName(static_cast<uint16_t>(i)), 30) + " " +
                  PadOrCut(RomanText(e.Level), 5) + " " + Right(e.SkillBase, 2) + " " +
                  Right(e.MasteryLevel, 3));
  }
  out.emplace_back();
}

// The two parts of a "name;class" text.
void SplitPair(const std::string& text, std::string& first, std::string& second) {
  // FieldSeparator is global state and stays ';' after this call, so any later GetField caller
  // that relies on another separator must set it again.
  FieldSeparator = ';';
  first = GetField(text, 1);
  second = GetField(text, 2);
}

void WeaponLines(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Weapons___");
  out.push_back(Label("Total Weight", FormatDecimal(c.WeaponWeight, 1)));
  out.push_back(Label("Total Cost", FormatDecimal(c.WeaponCost, 1)));
  // A slot whose Weapon is 255 is empty and gives no row.
  for (const TWeaponSlot& w : c.Weapons) {
    if (w.Weapon == 255) continue;
    std::string name, type;
    SplitPair(WeaponName(w.Weapon), name, type);
    std::string row = PadOrCut(name, 20) + PadOrCut(type, 10);
    row.append(" ").append(PadOrCut(IntToText(w.Quality), 2));
    row.append(" ").append(PadOrCut(FormatDecimal(w.Weight, 1), 5));
    // Attack and defence are compared as bytes, so a signed -1 reads as 255. Only when both are
    // 255 does the row show " n/a"; otherwise it shows "attack/defence".
    if (static_cast<uint8_t>(w.Attack) == 255 && static_cast<uint8_t>(w.Defence) == 255)
      row += " n/a";
    else
      row.append(" ").append(IntToText(w.Attack)).append("/").append(IntToText(w.Defence));
    row.append(" ").append(PadOrCut(WeaponValueText(w.HandMode, true), 3));
    // Blunt, edge and point are shown without hand mode, so 254 is no "n/a" here: as int8_t -2 it
    // prints "-2".
    for (int8_t v : {w.Blunt, w.Edge, w.Point})
      row.append(" ").append(PadOrCut(WeaponValueText(v, false), 3));
    // The cost is shown with zero decimals, e.g. 12.6 gives "13".
    row.append(" ").append(FormatDecimal(w.Cost, 0));
    out.push_back(row);
  }
  out.emplace_back();
}

void ArmourLines(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Armour___");
  out.push_back(Label("Total Weight", FormatDecimal(c.ArmourWeight, 1)));
  out.push_back(Label("Total Cost", FormatDecimal(c.ArmourCost, 1)));
  out.push_back(Label("Armour Size", IntToText(c.ArmourSize)));
  out.push_back(Label("Armour Size Factor", FormatDecimal(c.ArmourSizeFactor, 1)));
  for (const TArmourSlot& a : c.Armour) {
    // Armour slot 255 is empty. Each other piece's name text splits at ';' into the piece and its
    // material.
    if (a.Piece == 255) continue;
    std::string name, material;
    SplitPair(ArmourPieceName(a.Piece), name, material);
    // The columns follow one another without blanks.
    out.push_back(PadOrCut(name, 20) + PadOrCut(material, 10) +
                  PadOrCut(FormatDecimal(a.Weight, 1), 4) + PadOrCut(IntToText(a.Quality), 3) +
                  PadOrCut(FormatDecimal(a.Cost, 0), 5) + CoverageText(a.Coverage));
  }
  out.push_back("___Protection___");
  // Protection is stored 0-based while ProtectionLocationName takes a 1-based location, hence i +
  // 1.
  for (int i = 0; i < kBodyLocations; ++i) {
    const TLocationProtection& p = c.Protection[i];
    out.push_back(PadOrCut(ProtectionLocationName(i + 1), 25) + PadOrCut(IntToText(p.Blunt), 4) +
                  PadOrCut(IntToText(p.Edge), 4) + PadOrCut(IntToText(p.Point), 4) +
                  PadOrCut(IntToText(p.Fire), 4));
  }
  out.emplace_back();
}

void OtherWeight(const TCharacterRecord& c, Lines& out) {
  out.push_back("___Other Weight___");
  double total = 0.0;
  // The total sums every slot, including those the list below leaves out.
  for (const TOtherEquipment& e : c.OtherWeight) total += e.Weight;
  out.push_back(Label("Total Weight", FormatDecimal(total, 1)));
  for (const TOtherEquipment& e : c.OtherWeight) {
    // A slot is listed when its weight is positive or it has a name. A NaN weight counts as not
    // positive. As the last section, no empty line follows.
    if (!(e.Weight > 0) && e.Name.empty()) continue;
    out.push_back(PadOrCut(e.Name.str(), 20) + FormatDecimal(e.Weight, 1));
  }
}

}  // namespace

std::string FormatAttributeLine(const TCharacterRecord& character, int attribute) {
  const TAttribute& a = character.Attribute(attribute);
  std::string bracket;
  // The bracket appears only for a nonzero modifier. "+" is added for a positive one because
  // IntToText already gives the "-": roll 10 with modifier -1 gives "(10-1)".
  if (a.Modifier != 0)
    bracket.append("(")
        .append(IntToText(a.Roll))
        .append(a.Modifier > 0 ? "+" : "")
        .append(IntToText(a.Modifier))
        .append(")");
  return IntToText(AttributeSum(character, attribute)) + " " + PadOrCut(bracket, 6);
}

std::string OccupationText(const TCharacterRecord& character, int occupation, int convocation,
                           int locale) {
  std::string text = OccupationName(occupation, character.Culture, character.Birthplace);
  // The convocation is named only for occupation 36 with a nonzero convocation. UrbanRuralText is
  // appended with no blank added here.
  if (occupation == kShekPvarMage && convocation != 0)
    text.append(" ").append(ConvocationName(static_cast<uint8_t>(convocation)));
  return text + UrbanRuralText(locale);
}

std::string WeightText(const TCharacterRecord& character) {
  return WeightText(character.Weight, character.Obesity);
}

std::string FixedPointText(double value, int decimals) {
  char buf[400];
  // std::to_chars uses no locale, so the point is always ".". The 400-byte buffer holds the
  // largest double's 309 integer digits plus the decimals. Too many decimals make it fail, and the
  // result is then an empty text.
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "";
  return std::string(buf, result.ptr);
}

std::string FormatDecimal(double value, int decimals) {
  std::string text = FixedPointText(value, decimals);
  // With no thousands separators there is at most one '.', e.g. "77.5" becomes "77,5" when the
  // regional separator is a comma.
  for (char& ch : text)
    if (ch == '.') ch = RegionalSettings.DecimalSeparator;
  return text;
}

bool IsValidDateTime(double dateTime) {
  // 0001-01-01 is day -693593, 9999-12-31 day 2958465.
  return std::isfinite(dateTime) && dateTime > -693594.0 && dateTime < 2958466.0;
}

std::string DateTimeText(double dateTime) {
  if (!IsValidDateTime(dateTime)) return "";
  TDateParts p = DecodeDateTime(dateTime);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
  const std::string sep(1, RegionalSettings.TimeSeparator);
  // (DayOfWeek + 6) % 7 turns DayOfWeek 1 into index 0 and 7 into index 6 of LongDayNames.
  return RegionalSettings.LongDayNames[(p.DayOfWeek + 6) % 7] + " " + date + " " +
         IntToTwoDigits(p.Hour) + sep + IntToTwoDigits(p.Minute) + sep + IntToTwoDigits(p.Second);
}

std::string WeaponValueText(int8_t value, bool handMode) {
  // Compared as an unsigned byte, 255 is the int8_t -1, which always prints "-". 254 (-2) is "n/a"
  // only in hand mode.
  const auto u = static_cast<uint8_t>(value);
  if (u == 255) return "-";
  if (handMode && u == 254) return "n/a";
  return IntToText(value);
}

std::vector<std::string> CharacterTextLines(const TCharacterRecord& character) {
  // The sheet is built from a copy, as the record may change afterwards.
  const TCharacterRecord c = character;
  Lines out;
  // The sections are appended in this fixed order, which is the order of the sheet.
  ProgramData(c, out);
  BirthAndFamily(c, out);
  Appearance(c, out);
  AttributeLines(c, out);
  MedicalAndPsyche(c, out);
  SkillLines(c, out);
  CombatFactors(c, out);
  ShekPvar(c, out);
  Priest(c, out);
  WeaponLines(c, out);
  ArmourLines(c, out);
  OtherWeight(c, out);
  // A control character a damaged or foreign file put into a value (a name
  // with a line break, a NUL) is a blank: each value stays on its line.
  for (std::string& line : out)
    if (std::any_of(line.begin(), line.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
      line = PlainLine(line);
  return out;
}

void ExportCharacterText(const std::string& fileName, const TCharacterRecord& character) {
  TFormulaErrorScope formulaErrors;  // one message for the whole export
  std::string data;
  // Every line, the last included, ends with CR LF.
  for (const std::string& line : CharacterTextLines(character)) data += line + "\r\n";
  // The whole sheet is built in memory first, so nothing is written when building it fails.
  WriteFileAtomic(fileName, data);
}
