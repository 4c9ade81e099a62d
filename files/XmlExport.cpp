/*
 * Builds a character's XML document as a list of lines and writes it to a file. CharacterXmlLines
 * copies the record, then writes the declaration and the veskchar root. It then calls one section
 * writer per element, always in the same order. Each section writer reads the record and the rule
 * tables and appends lines through a TXmlWriter, which indents by depth and escapes values with
 * XmlText. ExportCharacterXml joins the lines with CR LF and hands the whole text to
 * WriteFileAtomic in one call.
 */
#include "files/XmlExport.h"

#include <cstdio>
#include <utility>

#include "files/TextExport.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "model/Cp1252.h"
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

using Attrs = std::vector<std::pair<std::string, std::string>>;

// The document being written, one element per line.
class TXmlWriter {
 public:
  // Holds the finished document, which CharacterXmlLines moves out at the end; each call below
  // appends exactly one line.
  std::vector<std::string> Lines;

  void Start(int depth, const std::string& name) {
    Lines.push_back(Indent(depth) + "<" + name + ">");
  }
  void End(int depth, const std::string& name) {
    Lines.push_back(Indent(depth) + "</" + name + ">");
  }
  // Attribute values pass through XmlText with '>' left as is. Element and attribute names are
  // written unescaped, and attributes keep the order given.
  void Empty(int depth, const std::string& name, const Attrs& attrs) {
    std::string line = Indent(depth) + "<" + name;
    for (const auto& [key, value] : attrs) line += " " + key + "=\"" + XmlText(value) + "\"";
    Lines.push_back(line + "/>");
  }
  void Value(int depth, const std::string& name, const std::string& value) {
    // Shorthand for an empty element whose only attribute is value.
    Empty(depth, name, {{"value", value}});
  }
  // Element text also escapes '>', so "a>b" becomes "a&gt;b".
  void Text(int depth, const std::string& name, const std::string& text) {
    Lines.push_back(Indent(depth) + "<" + name + ">" + XmlText(text, true) + "</" + name + ">");
  }

 private:
  // One blank per level: depth 3 gives three blanks.
  static std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth), ' '); }
};

// Looks a number up as a byte; a value outside 0-255, such as -1 or 300, gives empty text instead
// of a wrapped byte.
template <typename Lookup>
std::string WordOf(int value, Lookup lookup) {
  return value >= 0 && value <= 255 ? lookup(static_cast<uint8_t>(value)) : std::string();
}

// year, month, date, weekday, hour, minute, second of a stored date-time;
// all empty for a value that is no date.
Attrs DateTimeAttrs(double dateTime) {
  Attrs a = {{"year", ""}, {"month", ""},  {"date", ""},  {"weekday", ""},
             {"hour", ""}, {"minute", ""}, {"second", ""}};
  // An invalid date still yields all seven attributes, each empty.
  if (!IsValidDateTime(dateTime)) return a;
  TDateParts p = DecodeDateTime(dateTime);
  char year[16];
  // Four digits with leading zeros: year 987 gives "0987".
  std::snprintf(year, sizeof year, "%04d", p.Year);
  a[0].second = year;
  // Months 1-12 map to indexes 0-11: month 1 gives (1 + 11) % 12 = 0, and month 12 gives 11.
  a[1].second = RegionalSettings.LongMonthNames[static_cast<std::size_t>((p.Month + 11) % 12)];
  a[2].second = IntToTwoDigits(p.Day);
  // Weekdays shift by six: DayOfWeek 1 gives index 0, and 7 gives (7 + 6) % 7 = 6.
  a[3].second = RegionalSettings.LongDayNames[static_cast<std::size_t>((p.DayOfWeek + 6) % 7)];
  a[4].second = IntToTwoDigits(p.Hour);
  a[5].second = IntToTwoDigits(p.Minute);
  a[6].second = IntToTwoDigits(p.Second);
  return a;
}

// value is the attribute's sum, roll is its roll, and modifier is its signed modifier; the
// overload below adds a text attribute after these three.
Attrs AttributeAttrs(const TCharacterRecord& c, int attribute) {
  return {{"value", IntToText(AttributeSum(c, attribute))},
          {"roll", FormatAttributeBase(c, attribute)},
          {"modifier", FormatAttributeModifier(c, attribute)}};
}
Attrs AttributeAttrs(const TCharacterRecord& c, int attribute, const std::string& text) {
  Attrs a = AttributeAttrs(c, attribute);
  a.emplace_back("text", text);
  return a;
}

void Program(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "program");
  // The four parts of GeneratedVersion become major, minor, release and build, in that order.
  x.Empty(3, "version",
          {{"name", "Orvantis VeskGen"},
           {"major", IntToText(c.GeneratedVersion[0])},
           {"minor", IntToText(c.GeneratedVersion[1])},
           {"release", IntToText(c.GeneratedVersion[2])},
           {"build", IntToText(c.GeneratedVersion[3])}});
  x.Start(3, "specific");
  x.Empty(4, "created", DateTimeAttrs(c.Created));
  x.Empty(4, "modified", DateTimeAttrs(c.Modified));
  x.Value(4, "edition", IntToText(c.Edition));
  x.Value(4, "spelledition", IntToText(c.SpellEdition));
  x.Value(4, "convocationalsb", BoolText(c.ConvocationalSB));
  x.Value(4, "playercharacter", BoolText(c.PlayerCharacter));
  x.Value(4, "playername", c.PlayerName.str());
  x.Value(4, "addonfile", c.AddonFile.str());
  x.End(3, "specific");
  x.End(2, "program");
}

void Birth(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "birth");
  x.Text(3, "name", c.Name.str());
  x.Text(3, "age", IntToText(c.Age));
  x.Text(3, "race", RaceName(c.Race));
  x.Text(3, "sex", SexName(c.Sex));
  x.Text(3, "sexuality", SexualityName(c));
  x.Text(3, "nation", NationName(c.Nation));
  x.Text(3, "birthplace", BirthplaceName(c.Birthplace));
  x.Text(3, "culture", CultureNames[c.Culture]);
  x.Empty(
      3, "primarylanguage",
      {{"value", SkillName(c.PrimaryLanguage)}, {"fluency", FluencyName(c, c.PrimaryLanguage)}});
  x.Empty(3, "birthdate",
          {{"month", IntToText(c.BirthMonth)},
           {"name", MonthNames[c.BirthMonth]},
           {"date", IntToText(c.BirthDay)}});
  x.Value(3, "sunsign", SunsignName(c.Sunsign, c.CuspSunsign));
  x.Value(3, "zodiac", ZodiacName(c.Sunsign, c.CuspSunsign));
  x.Value(3, "birthstatus", BirthStatusName(c.BirthStatus));
  std::string offspring = SiblingRankName(c.Offspring);
  // Races 4 to 8 get " in this batch" added after the rank name.
  if (c.Race >= 4 && c.Race <= 8) offspring += " in this batch";
  x.Value(3, "offspring", offspring);
  x.Value(3, "siblingrank", SiblingListText(c.Siblings));
  x.Value(3, "estrangement", EstrangementName(c.Estrangement));
  x.Value(3, "clanhead", ClanheadName(c.Clanhead));
  // BirthStatus 4 also writes the biological parent's occupation, and it names the other parent's
  // element fosterparentocc instead of parentocc.
  const bool fostered = c.BirthStatus == 4;
  if (fostered)
    x.Value(3, "biologicalparentocc",
            OccupationText(c, c.BiologicalParentOccupation, c.BiologicalParentConvocation,
                           c.BiologicalParentLocale));
  x.Value(3, fostered ? "fosterparentocc" : "parentocc",
          OccupationText(c, c.ParentOccupation, c.ParentConvocation, c.ParentLocale));
  x.End(2, "birth");
}

void Education(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "education");
  x.Value(3, "occupation", OccupationText(c, c.Occupation, c.PrimaryConvocation, c.Locale));
  x.Value(3, "guild", GuildName(GuildOfOccupation(c)));
  x.Value(3, "socialclass", SocialClassName(c.SocialClass, c.Culture));
  x.Value(3, "militiaduty", MilitiaDutyTexts[c.MilitiaDuty]);
  x.End(2, "education");
}

void Appearance(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "appearance");
  x.Empty(3, "height", {{"value", IntToText(c.Height)}, {"units", "inches"}});
  x.Value(3, "frame", FrameName(c.Frame));
  x.Empty(3, "weight",
          {{"value", IntToText(c.Weight)}, {"obesity", IntToText(c.Obesity)}, {"units", "pounds"}});
  x.Value(3, "complexion", ComplexionName(c.Complexion));
  std::string hair = HairColourName(c.HairColor);
  // A second colour of 0 means none. With two colours, CleanXmlText turns the first "&" into
  // "and", so "Black & Brown" becomes "Black and Brown".
  if (c.HairColor2 != 0) hair += " & " + HairColourName(c.HairColor2);
  x.Value(3, "haircolor", CleanXmlText(hair));
  x.Value(3, "eyecolor", EyeColourName(c.EyeColor));
  x.Empty(3, "comeliness", AttributeAttrs(c, kCOM));
  x.End(2, "appearance");
}

void Physical(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "physical");
  x.Empty(3, "strength", AttributeAttrs(c, kSTR));
  // Edition 1 writes endurance, speed and touch, while edition 2 writes kEND as stamina instead.
  // Any other edition writes none of these four.
  if (c.Edition == 1) x.Empty(3, "endurance", AttributeAttrs(c, kEND));
  if (c.Edition == 2) x.Empty(3, "stamina", AttributeAttrs(c, kEND));
  x.Empty(3, "dexterity", AttributeAttrs(c, kDEX));
  x.Empty(3, "agility", AttributeAttrs(c, kAGL));
  if (c.Edition == 1) x.Empty(3, "speed", AttributeAttrs(c, kSPD));
  x.Empty(3, "eyesight", AttributeAttrs(c, kEYE));
  x.Empty(3, "hearing", AttributeAttrs(c, kHRG));
  x.Empty(3, "smelltaste", AttributeAttrs(c, kSML));
  if (c.Edition == 1) x.Empty(3, "touch", AttributeAttrs(c, kTCH));
  // The voice word is looked up from the attribute's sum, not its roll.
  x.Empty(3, "voice", AttributeAttrs(c, kVOI, WordOf(AttributeSum(c, kVOI), VoiceText)));
  x.End(2, "physical");
}

void Personality(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "personality");
  // The same kINT attribute is written as memory with MemoryText for a player character, and as
  // intelligence with IntelligenceText otherwise.
  if (c.PlayerCharacter != 0)
    x.Empty(3, "memory", AttributeAttrs(c, kINT, WordOf(AttributeSum(c, kINT), MemoryText)));
  else
    x.Empty(3, "intelligence",
            AttributeAttrs(c, kINT, WordOf(AttributeSum(c, kINT), IntelligenceText)));
  x.Empty(3, "aura", AttributeAttrs(c, kAUR));
  x.Empty(3, "will", AttributeAttrs(c, kWIL));
  x.Empty(3, "morality", {{"value", IntToText(c.Morality)}, {"text", MoralityName(c.Morality)}});
  x.Value(3, "deity", DeityName(c.Deity));
  x.Value(3, "piety", IntToText(c.Piety));
  x.End(2, "personality");
}

void MedicalAndPsyche(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "medical");
  // Entries 1-5 are tried and empty ones are left out, so the medical element may end up empty.
  for (int i = 1; i <= 5; ++i) {
    std::string text = CleanXmlText(MedicalEntryText(c.MedicalTraits, i));
    if (!text.empty()) x.Value(3, "ailment", text);
  }
  x.End(2, "medical");
  x.Start(2, "psyche");
  for (int i = 1; i <= 5; ++i) {
    // The name at position i is checked first; an empty name skips the entry before PsycheTraits[i
    // - 1] is read.
    std::string name = PsycheTraitNameAt(c.PsycheTraits, i);
    if (name.empty()) continue;
    const TPsycheTrait& t = c.PsycheTraits[i - 1];
    x.Empty(3, "ailment",
            {{"value", name},
             {"description", PsycheTraitNote(t.Code)},
             {"severity", IntToText(t.Severity)}});
  }
  x.End(2, "psyche");
}

// Maps a skill number to its type by range: 1-50 physical, 51-100 communication, 101-250 language,
// 251-350 script, 351-550 craft, 551-750 combat, and above 750 psionic. For example, 120 is
// language.
const char* SkillType(int n) {
  if (n <= 50) return "physical";
  if (n <= 100) return "communication";
  if (n <= 250) return "language";
  if (n <= 350) return "script";
  if (n <= 550) return "craft";
  if (n <= 750) return "combat";
  return "psionic";
}

void Skills(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "skills");
  for (int n = 1; n <= kSkillCount; ++n) {
    const TSkillEntry& s = c.Skill(n);
    // A skill base of 0 marks a skill that is not held, and it is left out.
    if (s.SkillBase == 0) continue;
    Attrs a = {{"name", CleanXmlText(SkillName(n))}, {"type", SkillType(n)}};
    // Only numbers in the language range, 101-250, carry a fluency.
    if (n >= 101 && n <= 250) a.emplace_back("fluency", FluencyName(c, n));
    a.emplace_back("sb", IntToText(s.SkillBase));
    a.emplace_back("ml", IntToText(s.MasteryLevel));
    x.Empty(3, "skill", a);
  }
  x.End(2, "skills");
}

void CombatFactors(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "combatfactors");
  x.Value(3, "mobility", IntToText(c.Mobility));
  x.Value(3, "dodge", IntToText(c.Dodge));
  x.Value(3, "initiative", IntToText(c.Initiative));
  x.Value(3, "fatiguerate", IntToText(c.FatigueRate));
  x.Value(3, "fprecovery", IntToText(c.FPRecovery));
  x.Value(3, "endurance", IntToText(c.Endurance));
  x.Value(3, "load", FormatDecimal(c.Load, 1));
  x.Value(3, "encumberance", IntToText(c.Encumbrance));
  x.End(2, "combatfactors");
}

// Attribute keys for convocations 1-7, read at index k - 1.
const char* const kConvocationKeys[7] = {"lyahvi",  "peleahn", "jmorvi", "fyvria",
                                         "odivshe", "savorya", "neutral"};

void ShekPvar(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "shekpvar");
  x.Value(3, "primaryconvocation", ConvocationName(c.PrimaryConvocation));
  x.Empty(3, "chantryquality",
          {{"value", IntToText(c.ChantryQuality)}, {"text", StarText(c.ChantryQuality)}});
  x.Value(3, "mentalconflict", DerivedNumberText([&] { return MentalConflictML(c); }));
  x.Value(3, "memorylevels", DerivedNumberText([&] { return MemoryLevels(c); }));
  // Writes one cml and one ekf element per convocation, each with a single attribute named by that
  // convocation's key. Passing 8 to ConvocationEKF gives the total line.
  for (int k = 1; k <= 7; ++k)
    x.Empty(3, "cml", {{kConvocationKeys[k - 1], DerivedNumberText([&] {
                          return ConvocationCML(static_cast<uint8_t>(k), c);
                        })}});
  for (int k = 1; k <= 7; ++k)
    x.Empty(3, "ekf", {{kConvocationKeys[k - 1], DerivedNumberText([&] {
                          return ConvocationEKF(static_cast<uint8_t>(k), c);
                        })}});
  x.Empty(3, "ekf", {{"total", DerivedNumberText([&] { return ConvocationEKF(8, c); })}});
  x.Start(3, "spells");
  for (int s = 1; s <= kSpellCount; ++s) {
    const TSpellEntry& e = c.Spell(s);
    if (e.SkillBase == 0) continue;
    x.Empty(4, "spell",
            {{"name", SpellName(s)},
             {"category", SpellGroupName(s)},
             {"level", RomanText(e.Level)},
             {"sb", IntToText(e.SkillBase)},
             {"ml", IntToText(e.MasteryLevel)}});
  }
  x.End(3, "spells");
  x.End(2, "shekpvar");
}

void Priest(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "priest");
  x.Value(3, "churchfaith", DeityName(c.Deity));
  std::string circle = ChurchCircleName(c);
  std::size_t dash = circle.find(" - ");
  // The text from ChurchCircleName is split at the first " - ": "A - B" gives circle "A" and
  // office "B". With no separator, both read "Not Available".
  x.Value(3, "churchcircle", dash == std::string::npos ? "Not Available" : circle.substr(0, dash));
  x.Value(3, "churchoffice", dash == std::string::npos ? "Not Available" : circle.substr(dash + 3));
  x.Value(3, "funeralrites", FuneralRitesName(c));
  x.Value(3, "churchlanguage", SkillName(ChurchLanguageSkill(c)));
  x.Value(3, "churchscript", SkillName(ChurchScriptSkill(c)));
  x.Value(3, "templetounge", SkillName(TempleTongueSkill(c)));
  x.Value(3, "mentalconflict", DerivedNumberText([&] { return MentalConflictML(c); }));
  x.Value(3, "sermon", IntToText(SermonValue(c)));
  x.Value(3, "counseling", IntToText(CounselingValue(c)));
  x.Value(3, "ritualml", IntToText(c.Skill(kRitualSkill).MasteryLevel));
  x.Value(3, "piety", IntToText(c.Piety));
  x.Start(3, "incantations");
  for (int i = 1; i <= kIncantationCount; ++i) {
    const TSpellEntry& e = c.Incantation(i);
    if (e.SkillBase == 0) continue;
    x.Empty(4, "incantation",
            {{"name", IncantationName(static_cast<uint16_t>(i))},
             {"level", RomanText(e.Level)},
             {"sb", IntToText(e.SkillBase)},
             {"ml", IntToText(e.MasteryLevel)}});
  }
  x.End(3, "incantations");
  x.End(2, "priest");
}

void SplitPair(const std::string& text, std::string& first, std::string& second) {
  // Sets the shared FieldSeparator to ';' and leaves it set for later GetField calls; "a;b" gives
  // "a" and "b".
  FieldSeparator = ';';
  first = GetField(text, 1);
  second = GetField(text, 2);
}

void Weapons(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "weapons");
  x.Value(3, "totalweight", FormatDecimal(c.WeaponWeight, 1));
  x.Value(3, "totalcost", FormatDecimal(c.WeaponCost, 1));
  x.Start(3, "list");
  for (const TWeaponSlot& w : c.Weapons) {
    // Weapon 255 marks an empty slot.
    if (w.Weapon == 255) continue;
    std::string name, type;
    SplitPair(WeaponName(w.Weapon), name, type);
    std::string attDef =
        static_cast<uint8_t>(w.Attack) == 255 && static_cast<uint8_t>(w.Defence) == 255
            ? "n/a"
            : IntToText(w.Attack) + "/" + IntToText(w.Defence);
    x.Empty(4, "weapon",
            {{"name", CleanXmlText(name)},
             {"type", type},
             {"quality", IntToText(w.Quality)},
             {"weight", FormatDecimal(w.Weight, 1)},
             {"attdef", attDef},
             {"handmode", WeaponValueText(w.HandMode, true)},
             {"b", WeaponValueText(w.Blunt, false)},
             {"e", WeaponValueText(w.Edge, false)},
             {"p", WeaponValueText(w.Point, false)},
             {"cost", FormatDecimal(w.Cost, 0)}});
  }
  x.End(3, "list");
  x.End(2, "weapons");
}

// Element names for the protection values, one per body location, in the order of c.Protection.
const char* const kProtectionElements[kBodyLocations] = {"skull",
                                                         "face",
                                                         "neck",
                                                         "shoulder",
                                                         "upperarm",
                                                         "elbow",
                                                         "forearm",
                                                         "hand",
                                                         "thorax_abdomen_front",
                                                         "Thorax_abdomen_back",
                                                         "hip",
                                                         "groin",
                                                         "thigh",
                                                         "knee",
                                                         "calf",
                                                         "foot"};

void Armour(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "armour");
  x.Value(3, "totalweight", FormatDecimal(c.ArmourWeight, 1));
  x.Value(3, "totalcost", FormatDecimal(c.ArmourCost, 1));
  x.Value(3, "size", IntToText(c.ArmourSize));
  x.Value(3, "sizefactor", FormatDecimal(c.ArmourSizeFactor, 1));
  x.Start(3, "list");
  for (const TArmourSlot& a : c.Armour) {
    // Piece 255 marks an empty slot.
    if (a.Piece == 255) continue;
    std::string name, material;
    SplitPair(ArmourPieceName(a.Piece), name, material);
    x.Empty(4, "armour",
            {{"name", name},
             {"type", material},
             {"weight", FormatDecimal(a.Weight, 1)},
             {"quality", IntToText(a.Quality)},
             {"cost", FormatDecimal(a.Cost, 0)},
             {"coverage", CoverageText(a.Coverage)}});
  }
  x.End(3, "list");
  x.Start(3, "protection");
  for (int i = 0; i < kBodyLocations; ++i) {
    const TLocationProtection& p = c.Protection[i];
    x.Empty(4, kProtectionElements[i],
            {{"b", IntToText(p.Blunt)},
             {"e", IntToText(p.Edge)},
             {"p", IntToText(p.Point)},
             {"f", IntToText(p.Fire)}});
  }
  x.End(3, "protection");
  x.End(2, "armour");
}

void OtherWeight(const TCharacterRecord& c, TXmlWriter& x) {
  x.Start(2, "otherweight");
  double total = 0.0;
  // The total adds every entry, whether it is listed below or not.
  for (const TOtherEquipment& e : c.OtherWeight) total += e.Weight;
  x.Value(3, "totalweight", FormatDecimal(total, 1));
  x.Start(3, "list");
  for (const TOtherEquipment& e : c.OtherWeight) {
    // An entry is left out only when its weight is not above 0 (NaN included) and its name is
    // empty.
    if (!(e.Weight > 0) && e.Name.empty()) continue;
    x.Empty(4, "other", {{"name", e.Name.str()}, {"weight", FormatDecimal(e.Weight, 1)}});
  }
  x.End(3, "list");
  x.End(2, "otherweight");
}

// The code point of one Windows-1252 byte.
unsigned CodePointOf(unsigned char byte) {
  // Converts the byte to UTF-8 and decodes two- or three-byte forms by hand; for any other length
  // the byte itself is returned. For example, E2 82 AC decodes to 0x2000 | 0x80 | 0x2C = 0x20AC.
  std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
  auto u = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  if (utf8.size() == 2) return ((u(0) & 0x1Fu) << 6) | (u(1) & 0x3Fu);
  if (utf8.size() == 3) return ((u(0) & 0x0Fu) << 12) | ((u(1) & 0x3Fu) << 6) | (u(2) & 0x3Fu);
  return byte;
}

}  // namespace

std::string FormatAttributeBase(const TCharacterRecord& character, int attribute) {
  return IntToText(character.Attribute(attribute).Roll);
}

std::string FormatAttributeModifier(const TCharacterRecord& character, int attribute) {
  const int8_t m = character.Attribute(attribute).Modifier;
  // A positive value gets a "+" before it, so 5 gives "+5"; a negative value is written by
  // IntToText alone.
  if (m == 0) return "0";
  return (m > 0 ? "+" : "") + IntToText(m);
}

std::string CleanXmlText(std::string text) {
  // Each call replaces only the first match, so "a & b & c" becomes "a and b & c"; inside the
  // writer, XmlText still escapes the later "&".
  ReplaceFirst("\xE2", "a", text);
  ReplaceFirst("\xC2", "A", text);
  ReplaceFirst("&", "and", text);
  return text;
}

std::string XmlText(std::string_view text, bool escapeGreater) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    // The switch handles the markup characters and the three allowed controls first; the unsigned
    // byte u decides everything else.
    switch (ch) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '"': out += "&quot;"; continue;
      case '>': out += escapeGreater ? "&gt;" : ">"; continue;
      case '\t': out += "&#x9;"; continue;
      case '\n': out += "&#xA;"; continue;
      case '\r': out += "&#xD;"; continue;
      default: break;
    }
    if (u < 0x20) {
      out += '?';  // XML 1.0 allows no other control character, not even as a reference
    } else if (u >= 0x80 && u < 0xA0) {
      char ref[16];
      std::snprintf(ref, sizeof ref, "&#x%X;", CodePointOf(u));
      out += ref;
    } else {
      out += ch;  // ASCII and 0xA0-0xFF are the same in ISO-8859-1
    }
  }
  return out;
}

std::vector<std::string> CharacterXmlLines(const TCharacterRecord& character) {
  // The document is built from a copy, as the record may change afterwards.
  const TCharacterRecord c = character;
  TXmlWriter x;
  // The declared encoding matches the raw bytes XmlText writes, since it passes 0xA0-0xFF through
  // unchanged.
  x.Lines.push_back("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
  x.Start(1, "veskchar");
  // The sections are always written in this order.
  Program(c, x);
  Birth(c, x);
  Education(c, x);
  Appearance(c, x);
  Physical(c, x);
  Personality(c, x);
  MedicalAndPsyche(c, x);
  Skills(c, x);
  CombatFactors(c, x);
  ShekPvar(c, x);
  Priest(c, x);
  Weapons(c, x);
  Armour(c, x);
  OtherWeight(c, x);
  x.End(1, "veskchar");
  return std::move(x.Lines);
}

void ExportCharacterXml(const std::string& fileName, const TCharacterRecord& character) {
  TFormulaErrorScope formulaErrors;  // one message for the whole export
  std::string data;
  // Every line, the last one included, ends with CR LF. The whole text is built first and then
  // saved in a single WriteFileAtomic call.
  for (const std::string& line : CharacterXmlLines(character)) data += line + "\r\n";
  WriteFileAtomic(fileName, data);
}
