// The cover, background, and personal traits and notes sheets.
#include "model/Errors.h"
#include "sheets/SheetBuilder.h"
#include "sheets/SheetForms.h"

TSheet1::TSheet1() : TSheetForm(1) {
  TSheetBuilder b(*this);
  b.PageFrames();
  // The title box across the upper third.
  b.Box(60, 60, 935, 420, 4);
  // A second, thinner frame 12 inside the first gives the title box a double border.
  b.Box(72, 72, 911, 396, 1);
  b.Image("Image1", 100, 90, 855, 182, "CoverTitle");
  b.Caption(100, 300, 855, 60, "CHARACTER RECORD", -40, true, TTextAlign::Center);
  b.Caption(100, 380, 855, 50, "for the second edition of the VeskMaster rules", -24, false,
            TTextAlign::Center);
  b.Image("Image2", 60, 520, 240, 80, "CoverCharacterCaption");
  b.Image("Image3", 60, 625, 240, 80, "CoverPlayerCaption");
  // The name boxes are 76 high, so their rules at 600 and 705 fall 4 under them (520 + 76 = 596,
  // 625 + 76 = 701).
  b.Data("Character", 315, 520, 680, 76, -47);
  b.Data("Player", 315, 625, 680, 76, -47);
  b.Rule(315, 600, 680);
  b.Rule(315, 705, 680);
  b.Image("Image4", 160, 740, 735, 540, "CoverIllustration");
  b.Image("Image5", 34, 1296, 150, 150, "CoverEmblem");
  b.Image("Image6", 871, 1296, 150, 150, "CoverEmblem");
  b.Image("Image7", 200, 1318, 655, 118, "CoverBanner");
}

TSheet10::TSheet10() : TSheetForm(10) {
  TSheetBuilder b(*this);
  b.PageFrames();
  for (int k = 0; k < 3; ++k) {
    // Each frame starts 6 left of and above its image; the images are named Image1 to Image3.
    b.Box(kBackgroundBoxLefts[k] - 6, kBackgroundBoxTop - 6, 333, 333);
    b.Image("Image" + std::to_string(k + 1), kBackgroundBoxLefts[k], kBackgroundBoxTop,
            kBackgroundBoxSize, kBackgroundBoxSize);
  }
  b.Heading(24, 366, 400, 24, "BACKGROUND");
  b.Box(24, 392, 1007, 1082);
  // The text label sits 6 inside the box on the left and top.
  b.Data("BackgroundLabel", 30, 398, 995, 1073, kValueFont, TTextAlign::Left, false, true);
}

namespace {
// Three boxes of nine word pairs each: the first word is drawn right-aligned before the scale, the
// second left-aligned after it.
const char* const kTraits[3][9][2] = {
    {{"ACTIVE", "PASSIVE"},
     {"IMPULSIVE", "CAUTIOUS"},
     {"EXTROVERT", "INTROVERT"},
     {"OPTIMIST", "PESSIMIST"},
     {"IMPATIENT", "PATIENT"},
     {"NERVOUS", "CALM"},
     {"SUSPICIOUS", "TRUSTING"},
     {"LEADER", "FOLLOWER"},
     {"GREEDY", "GENEROUS"}},
    {{"FORTHRIGHT", "CALCULATING"},
     {"HUMOROUS", "SERIOUS"},
     {"INNOVATIVE", "CONSERVATIVE"},
     {"AGGRESSIVE", "SUBMISSIVE"},
     {"STUBBORN", "DOCILE"},
     {"SENSITIVE", "INSENSITIVE"},
     {"JUST", "ARBITRARY"},
     {"ATTENTIVE", "INATTENTIVE"},
     {"OPPORTUNIST", "IDEALIST"}},
    {{"ENERGETIC", "LAZY"},
     {"HONEST", "DISHONEST"},
     {"VALOROUS", "COWARDLY"},
     {"CURIOUS", "INDIFFERENT"},
     {"DEPENDABLE", "UNRELIABLE"},
     {"PROFANE", "PIOUS"},
     {"PROUD", "MODEST"},
     {"FORGIVING", "VENGEFUL"},
     {"SOCIABLE", "INDIVIDUALISTIC"}},
};
}  // namespace

TSheet11::TSheet11() : TSheetForm(11) {
  TSheetBuilder b(*this);
  b.PageFrames();
  b.Heading(24, 24, 400, 24, "PERSONALITY TRAITS");
  const int top = 52, pitch = 44;
  for (int box = 0; box < 3; ++box) {
    // Boxes 338 apart and 330 wide leave 8 between them; the third box ends at 1030.
    const int x = 24 + box * 338;
    b.Box(x, top, 330, 9 * pitch + 8);
    for (int row = 0; row < 9; ++row) {
      const int y = top + 4 + row * pitch;
      b.Caption(x + 4, y + 10, 108, 20, kTraits[box][row][0], kArmourFont, false,
                TTextAlign::Right);
      b.Caption(x + 218, y + 10, 108, 20, kTraits[box][row][1], kArmourFont, false,
                TTextAlign::Left);
      // The ruled scale between the two words: a line with five marks.
      b.Rule(x + 118, y + 22, 94);
      // Marks 23 apart, at offsets 1, 24, 47, 70 and 93, put the first and last marks at the ends
      // of the 94-wide line.
      for (int mark = 0; mark < 5; ++mark) b.Divider(x + 118 + mark * 23 + 1, y + 16, 12);
      // The ninth row has no rule, because the box's bottom edge is under it.
      if (row < 8) b.Rule(x, y + pitch - 2, 330);
    }
  }
  // With 9 × 44 = 396, NOTES starts at 468, which is 12 under the bottom of the trait boxes at
  // 456.
  const int notesTop = top + 9 * pitch + 20;
  b.Heading(24, notesTop, 400, 24, "NOTES");
  b.Box(24, notesTop + 28, 1007, 1474 - notesTop - 28);
  for (int y = notesTop + 28 + 36; y < 1466; y += 36) b.Rule(32, y, 991);
}

TSheetForm& TSheetSet::Sheet(int number) {
  switch (number) {
    case 1: return Sheet1;
    case 2: return Sheet2;
    case 3: return Sheet3;
    case 4: return Sheet4;
    case 5: return Sheet5;
    case 6: return Sheet6;
    case 7: return Sheet7;
    case 8: return Sheet8;
    case 9: return Sheet9;
    case 10: return Sheet10;
    case 11: return Sheet11;
  }
  // A number outside 1..11 throws RangeError.
  throw RangeError("Range check error: sheet number " + std::to_string(number));
}

const TSheetForm& TSheetSet::Sheet(int number) const {
  // The const overload calls the other one, so the mapping from number to sheet is written only
  // once.
  return const_cast<TSheetSet*>(this)->Sheet(number);
}
