/*
 * Checks that the deity, guild and convocation lookups name a picture for exactly their codes,
 * with no two codes sharing one, and that each named picture loads at least 500 pixels on its
 * shorter side. Also checks that lookups without a picture give a null image, and that
 * FitImageToPicture rounds halves to even and gives nothing for a zero picture side.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "platform/Emblems.h"

TEST(Emblems, EveryCodeHasItsOwnPictureOrNone) {
  QSet<QString> names;
  int deities = 0, guilds = 0, convocations = 0;
  // The range runs past every valid code, so empty names outside the ranges are checked too.
  for (int k = 0; k <= 40; ++k) {
    const QString deity = DeitySymbolName(k);
    EXPECT_EQ(!deity.isEmpty(), k >= 1 && k <= 10) << k;
    const QString guild = GuildEmblemName(k);
    EXPECT_EQ(!guild.isEmpty(), k >= 1 && k <= 35 && k != 15) << k;
    const QString convocation = ConvocationSymbolName(k);
    EXPECT_EQ(!convocation.isEmpty(), k >= 1 && k <= 7) << k;
    for (const QString& name : {deity, guild, convocation})
      if (!name.isEmpty()) names.insert(name);
    deities += !deity.isEmpty();
    guilds += !guild.isEmpty();
    convocations += !convocation.isEmpty();
  }
  EXPECT_EQ(deities, 10);
  EXPECT_EQ(guilds, 34);
  EXPECT_EQ(convocations, 7);
  // 10 + 34 + 7 = 51, so any name shared by two codes would shrink the set.
  EXPECT_EQ(names.size(), 51);  // no two codes share a picture
  EXPECT_EQ(DeitySymbolName(1), "AgrikImage");
  EXPECT_EQ(DeitySymbolName(10), "SiemImage");
  EXPECT_EQ(GuildEmblemName(1), "ApothecarieImage");
  EXPECT_EQ(GuildEmblemName(35), "WoodcrafterImage");
  EXPECT_EQ(ConvocationSymbolName(1), "LyahviImage");
  EXPECT_EQ(ConvocationSymbolName(7), "WheelImage");
  for (const QString& name : names) {
    const QImage picture = EmblemPicture(name);
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_GE(std::min(picture.width(), picture.height()), 500) << name.toStdString();
  }
}

TEST(Emblems, LookupsWithoutPictureGiveNone) {
  EXPECT_TRUE(DeitySymbol(27).isNull());
  EXPECT_TRUE(GuildEmblem(15).isNull());
  EXPECT_TRUE(GuildEmblem(0).isNull());
  TCharacterRecord c{};
  c.PrimaryConvocation = 0;
  EXPECT_TRUE(ConvocationSymbol(c).isNull());
  c.PrimaryConvocation = 7;
  EXPECT_FALSE(ConvocationSymbol(c).isNull());
  EXPECT_TRUE(EmblemPicture("NoSuchImage").isNull());
}

TEST(Emblems, FitImageToPictureRoundsHalfToEven) {
  struct Case {
    int start, span, height, pw, ph, left, width;
  } cases[] = {
      {4, 173, 100, 200, 100, -10, 200},  // -13.5 -> -14
      {4, 175, 100, 200, 100, -8, 200},   // -12.5 -> -12
      {208, 65, 65, 560, 660, 213, 55},   // 55.15 wide, (65-55)/2 = 5
      {4, 188, 140, 600, 600, 28, 140},
      {0, 10, 3, 1, 2, 4, 2},  // width 1.5 -> 2
      {0, 10, 5, 1, 2, 4, 2},  // width 2.5 -> 2
  };
  for (const Case& k : cases) {
    // Width is height × pw / ph rounded half to even; Left is start plus half of (span − width),
    // also rounded to even. The first case gives width 200 and 4 + round(−13.5) = 4 − 14 = −10.
    auto fit = FitImageToPicture(k.start, k.span, k.height, k.pw, k.ph);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->Left, k.left) << k.span << " " << k.pw << "x" << k.ph;
    EXPECT_EQ(fit->Width, k.width) << k.span << " " << k.pw << "x" << k.ph;
  }
  // A zero picture width or height gives no fit.
  EXPECT_FALSE(FitImageToPicture(4, 173, 100, 0, 100).has_value());
  EXPECT_FALSE(FitImageToPicture(4, 173, 100, 200, 0).has_value());
}
