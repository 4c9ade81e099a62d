/*
 * Supplies the sheet fillers' pictures on Qt: each method gets a picture from the global function
 * of the same role, or loads a file at kSheetPictureSize, and wraps it with MakePicture.
 */
#include "sheets/QtSheetPictures.h"

#include "platform/Emblems.h"
#include "platform/JpegImage.h"
#include "platform/QtSheetCanvas.h"

TPictureRef QtSheetPictures::GuildEmblem(int guild) { return MakePicture(::GuildEmblem(guild)); }

TPictureRef QtSheetPictures::DeitySymbol(int deity) { return MakePicture(::DeitySymbol(deity)); }

TPictureRef QtSheetPictures::ConvocationSymbol(int convocation) {
  return MakePicture(EmblemPicture(ConvocationSymbolName(convocation)));
}

TPictureRef QtSheetPictures::LoadPicture(const std::string& path) {
  return MakePicture(::LoadPicture(QString::fromStdString(path), kSheetPictureSize));
}
