// The Character tab: birth and family, education, appearance, medical,
// physical, personality and psyche rows, the guild, the player name and the
// lock menus of three of its lists.
#pragma once
#include "mainwindow/display/LockRules.h"
#include "mainwindow/TabPage.h"

class ActiveCheckBox;
class ActiveEdit;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;

class CharacterPage : public TTabPage {
  Q_OBJECT

 public:
  explicit CharacterPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Present(const TCharacterRecord& c) override;
  bool StaysOnNewCharacter() const override { return true; }
  QString Caption(const TCharacterRecord* c) const override;

  // The player name a new character takes when "Lock Player Name" is ticked.
  bool PlayerNameLocked() const;
  QString PlayerNameText() const;
  // After "Clear All Locks": no row is red and the player name is unlocked.
  void LocksCleared();

  void PlayerNameEditChange();
  void PlayerNameLockClick();
  void LockSelected1Click();  // Education
  void LockSelected2Click();  // Birth/Family
  void LockSelected3Click();  // Personality
  void ClearSelected1Click();
  void ClearSelected2Click();
  void ClearSelected3Click();

 private:
  void BuildLocks();
  void RepaintLockLists();
  void LockRow(TLockList which, QListWidget* list);
  void ClearRow(TLockList which, QListWidget* list);

  QListWidget* birthFamilyList = nullptr;   // Birth/Family
  QListWidget* educationList = nullptr;  // Education
  QListWidget* appearanceList = nullptr;  // Appearance
  QListWidget* medicalList = nullptr;  // Medical
  QListWidget* physicalList = nullptr;  // Physical
  QListWidget* personalityList = nullptr;  // Personality
  QListWidget* psycheList = nullptr;  // Psyche
  QFrame* GuildPanel = nullptr;
  QLabel* GuildLabel = nullptr;
  QLabel* GuildText = nullptr;
  QLabel* GuildImage = nullptr;
  QLabel* playerCaption = nullptr;
  ActiveEdit* PlayerNameEdit = nullptr;
  ActiveCheckBox* PlayerNameLock = nullptr;
  QMenu* BirthPopup = nullptr;
  QMenu* EducationPopup = nullptr;
  QMenu* PersonalityPopup = nullptr;
  QAction* LockSelected1 = nullptr;
  QAction* ClearSelected1 = nullptr;
  QAction* LockSelected2 = nullptr;
  QAction* ClearSelected2 = nullptr;
  QAction* LockSelected3 = nullptr;
  QAction* ClearSelected3 = nullptr;
};
