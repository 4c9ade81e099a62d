// The rule tables of the body: medical conditions and the body locations
// they affect, and the appearance rolls (height, frame, weight, obesity,
// complexion, hair and eye colour) with the names of their codes.
// Roll functions take the die result from their caller and return a code.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// Medical condition codes. 22-28 are the refined forms of 8 and 11 that the
// generator stores; 29-31 are never rolled.
enum : uint8_t {
  kMedAlbinism = 1,
  kMedAlcoholism = 2,
  kMedAllergy = 3,
  kMedAmbidextrous = 4,
  kMedBirthmarks = 5,
  kMedColourBlindness = 6,
  kMedDeformedPart = 7,
  kMedDoubleJointed = 8,
  kMedDrugAddiction = 9,
  kMedFallingSickness = 10,
  kMedGeneticThrowback = 11,
  kMedHemophilia = 12,
  kMedLeftHanded = 13,
  kMedLycanthropy = 14,
  kMedParasites = 15,
  kMedOrganDefect = 16,
  kMedObesity = 17,
  kMedPoxmarks = 18,
  kMedRecessiveTraits = 19,
  kMedScars = 20,
  kMedSterile = 21,
  kMedDoubleJointedLegs = 22,
  kMedDoubleJointedArms = 23,
  kMedDoubleJointedArmsLegs = 24,
  kMedThrowbackBrow = 25,
  kMedThrowbackHirsute = 26,
  kMedThrowbackStrength = 27,
  kMedThrowbackAll = 28,
  kMedTwoMore = 200,  // roll result: two more conditions
  kMedNone = 255,     // roll result: no condition
};

// Body locations that are refined by a second roll.
enum : uint8_t { kLocFace = 2, kLocLeftHand = 21, kLocRightHand = 30 };

// True when one of the five entries has the condition.
bool HasMedical(int condition, const TMedicalTrait (&traits)[5]);

// d1000 -> condition 1..21, 200 or 255; sex 1 (male) has its own table,
// every other sex shares the second one. A roll outside 1..1000 gives fallback.
uint8_t RollMedical(int roll, uint8_t sex, uint8_t fallback);
// d100 -> body location; a roll outside 1..100 gives fallback.
uint8_t RollBodyLocation(int roll, uint8_t fallback);
// d100 -> the refined location of Face, L. Hand or R. Hand; any other
// location (or a roll outside 1..100) gives fallback.
uint8_t RollBodyLocationDetail(uint8_t location, int roll, uint8_t fallback);

std::string MedicalName(int code);
std::string BodyLocationName(int code);
std::string FrameName(int code);
std::string ComplexionName(int code);
std::string HairColourName(int code);
std::string EyeColourName(int code);

// The text of entry index (1..5; anything else is a range error): the
// condition, " - " and the location when there is one, else for Recessive
// Traits the carried condition in " (...)". An empty entry gives "".
std::string MedicalEntryText(const TMedicalTrait (&traits)[5], int index);

// d100 -> height in inches, from Race, Sex, Culture and SocialClassRoll.
// Race 9 (Other), which the tables do not cover, is measured as a Human.
uint8_t RollHeight(int roll, const TCharacterRecord& c);
// "70 inches (178 cm)"; the centimetres are rounded half to even.
std::string HeightText(int inches);
// Pounds in whole kilograms (x 0.454, halves to even).
long long PoundsToKilograms(int pounds);
// "180 lbs (82 kg)", with " (150+30 lbs 68+14 kg)" after it when there is
// obesity.
std::string WeightText(int weight, int obesity);
// 3d6 -> frame 1..5 after the race's (and a Human woman's) adjustment.
uint8_t RollFrame(int roll, uint8_t sex, uint8_t race);
// Weight in pounds of a height and a frame (1..5; any other frame leaves the
// base weight). Heights below 30 or above 84 inches weigh as the nearest
// tabled height (28 and 29 are rolled for small Gargu-Arak); 0 gives 0.
uint16_t WeightOf(int height, int frame);
// The extra pounds of obesity: weight x (percent / 100) in extended
// precision, rounded half to even (95 lb at 30 % is 29).
uint16_t ObesityOf(uint16_t weight, int percent);
// 3d6 -> complexion 1..3; cultures 2 and 6 lower a roll above 5 by 5. A roll
// outside the table gives fallback.
uint8_t RollComplexion(uint8_t culture, int roll, uint8_t fallback);
// d100 -> hair and eye colour by race (and complexion for Humans and
// Khuzdul); 0 where the tables define nothing (race 9, complexion 4).
uint8_t RollHairColour(int roll, uint8_t complexion, uint8_t race);
uint8_t RollEyeColour(int roll, uint8_t complexion, uint8_t race);
