// The main window of Veskgen: the tab pages around the one current
// character, the command bar and the start-up of the program. Each tab's
// widgets and handlers live in a source file of their own.
#pragma once
#include <QCursor>
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "platform/HotTracking.h"
#include "platform/PictureLabel.h"
#include "platform/UserInterface.h"

class QTabWidget;
class QPlainTextEdit;
class QGroupBox;
class QWidget;
class QFrame;
class QListWidget;
class QMenu;
class QAction;

class Tveskgen : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the form creation: configuration, add-on file, start picture, name
  // fragments and the fixed lists. When a needed data file is missing,
  // StartupFailed() is true afterwards and the program must end.
  explicit Tveskgen(TUserInterface& ui, QWidget* parent = nullptr);
  ~Tveskgen() override;

  bool StartupFailed() const { return startupFailed_; }
  void SetCommandLineFile(const QString& text) { CommandLineFile = text; }

  // Shared state of the window, living as long as the program.
  QString ProgramFolder;  // with a trailing "/"
  bool FirstRun = false;
  bool CharacterShown = false;
  bool FileOpened = false;
  QString CommandLineFile;
  int CharacterRecordSize = 17352;
  QString CurrentFileFolder;
  QString CurrentFileName;
  QStringList SearchResults;
  QStringList PrintLog;
  bool CancelRequested = false;
  bool LongOperationRunning = false;
  double ZoomPercent = 100.0;
  // The cursors of the draggable pictures (over one, and while dragging).
  QCursor DragCursor22;
  QCursor DragCursor23;

  // The user-facing operations of the window.
  void PresentCharacter();
  void RefreshCharacterDisplay();
  void DisableCommandButtons();
  void EnableCommandButtons();
  void DisablePages();
  void EnablePages();
  // Opens a character file the way every source does, with its add-on rows
  // and background: 0 on success; -1 refused as too old, 1 as newer, 2 not
  // readable (the error is shown). On failure nothing changes.
  int OpenCharacterFile(const QString& fileName);
  // A file dropped onto the window (the first of several).
  void FileIsDropped(const QStringList& files);
  void FormShow();
  void GenerateClick();
  void GenerationTabShow();
  void RNDPicButtonClick();
  void RandomRadioClick();
  void ManualRadioClick();
  void PageControl1Change(int index);

  TUserInterface& ui;

  // Controls reached by name from several tabs and the tests.
  QTabWidget* PageControl1 = nullptr;
  QWidget* GenerationTab = nullptr;
  QWidget* CharacterTab = nullptr;
  QWidget* SkillsTab = nullptr;
  QWidget* SpellsTab = nullptr;
  QWidget* IncantationsTab = nullptr;
  QWidget* WeaponTab = nullptr;
  QWidget* ArmourTab = nullptr;
  QWidget* BackgroundTab = nullptr;
  QWidget* PictureTab = nullptr;
  QWidget* PreviewTab = nullptr;
  QWidget* ModifyTab = nullptr;
  QWidget* PrintTab = nullptr;
  QWidget* SearchTab = nullptr;
  QWidget* OptionTab = nullptr;
  QWidget* AboutTab = nullptr;
  QWidget* ResourceTab = nullptr;
  QFrame* Panel1 = nullptr;
  ActiveButton* Generate = nullptr;
  ActiveButton* LoadButton = nullptr;
  ActiveButton* SaveButton = nullptr;
  ActiveButton* PrintButton = nullptr;
  ActiveButton* MultiGenButton = nullptr;
  ActiveButton* ClearLocksButton = nullptr;
  ActiveButton* BitBtn1 = nullptr;
  QPlainTextEdit* BackgroundMemo = nullptr;

  // Generation tab.
  ActiveRadioButton* RandomRadio = nullptr;
  ActiveRadioButton* ManualRadio = nullptr;
  ActiveRadioButton* PCRadio = nullptr;
  ActiveRadioButton* NPCRadio = nullptr;
  ActiveRadioButton* Edition1Radio = nullptr;
  ActiveRadioButton* Edition2Radio = nullptr;
  ActiveRadioButton* Edition3Radio = nullptr;
  ActiveRadioButton* SpellEdition1Radio = nullptr;
  ActiveRadioButton* SpellEdition2Radio = nullptr;
  ActiveCheckBox* SpellConvocationSB = nullptr;
  QComboBox* ComboBox94 = nullptr;
  ActiveButton* RNDPicButton = nullptr;
  PictureLabel* Image1 = nullptr;

  // Character tab.
  ActiveEdit* PlayerNameEdit = nullptr;
  QLabel* Label64 = nullptr;
  ActiveCheckBox* PlayerNameLock = nullptr;
  QListWidget* ListBox9 = nullptr;   // Birth/Family
  QListWidget* ListBox10 = nullptr;  // Education
  QListWidget* ListBox11 = nullptr;  // Appearance
  QListWidget* ListBox12 = nullptr;  // Medical
  QListWidget* ListBox13 = nullptr;  // Physical
  QListWidget* ListBox14 = nullptr;  // Personality
  QListWidget* ListBox15 = nullptr;  // Psyche
  QFrame* GuildPanel = nullptr;
  QLabel* GuildLabel = nullptr;
  QLabel* GuildText = nullptr;
  QLabel* GuildImage = nullptr;
  void PlayerNameEditChange();
  void PlayerNameLockClick();

  // Skills tab.
  QListWidget* ListBox1 = nullptr;  // Physical Skills
  QListWidget* ListBox2 = nullptr;  // Communication Skills
  QListWidget* ListBox3 = nullptr;  // Craft & Lore Skills
  QListWidget* ListBox4 = nullptr;  // Combat Skills
  QListWidget* ListBox5 = nullptr;  // Psionic Talents
  void ShowCombatSkills();

  // Spells tab.
  QListWidget* ListBox6 = nullptr;   // Spells
  QListWidget* ListBox45 = nullptr;  // Convocational Mastery Level
  QListWidget* ListBox46 = nullptr;  // Effective Knowledge Factor
  QListWidget* ListBox47 = nullptr;  // Shek-Pvar Data
  QLabel* ConvocationImage = nullptr;
  QLabel* Label258 = nullptr;  // spell effect
  void ListBox6Click();
  void SpellsTabShow();

  // Incantations tab.
  QListWidget* ListBox7 = nullptr;   // Incantations
  QListWidget* ListBox48 = nullptr;  // Priest Data
  QLabel* GodImage = nullptr;
  QLabel* Label266 = nullptr;  // incantation effect
  void ListBox7Click();
  void IncantationsTabShow();

  // Locks.
  QMenu* BirthPopup = nullptr;
  QMenu* EducationPopup = nullptr;
  QMenu* PersonalityPopup = nullptr;
  QAction* LockSelected1 = nullptr;  // Education
  QAction* ClearSelected1 = nullptr;
  QAction* LockSelected2 = nullptr;  // Birth/Family
  QAction* ClearSelected2 = nullptr;
  QAction* LockSelected3 = nullptr;  // Personality
  QAction* ClearSelected3 = nullptr;
  void LockSelected1Click();
  void LockSelected2Click();
  void LockSelected3Click();
  void ClearSelected1Click();
  void ClearSelected2Click();
  void ClearSelected3Click();
  void ClearLocksButtonClick();

  // Opening and saving characters.
  void LoadButtonClick();
  void SaveButtonClick();
  void LoadCharacterDialog();
  void SaveCharacterDialog();
  // The folder the file dialogs last chose a file in (the dialogs of this
  // platform do not change the process's current folder).
  QString LastDialogFolder;

 protected:
  void showEvent(QShowEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void InitialiseProgramData();
  void BuildPages();
  void BuildCommandBar();
  void BuildGenerationTab();
  void BuildCharacterTab();
  void BuildSkillsTab();
  void BuildSpellsTab();
  void BuildIncantationsTab();
  void BuildLocks();
  void ConnectFileButtons();
  void ShowStartPicture(const QImage& image);
  void SetTabShown(QWidget* page, bool shown);

  bool startupFailed_ = false;
  bool formShown_ = false;
};
