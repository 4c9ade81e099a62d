#include <gtest/gtest.h>

#include "files/FileNaming.h"
#include "model/Errors.h"

TEST(FileNaming, BaseNamesAndCompanionFiles) {
  EXPECT_EQ(FileNameWithoutExt("/home/kim/Tom.vesk"), "/home/kim/Tom");
  EXPECT_EQ(FileNameWithoutExt("/home/kim/a.vesk.old"), "/home/kim/a.vesk");
  // A dot in a folder name is not the extension.
  EXPECT_EQ(FileNameWithoutExt("/home/kim/.local/Tom.vesk"), "/home/kim/.local/Tom");
  EXPECT_THROW(FileNameWithoutExt("/home/kim/.local/Tom"), RangeError);
  EXPECT_EQ(BackgroundFileName("/x.y/Tom.vesk"), "/x.y/Tom.bgnd");
  EXPECT_EQ(BackgroundFileName("/x.y/Tom"), "/x.y/Tom.bgnd");
  EXPECT_EQ(PictureFileName("/x/Tom.vesk", 1), "/x/Tom_1.jpg");
  EXPECT_EQ(PictureFileName("/x/Tom.vesk", 3), "/x/Tom_3.jpg");
}

TEST(FileNaming, TheChosenTypesExtensionIsAppendedOnce) {
  struct Case {
    const char* typed;
    TSaveKind kind;
    const char* saved;
  } cases[] = {
      {"/s/Tom", TSaveKind::Character, "/s/Tom.vesk"},
      {"/s/Tom.vesk", TSaveKind::Character, "/s/Tom.vesk"},
      {"/s/a.vesk.old", TSaveKind::Character, "/s/a.vesk.old"},
      {"/s/Tom", TSaveKind::Xml, "/s/Tom.xml"},
      {"/s/Tom", TSaveKind::Text, "/s/Tom.txt"},
      {"/s/Tom.xml", TSaveKind::Character, "/s/Tom.xml.vesk"},  // typed so by the user
      {"/s/my.vesk.files/Tom", TSaveKind::Character, "/s/my.vesk.files/Tom.vesk"},
      {"/s/x.VESK", TSaveKind::Character, "/s/x.VESK.vesk"},
  };
  for (const Case& k : cases) EXPECT_EQ(WithSaveExtension(k.typed, k.kind), k.saved) << k.typed;
  EXPECT_EQ(WithCharacterExtension("/s/Tom"), "/s/Tom.vesk");
}

TEST(FileNaming, CatalogueFolder) {
  EXPECT_EQ(CatalogueSubFolder("Human", "Male", "Freehold Farmer"), "Human/Male/Freehold Farmer/");
  EXPECT_EQ(CatalogueSubFolder("Human", "Male", "Scribe/Clerk: Sage"),
            "Human/Male/Scribe_Clerk- Sage/");
}
