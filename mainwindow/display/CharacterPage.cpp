/*
 * Builds and fills the Character tab. It lays out seven row lists in three columns, a guild panel
 * with a hand-placed emblem, the player name edit with its lock check box, and lock/clear context
 * menus on three of the lists. Present fills the widgets from a character record. The lock
 * handlers change the shared LockRecord and repaint the lists, so their delegates redraw the
 * locked rows. Edits to the player name go straight into CurrentCharacter, and a checked name lock
 * keeps Present from overwriting it. Calls that read widgets first check IsBuilt and fall back to
 * defaults before the tab is built.
 */
#include "mainwindow/display/CharacterPage.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "mainwindow/display/DisplayRows.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "platform/EditRules.h"
#include "platform/Emblems.h"
#include "mainwindow/display/LockRules.h"
#include "model/CharacterRecord.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "rules/Attributes.h"
#include "rules/OccupationTables.h"

namespace {
// A heading with its list below, in a column of the tab.
// At least its rows high; a taller window gives each list a share of the
// height in proportion to its rows.
void Titled(QVBoxLayout* column, QWidget* parent, const QString& heading, QListWidget* list,
            int rows) {
  column->addWidget(Heading(parent, heading));
  // The minimum height is the row count × row height, plus both frames, plus 2. The row count also
  // serves as the layout stretch factor, so Birth/Family (18) takes six times the extra height
  // that Education (3) takes.
  list->setMinimumHeight(rows * TabRowDelegate::RowHeight + 2 * list->frameWidth() + 2);
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  column->addWidget(list, rows);
}

// The predicate reads the global LockRecord each time a row is painted, so locks set or cleared
// later show up after a repaint, without rebuilding the list.
std::function<bool(const QString&)> LockedRows(TLockList which) {
  return [which](const QString& row) { return IsLockedRow(which, ToCore(row), LockRecord); };
}

// The menu acts on the selected row; nothing selected does nothing.
std::string SelectedRow(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  // An item that is current but not selected also yields an empty string.
  return item && item->isSelected() ? ToCore(item->text()) : std::string();
}
}  // namespace

CharacterPage::CharacterPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "CharacterTab", "Character", TPageShown::WithCharacter, parent) {}

QString CharacterPage::Caption(const TCharacterRecord* c) const {
  if (!c) return "Character";
  // Only a value of 1 is a PC; every other value, 0 included, is captioned NPC.
  return c->PlayerCharacter == 1 ? "PC - Character" : "NPC - Character";
}

void CharacterPage::Build() {
  // The rows are drawn at fixed pixel offsets: in a narrow window the tab
  // scrolls instead of cutting the rows off.
  QWidget* page = ScrollingContent(this);
  auto* grid = new QHBoxLayout(page);
  grid->setContentsMargins(2, 4, 2, 4);
  grid->setSpacing(4);
  auto* left = new QVBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // Extra width is split 5:4:4 between the left, middle and right columns.
  grid->addLayout(left, 5);
  grid->addLayout(middle, 4);
  grid->addLayout(right, 4);

  TabRowDelegate* d9 = nullptr;
  TabRowDelegate* d10 = nullptr;
  TabRowDelegate* d14 = nullptr;
  // The braces give each field's pixel offset in a row. Only the three lists that take locks pass
  // an out-parameter; it returns their delegate, which receives the locked-row predicate below.
  birthFamilyList = NewRowList(page, "ListBox9", {{3}, {100}, {200}}, &d9);
  educationList = NewRowList(page, "ListBox10", {{3}, {100}, {200}}, &d10);
  appearanceList = NewRowList(page, "ListBox11", {{3}, {100}, {150}, {190}});
  medicalList = NewRowList(page, "ListBox12", {{3}, {100}, {150}});
  physicalList = NewRowList(page, "ListBox13", {{3}, {100}, {150}, {190}});
  personalityList = NewRowList(page, "ListBox14", {{3}, {100}, {150}, {190}}, &d14);
  psycheList = NewRowList(page, "ListBox15", {{3}, {104}, {250}});
  // Wide enough for the fields at their offsets (the psyche severity at 250
  // and the guild emblem at 208 + 65 need the widest), and all three within
  // the smallest window. Where a small screen leaves less, the left column
  // gives way (its rows scroll sideways in their lists); from the window
  // of 800 x 600 up it is as wide as its fields.
  birthFamilyList->setMinimumWidth(220);
  educationList->setMinimumWidth(220);
  for (QListWidget* list : {appearanceList, medicalList, physicalList}) list->setMinimumWidth(250);
  // The voice's word at 190 needs the room of the longest one.
  int voice = 0;
  // This measures the widest voice word for values 0 to 30. Example: a widest word of 60 px with a
  // 1 px frame needs 190 + 60 + 3 + 2 = 255, which is more than 250, so 255 wins.
  for (int value = 0; value <= 30; ++value)
    voice = std::max(voice, physicalList->fontMetrics().horizontalAdvance(
                                FromCore(VoiceText(static_cast<uint8_t>(value)))));
  physicalList->setMinimumWidth(
      std::max(250, 190 + voice + 3 + 2 * physicalList->frameWidth()));
  for (QListWidget* list : {personalityList, psycheList}) list->setMinimumWidth(282);
  d9->SetLockedRow(LockedRows(TLockList::BirthFamily));
  d10->SetLockedRow(LockedRows(TLockList::Education));
  d14->SetLockedRow(LockedRows(TLockList::Personality));

  Titled(left, page, "Birth/Family", birthFamilyList, 18);
  Titled(left, page, "Education", educationList, 3);
  Titled(middle, page, "Appearance", appearanceList, 7);
  Titled(middle, page, "Medical", medicalList, 5);
  Titled(middle, page, "Physical", physicalList, 10);
  Titled(right, page, "Personality", personalityList, 6);
  Titled(right, page, "Psyche", psycheList, 5);

  // The guild on a window-coloured panel; the emblem is placed by hand.
  GuildPanel = new QFrame(page);
  GuildPanel->setObjectName("GuildPanel");
  GuildPanel->setFrameShape(QFrame::StyledPanel);
  GuildPanel->setAutoFillBackground(true);
  GuildPanel->setBackgroundRole(QPalette::Base);
  GuildPanel->setMinimumWidth(282);
  // The fixed height of 75 holds the 65-pixel emblem placed at y = 5, with room below it.
  GuildPanel->setFixedHeight(75);
  GuildLabel = Heading(GuildPanel, "Guild:");
  GuildLabel->setObjectName("GuildLabel");
  GuildLabel->setGeometry(6, 6, 195, 18);
  GuildText = new QLabel(GuildPanel);
  GuildText->setObjectName("GuildText");
  GuildText->setWordWrap(true);
  GuildText->setGeometry(6, 26, 195, 40);
  GuildText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  GuildImage = new QLabel(GuildPanel);
  GuildImage->setObjectName("GuildImage");
  // This is the same x offset and size that Present passes to ShowFittedPicture.
  GuildImage->setGeometry(208, 5, 65, 65);
  right->addWidget(GuildPanel);

  // The player name.
  auto* player = new QGridLayout;
  playerCaption = new QLabel("Player:", page);
  playerCaption->setObjectName("Label64");
  PlayerNameEdit = new ActiveEdit(page);
  PlayerNameEdit->setObjectName("PlayerNameEdit");
  // The limit of 30 matches the left(30) in PlayerNameEditChange.
  PlayerNameEdit->setMaxLength(30);
  SetTextRule(PlayerNameEdit, "Player", context.UI());
  PlayerNameLock = new ActiveCheckBox("Lock Player Name", page);
  PlayerNameLock->setObjectName("PlayerNameLock");
  player->addWidget(playerCaption, 0, 0);
  player->addWidget(PlayerNameEdit, 0, 1);
  player->addWidget(PlayerNameLock, 1, 1);
  right->addLayout(player);
  LightCaptionOnHover(PlayerNameEdit, playerCaption);
  // Every text change writes straight into CurrentCharacter. This is why Present blocks the edit's
  // signals while it loads a name.
  connect(PlayerNameEdit, &QLineEdit::textChanged, this, [this] { PlayerNameEditChange(); });
  connect(PlayerNameLock, &QCheckBox::clicked, this, [this] { PlayerNameLockClick(); });
  BuildLocks();
}

void CharacterPage::BuildLocks() {
  auto popup = [this](QMenu*& menu, const char* name, QListWidget* list, QAction*& lock,
                      QAction*& clear, const char* lockName, const char* clearName) {
    menu = new QMenu(list);
    menu->setObjectName(name);
    lock = menu->addAction("Lock Selected");
    lock->setObjectName(lockName);
    clear = menu->addAction("Clear Selected");
    clear->setObjectName(clearName);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->viewport()->installEventFilter(new KeepSelectionOnRightClick(list));
    connect(list, &QWidget::customContextMenuRequested, this,
            [menu, list](const QPoint& pos) { menu->popup(list->viewport()->mapToGlobal(pos)); });
  };
  // The numbering does not follow the list order: 2 is Birth/Family, 1 is Education and 3 is
  // Personality. The handlers below rely on this pairing.
  popup(BirthPopup, "BirthPopup", birthFamilyList, LockSelected2, ClearSelected2, "LockSelected2",
        "ClearSelected2");
  popup(EducationPopup, "EducationPopup", educationList, LockSelected1, ClearSelected1,
        "LockSelected1", "ClearSelected1");
  popup(PersonalityPopup, "PersonalityPopup", personalityList, LockSelected3, ClearSelected3,
        "LockSelected3", "ClearSelected3");
  connect(LockSelected1, &QAction::triggered, this, [this] { LockSelected1Click(); });
  connect(LockSelected2, &QAction::triggered, this, [this] { LockSelected2Click(); });
  connect(LockSelected3, &QAction::triggered, this, [this] { LockSelected3Click(); });
  connect(ClearSelected1, &QAction::triggered, this, [this] { ClearSelected1Click(); });
  connect(ClearSelected2, &QAction::triggered, this, [this] { ClearSelected2Click(); });
  connect(ClearSelected3, &QAction::triggered, this, [this] { ClearSelected3Click(); });
}

void CharacterPage::Present(const TCharacterRecord& c) {
  FillRows(birthFamilyList, BirthFamilyRows(c));
  FillRows(educationList, EducationRows(c));
  FillRows(appearanceList, AppearanceRows(c));
  FillRows(medicalList, MedicalRows(c));
  FillRows(physicalList, PhysicalRows(c));
  FillRows(personalityList, PersonalityRows(c));
  FillRows(psycheList, PsycheRows(c));
  GuildLabel->setText(FromCore(GuildCaption(c)));
  const uint8_t guild = GuildOfOccupation(c);
  GuildText->setText(FromCore(GuildName(guild)));
  // The offset 208 and size 65 repeat the GuildImage geometry set in Build.
  ShowFittedPicture(GuildImage, GuildEmblem(guild), 208, 65);
  // A locked player name is the user's: only they change it, whatever
  // character is shown.
  if (PlayerNameLock->isChecked()) return;
  // Without the blocker, setText would fire PlayerNameEditChange and write back into
  // CurrentCharacter rather than into the record being shown.
  const QSignalBlocker block(PlayerNameEdit);
  PlayerNameEdit->setText(FromCore(c.PlayerName.str()));
}

// Before the tab is first shown nobody can have locked a name.
bool CharacterPage::PlayerNameLocked() const { return IsBuilt() && PlayerNameLock->isChecked(); }

QString CharacterPage::PlayerNameText() const {
  return IsBuilt() ? PlayerNameEdit->text() : QString();
}

void CharacterPage::PlayerNameEditChange() {
  // This writes to the global CurrentCharacter, not to any record passed to Present.
  CurrentCharacter.PlayerName.set(ToCore(PlayerNameEdit->text().left(30)));
}

// Both checking and unchecking call LockSet, since clicked fires on every toggle.
void CharacterPage::PlayerNameLockClick() { context.LockSet(); }

void CharacterPage::RepaintLockLists() {
  for (QListWidget* list : {birthFamilyList, educationList, personalityList})
    list->viewport()->update();
}

void CharacterPage::LocksCleared() {
  // Before Build the widgets do not exist, so there is nothing to repaint or uncheck.
  if (!IsBuilt()) return;
  RepaintLockLists();
  // Clearing the locks also releases the player name, so the next Present fills it again.
  PlayerNameLock->setChecked(false);
}

void CharacterPage::LockRow(TLockList which, QListWidget* list) {
  const TLockResult r = LockSelected(which, SelectedRow(list), CurrentCharacter, LockRecord);
  RepaintLockLists();
  // The lists are repainted in any case, but only a lock that was actually set notifies the
  // context.
  if (r.Locked) context.LockSet();
}

void CharacterPage::ClearRow(TLockList which, QListWidget* list) {
  // Clearing repaints the lists but never calls LockSet.
  ClearSelected(which, SelectedRow(list), LockRecord);
  RepaintLockLists();
}

void CharacterPage::LockSelected1Click() { LockRow(TLockList::Education, educationList); }
void CharacterPage::LockSelected2Click() { LockRow(TLockList::BirthFamily, birthFamilyList); }
void CharacterPage::LockSelected3Click() { LockRow(TLockList::Personality, personalityList); }
void CharacterPage::ClearSelected1Click() { ClearRow(TLockList::Education, educationList); }
void CharacterPage::ClearSelected2Click() { ClearRow(TLockList::BirthFamily, birthFamilyList); }
void CharacterPage::ClearSelected3Click() { ClearRow(TLockList::Personality, personalityList); }
