// The base of every tab page of the main window. A page owns its widgets
// (created in Build, named with setObjectName) and its handlers; the window
// shell holds the pages and calls them through this interface.
#pragma once
#include <QString>
#include <QWidget>

#include "mainwindow/WindowContext.h"

struct TCharacterRecord;

// When a page's tab is in the tab bar.
enum class TPageShown { Always, WithCharacter, Never };

// What an operation of the window does with the current character: put
// another in its place (Generate, opening a file), or read it (saving,
// exporting, printing).
enum class TCharacterUse { Replaces, Uses };

class TTabPage : public QWidget {
  Q_OBJECT

 public:
  TTabPage(TPageContext& context, const char* name, const QString& caption, TPageShown shown,
           QWidget* parent = nullptr);
  // Creates the page's widgets and connects its handlers; the window runs
  // it once, through EnsureBuilt, when the page is first needed.
  virtual void Build() {}
  // Runs once right after Build, with the program's data loaded: fills what
  // those data decide (fixed lists, the options read from the file).
  virtual void Ready() {}
  // Builds the page unless it is built. The page counts as built only when
  // Build finished: an exception from it leaves the page unbuilt and empty.
  void EnsureBuilt();
  bool IsBuilt() const { return built_; }
  // The page's show handler: runs each time the page becomes current.
  virtual void Show() {}
  // The user is leaving the page for another tab; false keeps the page.
  virtual bool Leaving() { return true; }
  // An operation is about to replace or use the current character while the
  // page is current: the page settles what it holds that is not in the
  // character yet; false stops the operation and everything stays.
  virtual bool BeforeCharacterOperation(TCharacterUse) { return true; }
  // Shows the current character (only called while one exists).
  virtual void Present(const TCharacterRecord&) {}
  // What presenting does for a page not built yet: the part of Present that
  // reaches beyond the page's own widgets (state others read, errors the
  // user is told of with each character).
  virtual void PresentUnbuilt(const TCharacterRecord&) {}
  // True when a new character keeps this page current instead of
  // switching to the Character tab.
  virtual bool StaysOnNewCharacter() const { return false; }
  // True for a page designed to scroll a part of itself (a scroll area
  // taking what the page does not show at once): in a window smaller than
  // designed that part scrolls further, where a page laid out in one piece
  // keeps its designed size and scrolls as a whole.
  virtual bool ScrollsItself() const { return false; }
  // Whether the tab is in the tab bar; character is null before the first.
  virtual bool VisibleFor(const TCharacterRecord* character) const;
  virtual QString Caption(const TCharacterRecord* character) const;

 protected:
  TPageContext& context;

 private:
  QString caption_;
  TPageShown shown_;
  bool built_ = false;
};
