#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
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

// A companion file whose name would pass the 255-byte limit of a name (a
// character named near it) gets a name that fits, the same for the writer
// and every reader; two long names that begin alike keep their companions
// apart, and a name is never cut inside a character. A name that fits is
// left as it is.
TEST(FileNaming, CompanionsOfANameNearTheLimitFitAndStayApart) {
  const std::string folder = "/no such folder/";
  std::string accented = "x";
  for (int i = 0; i < 125; ++i) accented += "\xc3\xa9";  // 251 bytes of "é"
  const std::string a249(249, 'A');
  const std::string cases[] = {
      "Tom.vesk",
      a249 + ".vesk",         // pictures fit exactly
      a249 + "A.vesk",        // 250: the background fits, the pictures do not
      a249 + "B.vesk",        // begins as the one before
      a249 + "AA.ves",        // 251: neither fits
      accented + ".ves",
      "a.vesk.old",
  };
  std::set<std::string> seen;
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const std::string base = name.substr(0, name.find_last_of('.'));
    const std::vector<std::string> companions = CompanionFiles(folder + name);
    ASSERT_EQ(companions.size(), 4u);
    EXPECT_EQ(companions[0], BackgroundFileName(folder + name));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(companions[k], PictureFileName(folder + name, k));
    const char* suffixes[] = {".bgnd", "_1.jpg", "_2.jpg", "_3.jpg"};
    for (int i = 0; i < 4; ++i) {
      const std::string suffix = suffixes[i];
      ASSERT_EQ(companions[i].substr(0, folder.size()), folder);
      const std::string companion = companions[i].substr(folder.size());
      EXPECT_TRUE(seen.insert(companion).second) << "shared: " << companion;
      if (base.size() + suffix.size() <= 255) {
        EXPECT_EQ(companion, base + suffix);
        continue;
      }
      // As long as fits, less the part of a letter the cut left out.
      EXPECT_LE(companion.size(), 255u);
      EXPECT_GE(companion.size(), 254u);
      ASSERT_GE(companion.size(), suffix.size() + 9);
      EXPECT_EQ(companion.substr(companion.size() - suffix.size()), suffix);
      const std::string kept = companion.substr(0, companion.size() - suffix.size() - 9);
      EXPECT_EQ(base.substr(0, kept.size()), kept);
      EXPECT_EQ(companion[kept.size()], '~');
      // Cut before a character, never inside one.
      EXPECT_NE(static_cast<unsigned char>(base[kept.size()]) & 0xC0, 0x80) << companion;
    }
  }
}

// Which file of a folder is picture 1 of a character file: its own name
// first, then a name differing only in case, but never a picture another
// character of the folder may own.
TEST(FileNaming, APictureIsTakenOnlyWhereNoOtherCharacterMayOwnIt) {
  struct Case {
    std::vector<std::string> files;  // a name ending in "/" is a folder
    const char* character;
    const char* picture;  // "" for none
  } cases[] = {
      {{"Tom.vesk", "Tom_1.jpg"}, "Tom.vesk", "Tom_1.jpg"},
      {{"Tom.vesk", "Tom_1.JPG"}, "Tom.vesk", "Tom_1.JPG"},
      {{"Tom.vesk", "Tom_1.JPG", "Tom_1.jpg"}, "Tom.vesk", "Tom_1.jpg"},
      {{"Tom.vesk", "Tom_2.jpg"}, "Tom.vesk", ""},
      {{"Tom.vesk", "Tom_1.jpg/"}, "Tom.vesk", ""},
      // Another character's picture.
      {{"Tom.vesk", "tom.vesk", "tom_1.jpg"}, "Tom.vesk", ""},
      {{"Tom.vesk", "tom.vesk", "tom_1.jpg"}, "tom.vesk", "tom_1.jpg"},
      {{"Tom.vesk", "TOM.VESK", "tom_1.jpg"}, "Tom.vesk", ""},
      {{"Tom.vesk", "tom.ves", "tom_1.jpg"}, "Tom.vesk", ""},
      {{"Tom.vesk.old", "tom.vesk.old", "tom.vesk_1.jpg"}, "Tom.vesk.old", ""},
      // Its base in another case, and two characters that may own it.
      {{"Tom.vesk", "tom.vesk", "TOM_1.JPG"}, "Tom.vesk", ""},
      {{"Tom.vesk", "tom.vesk", "TOM_1.JPG"}, "tom.vesk", ""},
      // Only the ending in another case: the character's own.
      {{"Tom.vesk", "tom.vesk", "tom_1.jpg", "Tom_1.JPG"}, "Tom.vesk", "Tom_1.JPG"},
      {{"Tom.vesk", "tom.vesk", "Tom_1.JPG"}, "Tom.vesk", "Tom_1.JPG"},
      {{"Tom.vesk", "TOM_1.jpg", "Tom_1.JPG"}, "Tom.vesk", "Tom_1.JPG"},
      // The only character of its name in the folder.
      {{"Tom.vesk", "tom_1.jpg"}, "Tom.vesk", "tom_1.jpg"},
      {{"Tom.vesk", "tom.xml", "tom.txt", "tom.bgnd", "tom_1.jpg"}, "Tom.vesk", "tom_1.jpg"},
      {{"Tom.vesk", "tom.vesk/", "tom_1.jpg"}, "Tom.vesk", "tom_1.jpg"},
      {{"Tom.vesk", "Tom.ves", "tom_1.jpg"}, "Tom.vesk", "tom_1.jpg"},
  };
  for (const Case& c : cases) {
    std::string trace = c.character;
    for (const std::string& f : c.files) trace += " " + f;
    SCOPED_TRACE(trace);
    ScratchDir dir;
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        std::filesystem::create_directory(dir / f);
      else
        std::ofstream(dir / f) << f;
    }
    EXPECT_EQ(FindCharacterPicture(dir / c.character, 1),
              *c.picture ? dir / c.picture : std::string());
  }
  EXPECT_EQ(FindCharacterPicture("/no such folder/Tom.vesk", 1), "");
  EXPECT_EQ(FindCharacterPicture("", 1), "");
  EXPECT_EQ(FindCharacterPicture("/no such folder/Tom", 1), "");
}
