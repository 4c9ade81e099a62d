/*
 * Turns dice already rolled by the caller into origin codes for a character, and turns codes back
 * into display names, for race, sex, sexuality, nation, culture, birthplace and the sunsign of a
 * birth date. Most rolls go through LookupBand, which walks an ascending table of TBand entries
 * and returns the code of the first band whose Top reaches the die. A die outside the table's
 * range comes back as 0. Name arrays keep a blank entry 0, so a code equals its index and an
 * unknown code yields an empty string. Rolls chain by code: the race selects the sex and sexuality
 * tables, and a nation from RollHumanNation selects the birthplace table.
 */
#include "rules/OriginTables.h"

#include <iterator>

#include "model/CharacterRecord.h"

namespace {

// One band of a roll table: dice up to and including Top give Code; the
// bands of a table are in ascending order and cover the die without gaps.
struct TBand {
  // Highest die value of the band, inclusive; its lowest is one above the previous band's Top, or
  // 1 for the first band, so {89, 1} followed by {90, 2} means 1..89 gives 1 and exactly 90 gives
  // 2.
  int Top;
  // Index into the matching name table that the band yields; no band in this file carries 0, so a
  // 0 from LookupBand always means no band matched.
  int Code;
};

// Returns the Code of the first band whose Top is at least the die, which relies on the ascending
// order. N comes from the array's own size, so a table needs no separate count. A die below 1 or
// above sides gives 0 before the scan. Example: die 93 on kRaceBands passes 89, 90 and 91 and
// stops at {93, 4}.
template <std::size_t N>
int LookupBand(const TBand (&bands)[N], int die, int sides) {
  if (die < 1 || die > sides) return 0;
  for (const TBand& b : bands)
    if (die <= b.Top) return b.Code;
  return 0;
}

// Bounds the code by the array's own length N, so code 0 (the blank slot) and any code at or past
// N give an empty string instead of reading outside the array. For kSexNames N is 4, so code 3
// gives "Neutral" and code 4 gives "".
template <std::size_t N>
std::string NameOf(const char* const (&names)[N], int code) {
  return code >= 1 && code < static_cast<int>(N) ? std::string(names[code]) : std::string();
}

// Indexed by race code, with the blank entry 0 making code and index equal; codes 4..8 share one
// threshold in RollSex and each have their own table in RollGargunBirthplace.
const char* const kRaceNames[] = {"",
                                  "Human",
                                  "Sindarin (elf/sidhe)",
                                  "Khuzdul (dwarf)",
                                  "Gargu-Arak (small or streaked orc)",
                                  "Gargu-Kyani (white orc)",
                                  "Gargu-Hyeka (common or brown orc)",
                                  "Gargu-Viasal (red orc)",
                                  "Gargu-Khanu (great or black orc)",
                                  "Other"};

// Indexed by sex code; RollSex only yields 0, 1 or 2, so entry 3 is never produced by the rolls in
// this file.
const char* const kSexNames[] = {"", "Male", "Female", "Neutral"};

// Indexed by nation code; RollHumanNation yields only 1..9, while CultureOfNation also maps
// 10..12.
const char* const kNationNames[] = {"",         "Barbarian", "Chybisa", "Kaldor", "Kanday",
                                    "Melderyn", "Orbaal",    "Rethem",  "Tharda", "Miscellaneous",
                                    "Elven",    "Dwarven",   "Gargun"};

// Indexed by culture code and read through CultureNames; CultureOfNation never returns 5, so entry
// 5 is never produced by this file.
const char* const kCultureNames[] = {"",         "Tribal",   "Viking", "Feudal", "Feudal/Imperial",
                                     "Imperial", "Sindarin", "Khuzdul"};

// Indexed by month 1..12 and read through MonthNames, whose count must stay at 12 to match this
// array.
const char* const kMonthNames[] = {"",       "Nuzyael",  "Peonu", "Kelen",  "Nolus",
                                   "Larane", "Agrazhar", "Azura", "Halane", "Savor",
                                   "Ilvin",  "Navek",    "Morgat"};

// Indexed by sunsign code; as SunsignOf computes it, sign m is the one that ends in month m, and
// sign m+1 begins on kSignChangeDay[m].
const char* const kSunsignNames[] = {"",     "Lado",        "Ulandus", "Aralius", "Feniri",
                                     "Ahnu", "Angberelius", "Nadai",   "Hirin",   "Tarael",
                                     "Tai",  "Skorus",      "Masara"};

// Parallel to kSunsignNames: the same index names the same sign, so ZodiacName can take the codes
// that SunsignOf sets.
const char* const kZodiacNames[] = {
    "",           "the Galley",      "the Tree",           "the Wands",
    "the Smith",  "the Fire Dragon", "the Swords",         "the Salamander",
    "the Eagle",  "the Penticle",    "the Lantern Bearer", "the Mixer",
    "the Chalice"};

// The day of each month on which the next sign begins.
const int kSignChangeDay[13] = {0, 4, 4, 3, 4, 5, 7, 6, 5, 4, 3, 3, 2};

// Race bands on a d100: 1..89 gives 1, then 90, 91, 92..93, 94, 95..97, 98, 99 and 100 give codes
// 2 through 9. A roll of 96 passes {94, 5} and gives 6.
const TBand kRaceBands[] = {{89, 1}, {90, 2}, {91, 3}, {93, 4}, {94, 5},
                            {97, 6}, {98, 7}, {99, 8}, {100, 9}};
// Race 1: 1..90 gives 1, 91..96 gives 2, 97..100 gives 3.
const TBand kHumanSexualityBands[] = {{90, 1}, {96, 2}, {100, 3}};
// Races 2..8: 1..98 gives 1, 99 gives 2, 100 gives 3.
const TBand kOtherSexualityBands[] = {{98, 1}, {99, 2}, {100, 3}};
// Nation bands on a d100: 1..18 gives nation 1, 19 gives nation 2, 20..32 gives nation 3, and so
// on up to 87..99 for nation 8 and 100 for nation 9. Nations 10..12 are never rolled here.
const TBand kHumanNationBands[] = {{18, 1}, {19, 2}, {32, 3}, {44, 4}, {64, 5},
                                   {74, 6}, {86, 7}, {99, 8}, {100, 9}};

// Indexed by birthplace code 1..kBirthplaceCount with blank slot 0. BirthplaceName and
// BirthplaceCode rely on code and index being equal, and every roll table below returns these
// indices.
const char* const kBirthplaceNames[kBirthplaceCount + 1] = {
    "",
    "Adaenum tribal nation",
    "Anoa tribal nation",
    "Bujoc tribal nation",
    "Chelni tribal nation",
    "Chymak tribal nation",
    "Equani tribal nation",
    "Gozyda tribal nation",
    "Hodiri tribal nation",
    "Kabloqui tribal nation",
    "Kamaki tribal nation",
    "Kath tribal nation",
    "Kubora tribal nation",
    "Pagaelin tribal nation",
    "Solori tribal nation",
    "Taelda tribal nation",
    "Tulwyn tribal nation",
    "Urdu tribal nation",
    "Ymodi tribal nation",
    "Burzyn, Kingdom of Chybisa",
    "Geda, Kingdom of Chybisa",
    "Lerenil, Kingdom of Chybisa",
    "Onden, Kingdom of Chybisa",
    "Athelren, Kingdom of Kaldor",
    "Baseta, Kingdom of Kaldor",
    "Bidow, Kingdom of Kaldor",
    "Esenor, Kingdom of Kaldor",
    "Fisen, Kingdom of Kaldor",
    "Gardiren, Kingdom of Kaldor",
    "Getha, Kingdom of Kaldor",
    "Heru, Kingdom of Kaldor",
    "Hutop, Kingdom of Kaldor",
    "Jedes, Kingdom of Kaldor",
    "Kiban, Kingdom of Kaldor",
    "Kobing, Kingdom of Kaldor",
    "Kolorn, Kingdom of Kaldor",
    "Kyg, Kingdom of Kaldor",
    "Minarsas, Kingdom of Kaldor",
    "Nenda, Kingdom of Kaldor",
    "Nubeth, Kingdom of Kaldor",
    "Olokand, Kingdom of Kaldor",
    "Pendeth, Kingdom of Kaldor",
    "Qualdris, Kingdom of Kaldor",
    "Querina, Kingdom of Kaldor",
    "Setrew, Kingdom of Kaldor",
    "Shebra, Kingdom of Kaldor",
    "Sirendel, Kingdom of Kaldor",
    "Tashal, Kingdom of Kaldor",
    "Ternua, Kingdom of Kaldor",
    "Tonot, Kingdom of Kaldor",
    "Uldien, Kingdom of Kaldor",
    "Yeged, Kingdom of Kaldor",
    "Zoben, Kingdom of Kaldor",
    "Aleath, Kingdom of Kanday",
    "Avertu, Kingdom of Kanday",
    "Chison, Kingdom of Kanday",
    "Cuton, Kingdom of Kanday",
    "Dunir, Kingdom of Kanday",
    "Dyrisa, Kingdom of Kanday",
    "Edino, Kingdom of Kanday",
    "Ewen, Kingdom of Kanday",
    "Findumon, Kingdom of Kanday",
    "Gimon, Kingdom of Kanday",
    "Hebon, Kingdom of Kanday",
    "Heroth, Kingdom of Kanday",
    "Ibonost, Kingdom of Kanday",
    "Imiden, Kingdom of Kanday",
    "Kedis, Kingdom of Kanday",
    "Menekod, Kingdom of Kanday",
    "Minilaous, Kingdom of Kanday",
    "Ohetis, Kingdom of Kanday",
    "Pinde, Kingdom of Kanday",
    "Quivum, Kingdom of Kanday",
    "Sarkum, Kingdom of Kanday",
    "Selvos, Kingdom of Kanday",
    "Sepire, Kingdom of Kanday",
    "Sumon, Kingdom of Kanday",
    "Torthan, Kingdom of Kanday",
    "Zerien, Kingdom of Kanday",
    "Cherafir, Kingdom of Melderyn",
    "Chyrefal, Kingdom of Melderyn",
    "Cosyuh, Kingdom of Melderyn",
    "Cundras, Kingdom of Melderyn",
    "Cupeth, Kingdom of Melderyn",
    "Fosumo, Kingdom of Melderyn",
    "Glenoth, Kingdom of Melderyn",
    "Gosus, Kingdom of Melderyn",
    "Gythrun, Kingdom of Melderyn",
    "Harden, Kingdom of Melderyn",
    "Huvos, Kingdom of Melderyn",
    "Jetust, Kingdom of Melderyn",
    "Jothet, Kingdom of Melderyn",
    "Karveth, Kingdom of Melderyn",
    "Laket, Kingdom of Melderyn",
    "Lyf, Kingdom of Melderyn",
    "Menio, Kingdom of Melderyn",
    "Moque, Kingdom of Melderyn",
    "Nurisel, Kingdom of Melderyn",
    "Ontur, Kingdom of Melderyn",
    "Parios, Kingdom of Melderyn",
    "Parnam, Kingdom of Melderyn",
    "Racyn, Kingdom of Melderyn",
    "Ramere, Kingdom of Melderyn",
    "Shenap, Kingdom of Melderyn",
    "Thay, Kingdom of Melderyn",
    "Wharo, Kingdom of Melderyn",
    "Yael, Kingdom of Melderyn",
    "Zuilos, Kingdom of Melderyn",
    "Aaldem, Kingdom of Orbaal",
    "Antir, Kingdom of Orbaal",
    "Arathel, Kingdom of Orbaal",
    "Arone, Kingdom of Orbaal",
    "Asax, Kingdom of Orbaal",
    "Daasen, Kingdom of Orbaal",
    "Ebein, Kingdom of Orbaal",
    "Fjaga, Kingdom of Orbaal",
    "Geldeheim, Kingdom of Orbaal",
    "Gwaeryn, Kingdom of Orbaal",
    "Gyfyn, Kingdom of Orbaal",
    "Hjael, Kingdom of Orbaal",
    "Keiren, Kingdom of Orbaal",
    "Kjen, Kingdom of Orbaal",
    "Leriel, Kingdom of Orbaal",
    "Lorkin, Kingdom of Orbaal",
    "Marby, Kingdom of Orbaal",
    "Mul, Kingdom of Orbaal",
    "Pethwys, Kingdom of Orbaal",
    "Pjagel, Kingdom of Orbaal",
    "Pled, Kingdom of Orbaal",
    "Pyberg, Kingdom of Orbaal",
    "Quiam, Kingdom of Orbaal",
    "Quimen, Kingdom of Orbaal",
    "Sherwyn, Kingdom of Orbaal",
    "Shese, Kingdom of Orbaal",
    "Shien, Kingdom of Orbaal",
    "Tandir, Kingdom of Orbaal",
    "Tawheim, Kingdom of Orbaal",
    "Teryff, Kingdom of Orbaal",
    "Thoen, Kingdom of Orbaal",
    "Thrand, Kingdom of Orbaal",
    "Thursa, Kingdom of Orbaal",
    "Utera, Kingdom of Orbaal",
    "Vaagel, Kingdom of Orbaal",
    "Vold, Kingdom of Orbaal",
    "Wethom, Kingdom of Orbaal",
    "Zuden, Kingdom of Orbaal",
    "Zynholm, Kingdom of Orbaal",
    "Arketh, Kingdom of Rethem",
    "Bedenes, Kingdom of Rethem",
    "Bekar, Kingdom of Rethem",
    "Chakta, Kingdom of Rethem",
    "Dasen, Kingdom of Rethem",
    "Golotha, Kingdom of Rethem",
    "Henwe, Kingdom of Rethem",
    "Hyen, Kingdom of Rethem",
    "Ithiko, Kingdom of Rethem",
    "Ithius, Kingdom of Rethem",
    "Menekai, Kingdom of Rethem",
    "Norienar, Kingdom of Rethem",
    "Omnis, Kingdom of Rethem",
    "Phira, Kingdom of Rethem",
    "Quiso, Kingdom of Rethem",
    "Quste, Kingdom of Rethem",
    "Senun, Kingdom of Rethem",
    "Shostim, Kingdom of Rethem",
    "Techen, Kingdom of Rethem",
    "Themeson, Kingdom of Rethem",
    "Thiri, Kingdom of Rethem",
    "Tormau, Kingdom of Rethem",
    "Weseda, Kingdom of Rethem",
    "Winen, Kingdom of Rethem",
    "Zaza, Kingdom of Rethem",
    "Bythe, Kingdom of Tharda",
    "Cestor, Kingdom of Tharda",
    "Chenad, Kingdom of Tharda",
    "Coranan, Kingdom of Tharda",
    "Dumon, Kingdom of Tharda",
    "Eidru, Kingdom of Tharda",
    "Esuron, Kingdom of Tharda",
    "Firis, Kingdom of Tharda",
    "Fobin, Kingdom of Tharda",
    "Geminost, Kingdom of Tharda",
    "Geshtei, Kingdom of Tharda",
    "Hediro, Kingdom of Tharda",
    "Hibut, Kingdom of Tharda",
    "Imrium, Kingdom of Tharda",
    "Kuseme, Kingdom of Tharda",
    "Moleryn, Kingdom of Tharda",
    "Noru, Kingdom of Tharda",
    "Ostenor, Kingdom of Tharda",
    "Parnan, Kingdom of Tharda",
    "Peden, Kingdom of Tharda",
    "Shiran, Kingdom of Tharda",
    "Stimos, Kingdom of Tharda",
    "Telen, Kingdom of Tharda",
    "Freetown of Elshavel",
    "Freetown of Habe",
    "Freetown of Noron",
    "Freetown of Trobridge",
    "Freetown of Ulfshafen",
    "Aillan, Kingdom of Evael",
    "Alertane, Kingdom of Evael",
    "Arien, Kingdom of Evael",
    "Asrai, Kingdom of Evael",
    "Athach, Kingdom of Evael",
    "Bauchan, Kingdom of Evael",
    "Bavienlas, Kingdom of Evael",
    "Beithir, Kingdom of Evael",
    "Bendith, Kingdom of Evael",
    "Caidhean, Kingdom of Evael",
    "Caillagh, Kingdom of Evael",
    "Cancanagh, Kingdom of Evael",
    "Cantlyne, Kingdom of Evael",
    "Caval, Kingdom of Evael",
    "Chelraen, Kingdom of Evael",
    "Cleasat, Kingdom of Evael",
    "Coluinn, Kingdom of Evael",
    "Cusith, Kingdom of Evael",
    "Daoine, Kingdom of Evael",
    "Dathera, Kingdom of Evael",
    "Direach, Kingdom of Evael",
    "Echuil, Kingdom of Evael",
    "Enime, Kingdom of Evael",
    "Ephesian, Kingdom of Evael",
    "Ereth, Kingdom of Evael",
    "Eron, Kingdom of Evael",
    "Etain, Kingdom of Evael",
    "Fachan, Kingdom of Evael",
    "Farvann, Kingdom of Evael",
    "Firchlis, Kingdom of Evael",
    "Firdearg, Kingdom of Evael",
    "Ganod, Kingdom of Evael",
    "Gelarhun, Kingdom of Evael",
    "Glaistig, Kingdom of Evael",
    "Glashtyn, Kingdom of Evael",
    "Gruagach, Kingdom of Evael",
    "Gwydian, Kingdom of Evael",
    "Gwyllion, Kingdom of Evael",
    "Halirien, Kingdom of Evael",
    "Heledh, Kingdom of Evael",
    "Himris, Kingdom of Evael",
    "Hisal, Kingdom of Evael",
    "Idain, Kingdom of Evael",
    "Kilfin, Kingdom of Evael",
    "Kimoulis, Kingdom of Evael",
    "Laelin, Kingdom of Evael",
    "Leanan, Kingdom of Evael",
    "Lithas, Kingdom of Evael",
    "Luideag, Kingdom of Evael",
    "Lunan, Kingdom of Evael",
    "Lynau, Kingdom of Evael",
    "Maegal, Kingdom of Evael",
    "Melfea, Kingdom of Evael",
    "Merrow, Kingdom of Evael",
    "Midhan, Kingdom of Evael",
    "Midhir, Kingdom of Evael",
    "Muilear, Kingdom of Evael",
    "Nelros, Kingdom of Evael",
    "Newid, Kingdom of Evael",
    "Nicneven, Kingdom of Evael",
    "Nuala, Kingdom of Evael",
    "Odall, Kingdom of Evael",
    "Orodhe, Kingdom of Evael",
    "Peallaid, Kingdom of Evael",
    "Rhibyn, Kingdom of Evael",
    "Rhynis, Kingdom of Evael",
    "Rilthor, Kingdom of Evael",
    "Risfuin, Kingdom of Evael",
    "Sabhail, Kingdom of Evael",
    "Sevesel, Kingdom of Evael",
    "Shefro, Kingdom of Evael",
    "Shonyl, Kingdom of Evael",
    "Sidhean, Kingdom of Evael",
    "Sith, Kingdom of Evael",
    "Slifrith, Kingdom of Evael",
    "Soranor, Kingdom of Evael",
    "Swithil, Kingdom of Evael",
    "Taersi, Kingdom of Evael",
    "Talros, Kingdom of Evael",
    "Tarans, Kingdom of Evael",
    "Thegal, Kingdom of Evael",
    "Tinele, Kingdom of Evael",
    "Tratyn, Kingdom of Evael",
    "Tuatha, Kingdom of Evael",
    "Turval, Kingdom of Evael",
    "Tylwyth, Kingdom of Evael",
    "Urisk, Kingdom of Evael",
    "Ushtel, Kingdom of Evael",
    "Waragedd, Kingdom of Evael",
    "Wrynes, Kingdom of Evael",
    "Yalleryn, Kingdom of Evael",
    "Abert, Kingdom of Azadmere",
    "Angast, Kingdom of Azadmere",
    "Azadmere, Kingdom of Azadmere",
    "Aze, Kingdom of Azadmere",
    "Biscopp, Kingdom of Azadmere",
    "Briceff, Kingdom of Azadmere",
    "Cahdin, Kingdom of Azadmere",
    "Canun, Kingdom of Azadmere",
    "Clun, Kingdom of Azadmere",
    "Costral, Kingdom of Azadmere",
    "Cragst, Kingdom of Azadmere",
    "Dnor, Kingdom of Azadmere",
    "Dunon, Kingdom of Azadmere",
    "Duryn, Kingdom of Azadmere",
    "Elwyn, Kingdom of Azadmere",
    "Emut, Kingdom of Azadmere",
    "Enfal, Kingdom of Azadmere",
    "Ercadel, Kingdom of Azadmere",
    "Ereb, Kingdom of Azadmere",
    "Esset, Kingdom of Azadmere",
    "Fenac, Kingdom of Azadmere",
    "Finoth, Kingdom of Azadmere",
    "Ghen, Kingdom of Azadmere",
    "Gwyna, Kingdom of Azadmere",
    "Habe, Kingdom of Azadmere",
    "Habhen, Kingdom of Azadmere",
    "Havule, Kingdom of Azadmere",
    "Hocyt, Kingdom of Azadmere",
    "Hydd, Kingdom of Azadmere",
    "Idaine, Kingdom of Azadmere",
    "Jalg, Kingdom of Azadmere",
    "Jibert, Kingdom of Azadmere",
    "Jutluz, Kingdom of Azadmere",
    "Khieth, Kingdom of Azadmere",
    "Khortoz, Kingdom of Azadmere",
    "Larain, Kingdom of Azadmere",
    "Larym, Kingdom of Azadmere",
    "Lican, Kingdom of Azadmere",
    "Liffa, Kingdom of Azadmere",
    "Llan, Kingdom of Azadmere",
    "Llonm, Kingdom of Azadmere",
    "Llvin, Kingdom of Azadmere",
    "Lovar, Kingdom of Azadmere",
    "Lithe, Kingdom of Azadmere",
    "Malhet, Kingdom of Azadmere",
    "Marda, Kingdom of Azadmere",
    "Mercin, Kingdom of Azadmere",
    "Minte, Kingdom of Azadmere",
    "Monm, Kingdom of Azadmere",
    "Navan, Kingdom of Azadmere",
    "Nephu, Kingdom of Azadmere",
    "Norstane, Kingdom of Azadmere",
    "Onnor, Kingdom of Azadmere",
    "Ovaff, Kingdom of Azadmere",
    "Pedwar, Kingdom of Azadmere",
    "Phur, Kingdom of Azadmere",
    "Rabel, Kingdom of Azadmere",
    "Rhys, Kingdom of Azadmere",
    "Shinham, Kingdom of Azadmere",
    "Sork, Kingdom of Azadmere",
    "Stanyth, Kingdom of Azadmere",
    "Sur, Kingdom of Azadmere",
    "Styn, Kingdom of Azadmere",
    "Taniz, Kingdom of Azadmere",
    "Tazad, Kingdom of Azadmere",
    "Tiba, Kingdom of Azadmere",
    "Ticha, Kingdom of Azadmere",
    "Tilan, Kingdom of Azadmere",
    "Tinham, Kingdom of Azadmere",
    "Tomplar, Kingdom of Azadmere",
    "Ulvan, Kingdom of Azadmere",
    "Uzed, Kingdom of Azadmere",
    "Zerhun, Kingdom of Azadmere",
    "Amekt Cave-Complex",
    "Bwaft Cave-Complex",
    "Carcust Cave-Complex",
    "Chindra Nomadic Nation",
    "Diaffa Nomadic Nation",
    "Ejatus Cave-Complex",
    "Fana Cave-Complex",
    "Felgoth Cave-Complex",
    "Gedyf Cave-Complex",
    "Gifuso Cave-Complex",
    "Huxuth Cave-Complex",
    "Jobasa Cave-Complex",
    "Jufyx Cave-Complex",
    "Jusiku Cave-Complex",
    "Korego Cave-Complex",
    "Lucrain Cave-Complex",
    "Moym Nomadic Nation",
    "Nizus Cave-Complex",
    "Nuthuk Nomadic Nation",
    "Obasa Cave-Complex",
    "Pazel Cave-Complex",
    "Pryeh Nomadic Nation",
    "Pujet Cave-Complex",
    "Pyxyn Cave-Complex",
    "Qustup Cave-Complex",
    "Ruthuba Nomadic Nation",
    "Sokus Cave-Complex",
    "Toset Nomadic Nation",
    "Ushet Cave-Complex",
    "Wurokin Nomadic Nation",
    "Yzug Cave-Complex",
    "Zhakom Cave-Complex",
    "Zedabir Cave-Complex",
};
// Nation 1, codes 1..18. Each kNationNBands table returns only the block of codes for nation N,
// and the blocks follow the order of kBirthplaceNames. For example, nation 2 gives 19..22 and
// nation 9 gives 195..199.
const TBand kNation1Bands[] = {{5, 1},   {9, 2},   {12, 3},  {16, 4},  {17, 5},  {23, 6},
                               {27, 7},  {43, 8},  {44, 9},  {46, 10}, {48, 11}, {56, 12},
                               {68, 13}, {71, 14}, {82, 15}, {92, 16}, {98, 17}, {100, 18}};
// Example: a die of 50 passes Top 40, stops at {60, 20} and gives code 20.
const TBand kNation2Bands[] = {{40, 19}, {60, 20}, {75, 21}, {100, 22}};
const TBand kNation3Bands[] = {{2, 23},  {4, 24},  {6, 25},  {9, 26},  {11, 27}, {17, 28},
                               {18, 29}, {20, 30}, {22, 31}, {23, 32}, {31, 33}, {33, 34},
                               {36, 35}, {38, 36}, {46, 37}, {48, 38}, {50, 39}, {56, 40},
                               {58, 41}, {65, 42}, {70, 43}, {72, 44}, {75, 45}, {77, 46},
                               {88, 47}, {91, 48}, {93, 49}, {96, 50}, {98, 51}, {100, 52}};
// Nation 4, codes 53..78.
const TBand kNation4Bands[] = {{16, 53}, {18, 54}, {20, 55}, {22, 56}, {23, 57}, {31, 58}, {33, 59},
                               {38, 60}, {40, 61}, {41, 62}, {42, 63}, {46, 64}, {47, 65}, {51, 66},
                               {57, 67}, {62, 68}, {63, 69}, {66, 70}, {68, 71}, {72, 72}, {78, 73},
                               {85, 74}, {91, 75}, {97, 76}, {98, 77}, {100, 78}};
const TBand kNation5Bands[] = {{10, 79},  {20, 80},  {21, 81},  {22, 82},  {26, 83},  {27, 84},
                               {28, 85},  {29, 86},  {32, 87},  {37, 88},  {41, 89},  {44, 90},
                               {46, 91},  {51, 92},  {53, 93},  {55, 94},  {57, 95},  {59, 96},
                               {64, 97},  {67, 98},  {69, 99},  {72, 100}, {73, 101}, {76, 102},
                               {80, 103}, {93, 104}, {96, 105}, {98, 106}, {100, 107}};
const TBand kNation6Bands[] = {
    {2, 108},  {4, 109},  {7, 110},  {9, 111},  {11, 112}, {13, 113}, {15, 114}, {17, 115},
    {23, 116}, {25, 117}, {27, 118}, {29, 119}, {33, 120}, {35, 121}, {39, 122}, {44, 123},
    {49, 124}, {51, 125}, {53, 126}, {55, 127}, {58, 128}, {60, 129}, {62, 130}, {64, 131},
    {67, 132}, {69, 133}, {71, 134}, {75, 135}, {77, 136}, {79, 137}, {81, 138}, {83, 139},
    {85, 140}, {87, 141}, {91, 142}, {93, 143}, {95, 144}, {98, 145}, {100, 146}};
const TBand kNation7Bands[] = {{2, 147},  {4, 148},  {7, 149},  {12, 150}, {15, 151},
                               {22, 152}, {24, 153}, {27, 154}, {31, 155}, {35, 156},
                               {40, 157}, {45, 158}, {49, 159}, {54, 160}, {58, 161},
                               {61, 162}, {67, 163}, {72, 164}, {79, 165}, {85, 166},
                               {89, 167}, {92, 168}, {94, 169}, {98, 170}, {100, 171}};
const TBand kNation8Bands[] = {{3, 172},  {6, 173},  {9, 174},  {24, 175}, {25, 176}, {30, 177},
                               {33, 178}, {38, 179}, {42, 180}, {44, 181}, {51, 182}, {54, 183},
                               {59, 184}, {64, 185}, {69, 186}, {72, 187}, {76, 188}, {78, 189},
                               {84, 190}, {86, 191}, {95, 192}, {96, 193}, {100, 194}};
// Nation 9, codes 195..199; every die from 6 to 90 gives 196.
const TBand kNation9Bands[] = {{5, 195}, {90, 196}, {93, 197}, {95, 198}, {100, 199}};
// Rolled on a d1000, so the Tops run to 1000; yields codes 200..290.
const TBand kElvenBands[] = {
    {4, 200},   {8, 201},   {34, 202},  {50, 203},  {61, 204},  {67, 205},  {76, 206},  {91, 207},
    {95, 208},  {102, 209}, {114, 210}, {130, 211}, {138, 212}, {158, 213}, {170, 214}, {173, 215},
    {179, 216}, {200, 217}, {212, 218}, {225, 219}, {238, 220}, {246, 221}, {263, 222}, {266, 223},
    {280, 224}, {297, 225}, {303, 226}, {322, 227}, {326, 228}, {337, 229}, {339, 230}, {344, 231},
    {376, 232}, {382, 233}, {387, 234}, {395, 235}, {400, 236}, {412, 237}, {435, 238}, {441, 239},
    {455, 240}, {462, 241}, {482, 242}, {491, 243}, {506, 244}, {512, 245}, {529, 246}, {539, 247},
    {542, 248}, {555, 249}, {562, 250}, {581, 251}, {583, 252}, {591, 253}, {600, 254}, {618, 255},
    {630, 256}, {645, 257}, {651, 258}, {659, 259}, {676, 260}, {683, 261}, {698, 262}, {703, 263},
    {715, 264}, {737, 265}, {750, 266}, {781, 267}, {790, 268}, {801, 269}, {814, 270}, {820, 271},
    {829, 272}, {840, 273}, {856, 274}, {868, 275}, {876, 276}, {895, 277}, {898, 278}, {907, 279},
    {920, 280}, {923, 281}, {928, 282}, {934, 283}, {951, 284}, {971, 285}, {974, 286}, {976, 287},
    {988, 288}, {992, 289}, {1000, 290}};
// Also a d1000 table, yielding codes 291..363.
const TBand kDwarvenBands[] = {
    {5, 291},   {14, 292},  {37, 293},  {42, 294},  {62, 295},  {81, 296},  {89, 297},  {114, 298},
    {120, 299}, {135, 300}, {140, 301}, {145, 302}, {152, 303}, {170, 304}, {197, 305}, {202, 306},
    {224, 307}, {236, 308}, {242, 309}, {260, 310}, {280, 311}, {290, 312}, {296, 313}, {309, 314},
    {328, 315}, {341, 316}, {342, 317}, {347, 318}, {369, 319}, {390, 320}, {413, 321}, {436, 322},
    {438, 323}, {459, 324}, {461, 325}, {469, 326}, {474, 327}, {482, 328}, {488, 329}, {502, 330},
    {527, 331}, {534, 332}, {540, 333}, {564, 334}, {581, 335}, {588, 336}, {618, 337}, {644, 338},
    {650, 339}, {657, 340}, {680, 341}, {709, 342}, {715, 343}, {721, 344}, {729, 345}, {737, 346},
    {743, 347}, {766, 348}, {781, 349}, {796, 350}, {804, 351}, {832, 352}, {837, 353}, {901, 354},
    {903, 355}, {913, 356}, {920, 357}, {926, 358}, {936, 359}, {942, 360}, {989, 361}, {991, 362},
    {1000, 363}};
// Gargun tables for races 4..8 draw from codes 364..396. Unlike the nation tables they overlap:
// code 382 appears for races 4, 5 and 6, so one place can be the birthplace of several races.
const TBand kGargun4Bands[] = {{256, 368}, {361, 369}, {364, 376}, {439, 380}, {582, 382},
                               {743, 385}, {771, 389}, {856, 391}, {876, 392}, {1000, 393}};
const TBand kGargun5Bands[] = {{380, 364}, {614, 365}, {748, 379},
                               {765, 382}, {878, 386}, {1000, 394}};
const TBand kGargun6Bands[] = {{108, 366}, {156, 367}, {216, 371}, {297, 372},
                               {362, 373}, {443, 374}, {556, 375}, {680, 378},
                               {685, 380}, {695, 382}, {798, 384}, {841, 387},
                               {894, 388}, {942, 390}, {974, 392}, {1000, 395}};
// Race 7: a die of 500 passes 232 and 415 and stops at {643, 377}.
const TBand kGargun7Bands[] = {{232, 370}, {415, 376}, {643, 377}, {846, 381}, {1000, 396}};
const TBand kGargun8Bands[] = {{334, 369}, {526, 387}, {667, 392}, {1000, 395}};

}  // namespace

uint8_t RollRace(int d100) { return static_cast<uint8_t>(LookupBand(kRaceBands, d100, 100)); }

// Code 0 or anything outside 1..9 gives "".
std::string RaceName(int race) { return NameOf(kRaceNames, race); }

// Splits the d100 at a per-race threshold: at or below it gives 1, above it gives 2. Race 1 gives
// 1 on a 48 and 2 on a 49, and races 4..8 give 2 only on a 100.
uint8_t RollSex(int race, int d100) {
  int threshold;
  switch (race) {
    case 1: threshold = 48; break;
    case 2: threshold = 45; break;
    case 3: threshold = 75; break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: threshold = 99; break;
    case 9: threshold = 50; break;
    // A race outside 1..9 returns 0 before the die is checked.
    default: return 0;
  }
  // Checked after the race, so a known race with a die outside 1..100 also yields 0 instead of 1
  // or 2.
  if (d100 < 1 || d100 > 100) return 0;
  return d100 <= threshold ? 1 : 2;
}

std::string SexName(int sex) { return NameOf(kSexNames, sex); }

// Race 1 uses its own table and races 2..8 share one. Any other race leaves code at 0.
uint8_t RollSexuality(int d100, const TCharacterRecord& rec) {
  int code = 0;
  if (rec.Race == 1)
    code = LookupBand(kHumanSexualityBands, d100, 100);
  else if (rec.Race >= 2 && rec.Race <= 8)
    code = LookupBand(kOtherSexualityBands, d100, 100);
  // A 0 from an unlisted race or from a die outside 1..100 becomes 1, so this roll never returns
  // 0, unlike the other rolls.
  return static_cast<uint8_t>(code == 0 ? 1 : code);
}

// Code 3's text depends on sex: only sex 1 gives the "Gay" form, and 2, 3, 0 or any other value
// gives the "Lesbian" form. Codes outside 1..3 give "".
std::string SexualityName(int sexuality, int sex) {
  switch (sexuality) {
    case 1: return "Heterosexual";
    case 2: return "Bi-Sexual";
    case 3: return sex == 1 ? "Homosexual (Gay)" : "Homosexual (Lesbian)";
    default: return "";
  }
}

// Reads both Sexuality and Sex from the record, so Sex must already be set for code 3 to get the
// right text.
std::string SexualityName(const TCharacterRecord& rec) {
  return SexualityName(rec.Sexuality, rec.Sex);
}

// A die outside 1..100 gives 0; otherwise the result is always 1..9.
uint8_t RollHumanNation(int d100) {
  return static_cast<uint8_t>(LookupBand(kHumanNationBands, d100, 100));
}

// Valid codes are 1..12; NameOf returns "" for the rest.
std::string NationName(int nation) { return NameOf(kNationNames, nation); }

// Count 7 makes codes 1..7 valid against the eight-entry array with its blank entry 0. This count
// must change together with kCultureNames.
const TCodeNameTable CultureNames{kCultureNames, 7};
// 12 valid months against a thirteen-entry array, so any month code passes the bounds check in
// TCodeNameTable before indexing.
const TCodeNameTable MonthNames{kMonthNames, 12};

// The table's index operator gives "" for any code outside 1..count.
std::string CultureName(int culture) { return CultureNames[culture]; }
std::string MonthName(int month) { return MonthNames[month]; }

// Builds either "sign" or "sign/cusp cusp"; sunsign 1 with cusp 2 gives "Lado/Ulandus cusp". A
// cusp of 0 or outside 1..12 appends nothing.
std::string SunsignName(int sunsign, int cusp) {
  std::string text = NameOf(kSunsignNames, sunsign);
  if (cusp >= 1 && cusp <= 12) text.append("/").append(NameOf(kSunsignNames, cusp)).append(" cusp");
  return text;
}

// Joins the two names like SunsignName but reads kZodiacNames and adds no " cusp" suffix, so 1 and
// 2 give "the Galley/the Tree".
std::string ZodiacName(int sunsign, int cusp) {
  std::string text = NameOf(kZodiacNames, sunsign);
  if (cusp >= 1 && cusp <= 12) text.append("/").append(NameOf(kZodiacNames, cusp));
  return text;
}

// Splits each month around change = kSignChangeDay[month]. The two days before change carry the
// month's sign with the next as cusp. Change and the day after carry the next sign with the
// month's sign as cusp. Later days carry the next sign alone. For month 1 (change 4): day 1 gives
// sign 1, days 2..3 sign 1 cusp 2, days 4..5 sign 2 cusp 1, days 6..30 sign 2.
void SunsignOf(int day, int month, uint8_t& sunsign, uint8_t& cusp) {
  if (day < 1 || day > 30 || month < 1 || month > 12) return;
  // The sign after 12 wraps round to 1.
  const int next = month == 12 ? 1 : month + 1;
  // Entry 0 is never read, because month is at least 1 here.
  const int change = kSignChangeDay[month];
  // Month 12 changes on day 2, so its first cusp day is the last day of month 11.
  if (month == 11 && day == 30) {
    // Matches what month 12 day 1 gets from the cusp branch below.
    sunsign = 12;
    cusp = 1;
    return;
  }
  // For month 6 (change 7) this takes days 1..4. For month 12 (change 2) change - 2 is 0, so no
  // day lands here and day 1 falls to the next branch.
  if (day < change - 2) {
    sunsign = static_cast<uint8_t>(month);
    cusp = 0;
  } else if (day < change) {
    // Days change-2 and change-1: still the month's sign, now on its cusp with the next.
    sunsign = static_cast<uint8_t>(month);
    cusp = static_cast<uint8_t>(next);
  } else if (day <= change + 1) {
    // Days change and change+1: the next sign, with the month's sign as its cusp.
    sunsign = static_cast<uint8_t>(next);
    cusp = static_cast<uint8_t>(month);
  } else {
    // From change+2 to day 30: the next sign alone. Month 11 day 30 would land here but is caught
    // above.
    sunsign = static_cast<uint8_t>(next);
    cusp = 0;
  }
}

// Valid codes are 1..396; the blank slot 0 and anything past the array give "".
std::string BirthplaceName(int birthplace) { return NameOf(kBirthplaceNames, birthplace); }

// Linear scan with an exact, case-sensitive comparison of the whole string; a trimmed or
// differently cased name finds nothing.
int16_t BirthplaceCode(const std::string& text) {
  // Starting at 1 keeps the blank slot 0 out of the comparison, so 0 is returned only when no name
  // matched.
  for (int code = 1; code <= kBirthplaceCount; ++code)
    if (text == kBirthplaceNames[code]) return static_cast<int16_t>(code);
  return 0;
}

// Nation 1..9 selects that nation's table, and each table yields its own block of codes. Nations
// 10..12 and any other value give 0; elven, dwarven and gargun birthplaces have their own d1000
// rolls. Example: nation 6 with a die of 1 gives 108.
int16_t RollHumanBirthplace(int nation, int d100) {
  int code = 0;
  switch (nation) {
    case 1: code = LookupBand(kNation1Bands, d100, 100); break;
    case 2: code = LookupBand(kNation2Bands, d100, 100); break;
    case 3: code = LookupBand(kNation3Bands, d100, 100); break;
    case 4: code = LookupBand(kNation4Bands, d100, 100); break;
    case 5: code = LookupBand(kNation5Bands, d100, 100); break;
    case 6: code = LookupBand(kNation6Bands, d100, 100); break;
    case 7: code = LookupBand(kNation7Bands, d100, 100); break;
    case 8: code = LookupBand(kNation8Bands, d100, 100); break;
    case 9: code = LookupBand(kNation9Bands, d100, 100); break;
    default: break;
  }
  return static_cast<int16_t>(code);
}

// A die outside 1..1000 gives 0. Example: a die of 500 passes 491 and stops at {506, 244}.
int16_t RollElvenBirthplace(int d1000) {
  return static_cast<int16_t>(LookupBand(kElvenBands, d1000, 1000));
}

// Codes 291..363: a die of 1 gives 291 and a die of 1000 gives 363; a die outside 1..1000 gives 0.
int16_t RollDwarvenBirthplace(int d1000) {
  return static_cast<int16_t>(LookupBand(kDwarvenBands, d1000, 1000));
}

// Only races 4..8 have a table; races 1..3, 9 and any other value give 0. Example: race 8 with a
// die of 400 passes 334 and stops at {526, 387}.
int16_t RollGargunBirthplace(int race, int d1000) {
  int code = 0;
  switch (race) {
    case 4: code = LookupBand(kGargun4Bands, d1000, 1000); break;
    case 5: code = LookupBand(kGargun5Bands, d1000, 1000); break;
    case 6: code = LookupBand(kGargun6Bands, d1000, 1000); break;
    case 7: code = LookupBand(kGargun7Bands, d1000, 1000); break;
    case 8: code = LookupBand(kGargun8Bands, d1000, 1000); break;
    default: break;
  }
  return static_cast<int16_t>(code);
}

// Nations 1 and 12 map to culture 1, nation 6 to 2, nations 2..5, 7 and 9 to 3, nation 8 to 4, 10
// to 6 and 11 to 7. Culture 5 is never returned here.
uint8_t CultureOfNation(int nation) {
  switch (nation) {
    case 1:
    case 12: return 1;
    case 6: return 2;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 9: return 3;
    case 8: return 4;
    case 10: return 6;
    case 11: return 7;
    default: return 0;
  }
}
