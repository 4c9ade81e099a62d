// Row texts of the display tabs for a fixture character.
#include <gtest/gtest.h>

#include "GlobalsGuard.h"

#include <memory>

#include "mainwindow/display/DisplayRows.h"
#include "model/AddonRows.h"
#include "rules/FamilyTables.h"
#include "rules/MindTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "rules/Incantations.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {
// A Human male of the Feudal culture with a few skills, spells and
// incantations; every code is a valid one.
std::unique_ptr<TCharacterRecord> Fixture() {
  auto c = std::make_unique<TCharacterRecord>();
  *c = TCharacterRecord{};
  // Every field set below lands on a record first reset from an empty TCharacterRecord, so fields
  // this list leaves out keep that empty record's values in every test that uses the fixture.
  c->Edition = 1;
  c->PlayerCharacter = 1;
  c->Name.set("Tom");
  c->Age = 23;
  c->Race = 1;
  c->Sex = 1;
  c->Sexuality = 1;
  c->Nation = 1;
  c->Birthplace = 1;
  c->Culture = 3;
  c->BirthDay = 7;
  c->BirthMonth = 2;
  c->Sunsign = 3;
  c->BirthStatus = 1;
  c->Offspring = 2;
  c->Estrangement = 1;
  c->Clanhead = 1;
  c->Occupation = 20;
  c->ParentOccupation = 20;
  c->Locale = 1;
  c->ParentLocale = 2;
  c->SocialClass = 3;
  c->Height = 70;
  c->Frame = 3;
  c->Weight = 150;
  c->Obesity = 30;
  c->Complexion = 2;
  c->HairColor = 1;
  c->EyeColor = 1;
  // Every roll is 12 with no adjustment, so only attributes 2 and 4 differ; the other rows show
  // the bare roll.
  for (int a = 1; a <= 14; ++a) c->Attribute(a).Roll = 12;
  c->Attribute(2) = {12, -3, 1};
  c->Attribute(4) = {12, 2, 0};
  c->Morality = 10;
  c->Deity = 4;
  c->Piety = 25;
  // Skill 1 falls inside the 1 to 50 range read by SkillRows below, while 60, 101 and 260 are the
  // three entries of the communication list.
  c->Skill(1).SkillBase = 12;
  c->Skill(1).MasteryLevel = 48;
  c->Skill(60).SkillBase = 10;
  c->Skill(60).MasteryLevel = 40;
  c->Skill(101).SkillBase = 14;
  c->Skill(101).MasteryLevel = 70;
  c->Skill(260).SkillBase = 11;
  c->Skill(260).MasteryLevel = 33;
  // Skill 74 has a mastery level only; the priest rows show it as "Ritual ML\t57".
  c->Skill(74).MasteryLevel = 57;
  return c;
}

// Has no members of its own, so each test takes its setup and teardown from DefaultGlobalsTest.
struct DisplayRows : DefaultGlobalsTest {
};
}  // namespace

TEST_F(DisplayRows, AttributeTextShowsRollAndModifierOnlyWhenModified) {
  auto c = Fixture();
  EXPECT_EQ(AttributeDisplayText(*c, 2), "10\t(12-3)");  // adjustment folded into the value
  EXPECT_EQ(AttributeDisplayText(*c, 4), "14\t(12+2)");
  // With no adjustment the parenthesised part is left out, but the tab after the value stays, so
  // each row keeps the same number of columns.
  EXPECT_EQ(AttributeDisplayText(*c, 5), "12\t");
}

TEST_F(DisplayRows, WeightRowRoundsKilogramsHalfToEven) {
  // Each part is converted and rounded on its own: 150 lbs gives 68 kg and 30 lbs gives 14 kg,
  // beside 82 kg for the 180 lbs total.
  EXPECT_EQ(WeightRowText(150, 30), "Weight:\t180 lbs (82 kg) (150+30 lbs 68+14 kg)");
  // The commented halves are the pounds times 0.454 (250 × 0.454 = 113.5). Rounding half to even
  // sends 113.5 up to 114, 340.5 down to 340 and 567.5 up to 568.
  EXPECT_EQ(WeightRowText(250, 0), "Weight:\t250 lbs (114 kg)");  // 113.5
  EXPECT_EQ(WeightRowText(750, 0), "Weight:\t750 lbs (340 kg)");  // 340.5
  EXPECT_EQ(PoundsToKilograms(1250), 568);                        // 567.5
}

TEST_F(DisplayRows, BirthFamilyRows) {
  auto c = Fixture();
  std::vector<std::string> rows = BirthFamilyRows(*c);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0], "Name:\tTom");
  EXPECT_EQ(rows[1], "Age:\t23");
  EXPECT_EQ(rows[2], "Race:\t" + RaceName(1));
  EXPECT_EQ(rows[6], "Birthplace:\t" + BirthplaceName(1));
  EXPECT_EQ(rows[7], "Culture:\tFeudal");
  // The month number indexes MonthNames directly, and the day/month pair comes before the name.
  EXPECT_EQ(rows[8], "Birthdate:\t7/2 (" + MonthNames[2] + ")");
  EXPECT_EQ(rows[12], "Offspring:\t" + SiblingRankName(2));
  // ParentLocale 2 shows "(Rural)", while Locale 1 in the education rows shows "(Urban)".
  EXPECT_EQ(rows[16], "Parent Occupation:\t" + OccupationName(20, 3, 1) + " (Rural)");

  // Fostered: both parents; a Gargun's offspring is "in this batch"; a
  // birthplace detail follows the birthplace.
  c->BirthStatus = 4;
  c->BiologicalParentOccupation = 36;
  c->BiologicalParentConvocation = 2;
  c->BiologicalParentLocale = 1;
  c->Race = 5;
  c->BirthplaceDetail.set("Hill");
  rows = BirthFamilyRows(*c);
  // BirthStatus 4 adds a row: the parent row at index 16 becomes the biological parent, and a
  // foster parent row follows at 17.
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[6], "Birthplace:\t" + BirthplaceName(1) + " (Hill)");
  EXPECT_EQ(rows[12], "Offspring:\t" + SiblingRankName(2) + " in this batch");
  EXPECT_EQ(rows[16], "Biological Parent:\t" + OccupationName(36, 3, 1) + " Peleahn (Urban)");
  EXPECT_EQ(rows[17].rfind("Foster Parent:\t", 0), 0u);
}

TEST_F(DisplayRows, CodesOutsideTheTablesShowEmptyTextsAndTheRestStillShows) {
  auto c = Fixture();
  c->Culture = 9;
  c->BirthMonth = 13;
  c->MilitiaDuty = 7;
  c->Attribute(1) = {127, 127, 0};  // a sum no byte holds
  c->Attribute(11) = {-5, 0, 0};
  std::vector<std::string> birth = BirthFamilyRows(*c);
  EXPECT_EQ(birth[7], "Culture:\t");
  // An unknown month still shows the day and month numbers and leaves only the name between the
  // parentheses empty.
  EXPECT_EQ(birth[8], "Birthdate:\t7/13 ()");
  EXPECT_EQ(EducationRows(*c)[2], "Militia Duty:\t");
  std::vector<std::string> looks = AppearanceRows(*c);
  ASSERT_EQ(looks.size(), 7u);
  EXPECT_EQ(looks[6], "Comeliness:\t?\t?");
  // A negative roll is printed as it stands, and the two empty columns after it are still written.
  EXPECT_EQ(PhysicalRows(*c).back(), "Voice:\t-5\t\t");
}

TEST_F(DisplayRows, EducationAndMilitia) {
  auto c = Fixture();
  c->MilitiaDuty = 2;
  std::vector<std::string> rows = EducationRows(*c);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Player Occupation:\t" + OccupationName(20, 3, 1) + " (Urban)");
  EXPECT_EQ(rows[1], "Socialclass:\t" + SocialClassName(3, 3));
  // MilitiaDuty 2 yields this fixed text instead of a looked-up duty.
  EXPECT_EQ(rows[2], "Militia Duty:\tNot available for Women");
}

// Edition 1 gives ten rows. Edition 2 gives eight, puts Stamina where Endurance was and drops
// Speed and Touch. Edition 3 gives seven.
TEST_F(DisplayRows, PhysicalRowsFollowTheEdition) {
  auto c = Fixture();
  std::vector<std::string> first = PhysicalRows(*c);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first[0], "Strength:\t10\t(12-3)");
  EXPECT_EQ(first[1], "Endurance:\t12\t");
  EXPECT_EQ(first[4], "Speed:\t12\t");
  EXPECT_EQ(first[8], "Touch:\t12\t");
  c->Edition = 2;
  std::vector<std::string> second = PhysicalRows(*c);
  ASSERT_EQ(second.size(), 8u);
  EXPECT_EQ(second[1], "Stamina:\t12\t");
  for (const std::string& row : second) {
    EXPECT_NE(row.rfind("Speed:", 0), 0u);
    EXPECT_NE(row.rfind("Touch:", 0), 0u);
  }
  c->Edition = 3;
  EXPECT_EQ(PhysicalRows(*c).size(), 7u);  // no attribute-3 row
}

TEST_F(DisplayRows, PersonalityRowsOfPlayerAndNonPlayer) {
  auto c = Fixture();
  std::vector<std::string> rows = PersonalityRows(*c);
  ASSERT_EQ(rows.size(), 6u);
  // Only the start of the row is checked. PlayerCharacter 1 makes the first row "PC Memory", and 0
  // makes it "Intelligence".
  EXPECT_EQ(rows[0].rfind("PC Memory:\t12\t\t", 0), 0u);
  EXPECT_EQ(rows[3], "Morality:\t10\t\t" + MoralityName(10));
  EXPECT_EQ(rows[4], "Deity:\t" + DeityName(4));
  EXPECT_EQ(rows[5], "Piety:\t25");
  c->PlayerCharacter = 0;
  EXPECT_EQ(PersonalityRows(*c)[0].rfind("Intelligence:\t12\t\t", 0), 0u);
}

TEST_F(DisplayRows, PsycheRowsSkipEmptyEntries) {
  auto c = Fixture();
  EXPECT_TRUE(PsycheRows(*c).empty());
  // Only the third slot is filled, yet exactly one row results, so empty slots around it are
  // dropped rather than shown blank. The second number of the pair appears in parentheses.
  c->PsycheTraits[2] = {3, 74};
  std::vector<std::string> rows = PsycheRows(*c);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], PsycheTraitName(3) + "\t" + PsycheTraitNote(3) + "\t(74)");
}

TEST_F(DisplayRows, SkillRowsAndTheCommunicationList) {
  auto c = Fixture();
  EXPECT_EQ(SkillRows(*c, 1, 50), std::vector<std::string>{SkillName(1) + "\t12\t48"});
  std::vector<std::string> comm = CommunicationRows(*c);
  ASSERT_EQ(comm.size(), 3u);
  EXPECT_EQ(comm[0], SkillName(60) + "\t\t10\t40");
  EXPECT_EQ(comm[1].rfind("(L) " + SkillName(101) + "\t", 0), 0u);
  EXPECT_EQ(comm[1].substr(comm[1].size() - 6), "\t14\t70");
  EXPECT_EQ(comm[2], "(S) " + SkillName(260) + "\t\t11\t33");
}

TEST_F(DisplayRows, SpellAndIncantationRowsKeepTheirNumbers) {
  auto c = Fixture();
  c->Spell(3) = {20, 60, 3, 2, 0};
  c->Incantation(5) = {15, 45, 1, 1, 0};
  std::vector<TDisplayRow> spells = SpellRows(*c);
  ASSERT_EQ(spells.size(), 1u);
  // Number is the spell's index in the record (3) even though the row sits at position 0, so a
  // caller can map a row back to its entry.
  EXPECT_EQ(spells[0].Number, 3);
  EXPECT_EQ(spells[0].Text, SpellName(3) + "\t" + SpellGroupName(3) + "\tII\t20\t60");
  std::vector<TDisplayRow> incantations = IncantationRows(*c);
  ASSERT_EQ(incantations.size(), 1u);
  EXPECT_EQ(incantations[0].Number, 5);
  EXPECT_EQ(incantations[0].Text, IncantationName(5) + "\tI\t15\t45");
}

TEST_F(DisplayRows, MagicAndPriestLists) {
  auto c = Fixture();
  c->PrimaryConvocation = 4;
  c->ChantryQuality = 3;
  std::vector<std::string> shek = ShekPvarRows(*c);
  ASSERT_EQ(shek.size(), 4u);
  EXPECT_EQ(shek[0], "Primary Convocation\tFyvria");
  // Chantry quality 3 is shown both as three stars and as the number.
  EXPECT_EQ(shek[1],
            "Chantry Quality\t***"
            " (3)");
  EXPECT_EQ(ConvocationMLRows(*c).size(), 7u);
  std::vector<std::string> ekf = KnowledgeFactorRows(*c);
  ASSERT_EQ(ekf.size(), 8u);
  EXPECT_EQ(ekf[6].rfind("Neutral\t", 0), 0u);
  EXPECT_EQ(ekf[7].rfind("Total\t", 0), 0u);

  std::vector<std::string> priest = PriestRows(*c);
  ASSERT_EQ(priest.size(), 12u);
  EXPECT_EQ(priest[0], "Church/Faith\t" + DeityName(4));
  EXPECT_EQ(priest[6].rfind("Temple Tounge\t", 0), 0u);
  EXPECT_EQ(priest[10], "Ritual ML\t57");
  EXPECT_EQ(priest[11], "Piety Points\t25");
}

TEST_F(DisplayRows, ACraftedRecordBuildsEveryRowWithoutAnError) {
  // Every byte of a file is outside input: whatever the codes hold, every
  // list is built in full.
  auto c = std::make_unique<TCharacterRecord>();
  // A fixed seed makes the pseudo-random patterns (3 to 5) the same bytes on every run. Each byte
  // takes bits 16 to 23 of the next linear congruential step.
  unsigned seed = 12345;
  for (int pattern = 0; pattern < 6; ++pattern) {
    auto* bytes = reinterpret_cast<unsigned char*>(c.get());
    for (std::size_t i = 0; i < sizeof(TCharacterRecord); ++i) {
      seed = seed * 1103515245u + 12345u;
      // Patterns 0 to 2 fill every byte with 0xFF, 0x80 or 0x7F, the values a byte read as signed
      // gives as -1, -128 and 127.
      bytes[i] = pattern == 0   ? 0xFF
                 : pattern == 1 ? 0x80
                 : pattern == 2 ? 0x7F
                                : static_cast<unsigned char>(seed >> 16);
    }
    // Edition is then forced to 0, 1 or 2 by pattern % 3, so each edition is met by two patterns.
    c->Edition = static_cast<uint8_t>(pattern % 3);
    // Birth rows are at least 17 because some codes add a row, as the fostered case above shows
    // with 18. The other lists have fixed sizes whatever the bytes hold.
    EXPECT_NO_THROW({
      EXPECT_GE(BirthFamilyRows(*c).size(), 17u);
      EXPECT_EQ(EducationRows(*c).size(), 3u);
      EXPECT_EQ(AppearanceRows(*c).size(), 7u);
      MedicalRows(*c);
      PhysicalRows(*c);
      EXPECT_EQ(PersonalityRows(*c).size(), 6u);
      PsycheRows(*c);
      SkillRows(*c, 1, 50);
      CommunicationRows(*c);
      SkillRows(*c, 351, 800);
      SpellRows(*c);
      EXPECT_EQ(ShekPvarRows(*c).size(), 4u);
      EXPECT_EQ(ConvocationMLRows(*c).size(), 7u);
      EXPECT_EQ(KnowledgeFactorRows(*c).size(), 8u);
      IncantationRows(*c);
      EXPECT_EQ(PriestRows(*c).size(), 12u);
    }) << "pattern "
       << pattern;
  }
}
