// Empty sheets: every value blanked, captions kept, the captions of the
// edition and the character type from the choices, and the list of the
// ticked kinds.
#include <gtest/gtest.h>

#include <set>

#include "GlobalsGuard.h"
#include "RecordingCanvas.h"
#include "SheetFixture.h"
#include "sheets/BlankSheets.h"
#include "sheets/SheetPages.h"

namespace {
// Every lookup returns nullptr, so filling a character attaches no guild, deity, convocation or
// file picture. The one test that needs pictures on the forms sets them directly.
class NoPictures : public TSheetPictures {
 public:
  TPictureRef GuildEmblem(int) override { return nullptr; }
  TPictureRef DeitySymbol(int) override { return nullptr; }
  TPictureRef ConvocationSymbol(int) override { return nullptr; }
  TPictureRef LoadPicture(const std::string&) override { return nullptr; }
};

// Collects the nine attribute-row captions of sheet 2 in a fixed order, then the IntLabel and PC
// texts. A whole caption state can then be compared as one eleven-element vector.
std::vector<std::string> Captions(const TSheetForm& profile) {
  std::vector<std::string> texts;
  for (const char* stem : {"Endurance", "Dexterity", "Agility", "Speed", "Eyesight", "Hearing",
                           "SmellTaste", "Touch", "Voice"})
    texts.push_back(profile.Text(std::string(stem) + "Text"));
  texts.push_back(profile.Text("IntLabel"));
  texts.push_back(profile.Text("PC"));
  return texts;
}
}  // namespace

GUARDED_TEST(BlankSheets, SecondEditionNpcCaptions) {
  TSheetSet sheets;
  // With the PC flag false and edition 2, the expected captions are the closed-up second-edition
  // rows: seven names, the last two rows empty, then INTELLIGENCE and NPC.
  ClearSheets(sheets, false, 2);
  EXPECT_EQ(Captions(sheets.Sheet2),
            (std::vector<std::string>{"STAMINA", "DEXTERITY", "AGILITY", "EYESIGHT", "HEARING",
                                      "SMELL/TASTE", "VOICE", "", "", "INTELLIGENCE", "NPC"}));
}

GUARDED_TEST(BlankSheets, FirstEditionPcCaptions) {
  TSheetSet sheets;
  // With the flag true and edition 1, every one of the nine rows keeps a caption, and the labels
  // read INT/MEMORY and PC.
  ClearSheets(sheets, true, 1);
  EXPECT_EQ(Captions(sheets.Sheet2),
            (std::vector<std::string>{"ENDURANCE", "DEXTERITY", "AGILITY", "SPEED", "EYESIGHT",
                                      "HEARING", "SMELL/TASTE", "TOUCH", "VOICE", "INT/MEMORY",
                                      "PC"}));
}

// A priest-mage with several pages of everything, filled and previewed to
// its last continuation pages, then blanked: nothing of it is left.
GUARDED_TEST(BlankSheets, NothingOfAFilledCharacterIsLeft) {
  TCharacterRecord c = GeneratedCharacter(11);
  MakePriestMage(c);
  c.PlayerName.set("Ann");
  NoPictures pictures;
  TSheetContext context{c, pictures};
  context.Background = "A long life.";
  context.PrintCover = true;
  TSheetSet sheets;
  // PrepareSheets fills the main sheets and returns the page list. The loop then fills each
  // continuation page by its 1-based index, so every extra sheet also holds character data before
  // the clear.
  const TSheetList list = PrepareSheets(sheets, context);
  for (int p = 1; p <= static_cast<int>(list.Pages.size()); ++p)
    FillContinuationSheet(sheets, c, list, p);
  const std::pair<int, const char*> pictured[] = {
      {2, "GuildImage"}, {4, "ConvocationImage"}, {6, "GodImage"},
      {10, "Image1"},    {10, "Image2"},          {10, "Image3"}};
  // NoPictures supplies none, so pictures are set by hand on sheets 2, 4, 6 and 10. The clear is
  // then checked for dropping pictures as well as texts.
  for (const auto& [sheet, name] : pictured)
    sheets.Sheet(sheet).At(name).Picture = std::make_shared<TestPicture>(5, 5);

  ClearSheets(sheets, true, 2);
  // A default-constructed set stands for the untouched design. Components are compared by index,
  // which needs both forms to list them in the same order.
  const TSheetSet fresh;
  const std::set<std::string> set = {"PC", "IntLabel", "EnduranceText", "DexterityText",
                                     "AgilityText", "SpeedText", "EyesightText", "HearingText",
                                     "SmellTasteText", "TouchText", "VoiceText"};
  for (int n = 1; n <= 11; ++n) {
    const TSheetForm& form = sheets.Sheet(n);
    const TSheetForm& design = fresh.Sheet(n);
    ASSERT_EQ(form.Components.size(), design.Components.size());
    for (size_t i = 0; i < form.Components.size(); ++i) {
      const TSheetComponent& got = form.Components[i];
      const TSheetComponent& want = design.Components[i];
      // Sheet 2's eleven captions are rewritten from the PC flag and edition given to ClearSheets.
      // They may differ from the design, so they are left to the caption tests.
      if (n == 2 && set.count(got.Name)) continue;
      EXPECT_EQ(got.Text, want.Text) << "sheet " << n << " " << got.Name;
      EXPECT_EQ(got.Picture, want.Picture) << "sheet " << n << " " << got.Name;
    }
  }
}

GUARDED_TEST(BlankSheets, TheTickedKindsInTheirFixedOrder) {
  std::array<bool, kEmptySheetChoiceCount> ticked{};
  EXPECT_TRUE(EmptySheetList(ticked).Pages.empty());
  ticked[6] = true;  // Extra Priest Page
  // Tick index 6 yields sheet 8, so a choice index is not the sheet number.
  EXPECT_EQ(EmptySheetList(ticked).Pages, std::vector<int>{8});
  ticked.fill(true);
  const TSheetList all = EmptySheetList(ticked);
  // With every tick set, the pages follow this fixed order rather than ascending sheet numbers,
  // and no background or skill pages are added.
  EXPECT_EQ(all.Pages, (std::vector<int>{1, 2, 3, 9, 7, 6, 8, 4, 5, 10, 11}));
  EXPECT_FALSE(all.BackgroundPage);
  EXPECT_TRUE(all.SkillPages.empty());
}

// Blank continuation sheets are printed as they stand: the job of a list
// of extra pages shows no value, whatever the page arrays of the character.
GUARDED_TEST(BlankSheets, PrintedBlankWithTheirOwnTitle) {
  TCharacterRecord c = GeneratedCharacter(11);
  MakePriestMage(c);
  NoPictures pictures;
  TSheetSet sheets;
  PrepareSheets(sheets, TSheetContext{c, pictures});
  ClearSheets(sheets, false, 2);
  std::array<bool, kEmptySheetChoiceCount> ticked{};
  // Three ticked choices give a three-page list, one sheet per choice.
  ticked[4] = ticked[6] = ticked[8] = true;
  const TSheetList list = EmptySheetList(ticked);
  RecordingPageSink sink;
  PrintSheets(sink, sheets, c, list, 1, 3, true);
  ASSERT_EQ(sink.jobs.size(), 1u);
  EXPECT_EQ(sink.jobs[0].Title, "VeskGen - EmptySheets");
  ASSERT_EQ(sink.jobs[0].Pages.size(), 3u);
  const TSheetSet fresh;
  for (size_t p = 0; p < 3; ++p) {
    // Multisets keep repeated captions, so a caption drawn once too often or too rarely still
    // fails the comparison.
    std::multiset<std::string> drawn, captions;
    for (const TCanvasCall& call : sink.jobs[0].Pages[p].Calls)
      if (call.Kind == TCanvasCall::kText) drawn.insert(call.Text);
    // The expected texts are the design's non-empty labels not marked Data, which are the
    // captions.
    for (const TSheetComponent& c : fresh.Sheet(list.Pages[p]).Components)
      if (c.Kind == TComponentKind::Label && !c.Data && !c.Text.empty()) captions.insert(c.Text);
    // Only the captions are drawn.
    EXPECT_EQ(drawn, captions) << p;
  }
}
