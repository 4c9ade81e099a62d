// Text on picture cards: texts placed at pixel positions on a square canvas
// of a light grey, in one font family at fixed pixel sizes (so a card does
// not depend on the screen's resolution), and the fitting of a text into a
// rectangle by shrinking its font.
#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// One text of a card: drawn into Rect with the Qt text flags, in the card's
// font family at PixelSize, bold or regular. A text placed at a point has a
// rectangle reaching past the card and the flag Qt::TextDontClip.
struct TCardText {
  QString Text;
  QRect Rect;
  int PixelSize = 0;
  bool Bold = false;
  int Flags = 0;
};

// The card's font: the family asked for, with metric-compatible fallbacks.
QFont CardFont(const QString& family, int pixelSize, bool bold);
// Shrinks the font one pixel at a time from pixelSize: measures the text
// laid out in rect with flags, takes one pixel off, and stops when the
// measured text fitted or the size has come down to 6. The result is thus
// one pixel below the first size that fitted, and never below 6.
int FitTextInRect(const QRect& rect, const QString& family, int pixelSize, bool bold, int flags,
                  const QString& text);
// A size x size RGB picture of RGB(220, 220, 220) with the texts drawn in
// black on a transparent background.
QImage DrawCard(const std::vector<TCardText>& texts, const QString& family, int size = 1074);
