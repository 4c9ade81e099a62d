// Records a damaged or crafted file can hold: codes outside their tables and
// attribute sums outside a signed byte. They are found and named, and both
// exports still print them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExportFixture.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "rules/RecordChecks.h"

namespace {

// Returns true as soon as any line holds part as a substring, and false for an empty list, so a
// match can fall anywhere inside a longer line.
bool HasLineWith(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Intelligence 100 + 40 + 3 = 143: the sum does not fit a signed byte.
TCharacterRecord Sum143(int attribute) {
  TCharacterRecord c = FixtureCharacter();
  // The caller picks the attribute index, for example 12 for Intelligence as the case list below
  // names it, and only that attribute is overwritten on the fixture.
  c.Attribute(attribute) = {100, 40, 3};
  return c;
}

}  // namespace

TEST(DamagedRecord, FixtureHasNothingOutsideItsTables) {
  EXPECT_TRUE(FieldsOutsideTables(FixtureCharacter()).empty());
  EXPECT_TRUE(FieldsOutsideTables(TCharacterRecord{}).empty());  // 0 is "not set"
}

// Each case writes out-of-table values with a small function and gives the exact text expected
// from FieldListText.
TEST(DamagedRecord, NamesEveryFieldOutsideItsTable) {
  struct Case {
    void (*damage)(TCharacterRecord&);
    std::string expected;
  };
  const Case cases[] = {
      {[](TCharacterRecord& c) { c.Race = 255; }, "Race 255"},
      {[](TCharacterRecord& c) { c.Culture = 200; }, "Culture 200"},
      {[](TCharacterRecord& c) { c.BirthMonth = 99; }, "Birth month 99"},
      {[](TCharacterRecord& c) { c.MilitiaDuty = 77; }, "Militia duty 77"},
      {[](TCharacterRecord& c) { c.Occupation = 100; }, "Occupation 100"},
      {[](TCharacterRecord& c) { c.ParentOccupation = -5; }, "Parent occupation -5"},
      {[](TCharacterRecord& c) { c.Deity = 31; }, "Deity 31"},
      {[](TCharacterRecord& c) { c.Clanhead = 141; }, "Clanhead 141"},
      {[](TCharacterRecord& c) { c.Birthplace = 397; }, "Birthplace 397"},
      {[](TCharacterRecord& c) { c.Locale = 3; }, "Locale 3"},
      {[](TCharacterRecord& c) { c.Attribute(12) = {100, 40, 3}; }, "Intelligence 143"},
      {[](TCharacterRecord& c) { c.Attribute(7) = {-100, -40, 0}; }, "Eyesight -140"},
      {[](TCharacterRecord& c) {
         c.Race = 255;
         c.BirthMonth = 99;
       },
       "Race 255, Birth month 99"},
  };
  for (const Case& k : cases) {
    // A fresh fixture copy for each case keeps one case's damage out of the next case's expected
    // text.
    TCharacterRecord c = FixtureCharacter();
    k.damage(c);
    EXPECT_EQ(FieldListText(FieldsOutsideTables(c)), k.expected);
  }
}

TEST(DamagedRecord, EveryCodeTheTablesKnowIsInside) {
  TCharacterRecord c = FixtureCharacter();
  // All 9 races crossed with all 7 cultures makes 63 pairs, each expected inside the tables; the
  // month loop then runs with race 9 and culture 7 still set.
  for (int race = 1; race <= 9; ++race) {
    c.Race = static_cast<uint8_t>(race);
    for (int culture = 1; culture <= 7; ++culture) {
      c.Culture = static_cast<uint8_t>(culture);
      EXPECT_TRUE(FieldsOutsideTables(c).empty()) << race << " " << culture;
    }
  }
  for (int month = 1; month <= 12; ++month) {
    c.BirthMonth = static_cast<uint8_t>(month);
    EXPECT_TRUE(FieldsOutsideTables(c).empty());
  }
}

TEST(DamagedRecord, LocksOutsideTablesNameOnlyTheFieldsTheGeneratorReads) {
  TCharacterRecord lock{};
  EXPECT_TRUE(LocksOutsideTables(lock).empty());
  lock.Race = 255;
  lock.BirthMonth = 99;  // not a lock field
  // Occupation 36 is not named either, so only Race 255 appears in the text.
  lock.Occupation = 36;
  EXPECT_EQ(FieldListText(LocksOutsideTables(lock)), "Race 255");
}

TEST(DamagedRecord, ExportsPrintAttributeSumsOutsideAByte) {
  for (int attribute : {12, 13, 14}) {  // Intelligence, Aura, Will
    const TCharacterRecord c = Sum143(attribute);
    std::vector<std::string> text, xml;
    ASSERT_NO_THROW(text = CharacterTextLines(c)) << attribute;
    ASSERT_NO_THROW(xml = CharacterXmlLines(c)) << attribute;
    // The sum itself is shown as it is; what it feeds shows "?".
    EXPECT_TRUE(HasLineWith(text, "143")) << attribute;
    // The "?" check is a substring match, so it passes for any line containing a question mark.
    EXPECT_TRUE(HasLineWith(text, "?")) << attribute;
    EXPECT_TRUE(HasLineWith(xml, "value=\"143\"")) << attribute;
    EXPECT_TRUE(HasLineWith(xml, "\"?\"")) << attribute;
  }
}
