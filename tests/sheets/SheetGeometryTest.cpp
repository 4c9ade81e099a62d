// The sheet forms' geometry: every region box holds its rows whole, no label
// runs into another label or across a rule, and the values stand aligned as
// the layout tables give them.
#include <gtest/gtest.h>

#include <sstream>

#include "sheets/SheetForms.h"

namespace {
const TSheetSet& Sheets() {
  static const TSheetSet sheets;
  return sheets;
}

struct TBox {
  int Left, Top, Right, Bottom;
};

TBox BoxOf(const TSheetComponent& c) { return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height}; }

bool Overlap(const TBox& a, const TBox& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TBox& inner, const TBox& outer) {
  return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
         inner.Bottom <= outer.Bottom;
}

std::string Describe(const TSheetComponent& c) {
  std::ostringstream out;
  if (!c.Name.empty())
    out << c.Name;
  else
    out << (c.Kind == TComponentKind::Shape ? "box" : "line");
  if (!c.Data && !c.Text.empty()) out << " \"" << c.Text << "\"";
  out << " (" << c.Left << ", " << c.Top << ", " << c.Width << " x " << c.Height << ")";
  return out.str();
}

// The components of a form after its two page frames.
std::vector<const TSheetComponent*> Inner(const TSheetForm& form) {
  std::vector<const TSheetComponent*> out;
  for (std::size_t i = 2; i < form.Components.size(); ++i) out.push_back(&form.Components[i]);
  return out;
}

// A rectangle is a region or a table: whatever reaches into it lies wholly
// inside it, so no row hangs out of its box and no box edge cuts a label.
TEST(SheetGeometry, EveryBoxHoldsWhatReachesIntoIt) {
  for (int n = 1; n <= 11; ++n) {
    const auto parts = Inner(Sheets().Sheet(n));
    for (const TSheetComponent* box : parts) {
      if (box->Kind != TComponentKind::Shape) continue;
      for (const TSheetComponent* c : parts)
        if (c->Kind != TComponentKind::Shape && Overlap(BoxOf(*c), BoxOf(*box))) {
          EXPECT_TRUE(Inside(BoxOf(*c), BoxOf(*box)))
              << "sheet " << n << ": " << Describe(*c) << " crosses " << Describe(*box);
        }
    }
  }
}

// Labels keep to their own cells: none overlaps another label, and no rule
// or divider runs through one.
TEST(SheetGeometry, NoLabelRunsIntoAnotherOrAcrossALine) {
  for (int n = 1; n <= 11; ++n) {
    const auto parts = Inner(Sheets().Sheet(n));
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i]->Kind != TComponentKind::Label) continue;
      for (std::size_t j = 0; j < parts.size(); ++j) {
        const bool other = parts[j]->Kind == TComponentKind::Line ||
                           (parts[j]->Kind == TComponentKind::Label && j > i);
        if (other && Overlap(BoxOf(*parts[i]), BoxOf(*parts[j])))
          ADD_FAILURE() << "sheet " << n << ": " << Describe(*parts[i]) << " overlaps "
                        << Describe(*parts[j]);
      }
    }
  }
}

// The rows the issue found outside their places, by name.
TEST(SheetGeometry, PietyStandsInThePersonalityBoxAndTheStarsInTheirRow) {
  const TSheetForm& profile = Sheets().Sheet2;
  const TSheetComponent& piety = profile.At("Piety");
  const TSheetComponent& intelligence = profile.At("Intelligence");
  const TSheetComponent* personality = nullptr;
  for (const TSheetComponent* c : Inner(profile))
    if (c->Kind == TComponentKind::Shape && Inside(BoxOf(intelligence), BoxOf(*c))) personality = c;
  ASSERT_NE(personality, nullptr);
  EXPECT_TRUE(Inside(BoxOf(piety), BoxOf(*personality)));
  EXPECT_TRUE(Inside(BoxOf(profile.At("Deity")), BoxOf(*personality)));
  // The psionic table starts below the box, not inside it.
  EXPECT_GT(profile.At("Psionic1").Top, personality->Top + personality->Height);

  const TSheetForm& magic = Sheets().Sheet4;
  const TBox stars = BoxOf(magic.At("ChantryStars"));
  EXPECT_FALSE(Overlap(stars, BoxOf(magic.At("PrimConv"))));
  EXPECT_FALSE(Overlap(stars, BoxOf(magic.At("MentConf"))));
  EXPECT_EQ(magic.At("ChantryStars").FontHeight, -29);
}

struct TAlignCase {
  int Sheet;
  const char* Name;
  TTextAlign Align;
  bool WordWrap = false;
};

class LabelAlignment : public ::testing::TestWithParam<TAlignCase> {};

TEST_P(LabelAlignment, AsTheLayoutTableGivesIt) {
  const TAlignCase k = GetParam();
  const TSheetComponent& label = Sheets().Sheet(k.Sheet).At(k.Name);
  EXPECT_EQ(label.Align, k.Align) << "sheet " << k.Sheet << " " << k.Name;
  EXPECT_EQ(label.WordWrap, k.WordWrap) << "sheet " << k.Sheet << " " << k.Name;
}

std::string AlignCaseName(const ::testing::TestParamInfo<TAlignCase>& info) {
  return "Sheet" + std::to_string(info.param.Sheet) + "_" + info.param.Name;
}

constexpr TTextAlign L = TTextAlign::Left, R = TTextAlign::Right, C = TTextAlign::Center;

INSTANTIATE_TEST_SUITE_P(
    Sheets, LabelAlignment,
    ::testing::Values(
        // Profile: values after their captions right, centred attribute
        // values, full-width lines left.
        TAlignCase{2, "PC", R}, TAlignCase{2, "Species", R}, TAlignCase{2, "Sexuality", C},
        TAlignCase{2, "Sex", C}, TAlignCase{2, "Age", C}, TAlignCase{2, "Culture", R},
        TAlignCase{2, "ParentOccupation", L}, TAlignCase{2, "Birthstatus", L},
        TAlignCase{2, "Offspring", R}, TAlignCase{2, "SiblingRank", L},
        TAlignCase{2, "Medical5", L}, TAlignCase{2, "EyeColour", R},
        TAlignCase{2, "ComelinessExp", R}, TAlignCase{2, "ComelinessMod", R},
        TAlignCase{2, "Comeliness", C}, TAlignCase{2, "GuildName", L},
        TAlignCase{2, "StrengthMod", R}, TAlignCase{2, "Strength", C},
        TAlignCase{2, "VoiceExp", R}, TAlignCase{2, "Voice", C},
        TAlignCase{2, "IntelligenceExp", R}, TAlignCase{2, "Intelligence", C},
        TAlignCase{2, "Morality", C}, TAlignCase{2, "Circle", R}, TAlignCase{2, "Deity", R},
        TAlignCase{2, "Piety", R}, TAlignCase{2, "LangText14", R}, TAlignCase{2, "PhySkill1", L},
        TAlignCase{2, "CraftSB22", C}, TAlignCase{2, "PsionicML10", C},
        TAlignCase{2, "PrintedLabel", R},
        // Combat: names left, every value centred, the combat factors too.
        TAlignCase{3, "CombatSkill17", L}, TAlignCase{3, "CombatML17", C},
        TAlignCase{3, "weapon1", L}, TAlignCase{3, "hm1", C}, TAlignCase{3, "wp17", C},
        TAlignCase{3, "Armour20", L}, TAlignCase{3, "Armourquality1", C}, TAlignCase{3, "ft20", C},
        TAlignCase{3, "FeetF", C}, TAlignCase{3, "Mobility", C}, TAlignCase{3, "Militiaduty", C},
        TAlignCase{3, "ArmourFactor", C}, TAlignCase{3, "ArmourSize", C},
        TAlignCase{3, "OtherWeightName6", L}, TAlignCase{3, "OtherWeight6", C},
        TAlignCase{3, "TLOAD", C}, TAlignCase{3, "Encumberance", C},
        // Shek-Pvar and priest pages.
        TAlignCase{4, "ChantryStars", C}, TAlignCase{4, "LyaCML", C}, TAlignCase{4, "TotEKF", C},
        TAlignCase{4, "Spell31", L}, TAlignCase{4, "SpellEffect1", L, true},
        TAlignCase{4, "Lvl1", C}, TAlignCase{4, "FP1", C, true}, TAlignCase{4, "Time1", C, true},
        TAlignCase{4, "Dur1", C, true}, TAlignCase{4, "Ran1", C, true},
        TAlignCase{4, "SpellSB1", C}, TAlignCase{4, "SpellML1", C},
        TAlignCase{5, "SpellEffect35", L, true}, TAlignCase{6, "ChurchFaith", L},
        TAlignCase{6, "FuneralRites", L}, TAlignCase{6, "ChurchLanguage", C},
        TAlignCase{6, "MentalConflict", C}, TAlignCase{6, "Sermon", C},
        TAlignCase{6, "PietyPoints", C}, TAlignCase{6, "Incant1", L},
        TAlignCase{6, "IncantEffect1", L, true}, TAlignCase{6, "Ritual1", C, true},
        TAlignCase{8, "Ritual35", C, true}, TAlignCase{7, "LangText29", R},
        TAlignCase{7, "CombatSB40", C}),
    AlignCaseName);
}  // namespace
