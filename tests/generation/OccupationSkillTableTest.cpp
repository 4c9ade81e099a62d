/*
 * Checks the occupation skill table from several sides: each written row parses and prints back
 * unchanged, each step has rows for exactly the expected codes, some codes share another code's
 * row, and malformed text throws TOccTableError. Every code the occupation roll tables can produce
 * has the row it should. The helpers in the anonymous namespace turn a parsed TOccActions back
 * into the table's notation, recursing into the arms of D100, If, OneOf and By actions.
 * AnyActionIn walks the same tree to decide whether a step takes any action for a code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "generation/OccupationSkillTable.h"
#include "rules/OccupationTables.h"

namespace {

// Writes parsed actions back in the table's own notation, so that a row that
// parses into something other than what it says shows up as a difference.
std::string Mult(const TOccMult& m) {
  // Each multiplier kind becomes the token the row text uses, so Fixed with Value 3 prints "3" and
  // Weapon prints "m"; the "?" after the switch is only reached for a Kind outside these
  // enumerators.
  switch (m.Kind) {
    case TOccMultKind::None: return "-";
    case TOccMultKind::Fixed: return std::to_string(m.Value);
    case TOccMultKind::Kin: return "kin";
    case TOccMultKind::SkillMult: return "mult";
    case TOccMultKind::Weapon: return "m";
    case TOccMultKind::WeaponPlus1: return "m+1";
  }
  return "?";
}

std::string Mults(const TOccAction& a) {
  // Equal multipliers print as one token and different ones as "x/y", so Fixed 2 and Fixed 4 give
  // "2/4" while Kin in both places gives just "kin"; a row written as "2/2" could never print back
  // unchanged.
  std::string x = Mult(a.Mult[0]), y = Mult(a.Mult[1]);
  return x == y ? x : x + "/" + y;
}

std::string Join(const std::vector<uint16_t>& v, const char* sep) {
  std::string out;
  // The separator goes only before the second and later numbers, so {560, 561} with "+" gives
  // "560+561" and an empty vector gives "".
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + std::to_string(v[i]);
  return out;
}

// Declared ahead because the single-action Format below recurses into the action lists held in
// arms.
std::string Format(const TOccActions& actions);

std::string Format(const TOccAction& a) {
  switch (a.Kind) {
    case TOccActionKind::Skill: return std::to_string(a.Skill) + " " + Mults(a);
    case TOccActionKind::Acting: return "Acting " + Mults(a);
    case TOccActionKind::Seamanship: return "Seamanship " + Mults(a);
    case TOccActionKind::Farm: return "farm " + Mults(a);
    case TOccActionKind::Animal: return "animal " + Mults(a);
    case TOccActionKind::Instrument: return "instrument " + Mults(a);
    case TOccActionKind::Script: return "script " + Mults(a);
    case TOccActionKind::AnyScript: return "any script " + Mults(a);
    case TOccActionKind::Lang: return "lang " + Mults(a);
    case TOccActionKind::ItsScript: return "its script " + Mults(a);
    case TOccActionKind::WeaponPick: {
      // A fixed class prints as "w" plus its number; otherwise the pick prints "wv" when vetoed or
      // "wc", with "+" when Plus is set, e.g. FixedClass 0, Vetoed and Plus give "wv+".
      std::string w = a.FixedClass ? "w" + std::to_string(a.FixedClass)
                                   : std::string(a.Vetoed ? "wv" : "wc") + (a.Plus ? "+" : "");
      // The pair m/m+1 is the default for a weapon pick and is left unwritten, so "wc"
      // round-trips; any other pair is appended after a space.
      bool plain =
          a.Mult[0].Kind == TOccMultKind::Weapon && a.Mult[1].Kind == TOccMultKind::WeaponPlus1;
      return plain ? w : w + " " + Mults(a);
    }
    case TOccActionKind::Table: {
      // Prints the class, the entered skills and the first count, e.g. WeaponClass 6, Skills {573}
      // and Count {2, 2} give "T6=573/2"; a second count only appears when it differs.
      std::string t = "T" + std::to_string(a.WeaponClass) + "=" + Join(a.Skills, "+") + "/" +
                      std::to_string(a.Count[0]);
      if (a.Count[1] != a.Count[0]) t += " (step 33: /" + std::to_string(a.Count[1]) + ")";
      // InStep[0] false marks an entry that only step 33 takes, and InStep[1] false one that only
      // step 32 takes.
      if (!a.InStep[0]) t += " (step 33 only)";
      if (!a.InStep[1]) t += " (step 32 only)";
      return t;
    }
    case TOccActionKind::D100: {
      std::string t = "d100{";
      // Each arm prints as "low-high: actions" with arms separated by "; ", so a roll split at 69
      // reads like "d100{1-69: ...; 70-100: ...}".
      for (std::size_t i = 0; i < a.Arms.size(); ++i)
        t += (i ? "; " : "") + std::to_string(a.Arms[i].Low) + "-" +
             std::to_string(a.Arms[i].High) + ": " + Format(a.Arms[i].Actions);
      return t + "}";
    }
    case TOccActionKind::If: {
      std::string cond;
      switch (a.Condition) {
        case TOccCondition::CultureIsNot: cond = "Culture != " + std::to_string(a.A); break;
        case TOccCondition::SkillKnown: cond = std::to_string(a.A) + " known"; break;
        case TOccCondition::DeityBetween:
          cond = "Deity " + std::to_string(a.A) + ".." + std::to_string(a.B);
          break;
        case TOccCondition::SexIs: cond = "Sex = " + std::to_string(a.A); break;
      }
      // An If keeps its actions in the first arm; the condition's operands come from A and, for
      // the deity range, B.
      return "if " + cond + " {" + Format(a.Arms[0].Actions) + "}";
    }
    case TOccActionKind::OneOf:
    case TOccActionKind::By: {
      // OneOf lists its choices before the arms, while By picks its label from the selector, with
      // every selector other than Convocation printing as "by Deity".
      std::string t = a.Kind == TOccActionKind::OneOf ? "one of {" + Join(a.List, ",") + "}: {"
                      : a.Selector == TOccSelector::Convocation ? "by convocation {"
                                                                : "by Deity {";
      for (std::size_t i = 0; i < a.Arms.size(); ++i)
        t += (i ? "; " : "") + Join(a.Arms[i].Keys, ",") + ": " + Format(a.Arms[i].Actions);
      return t + "}";
    }
    case TOccActionKind::ThreeOf: return "three of {" + Join(a.List, ",") + "} " + Mults(a);
  }
  return "?";
}

std::string Format(const TOccActions& actions) {
  std::string out;
  for (std::size_t i = 0; i < actions.size(); ++i) out += (i ? ", " : "") + Format(actions[i]);
  return out;
}

// An action without arms counts when TakenIn(step) says so, and one with arms counts when any arm
// does, recursing through nested arms.
bool AnyActionIn(const TOccActions& actions, TOccStep step) {
  for (const TOccAction& a : actions) {
    if (a.Arms.empty()) {
      if (a.TakenIn(step)) return true;
      continue;
    }
    // A draw of its own counts as an action even when its arms open nothing.
    if (a.Kind == TOccActionKind::D100 || a.Kind == TOccActionKind::OneOf) return true;
    for (const TOccArm& arm : a.Arms)
      if (AnyActionIn(arm.Actions, step)) return true;
  }
  return false;
}

}  // namespace

// Only codes whose source is themselves are checked here, so each written text is parsed once; the
// exact string comparison catches any row that parses into something other than what it says.
TEST(OccupationSkillTable, EveryWrittenRowParsesAndReadsBackAsWritten) {
  int written = 0;
  for (int code : OccupationSkillCodes()) {
    if (OccupationSkillRowSource(code) != code) continue;
    ++written;
    std::string text = OccupationSkillRowText(code);
    TOccActions actions;
    // ASSERT stops the test at the first row that throws, and the streamed code names that row.
    ASSERT_NO_THROW(actions = ParseOccupationActions(text)) << code;
    EXPECT_EQ(Format(actions), text) << "row " << code;
  }
  // The count of written rows, so a row added or dropped also fails the test.
  EXPECT_EQ(written, 159);
}

TEST(OccupationSkillTable, CodesOfEachStep) {
  // The codes the table has rows for, per step.
  std::set<int> parent, own;
  // The scan includes negative codes and codes past the table so that neither side picks up a
  // stray row.
  for (int code = -5; code <= 400; ++code) {
    if (OccupationSkillRow(code, TOccStep::Parent)) parent.insert(code);
    if (OccupationSkillRow(code, TOccStep::Own)) own.insert(code);
  }
  EXPECT_EQ(parent.size(), 200u);
  EXPECT_EQ(own.size(), 204u);
  for (int code : {0, 17, 85, 86, 166, 167, 288, 289, 87, 149, 231, 249})
    EXPECT_FALSE(parent.count(code)) << code;
  for (int code : {0, 17, 20, 250, 87, 149, 231, 249}) EXPECT_FALSE(own.count(code)) << code;
  // 20 and 250 have rows for step 32 only, and the six codes below have rows for step 33 only.
  for (int code : {20, 250}) EXPECT_TRUE(parent.count(code)) << code;
  for (int code : {85, 86, 166, 167, 288, 289}) EXPECT_TRUE(own.count(code)) << code;

  // A row a step does not have takes no action in that step (the rows list
  // both steps side by side).
  for (int code : OccupationSkillCodes()) {
    int source = OccupationSkillRowSource(code);
    // Repeated codes are parsed from their source's text, so each code is checked against the row
    // it actually shares.
    TOccActions actions = ParseOccupationActions(OccupationSkillRowText(source));
    EXPECT_EQ(AnyActionIn(actions, TOccStep::Parent), parent.count(code) != 0)
        << "step 32, code " << code;
    EXPECT_EQ(AnyActionIn(actions, TOccStep::Own), own.count(code) != 0)
        << "step 33, code " << code;
  }
}

TEST(OccupationSkillTable, RepeatedRows) {
  struct {
    // Each pair maps a code to the row it uses; a code mapped to itself, like 1, is a written row,
    // and 17, 100 and 290 map to 0.
    int code, source;
  } cases[] = {{250, 20}, {251, 9}, {268, 48},  {285, 75},  {289, 86},  {31, 26},
               {80, 79},  {81, 78}, {155, 150}, {174, 173}, {175, 173}, {227, 225},
               {1, 1},    {17, 0},  {100, 0},   {290, 0}};
  for (const auto& k : cases) EXPECT_EQ(OccupationSkillRowSource(k.code), k.source) << k.code;
  // The pointers must be equal, so a repeated code returns the very row object of its source, not
  // a copy of it.
  EXPECT_EQ(OccupationSkillRow(250, TOccStep::Parent), OccupationSkillRow(20, TOccStep::Parent));
  EXPECT_EQ(OccupationSkillRow(288, TOccStep::Own), OccupationSkillRow(85, TOccStep::Own));
}

TEST(OccupationSkillTable, MalformedRowsAreRefused) {
  // Covers empty and truncated text, unknown words, d100 bands that leave a gap or overlap, an
  // unclosed brace, an unknown selector, and two actions without the ", " that Format puts between
  // them.
  for (const char* text :
       {"", "352", "352 2/", "352 x", "d100{1-50: 355 1}", "d100{1-50: 355 1; 40-100: 357 1}",
        "one of {1,2}: {1: 352 1", "T14=552/1", "T5=560+561+562+563+564+565/1", "wc+ m/",
        "if Sex 2 {54 1}", "by Moon {1: 352 1}", "801 1", "352 1 386 3", "frobnicate 1"})
    EXPECT_THROW(ParseOccupationActions(text), TOccTableError) << text;
}

// Every code the occupation roll tables can give has a row: for the own
// occupation unless the generator replaces the code before step 33 (17, 20,
// 250), for the parent's unless the table has no parent row for it.
TEST(OccupationSkillTable, EveryRollableOccupationHasARow) {
  std::set<int> rollable;
  auto add = [&rollable](const std::vector<TOccupationBand>& bands) {
    // Only the occupation code of each band is kept; the set merges codes that several cultures or
    // tables share.
    for (const TOccupationBand& b : bands) rollable.insert(b.Occupation);
  };
  for (int culture = 1; culture <= 7; ++culture) {
    add(OccupationRollTable(culture));
    add(SkilledUnfreeTable(culture));
    // Each extended base has its own table per culture, and those codes are collected with the
    // rest.
    for (uint16_t base : ExtendedOccupationBases()) add(ExtendedOccupationTable(base, culture));
  }
  // Keeps the loop below from passing trivially if the roll tables came back empty.
  ASSERT_GT(rollable.size(), 150u) << rollable.size();
  const std::set<int> replacedBeforeStep33 = {17, 20, 250};
  const std::set<int> noParentRow = {17, 85, 86, 166, 167, 288, 289};
  for (int code : rollable) {
    // A rollable code has an own-occupation row unless it is one of the three replaced before step
    // 33, and a parent row unless it is listed in noParentRow.
    EXPECT_EQ(OccupationSkillRow(code, TOccStep::Own) != nullptr,
              replacedBeforeStep33.count(code) == 0)
        << "own occupation " << code;
    EXPECT_EQ(OccupationSkillRow(code, TOccStep::Parent) != nullptr, noParentRow.count(code) == 0)
        << "parent occupation " << code;
  }
  // And every row belongs to a code the tables know.
  for (int code : OccupationSkillCodes())
    EXPECT_FALSE(OccupationName(code, 3, 0).empty() && OccupationName(code, 1, 0).empty() &&
                 OccupationName(code, 6, 0).empty())
        << code;
}
