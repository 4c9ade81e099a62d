// Printing for the main window: the sheet forms of the run, the page list
// of the current character, the working panel shown while a job runs, the
// Print button's command, and keeping the whole current character while the
// print log loads other characters to print them.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "mainwindow/WindowContext.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "sheets/QtSheetPictures.h"
#include "sheets/SheetPages.h"

class TOverlayPanel;
class QLabel;
class QPushButton;
class QWidget;

// The current character as the window holds it.
struct TKeptCharacter {
  TCharacterRecord Character;
  addontab AddonRows;
  QString FileFolder;
  QString FileName;
  QString Background;
};

// Holds a long operation (TPageContext::BeginLongOperation) from its start
// to its end, whatever ends it; the cancel flag starts cleared.
class TLongOperation {
 public:
  explicit TLongOperation(TPageContext& context);
  ~TLongOperation();
  TLongOperation(const TLongOperation&) = delete;
  TLongOperation& operator=(const TLongOperation&) = delete;

 private:
  TPageContext& context_;
};

class TSheetPrinting : public QObject, public TPrintProgress {
  Q_OBJECT

 public:
  // What printing reads of the pages that hold it.
  struct THooks {
    std::function<QString()> BackgroundText;
    std::function<void(const QString&)> SetBackgroundText;
    std::function<bool()> PlayerNameLocked;
    std::function<QString()> PlayerNameText;
  };
  TSheetPrinting(TPageContext& context, THooks hooks, QWidget* window);
  ~TSheetPrinting() override;

  // The sheet forms, built when first needed (not at start-up).
  TSheetSet& Sheets();
  // Fills the sheets of the current character and builds its page list.
  TSheetList Prepare();
  // The Print button: the print dialog with the page range of the current
  // character, then one job.
  void PrintCurrentCharacter();
  // Prints positions from..to of list as one job (the Print button, the
  // empty sheets), a long operation; Cancel shows where the job holds
  // several copies, and ends it after the copy it came in.
  void PrintRange(TPageSink& sink, const TSheetList& list, int from, int to, bool empty);
  // Prints every page of the current character on sink as copies jobs,
  // without the cover unless withCover. Once the cancel flag is set it
  // stops after the copy printing: before the next job, or between the
  // copies printed into a job. Returns the jobs printed whole.
  int PrintCharacter(TPageSink& sink, bool withCover, int copies);

  TKeptCharacter Keep() const;
  // Puts a kept character back: record, add-on rows, file and background.
  void Restore(const TKeptCharacter& kept);

  // The working panel (TPrintProgress), centred over the window while it
  // shows; its Cancel button sets the cancel flag, has the focus while the
  // panel shows and is hidden where there is nothing to cancel.
  void Begin(const std::string& what) override;
  void Page(const std::string& text) override;
  void End() override;
  bool Cancelled() override;
  void SetCancelVisible(bool visible);
  // While held, the end of a job leaves the panel up (TWorkingPanelHold).
  void HoldPanel(bool held);

 private:
  TPageContext& context_;
  THooks hooks_;
  std::unique_ptr<TSheetSet> sheets_;
  QtSheetPictures pictures_;
  TOverlayPanel* WorkingPanel = nullptr;
  QLabel* WorkingLabel = nullptr;
  QLabel* workingProgressLabel = nullptr;
  QPushButton* WorkingButton = nullptr;
  bool panelHeld_ = false;
};

// Keeps the working panel up, once a job has shown it, until the hold ends
// (a walk of the print log): between two jobs a click meant for Cancel
// finds Cancel where the user saw it, never what lies under the panel.
class TWorkingPanelHold {
 public:
  explicit TWorkingPanelHold(TSheetPrinting& printing) : printing_(printing) {
    printing_.HoldPanel(true);
  }
  ~TWorkingPanelHold() { printing_.HoldPanel(false); }
  TWorkingPanelHold(const TWorkingPanelHold&) = delete;
  TWorkingPanelHold& operator=(const TWorkingPanelHold&) = delete;

 private:
  TSheetPrinting& printing_;
};
