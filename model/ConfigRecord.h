// The options record: every option of the generator, and at once the byte
// image of VeskGen.cfg (833 bytes, no header).
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/ShortString.h"

// Every field is either one byte or a ShortString, so nothing is padded. The thirty one-byte
// options fill offsets 0..29, and each later offset is the sum of the sizes before it.
struct TConfigRecord {
  uint8_t DieRoll;           // 1 "3D6", 2 "2D6+6", 3 "4D6, remove lowest die"
  uint8_t AuraThreshold;     // 0..18
  uint8_t NPCPsionics;
  uint8_t SecondEdPsionics;
  uint8_t FemaleRestrict;
  uint8_t ExtendedOcc;
  uint8_t PlayerLow;         // 1..6
  uint8_t PlayerHigh;
  uint8_t ParentLow;
  uint8_t ParentHigh;
  uint8_t optAlcoholism;
  uint8_t optDeformedpart;
  uint8_t optDrugaddiction;
  uint8_t optGeneticthrowback;
  uint8_t optHemophilia;
  uint8_t optLycanthropy;
  uint8_t optOrgandefect;
  uint8_t IncEstrangement;
  uint8_t AllowSexuality;
  uint8_t Militia;           // 1 Yes, 2 No, 3 Percentage
  uint8_t FemaleMilitia;
  uint8_t AdjustBestFit;
  uint8_t RandomizeBestFit;
  uint8_t EyeOfKemdal;
  uint8_t GateOfKemdal;
  uint8_t SpellLevel;        // 1..8
  uint8_t ConvocationSB;
  uint8_t BasicSkills;
  uint8_t RandomWeaponQuality;
  uint8_t RandomArmourQuality;
  // A ShortString<255> takes 256 bytes, so 30 + 256 = 286 for SaveCatalogStructure, and MultiPath
  // runs 287..542.
  ShortString<255> SavePath;
  uint8_t SaveCatalogStructure;
  ShortString<255> MultiPath;
  uint8_t ButtonBar;         // 1 bottom, 0 top
  uint8_t ScrollSpeed;       // 1..4
  uint8_t PrintCoverSingle;
  // A ShortString<30> takes 31 bytes, 546..576. AddonName then takes 256, ending at 833.
  ShortString<30> PictureFont;
  ShortString<255> AddonName;
};

constexpr std::size_t kConfigRecordSize = 833;
// Trivially copyable lets the record be copied as a block of bytes; its size is the whole file.
static_assert(std::is_trivially_copyable_v<TConfigRecord>);
static_assert(offsetof(TConfigRecord, RandomArmourQuality) == 29);
static_assert(offsetof(TConfigRecord, SavePath) == 30);
static_assert(offsetof(TConfigRecord, SaveCatalogStructure) == 286);
static_assert(offsetof(TConfigRecord, MultiPath) == 287);
static_assert(offsetof(TConfigRecord, ButtonBar) == 543);
static_assert(offsetof(TConfigRecord, ScrollSpeed) == 544);
static_assert(offsetof(TConfigRecord, PrintCoverSingle) == 545);
static_assert(offsetof(TConfigRecord, PictureFont) == 546);
static_assert(offsetof(TConfigRecord, AddonName) == 577);
static_assert(sizeof(TConfigRecord) == kConfigRecordSize);

// The one options record of the program.
extern TConfigRecord Config;
