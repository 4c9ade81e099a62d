// Occupation roll tables and occupation name lookups.
#include "rules/OccupationTables.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "model/CharacterRecord.h"
#include "model/Errors.h"

namespace {

// A table row as written: the inclusive die range and the code. The class and
// urban percentage of a row follow from its code (RollTableClass,
// RollTableUrbanPercentage).
struct TBandRow {
  // Low and High bound the die inclusively; the first row in table order whose range holds the die
  // decides the roll.
  uint16_t Low;
  uint16_t High;
  // The occupation code this band yields; MakeBands derives the band's class and urban percentage
  // from it.
  uint16_t Occupation;
};

// --- Occupation tables by culture (d1000) ------------------------------------

constexpr TBandRow kTribalOccupation[] = {
    {1, 5, 7},      {6, 10, 9},      {11, 11, 11},   {12, 20, 12},   {21, 105, 15},  {106, 885, 17},
    {886, 886, 21}, {887, 887, 22},  {888, 888, 28}, {889, 895, 30}, {896, 896, 32}, {897, 897, 33},
    {898, 898, 34}, {899, 899, 35},  {900, 900, 36}, {901, 914, 39}, {915, 917, 41}, {918, 924, 43},
    {925, 949, 45}, {950, 960, 53},  {961, 965, 54}, {966, 966, 57}, {967, 970, 59}, {971, 973, 61},
    {974, 974, 62}, {975, 975, 65},  {976, 976, 66}, {977, 977, 67}, {978, 978, 68}, {979, 980, 69},
    {981, 990, 76}, {991, 1000, 82},
};
// With d1000 = 300, the row 286..385 gives code 6. In culture 2 its class is 1 (thrall) and its
// urban percentage 0, so the locale comes out 2 (rural) for every d100 from 1 up.
constexpr TBandRow kVikingOccupation[] = {
    {1, 10, 1},     {11, 110, 2},    {111, 115, 3},  {116, 275, 4},  {276, 285, 5},  {286, 385, 6},
    {386, 390, 7},  {391, 490, 8},   {491, 491, 9},  {492, 496, 10}, {497, 498, 11}, {499, 500, 12},
    {501, 503, 13}, {504, 518, 14},  {519, 554, 15}, {555, 555, 16}, {556, 570, 17}, {571, 571, 18},
    {572, 575, 19}, {576, 578, 20},  {579, 581, 21}, {582, 582, 22}, {583, 584, 23}, {585, 589, 24},
    {590, 590, 25}, {591, 710, 26},  {711, 711, 27}, {712, 712, 28}, {713, 727, 29}, {728, 730, 30},
    {731, 860, 31}, {861, 861, 32},  {862, 862, 33}, {863, 863, 34}, {864, 865, 35}, {866, 866, 36},
    {867, 868, 37}, {869, 870, 38},  {871, 873, 39}, {874, 874, 40}, {875, 876, 41}, {877, 878, 42},
    {879, 881, 43}, {882, 882, 44},  {883, 887, 45}, {888, 891, 46}, {892, 893, 47}, {894, 895, 48},
    {896, 897, 49}, {898, 898, 50},  {899, 899, 51}, {900, 901, 52}, {902, 908, 53}, {909, 916, 54},
    {917, 922, 55}, {923, 925, 56},  {926, 926, 57}, {927, 928, 58}, {929, 929, 59}, {930, 931, 60},
    {932, 935, 61}, {936, 937, 62},  {938, 941, 63}, {942, 942, 64}, {943, 943, 65}, {944, 944, 66},
    {945, 946, 67}, {947, 948, 68},  {949, 955, 69}, {956, 986, 72}, {987, 989, 73}, {990, 990, 74},
    {991, 998, 76}, {999, 1000, 81},
};
// The last row, 1000 alone, gives code 80. RowPercentages marks 80 not applicable, so that roll
// writes locale 0 whatever the d100.
constexpr TBandRow kFeudalOccupation[] = {
    {1, 10, 1},     {11, 110, 2},   {111, 130, 3},  {131, 330, 4},    {331, 340, 5},
    {341, 440, 6},  {441, 450, 7},  {451, 650, 8},  {651, 651, 9},    {652, 659, 10},
    {660, 660, 11}, {661, 662, 12}, {663, 666, 13}, {667, 681, 14},   {682, 706, 15},
    {707, 707, 16}, {708, 722, 17}, {723, 723, 18}, {724, 726, 19},   {727, 731, 20},
    {732, 734, 21}, {735, 735, 22}, {736, 737, 23}, {738, 742, 24},   {743, 744, 25},
    {745, 781, 26}, {782, 782, 27}, {783, 783, 28}, {784, 803, 29},   {804, 806, 30},
    {807, 830, 31}, {831, 831, 32}, {832, 832, 33}, {833, 833, 34},   {834, 834, 35},
    {835, 835, 36}, {836, 837, 37}, {838, 839, 38}, {840, 842, 39},   {843, 843, 40},
    {844, 845, 41}, {846, 847, 42}, {848, 849, 43}, {850, 851, 44},   {852, 856, 45},
    {857, 860, 46}, {861, 862, 47}, {863, 864, 48}, {865, 867, 49},   {868, 868, 50},
    {869, 869, 51}, {870, 872, 52}, {873, 878, 53}, {879, 886, 54},   {887, 893, 55},
    {894, 896, 56}, {897, 898, 57}, {899, 900, 58}, {901, 901, 59},   {902, 902, 60},
    {903, 906, 61}, {907, 908, 62}, {909, 911, 63}, {912, 912, 64},   {913, 913, 65},
    {914, 914, 66}, {915, 916, 67}, {917, 918, 68}, {919, 925, 69},   {926, 940, 71},
    {941, 975, 72}, {976, 978, 73}, {979, 979, 74}, {980, 980, 75},   {981, 990, 76},
    {991, 996, 77}, {997, 997, 78}, {998, 999, 79}, {1000, 1000, 80},
};
// Holds the Feudal codes on shifted bands and adds code 70 at 928..957, which is class 4.
constexpr TBandRow kFeudalImperialOccupation[] = {
    {1, 50, 1},     {51, 150, 2},   {151, 170, 3},   {171, 370, 4},  {371, 380, 5},  {381, 480, 6},
    {481, 490, 7},  {491, 650, 8},  {651, 651, 9},   {652, 659, 10}, {660, 660, 11}, {661, 662, 12},
    {663, 666, 13}, {667, 686, 14}, {687, 711, 15},  {712, 712, 16}, {713, 727, 17}, {728, 728, 18},
    {729, 731, 19}, {732, 736, 20}, {737, 739, 21},  {740, 740, 22}, {741, 742, 23}, {743, 747, 24},
    {748, 749, 25}, {750, 795, 26}, {796, 796, 27},  {797, 797, 28}, {798, 812, 29}, {813, 815, 30},
    {816, 830, 31}, {831, 831, 32}, {832, 832, 33},  {833, 833, 34}, {834, 834, 35}, {835, 835, 36},
    {836, 837, 37}, {838, 839, 38}, {840, 842, 39},  {843, 843, 40}, {844, 845, 41}, {846, 847, 42},
    {848, 849, 43}, {850, 851, 44}, {852, 856, 45},  {857, 860, 46}, {861, 862, 47}, {863, 864, 48},
    {865, 867, 49}, {868, 868, 50}, {869, 869, 51},  {870, 872, 52}, {873, 878, 53}, {879, 886, 54},
    {887, 893, 55}, {894, 896, 56}, {897, 899, 57},  {900, 902, 58}, {903, 903, 59}, {904, 904, 60},
    {905, 908, 61}, {909, 910, 62}, {911, 913, 63},  {914, 914, 64}, {915, 915, 65}, {916, 916, 66},
    {917, 918, 67}, {919, 920, 68}, {921, 927, 69},  {928, 957, 70}, {958, 965, 71}, {966, 975, 72},
    {976, 978, 73}, {979, 979, 74}, {980, 980, 75},  {981, 990, 76}, {991, 993, 77}, {994, 995, 78},
    {996, 996, 79}, {997, 997, 80}, {998, 1000, 81},
};
// Codes 4, 5, 6 and 8 have no rows here, matching the empty Imperial names that kUnfreeNames holds
// for those codes.
constexpr TBandRow kImperialOccupation[] = {
    {1, 150, 1},     {151, 260, 2},  {261, 280, 3},  {281, 300, 7},  {301, 305, 9},  {306, 313, 10},
    {314, 314, 11},  {315, 316, 12}, {317, 321, 13}, {322, 427, 14}, {428, 452, 15}, {453, 453, 16},
    {454, 468, 17},  {469, 469, 18}, {470, 472, 19}, {473, 477, 20}, {478, 480, 21}, {481, 481, 22},
    {482, 486, 23},  {487, 502, 24}, {503, 505, 25}, {506, 785, 26}, {786, 786, 27}, {787, 787, 28},
    {788, 807, 29},  {808, 810, 30}, {811, 811, 32}, {812, 812, 33}, {813, 813, 34}, {814, 814, 35},
    {815, 815, 36},  {816, 817, 37}, {818, 819, 38}, {820, 822, 39}, {823, 823, 40}, {824, 825, 41},
    {826, 827, 42},  {828, 829, 43}, {830, 831, 44}, {832, 836, 45}, {837, 840, 46}, {841, 842, 47},
    {843, 844, 48},  {845, 847, 49}, {848, 848, 50}, {849, 849, 51}, {850, 852, 52}, {853, 858, 53},
    {859, 866, 54},  {867, 873, 55}, {874, 876, 56}, {877, 879, 57}, {880, 882, 58}, {883, 883, 59},
    {884, 884, 60},  {885, 888, 61}, {889, 890, 62}, {891, 893, 63}, {894, 894, 64}, {895, 895, 65},
    {896, 896, 66},  {897, 898, 67}, {899, 900, 68}, {901, 907, 69}, {908, 965, 70}, {966, 975, 72},
    {976, 977, 73},  {978, 978, 74}, {979, 980, 75}, {981, 990, 76}, {991, 991, 77}, {992, 993, 78},
    {994, 1000, 81},
};
// Starts at code 9 and holds no unfree codes, so no Sindarin roll gives the slave or serf classes.
constexpr TBandRow kSindarinOccupation[] = {
    {1, 1, 9},      {2, 3, 11},       {4, 9, 12},     {10, 11, 13},   {12, 61, 15},
    {62, 656, 17},  {657, 682, 22},   {683, 694, 23}, {695, 695, 24}, {696, 696, 25},
    {697, 697, 27}, {698, 702, 28},   {703, 703, 29}, {704, 713, 30}, {714, 718, 32},
    {719, 723, 33}, {724, 726, 34},   {727, 730, 35}, {731, 753, 36}, {754, 756, 37},
    {757, 758, 38}, {759, 773, 39},   {774, 774, 41}, {775, 798, 42}, {799, 823, 43},
    {824, 828, 44}, {829, 858, 45},   {859, 868, 46}, {869, 893, 47}, {894, 903, 48},
    {904, 904, 49}, {905, 906, 51},   {907, 926, 52}, {927, 931, 53}, {932, 946, 54},
    {947, 947, 55}, {948, 948, 56},   {949, 953, 57}, {954, 954, 58}, {955, 958, 59},
    {959, 960, 50}, {961, 964, 61},   {965, 965, 62}, {966, 967, 63}, {968, 969, 64},
    {970, 970, 65}, {971, 972, 66},   {973, 975, 67}, {976, 980, 68}, {981, 990, 69},
    {991, 992, 71}, {993, 993, 72},   {994, 994, 73}, {995, 996, 74}, {997, 997, 76},
    {998, 999, 77}, {1000, 1000, 80},
};
// Like Sindarin, this table holds no unfree codes. A d1000 of 500 lands in 421..520 and gives 52,
// whose guild is 18 and whose urban percentage is 60.
constexpr TBandRow kKhuzdulOccupation[] = {
    {1, 1, 9},      {2, 5, 11},     {6, 15, 12},    {16, 30, 13},   {31, 31, 16},   {32, 35, 17},
    {36, 36, 19},   {37, 75, 22},   {76, 87, 23},   {88, 89, 24},   {90, 90, 25},   {91, 110, 28},
    {111, 126, 29}, {127, 131, 30}, {132, 136, 32}, {137, 142, 33}, {143, 145, 34}, {146, 147, 35},
    {148, 165, 36}, {166, 180, 37}, {181, 190, 38}, {191, 210, 39}, {211, 215, 41}, {216, 225, 42},
    {226, 250, 43}, {251, 255, 44}, {256, 265, 45}, {266, 285, 46}, {286, 375, 47}, {376, 400, 48},
    {401, 401, 49}, {402, 402, 50}, {403, 420, 51}, {421, 520, 52}, {521, 650, 53}, {651, 720, 54},
    {721, 721, 55}, {722, 860, 56}, {861, 861, 58}, {862, 870, 59}, {871, 878, 61}, {879, 885, 62},
    {886, 886, 65}, {887, 888, 66}, {889, 889, 67}, {890, 955, 68}, {956, 960, 69}, {961, 981, 71},
    {982, 985, 72}, {986, 989, 73}, {990, 991, 74}, {992, 992, 76}, {993, 994, 78}, {995, 1000, 81},
};

// --- Skilled unfree crafts by culture (d1000) --------------------------------

// The Viking table has no row for 700 and 800: those values write nothing.
constexpr TBandRow kTribalSkilledUnfree[] = {
    {1, 5, 251},     {6, 6, 252},      {7, 15, 253},    {16, 105, 254},  {106, 106, 255},
    {107, 107, 258}, {108, 114, 259},  {115, 115, 260}, {116, 129, 262}, {130, 155, 266},
    {156, 161, 271}, {162, 162, 274},  {163, 166, 276}, {167, 169, 277}, {170, 170, 278},
    {171, 171, 281}, {172, 172, 282},  {173, 173, 283}, {174, 175, 284}, {176, 178, 285},
    {179, 753, 286}, {754, 1000, 287},
};
// None of the four skilled unfree tables has a row for 264, in step with the pick list and
// OccupationCode, which both pass over 264.
constexpr TBandRow kVikingSkilledUnfree[] = {
    {1, 7, 251},     {8, 23, 252},    {24, 38, 253},   {39, 315, 254},  {316, 323, 255},
    {324, 338, 256}, {339, 346, 257}, {347, 353, 258}, {354, 376, 259}, {377, 384, 260},
    {385, 399, 261}, {400, 423, 262}, {424, 430, 263}, {431, 446, 265}, {447, 484, 266},
    {485, 499, 267}, {500, 515, 268}, {516, 523, 269}, {524, 538, 270}, {539, 599, 271},
    {600, 646, 272}, {647, 669, 273}, {670, 676, 274}, {677, 692, 275}, {693, 699, 276},
    {701, 738, 277}, {739, 753, 278}, {754, 784, 279}, {785, 792, 280}, {793, 799, 281},
    {801, 815, 282}, {816, 830, 283}, {831, 884, 284}, {885, 962, 286}, {963, 1000, 287},
};
// Leaves out several crafts that the Viking table has, such as 252 and 255, so those cannot be
// rolled in culture 3.
constexpr TBandRow kFeudalSkilledUnfree[] = {
    {1, 10, 251},    {11, 32, 253},    {33, 304, 254},  {305, 315, 257}, {316, 326, 258},
    {327, 358, 259}, {359, 380, 261},  {381, 413, 262}, {414, 434, 265}, {435, 489, 266},
    {490, 576, 271}, {577, 608, 273},  {609, 630, 274}, {631, 652, 275}, {653, 663, 276},
    {664, 706, 277}, {707, 728, 278},  {729, 739, 281}, {740, 760, 282}, {761, 836, 284},
    {837, 945, 286}, {946, 1000, 287},
};
// Only this table ends in code 250, Prostitute/Pimp, on 964..1000; 250 counts as unfree, so in
// culture 5 it gets class 0.
constexpr TBandRow kImperialSkilledUnfree[] = {
    {1, 37, 251},    {38, 44, 252},    {45, 59, 253},   {60, 244, 254},  {245, 251, 255},
    {252, 288, 256}, {289, 296, 257},  {297, 303, 258}, {304, 325, 259}, {326, 333, 260},
    {334, 348, 261}, {349, 370, 262},  {371, 377, 263}, {378, 392, 265}, {393, 429, 266},
    {430, 444, 267}, {445, 459, 268},  {460, 466, 269}, {467, 488, 270}, {489, 548, 271},
    {549, 600, 272}, {601, 622, 273},  {623, 644, 274}, {645, 666, 275}, {667, 674, 276},
    {675, 703, 277}, {704, 718, 278},  {719, 740, 279}, {741, 748, 280}, {749, 755, 281},
    {756, 770, 282}, {771, 785, 283},  {786, 837, 284}, {838, 851, 285}, {852, 926, 286},
    {927, 963, 287}, {964, 1000, 250},
};

// --- Refinements of base occupations (d100) ---------------------------------

constexpr TBandRow kExtended1[] = {
    {95, 100, 150},
};
// Refinement tables roll a separate d100 against their base, and a die outside every row leaves
// the base in place. Base 12 thus stays Cook/Chef on 1..74 and becomes 151..154 on 75..100.
constexpr TBandRow kExtended12[] = {
    {75, 81, 151},
    {82, 88, 152},
    {89, 95, 153},
    {96, 100, 154},
};
constexpr TBandRow kExtended14[] = {
    {95, 100, 155},
};
// Covers all of 1..100, so a refined base 16 always becomes 156, 157 or 158; the pick list
// likewise shows only these three for 16.
constexpr TBandRow kExtended16[] = {
    {1, 30, 156},
    {31, 90, 157},
    {91, 100, 158},
};
// Base 24 keeps its own code on 1..50.
constexpr TBandRow kExtended24[] = {
    {51, 60, 161}, {61, 70, 162}, {71, 80, 163}, {81, 90, 164}, {91, 95, 165}, {96, 100, 166},
};
constexpr TBandRow kExtended29[] = {
    {95, 100, 167},
};
constexpr TBandRow kExtended32[] = {
    {98, 100, 168},
};
constexpr TBandRow kExtended39[] = {
    {1, 75, 169},
    {76, 85, 170},
    {86, 90, 171},
    {91, 100, 172},
};
constexpr TBandRow kExtended43Culture2[] = {
    {1, 95, 175},
    {96, 100, 176},
};
constexpr TBandRow kExtended43[] = {
    {1, 30, 173},
    {31, 95, 174},
    {96, 100, 176},
};
constexpr TBandRow kExtended46[] = {
    {81, 100, 177},
};
// Splits base 49 into 23 codes over the whole d100; 46..60, giving 188, is the widest band.
constexpr TBandRow kExtended49[] = {
    {1, 1, 178},   {2, 11, 179},  {12, 14, 180}, {15, 17, 181}, {18, 20, 182},  {21, 28, 183},
    {29, 31, 184}, {32, 33, 185}, {34, 35, 186}, {36, 45, 187}, {46, 60, 188},  {61, 62, 189},
    {63, 64, 190}, {65, 74, 191}, {75, 76, 192}, {77, 79, 193}, {80, 81, 194},  {82, 84, 195},
    {85, 88, 196}, {89, 91, 197}, {92, 95, 198}, {96, 98, 199}, {99, 100, 200},
};
constexpr TBandRow kExtended52[] = {
    {95, 100, 201},
};
constexpr TBandRow kExtended53[] = {
    {80, 100, 202},
};
constexpr TBandRow kExtended56[] = {
    {95, 100, 203},
};
constexpr TBandRow kExtended57[] = {
    {95, 100, 204},
};
constexpr TBandRow kExtended59[] = {
    {95, 100, 205},
};
constexpr TBandRow kExtended63[] = {
    {85, 89, 206},
    {90, 94, 207},
    {95, 100, 208},
};
// Spans 1..100: 1..16 gives 209, then twelve bands of seven give 210..221.
constexpr TBandRow kExtended66[] = {
    {1, 16, 209},  {17, 23, 210}, {24, 30, 211},  {31, 37, 212}, {38, 44, 213},
    {45, 51, 214}, {52, 58, 215}, {59, 65, 216},  {66, 72, 217}, {73, 79, 218},
    {80, 86, 219}, {87, 93, 220}, {94, 100, 221},
};
constexpr TBandRow kExtended71[] = {
    {71, 75, 222}, {76, 80, 223}, {81, 85, 224}, {86, 90, 225}, {91, 95, 226}, {96, 100, 227},
};
// The culture 2 rows for base 72 start at 71 and add 230, Viking Raider, on 91..100.
constexpr TBandRow kExtended72Culture2[] = {
    {71, 80, 228},
    {81, 90, 229},
    {91, 100, 230},
};
constexpr TBandRow kExtended72[] = {
    {81, 90, 228},
    {91, 100, 229},
};
// Filed under base 83, which no roll table holds; the pick list shows 159 and 160 under code 17
// instead.
constexpr TBandRow kExtended83[] = {
    {76, 95, 159},
    {96, 100, 160},
};

// --- Urban percentages -------------------------------------------------------

struct TCodeRange {
  // An inclusive run of codes that share one percentage, such as {209, 221} for thirteen codes at
  // once.
  uint16_t First;
  uint16_t Last;
};
// One urban percentage and every code run that carries it.
struct TPercentageGroup {
  int Percentage;
  std::vector<TCodeRange> Codes;
};

// The highest occupation code; lookup arrays of size kLastOccupation + 1 are indexed directly by
// code.
constexpr int kLastOccupation = 289;

// The percentages the roll table rows carry.
const std::vector<TPercentageGroup>& RowPercentageGroups() {
  // Built once on first call. Through RowPercentages it also fixes the percentage that MakeBands
  // stores in every roll table band.
  static const std::vector<TPercentageGroup> groups = {
      {0, {{1, 6}, {8, 8}, {14, 14}, {26, 26}, {31, 31}, {79, 79}, {150, 150}, {155, 155}}},
      {1, {{56, 56}, {273, 273}}},
      {5, {{27, 27}, {78, 78}, {168, 168}, {198, 200}, {203, 203}, {257, 257}}},
      {10,
       {{17, 17},
        {38, 38},
        {55, 55},
        {67, 67},
        {261, 261},
        {272, 272},
        {282, 282},
        {286, 286},
        {287, 287}}},
      {15, {{54, 54}, {271, 271}}},
      {30, {{62, 62}, {69, 69}, {159, 159}, {160, 160}, {278, 278}, {284, 284}}},
      {35, {{46, 46}, {177, 177}}},
      {40, {{30, 30}, {45, 45}, {259, 259}, {266, 266}}},
      {50,
       {{15, 15}, {18, 18}, {71, 71}, {77, 77}, {202, 202}, {222, 227}, {230, 230}, {254, 254}}},
      {60, {{52, 52}, {201, 201}, {270, 270}}},
      {65, {{76, 76}}},
      {70, {{21, 21}, {66, 66}, {209, 221}}},
      {75,
       {{9, 9},
        {20, 20},
        {28, 28},
        {49, 49},
        {57, 57},
        {59, 59},
        {68, 68},
        {178, 197},
        {204, 204},
        {205, 205},
        {250, 250},
        {251, 251},
        {258, 258},
        {274, 274},
        {276, 276},
        {283, 283}}},
      {80,
       {{12, 12},
        {13, 13},
        {22, 22},
        {43, 43},
        {44, 44},
        {74, 74},
        {151, 153},
        {173, 176},
        {253, 253},
        {255, 255}}},
      {85, {{61, 61}, {277, 277}}},
      {90, {{7, 7},     {11, 11},   {16, 16},   {23, 25},   {32, 36},   {42, 42},   {53, 53},
            {64, 64},   {70, 70},   {72, 72},   {73, 73},   {156, 156}, {157, 157}, {161, 166},
            {228, 228}, {229, 229}, {252, 252}, {256, 256}, {260, 260}, {265, 265}, {280, 280}}},
      {95, {{10, 10},   {29, 29},   {37, 37},   {39, 39},   {41, 41},   {48, 48},   {50, 50},
            {51, 51},   {58, 58},   {60, 60},   {63, 63},   {65, 65},   {75, 75},   {81, 81},
            {154, 154}, {158, 158}, {169, 172}, {206, 208}, {262, 262}, {268, 268}, {269, 269},
            {275, 275}, {279, 279}, {281, 281}, {285, 285}}},
      {99, {{40, 40}, {47, 47}, {263, 263}, {267, 267}}},
      {100, {{19, 19}, {167, 167}}},
  };
  return groups;
}

// The percentages RollUrban uses (its own table; see the header).
const std::vector<TPercentageGroup>& RollUrbanPercentageGroups() {
  // Differs from RowPercentageGroups only in a few codes: 83 and 84 get 10, 85 and 86 get 75, 230
  // moves from 50 to 90, and 12 and 285 get no percentage. Unlike RowPercentages, 80 and 82 are
  // not set to not applicable.
  static const std::vector<TPercentageGroup> groups = {
      {0, {{1, 6}, {8, 8}, {14, 14}, {26, 26}, {31, 31}, {79, 79}, {150, 150}, {155, 155}}},
      {1, {{56, 56}, {273, 273}}},
      {5, {{27, 27}, {78, 78}, {168, 168}, {198, 200}, {203, 203}, {257, 257}}},
      {10,
       {{17, 17},
        {38, 38},
        {55, 55},
        {67, 67},
        {83, 83},
        {84, 84},
        {261, 261},
        {272, 272},
        {282, 282},
        {286, 286},
        {287, 287}}},
      {15, {{54, 54}, {271, 271}}},
      {30, {{62, 62}, {69, 69}, {159, 159}, {160, 160}, {278, 278}, {284, 284}}},
      {35, {{46, 46}, {177, 177}}},
      {40, {{30, 30}, {45, 45}, {259, 259}, {266, 266}}},
      {50, {{15, 15}, {18, 18}, {71, 71}, {77, 77}, {202, 202}, {222, 227}, {254, 254}}},
      {60, {{52, 52}, {201, 201}, {270, 270}}},
      {65, {{76, 76}}},
      {70, {{21, 21}, {66, 66}, {209, 221}}},
      {75,
       {{9, 9},
        {20, 20},
        {28, 28},
        {49, 49},
        {57, 57},
        {59, 59},
        {68, 68},
        {85, 85},
        {86, 86},
        {178, 197},
        {204, 204},
        {205, 205},
        {250, 250},
        {251, 251},
        {258, 258},
        {274, 274},
        {276, 276},
        {283, 283}}},
      {80,
       {{13, 13},
        {22, 22},
        {43, 43},
        {44, 44},
        {74, 74},
        {151, 153},
        {173, 176},
        {253, 253},
        {255, 255}}},
      {85, {{61, 61}, {277, 277}}},
      {90, {{7, 7},     {11, 11},   {16, 16},   {23, 25},   {32, 36},   {42, 42},   {53, 53},
            {64, 64},   {70, 70},   {72, 72},   {73, 73},   {156, 156}, {157, 157}, {161, 166},
            {228, 230}, {252, 252}, {256, 256}, {260, 260}, {265, 265}, {280, 280}}},
      {95, {{10, 10},   {29, 29},   {37, 37},   {39, 39},   {41, 41},   {48, 48},
            {50, 50},   {51, 51},   {58, 58},   {60, 60},   {63, 63},   {65, 65},
            {75, 75},   {81, 81},   {154, 154}, {158, 158}, {169, 172}, {206, 208},
            {262, 262}, {268, 268}, {269, 269}, {275, 275}, {279, 279}, {281, 281}}},
      {99, {{40, 40}, {47, 47}, {263, 263}, {267, 267}}},
      {100, {{19, 19}, {167, 167}}},
  };
  return groups;
}

// A lookup array 0..289 from percentage groups; codes not named get
// kNoUrbanPercentage.
std::array<int, kLastOccupation + 1> BuildPercentages(std::span<const TPercentageGroup> groups) {
  // Codes that no group names keep kNoUrbanPercentage, and a code named in two groups keeps the
  // later group's percentage. Every range must lie within 0..289, the array's bounds.
  std::array<int, kLastOccupation + 1> out;
  out.fill(kNoUrbanPercentage);
  for (const auto& g : groups)
    for (const auto& r : g.Codes)
      for (int c = r.First; c <= r.Last; ++c) out[c] = g.Percentage;
  return out;
}

// Built on first use from the row groups; 80 and 82 are then set to kUrbanNotApplicable, which
// RollFromTable turns into locale 0 without an urban test.
const std::array<int, kLastOccupation + 1>& RowPercentages() {
  static const auto table = [] {
    auto t = BuildPercentages(RowPercentageGroups());
    t[80] = kUrbanNotApplicable;
    t[82] = kUrbanNotApplicable;
    return t;
  }();
  return table;
}

const std::array<int, kLastOccupation + 1>& RollUrbanPercentages() {
  static const auto table = BuildPercentages(RollUrbanPercentageGroups());
  return table;
}

// Codes 1..8 are the unfree bases and 250..289 the skilled unfree crafts. Code 150 is left out and
// gets its class from RollTableClass or ClassOfOccupation.
bool IsUnfreeCode(int occupation) {
  return (occupation >= 1 && occupation <= 8) || (occupation >= 250 && occupation <= 289);
}

// The class shared by both class rules for every code but 150; -1 outside
// the bands.
int BandClass(int occupation, int culture) {
  // Classes follow SocialClassName's numbering. Unfree codes get 0 (slave) in cultures 1 and 5 and
  // 1 (thrall/serf) elsewhere, so 270 gives 0 in culture 5 and 1 in culture 3. The rest are 2
  // unguilded, 3 guildsman, 4 military, 5 priest and 6 noble.
  const int c = occupation;
  if (IsUnfreeCode(c)) return (culture == 1 || culture == 5) ? 0 : 1;
  if ((c >= 9 && c <= 31) || (c >= 83 && c <= 86) || (c >= 151 && c <= 156) ||
      (c >= 160 && c <= 167))
    return 2;
  if ((c >= 32 && c <= 69) || (c >= 168 && c <= 221)) return 3;
  if ((c >= 70 && c <= 75) || (c >= 157 && c <= 159) || (c >= 222 && c <= 230)) return 4;
  if (c == 76) return 5;
  if (c >= 77 && c <= 82) return 6;
  // -1 marks codes outside every band, such as 0, 87..149, 150 and 231..249; callers turn it into
  // 0 or a default.
  return -1;
}

// Turns written rows into bands for one culture. The class comes from RollTableClass, so unfree
// rows differ by culture, and the percentage from RowPercentages.
std::vector<TOccupationBand> MakeBands(std::span<const TBandRow> rows, int culture) {
  std::vector<TOccupationBand> out;
  out.reserve(rows.size());
  for (const auto& r : rows) {
    const int cls = RollTableClass(r.Occupation, culture);
    const int pct = RollTableUrbanPercentage(r.Occupation);
    // Every code of every table has a class and a percentage (tested).
    out.push_back({r.Low, r.High, r.Occupation, static_cast<uint8_t>(cls < 0 ? 0 : cls),
                   static_cast<int8_t>(pct == kNoUrbanPercentage ? 0 : pct)});
  }
  return out;
}

// Returned by reference for an unknown culture or base, so callers always get a live vector;
// rolling on it matches nothing.
const std::vector<TOccupationBand> kEmptyTable;

// Finds the row holding the die and writes its code, class and locale;
// writes nothing and returns false when no row holds it.
bool RollFromTable(const std::vector<TOccupationBand>& table, int die, int d100,
                   uint16_t& occupation, uint8_t& socialClass, uint8_t& locale) {
  // A linear scan where the first row holding the die wins. d100 only decides the locale: 1 when
  // it is at most the row's percentage, 2 above it.
  for (const auto& row : table) {
    if (die >= row.Low && die <= row.High) {
      occupation = row.Occupation;
      socialClass = row.SocialClass;
      // Rows for 80 and 82 carry kUrbanNotApplicable and write locale 0 without testing d100.
      locale =
          row.UrbanPercentage == kUrbanNotApplicable ? 0 : UrbanTest(row.UrbanPercentage, d100);
      return true;
    }
  }
  return false;
}

// The same for a signed record field: stored only when a row matched.
void RollFromTableSigned(const std::vector<TOccupationBand>& table, int die, int d100,
                         int16_t& occupation, uint8_t& socialClass, uint8_t& locale) {
  // Locals take the roll first, so a die that matches no row leaves all three output fields
  // unchanged, as in the unsigned form.
  uint16_t code = 0;
  uint8_t cls = 0;
  uint8_t loc = 0;
  if (!RollFromTable(table, die, d100, code, cls, loc)) return;
  // Codes reach at most 289, which int16_t holds; checked_narrow does the conversion.
  occupation = checked_narrow<int16_t>(code, "occupation");
  socialClass = cls;
  locale = loc;
}

// --- Names -------------------------------------------------------------------

constexpr std::pair<uint16_t, const char*> kFixedNames[] = {
    {9, "Animal Trainer/Breeder"},
    {10, "Beggar"},
    {11, "Cartographer"},
    {12, "Cook/Chef"},
    {13, "Domestic Servant"},
    {14, "Farm Labourer"},
    {15, "Fisherman (Sea or River)"},
    {16, "Gaoler/Executioner"},
    {17, "Hunter/Trapper"},
    {18, "Jester/Fool"},
    {19, "Longshoreman"},
    {20, "Prostitute/Pimp"},
    {21, "Ratter/Scavanger"},
    {22, "Scholar/Tutor"},
    {23, "Scribe"},
    {24, "Semi-skilled Labourer"},
    {25, "Teamster/Coachman"},
    {26, "Tenant Farmer"},
    {27, "Thatcher"},
    {28, "Toymaker"},
    {29, "Unskilled Labourer"},
    {30, "Woodcutter/Iceman"},
    {31, "Freehold Farmer"},
    {32, "Apothecary"},
    {33, "Arcane Lore: Alchemist"},
    {34, "Arcane Lore: Astrologer"},
    {35, "Arcane Lore: Other"},
    {36, "Arcane Lore: Shek-Pvar"},
    {37, "Chandler"},
    {38, "Charcoaler"},
    {39, "Clothier"},
    {40, "Courtesan"},
    {41, "Embalmer"},
    {42, "Glassworker"},
    {43, "Harper/Skald"},
    {44, "Herald"},
    {45, "Hideworker"},
    {46, "Innkeeper"},
    {47, "Jeweller"},
    {48, "Lexigrapher"},
    {49, "Lia-Kavair"},
    {50, "Litigant"},
    {51, "Locksmith"},
    {52, "Mason"},
    {53, "Mercantyler"},
    {54, "Metalsmith"},
    {55, "Miller-Millwright"},
    {56, "Miner"},
    {57, "Ostler"},
    {58, "Perfumer"},
    {59, "Physician"},
    {60, "Pilot"},
    {61, "Potter"},
    {62, "Salter"},
    {63, "Seaman"},
    {64, "Shipwright"},
    {65, "Tentmaker"},
    {66, "Thespian"},
    {67, "Timberwright"},
    {68, "Weaponcrafter"},
    {69, "Woodcrafter/Carpenter"},
    {70, "Legionaire"},
    {71, "Man at arms"},
    {72, "Mercenary"},
    {73, "Sapper/Archer"},
    {74, "Swordmaster"},
    {75, "Gladiator (free)"},
    {76, "Priest/Shaman"},
    {77, "Knight-Bachelor (landless)"},
    {78, "Bailiff (manor)"},
    {79, "Enfoeffed Knight (manor)"},
    {80, "Baron/Earl (keep/castle)"},
    {81, "Patrician/Great Clanhead"},
    {82, "Chieftain"},
    {83, "Hunter"},
    {84, "Trapper"},
    {85, "Prostitute"},
    {86, "Pimp"},
    {151, "Cook/Chef: Baker"},
    {152, "Cook/Chef: Butcher"},
    {153, "Cook/Chef: Cheesemaker"},
    {154, "Ship Cook/Chef"},
    {155, "Herdsman (Free)"},
    {156, "Executioner"},
    {157, "Jailer/Gaoler"},
    {158, "Tortuer"},
    {159, "Game Keeper/Forester"},
    {160, "Explorer/Mapmaker"},
    {161, "Ropemaker"},
    {162, "Porter"},
    {163, "Mule-skinner"},
    {164, "Cooper"},
    {165, "Barber"},
    {166, "Agitator/Demagogue"},
    {167, "Bawd/Townguide"},
    {168, "Bee-keeper"},
    {169, "Clothier/Tailor"},
    {170, "Cobbler/Shoemaker"},
    {171, "Clothier: Dyer"},
    {172, "Weaver"},
    {173, "Bard/Poet"},
    {174, "Minstrel/Poet"},
    {175, "Skald/Poet"},
    {176, "Singer/Vocalist"},
    {177, "Brewer"},
    {178, "Lia-Kavair: Assasin/Cut-throat"},
    {179, "Lia-Kavair: Burglar"},
    {180, "Lia-Kavair: Con-Artist"},
    {181, "Lia-Kavair: Counterfeiter/Clipper"},
    {182, "Lia-Kavair: Embezzler/Charlatan"},
    {183, "Lia-Kavair: Fence"},
    {184, "Lia-Kavair: Forger"},
    {185, "Lia-Kavair: Grave/Tomb Robber"},
    {186, "Lia-Kavair: Kidnapper"},
    {187, "Lia-Kavair: Mugger"},
    {188, "Lia-Kavair: Pickpocket"},
    {189, "Lia-Kavair: Poacher"},
    {190, "Lia-Kavair: Protagonist"},
    {191, "Lia-Kavair: Racketeer/Thug"},
    {192, "Lia-Kavair: Rustler/Cattle Thief"},
    {193, "Lia-Kavair: Smuggler"},
    {194, "Lia-Kavair: Bunko-Artist"},
    {195, "Gambler"},
    {196, "Money Lender"},
    {197, "Slaver"},
    {198, "Outlaw"},
    {199, "Highwayman/Brigand"},
    {200, "Pirate"},
    {201, "Architect/Mason"},
    {202, "Travelling Merchant/Pedlar"},
    {203, "Prospector"},
    {204, "Cartwright"},
    {205, "Physician: Surgeon"},
    {207, "Sailmaker"},
    {208, "Shipcarpenter"},
    {209, "Entertainer: Actor/Thespian"},
    {210, "Entertainer: Acrobat"},
    {211, "Entertainer: Dancer"},
    {212, "Entertainer: Escapologist"},
    {213, "Entertainer: Fire Eater/Swordswallower"},
    {214, "Entertainer: Fortune Teller/Seer"},
    {215, "Entertainer: Juggler"},
    {216, "Entertainer: Knifethrower"},
    {217, "Entertainer: Painter/Sculptor"},
    {218, "Entertainer: Ropewalker"},
    {219, "Entertainer: Story Teller/Raconteur"},
    {220, "Entertainer: Strongman/Wrestler"},
    {221, "Entertainer: Ventriloquist/Impressionist"},
    {222, "Man at Arms: Roadwarden"},
    {223, "Scout/Messenger"},
    {224, "Taxcollector"},
    {225, "Townguard/Watchman"},
    {226, "Marine Soldier"},
    {227, "Man at Arms: Tollkeeper"},
    {228, "Bodyguard/Judical Champion"},
    {229, "Bounty Hunter"},
    {230, "Viking Raider"},
    {250, "Prostitute/Pimp"},
};

// Entry c-251 names craft c for codes 251..289. OccupationName puts the culture's prefix in front,
// and OccupationCode matches the text after the colon against these.
constexpr const char* kCraftNames[] = {
    // 251..289
    "Animal Trainer/Breeder",    // 251
    "Cartographer",              // 252
    "Cook/Chef",                 // 253
    "Fisherman (Sea or River)",  // 254
    "Scholar/Tutor",             // 255
    "Scribe",                    // 256
    "Thatcher",                  // 257
    "Toymaker",                  // 258
    "Woodcutter/Iceman",         // 259
    "Apothecary",                // 260
    "Charcoaler",                // 261
    "Clothier",                  // 262
    "Courtesan",                 // 263
    "Embalmer",                  // 264
    "Glassworker",               // 265
    "Hideworker",                // 266
    "Jeweller",                  // 267
    "Lexigrapher",               // 268
    "Locksmith",                 // 269
    "Mason",                     // 270
    "Metalsmith",                // 271
    "Miller-Millwright",         // 272
    "Miner",                     // 273
    "Ostler",                    // 274
    "Perfumer",                  // 275
    "Physician",                 // 276
    "Potter",                    // 277
    "Salter",                    // 278
    "Seaman",                    // 279
    "Shipwright",                // 280
    "Tentmaker",                 // 281
    "Timberwright",              // 282
    "Weaponcrafter",             // 283
    "Woodcrafter/Carpenter",     // 284
    "Gladiator",                 // 285
    "Hunter",                    // 286
    "Trapper",                   // 287
    "Prostitute",                // 288
    "Pimp",                      // 289
};

// Indexed directly by the guild number that GuildOfOccupationCode returns; 0 means no guild.
constexpr const char* kGuildNames[] = {
    "N/A",                    // 0
    "Apothecaries' Guild",    // 1
    "Guild of Arcane Lore",   // 2
    "Chandlers' Guild",       // 3
    "Charcoalers' Guild",     // 4
    "Clothiers' Guild",       // 5
    "Courtesans' Guild",      // 6
    "Embalmers' Guild",       // 7
    "Glassworkers' Guild",    // 8
    "Harpers' Guild",         // 9
    "Heralds' Guild",         // 10
    "Hideworkers' Guild",     // 11
    "Innkeepers' Guild",      // 12
    "Jewelers' Guild",        // 13
    "Lexigraphers' Guild",    // 14
    "Lia-Kavairs' Guild",     // 15
    "Litigants' Guild",       // 16
    "Locksmiths' Guild",      // 17
    "Masons' Guild",          // 18
    "Mercantylers' Guild",    // 19
    "Metalsmiths' Guild",     // 20
    "Millers' Guild",         // 21
    "Miners' Guild",          // 22
    "Ostlers' Guild",         // 23
    "Perfumers' Guild",       // 24
    "Physicians' Guild",      // 25
    "Pilots' Guild",          // 26
    "Potters' Guild",         // 27
    "Salters' Guild",         // 28
    "Seamens' Guild",         // 29
    "Shipwrights' Guild",     // 30
    "Tentmakers' Guild",      // 31
    "Thespians' Guild",       // 32
    "Timberwrights' Guild",   // 33
    "Weaponcrafters' Guild",  // 34
    "Woodcrafters' Guild",    // 35
};

// Codes 1-8 by culture 2..5 (Viking, Feudal, Feudal/Imperial, Imperial).
constexpr const char* kUnfreeNames[8][4] = {
    {"Agricultural Thrall", "Agricultural Serf", "Agricultural Serf/Slave", "Agricultural Slave"},
    {"Poor Thrall", "Cottager", "Cottager", "Cottager"},
    {"Domestic Servant Thrall (manor)", "Domestic Servant Serf (manor)",
     "Domestic Servant Serf/Slave (manor)", "Domestic Servant Slave (manor)"},
    {"Average Thrall", "Half-Villein", "Average Serf/Slave", ""},
    {"Chief Thrall", "Reeve (Chief Serf)", "Chief Serf/Slave", ""},
    {"Very Poor Thrall", "Serf", "Serf/Slave", ""},
    {"Skilled Thrall", "Skilled Serf", "Skilled Serf/Slave", "Skilled Slave"},
    {"Wealthy Thrall", "Villein", "Wealthy Serf/Slave", ""},
};

// The end of 150's name by culture 1..5.
constexpr const char* kHerdsmanEndings[5] = {"Slave)", "Thrall)", "Serf)", "Serf/Slave)", "Slave)"};

// The craft prefix by culture 1..5.
constexpr const char* kCraftPrefixes[5] = {"Skilled Slave: ", "Skilled Thrall: ", "Skilled Serf: ",
                                           "Skilled Serf/Slave: ", "Skilled Slave: "};

// A code-indexed array of the fixed names, null where kFixedNames has no entry. Such codes include
// 0, 1..8, 87..149, 150, 206, 231..249 and 251..289.
const std::array<const char*, kLastOccupation + 1>& FixedNames() {
  static const auto table = [] {
    std::array<const char*, kLastOccupation + 1> t;
    t.fill(nullptr);
    for (const auto& [code, name] : kFixedNames) t[code] = name;
    return t;
  }();
  return table;
}

}  // namespace

// --- Roll tables -------------------------------------------------------------

uint8_t UrbanTest(int percentage, int d100) { return d100 <= percentage ? 1 : 2; }

// Code 150 counts as unfree here: 0 in cultures 1 and 5, else 1. Every other code goes by
// BandClass, while ClassOfOccupation gives 150 class 1 in every culture.
int RollTableClass(int occupation, int culture) {
  if (occupation == 150) return (culture == 1 || culture == 5) ? 0 : 1;
  return BandClass(occupation, culture);
}

// Negative and too-large codes give kNoUrbanPercentage, as do codes that no row group names.
int RollTableUrbanPercentage(int occupation) {
  if (occupation < 0 || occupation > kLastOccupation) return kNoUrbanPercentage;
  return RowPercentages()[occupation];
}

// All seven tables are built together on the first call, whatever culture is asked for; a culture
// outside 1..7 gets kEmptyTable.
const std::vector<TOccupationBand>& OccupationRollTable(int culture) {
  static const std::vector<TOccupationBand> tables[7] = {
      MakeBands(kTribalOccupation, 1),   MakeBands(kVikingOccupation, 2),
      MakeBands(kFeudalOccupation, 3),   MakeBands(kFeudalImperialOccupation, 4),
      MakeBands(kImperialOccupation, 5), MakeBands(kSindarinOccupation, 6),
      MakeBands(kKhuzdulOccupation, 7)};
  if (culture < 1 || culture > 7) return kEmptyTable;
  return tables[culture - 1];
}

// Only cultures 1, 2, 3 and 5 have skilled unfree tables. Cultures 4, 6, 7 and any other value get
// the empty table, so a roll there writes nothing.
const std::vector<TOccupationBand>& SkilledUnfreeTable(int culture) {
  static const std::vector<TOccupationBand> tribal = MakeBands(kTribalSkilledUnfree, 1);
  static const std::vector<TOccupationBand> viking = MakeBands(kVikingSkilledUnfree, 2);
  static const std::vector<TOccupationBand> feudal = MakeBands(kFeudalSkilledUnfree, 3);
  static const std::vector<TOccupationBand> imperial = MakeBands(kImperialSkilledUnfree, 5);
  switch (culture) {
    case 1: return tribal;
    case 2: return viking;
    case 3: return feudal;
    case 5: return imperial;
    default: return kEmptyTable;
  }
}

namespace {

// A base occupation and its refinement rows. The two spans let culture 2 use its own rows for 43
// and 72, while the other entries point both spans at one array.
struct TRefinement {
  uint16_t Base;
  std::span<const TBandRow> Rows;        // every culture but 2
  std::span<const TBandRow> VikingRows;  // culture 2
};

// Listed in ascending base order. ExtendedOccupationBases returns this order, and
// ExtendedOccupationTable matches entry i to tables[c][i].
const TRefinement kRefinements[] = {
    {1, kExtended1, kExtended1},
    {12, kExtended12, kExtended12},
    {14, kExtended14, kExtended14},
    {16, kExtended16, kExtended16},
    {24, kExtended24, kExtended24},
    {29, kExtended29, kExtended29},
    {32, kExtended32, kExtended32},
    {39, kExtended39, kExtended39},
    {43, kExtended43, kExtended43Culture2},
    {46, kExtended46, kExtended46},
    {49, kExtended49, kExtended49},
    {52, kExtended52, kExtended52},
    {53, kExtended53, kExtended53},
    {56, kExtended56, kExtended56},
    {57, kExtended57, kExtended57},
    {59, kExtended59, kExtended59},
    {63, kExtended63, kExtended63},
    {66, kExtended66, kExtended66},
    {71, kExtended71, kExtended71},
    {72, kExtended72, kExtended72Culture2},
    {83, kExtended83, kExtended83},
};

}  // namespace

// Built once from kRefinements: 1, 12, 14, 16, 24, 29, 32, 39, 43, 46, 49, 52, 53, 56, 57, 59, 63,
// 66, 71, 72 and 83.
const std::vector<uint16_t>& ExtendedOccupationBases() {
  static const std::vector<uint16_t> bases = [] {
    std::vector<uint16_t> b;
    for (const auto& r : kRefinements) b.push_back(r.Base);
    return b;
  }();
  return bases;
}

const std::vector<TOccupationBand>& ExtendedOccupationTable(int base, int culture) {
  // Built per culture 0..7 (0 standing for any culture outside 1..7) so the
  // rows carry the class of that culture.
  static const auto tables = [] {
    // Eight slots of 21 tables each. Slot 2 takes the culture 2 rows; the others take the common
    // rows, with classes from their own culture.
    std::array<std::vector<std::vector<TOccupationBand>>, 8> t;
    for (int culture = 0; culture <= 7; ++culture)
      for (const auto& r : kRefinements)
        t[culture].push_back(MakeBands(culture == 2 ? r.VikingRows : r.Rows, culture));
    return t;
  }();
  // The base is found by a linear scan of kRefinements; a base not listed there, 0 included, gives
  // kEmptyTable.
  for (std::size_t i = 0; i < std::size(kRefinements); ++i)
    if (kRefinements[i].Base == base) {
      // A culture such as 9 falls back to slot 0, whose unfree rows get class 1 because 0 is
      // neither 1 nor 5.
      const int c = (culture >= 1 && culture <= 7) ? culture : 0;
      return tables[c][i];
    }
  return kEmptyTable;
}

// Rolls on the culture's table; an unknown culture or a die outside 1..1000 leaves the outputs
// untouched.
void RollOccupation(int culture, int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                    uint8_t& locale) {
  RollFromTable(OccupationRollTable(culture), d1000, d100, occupation, socialClass, locale);
}

// The overload for records that hold the code as int16_t, with the same lookup and the same
// untouched outputs when no row matches.
void RollOccupation(int culture, int d1000, int d100, int16_t& occupation, uint8_t& socialClass,
                    uint8_t& locale) {
  RollFromTableSigned(OccupationRollTable(culture), d1000, d100, occupation, socialClass, locale);
}

// Fixed-culture wrappers: 1 Tribal, 2 Viking, 3 Feudal, 4 Feudal/Imperial, 5 Imperial, 6 Sindarin,
// 7 Khuzdul.
void RollTribalOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale) {
  RollOccupation(1, d1000, d100, occupation, socialClass, locale);
}
void RollVikingOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale) {
  RollOccupation(2, d1000, d100, occupation, socialClass, locale);
}
void RollFeudalOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                          uint8_t& locale) {
  RollOccupation(3, d1000, d100, occupation, socialClass, locale);
}
void RollFeudalImperialOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                                  uint8_t& locale) {
  RollOccupation(4, d1000, d100, occupation, socialClass, locale);
}
void RollImperialOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                            uint8_t& locale) {
  RollOccupation(5, d1000, d100, occupation, socialClass, locale);
}
void RollSindarinOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                            uint8_t& locale) {
  RollOccupation(6, d1000, d100, occupation, socialClass, locale);
}
void RollKhuzdulOccupation(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                           uint8_t& locale) {
  RollOccupation(7, d1000, d100, occupation, socialClass, locale);
}

// A culture without a skilled unfree table, or a die with no row, leaves the outputs as they were.
void RollSkilledUnfree(int culture, int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                       uint8_t& locale) {
  RollFromTable(SkilledUnfreeTable(culture), d1000, d100, occupation, socialClass, locale);
}

void RollSkilledUnfree(int culture, int d1000, int d100, int16_t& occupation, uint8_t& socialClass,
                       uint8_t& locale) {
  RollFromTableSigned(SkilledUnfreeTable(culture), d1000, d100, occupation, socialClass, locale);
}

void RollTribalSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale) {
  RollSkilledUnfree(1, d1000, d100, occupation, socialClass, locale);
}
void RollVikingSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale) {
  RollSkilledUnfree(2, d1000, d100, occupation, socialClass, locale);
}
void RollFeudalSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                             uint8_t& locale) {
  RollSkilledUnfree(3, d1000, d100, occupation, socialClass, locale);
}
void RollImperialSkilledUnfree(int d1000, int d100, uint16_t& occupation, uint8_t& socialClass,
                               uint8_t& locale) {
  RollSkilledUnfree(5, d1000, d100, occupation, socialClass, locale);
}

// Uses two dice: bandD100 picks the refinement row and urbanD100 tests the locale. A band die
// outside the base's rows leaves the base, its class and its locale as they were; base 1 with 50
// writes nothing, and with 97 writes 150.
void RollExtendedOccupation(int base, int culture, int bandD100, int urbanD100,
                            uint16_t& occupation, uint8_t& socialClass, uint8_t& locale) {
  RollFromTable(ExtendedOccupationTable(base, culture), bandD100, urbanD100, occupation,
                socialClass, locale);
}

void RollExtendedOccupation(int base, int culture, int bandD100, int urbanD100, int16_t& occupation,
                            uint8_t& socialClass, uint8_t& locale) {
  RollFromTableSigned(ExtendedOccupationTable(base, culture), bandD100, urbanD100, occupation,
                      socialClass, locale);
}

// --- Names and lookups -------------------------------------------------------

std::string OccupationName(int occupation, int culture, int birthplace) {
  // The unfree, Herdsman, 206 and craft codes are named by culture or birthplace before the
  // fixed-name array is read.
  const int c = occupation;
  if (c >= 1 && c <= 8) {
    // Code 2 in culture 3, for example, gives "Cottager", while Imperial codes 4, 5, 6 and 8 give
    // an empty name.
    if (culture >= 2 && culture <= 5) return kUnfreeNames[c - 1][culture - 2];
    // Outside cultures 2..5, code 7 in culture 1 gives "Skilled Slave". Codes 1, 3 and 7 in the
    // other cultures give a stem ending in a space, and codes 2, 4, 5, 6 and 8 give an empty name.
    if (c == 7 && culture == 1) return "Skilled Slave";
    if (c == 1) return "Agricultural ";
    if (c == 3) return "Domestic Servant ";
    if (c == 7) return "Skilled ";
    return "";
  }
  // Herdsman takes the culture's closing word, so culture 3 gives "Herdsman (Serf)". Outside 1..5
  // only "Herdsman (" is returned.
  if (c == 150) {
    std::string name = "Herdsman (";
    if (culture >= 1 && culture <= 5) name += kHerdsmanEndings[culture - 1];
    return name;
  }
  // Only birthplace 152 turns 206 into Gondolier; the pick lists pass birthplace 1 and add
  // Gondolier as a separate item.
  if (c == 206) return birthplace == 152 ? "Gondolier" : "Boatsman";
  // Crafts take the culture's prefix, so 270 in culture 3 gives "Skilled Serf: Mason". Outside
  // cultures 1..5 only the bare craft name is returned.
  if (c >= 251 && c <= 289) {
    std::string name;
    if (culture >= 1 && culture <= 5) name = kCraftPrefixes[culture - 1];
    return name + kCraftNames[c - 251];
  }
  // Codes 87..149 and 231..249 have no fixed name and come back empty.
  if (c < 0 || c > kLastOccupation) return "";
  const char* name = FixedNames()[c];
  return name ? name : "";
}

// True for the codes that OccupationName names outright (1..8, 150, 206, 251..289) and for every
// code with a fixed name. 0, 87..149 and 231..249 give false.
bool IsOccupationCode(int occupation) {
  const int c = occupation;
  if ((c >= 1 && c <= 8) || c == 150 || c == 206 || (c >= 251 && c <= 289)) return true;
  return c > 0 && c <= kLastOccupation && FixedNames()[c] != nullptr;
}

namespace {

// Pass 1 of OccupationCode: every complete name of 1-86 and 150-230.
const std::vector<std::pair<std::string, uint16_t>>& CompleteNames() {
  // Built once, in this order: the non-empty unfree names of cultures 2..5, the Herdsman names of
  // cultures 2..5, the fixed names of 1..230, then both names of 206. Code 250 and the crafts are
  // left to OccupationCode's prefix pass.
  static const auto names = [] {
    std::vector<std::pair<std::string, uint16_t>> n;
    for (int c = 1; c <= 8; ++c)
      for (int culture = 2; culture <= 5; ++culture) {
        std::string text = kUnfreeNames[c - 1][culture - 2];
        if (!text.empty()) n.emplace_back(text, c);
      }
    // Cultures 1 and 5 share the ending "Slave)", so "Herdsman (Slave)" enters the list through
    // culture 5.
    for (int culture = 2; culture <= 5; ++culture)
      n.emplace_back(std::string("Herdsman (") + kHerdsmanEndings[culture - 1], 150);
    for (int c = 1; c <= 230; ++c) {
      const char* name = FixedNames()[c];
      if (name) n.emplace_back(name, c);
    }
    n.emplace_back("Boatsman", 206);
    n.emplace_back("Gondolier", 206);
    return n;
  }();
  return names;
}

}  // namespace

// Pass 1 keeps the last complete name equal to the text, and repeated names such as "Cottager" map
// to one code. Pass 2 handles texts starting "Skilled ": when a craft name or "Prostitute/Pimp"
// follows the colon and space, it overrides pass 1. Unknown text gives 0.
uint16_t OccupationCode(const std::string& text) {
  uint16_t code = 0;
  for (const auto& [name, c] : CompleteNames())
    if (name == text) code = c;
  if (text.size() >= 8 && text.compare(0, 8, "Skilled ") == 0) {
    const auto colon = text.find(':');
    // For "Skilled Serf: Mason" the colon is at 12, so the rest starts at 14, reads "Mason" and
    // gives 270.
    const std::size_t from = colon == std::string::npos ? 1 : colon + 2;
    // A colon as the last character puts from one past the size; the guard then yields an empty
    // rest instead of calling substr out of range.
    const std::string rest = from <= text.size() ? text.substr(from) : std::string();
    if (rest == "Prostitute/Pimp") code = 250;
    // 264 is passed over, so a text whose part after the colon is Embalmer keeps pass 1's result.
    for (int c = 251; c <= 289; ++c)
      if (c != 264 && rest == kCraftNames[c - 251]) code = static_cast<uint16_t>(c);
  }
  return code;
}

// Unlike RollTableClass, this gives 150 class 1 in every culture, and codes outside the bands get
// defaultClass instead of -1.
uint8_t ClassOfOccupation(int occupation, int culture, uint8_t defaultClass) {
  if (occupation == 150) return 1;
  const int cls = BandClass(occupation, culture);
  return cls < 0 ? defaultClass : static_cast<uint8_t>(cls);
}

// Uses the RollUrban groups, not the percentages stored in the bands. A code with no percentage
// there (12, 80, 82, 285 or any code outside 0..289) tests the die against itself, which always
// gives 1.
uint8_t RollUrban(int occupation, int d100) {
  int pct = d100;
  if (occupation >= 0 && occupation <= kLastOccupation &&
      RollUrbanPercentages()[occupation] != kNoUrbanPercentage)
    pct = RollUrbanPercentages()[occupation];
  return UrbanTest(pct, d100);
}

// 0 is the not-applicable locale written for codes 80 and 82; 1 and 2 are the urban test's
// results.
std::string UrbanRuralText(int locale) {
  switch (locale) {
    case 0: return " (N/A)";
    case 1: return " (Urban)";
    case 2: return " (Rural)";
    default: return "";
  }
}

// Uses the class numbering of BandClass; class 1 reads Thrall only in culture 2.
std::string SocialClassName(int socialClass, int culture) {
  switch (socialClass) {
    case 0: return "Slave";
    case 1: return culture == 2 ? "Thrall" : "Serf";
    case 2: return "Freeman (unguilded)";
    case 3: return "Guildsman/Middle class";
    case 4: return "Common Military/Legionaire";
    case 5: return "Priest/Shaman";
    case 6: return "Nobility/Patrician";
    default: return "";
  }
}

// Culture 1 has no guilds. For 37..69 the guild is the code minus 34, so 52 (Mason) gives 18,
// Masons' Guild. Refinements go to their base's guild: 169..172 to Clothiers', 173..176 to
// Harpers', 178..194 to Lia-Kavairs'.
uint8_t GuildOfOccupationCode(int occupation, int culture) {
  if (culture == 1) return 0;
  const int c = occupation;
  if (c == 32) return 1;
  if (c >= 33 && c <= 36) return 2;
  if (c >= 37 && c <= 69) return static_cast<uint8_t>(c - 34);
  if (c >= 169 && c <= 172) return 5;
  if (c >= 173 && c <= 176) return 9;
  if (c == 177) return 12;
  if (c >= 178 && c <= 194) return 15;
  // The remaining refinements are mapped one by one: 201 Masons', 202 Mercantylers', 204
  // Woodcrafters', 205 Physicians', 206 Seamens', 207 and 208 Shipwrights'.
  switch (c) {
    case 201: return 18;
    case 202: return 19;
    case 204: return 35;
    case 205: return 25;
    case 206: return 29;
    case 207:
    case 208: return 30;
    default: break;
  }
  if (c >= 209 && c <= 221) return 32;
  // Everything else, the unfree codes and crafts included, has no guild.
  return 0;
}

uint8_t GuildOfOccupation(const TCharacterRecord& character) {
  return GuildOfOccupationCode(character.Occupation, character.Culture);
}

// Guild 0 gives "N/A", and negatives or numbers past 35 give an empty string.
std::string GuildName(int guild) {
  if (guild < 0 || guild >= static_cast<int>(std::size(kGuildNames))) return "";
  return kGuildNames[guild];
}

namespace {

// The tables above are built when the program starts, so that no generation
// (the first one included) waits for them.
[[maybe_unused]] const bool gTablesBuiltAtStart = [] {
  // Builds every lazy table now. ExtendedOccupationTable(0, 0) only builds its 8 by 21 tables,
  // since no refinement has base 0.
  RowPercentages();
  RollUrbanPercentages();
  CompleteNames();
  ExtendedOccupationTable(0, 0);
  for (int culture = 1; culture <= 7; ++culture) {
    OccupationRollTable(culture);
    SkilledUnfreeTable(culture);
  }
  return true;
}();

}  // namespace
