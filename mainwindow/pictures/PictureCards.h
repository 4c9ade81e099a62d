// The statistics and skills cards of a character: 1074 x 1074 pictures laid
// out as lists of texts (what, where, how big) before anything is painted,
// so the layout can be checked without a display.
#pragma once
#include <vector>

#include "model/CharacterRecord.h"
#include "platform/CardCanvas.h"

constexpr int kCardSize = 1074;
// The font heights in pixels of sizes 50 (bold and regular) and 40 at 96 dpi.
constexpr int kH50b = 67;
constexpr int kH50 = 67;
constexpr int kH40 = 53;

// Where a picture w x h pixels is shown in a thumbnail box of 152 x 152 at
// (1, 1): aspect-fitted and centred, each division to the nearest integer,
// halves to even. A square picture fills the box.
QRect ThumbnailRect(int width, int height);

// The occupation line: the occupation, a mage's convocation, a priest's
// deity, then " (Urban)" or the like. Windows-1252.
std::string CardOccupationText(const TCharacterRecord& c);
// "Encumberance 3, Mobility 50, ..." of the combat attributes.
std::string CardCombatText(const TCharacterRecord& c);
// "Leather Cap (Leather), ..." of the worn pieces in slot order.
std::string CardArmourText(const TCharacterRecord& c);
// "Climbing 45, ..." of the known skills in number order.
std::string CardSkillsText(const TCharacterRecord& c);

// The texts of the statistics card (picture 2) and the skills card
// (picture 3) in the card font family.
std::vector<TCardText> StatisticsCard(const TCharacterRecord& c, const QString& family);
std::vector<TCardText> SkillsCard(const TCharacterRecord& c, const QString& family);
