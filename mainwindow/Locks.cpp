// The lock menus of the Character tab and "Clear All Locks": chosen values
// of the current character copied into LockRecord for the next generations.
#include <QAction>
#include <QListWidget>
#include <QMenu>

#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/LockRules.h"
#include "mainwindow/Tveskgen.h"
#include "platform/QtMessageSink.h"

namespace {
// The menu acts on the selected row; nothing selected does nothing.
std::string SelectedRow(QListWidget* list) {
  // The current item can stay set after its selection is cleared, so both are checked; with either
  // missing an empty string goes on to the lock rules.
  QListWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? ToCore(item->text()) : std::string();
}
}  // namespace

void Tveskgen::BuildLocks() {
  // Builds one context menu for one list. The menu is parented to the list, so the list deletes
  // it. The menu and action pointers are written back through the references, so the three calls
  // below must run before the connects that use LockSelected1–3 and ClearSelected1–3.
  auto popup = [this](QMenu*& menu, const char* name, QListWidget* list, QAction*& lock,
                      QAction*& clear, const char* lockName, const char* clearName) {
    menu = new QMenu(list);
    menu->setObjectName(name);
    lock = menu->addAction("Lock Selected");
    lock->setObjectName(lockName);
    clear = menu->addAction("Clear Selected");
    clear->setObjectName(clearName);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter object is parented to the list, so it lives exactly as long as the list whose
    // viewport it watches.
    list->viewport()->installEventFilter(new KeepSelectionOnRightClick(list));
    // For a scroll area such as QListWidget, the requested position is in viewport coordinates, so
    // it is mapped from the viewport, not from the list.
    connect(list, &QWidget::customContextMenuRequested, this,
            [menu, list](const QPoint& pos) { menu->popup(list->viewport()->mapToGlobal(pos)); });
  };
  // The numbering is not in list order: Birth/Family is ListBox9 with action set 2, Education is
  // ListBox10 with set 1, and Personality is ListBox14 with set 3.
  popup(BirthPopup, "BirthPopup", ListBox9, LockSelected2, ClearSelected2, "LockSelected2",
        "ClearSelected2");
  popup(EducationPopup, "EducationPopup", ListBox10, LockSelected1, ClearSelected1, "LockSelected1",
        "ClearSelected1");
  popup(PersonalityPopup, "PersonalityPopup", ListBox14, LockSelected3, ClearSelected3,
        "LockSelected3", "ClearSelected3");
  connect(LockSelected1, &QAction::triggered, this, [this] { LockSelected1Click(); });
  connect(LockSelected2, &QAction::triggered, this, [this] { LockSelected2Click(); });
  connect(LockSelected3, &QAction::triggered, this, [this] { LockSelected3Click(); });
  connect(ClearSelected1, &QAction::triggered, this, [this] { ClearSelected1Click(); });
  connect(ClearSelected2, &QAction::triggered, this, [this] { ClearSelected2Click(); });
  connect(ClearSelected3, &QAction::triggered, this, [this] { ClearSelected3Click(); });
  connect(ClearLocksButton, &QPushButton::clicked, this, [this] { ClearLocksButtonClick(); });
}

namespace {
// Only the lists the result flags are repainted. update() on the viewport schedules a redraw of
// the rows without touching the items.
void Repaint(const TLockResult& r, QListWidget* birth, QListWidget* education,
             QListWidget* personality) {
  if (r.RepaintBirthFamily) birth->viewport()->update();
  if (r.RepaintEducation) education->viewport()->update();
  if (r.RepaintPersonality) personality->viewport()->update();
}
}  // namespace

// Education row from ListBox10. A successful lock enables Clear All Locks; a failed lock or an
// empty row leaves the button as it was, never disabling it.
void Tveskgen::LockSelected1Click() {
  TLockResult r =
      LockSelected(TLockList::Education, SelectedRow(ListBox10), CurrentCharacter, LockRecord);
  Repaint(r, ListBox9, ListBox10, ListBox14);
  if (r.Locked) ClearLocksButton->setEnabled(true);
}

void Tveskgen::LockSelected2Click() {
  TLockResult r =
      LockSelected(TLockList::BirthFamily, SelectedRow(ListBox9), CurrentCharacter, LockRecord);
  Repaint(r, ListBox9, ListBox10, ListBox14);
  if (r.Locked) ClearLocksButton->setEnabled(true);
}

void Tveskgen::LockSelected3Click() {
  TLockResult r =
      LockSelected(TLockList::Personality, SelectedRow(ListBox14), CurrentCharacter, LockRecord);
  Repaint(r, ListBox9, ListBox10, ListBox14);
  if (r.Locked) ClearLocksButton->setEnabled(true);
}

// Clearing one row never disables Clear All Locks, even if it removed the last lock. Only
// ClearLocksButtonClick disables it.
void Tveskgen::ClearSelected1Click() {
  Repaint(ClearSelected(TLockList::Education, SelectedRow(ListBox10), LockRecord), ListBox9,
          ListBox10, ListBox14);
}

void Tveskgen::ClearSelected2Click() {
  Repaint(ClearSelected(TLockList::BirthFamily, SelectedRow(ListBox9), LockRecord), ListBox9,
          ListBox10, ListBox14);
}

void Tveskgen::ClearSelected3Click() {
  Repaint(ClearSelected(TLockList::Personality, SelectedRow(ListBox14), LockRecord), ListBox9,
          ListBox10, ListBox14);
}

// Every list is repainted whatever was locked, the player-name lock is unchecked, and the button
// stays disabled until the next successful lock.
void Tveskgen::ClearLocksButtonClick() {
  ClearAllLocks(LockRecord);
  for (QListWidget* list : {ListBox9, ListBox10, ListBox14}) list->viewport()->update();
  PlayerNameLock->setChecked(false);
  ClearLocksButton->setEnabled(false);
}
