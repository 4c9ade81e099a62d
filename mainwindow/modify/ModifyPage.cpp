/*
 * Runs the Modify tab. ModifyTabShow copies CurrentCharacter into ModifyCopy, the sections made in
 * Build show and edit that copy, and ApplyCopy writes it back through the sections' Apply methods
 * with a fresh Modified time. The shown_ record, taken after showing, is what the fields section
 * compares the controls against when applying. Leaving the tab and character operations first ask
 * HasUnappliedEdits whether a dry-run apply would change the character. The page also routes each
 * TModifyHost call of one section to the section that answers it.
 */
#include "mainwindow/modify/ModifyPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <exception>

#include "mainwindow/modify/ModifyEditors.h"
#include "mainwindow/modify/ModifyFieldsSection.h"
#include "mainwindow/modify/ModifyStatsSection.h"
#include "model/ConfigRecord.h"
#include "model/DateTime.h"
#include "platform/DragScroller.h"
#include "platform/FocusScrollArea.h"
#include "platform/HotTracking.h"

namespace {
// Splits the moment into calendar and clock fields, milliseconds included, for EncodeDateTime,
// whose double becomes the record's Modified value.
double RecordDateTime(const QDateTime& t) {
  const QDate d = t.date();
  const QTime h = t.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec());
}
}  // namespace

// Only names and captions the tab; every widget is made in Build.
ModifyPage::ModifyPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "ModifyTab", "Modify", TPageShown::WithCharacter, parent) {}

void ModifyPage::Build() {
  // The sections come first because the column below asks them for their parts and the heading
  // table reads their headings. Each section gets the page as its TModifyHost.
  fields_ = new ModifyFieldsSection(*this, this);
  stats_ = new ModifyStatsSection(*this, this);
  skills_ = new ModifySlotEditor(*this, TSlotKind::Skill, this);
  spells_ = new ModifySlotEditor(*this, TSlotKind::Spell, this);
  incantations_ = new ModifySlotEditor(*this, TSlotKind::Incantation, this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);
  commandPanel = new QFrame(this);
  commandPanel->setObjectName("Panel4");
  commandPanel->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(commandPanel);
  bar->setContentsMargins(4, 3, 4, 3);
  bar->setSpacing(3);
  outer->addWidget(commandPanel);
  sectionScrollBox = new FocusScrollArea(this);
  sectionScrollBox->setObjectName("ScrollBox2");
  sectionScrollBox->setWidgetResizable(true);
  outer->addWidget(sectionScrollBox, 1);
  auto* container = new QWidget(sectionScrollBox);
  container->setObjectName("ModifyContainer");
  auto* column = new QVBoxLayout(container);
  column->setContentsMargins(4, 0, 4, 6);
  // The order of these parts is the page's order from top to bottom, and the section buttons below
  // follow it.
  column->addWidget(fields_->BuildBirthFamily(container));
  column->addWidget(stats_->BuildMedicalPsyche(container));
  column->addWidget(fields_->BuildAppearance(container));
  column->addWidget(fields_->BuildPersonality(container));
  column->addWidget(stats_->BuildStats(container));
  column->addWidget(skills_->Build(container));
  column->addWidget(spells_->Build(container));
  column->addWidget(incantations_->Build(container));
  column->addStretch(1);
  sectionScrollBox->setWidget(container);

  applyButton = new ActiveButton("Apply Changes", commandPanel);
  applyButton->setObjectName("Button3");
  QFont bold = applyButton->font();
  bold.setBold(true);
  applyButton->setFont(bold);
  applyButton->SetHotTrackFont(bold, Qt::blue);
  bar->addWidget(applyButton);
  bar->addSpacing(8);
  connect(applyButton, &QPushButton::clicked, this, [this] { Button3Click(); });
  // Object name and caption of each section button, in page order; index i pairs with headings[i].
  const std::pair<const char*, const char*> sections[8] = {
      {"Button4", "Birth/Family"}, {"Button5", "Medical/Psyche"}, {"Button10", "Appearance"},
      {"Button11", "Personality"}, {"Button12", "Stats"},         {"Button13", "Skills"},
      {"Button25", "Spells"},      {"Button29", "Incantations"}};
  // The Birth/Family part is the topmost, so it has no heading to scroll to.
  QLabel* headings[8] = {nullptr,
                         stats_->MedicalHeading(),
                         fields_->AppearanceHeading(),
                         fields_->PersonalityHeading(),
                         stats_->StatsHeading(),
                         skills_->Heading(),
                         spells_->Heading(),
                         incantations_->Heading()};
  for (int i = 0; i < 8; ++i) {
    auto* button = new ActiveButton(sections[i].second, commandPanel);
    button->setObjectName(sections[i].first);
    bar->addWidget(button);
    QLabel* heading = headings[i];
    connect(button, &QPushButton::clicked, this, [this, heading] {
      // "Birth/Family" only goes to the top.
      if (heading)
        ScrollToHeading(heading);
      else
        sectionScrollBox->verticalScrollBar()->setValue(0);
    });
  }
  bar->addStretch(1);
  // The buttons keep their width where there is room, and give up what the
  // style adds beyond their text in a smaller window, down to half of it on
  // a screen of 640 x 480.
  for (QPushButton* button : commandPanel->findChildren<QPushButton*>()) {
    // This loop covers Apply as well as the section buttons. The minimum is the text width plus
    // the style's button margin: 60 pixels of text with a 6-pixel margin hold a button at 66 at
    // least. Preferred lets it shrink from its size hint down to that minimum.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    button->setMinimumWidth(text +
                            button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button));
    button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
  }

  // The page is dragged by hand with the closed-hand cursor, the option
  // ScrollSpeed pixels per pixel of mouse movement.
  drag_ = new DragScroller(sectionScrollBox, context.State().DragCursor23(),
                           [] { return std::clamp<int>(Config.ScrollSpeed, 1, 4); });
  drag_->Watch(container);
}

// Runs once, on Ready. Skills and spells get only their notice texts here, because their lists are
// filled on each showing in ModifyTabShow.
void ModifyPage::FillModifyLists() {
  fields_->FillLists();
  stats_->FillLists();
  skills_->FillNotice();
  spells_->FillNotice();
}

void ModifyPage::ModifyTabShow() {
  // The copy is taken first because every section below reads ModifyCopy when it shows it.
  ModifyCopy = CurrentCharacter;
  sectionScrollBox->verticalScrollBar()->setValue(0);
  // The add-on file is read before the fields are shown, and ShowCopy gets the same folder.
  const QString addonFolder = ProgramPath("AddOn/");
  fields_->ReadCopyAddonFile(addonFolder);
  fields_->ShowCopy(addonFolder);
  stats_->ShowCopy();
  // Showing recomputes nothing: the lists show the character as it is, so
  // applying without edits gives the same character back.
  stats_->ModifyAttributeCaptions();
  ModifyFillSkillList();
  ModifyFillSpellLists();
  // Taken last, after MedicalChange and PsycheChange have written the selected codes back into the
  // copy while showing, so shown_ matches what the controls display.
  shown_ = ModifyCopy;
}

bool ModifyPage::ApplyCopy() {
  // applied is set only as the lambda's last step, so it stays false when an earlier step leaves
  // the lambda with an exception.
  bool applied = false;
  RunGuarded(context.UI(), [&] {
    // Everything is written into a record aside: a failure leaves both the
    // copy and the current character as they were.
    TCharacterRecord next = ModifyCopy;
    fields_->Apply(next, shown_);
    stats_->Apply(next);
    next.Modified = RecordDateTime(context.UI().Now());
    ModifyCopy = next;
    // The copy, the current character and shown_ all take the same record, so the next apply
    // compares the controls with the record just written.
    CurrentCharacter = next;
    shown_ = next;
    applied = true;
  });
  return applied;
}

// The character is presented only after a successful apply.
void ModifyPage::Button3Click() {
  if (ApplyCopy()) context.PresentCharacter();
}

bool ModifyPage::ApplyBeforeGoingOn() {
  if (!ApplyCopy()) return false;
  // Refreshes the display in place instead of presenting it, so the user's move to another tab or
  // operation goes on.
  context.RefreshCharacterDisplay();
  return true;
}

bool ModifyPage::Leaving() {
  // Escape and closing the box answer neither: the user stays on the tab
  // with the edits.
  enum { Yes, No, Stay = -1 };
  // The enum values follow the order of the button texts, so Choose's answer is read as the index
  // of the button pressed; Stay is the value given when neither is pressed.
  switch (context.UI().Choose("You may have done changes, do you want to apply these?",
                              {"&Yes", "&No"}, Yes, Stay)) {
    // The user goes on where they were going, to the applied character.
    case Yes: return ApplyBeforeGoingOn();
    case No: return true;
    default: return false;
  }
}

bool ModifyPage::HasUnappliedEdits() const {
  // Before Build there are no controls to read, so nothing counts as edited.
  if (!IsBuilt()) return false;
  // This is a dry run of ApplyCopy's steps on a throwaway record; the copy and the current
  // character are not touched.
  TCharacterRecord next = ModifyCopy;
  try {
    fields_->Apply(next, shown_);
    stats_->Apply(next);
  } catch (const std::exception&) {
    return true;  // an edit that cannot be applied is an edit all the same
  }
  // The modified date is copied over so the time alone never counts as a change; memcmp then
  // compares the whole record byte by byte.
  next.Modified = CurrentCharacter.Modified;
  return std::memcmp(&next, &CurrentCharacter, sizeof next) != 0;
}

bool ModifyPage::BeforeCharacterOperation(TCharacterUse use) {
  // With nothing edited, the operation goes on without a question.
  if (!HasUnappliedEdits()) return true;
  TUserInterface& ui = context.UI();
  // For a replacement, only Go On returns true; Choose's default and its value for no answer are
  // both Stay.
  if (use == TCharacterUse::Replaces) {
    enum { GoOn, Stay };
    return ui.Choose("The changes on the Modify tab are not applied.\n"
                     "They will be lost if you go on.",
                     {"Go On", "Stay"}, Stay, Stay) == GoOn;
  }
  // Here the user may apply first; a failed apply returns false and keeps the tab, as in Leaving.
  enum { ApplyFirst, Without, Stay };
  switch (ui.Choose("The changes on the Modify tab are not applied.\n"
                    "Apply them first?",
                    {"Apply Changes", "Go On Without", "Stay"}, ApplyFirst, Stay)) {
    case ApplyFirst: return ApplyBeforeGoingOn();
    case Without: return true;
    default: return false;
  }
}

void ModifyPage::StatInfoText() { stats_->StatInfoText(); }

// After the captions, the skill lines are recomputed from the copy as well.
void ModifyPage::ModifyAttributeCaptions() {
  stats_->ModifyAttributeCaptions();
  ModifyRefreshSkills();
}

void ModifyPage::ModifyRefreshSkills() { skills_->Refresh(); }
void ModifyPage::ModifyRefreshSpells() { spells_->Refresh(); }
void ModifyPage::ModifyRefreshIncantations() { incantations_->Refresh(); }
void ModifyPage::ModifyFillSkillList() { skills_->Fill(); }

void ModifyPage::ModifyFillSpellLists() {
  spells_->Fill();
  incantations_->Fill();
}

void ModifyPage::ShowConvocationalSB() { spells_->ShowConvocationalSB(); }

// The heading's y inside the page container becomes the scroll value, which puts the heading at
// the top of the viewport. setValue holds the value to the bar's maximum, so a heading near the
// end may stay lower.
void ModifyPage::ScrollToHeading(QLabel* heading) {
  QScrollBar* bar = sectionScrollBox->verticalScrollBar();
  bar->setValue(0);
  bar->setValue(heading->mapTo(sectionScrollBox->widget(), QPoint(0, 0)).y());
}
