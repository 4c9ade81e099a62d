// What a tab page may ask of the main window: the window's shared state,
// the user interface and the operations that span tabs. Pages get this one
// narrow context; they never reach into the window or into another page.
#pragma once
#include <QCursor>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/UserInterface.h"
#include "sheets/PrintLog.h"

class TSheetPrinting;

// A path below the program folder ("AddOn/", "VeskGen.cfg", ...).
QString ProgramPath(const QString& relative = {});
// A folder of the options (SavePath, MultiPath: Windows-1252) as a path to
// use. The default folder of a program folder Windows-1252 cannot hold is
// stored with "?" in place of those letters: that text gives the default
// folder itself.
QString OptionFolderPath(const std::string& stored);

// The main window's state, living as long as the program.
struct TWindowState {
  bool FirstRun = false;
  bool CharacterShown = false;  // a character was generated or opened since start
  bool FileOpened = false;      // a character file was opened since start
  QString CommandLineFile;
  int CharacterRecordSize = 17352;
  QString CurrentFileFolder;  // with a trailing "/"; empty until a file is opened or saved
  QString CurrentFileName;
  QStringList SearchResults;
  TPrintLog PrintLog;  // each entry with its row (Print Log tab)
  bool CancelRequested = false;
  bool LongOperationRunning = false;  // batch, search or print-log printing
  double ZoomPercent = 100.0;
  // The cursors of the draggable pictures (over one, and while dragging),
  // drawn when first asked for.
  const QCursor& DragCursor22();
  const QCursor& DragCursor23();
  // The folder the file dialogs last chose a file in.
  QString LastDialogFolder;

 private:
  std::optional<QCursor> dragCursor22_;
  std::optional<QCursor> dragCursor23_;
};

// How opening a character file ended.
enum class TOpenResult { Opened, TooOld, Newer, Unreadable };

class TPageContext {
 public:
  virtual ~TPageContext() = default;
  virtual TUserInterface& UI() = 0;
  virtual TWindowState& State() = 0;
  // Shows the current character on every tab and makes the Character tab
  // current; RefreshCharacterDisplay redraws the tabs in place.
  virtual void PresentCharacter() = 0;
  virtual void RefreshCharacterDisplay() = 0;
  // The pair every long operation wraps itself in.
  virtual void DisableCommandButtons() = 0;
  virtual void EnableCommandButtons() = 0;
  virtual void DisablePages() = 0;
  virtual void EnablePages() = 0;
  // Opens a character file the way every source does (with its add-on rows
  // and background); on failure nothing changes.
  virtual TOpenResult OpenCharacterFile(const QString& fileName) = 0;
  // Opens a character file and, when it opened, shows it.
  virtual bool OpenAndPresent(const QString& fileName) = 0;
  // A value was locked: "Clear All Locks" becomes available.
  virtual void LockSet() = 0;
  // The sheets of the current character and their printing (with the
  // working panel of the long operations).
  virtual TSheetPrinting& SheetPrinting() = 0;
  // A long operation (a batch, a search, printing the print log) begins or
  // ends: meanwhile the command buttons, "Clear All Locks", the tabs and
  // dropped files are unavailable, and closing the window waits for it
  // (TLongOperation holds one).
  virtual void BeginLongOperation() = 0;
  virtual void EndLongOperation() = 0;
};
