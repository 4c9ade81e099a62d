// The sheets' pictures on Qt: the emblems drawn by the program and the
// character's JPEG files.
#pragma once
#include "sheets/SheetFillers.h"

class QtSheetPictures : public TSheetPictures {
 public:
  TPictureRef GuildEmblem(int guild) override;
  TPictureRef DeitySymbol(int deity) override;
  TPictureRef ConvocationSymbol(int convocation) override;
  TPictureRef LoadPicture(const std::string& path) override;
};
