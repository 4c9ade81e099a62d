/*
 * Tests that TCharacterRecord's fields sit at fixed byte offsets, that its 1-based indexed
 * accessors reject indexes outside their arrays, that its fixed-size texts cut what they are given
 * and clamp a stored length, and that ClearCharacter writes only its own fields. Bytes views a
 * record as raw bytes. RandomRecord fills every byte first, so comparing bytes before and after a
 * call shows which bytes the call wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "generation/Generator.h"
#include "model/CharacterRecord.h"
#include "model/Version.h"

namespace {
const unsigned char* Bytes(const TCharacterRecord& r) {
  return reinterpret_cast<const unsigned char*>(&r);
}

// The same seed gives the same bytes on every run, so a failure can be repeated; a nonzero fill
// sets every byte to that value instead, which means a fill of zero cannot be asked for.
TCharacterRecord RandomRecord(unsigned seed, unsigned char fill = 0) {
  TCharacterRecord r;
  std::mt19937 gen(seed);
  auto* b = reinterpret_cast<unsigned char*>(&r);
  for (std::size_t i = 0; i < sizeof r; ++i) b[i] = fill ? fill : static_cast<unsigned char>(gen());
  return r;
}
}  // namespace

// Indexes are 1-based, and the spacing gives each element's size: Skill(800) − Skill(1) = 3502 −
// 306 = 3196 = 799 × 4 bytes, while Spell and Incantation use 5 bytes each, for example (7251 −
// 3506) / 749 = 5.
TEST(CharacterRecord, ArraysLieWhereTheFileFormatSays) {
  TCharacterRecord r{};
  struct {
    const void* p;
    std::size_t offset;
  } cases[] = {
      {&r.Skill(1), 306},
      {&r.Skill(800), 3502},
      {&r.Spell(1), 3506},
      {&r.Spell(750), 7251},
      {&r.Incantation(1), 7256},
      {&r.Incantation(1650), 15501},
      {&r.Armour[19], 15536 + 24 * 19},
      {&r.Weapons[16], 16160 + 32 * 16},
      {&r.OtherWeight[5], 16720 + 40 * 5},
      {&r.Attribute(14), 242 + 3 * 13},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<const unsigned char*>(c.p) - Bytes(r), static_cast<long>(c.offset));
}

TEST(CharacterRecord, IndexOutsideAnArrayIsARangeError) {
  TCharacterRecord r{};
  // Index 0 and one past the last element both throw, for every indexed array.
  EXPECT_THROW(r.Skill(0), RangeError);
  EXPECT_THROW(r.Skill(801), RangeError);
  EXPECT_THROW(r.Spell(751), RangeError);
  EXPECT_THROW(r.Incantation(1651), RangeError);
  EXPECT_THROW(r.Attribute(15), RangeError);
}

TEST(CharacterRecord, TextLongerThanCapacityIsCutAndOverlongLengthIsClamped) {
  TCharacterRecord r = RandomRecord(1);
  r.Name.set(std::string(40, 'x'));
  EXPECT_EQ(r.Name.len, 30);
  EXPECT_EQ(r.Name.str(), std::string(30, 'x'));
  // str() reads at most the 30 bytes of capacity, so a length byte larger than the field never
  // reads past it.
  r.Name.len = 200;  // as a crafted file may hold
  EXPECT_EQ(r.Name.str().size(), 30u);
  r.AddonFile.set(std::string(300, 'a'));
  EXPECT_EQ(r.AddonFile.len, 255);
}

TEST(ClearCharacter, WritesExactlyItsFieldsAndLeavesTheRest) {
  TCharacterRecord before = RandomRecord(7);
  TCharacterRecord r = before;
  ClearCharacter(r);
  const unsigned char* a = Bytes(before);
  const unsigned char* b = Bytes(r);
  // Stamped version.
  EXPECT_EQ(std::memcmp(b, Version, 4), 0);
  EXPECT_GT(r.Created, 40000.0);
  EXPECT_GE(r.Modified, r.Created);
  // Left alone: caller settings, reserved bytes, string bodies, armour size.
  for (std::size_t off :
       {4, 5, 6, 7, 24, 25, 26, 27, 135, 145, 297, 303, 15507, 15515, 15521, 15527, 17346, 17351})
    EXPECT_EQ(b[off], a[off]) << off;
  // Clearing Name sets only its length; the 30 body bytes keep their old contents.
  for (std::size_t off = 29; off < 59; ++off) EXPECT_EQ(b[off], a[off]) << off;  // Name body
  for (std::size_t off = 15520; off < 15536; ++off)
    EXPECT_EQ(b[off], a[off]) << off;  // ArmourSize, reserved bytes, ArmourSizeFactor
  // Cleared.
  EXPECT_EQ(r.Name.len, 0);
  EXPECT_EQ(r.PlayerName.len, 0);
  EXPECT_EQ(r.Race, 0);
  EXPECT_EQ(r.PrimaryLanguage, 0);
  EXPECT_EQ(b[301], 0);
  for (int k = 1; k <= 800; ++k) EXPECT_EQ(r.Skill(k).SkillBase, 0);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(b[15536 + 24 * k], 255);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(b[16160 + 32 * k], 255);
  EXPECT_EQ(r.OtherWeight[0].Name.str(), "Backpack (Total)");
  EXPECT_EQ(b[17090], 0);
  for (std::size_t off = 17091; off < 17346; ++off) EXPECT_EQ(b[off], 0x20);
  for (const auto& e : r.Reserved16970) {
    EXPECT_EQ(e.A, 0);
    EXPECT_EQ(e.W, 0);
  }
  // A character without equipment does not keep the last one's totals.
  EXPECT_EQ(r.WeaponCost, 0.0);
  EXPECT_EQ(r.Load, 0.0);
  EXPECT_EQ(r.Encumbrance, 0);
}
