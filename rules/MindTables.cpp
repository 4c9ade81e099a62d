/*
 * Holds the mind and religion rule tables in file-local arrays and answers lookups by code. Names,
 * notes and grade words come from index code-1 after a range check. The two roll functions walk
 * ascending upper-end arrays until the first band that holds the die. The psyche trait table and
 * its band array line up entry for entry, so trait k is named by kPsycheTraits[k-1] and rolled on
 * the band ending at kPsycheUppers[k-1]. The deity table serves names, the pick list and morality
 * checks alike, and no function keeps state between calls.
 */
#include "rules/MindTables.h"

#include "model/Errors.h"

namespace {

// A psyche trait's display name and the bracketed explanation that PsycheTraitNote returns; both
// point at string literals that live for the whole program.
struct PsycheTrait {
  const char* name;
  const char* note;
};

// Traits 1..56 with their notes, as stored.
const PsycheTrait kPsycheTraits[] = {
    {"Acrophobia", "(fear of heights)"},
    {"Agoraphobia", "(fear of open spaces)"},
    {"Ailurophobia", "(fear of felines)"},
    {"Algoraphobia", "(fear of pain)"},
    {"Aphasia", "(language disorder)"},
    {"Arachniphobia", "(fear of spiders/etc.)"},
    {"Astraphobia", "(fear of thunder/lightning)"},
    {"Autophobia", "(aversion to solitude)"},
    {"Bulimia", "(eating mania)"},
    {"Claustrophobia", "(fear of confinement)"},
    {"Cynophobia", "(fear of canines)"},
    {"Demophobia", "(fear of people/crowds)"},
    {"Dyslexia", "(reading/learning disorder)"},
    {"Equiphobia", "(fear of horses/etc.)"},
    {"Florophobia", "(aversion to plants)"},
    {"Gamblemania", "(gambling mania)"},
    {"Genophobia", "(fear of sex)"},
    {"Guilt Complex", "(irrational guilt)"},
    {"Haemophobia", "(fear of blood)"},
    {"Heliophobia", "(fear of the sun)"},
    {"Heptephobia", "(aversion to bodily contact)"},
    {"Hydrophobia", "(fear of water/drowning)"},
    {"Hypnophobia", "(fear of sleeping/dreams)"},
    {"Hypocondria", "(imagined illneses)"},
    {"Insomnia", "(sleep disorders)"},
    {"Kleptomania", "(complulsion to steal)"},
    {"Kronophobia", "(fear of aging)"},
    {"Martiophobia", "(aversion to weapons/combat)"},
    {"Masochism", "(enjoys pain)"},
    {"Megalomania", "(exaggerated self-worth)"},
    {"Melancholia", "(irrational moodiness)"},
    {"Musophobia", "(fear of mice/rodents)"},
    {"Neophobia", "(fear of innovation/the new)"},
    {"Nyctophobia", "(fear of the dark/night)"},
    {"Ophidiophobia", "(fear of snakes)"},
    {"Patriphobia", "(fear/aversion to authority)"},
    {"Persecution Complex", "(persecution complex)"},
    {"Phenophobia", "(fear of the supernatural)"},
    {"Photophobia", "(aversion to light)"},
    {"Polydipsia", "(constant thirst)"},
    {"Poriomania", "(traveling mania)"},
    {"Psychopathy", "(cannot tell right from wrong)"},
    {"Pyromania", "(fascination with fire)"},
    {"Pyrophobia", "(fear of fire)"},
    {"Sadism", "(pleasure from inflicting pain)"},
    {"Schitzophrenia", "(split personality)"},
    {"Sex Mania", "(insatiable sexual lust)"},
    {"Sitophobia", "(aversion to eating/food)"},
    {"Sonambulism", "(sleep walking)"},
    {"Thanatophobia", "(fear of death)"},
    {"Theophobia", "(fear of the devine)"},
    {"Toxicophobia", "(fear of being poisoned)"},
    {"Violent Temper", "(loses control)"},
    {"Xenophobia", "(aversion to strangers)"},
    {"Yael/Lunaphobia", "(fear of the moon)"},
    {"Zoophobia", "(fear of animals)"},
};
// Derived from the array so the name lookups' range check follows the table; the static_assert
// below pins it at 56, in step with kPsycheUppers.
constexpr int kPsycheTraitCount = sizeof kPsycheTraits / sizeof kPsycheTraits[0];
static_assert(kPsycheTraitCount == 56);

// Upper ends of the d1000 bands of traits 1..56.
const int kPsycheUppers[] = {30,  40,  42,  44,  49,  59,  74,  84,  86,  121, 126, 151, 156, 161,
                             166, 171, 176, 181, 196, 201, 211, 231, 236, 266, 286, 291, 296, 311,
                             312, 317, 322, 332, 342, 352, 367, 377, 382, 402, 407, 412, 414, 419,
                             429, 444, 446, 447, 448, 453, 473, 478, 488, 493, 508, 523, 533, 543};
// Each upper end is above the one before, so trait k covers the dice after trait k-1's end up to
// its own: trait 1 holds 1..30, trait 2 holds 31..40, and traits 29 and 46 hold only 312 and 447.
static_assert(sizeof kPsycheUppers / sizeof kPsycheUppers[0] == 56);

// A deity and the inclusive morality range within 1..18 it accepts; DeityAcceptsMorality compares
// against both ends.
struct Deity {
  const char* name;
  uint8_t lowest, highest;  // accepted morality, inclusive
};

// Entry k-1 is deity k, so the codes in kTribalDeities, RollGargunDeity's results and the header's
// kDeitySiem (10), kDeityGargunGods (12) and kDeityNoDeity (25) all index it as code-1.
const Deity kDeities[kDeityCount] = {
    {"Agrik", 3, 13},
    {"Halea", 5, 16},
    {"Ilvir", 5, 16},
    {"Larani", 8, 18},
    {"Morgath", 3, 7},
    {"Naveh", 3, 10},
    {"Peoni", 8, 18},
    {"Sarajin", 5, 16},
    {"Save-K'nor", 8, 18},
    {"Siem", 11, 18},
    {"Nature/Spirit gods", 1, 18},
    {"Gargun gods", 1, 18},
    {"Manaclir", 5, 16},
    {"K'orr", 5, 16},
    {"Kualthurlu", 5, 16},
    {"Kemlar (Kubora)", 5, 10},
    {"Oyinath", 3, 10},
    {"Shadet-Etu", 8, 16},
    {"Saraen", 5, 16},
    {"Matasum", 5, 13},
    {"Cothllynn", 8, 18},
    {"Kekamar", 5, 13},
    {"Wajok", 5, 16},
    {"Akala", 5, 10},
    {"No Deity", 5, 16},
    {"(Animist Bujoc)", 5, 16},
    {"(Animist Chelni)", 5, 16},
    {"(Animist Kabloqui)", 3, 10},
    {"(Animist Kath)", 5, 13},
    {"Kemlar (Urdu)", 5, 13},
};

// Deity of tribal birthplaces 1..18.
const uint8_t kTribalDeities[18] = {13, 14, 26, 27, 15, 24, 17, 25, 28,
                                    18, 29, 16, 19, 20, 21, 22, 30, 23};

}  // namespace

// The first bound the value does not exceed picks the word: 3..4 Diabolical, 5..7 Unscrupulous,
// 8..10 Corruptible, 11..13 Law-abiding, 14..16 Principled, 17..18 Exemplary.
std::string MoralityName(int morality) {
  if (morality < 3 || morality > 18) return "";
  if (morality <= 4) return "Diabolical";
  if (morality <= 7) return "Unscrupulous";
  if (morality <= 10) return "Corruptible";
  if (morality <= 13) return "Law-abiding";
  if (morality <= 16) return "Principled";
  return "Exemplary";
}

// Codes 57..199, 201..254, 0 and negatives all fall through to the empty string.
std::string PsycheTraitName(int code) {
  if (code >= 1 && code <= kPsycheTraitCount) return kPsycheTraits[code - 1].name;
  if (code == kPsycheTwoMore) return "Multiple";
  if (code == kPsycheNone) return "No Traits/Peculiarities";
  return "";
}

// The summary codes 200 and 255 get no note here, though PsycheTraitName names them.
std::string PsycheTraitNote(int code) {
  if (code >= 1 && code <= kPsycheTraitCount) return kPsycheTraits[code - 1].note;
  return "";
}

// The bounds are 1..60 Mild, 61..90 Moderate and 91..100 Severe.
std::string SeverityText(int severity) {
  if (severity < 1 || severity > 100) return "";
  if (severity <= 60) return "Mild";
  if (severity <= 90) return "Moderate";
  return "Severe";
}

std::string DeityName(int code) {
  if (code < 1 || code > kDeityCount) return "";
  return kDeities[code - 1].name;
}

// The index counts from 1, so entry 1 is traits[0]; the range check runs before the array is read.
std::string PsycheTraitNameAt(const TPsycheTrait (&traits)[5], int index) {
  check_range(index, 1, 5, "psyche entry");
  return PsycheTraitName(traits[index - 1].Code);
}

// Only 0 counts as empty; any other value outside 1..100, negatives too, keeps its number behind
// an empty grade word.
std::string SeverityWithValue(int severity) {
  if (severity == 0) return "";
  return SeverityText(severity) + " (" + std::to_string(severity) + ")";
}

// Dice past the last trait band (543) split into 544..599 for two more traits and 600..1000 for
// none. For example, 35 stops at the band ending 40 and gives trait 2, and 550 gives 200.
uint8_t RollPsycheTrait(int roll, uint8_t fallback) {
  if (roll < 1 || roll > 1000) return fallback;
  for (int i = 0; i < kPsycheTraitCount; ++i)
    if (roll <= kPsycheUppers[i]) return static_cast<uint8_t>(i + 1);
  if (roll <= 599) return kPsycheTwoMore;
  return kPsycheNone;
}

std::vector<std::string> DeityList() {
  std::vector<std::string> list;
  list.reserve(kDeityCount + 1);
  list.emplace_back("Any God");
  for (int k = 1; k <= kDeityCount; ++k) list.push_back(DeityName(k));
  return list;
}

// Both bounds are inclusive: Morgath (5) takes 3..7, so morality 7 passes and 8 fails.
bool DeityAcceptsMorality(int deity, int morality) {
  if (deity < 1 || deity > kDeityCount) return false;
  const Deity& d = kDeities[deity - 1];
  return morality >= d.lowest && morality <= d.highest;
}

// Birthplace 5, for example, gives kTribalDeities[4] = 15, Kualthurlu; every entry of that table
// lies in 13..30.
uint8_t TribalDeity(const TCharacterRecord& c) {
  if (c.Birthplace < 1 || c.Birthplace > 18) return 0;
  return kTribalDeities[c.Birthplace - 1];
}

// The ten upper ends give deities 1..10 in code order: 1..25 give deity 1, 26..32 give deity 2,
// and 100 alone gives deity 10. Any die above 100 runs past the loop to the fallback.
uint8_t RollGargunDeity(int roll, uint8_t fallback) {
  static const int kUppers[10] = {25, 32, 47, 51, 71, 81, 82, 96, 99, 100};
  if (roll < 1) return fallback;
  for (int i = 0; i < 10; ++i)
    if (roll <= kUppers[i]) return static_cast<uint8_t>(i + 1);
  return fallback;
}
