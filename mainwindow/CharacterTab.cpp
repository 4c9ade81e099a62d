// The Character tab: birth and family, education, appearance, medical,
// physical, personality and psyche rows, the guild and the player name; and
// RefreshCharacterDisplay, which rebuilds every display tab from the
// current character.
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mainwindow/DisplayRows.h"
#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/Emblems.h"
#include "mainwindow/LockRules.h"
#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "rules/OccupationTables.h"
#include "rules/Pagination.h"
#include "platform/QtMessageSink.h"
#include "rules/IncantationDetails.h"

namespace {
// A heading with its list below, in a column of the tab.
void Titled(QVBoxLayout* column, QWidget* parent, const QString& heading, QListWidget* list,
            int rows) {
  column->addWidget(Heading(parent, heading));
  // The height fits exactly rows rows, plus the frame at top and bottom and two spare pixels, so
  // the list never needs a scroll bar of its own.
  list->setFixedHeight(rows * TabRowDelegate::RowHeight + 2 * list->frameWidth() + 2);
  column->addWidget(list);
}

std::function<bool(const QString&)> LockedRows(TLockList which) {
  return [which](const QString& row) { return IsLockedRow(which, ToCore(row), LockRecord); };
}
}  // namespace

void Tveskgen::BuildCharacterTab() {
  // The rows are drawn at fixed pixel offsets: in a narrow window the tab
  // scrolls instead of cutting the rows off.
  auto* outer = new QVBoxLayout(CharacterTab);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(CharacterTab);
  scroll->setFrameShape(QFrame::NoFrame);
  // A resizable widget lets the page grow with the viewport, while the lists' minimum widths below
  // make it scroll rather than shrink past them.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);
  auto* grid = new QHBoxLayout(page);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(5);
  auto* left = new QVBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // Stretch factors 5:4:4 share any spare width among the left, middle and right columns.
  grid->addLayout(left, 5);
  grid->addLayout(middle, 4);
  grid->addLayout(right, 4);

  // Only these three lists hand back their delegate, because only they get a locked-row test
  // below; the other lists are built without one.
  TabRowDelegate* d9 = nullptr;
  TabRowDelegate* d10 = nullptr;
  TabRowDelegate* d14 = nullptr;
  ListBox9 = NewRowList(page, "ListBox9", {{3}, {100}, {200}}, &d9);
  ListBox10 = NewRowList(page, "ListBox10", {{3}, {100}, {200}}, &d10);
  ListBox11 = NewRowList(page, "ListBox11", {{3}, {100}, {150}, {190}});
  ListBox12 = NewRowList(page, "ListBox12", {{3}, {100}, {150}});
  ListBox13 = NewRowList(page, "ListBox13", {{3}, {100}, {150}, {190}});
  ListBox14 = NewRowList(page, "ListBox14", {{3}, {100}, {150}, {190}}, &d14);
  ListBox15 = NewRowList(page, "ListBox15", {{3}, {104}, {250}});
  ListBox9->setMinimumWidth(262);
  ListBox10->setMinimumWidth(262);
  for (QListWidget* list : {ListBox11, ListBox12, ListBox13}) list->setMinimumWidth(250);
  for (QListWidget* list : {ListBox14, ListBox15}) list->setMinimumWidth(272);
  // Each test captures its lock list by value and checks the row text against LockRecord after
  // converting it with ToCore.
  d9->SetLockedRow(LockedRows(TLockList::BirthFamily));
  d10->SetLockedRow(LockedRows(TLockList::Education));
  d14->SetLockedRow(LockedRows(TLockList::Personality));

  // Each row count fixes a list's height, so Birth/Family shows 18 rows without scrolling while
  // Education shows 3.
  Titled(left, page, "Birth/Family", ListBox9, 18);
  Titled(left, page, "Education", ListBox10, 3);
  // The stretches push the lists to the top of their columns instead of spreading them down the
  // page.
  left->addStretch(1);
  Titled(middle, page, "Appearance", ListBox11, 7);
  Titled(middle, page, "Medical", ListBox12, 5);
  Titled(middle, page, "Physical", ListBox13, 10);
  middle->addStretch(1);
  Titled(right, page, "Personality", ListBox14, 6);
  Titled(right, page, "Psyche", ListBox15, 5);

  // The guild on a window-coloured panel; the emblem is placed by hand.
  GuildPanel = new QFrame(page);
  GuildPanel->setObjectName("GuildPanel");
  GuildPanel->setFrameShape(QFrame::StyledPanel);
  GuildPanel->setAutoFillBackground(true);
  GuildPanel->setBackgroundRole(QPalette::Base);
  // The panel's fixed width of 272 matches the minimum width of the Personality and Psyche lists
  // above it in the same column.
  GuildPanel->setFixedSize(272, 75);
  GuildLabel = Heading(GuildPanel, "Guild:");
  GuildLabel->setObjectName("GuildLabel");
  // The labels are placed with setGeometry rather than a layout, so these coordinates are relative
  // to GuildPanel.
  GuildLabel->setGeometry(6, 6, 195, 18);
  GuildText = new QLabel(GuildPanel);
  GuildText->setObjectName("GuildText");
  GuildText->setWordWrap(true);
  GuildText->setGeometry(6, 26, 195, 40);
  GuildText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  GuildImage = new QLabel(GuildPanel);
  GuildImage->setObjectName("GuildImage");
  GuildImage->setGeometry(208, 5, 65, 65);
  right->addWidget(GuildPanel);

  // The player name.
  auto* player = new QGridLayout;
  Label64 = new QLabel("Player:", page);
  Label64->setObjectName("Label64");
  PlayerNameEdit = new ActiveEdit(page);
  PlayerNameEdit->setObjectName("PlayerNameEdit");
  // The same 30-character limit is applied again when the text is written into the record.
  PlayerNameEdit->setMaxLength(30);
  PlayerNameLock = new ActiveCheckBox("Lock Player Name", page);
  PlayerNameLock->setObjectName("PlayerNameLock");
  player->addWidget(Label64, 0, 0);
  player->addWidget(PlayerNameEdit, 0, 1);
  player->addWidget(PlayerNameLock, 1, 1);
  right->addLayout(player);
  right->addStretch(1);
  LightCaptionOnHover(PlayerNameEdit, Label64);
  // textChanged fires for text set by code as well as for typing, so GenerateClick's setText also
  // writes the name back through PlayerNameEditChange.
  connect(PlayerNameEdit, &QLineEdit::textChanged, this, [this] { PlayerNameEditChange(); });
  connect(PlayerNameLock, &QCheckBox::clicked, this, [this] { PlayerNameLockClick(); });
}

void Tveskgen::PlayerNameEditChange() {
  CurrentCharacter.PlayerName.set(ToCore(PlayerNameEdit->text().left(30)));
}

// Both checking and unchecking enable ClearLocksButton.
void Tveskgen::PlayerNameLockClick() { ClearLocksButton->setEnabled(true); }

void Tveskgen::RefreshCharacterDisplay() {
  RunGuarded(ui, [this] {
    const TCharacterRecord& c = CurrentCharacter;
    // Hiding a tab first moves the selection to CharacterTab if that tab is current, so Qt does
    // not pick a neighbouring tab itself.
    auto showTab = [this](QWidget* page, bool shown) {
      // Qt would activate a neighbour of a hidden active page.
      if (!shown && PageControl1->currentWidget() == page)
        PageControl1->setCurrentWidget(CharacterTab);
      PageControl1->setTabVisible(PageControl1->indexOf(page), shown);
    };
    // SpellPages is kept as a member, and the Spells tab is shown only when it has at least one
    // page.
    SpellPages = BuildSpellPages(c);
    showTab(SpellsTab, !SpellPages.empty());
    showTab(IncantationsTab, CountIncantations(c) != 0);
    // Only PlayerCharacter == 1 gives the PC caption; any other value gives NPC.
    PageControl1->setTabText(PageControl1->indexOf(CharacterTab),
                             c.PlayerCharacter == 1 ? "PC - Character" : "NPC - Character");

    // Skills.
    FillRows(ListBox1, SkillRows(c, 1, 50));
    FillRows(ListBox2, CommunicationRows(c));
    FillRows(ListBox3, SkillRows(c, 351, 550));
    ShowCombatSkills();
    FillRows(ListBox5, SkillRows(c, 751, 800));

    // Spells.
    FillNumberedRows(ListBox6, SpellRows(c));
    FillRows(ListBox47, ShekPvarRows(c));
    FillRows(ListBox45, ConvocationMLRows(c));
    FillRows(ListBox46, KnowledgeFactorRows(c));
    ShowFittedPicture(ConvocationImage, ConvocationSymbol(c), 4, 173);

    // Incantations.
    FillNumberedRows(ListBox7, IncantationRows(c));
    FillRows(ListBox48, PriestRows(c));
    // The last two arguments repeat GodImage's x offset and width from BuildIncantationsTab (4 and
    // 188).
    ShowFittedPicture(GodImage, DeitySymbol(c.Deity), 4, 188);

    // Character.
    FillRows(ListBox9, BirthFamilyRows(c));
    FillRows(ListBox10, EducationRows(c));
    FillRows(ListBox11, AppearanceRows(c));
    FillRows(ListBox12, MedicalRows(c));
    FillRows(ListBox13, PhysicalRows(c));
    FillRows(ListBox14, PersonalityRows(c));
    FillRows(ListBox15, PsycheRows(c));
    // This replaces the "Guild:" caption the label was built with.
    GuildLabel->setText(FromCore(GuildCaption(c)));
    // The guild number is taken once and used for both the name and the emblem, so the two always
    // agree; 208 and 65 are GuildImage's x offset and width.
    const uint8_t guild = GuildOfOccupation(c);
    GuildText->setText(FromCore(GuildName(guild)));
    ShowFittedPicture(GuildImage, GuildEmblem(guild), 208, 65);
  });
}
