// The editor's window: the File menu, one page per rule kind and the status
// bar with the current file; the settings file with the window placement and
// the insert menus of the formula edits.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <string>

#include "ruleforgefiles/AddonPages.h"

class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class TArmourPage;
class TIncantationPage;
class TIniFile;
class TInsertMenu;
class TSkillPage;
class TSpellPage;
class TUserInterface;
class TWeaponPage;

// A window placement, moved onto a screen of the given size: each test sees
// the results of the ones before; the minimum size applies first (a screen
// smaller than it leaves the window at the minimum, from the screen's corner).
struct TPlacement {
  int left = 0, top = 0, width = 800, height = 600;
};
TPlacement ClampPlacement(TPlacement p, int screenWidth, int screenHeight);
inline constexpr int kMinimumWidth = 800;
inline constexpr int kMinimumHeight = 400;
// A settings file larger than this is none this program wrote: it is
// neither read nor written over.
inline constexpr long long kMaxSettingsFileSize = 1 << 20;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // FormCreate: lists, title, the add-on folder and the settings.
  explicit TForm1(TUserInterface& ui, QWidget* parent = nullptr);
  ~TForm1() override;

  // FormShow: every editor reset, then the file named first on the command
  // line (arguments without the program) is read.
  void FormShow(const QStringList& arguments);
  // Stores the window settings (run when the window closes).
  void SaveWindowSettings();

  void ClearAllFields();
  void ClearAllLists();
  // Reads the file into the pages; false when it could not be read (the
  // pages then stay as they were). A missing file changes nothing.
  bool LoadAddonFile(const std::string& path);
  // Writes the pages; false (after an error box) when it failed.
  bool SaveAddonFile(const std::string& path);

  // File menu.
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Exit1Click();

  const std::string& CurrentAddonFile() const { return currentAddonFile_; }
  const std::string& IniFileName() const { return iniFileName_; }
  std::string AddonFolder() const;
  // The status bar's text: a blank and the current file.
  QString StatusText() const;
  TAddonPages& Pages() { return pages_; }
  QTabWidget* PageControl() const { return pageControl_; }
  TSkillPage* SkillPage(int group) const { return skillPages_[group]; }
  TWeaponPage* WeaponPage() const { return weaponPage_; }
  TArmourPage* ArmourPage() const { return armourPage_; }
  TSpellPage* SpellPage() const { return spellPage_; }
  TIncantationPage* IncantationPage() const { return incantationPage_; }
  TInsertMenu* SpellInsertMenu() const { return spellInsertMenu_; }
  TInsertMenu* IncantationInsertMenu() const { return incantationInsertMenu_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* e) override;

 private:
  void LoadSettings();
  // The start of a message about kept, the copy a failed save kept of the
  // missing settings file ("" when there is none).
  std::string KeptSettingsText(const std::string& kept) const;
  // The end of such a message: how to start from the default settings
  // ("instead", "from now on"), whatever copies lie beside the settings
  // file.
  std::string DefaultsWay(const char* when) const;
  // The settings read from kept saved as the settings file, and the user
  // told.
  void SaveRestoredSettings(const TIniFile& ini, const std::string& kept);
  // Sets the window's outer placement to placement_ around the frame known.
  void ApplyPlacement();
  QSize FrameExtra() const;
  void RefreshPages();
  void ShowCurrentFile();
  // The save steps after the dialog of Save As (and of Save without a file).
  void SaveChosenPath(QString path);
  bool Overwrite(const std::string& path);

  TUserInterface& ui_;
  TAddonPages pages_;
  std::string currentAddonFile_;
  std::string iniFileName_;
  int skippedRows_ = 0;
  TPlacement placement_;
  bool placementPending_ = true;
  QSize appliedFrame_{0, 0};
  bool settingsIgnored_ = false;
  TInsertMenu* spellInsertMenu_;
  TInsertMenu* incantationInsertMenu_;
  QTabWidget* pageControl_;
  QStatusBar* statusBar_;
  QLabel* statusText_;
  TSkillPage* skillPages_[kSkillGroupCount];
  TWeaponPage* weaponPage_;
  TArmourPage* armourPage_;
  TSpellPage* spellPage_;
  TIncantationPage* incantationPage_;
};
