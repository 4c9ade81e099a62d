// The emblem pictures lent by number: ten deity symbols, thirty-four guild
// emblems and seven convocation symbols, drawn by the program itself at
// first use (heraldic shapes and initials) and kept for the whole run.
// Each picture has its own aspect ratio; FitImageToPicture sizes an image
// widget to it.
#pragma once
#include <QImage>
#include <QString>
#include <optional>

#include "model/CharacterRecord.h"

class QLabel;

// The name of the picture of a code, or "" when the code has none:
// deities 1..10 ("AgrikImage" .. "SiemImage"), guilds 1..14 and 16..35
// ("ApothecarieImage" .. "WoodcrafterImage"), convocations 1..7
// ("LyahviImage" .. "WheelImage").
QString DeitySymbolName(int deity);
QString GuildEmblemName(int guild);
QString ConvocationSymbolName(int convocation);

// The pictures; a null image for "none".
QImage DeitySymbol(int deity);
QImage GuildEmblem(int guild);
QImage ConvocationSymbol(const TCharacterRecord& character);  // its PrimaryConvocation
// A picture by its name ("AgrikImage", ...); null for an unknown name.
QImage EmblemPicture(const QString& name);

struct TImageFit {
  int Left;
  int Width;
};
// The width of an image of imageHeight showing a picture of pictureWidth x
// pictureHeight, and its left edge centred in span from start; both rounded
// half to even (left may be negative). None when the picture has no size.
std::optional<TImageFit> FitImageToPicture(int start, int span, int imageHeight, int pictureWidth,
                                           int pictureHeight);
// Shows the picture in the image widget, fitted as above in its parent; a
// null picture clears the image and leaves its geometry.
void ShowFittedPicture(QLabel* image, const QImage& picture, int start, int span);
