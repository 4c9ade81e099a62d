/*
 * Builds the default add-on file, a commented-out copy of the rules in force, and writes it.
 * DefaultAddonLines moves AddonRows aside with TBuiltInRulesOnly so every skill, weapon, armour
 * and spell lookup gives its built-in value. It then appends, in a fixed order, the preamble,
 * skill rows, weapon and armour rows, and spell and incantation sections into one vector. Every
 * row starts with ";", so ReadAddonFile skips it until the user removes that character, which
 * leaves a nine-column row. WriteDefaultAddonFile joins the lines with CR LF and saves them
 * atomically; WriteDefaultAddonFileIfMissing writes only when nothing exists at the path.
 */
#include "files/AddonTemplate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "files/AddonFile.h"
#include "files/TextExport.h"
#include "model/AddonRows.h"
#include "rules/Armour.h"
#include "rules/Attributes.h"
#include "model/CharacterRecord.h"
#include "files/AtomicSave.h"
#include "rules/MindTables.h"
#include "model/TextUtils.h"
#include "rules/Weapons.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {

using Lines = std::vector<std::string>;

// While it lives, the add-on rows in force are set aside, so every lookup
// gives its built-in value; they are put back however the scope is left.
class TBuiltInRulesOnly {
 public:
  // Swapping instead of copying leaves AddonRows holding whatever saved_ held when constructed,
  // and moves the rows in force into saved_ without copying them.
  TBuiltInRulesOnly() { saved_.swap(AddonRows); }
  // Runs on normal return and on exception alike, so the rows in force are back after
  // DefaultAddonLines however it ends.
  ~TBuiltInRulesOnly() { AddonRows.swap(saved_); }
  // Copying is forbidden so that only one object owns the set-aside rows and swaps them back
  // exactly once.
  TBuiltInRulesOnly(const TBuiltInRulesOnly&) = delete;
  TBuiltInRulesOnly& operator=(const TBuiltInRulesOnly&) = delete;

 private:
  // Holds the rows in force for this object's lifetime; it is the only copy of them until the
  // destructor runs.
  addontab saved_;
};

// A comment line of a semicolon and the given number of dashes, so the line is one character
// longer than dashes; Rule(122) is 123 characters long.
std::string Rule(int dashes) { return ";" + std::string(static_cast<std::size_t>(dashes), '-'); }
// S123 rules the preamble, skill, weapon and armour sections, and S176 rules the wider spell and
// incantation sections.
const std::string S123 = Rule(122);
const std::string S176 = Rule(175);

// Pads with blanks to width; a longer text is never cut.
std::string Cell(const std::string& text, std::size_t width) {
  // For example, Cell("12", 3) gives "12 ", and Cell("Extra physical", 3) gives the text
  // unchanged, which makes that column wider than the header.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
// Centres the text in width (the extra blank, if any, goes to the right).
std::string Centred(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  // For width 3: "1" gives left 1 and right 1, " 1 "; "12" gives left 0 and right 1, "12 ".
  std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(width - text.size() - left, ' ');
}
// ---------------------------------------------------------------------------
// Skill rows

const char* const kAttributeAbbreviations[15] = {"",    "COM", "STR", "END", "DEX",
                                                 "AGL", "SPD", "EYE", "HRG", "SML",
                                                 "TCH", "VOI", "INT", "AUR", "WIL"};

// The stat calculation and sunsign modifiers of a built-in skill base rule,
// read off the rule itself: an attribute worth 30 with all others 0 gives 10
// for every time the rule counts it; with all attributes 0 a sunsign alone
// gives its bonus. Attributes are written in attribute order, the bonuses
// biggest first (sunsign order among equals), as the rows are read back.
struct TSkillRuleText {
  // The text of the row's fifth column, such as "{ (STR + DEX + DEX) / 3 }", or "{ 0 }" when no
  // attribute counts.
  std::string Calculation;
  // The text of the sixth column, such as "LAD+3, MAS+2", or empty when no sunsign gives a
  // positive bonus.
  std::string Sunsigns;
};

// Probes BuiltInSkillBase with a blank edition-2 character of the given deity. Each attribute is
// set to 30 alone and the result is divided by 10. A rule counting DEX twice gives 20 with DEX at
// 30, so "DEX" is listed twice and the divisor is 2 times that attribute's count plus the others.
TSkillRuleText SkillRuleText(int skill, uint8_t deity) {
  TCharacterRecord c{};
  c.Edition = 2;
  c.Deity = deity;
  std::vector<std::string> names;
  for (int a = 1; a <= 14; ++a) {
    // One attribute at a time is raised, so the result comes from that attribute alone.
    c.Attribute(a).Roll = 30;
    int times = BuiltInSkillBase(skill, c) / 10;
    // Restoring 0 keeps the next probe isolated. It also leaves every attribute at 0 for the
    // sunsign loop below, which relies on that to read each bonus alone.
    c.Attribute(a).Roll = 0;
    // The abbreviation is repeated once per count, so the listed names and the divisor written
    // below both match how often the rule counts each attribute.
    for (int k = 0; k < times; ++k) names.emplace_back(kAttributeAbbreviations[a]);
  }
  TSkillRuleText t;
  if (names.empty()) {
    t.Calculation = "{ 0 }";
  } else {
    std::string sum;
    for (const std::string& n : names) sum += (sum.empty() ? "" : " + ") + n;
    t.Calculation = "{ (" + sum + ") / " + std::to_string(names.size()) + " }";
  }
  // Only sunsigns giving a positive base are kept, paired with their sunsign number for ordering.
  std::vector<std::pair<int, int>> bonuses;  // (bonus, sunsign)
  for (int s = 1; s <= 12; ++s) {
    c.Sunsign = static_cast<uint8_t>(s);
    int bonus = BuiltInSkillBase(skill, c);
    if (bonus > 0) bonuses.emplace_back(bonus, s);
  }
  // stable_sort keeps ascending sunsign order among equal bonuses because they were pushed in that
  // order; only the bonus decides, biggest first.
  std::stable_sort(bonuses.begin(), bonuses.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [bonus, sign] : bonuses)
    t.Sunsigns += (t.Sunsigns.empty() ? "" : ", ") + std::string(SunsignAbbreviation(sign)) + "+" +
                  std::to_string(bonus);
  return t;
}

// Writes a category-1 row behind "; ". Its eight bars make nine columns: category, number, OML,
// name, calculation, sunsigns and three empty ones, matching what ReadAddonFile requires once the
// ";" is removed.
std::string SkillRow(int number, const std::string& oml, const std::string& name,
                     const std::string& calculation, const std::string& sunsigns) {
  return "; 1 | " + Cell(std::to_string(number), 3) + " | " + Cell(oml, 3) + " | " +
         Cell(name, 30) + " | " + Cell(calculation, 25) + " | " + Cell(sunsigns, 30) +
         " |     |     |";
}

enum class TOmlCell { Left, Centred, Empty };

// omlCell chooses how the OML column looks. Left writes it as is, Centred centres it in three
// places, and Empty writes nothing, which the language rows use. A non-empty omlText replaces the
// computed multiplier.
std::string BuiltInSkillRow(int skill, TOmlCell omlCell, const std::string& omlText = "") {
  TCharacterRecord c{};
  c.Edition = 2;
  // The multiplier comes from a blank edition-2 character, so it is the built-in value with no
  // add-on rows in force.
  std::string oml = omlText.empty() ? std::to_string(SkillMultiplier(skill, c)) : omlText;
  if (omlCell == TOmlCell::Centred) oml = Centred(oml, 3);
  if (omlCell == TOmlCell::Empty) oml.clear();
  std::string name = SkillName(skill);
  // 67-70 have no name of their own; they are further instruments.
  if (name.empty() && skill >= 67 && skill <= 70) name = "Musician";
  // Deity 0 is used for every ordinary skill; only ritual rows below pass a deity.
  TSkillRuleText rule = SkillRuleText(skill, 0);
  return SkillRow(skill, oml, name, rule.Calculation, rule.Sunsigns);
}

// One ritual row per deity: the skill number is always kRitualSkill, while the calculation and
// sunsign bonuses are probed with that deity set.
std::string RitualRow(const std::string& name, uint8_t deity) {
  TCharacterRecord c{};
  c.Edition = 2;
  TSkillRuleText rule = SkillRuleText(kRitualSkill, deity);
  return SkillRow(kRitualSkill, std::to_string(SkillMultiplier(kRitualSkill, c)), name,
                  rule.Calculation, rule.Sunsigns);
}

const char* const kSkillHeader =
    ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
    "Modifiers              |     |     |";

// Emits rule, title, rule; a non-empty header adds the header and a closing rule. The armour
// protection section passes "" and gets only the title block.
void Section(Lines& out, const std::string& rule, const std::string& title,
             const std::string& header) {
  out.push_back(rule);
  out.push_back(title);
  out.push_back(rule);
  // With an empty header, the column header and its second rule are left out.
  if (!header.empty()) {
    out.push_back(header);
    out.push_back(rule);
  }
}
void Blanks(Lines& out, int count) {
  for (int i = 0; i < count; ++i) out.emplace_back();
}

void SkillSection(Lines& out, const std::string& title) { Section(out, S123, title, kSkillHeader); }

// Every line here starts with ";" or is empty, so none of it ever becomes a row; it ends with two
// blank lines before the skills.
void Preamble(Lines& out) {
  const std::string q = "\"";
  out.push_back(S123);
  out.push_back("; VESKMASTER - 2nd EDITION RULES");
  out.push_back(S123);
  out.push_back("; Remove the semi-colon in front of each row to activate.");
  out.push_back("; OR");
  out.push_back("; Add semi-colon to disactivate the row.");
  out.push_back(";");
  out.push_back("; Each column is separated by a " + q + "|" + q +
                " char. (DON'T CHANGE THE FORMAT!!!)");
  out.push_back("; Empty rows will be ignored.");
  out.push_back(
      "; Spaces in the beginning or at the end of each separated column will be removed.");
  Blanks(out, 1);
  out.push_back("; The first number in a column is category: (Valid numbers are)");
  out.push_back("; 1 = Skills");
  out.push_back("; 2 = Weapons Specs.");
  out.push_back("; 3 = Armour proctection");
  out.push_back("; 4 = Armour Specs.");
  out.push_back("; 5 = Spells");
  out.push_back("; 6 = Incantations");
  Blanks(out, 1);
  out.push_back(S123);
  out.push_back(";CALCULATIONS RULES!");
  out.push_back(S123);
  out.push_back("; Always use " + q + "." + q + " as the decimal separator.");
  out.push_back("; Always use " + q + "*" + q + " when it comes to multiplying (NOT " + q + "x" +
                q + ").");
  out.push_back(";");
  out.push_back(
      "; Use 0 as the level for Multi-Level spells, and NEVER use 0 on incantation level.");
  out.push_back("; And as a side note : to keep track of Multi-level spells, add a " + q + "M" + q +
                " at the end of the spell name (see below).");
  out.push_back(";");
  out.push_back(
      "; When it comes to fatigue,time,range and duration variables can be used in conjunction "
      "with brackets.");
  out.push_back("; If it's outside a bracket it is treated as text.");
  out.push_back(
      "; Eg. {ML}, {SI}, {(15-SI) * 0.5} those will be replaced with the correct SI or ML value "
      "and calculated.");
  out.push_back(";");
  out.push_back(
      "; Some Multi-Leveled spells may refer to it's own level and the variable is {LVL}.");
  out.push_back("; Eg. Mikaad's Ward uses the fatigue formula {(15-SI)*(LVL/2)}.");
  out.push_back(";");
  out.push_back(
      "; Personally I use this fatigue formula for spells as the result would be halfed for CS :");
  out.push_back("; {(15-SI)*0.5} / {(15-SI)*0.5/2};");
  out.push_back(";");
  out.push_back(
      "; Incantation calculation should use it's own ML and SI since they are treated as separate "
      "skills and they use the same");
  out.push_back(
      "; variables as spells ie. {ML}, {SI} and {LVL}, although it is possible to use the Ritual "
      "ML and SI and those");
  out.push_back("; variables are : {RML} and {RSI}.");
  out.push_back(";");
  out.push_back("; Sunsign order: biggest value first (ex. LAD+3, MAS+2, SKO+1)");
  Blanks(out, 2);
}

// The glyphic scripts open at 0, every other script at 70.
bool IsGlyphicScript(int skill) {
  switch (skill) {
    case 252:
    case 253:
    case 255:
    case 260:
    case 262:
    case 263:
    case 272: return true;
    default: return false;
  }
}

// Each skill group writes its built-in rows with numbers from the group's First through
// LastBuiltIn, then one sample row at the first free number of the extra range. The section titles
// carry the printed ranges.
void SkillPart(Lines& out) {
  SkillSection(out, ";SKILLS PHYSICAL (ORIGINAL) (1-11)");
  for (int n = kPhysicalSkills.First; n <= kPhysicalSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Left));
  Blanks(out, 3);
  SkillSection(out, ";SKILLS PHYSICAL (EXTRA) (12-50)");
  out.push_back(SkillRow(12, "1", "Extra physical", "{ (STR + DEX + AGL) / 3 }", "ULA+2, ARA+1"));
  Blanks(out, 2);

  SkillSection(out, ";SKILLS COMMUNICATION (ORIGINAL) (51-74)");
  // The communication loop stops just before the ritual skill, which is written once per deity
  // after the warning lines.
  for (int n = kCommunicationSkills.First; n < kRitualSkill; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Left));
  Blanks(out, 1);
  out.push_back(
      "; Ritual is NOT recommended to edit due to the different gods (calculated by the "
      "program)!");
  out.push_back(
      "; If you edit ritual, ALL characters whatever diety will be calculated with this edited "
      "skill values)");
  out.push_back("; In essence, it's an overide of the internal logic systems of the program.");
  out.push_back("; The values are (DON'T EDIT! if don't know what you are doing!):");
  out.push_back(";");
  // One row per deity, the two Kemlar nations apart.
  constexpr uint8_t kKemlarKubora = 16, kKemlarUrdu = 30;
  // Kubora and Urdu are skipped here because both are written after the Kemlar note, together with
  // a third Kemlar row.
  for (int d = 1; d <= kDeityCount; ++d) {
    if (d == kKemlarKubora || d == kKemlarUrdu) continue;
    std::string name = d == kDeityNoDeity ? "Ritual No Diety (Hodiri)" : "Ritual " + DeityName(d);
    out.push_back(RitualRow(name, static_cast<uint8_t>(d)));
  }
  Blanks(out, 1);
  out.push_back("; Kemlar has three different versions");
  out.push_back(
      "; 1st= Kubora tribal nation, 2nd= Urdu tribal nation, 3rd= All other belivers of Kemlar");
  out.push_back(RitualRow("Ritual " + DeityName(kKemlarKubora), kKemlarKubora));
  out.push_back(RitualRow("Ritual " + DeityName(kKemlarUrdu), kKemlarUrdu));
  // This row is probed with the Kubora deity number, so its calculation and sunsigns are the same
  // as the first Kemlar row; only its name differs.
  out.push_back(RitualRow("Ritual Kemlar", kKemlarKubora));
  Blanks(out, 2);
  SkillSection(out, ";SKILLS COMMUNICATION (EXTRA) (75-100)");
  out.push_back(SkillRow(75, "1", "Extra", "{ (VOI + INT + WIL) / 3 }", "TAR+1, TAI+1"));
  Blanks(out, 3);
  out.push_back(
      "; Original languages is NOT recommended to edit due to the different internal systems "
      "(calculated by the program)!");
  out.push_back(
      "; Languages have complicated correlations between different language groups compaired "
      "with your native language etc.");
  out.push_back("; In essence, it's an overide of the internal logic systems of the program.");
  out.push_back("; The values are (DON'T EDIT! if don't know what you are doing!):");
  out.push_back("; You are though able to change the language names");
  out.push_back("; The OML field should be empty (calculated by the program)!");
  Blanks(out, 1);

  SkillSection(out, ";SKILLS LANGUAGE (ORIGINAL) (101-135)");
  for (int n = kLanguageSkills.First; n <= kLanguageSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Empty));
  Blanks(out, 2);
  SkillSection(out, ";SKILLS LANGUAGE (EXTRA) (136-250)");
  out.push_back(SkillRow(136, "", "Extra Language", "{ (VOI + INT + WIL) / 3 }", "TAI+1"));
  out.push_back(SkillRow(137, "", "Thiefsign", "{ (VOI + INT + WIL) / 3 }", "TAI+1"));
  Blanks(out, 2);

  SkillSection(out,
               ";SKILLS SCRIPTS (ORIGINAL) (251-273) (OML for normal scripts are 70, but glyphic "
               "scripts have OML 0)");
  for (int n = kScriptSkills.First; n <= kScriptSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Left, IsGlyphicScript(n) ? "0" : "70"));
  Blanks(out, 1);
  SkillSection(out, ";SKILLS SCRIPTS (EXTRA) (274-350)");
  out.push_back(SkillRow(274, "70", "Extra Script", "{ (DEX + EYE + INT) / 3 }", "TAR+1, TAI+1"));
  Blanks(out, 2);

  // Woodcarving (421) is built in: the free craft numbers begin at 422.
  SkillSection(out, ";SKILLS CRAFT & LORE (ORIGINAL) (351-421)");
  for (int n = kCraftSkills.First; n <= kCraftSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Left));
  Blanks(out, 2);
  SkillSection(out, ";SKILLS CRAFT & LORE (EXTRA) (422-550)");
  out.push_back(SkillRow(422, "1", "Extra Craft", "{ (DEX + EYE + WIL) / 3 }", "FEN+2"));
  Blanks(out, 2);

  SkillSection(out, ";SKILLS COMBAT (ORIGINAL) (551-616)");
  for (int n = kCombatSkills.First; n <= kCombatSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Left));
  Blanks(out, 2);
  SkillSection(out, ";SKILLS COMBAT (EXTRA) (617-750)");
  out.push_back(
      SkillRow(617, Centred("3", 3), "Extra Combat", "{ (STR + DEX + DEX) / 3 }", "ANG+2, NAD+1"));
  Blanks(out, 2);

  SkillSection(out, ";SKILLS PSIONIC (ORIGINAL) (751-766)");
  for (int n = kPsionicSkills.First; n <= kPsionicSkills.LastBuiltIn; ++n)
    out.push_back(BuiltInSkillRow(n, TOmlCell::Centred));
  Blanks(out, 2);
  SkillSection(out, ";SKILLS PSIONIC (EXTRA) (767-800)");
  out.push_back(
      SkillRow(767, Centred("1", 3), "Extra Psionic", "{ (AUR + AUR + WIL) / 3 }", "TAI+1"));
  Blanks(out, 3);
}

// ---------------------------------------------------------------------------
// Weapon and armour rows

// Add-on numbers always use "." as the decimal point.
std::string Decimal1(double v) { return FixedPointText(v, 1); }
// A whole cost is written without decimals, any other with two; for example, 12.0 gives "12" and
// 12.5 gives "12.50".
std::string WholeOrDecimal(double v) { return FixedPointText(v, v == std::floor(v) ? 0 : 2); }

// "-" for none (-1), "n/a" for not applicable (-2), else the number.
std::string ImpactText(int8_t v) {
  if (v == -1) return "-";
  if (v == -2) return "n/a";
  return std::to_string(v);
}

// Builds a category-2 row from the built-in weapon data. Attack and defence collapse to a single
// "n/a" only when both are -1; otherwise each is written with ImpactText. The cost is the last
// column and is not padded.
std::string WeaponRow(int weapon) {
  TWeaponSlot w{};
  WeaponData(weapon, w);
  // GetField splits on FieldSeparator, so it is set to ";" before the weapon name is split. The
  // global keeps that value after this function returns.
  FieldSeparator = ';';
  std::string info = ";" + LowerCaseAscii(GetField(WeaponName(weapon), 1));
  std::string attDef = w.Attack == -1 && w.Defence == -1
                           ? "n/a"
                           : ImpactText(w.Attack) + "," + ImpactText(w.Defence);
  std::string bep = ImpactText(w.Blunt) + "," + ImpactText(w.Edge) + "," + ImpactText(w.Point);
  return "; 2 | " + Cell(std::to_string(weapon), 3) + " | " + Cell(info, 20) + " | " +
         Cell(Decimal1(w.Weight), 6) + " | " + Cell(std::to_string(w.Quality), 7) + " | " +
         Cell(attDef, 4) + " | " + Cell(ImpactText(w.HandMode), 8) + " | " + Cell(bep, 6) + " | " +
         WholeOrDecimal(w.Cost);
}

// Builds a category-4 row: number, name, weight with one decimal and price, followed by four empty
// columns, which makes nine columns in all.
std::string ArmourPieceRow(int piece) {
  std::string info = ";" + ReplaceChar(ArmourPieceName(piece), ';', ',');
  return "; 4 | " + Cell(std::to_string(piece), 3) + " | " + Cell(info, 24) + " | " +
         Cell(Decimal1(PieceWeight(piece)), 6) + " | " + Cell(std::to_string(PieceCost(piece)), 5) +
         " |     |     |     |";
}

// The two category-3 rows: the material names over their protection values.
void MaterialRows(Lines& out) {
  // Indexed by material group minus one, so the eight names must stay in the order of the groups
  // 1..kArmourMaterials.
  static const char* const kMaterials[kArmourMaterials] = {"Cloth", "Quilt", "Leather", "Kurbul",
                                                           "Ring",  "Mail",  "Scale",   "Plate"};
  std::string names, values;
  for (int g = 1; g <= kArmourMaterials; ++g) {
    // Finds the first piece of group g. If none matches, the search stops at the last piece,
    // kArmourPieceCount, and that piece's protection is used.
    int piece = 1;
    while (piece < kArmourPieceCount && MaterialGroup(piece) != g) ++piece;
    TLocationProtection p = MaterialProtection(piece);
    std::string v = std::to_string(p.Blunt) + "," + std::to_string(p.Edge) + "," +
                    std::to_string(p.Point) + "," + std::to_string(p.Fire);
    // Each material's four values end in a comma except the last material's, so the values read as
    // one comma-separated list across the column.
    if (g < kArmourMaterials) v += ",";
    names += Cell(kMaterials[g - 1], 11);
    values += Cell(v, 11);
  }
  // All materials share the fourth column of one row, each padded to 11 places. The names row and
  // the values row line up place for place.
  out.push_back("; 3 |     |     | " + names + " |     |     |     |     |");
  out.push_back("; 3 |     |     | " + values + " |     |     |     |     |");
}

void EquipmentPart(Lines& out) {
  Section(out, S123, ";WEAPONS SPECIFICATIONS (1-53)",
          ";2 | Nr  | ;Infotext            | Weight | Quality | A,D  | Handmode | B,E,P  | Cost");
  for (int w = 1; w <= kWeaponCount; ++w) out.push_back(WeaponRow(w));
  Blanks(out, 2);
  Section(out, S123, ";ARMOUR PROTECTIVE VALUES (Blunt, Edge, Point, Fire)", "");
  MaterialRows(out);
  Blanks(out, 2);
  Section(out, S123, ";ARMOUR WEIGHT & PRICES (1-63)",
          ";4 | Nr  | Armour Piece             | Weight | Price |     |     |     |");
  for (int p = 1; p <= kArmourPieceCount; ++p) out.push_back(ArmourPieceRow(p));
  Blanks(out, 2);
}

// ---------------------------------------------------------------------------
// Spell and incantation samples

std::string MagicRow(char category, int number, int level, const std::string& name,
                     const std::string& fatigue, const std::string& time, const std::string& range,
                     const std::string& duration, const std::string& explanation) {
  // Builds a category-5 or category-6 row: number, level, name, fatigue or ritual, time, range,
  // duration and explanation. The explanation is last and is not padded, which gives nine columns
  // from eight bars.
  return std::string("; ") + category + " | " + Cell(std::to_string(number), 3) + " | " +
         Cell(std::to_string(level), 2) + " | " + Cell(name, 30) + " | " + Cell(fatigue, 32) +
         " | " + Cell(time, 20) + " | " + Cell(range, 25) + " | " + Cell(duration, 25) + " | " +
         explanation;
}

struct TSpellSample {
  int Number;
  const char* Fatigue;
  const char* Time;
  const char* Range;
  const char* Duration;
};

// Sample casting details for a few built-in spells; name, level and
// explanation come from the spell table. A multi-level spell (its name ends
// in " M") is written with level 0.
const TSpellSample kSpellSamples[] = {
    {3, "{(15-SI)*0.5} / {(15-SI)*0.5/2}", "{20-SI} seconds", "Touch",
     "MS : {ML} mins, CS : {ML*3} mins"},
    {13, "{(15-SI)*3} / {(15-SI)*3/2}", "{3*(15-SI)} seconds", "{SI*10} feet", "Instantaneous"},
    {105, "{(15-SI)*1} / {(15-SI)*1/2}", "{15-SI} seconds", "Touch", "{ML} seconds"},
    {123, "{(15-SI)*4} / {(15-SI)*4/2}", "{2*(15-SI)} seconds", "{SI*20} feet", "Instantaneous"},
    {209, "{(15-SI)*2.5} / {(15-SI)*2.5/2}", "{10*(15-SI)} minutes", "Touch", "{ML} minutes"},
    {301, "{(15-SI)*0.5} / {(15-SI)*0.5/2}", "{4*(15-SI)} seconds", "Touch", "Instantaneous"},
    {414, "{(15-SI)*3} / {(15-SI)*3/2}", "{5*(15-SI)} seconds", "{SI*5} feet", "{ML} minutes"},
    {523, "{(15-SI)*LVL/2} / {(15-SI)*LVL/2/2}", "{(15-SI)*5*LVL} min", "Unlimited", "N/A"},
    {612, "{(15-SI)*2.5} / {(15-SI)*2.5/2}", "{15-SI} hours", "Touch", "Permanent"},
    {627, "{(15-SI)*LVL/2} / {(15-SI)*LVL/2/2}", "{15-SI} minutes", "Touch", "Instantaneous"},
};

// Only the four formula columns come from the sample; name, level and explanation are looked up
// for the sample's number.
std::string SpellSampleRow(const TSpellSample& s) {
  std::string name = BuiltinSpellName(s.Number);
  // A name ending in " M" marks a multi-level spell. Its level is written as 0, as the preamble
  // asks, instead of the table's level.
  bool multiLevel = name.size() >= 2 && name.compare(name.size() - 2, 2, " M") == 0;
  int level = multiLevel ? 0 : BuiltinSpellLevel(s.Number);
  return MagicRow('5', s.Number, level, name, s.Fatigue, s.Time, s.Range, s.Duration,
                  BuiltinSpellDescription(s.Number));
}

const char* const kSpellHeader =
    ";5 | Num |Lvl | Name                           | Fatigue                          | Time    "
    "             | Range                     | Duration                  | Explanation";
const char* const kIncantationHeader =
    ";6 | Num |Lvl | Name                           | Ritual                           | Time    "
    "             | Range                     | Duration                  | Explanation";

void SpellPart(Lines& out) {
  out.push_back(Rule(86));
  out.push_back(
      ";--------------------------------------- SPELLS ---------------------------------------");
  out.push_back(Rule(86));
  Blanks(out, 1);
  struct Group {
    const char* Word;
    int First;
  };
  static const Group kGroups[7] = {{"LYAHVI", 1},        {"PELEAHN", 101}, {"JMORVI", 201},
                                   {"FYVRIA", 301},      {"ODIVSHE", 401}, {"SAVORYA", 501},
                                   {"GRAY/NEUTRAL", 601}};
  for (int g = 0; g < 7; ++g) {
    const Group& group = kGroups[g];
    // Each of the first six groups spans 100 numbers with 38 built in; for example, PELEAHN has
    // 101-138 built in and 139-200 extra. GRAY/NEUTRAL has 601-644 built in and runs to 750.
    int lastBuiltIn = g < 6 ? group.First + 37 : 644;
    int last = g < 6 ? group.First + 99 : 750;
    std::string word = group.Word;
    Section(out, S176,
            ";SHEK-PVAR - " + word + " SPELLS (" + std::to_string(group.First) + "-" +
                std::to_string(lastBuiltIn) + ")",
            kSpellHeader);
    // Samples are placed by number range, so 3 and 13 fall under LYAHVI and 627 under
    // GRAY/NEUTRAL; a group with no sample gets only its headers.
    for (const TSpellSample& s : kSpellSamples)
      if (s.Number >= group.First && s.Number <= lastBuiltIn) out.push_back(SpellSampleRow(s));
    Blanks(out, 1);
    Section(out, S176,
            ";SHEK-PVAR - EXTRA " + word + " SPELLS (" + std::to_string(lastBuiltIn + 1) + "-" +
                std::to_string(last) + ")",
            kSpellHeader);
    // The extra section stays empty apart from its header. One blank line separates the groups,
    // and two follow the last.
    Blanks(out, g < 6 ? 1 : 2);
  }
}

void IncantationPart(Lines& out) {
  out.push_back(Rule(92));
  out.push_back(
      ";--------------------------------------- INCANTATIONS "
      "---------------------------------------");
  out.push_back(Rule(92));
  Blanks(out, 1);
  struct Group {
    const char* Word;
    int LastBuiltIn;
  };
  // Group k holds the numbers 50k+1 .. 50k+50.
  static const Group kGroups[33] = {{"AUTOMATIC", 6},
                                    {"COMMON", 64},
                                    {"AGRIK", 121},
                                    {"HALEA", 162},
                                    {"ILVIR", 211},
                                    {"LARANI", 270},
                                    {"MORGATH", 310},
                                    {"NAVEH", 364},
                                    {"PEONI", 414},
                                    {"SARAJIN", 462},
                                    {"SAVE-K'NOR", 513},
                                    {"SIEM", 563},
                                    {"TRIBAL AUTOMATIC", 606},
                                    {"TRIBAL COMMON", 659},
                                    {"MANACLIR", 707},
                                    {"KORR", 760},
                                    {"ANIMIST BUJOK", 809},
                                    {"ANIMIST CHELNI", 859},
                                    {"KUALTHURLU", 909},
                                    {"AKALA", 960},
                                    {"OYINATH", 1011},
                                    {"ANIMIST KABLOQUI", 1060},
                                    {"SHADET-ETU", 1109},
                                    {"ANIMIST KATH", 1160},
                                    {"KEMLAR", 1210},
                                    {"SARAEN", 1260},
                                    {"MATASUM", 1310},
                                    {"COTHLYNN", 1359},
                                    {"KEKAMAR", 1409},
                                    {"KEMLAR(URDU)", 1460},
                                    {"WAJOK", 1510},
                                    {"NATURE GODS", 1560},
                                    {"GARGUN", 1610}};
  for (int g = 0; g < 33; ++g) {
    const Group& group = kGroups[g];
    // For example, g = 2, AGRIK, covers 101-150: built in through 121, extra from 122 to 150.
    int first = 50 * g + 1;
    int last = 50 * g + 50;
    std::string word = group.Word;
    Section(out, S176,
            ";PRIEST INCANTATIONS " + word + " (" + std::to_string(first) + "-" +
                std::to_string(group.LastBuiltIn) + ")",
            kIncantationHeader);
    Blanks(out, 1);
    Section(out, S176,
            ";PRIEST INCANTATIONS EXTRA " + word + " (" + std::to_string(group.LastBuiltIn + 1) +
                "-" + std::to_string(last) + ")",
            kIncantationHeader);
    // The demo incantation, number 122, is the first free AGRIK number. It is appended after the
    // AGRIK extra header, so it lands in that section.
    if (g == 2)
      out.push_back(MagicRow('6', 122, 3, "Demo Incantation", "Chant", "{15-SI} secs",
                             "Self/{SI*5} feet", "{ML} mins / {ML*3} mins",
                             "Some mighty devine stuff"));
    // No blank line follows the last group, so the file ends with the GARGUN extra section.
    if (g < 32) Blanks(out, 1);
  }
}

}  // namespace

std::vector<std::string> DefaultAddonLines() {
  // Must be created before any part is built, so every lookup in the parts below sees the built-in
  // rules; the rows in force return when this object is destroyed at return.
  TBuiltInRulesOnly builtInOnly;
  Lines out;
  // Only a capacity hint: more lines than this still append, just with reallocation.
  out.reserve(1100);
  Preamble(out);
  SkillPart(out);
  EquipmentPart(out);
  SpellPart(out);
  IncantationPart(out);
  return out;
}

void WriteDefaultAddonFile(const std::string& fileName) {
  std::string data;
  // Every line, the last included, ends in CR LF, the line end the add-on file format names.
  for (const std::string& line : DefaultAddonLines()) data += line + "\r\n";
  WriteFileAtomic(fileName, data);
}

// A configured name that could leave the add-on folder or is empty falls back to
// kDefaultAddonName, so the result always passes IsBareAddonName if that constant does.
std::string SafeAddonName(const std::string& configured) {
  return IsBareAddonName(configured) ? configured : std::string(kDefaultAddonName);
}

bool WriteDefaultAddonFileIfMissing(const std::string& fileName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path(fileName);
  // Anything of that name, even a file that cannot be read or a dangling
  // link, is the user's and stays as it is.
  fs::file_status status = fs::symlink_status(path, ec);
  // symlink_status does not follow links, so a dangling link still counts as existing and nothing
  // is written.
  if (fs::exists(status)) return false;
  // A not-found error only means there is nothing at the path, so the file is written; any other
  // error means the path could not be examined, and writing is refused.
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw std::runtime_error("Cannot examine \"" + fileName + "\": " + ec.message());
  if (path.has_parent_path()) {
    // create_directories reports no error when the folders already exist, so only a real failure
    // to create them throws.
    fs::create_directories(path.parent_path(), ec);
    if (ec)
      throw std::runtime_error("Cannot create the folder of \"" + fileName + "\": " + ec.message());
  }
  WriteDefaultAddonFile(fileName);
  // True only when the default file was written here; false means something was already at that
  // path.
  return true;
}
