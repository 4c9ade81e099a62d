/*
 * Turns a character record into the texts of its two cards, and works out where a picture sits in
 * its thumbnail box. The Card*Text builders make plain strings from the record. StatisticsCard and
 * SkillsCard convert those strings and place each one at a point or in a rectangle. They walk a
 * running y down the card, so each block starts below the one before it. A fitted text takes the
 * size FitTextInRect picks, and that size decides how far y moves.
 */
#include "mainwindow/pictures/PictureCards.h"

#include <cmath>

#include "files/TextExport.h"
#include "model/TextUtils.h"
#include "platform/QtMessageSink.h"
#include "rules/Armour.h"
#include "rules/Convocations.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/Skills.h"

namespace {
// Occupation numbers that get a convocation or a deity added to the occupation line.
constexpr int kShekPvarMage = 36;
constexpr int kPriest = 76;
// Right edge of fitted texts (a 30-pixel margin on the 1074 card) and bottom edge of the last
// block (a 10-pixel margin).
constexpr int kRight = 1044;
constexpr int kBottom = 1064;
// Texts placed at a point run as far as they need.
constexpr int kPlaced = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
// Same flags as kPlaced; the fitted line is kept to one line by shrinking its font, not by
// clipping.
constexpr int kFittedLine = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
constexpr int kFittedBlock = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;
// Without TextDontClip, a skills list too long for its box is cut off at the box edge.
constexpr int kClippedBlock = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The 2148-square rectangle, together with TextDontClip, leaves the text effectively unbounded
// from its top-left point.
TCardText At(const QString& text, int x, int y, int px, bool bold) {
  return {text, QRect(x, y, 2 * kCardSize, 2 * kCardSize), px, bold, kPlaced};
}

// A text fitted into a rectangle, starting from the font size in use; the
// fitted size is returned for the lines below it.
int Fitted(std::vector<TCardText>& out, const QString& family, const QString& text,
           const QRect& rect, int px, bool bold, int flags) {
  // The returned size may differ from px, so callers must move y by the returned size, not by px.
  const int fitted = FitTextInRect(rect, family, px, bold, flags, text);
  out.push_back({text, rect, fitted, bold, flags});
  return fitted;
}

// QRect from two points takes inclusive corners, hence the minus 1: Box(50, 82, 1044, 149) covers
// x 50..1043 and y 82..148, which is 994 by 67 pixels.
QRect Box(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Attribute 0 marks an empty cell, which StatisticsCard skips.
struct TAttributeCell {
  int Attribute;
  const char* Abbreviation;
};
// The attribute rows of the first edition and of the later ones (which
// have no speed and touch, so their fifth row stays empty).
constexpr TAttributeCell kEdition1[5][3] = {{{1, "Com"}, {2, "Str"}, {3, "End"}},
                                            {{4, "Dex"}, {5, "Agl"}, {6, "Spd"}},
                                            {{7, "Eye"}, {8, "Hrg"}, {9, "Smt"}},
                                            {{10, "Tch"}, {11, "Voi"}, {12, "Int"}},
                                            {{13, "Aur"}, {14, "Wil"}, {0, ""}}};
// Attributes 6 and 10 do not appear here, so the three columns close up and the fifth row is all
// empty.
constexpr TAttributeCell kLaterEditions[5][3] = {{{1, "Com"}, {2, "Str"}, {3, "Sta"}},
                                                 {{4, "Dex"}, {5, "Agl"}, {7, "Eye"}},
                                                 {{8, "Hrg"}, {9, "Smt"}, {11, "Voi"}},
                                                 {{12, "Int"}, {13, "Aur"}, {14, "Wil"}},
                                                 {{0, ""}, {0, ""}, {0, ""}}};
}  // namespace

QRect ThumbnailRect(int width, int height) {
  constexpr int kBox = 152;
  // A size that is not valid gets the whole box.
  if (width <= 0 || height <= 0) return QRect(1, 1, kBox, kBox);
  if (height < width) {
    // Landscape case, for example 300 x 200: h = round(101.33) = 101, top = round(25.5) = 26
    // (halves go to even), +1 gives QRect(1, 27, 152, 101).
    const int h = static_cast<int>(std::nearbyint(double(kBox) * height / width));
    return QRect(1, static_cast<int>(std::nearbyint((kBox - h) / 2.0)) + 1, kBox, h);
  }
  // Portrait and square pictures: a square one gives w = 152 at x = 1, filling the box.
  const int w = static_cast<int>(std::nearbyint(double(kBox) * width / height));
  return QRect(static_cast<int>(std::nearbyint((kBox - w) / 2.0)) + 1, 1, w, kBox);
}

std::string CardOccupationText(const TCharacterRecord& c) {
  std::string text = OccupationName(c.Occupation, c.Culture, c.Birthplace);
  // A mage with no primary convocation (0) gets no convocation name.
  if (c.Occupation == kShekPvarMage && c.PrimaryConvocation != 0)
    text.append(" ").append(ConvocationName(c.PrimaryConvocation));
  if (c.Occupation == kPriest) text.append(" ").append(DeityName(c.Deity));
  // UrbanRuralText is appended with no separator of its own.
  return text + UrbanRuralText(c.Locale);
}

std::string CardCombatText(const TCharacterRecord& c) {
  return "Encumberance " + IntToText(c.Encumbrance) + ", Mobility " + IntToText(c.Mobility) +
         ", Dodge " + IntToText(c.Dodge) + ", Initiative " + IntToText(c.Initiative) +
         ", Fatigue Rate " + IntToText(c.FatigueRate) + ", FP Recovery " + IntToText(c.FPRecovery) +
         ", Endurance " + IntToText(c.Endurance);
}

std::string CardArmourText(const TCharacterRecord& c) {
  std::string text;
  for (const TArmourSlot& slot : c.Armour) {
    // Piece 255 is an empty slot.
    if (slot.Piece == 255) continue;
    const std::string piece = ArmourPieceName(slot.Piece);
    // The piece name holds ';'-separated fields: field 1 is shown first and field 2 in
    // parentheses. A comma goes only between entries.
    text +=
        (text.empty() ? "" : ", ") + GetField(piece, 1, ';') + " (" + GetField(piece, 2, ';') + ")";
  }
  return text;
}

std::string CardSkillsText(const TCharacterRecord& c) {
  std::string text;
  for (int n = 1; n <= kSkillCount; ++n) {
    const TSkillEntry& s = c.Skill(n);
    // A skill with SkillBase 0 is not known and is left out.
    if (s.SkillBase == 0) continue;
    text += (text.empty() ? "" : ", ") + SkillName(n) + " " + IntToText(s.MasteryLevel);
  }
  return text;
}

std::vector<TCardText> StatisticsCard(const TCharacterRecord& c, const QString& family) {
  std::vector<TCardText> out;
  out.push_back(At(FromCore(c.Name.str()).toUpper(), 30, 15, kH50b, true));
  // y starts at 82, below the name line.
  int y = 15 + kH50b;
  // The occupation line goes on in the name's font, shrunk to one line.
  y += Fitted(out, family, FromCore(CardOccupationText(c)), Box(50, y, kRight, y + kH50b), kH50b,
              true, kFittedLine);

  // Any edition other than 1 uses the later table.
  const auto& rows = c.Edition == 1 ? kEdition1 : kLaterEditions;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col) {
      const TAttributeCell& cell = rows[row][col];
      if (cell.Attribute == 0) continue;
      // Each row is 53 pixels. Values sit at x 50, 400 and 750, each with its abbreviation 110
      // pixels to the right.
      const int rowY = y + row * kH40;
      out.push_back(At(FromCore(IntToTwoDigits(AttributeSum(c, cell.Attribute))), 50 + 350 * col,
                       rowY, kH40, false));
      out.push_back(At(cell.Abbreviation, 160 + 350 * col, rowY, kH40, false));
    }
  // All five rows are reserved even when the fifth is empty, so the morality line keeps its place.
  y += 5 * kH40;

  out.push_back(At(FromCore(IntToTwoDigits(c.Morality)), 50, y, kH40, false));
  out.push_back(At("Mor", 160, y, kH40, false));
  out.push_back(At("(" + FromCore(MoralityName(c.Morality)) + ")", 380, y, kH40, false));
  y += kH40;

  out.push_back(At("Combat Attributes", 50, y, kH50b, true));
  y += kH50b;
  // Three lines of the fitted size plus a 12-pixel gap are assumed, however many lines the text
  // actually wraps to.
  y += 3 * Fitted(out, family, FromCore(CardCombatText(c)), Box(50, y, kRight, y + 3 * kH50), kH50,
                  false, kFittedBlock) +
       12;

  out.push_back(At("Armour", 50, y, kH50b, true));
  y += kH50b;
  // The armour list takes everything down to kBottom.
  Fitted(out, family, FromCore(CardArmourText(c)), Box(50, y, kRight, kBottom), kH50, false,
         kFittedBlock);
  return out;
}

std::vector<TCardText> SkillsCard(const TCharacterRecord& c, const QString& family) {
  std::vector<TCardText> out;
  out.push_back(At("Skills", 30, 15, kH50b, true));
  const int y = 15 + kH50b;
  Fitted(out, family, FromCore(CardSkillsText(c)), Box(50, y, kRight, kBottom), kH50, false,
         kClippedBlock);
  return out;
}
