/*
 * Turns a character record into the TAB-separated row texts of the display lists, looking names
 * and words up in the rule tables. Each function returns its rows in display order. Spell and
 * incantation rows come as TDisplayRow, which carries each row's rule number. A lookup that may
 * throw on a damaged value is wrapped in Safe, so only that field reads "?" and the remaining
 * fields and rows are still built. The lock rules find rows by the label before the first TAB, so
 * the labels here ("Race:", "Sex:", "Culture:", "Player Occupation:", "Socialclass:", "Deity:")
 * must keep their exact spelling.
 */
#include "mainwindow/display/DisplayRows.h"

#include <cmath>
#include <exception>
#include <span>

#include "files/TextExport.h"
#include "rules/Attributes.h"
#include "rules/BodyTables.h"
#include "rules/FamilyTables.h"
#include "rules/FixedTexts.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "model/TextUtils.h"
#include "rules/ChurchOffices.h"
#include "rules/Convocations.h"
#include "rules/IncantationDetails.h"
#include "rules/Incantations.h"
#include "rules/Languages.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {
// The field separator. Two in a row leave an empty field, as in the morality row.
const std::string Tab = "\t";

// A value read from a damaged file must not stop the whole display: the
// one text that cannot be built reads "?" and the other rows still show.
template <typename F>
std::string Safe(F f) {
  // Only std::exception and its subclasses are caught. Anything else thrown still reaches the
  // caller.
  try {
    return f();
  } catch (const std::exception&) {
    return "?";
  }
}

// The attribute's value as the unsigned byte the describing words take.
uint8_t ValueByte(const TCharacterRecord& c, int attribute) {
  // A value outside 0..255 wraps modulo 256 in this cast; for example 260 becomes 4.
  return static_cast<uint8_t>(AttributeValue(attribute, c));
}

std::string AttributeRow(const std::string& label, const TCharacterRecord& c, int attribute) {
  // The label is outside Safe, so a failing attribute still shows its label followed by "?".
  return label + Safe([&] { return AttributeDisplayText(c, attribute); });
}

// Attribute row with its describing word as a further field.
template <typename Words>
std::string AttributeWordRow(const std::string& label, const TCharacterRecord& c, int attribute,
                             Words words) {
  // AttributeDisplayText already ends in a TAB, so with no modifier the row reads like
  // "Voice:\t12\t\tword", and with one like "Voice:\t14\t(12+2)\tword". The word is guarded on its
  // own, so it alone can turn into "?".
  return AttributeRow(label, c, attribute) + Tab +
         Safe([&] { return words(ValueByte(c, attribute)); });
}
}  // namespace

// The shown value comes from AttributeValue. The parenthesised part is built from the stored Roll
// and Modifier.
std::string AttributeDisplayText(const TCharacterRecord& c, int attribute) {
  const TAttribute& a = c.Attribute(attribute);
  std::string text = IntToText(AttributeValue(attribute, c)) + Tab;
  if (a.Modifier != 0)
    text += "(" + IntToText(a.Roll) + (a.Modifier > 0 ? "+" : "") + IntToText(a.Modifier) + ")";
  return text;
}

std::string WeightRowText(int weight, int obesity) {
  return "Weight:	" + WeightText(weight, obesity);
}

std::vector<std::string> BirthFamilyRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  rows.push_back("Name:\t" + c.Name.str());
  rows.push_back("Age:\t" + IntToText(c.Age));
  rows.push_back("Race:\t" + RaceName(c.Race));
  rows.push_back("Sex:\t" + SexName(c.Sex));
  rows.push_back("Sexuality:\t" + Safe([&] { return SexualityName(c); }));
  rows.push_back("Nation:\t" + NationName(c.Nation));
  std::string birthplace = "Birthplace:\t" + BirthplaceName(c.Birthplace);
  // The detail is added in parentheses only when it is not empty.
  if (!c.BirthplaceDetail.str().empty()) birthplace += " (" + c.BirthplaceDetail.str() + ")";
  rows.push_back(birthplace);
  rows.push_back("Culture:\t" + CultureNames[c.Culture]);
  // For example, BirthDay 5 and BirthMonth 3 give "5/3 (" followed by MonthNames[3] and ")".
  rows.push_back("Birthdate:\t" + IntToText(c.BirthDay) + "/" + IntToText(c.BirthMonth) + " (" +
                 MonthNames[c.BirthMonth] + ")");
  rows.push_back("Sunsign:\t" + SunsignName(c.Sunsign, c.CuspSunsign));
  rows.push_back("Zodiac:\t" + ZodiacName(c.Sunsign, c.CuspSunsign));
  rows.push_back("Birthstatus:\t" + BirthStatusName(c.BirthStatus));
  std::string offspring = "Offspring:\t" + SiblingRankName(c.Offspring);
  // Race codes 4 through 8 inclusive get " in this batch"; every other race code gets the bare
  // rank name.
  if (c.Race >= 4 && c.Race <= 8) offspring += " in this batch";
  rows.push_back(offspring);
  // The span's fixed extent of 20 ties this call to the length of the record's sibling array.
  rows.push_back("Siblingrank:\t" +
                 SiblingListText(std::span<const TSiblingEntry, 20>(c.Siblings)));
  rows.push_back("Estrangement:\t" + EstrangementName(c.Estrangement));
  rows.push_back("Clanhead:\t" + ClanheadName(c.Clanhead));
  // BirthStatus 4 inserts a biological-parent row and relabels the parent row. The list then has
  // 18 rows instead of 17.
  const bool fostered = c.BirthStatus == 4;
  if (fostered)
    rows.push_back("Biological Parent:\t" + OccupationText(c, c.BiologicalParentOccupation,
                                                           c.BiologicalParentConvocation,
                                                           c.BiologicalParentLocale));
  rows.push_back(std::string(fostered ? "Foster Parent:\t" : "Parent Occupation:\t") +
                 OccupationText(c, c.ParentOccupation, c.ParentConvocation, c.ParentLocale));
  return rows;
}

std::vector<std::string> EducationRows(const TCharacterRecord& c) {
  // The lock rules recognise the first two labels, so they must stay exactly as written.
  return {"Player Occupation:\t" + OccupationText(c, c.Occupation, c.PrimaryConvocation, c.Locale),
          "Socialclass:\t" + Safe([&] { return SocialClassName(c.SocialClass, c.Culture); }),
          "Militia Duty:\t" + MilitiaDutyTexts[c.MilitiaDuty]};
}

std::vector<std::string> AppearanceRows(const TCharacterRecord& c) {
  std::string hair = "Hair Color:\t" + HairColourName(c.HairColor);
  // A second hair colour is appended with " & " only when its code is not 0.
  if (c.HairColor2 != 0) hair += " & " + HairColourName(c.HairColor2);
  return {"Height:\t" + HeightText(c.Height),
          "Frame:\t" + FrameName(c.Frame),
          WeightRowText(c.Weight, c.Obesity),
          "Complexion:\t" + ComplexionName(c.Complexion),
          hair,
          "Eye Color:\t" + EyeColourName(c.EyeColor),
          AttributeWordRow("Comeliness:\t", c, kCOM, ComelinessText)};
}

std::vector<std::string> MedicalRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  // Slots 1 to 5 are asked in turn and empty texts are dropped, so the list holds 0 to 5 rows.
  for (int i = 1; i <= 5; ++i) {
    std::string text = Safe([&] { return MedicalEntryText(c.MedicalTraits, i); });
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> PhysicalRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  rows.push_back(AttributeRow("Strength:\t", c, kSTR));
  // kEND is labelled by edition. Speed and Touch appear only in edition 1. Edition 1 gives 10
  // rows, edition 2 gives 8, and any other edition gives 7.
  if (c.Edition == 1) rows.push_back(AttributeRow("Endurance:\t", c, kEND));
  if (c.Edition == 2) rows.push_back(AttributeRow("Stamina:\t", c, kEND));
  rows.push_back(AttributeRow("Dexterity:\t", c, kDEX));
  rows.push_back(AttributeRow("Agility:\t", c, kAGL));
  if (c.Edition == 1) rows.push_back(AttributeRow("Speed:\t", c, kSPD));
  rows.push_back(AttributeRow("Eyesight:\t", c, kEYE));
  rows.push_back(AttributeRow("Hearing:\t", c, kHRG));
  rows.push_back(AttributeRow("Smell & Taste:\t", c, kSML));
  if (c.Edition == 1) rows.push_back(AttributeRow("Touch:\t", c, kTCH));
  rows.push_back(AttributeWordRow("Voice:\t", c, kVOI, VoiceText));
  return rows;
}

std::vector<std::string> PersonalityRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  // With PlayerCharacter equal to 1, kINT is shown as memory with MemoryText words. For any other
  // value it is shown as intelligence.
  if (c.PlayerCharacter == 1)
    rows.push_back(AttributeWordRow("PC Memory:\t", c, kINT, MemoryText));
  else
    rows.push_back(AttributeWordRow("Intelligence:\t", c, kINT, IntelligenceText));
  rows.push_back(AttributeRow("Aura:\t", c, kAUR));
  rows.push_back(AttributeRow("Will:\t", c, kWIL));
  // The doubled TAB leaves the roll column empty, so the morality name falls in the same column as
  // the attribute words.
  rows.push_back("Morality:\t" + IntToText(c.Morality) + Tab + Tab + MoralityName(c.Morality));
  rows.push_back("Deity:\t" + DeityName(c.Deity));
  rows.push_back("Piety:\t" + IntToText(c.Piety));
  return rows;
}

std::vector<std::string> PsycheRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 5; ++i) {
    // The traits array is indexed from 0, while PsycheTraitNameAt takes the 1-based slot. A slot
    // whose name is empty is skipped.
    const TPsycheTrait& t = c.PsycheTraits[i - 1];
    std::string name = PsycheTraitNameAt(c.PsycheTraits, i);
    if (name.empty()) continue;
    rows.push_back(name + Tab + PsycheTraitNote(t.Code) + Tab + "(" + IntToText(t.Severity) + ")");
  }
  return rows;
}

std::string GuildCaption(const TCharacterRecord& c) {
  // Any nonzero GuildIsOrder selects "Order:".
  return c.GuildIsOrder != 0 ? "Order:" : "Guild:";
}

std::vector<std::string> SkillRows(const TCharacterRecord& c, int first, int last) {
  std::vector<std::string> rows;
  // The range is inclusive, and first greater than last yields no rows. A skill whose SkillBase is
  // 0 is left out.
  for (int n = first; n <= last; ++n) {
    const TSkillEntry& s = c.Skill(n);
    if (s.SkillBase == 0) continue;
    rows.push_back(SkillName(n) + Tab + IntToText(s.SkillBase) + Tab + IntToText(s.MasteryLevel));
  }
  return rows;
}

std::vector<std::string> CommunicationRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (int n = 51; n <= 350; ++n) {
    const TSkillEntry& s = c.Skill(n);
    if (s.SkillBase == 0) continue;
    // Numbers 51 to 100 get no prefix, 101 to 250 get "(L) ", and 251 to 350 get "(S) "; for
    // example, 120 reads "(L) ".
    const char* prefix = n >= 101 && n <= 250 ? "(L) " : n >= 251 ? "(S) " : "";
    rows.push_back(prefix + SkillName(n) + Tab + Safe([&] { return FluencyName(c, n); }) + Tab +
                   IntToText(s.SkillBase) + Tab + IntToText(s.MasteryLevel));
  }
  return rows;
}

std::vector<TDisplayRow> SpellRows(const TCharacterRecord& c) {
  std::vector<TDisplayRow> rows;
  // Each row keeps its spell number n, so the effect of a clicked row can be found by number
  // rather than by its text.
  for (int n = 1; n <= kSpellCount; ++n) {
    const TSpellEntry& s = c.Spell(n);
    if (s.SkillBase == 0) continue;
    rows.push_back({SpellName(n) + Tab + SpellGroupName(n) + Tab + RomanText(s.Level) + Tab +
                        IntToText(s.SkillBase) + Tab + IntToText(s.MasteryLevel),
                    n});
  }
  return rows;
}

std::vector<std::string> ShekPvarRows(const TCharacterRecord& c) {
  // The chantry quality is shown twice, as stars and as the number in parentheses.
  return {
      "Primary Convocation\t" + ConvocationName(c.PrimaryConvocation),
      "Chantry Quality\t" + StarText(c.ChantryQuality) + " (" + IntToText(c.ChantryQuality) + ")",
      "Mental Conflict\t" + Safe([&] { return IntToText(MentalConflictML(c)); }),
      "Memory Levels\t" + Safe([&] { return IntToText(MemoryLevels(c)); })};
}

namespace {
// The labels for convocation codes 1 to 7, indexed by code minus 1. Each already ends in its TAB.
const char* const kConvocationLabels[] = {"Lyahvi\t",  "Peleahn\t", "Jmorvi\t", "Fyvria\t",
                                          "Odivshe\t", "Savorya\t", "Neutral\t"};
}

std::vector<std::string> ConvocationMLRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (uint8_t k = 1; k <= 7; ++k)
    rows.push_back(kConvocationLabels[k - 1] +
                   Safe([&] { return IntToText(ConvocationCML(k, c)); }));
  return rows;
}

std::vector<std::string> KnowledgeFactorRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  for (uint8_t k = 1; k <= 7; ++k)
    rows.push_back(kConvocationLabels[k - 1] +
                   Safe([&] { return IntToText(ConvocationEKF(k, c)); }));
  // ConvocationEKF is asked with code 8 for the row labelled Total.
  rows.push_back("Total\t" + Safe([&] { return IntToText(ConvocationEKF(8, c)); }));
  return rows;
}

std::vector<TDisplayRow> IncantationRows(const TCharacterRecord& c) {
  std::vector<TDisplayRow> rows;
  // As in SpellRows, the incantation number travels with its row.
  for (int n = 1; n <= kIncantationCount; ++n) {
    const TSpellEntry& s = c.Incantation(n);
    if (s.SkillBase == 0) continue;
    rows.push_back({IncantationName(static_cast<uint16_t>(n)) + Tab + RomanText(s.Level) + Tab +
                        IntToText(s.SkillBase) + Tab + IntToText(s.MasteryLevel),
                    n});
  }
  return rows;
}

std::vector<std::string> PriestRows(const TCharacterRecord& c) {
  std::vector<std::string> rows;
  rows.push_back("Church/Faith\t" + DeityName(c.Deity));
  // The text is split at the first " - ". For "A - B", the circle is "A" and the office is "B",
  // since dash + 3 skips the separator. A text without it, including a "?" from Safe, makes both
  // rows read "Not Available".
  const std::string circle = Safe([&] { return ChurchCircleName(c); });
  const std::size_t dash = circle.find(" - ");
  if (dash == std::string::npos) {
    rows.push_back("Church Circle\tNot Available");
    rows.push_back("Church Office\tNot Available");
  } else {
    rows.push_back("Church Circle\t" + circle.substr(0, dash));
    rows.push_back("Church Office\t" + circle.substr(dash + 3));
  }
  rows.push_back("Funeral Rites\t" + Safe([&] { return FuneralRitesName(c); }));
  rows.push_back("Church Language\t" + Safe([&] { return SkillName(ChurchLanguageSkill(c)); }));
  rows.push_back("Church Script\t" + Safe([&] { return SkillName(ChurchScriptSkill(c)); }));
  rows.push_back("Temple Tounge\t" + Safe([&] { return SkillName(TempleTongueSkill(c)); }));
  rows.push_back("Mental Conflict\t" + Safe([&] { return IntToText(MentalConflictML(c)); }));
  rows.push_back("Sermon\t" + Safe([&] { return IntToText(SermonValue(c)); }));
  rows.push_back("Counseling\t" + Safe([&] { return IntToText(CounselingValue(c)); }));
  rows.push_back("Ritual ML\t" + IntToText(c.Skill(74).MasteryLevel));
  rows.push_back("Piety Points\t" + IntToText(c.Piety));
  return rows;
}
