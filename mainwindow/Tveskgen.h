// The main window of Veskgen: the shell around the tab pages. It holds the
// page control with one page object per tab, the command bar, start-up,
// dropped files and the operations that span tabs (presenting a character,
// opening and saving, the long-operation pair). Each page owns its widgets
// and handlers; the pages reach the window only through TPageContext.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "generation/Batch.h"
#include "mainwindow/TabPage.h"
#include "mainwindow/WindowContext.h"

class ActiveButton;
class BackgroundPage;
class CharacterPage;
class GenerationPage;
class ModifyPage;
class OptionsPage;
class PageControl;
class QFrame;
class QTimer;
class TBatchPanel;
class TDialogForm;
class TTabPage;
class TSheetPrinting;
struct TGenerationSettings;

class Tveskgen : public QMainWindow, public TPageContext {
  Q_OBJECT

 public:
  // Runs the form creation: configuration, add-on file, start picture, name
  // fragments and the fixed lists. When a needed data file is missing,
  // StartupFailed() is true afterwards and the program must end.
  explicit Tveskgen(TUserInterface& ui, QWidget* parent = nullptr);
  ~Tveskgen() override;

  bool StartupFailed() const { return startupFailed_; }
  void SetCommandLineFile(const QString& text) { state_.CommandLineFile = text; }
  // The file named on the command line as the system gave it (bytes, made
  // absolute), opened when the window is first shown. A path the window
  // cannot keep as text (bytes that are not UTF-8) is not opened: a message
  // names it then and says why.
  void SetCommandLineFile(const std::string& path);
  PageControl* Pages() const { return pageTabs; }
  // The page object of a tab, by its class, built.
  template <typename Page>
  Page* FindPage() {
    Page* page = findChild<Page*>();
    if (page) EnsurePageBuilt(page);
    return page;
  }

  // TPageContext.
  TUserInterface& UI() override { return ui_; }
  TWindowState& State() override { return state_; }
  void PresentCharacter() override;
  void RefreshCharacterDisplay() override;
  void DisableCommandButtons() override;
  void EnableCommandButtons() override;
  void DisablePages() override;
  void EnablePages() override;
  TOpenResult OpenCharacterFile(const QString& fileName) override;
  bool OpenAndPresent(const QString& fileName) override;
  void LockSet() override;
  void BeginLongOperation() override;
  void EndLongOperation() override;
  TSheetPrinting& SheetPrinting() override { return *printing_; }

  // Handlers of the shell and the command bar.
  void FormShow();
  void PageControl1Change(int index);
  // The user is leaving a page: the page may keep itself current.
  bool PageControl1Changing(int from, int to);
  // Asked before the user leaves the current page by its tab.
  bool CurrentPageLetsGo();
  // The one guard of the operations that replace or use the current
  // character: the current page settles its unapplied edits, or refuses
  // (false) and the operation does not run.
  bool CharacterOperationMayRun(TCharacterUse use);
  // A file dropped onto the window (the first of several).
  void FileIsDropped(const QStringList& files);
  void GenerateClick();
  void LoadButtonClick();
  void SaveButtonClick();
  void ClearLocksButtonClick();
  void PrintButtonClick();
  void BitBtn1Click();
  // Batch generation: the dialog, the run and its panel.
  void MultiGenButtonClick();
  void MultiGenerate();
  void MultiDoButtonClick();
  void GenerationTimerTimer();
  // The Search tab's Generate, after the page filled the lock record from
  // its choices: one character with the configured add-on file.
  void GenerateFromSearch();
  void LoadCharacterDialog();
  void SaveCharacterDialog();
  // The command bar at the bottom or the top of the window.
  void PlaceCommandBar(bool bottom);

 protected:
  void showEvent(QShowEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void InitialiseProgramData();
  void BuildPages();
  void BuildCommandBar();
  // Pages the shell itself reads at once are built with the window; the
  // others when they are first needed (shown, or asked for).
  enum class TBuild { Now, WhenNeeded };
  void AddPage(TTabPage* page, TBuild build = TBuild::WhenNeeded);
  // Builds a page on first need: its data filled and, when a character is
  // shown, the character presented, as if it had been built at start-up.
  void EnsurePageBuilt(TTabPage* page);
  void BuildProgressPanels();
  // Generates one character aside with the settings and the add-on file;
  // it becomes current only when reading the add-on file and generating
  // succeeded (an error is shown and false returned).
  bool GenerateNew(const TGenerationSettings& settings, const std::string& addonName);
  // Gives the focus back to the control that started an operation or,
  // when that can no longer take it, to the current page (never on to the
  // next control that happens to be enabled).
  void FocusBack(QWidget* origin);
  // Opens and shows a file once the guard let the operation run.
  bool OpenAndPresentGuarded(const QString& fileName);
  // Puts the tabs in the tab bar that the current state shows, with their
  // captions; a hidden current page gives way to the Character tab.
  void UpdateTabs();
  // Where the configured save folder is (with a trailing "/"), created
  // when it does not exist yet.
  QString SaveFolder();

  TUserInterface& ui_;
  TWindowState state_;
  std::string commandLineUnusable_;  // a command-line path that is not UTF-8
  bool startupFailed_ = false;
  bool formShown_ = false;

  std::unique_ptr<TSheetPrinting> printing_;
  PageControl* pageTabs = nullptr;
  std::vector<TTabPage*> pages_;
  GenerationPage* generation_ = nullptr;
  CharacterPage* character_ = nullptr;
  BackgroundPage* background_ = nullptr;
  ModifyPage* modify_ = nullptr;
  TTabPage* searchTab_ = nullptr;
  TTabPage* printTab_ = nullptr;
  OptionsPage* options_ = nullptr;
  TTabPage* aboutTab_ = nullptr;

  QFrame* commandBar = nullptr;
  ActiveButton* Generate = nullptr;
  ActiveButton* LoadButton = nullptr;
  ActiveButton* SaveButton = nullptr;
  ActiveButton* PrintButton = nullptr;
  ActiveButton* MultiGenButton = nullptr;
  ActiveButton* ClearLocksButton = nullptr;
  ActiveButton* donateButton = nullptr;

  // Long operations and batch generation. The batch panel is made when a
  // batch first starts.
  TBatchPanel* BatchPanel();
  TDialogForm* DialogForm = nullptr;
  TBatchPanel* batchPanel = nullptr;
  QTimer* GenerationTimer = nullptr;
  std::unique_ptr<TDiskSpace> disk_;  // free space through the user interface
  TBatchStatus batch_;
  double batchStartOfDay_ = 0;  // seconds since midnight at the start
  bool batchRunning_ = false;   // the batch loop runs
  bool clearLocksEnabled_ = false;  // "Clear All Locks" before the long operation
  QPointer<QWidget> focusBefore_;   // the control in use when it began
  bool closeRequested_ = false;     // the window closes when the operation ends
};
