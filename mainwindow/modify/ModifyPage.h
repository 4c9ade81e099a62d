// The Modify tab: a working copy of the current character (ModifyCopy),
// taken each time the tab is shown, edited by the tab's sections and
// written back whole by "Apply Changes". The page holds the command bar
// (Apply and the section buttons), the hand-scrolled page with the sections
// in their order, and routes what one section asks of another.
#pragma once
#include "mainwindow/modify/ModifySection.h"
#include "mainwindow/TabPage.h"
#include "model/CharacterRecord.h"

class ActiveButton;
class DragScroller;
class ModifyFieldsSection;
class ModifySlotEditor;
class ModifyStatsSection;
class QFrame;
class QScrollArea;

class ModifyPage : public TTabPage, public TModifyHost {
  Q_OBJECT

 public:
  explicit ModifyPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { ModifyTabShow(); }
  // The sections scroll below the command buttons.
  bool ScrollsItself() const override { return true; }
  // Takes the copy and shows it in every control.
  void ModifyTabShow();
  // The question when the user leaves the tab by its tab: Yes applies the
  // changes, No drops them; false (an apply that failed) keeps the tab.
  bool Leaving() override;
  // Before the character is replaced, edits not applied are lost unless the
  // user stays; before it is used, the user may apply them first, go on
  // without them, or stay. Nothing is asked when nothing was edited.
  bool BeforeCharacterOperation(TCharacterUse use) override;
  // True when applying would change the current character (beyond the
  // modified date), or could not be done.
  bool HasUnappliedEdits() const;

  // Fills every fixed list of the tab once (when the tab is built).
  void FillModifyLists();
  void Ready() override { FillModifyLists(); }
  // "Apply Changes".
  void Button3Click();

  ModifyFieldsSection* Fields() const { return fields_; }
  ModifyStatsSection* Stats() const { return stats_; }
  ModifySlotEditor* Skills() const { return skills_; }
  ModifySlotEditor* Spells() const { return spells_; }
  ModifySlotEditor* Incantations() const { return incantations_; }
  QScrollArea* ScrollBox() const { return sectionScrollBox; }

  // TModifyHost.
  TUserInterface& UI() override { return context.UI(); }
  void StatInfoText() override;
  void ModifyAttributeCaptions() override;
  void ModifyRefreshSkills() override;
  void ModifyRefreshSpells() override;
  void ModifyRefreshIncantations() override;
  void ModifyFillSkillList() override;
  void ModifyFillSpellLists() override;
  void ShowConvocationalSB() override;
  void ScrollToHeading(QLabel* heading) override;

 private:
  ModifyFieldsSection* fields_ = nullptr;
  ModifyStatsSection* stats_ = nullptr;
  ModifySlotEditor* skills_ = nullptr;
  ModifySlotEditor* spells_ = nullptr;
  ModifySlotEditor* incantations_ = nullptr;
  // Writes the copy into the current character; false when it failed.
  bool ApplyCopy();
  // Applies the copy before the user goes on (to another tab, or with an
  // operation): the tabs show the applied character in place. False, with
  // the tab and its edits kept, when the apply failed.
  bool ApplyBeforeGoingOn();
  DragScroller* drag_ = nullptr;
  // The copy as the tab showed it, to tell what the controls changed.
  TCharacterRecord shown_{};
  QFrame* commandPanel = nullptr;
  ActiveButton* applyButton = nullptr;
  QScrollArea* sectionScrollBox = nullptr;
};
