// The fixed lines the add-on writer writes itself: the preamble, the skill
// sections' titles and notes with the ritual samples, and the headers of the
// spell schools and incantation groups.
#include <iterator>
#include <string>
#include <vector>

#include "ruleforgefiles/AddonPages.h"
#include "ruleforgefiles/AddonWriterParts.h"

namespace addon_writer {

namespace {

// Each entry becomes one line of the preamble, in order. A nullptr entry stands for a line of
// dashes, so a reader of kPreamble must test for null before using an entry as text. An empty
// string gives a blank line.
const char* const kPreambleLines[] = {
    nullptr,  // dashes
    "; Remove the semi-colon in front of each row to activate.",
    "; OR",
    "; Add semi-colon to disactivate the row.",
    ";",
    "; Each column is separated by a \"|\" char. (DON'T CHANGE THE FORMAT!!!)",
    "; Empty rows will be ignored.",
    "; Spaces in the beginning or at the end of each separated column will be removed.",
    "",
    "; The first number in a column is category: (Valid numbers are)",
    "; 1 = Skills",
    "; 2 = Weapons Specs.",
    "; 3 = Armour proctection",
    "; 4 = Armour Specs.",
    "; 5 = Spells",
    "; 6 = Incantations",
    "",
    nullptr,
    ";CALCULATIONS RULES!",
    nullptr,
    "; Always use \".\" as the decimal separator.",
    "; Always use \"*\" when it comes to multiplying (NOT \"x\").",
    ";",
    "; Use 0 as the level for Multi-Level spells, and NEVER use 0 on incantation level.",
    "; And as a side note : to keep track of Multi-level spells, add a \"M\" at the end of the "
    "spell name (see below).",
    ";",
    "; When it comes to fatigue,time,range and duration variables can be used in conjunction "
    "with brackets.",
    "; If it's outside a bracket it is treated as text.",
    "; Eg. {ML}, {SI}, {(15-SI) * 0.5} those will be replaced with the correct SI or ML value "
    "and calculated.",
    ";",
    "; Some Multi-Leveled spells may refer to it's own level and the variable is {LVL}.",
    "; Eg. Mikaad's Ward uses the fatigue formula {(15-SI)*(LVL/2)}.",
    ";",
    "; Personally I use this fatigue formula for spells as the result would be halfed for CS :",
    "; {(15-SI)*0.5} / {(15-SI)*0.5/2};",
    ";",
    "; Incantation calculation should use it's own ML and SI since they are treated as separate "
    "skills and they use the same",
    "; variables as spells ie. {ML}, {SI} and {LVL}, although it is possible to use the Ritual "
    "ML and SI and those",
    "; variables are : {RML} and {RSI}.",
    ";",
    "; Sunsign order: biggest value first (ex. LAD+3, MAS+2, SKO+1)",
};

}  // namespace

// The span takes its length from the array, so lines can be added to or removed from
// kPreambleLines without changing a count anywhere else.
const std::span<const char* const> kPreamble(kPreambleLines);

// There is one pair per skill group, in group order: the title over the group's original rows,
// then the title over its extra rows. The numbers in parentheses are row-number ranges. Each extra
// range starts one after the original range ends (11, then 12) and ends one below the next group's
// first number (50, then 51).
const TSkillTitles kSkillTitles[kSkillGroupCount] = {
    {";SKILLS PHYSICAL (ORIGINAL) (1-11)", ";SKILLS PHYSICAL (EXTRA) (12-50)"},
    {";SKILLS COMMUNICATION (ORIGINAL) (51-74)", ";SKILLS COMMUNICATION (EXTRA) (75-100)"},
    {";SKILLS LANGUAGE (ORIGINAL) (101-135)", ";SKILLS LANGUAGE (EXTRA) (136-250)"},
    {";SKILLS SCRIPTS (ORIGINAL) (251-273) (OML for normal scripts are 70, but glyphic scripts "
     "have OML 0)",
     ";SKILLS SCRIPTS (EXTRA) (274-350)"},
    {";SKILLS CRAFT & LORE (ORIGINAL) (351-421)", ";SKILLS CRAFT & LORE (EXTRA) (422-550)"},
    {";SKILLS COMBAT (ORIGINAL) (551-616)", ";SKILLS COMBAT (EXTRA) (617-750)"},
    {";SKILLS PSIONIC (ORIGINAL) (751-766)", ";SKILLS PSIONIC (EXTRA) (767-800)"},
};

// This is the heading row for the skill columns. It starts with ';' like the titles, so it is a
// comment line of the file and not a row.
const char* const kSkillColumns =
    ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
    "Modifiers              |     |     |";

namespace {

// These are the cells of one ritual row that differ from deity to deity. The skill number, OML and
// the two trailing columns are fixed in RitualSample.
struct TRitualSample {
  const char* name;
  const char* formula;
  const char* sunsigns;
};
// The order of entries matters. CommunicationExtraNotes writes all but the last three before the
// Kemlar note and the last three after it. So the three Kemlar entries must stay at the end, in
// the order the note names them: Kubora, Urdu, then all other believers.
const TRitualSample kRitualSamples[] = {
    {"Agrik", "{ (STR + VOI + INT) / 3 }", "NAD+2, ANG+1, AHN+1"},
    {"Halea", "{ (COM + VOI + INT) / 3 }", "TAR+2, HIR+1, MAS+1"},
    {"Ivir", "{ (VOI + INT + AUR) / 3 }", "SKO+2, TAI+1, ULA+1"},
    {"Larani", "{ (VOI + INT + WIL) / 3 }", "ANG+2, AHN+1, FEN+1"},
    {"Morgath", "{ (VOI + INT + AUR) / 3 }", "LAD+2, AHN+1, MAS+1"},
    {"Naveh", "{ (VOI + INT + WIL) / 3 }", "MAS+2, SKO+1, TAR+1"},
    {"Peoni", "{ (DEX + VOI + INT) / 3 }", "ARA+2, ANG+1, ULA+1"},
    {"Sarajin", "{ (STR + VOI + INT) / 3 }", "FEN+2, ARA+1, LAD+1"},
    {"Save k'nor", "{ (VOI + INT + INT) / 3 }", "TAI+2, SKO+1, TAR+1"},
    {"Siem", "{ (VOI + INT + AUR) / 3 }", "HIR+2, ULA+1, FEN+1"},
    {"Nature/Spirit gods", "{ (STR + DEX + VOI) / 3 }", "ULA+2, NAD+1, HIR+1"},
    {"Gargun gods", "{ (STR + DEX + INT) / 3 }", "ANG+2, NAD+1"},
    {"Manaclir (Adaenum)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, HIR+1, SKO+1"},
    {"K'orr (Anoa)", "{ (VOI + INT + AUR) / 3 }", "SKO+2, TAI+1, ULA+1"},
    {"Kualthurlu (Chymak)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, FEN+1, SKO+1"},
    {"Oyinath (Gozyda)", "{ (VOI + INT + WIL) / 3 }", "AHN+2, TAI+1, TAR+1"},
    {"Shadet-Etu (Kamaki)", "{ (VOI + INT + DEX) / 3 }", "LAD+2, AHN+1, ULA+1"},
    {"Saraen (Pagaelin)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Matasum (Solori)", "{ (VOI + VOI + INT) / 3 }", "ANG+2, NAD+1, TAI+1"},
    {"Cothllynn (Taelda)", "{ (VOI + INT + AUR) / 3 }", "ULA+2, HIR+1, TAI+1"},
    {"Kekamar (Tulwyn)", "{ (VOI + INT + STR) / 3 }", "HIR+2, ANG+1, SKO+1"},
    {"Wajok (Ymodi)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Akala (Equani)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ANG+1, FEN+1"},
    {"No Diety (Hodiri)", "{ 0 }", ""},
    {"Animist (Bujok)", "{ (VOI + INT + AUR) / 3 }", ""},
    {"Animist (Chelni)", "{ (VOI + INT + AUR) / 3 }", "AHN+2, FEN+1, TAI+1"},
    {"Animist (Kabloqui)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ANG+1, FEN+1"},
    {"Animist (Kath)", "{ (VOI + INT + AUR) / 3 }", "HIR+2, AHN+1, ULA+1"},
    {"Kemlar (Kubora)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, ULA+1, TAR+1"},
    {"Kemlar (Urdu)", "{ (VOI + INT + AUR) / 3 }", "ARA+2, MAS+1, TAI+1"},
    {"Kemlar", "{ (VOI + INT + AUR) / 3 }", "TAI+2, SKO+1, TAR+1"},
};
// This is 31 with the table as shown, so the first loop in CommunicationExtraNotes writes 28
// samples.
constexpr std::size_t kRitualSampleCount = std::size(kRitualSamples);

// This builds a commented-out skill row with number 74 and OML 1. For Agrik, "Ritual Agrik" goes
// through PadRight with 30, the formula with 25 and "NAD+2, ANG+1, AHN+1" with 30, followed by the
// two empty trailing columns. An empty sunsign list such as Saraen's still goes through PadRight.
std::string RitualSample(const TRitualSample& s) {
  return "; 1 |  74 |  1  | " + PadRight(std::string("Ritual ") + s.name, 30) + " | " +
         PadRight(s.formula, 25) + " | " + PadRight(s.sunsigns, 30) + " |     |     |";
}

}  // namespace

// The ritual rows are built when this is called, so the notes are returned as a new vector rather
// than kept as a constant table like kLanguageNotes.
std::vector<std::string> CommunicationExtraNotes() {
  std::vector<std::string> notes = {
      "; Ritual is NOT recommended to edit due to the different gods (calculated by the "
      "program)!",
      "; If you edit ritual, ALL characters whatever diety will be calculated with this edited "
      "skill values)",
      "; In essence, it's an overide of the internal logic systems of the program.",
      "; The values are (DON'T EDIT! if don't know what you are doing!):",
      ""};
  // This writes every sample except the three Kemlar versions at the end of the table.
  for (std::size_t i = 0; i < kRitualSampleCount - 3; ++i)
    notes.push_back(RitualSample(kRitualSamples[i]));
  notes.push_back("");
  notes.push_back("; Kemlar has three different versions");
  notes.push_back(
      "; 1st= Kubora tribal nation, 2nd= Urdu tribal nation, 3rd= All other belivers of Kemlar");
  // This writes the three Kemlar versions, right after the note that numbers them.
  for (std::size_t i = kRitualSampleCount - 3; i < kRitualSampleCount; ++i)
    notes.push_back(RitualSample(kRitualSamples[i]));
  notes.push_back("");
  return notes;
}

// These are fixed text, unlike the communication notes, and they end with an empty line as those
// do.
const std::vector<std::string> kLanguageNotes = {
    "; Original languages is NOT recommended to edit due to the different internal systems "
    "(calculated by the program)!",
    "; Languages have complicated correlations between different language groups compaired with "
    "your native language etc.",
    "; In essence, it's an overide of the internal logic systems of the program.",
    "; The values are (DON'T EDIT! if don't know what you are doing!):",
    "; You are though able to change the language names",
    "; The OML field should be empty (calculated by the program)!",
    ""};

namespace {

// a to b is the original range and c to d the extra range. In both tables c is b + 1, and d is one
// below the next entry's a (100, then 101).
struct TRangeHeader {
  const char* name;
  int a, b, c, d;
};
// These are in ascending order of a, so SchoolHeaders returns its headers in ascending order of
// first.
const TRangeHeader kSchools[] = {
    {"LYAHVI", 1, 38, 39, 100},       {"PELEAHN", 101, 138, 139, 200},
    {"JMORVI", 201, 238, 239, 300},   {"FYVRIA", 301, 338, 339, 400},
    {"ODIVSHE", 401, 438, 439, 500},  {"SAVORYA", 501, 538, 539, 600},
    {"GRAY/NEUTRAL", 601, 644, 645, 750},
};
// These are in ascending order as well, from AUTOMATIC at 1 to GARGUN ending at 1650, so
// GroupHeaders returns its headers sorted by first.
const TRangeHeader kGroups[] = {
    {"AUTOMATIC", 1, 6, 7, 50},
    {"COMMON", 51, 64, 65, 100},
    {"AGRIK", 101, 121, 122, 150},
    {"HALEA", 151, 162, 163, 200},
    {"ILVIR", 201, 211, 212, 250},
    {"LARANI", 251, 270, 271, 300},
    {"MORGATH", 301, 310, 311, 350},
    {"NAVEH", 351, 364, 365, 400},
    {"PEONI", 401, 414, 415, 450},
    {"SARAJIN", 451, 462, 463, 500},
    {"SAVE-K'NOR", 501, 513, 514, 550},
    {"SIEM", 551, 563, 564, 600},
    {"TRIBAL AUTOMATIC", 601, 606, 607, 650},
    {"TRIBAL COMMON", 651, 659, 660, 700},
    {"MANACLIR", 701, 707, 708, 750},
    {"KORR", 751, 760, 761, 800},
    {"ANIMIST BUJOK", 801, 809, 810, 850},
    {"ANIMIST CHELNI", 851, 859, 860, 900},
    {"KUALTHURLU", 901, 909, 910, 950},
    {"AKALA", 951, 960, 961, 1000},
    {"OYINATH", 1001, 1011, 1012, 1050},
    {"ANIMIST KABLOQUI", 1051, 1060, 1061, 1100},
    {"SHADET-ETU", 1101, 1109, 1110, 1150},
    {"ANIMIST KATH", 1151, 1160, 1161, 1200},
    {"KEMLAR", 1201, 1210, 1211, 1250},
    {"SARAEN", 1251, 1260, 1261, 1300},
    {"MATASUM", 1301, 1310, 1311, 1350},
    {"COTHLYNN", 1351, 1359, 1360, 1400},
    {"KEKAMAR", 1401, 1409, 1410, 1450},
    {"KEMLAR(URDU)", 1451, 1460, 1461, 1500},
    {"WAJOK", 1501, 1510, 1511, 1550},
    {"NATURE GODS", 1551, 1560, 1561, 1600},
    {"GARGUN", 1601, 1610, 1611, 1650},
};

// For example, Range(1, 38) gives "1-38".
std::string Range(int a, int b) { return std::to_string(a) + "-" + std::to_string(b); }

}  // namespace

// This returns two headers per school, placed at the start of each range. LYAHVI gives ";SHEK-PVAR
// - LYAHVI SPELLS (1-38)" at 1 and ";SHEK-PVAR - EXTRA LYAHVI SPELLS (39-100)" at 39.
std::vector<TPlacedHeader> SchoolHeaders() {
  std::vector<TPlacedHeader> h;
  for (const TRangeHeader& s : kSchools) {
    h.push_back({s.a, std::string(";SHEK-PVAR - ") + s.name + " SPELLS (" + Range(s.a, s.b) + ")"});
    h.push_back(
        {s.c, std::string(";SHEK-PVAR - EXTRA ") + s.name + " SPELLS (" + Range(s.c, s.d) + ")"});
  }
  return h;
}

// This works like SchoolHeaders over the incantation groups. AUTOMATIC gives ";PRIEST INCANTATIONS
// AUTOMATIC (1-6)" at 1 and ";PRIEST INCANTATIONS EXTRA AUTOMATIC (7-50)" at 7.
std::vector<TPlacedHeader> GroupHeaders() {
  std::vector<TPlacedHeader> h;
  for (const TRangeHeader& g : kGroups) {
    h.push_back({g.a, std::string(";PRIEST INCANTATIONS ") + g.name + " (" + Range(g.a, g.b) + ")"});
    h.push_back(
        {g.c, std::string(";PRIEST INCANTATIONS EXTRA ") + g.name + " (" + Range(g.c, g.d) + ")"});
  }
  return h;
}

}  // namespace addon_writer
