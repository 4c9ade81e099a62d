// The character record: one whole character, and at once the byte image of a
// .vesk file. The layout is natural alignment on x86-64 and every offset is
// checked below; reserved bytes are fields of their own so they round-trip.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/Errors.h"
#include "model/ShortString.h"

// Three one-byte fields with no padding, so Attributes[14] takes 42 bytes: 242 + 42 = 284, the
// offset of Morality.
struct TAttribute {
  int8_t Roll;
  int8_t Modifier;
  int8_t Adjustment;
};

// Four bytes per skill: 800 skills take 3200 bytes, so Spells starts at 306 + 3200 = 3506.
struct TSkillEntry {
  uint8_t SkillBase;
  uint8_t MasteryLevel;
  uint8_t OpeningMultiplier;
  uint8_t Add;
};

// One spell or incantation slot.
struct TSpellEntry {
  // Five one-byte fields with no padding. The 750 spells take 3750 bytes (3506 + 3750 = 7256,
  // where Incantations starts), and the 1650 incantations take 8250 (7256 + 8250 = 15506, where
  // ChantryQuality sits).
  uint8_t SkillBase;
  uint8_t MasteryLevel;
  uint8_t OpeningMultiplier;
  uint8_t Level;  // spell level or incantation circle
  uint8_t Add;
};

// Three bytes per sibling: Siblings[20] spans 154..213, so Estrangement falls at 214.
struct TSiblingEntry {
  uint8_t Sex;  // 1 male, 2 female
  uint8_t Alive;
  uint8_t IsCharacter;
};

// Five three-byte traits span 216..230, which leaves MedicalTraitCount at 231.
struct TMedicalTrait {
  uint8_t Code;
  uint8_t Location;
  uint8_t Detail;
};

// Five two-byte traits span 285..294, so PsycheTraitCount lands at 295.
struct TPsycheTrait {
  uint8_t Code;
  uint8_t Severity;
};

struct TArmourSlot {
  uint8_t Piece;  // 255 = empty slot
  uint8_t Quality;
  uint16_t Coverage;
  // Pads the slot so that Weight sits on an 8-byte boundary at 8. The slot is 24 bytes, and the 20
  // slots run 15536..16015.
  uint8_t Reserved4[4];
  double Weight;
  double Cost;
};

// Eight bytes per body location: the 16 locations run 16016..16143, so ArmourWeight falls at
// 16144.
struct TLocationProtection {
  int16_t Blunt;
  int16_t Edge;
  int16_t Point;
  int16_t Fire;
};

struct TWeaponSlot {
  uint8_t Weapon;  // 255 = empty slot
  uint8_t Quality;
  // Moves Weight to offset 8. Reserved22 then brings Cost to 24, for a 32-byte slot. The 17 slots
  // run 16160..16703.
  uint8_t Reserved2[6];
  double Weight;
  int8_t Attack;
  int8_t Defence;
  int8_t HandMode;
  int8_t Blunt;
  int8_t Edge;
  int8_t Point;
  uint8_t Reserved22[2];
  double Cost;
};

struct TOtherEquipment {
  ShortString<30> Name;
  // ShortString<30> takes 31 bytes, as Name at 28 and PlayerName at 59 show. This byte brings
  // Weight to 32 for a 40-byte row, and the six rows end at 16959.
  uint8_t Reserved31;
  double Weight;
};

// Six bytes per entry: the 20 entries fill 16970..17089, so AddonFile starts at 17090.
struct TReservedEntry {
  uint8_t A;
  uint8_t Reserved;
  uint16_t W;
  uint8_t B;
  uint8_t C;
};

// These counts size the arrays and bound the 1-based accessors. Changing one moves every later
// field, so the offset checks below stop the build until the file layout agrees.
constexpr int kSkillCount = 800;
constexpr int kSpellCount = 750;
constexpr int kIncantationCount = 1650;
constexpr int kArmourSlots = 20;
constexpr int kWeaponSlots = 17;
constexpr int kOtherEquipment = 6;
constexpr int kBodyLocations = 16;

// Each gap that alignment would leave is a named Reserved field. The whole record therefore holds
// only declared bytes, all of which are read and written. For example, Reserved135 fills the byte
// before the int16_t at 136.
struct TCharacterRecord {
  uint8_t GeneratedVersion[4];
  // Fills 4..7 so that Created, a double, sits at 8.
  uint8_t Reserved4[4];
  double Created;
  double Modified;
  uint8_t Edition;
  uint8_t SpellEdition;
  uint8_t ConvocationalSB;
  uint8_t PlayerCharacter;
  ShortString<30> Name;
  ShortString<30> PlayerName;
  uint8_t Race;
  uint8_t Sex;
  uint8_t Sexuality;
  uint8_t Nation;
  int16_t Birthplace;
  ShortString<30> BirthplaceDetail;
  uint8_t Culture;
  uint8_t BirthDay;
  uint8_t BirthMonth;
  uint8_t Sunsign;
  uint8_t CuspSunsign;
  uint8_t PrimaryConvocation;
  uint8_t BiologicalParentConvocation;
  uint8_t ParentConvocation;
  // Fills 135 so that BiologicalParentOccupation, an int16_t, starts on the even offset 136.
  uint8_t Reserved135;
  int16_t BiologicalParentOccupation;
  uint8_t BiologicalParentClass;
  uint8_t BiologicalParentLocale;
  int16_t ParentOccupation;
  uint8_t ParentClass;
  uint8_t ParentLocale;
  uint8_t SocialClass;
  uint8_t Reserved145;
  int16_t Occupation;
  uint8_t SocialClassRoll;
  uint8_t Locale;
  uint8_t BirthStatus;
  uint8_t Offspring;
  uint8_t FamilySize;
  uint8_t EldestLiving;
  TSiblingEntry Siblings[20];
  uint8_t Estrangement;
  uint8_t Clanhead;
  TMedicalTrait MedicalTraits[5];
  uint8_t MedicalTraitCount;
  uint8_t Height;
  uint8_t Frame;
  uint16_t Weight;
  uint16_t Obesity;
  uint8_t Complexion;
  uint8_t HairColor;
  uint8_t HairColor2;
  uint8_t EyeColor;
  TAttribute Attributes[14];
  uint8_t Morality;
  TPsycheTrait PsycheTraits[5];
  uint8_t PsycheTraitCount;
  uint8_t Deity;
  // Fills 297 so that the uint16_t Piety starts at 298.
  uint8_t Reserved297;
  uint16_t Piety;
  uint8_t GuildIsOrder;
  uint8_t Reserved301;
  uint8_t MilitiaDuty;
  // Fills 303 so that the int16_t PrimaryLanguage starts at 304.
  uint8_t Reserved303;
  int16_t PrimaryLanguage;
  TSkillEntry Skills[kSkillCount];
  TSpellEntry Spells[kSpellCount];
  TSpellEntry Incantations[kIncantationCount];
  uint8_t ChantryQuality;
  // Fills 15507 so that the int32_t Age starts on the 4-byte boundary 15508.
  uint8_t Reserved15507;
  int32_t Age;
  uint8_t Mobility;
  uint8_t Dodge;
  uint8_t Initiative;
  // Fills 15515 so that the uint16_t FatigueRate starts at 15516.
  uint8_t Reserved15515;
  uint16_t FatigueRate;
  uint8_t FPRecovery;
  uint8_t Endurance;
  uint8_t ArmourSize;
  // Fills 15521..15527 so that the double ArmourSizeFactor starts at 15528.
  uint8_t Reserved15521[7];
  double ArmourSizeFactor;
  TArmourSlot Armour[kArmourSlots];
  TLocationProtection Protection[kBodyLocations];
  double ArmourWeight;
  double ArmourCost;
  TWeaponSlot Weapons[kWeaponSlots];
  double WeaponWeight;
  double WeaponCost;
  TOtherEquipment OtherWeight[kOtherEquipment];
  double Load;
  uint16_t Encumbrance;
  TReservedEntry Reserved16970[20];
  // ShortString<255> takes 256 bytes here, 17090..17345.
  ShortString<255> AddonFile;
  // Closes the record at 17352, a multiple of 8 as the doubles require, so the trailing padding is
  // explicit.
  uint8_t Reserved17346[6];

  // 1-based access as the rules number them; an index outside the array is a
  // range error, never a read past it.
  TSkillEntry& Skill(int n) {
    // Rule number n maps to element n - 1: skill 1 is Skills[0] and skill 800 is Skills[799].
    // Skill 0 or 801 throws RangeError before any indexing happens.
    check_range(n, 1, kSkillCount, "skill number");
    return Skills[n - 1];
  }
  const TSkillEntry& Skill(int n) const {
    check_range(n, 1, kSkillCount, "skill number");
    return Skills[n - 1];
  }
  TSpellEntry& Spell(int n) {
    check_range(n, 1, kSpellCount, "spell number");
    return Spells[n - 1];
  }
  const TSpellEntry& Spell(int n) const {
    check_range(n, 1, kSpellCount, "spell number");
    return Spells[n - 1];
  }
  TSpellEntry& Incantation(int n) {
    check_range(n, 1, kIncantationCount, "incantation number");
    return Incantations[n - 1];
  }
  const TSpellEntry& Incantation(int n) const {
    check_range(n, 1, kIncantationCount, "incantation number");
    return Incantations[n - 1];
  }
  TAttribute& Attribute(int n) {
    // The bound 14 has to match the size of the Attributes array.
    check_range(n, 1, 14, "attribute number");
    return Attributes[n - 1];
  }
  const TAttribute& Attribute(int n) const {
    check_range(n, 1, 14, "attribute number");
    return Attributes[n - 1];
  }
  // Makes every text field's length fit its capacity (after reading a file).
  void ClampStrings();
};

// The last field starts at 17346 and is 6 bytes long, so the record ends at 17352.
constexpr std::size_t kCharacterRecordSize = 17352;

// These two properties let the record be copied to and from its byte image as a block, and let
// offsetof be used on it in the checks below.
static_assert(std::is_trivially_copyable_v<TCharacterRecord>);
static_assert(std::is_standard_layout_v<TCharacterRecord>);
static_assert(sizeof(TAttribute) == 3 && sizeof(TSkillEntry) == 4 && sizeof(TSpellEntry) == 5);
static_assert(sizeof(TSiblingEntry) == 3 && sizeof(TMedicalTrait) == 3 && sizeof(TPsycheTrait) == 2);
static_assert(sizeof(TArmourSlot) == 24 && offsetof(TArmourSlot, Weight) == 8);
static_assert(sizeof(TLocationProtection) == 8);
static_assert(sizeof(TWeaponSlot) == 32 && offsetof(TWeaponSlot, Attack) == 16 &&
              offsetof(TWeaponSlot, Cost) == 24);
static_assert(sizeof(TOtherEquipment) == 40 && offsetof(TOtherEquipment, Weight) == 32);
static_assert(sizeof(TReservedEntry) == 6);

// Each check fails the build with the field's name when its offset drifts from the file layout.
#define VESK_OFFSET(field, off) static_assert(offsetof(TCharacterRecord, field) == off, #field)
VESK_OFFSET(GeneratedVersion, 0);
VESK_OFFSET(Reserved4, 4);
VESK_OFFSET(Created, 8);
VESK_OFFSET(Modified, 16);
VESK_OFFSET(Edition, 24);
VESK_OFFSET(SpellEdition, 25);
VESK_OFFSET(ConvocationalSB, 26);
VESK_OFFSET(PlayerCharacter, 27);
VESK_OFFSET(Name, 28);
VESK_OFFSET(PlayerName, 59);
VESK_OFFSET(Race, 90);
VESK_OFFSET(Sex, 91);
VESK_OFFSET(Sexuality, 92);
VESK_OFFSET(Nation, 93);
VESK_OFFSET(Birthplace, 94);
VESK_OFFSET(BirthplaceDetail, 96);
VESK_OFFSET(Culture, 127);
VESK_OFFSET(BirthDay, 128);
VESK_OFFSET(BirthMonth, 129);
VESK_OFFSET(Sunsign, 130);
VESK_OFFSET(CuspSunsign, 131);
VESK_OFFSET(PrimaryConvocation, 132);
VESK_OFFSET(BiologicalParentConvocation, 133);
VESK_OFFSET(ParentConvocation, 134);
VESK_OFFSET(Reserved135, 135);
VESK_OFFSET(BiologicalParentOccupation, 136);
VESK_OFFSET(BiologicalParentClass, 138);
VESK_OFFSET(BiologicalParentLocale, 139);
VESK_OFFSET(ParentOccupation, 140);
VESK_OFFSET(ParentClass, 142);
VESK_OFFSET(ParentLocale, 143);
VESK_OFFSET(SocialClass, 144);
VESK_OFFSET(Reserved145, 145);
VESK_OFFSET(Occupation, 146);
VESK_OFFSET(SocialClassRoll, 148);
VESK_OFFSET(Locale, 149);
VESK_OFFSET(BirthStatus, 150);
VESK_OFFSET(Offspring, 151);
VESK_OFFSET(FamilySize, 152);
VESK_OFFSET(EldestLiving, 153);
VESK_OFFSET(Siblings, 154);
VESK_OFFSET(Estrangement, 214);
VESK_OFFSET(Clanhead, 215);
VESK_OFFSET(MedicalTraits, 216);
VESK_OFFSET(MedicalTraitCount, 231);
VESK_OFFSET(Height, 232);
VESK_OFFSET(Frame, 233);
VESK_OFFSET(Weight, 234);
VESK_OFFSET(Obesity, 236);
VESK_OFFSET(Complexion, 238);
VESK_OFFSET(HairColor, 239);
VESK_OFFSET(HairColor2, 240);
VESK_OFFSET(EyeColor, 241);
VESK_OFFSET(Attributes, 242);
VESK_OFFSET(Morality, 284);
VESK_OFFSET(PsycheTraits, 285);
VESK_OFFSET(PsycheTraitCount, 295);
VESK_OFFSET(Deity, 296);
VESK_OFFSET(Reserved297, 297);
VESK_OFFSET(Piety, 298);
VESK_OFFSET(GuildIsOrder, 300);
VESK_OFFSET(Reserved301, 301);
VESK_OFFSET(MilitiaDuty, 302);
VESK_OFFSET(Reserved303, 303);
VESK_OFFSET(PrimaryLanguage, 304);
VESK_OFFSET(Skills, 306);
VESK_OFFSET(Spells, 3506);
VESK_OFFSET(Incantations, 7256);
VESK_OFFSET(ChantryQuality, 15506);
VESK_OFFSET(Reserved15507, 15507);
VESK_OFFSET(Age, 15508);
VESK_OFFSET(Mobility, 15512);
VESK_OFFSET(Dodge, 15513);
VESK_OFFSET(Initiative, 15514);
VESK_OFFSET(FatigueRate, 15516);
VESK_OFFSET(FPRecovery, 15518);
VESK_OFFSET(Endurance, 15519);
VESK_OFFSET(ArmourSize, 15520);
VESK_OFFSET(Reserved15521, 15521);
VESK_OFFSET(ArmourSizeFactor, 15528);
VESK_OFFSET(Armour, 15536);
VESK_OFFSET(Protection, 16016);
VESK_OFFSET(ArmourWeight, 16144);
VESK_OFFSET(ArmourCost, 16152);
VESK_OFFSET(Weapons, 16160);
VESK_OFFSET(WeaponWeight, 16704);
VESK_OFFSET(WeaponCost, 16712);
VESK_OFFSET(OtherWeight, 16720);
VESK_OFFSET(Load, 16960);
VESK_OFFSET(Encumbrance, 16968);
VESK_OFFSET(Reserved16970, 16970);
VESK_OFFSET(AddonFile, 17090);
VESK_OFFSET(Reserved17346, 17346);
#undef VESK_OFFSET
static_assert(sizeof(TCharacterRecord) == kCharacterRecordSize);

// The three records of the program: the current character, the locks and the
// Modify tab's working copy.
extern TCharacterRecord CurrentCharacter;
extern TCharacterRecord LockRecord;
extern TCharacterRecord ModifyCopy;

// The equipment resets of the record.
void ClearArmour(TCharacterRecord& rec);
void ClearWeapons(TCharacterRecord& rec);
void ClearOtherEquipment(TCharacterRecord& rec);
