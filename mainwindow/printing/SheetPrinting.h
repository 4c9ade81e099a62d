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
  // Prints every page of the current character on sink as copies jobs,
  // without the cover unless withCover; stops before the next job once the
  // cancel flag is set. Returns the jobs printed.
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
  void SetCancelVisible(bool visible);

 private:
  TPageContext& context_;
  THooks hooks_;
  std::unique_ptr<TSheetSet> sheets_;
  QtSheetPictures pictures_;
  TOverlayPanel* WorkingPanel = nullptr;
  QLabel* WorkingLabel = nullptr;
  QLabel* workingProgressLabel = nullptr;
  QPushButton* WorkingButton = nullptr;
};
