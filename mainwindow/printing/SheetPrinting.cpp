/*
 * Holds the shared sheet set and the working panel shown while sheets print. Prepare fills a
 * TSheetContext from the current character, the hooks, the file names and the clock, then builds
 * the page list. PrintRange and PrintCharacter hand the set, the list and this object to
 * PrintSheets; Begin, Page, End and Cancelled update the panel and report the Cancel button.
 * TLongOperation brackets a print and clears CancelRequested, which Cancel sets. Keep and Restore
 * save and put back the current character around log printing, and HoldPanel keeps the panel up
 * across several prints.
 */
#include "mainwindow/printing/SheetPrinting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/ConfigRecord.h"
#include "model/DateTime.h"
#include "platform/OverlayPanel.h"
#include "platform/QtMessageSink.h"

TLongOperation::TLongOperation(TPageContext& context) : context_(context) {
  context_.BeginLongOperation();
  // Cleared at the start so that a Cancel pressed during an earlier print does not stop this one.
  context_.State().CancelRequested = false;
}

TLongOperation::~TLongOperation() { context_.EndLongOperation(); }

TSheetPrinting::TSheetPrinting(TPageContext& context, THooks hooks, QWidget* window)
    : QObject(window),
      context_(context),
      hooks_(std::move(hooks)) {
  WorkingPanel = new TOverlayPanel(window);
  WorkingPanel->setObjectName("WorkingPanel");
  WorkingPanel->setFrameShape(QFrame::Box);
  WorkingPanel->setMinimumWidth(260);
  auto* layout = new QVBoxLayout(WorkingPanel);
  WorkingLabel = new QLabel(WorkingPanel);
  WorkingLabel->setObjectName("WorkingLabel");
  workingProgressLabel = new QLabel(WorkingPanel);
  workingProgressLabel->setObjectName("WorkingLabel2");
  WorkingButton = new QPushButton("Cancel", WorkingPanel);
  WorkingButton->setObjectName("WorkingButton");
  WorkingButton->setAutoDefault(true);  // Return presses it, as Space does
  for (QWidget* w :
       {static_cast<QWidget*>(WorkingLabel), static_cast<QWidget*>(workingProgressLabel),
        static_cast<QWidget*>(WorkingButton)})
    layout->addWidget(w, 0, Qt::AlignHCenter);
  connect(WorkingButton, &QPushButton::clicked, this,
          [this] { context_.State().CancelRequested = true; });
  // Escape on the panel presses Cancel as well.
  WorkingPanel->SetEscapeButton(WorkingButton);
}

TSheetPrinting::~TSheetPrinting() = default;

TSheetSet& TSheetPrinting::Sheets() {
  // Created on first use; every caller shares this one set.
  if (!sheets_) sheets_ = std::make_unique<TSheetSet>();
  return *sheets_;
}

TSheetList TSheetPrinting::Prepare() {
  TSheetContext ctx{CurrentCharacter, pictures_};
  ctx.PlayerNameLock = hooks_.PlayerNameLocked();
  ctx.PlayerNameEdit = ToCore(hooks_.PlayerNameText());
  ctx.Background = ToCore(hooks_.BackgroundText());
  ctx.FileFolder = context_.State().CurrentFileFolder.toStdString();
  ctx.FileName = context_.State().CurrentFileName.toStdString();
  const QDateTime now = context_.UI().Now();
  const QDate d = now.date();
  const QTime t = now.time();
  ctx.Now = EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
  // The cover choice comes from the configuration, not from the Print Log tab's check box.
  ctx.PrintCover = Config.PrintCoverSingle != 0;
  return PrepareSheets(Sheets(), ctx);
}

void TSheetPrinting::PrintCurrentCharacter() {
  TUserInterface& ui = context_.UI();
  if (!context_.State().CharacterShown) {
    ui.Message(MessageKind::Information, "No charater created!");
    return;
  }
  SetCancelVisible(false);
  RunGuarded(ui, [this, &ui] {
    const TSheetList list = Prepare();
    const int count = static_cast<int>(list.Pages.size());
    // The dialog starts with every page; it may narrow from and to.
    int from = 1, to = count;
    const std::unique_ptr<TPageSink> sink = ui.PrintDialog(1, count, from, to);
    if (sink) PrintRange(*sink, list, from, to, false);
  });
  SetCancelVisible(true);
}

void TSheetPrinting::PrintRange(TPageSink& sink, const TSheetList& list, int from, int to,
                                bool empty) {
  // One copy has nothing to cancel; copies printed into the job stop
  // between them.
  SetCancelVisible(sink.Copies() > 1);
  const TLongOperation running(context_);
  PrintSheets(sink, Sheets(), CurrentCharacter, list, from, to, empty, this);
}

int TSheetPrinting::PrintCharacter(TPageSink& sink, bool withCover, int copies) {
  const TSheetList list = Prepare();
  // With covers off and sheet 1 as the first page, printing starts at position 2. For example,
  // pages {1, 3, 4} print positions 2 to 3.
  const int first = !withCover && !list.Pages.empty() && list.Pages.front() == 1 ? 2 : 1;
  const int last = static_cast<int>(list.Pages.size());
  // Cancel (pressed while a copy prints) stops after that copy: each copy
  // is a job of its own, a file of its own when printing to file, and a job
  // ends between the copies the program prints into it.
  int printed = 0;
  // Stops at the first copy for which PrintSheets returns false, or once CancelRequested is set;
  // each copy is passed its number out of copies.
  while (printed < copies && !context_.State().CancelRequested &&
         PrintSheets(sink, Sheets(), CurrentCharacter, list, first, last, false, this,
                     {printed + 1, copies}))
    ++printed;
  return printed;
}

TKeptCharacter TSheetPrinting::Keep() const {
  return {CurrentCharacter, AddonRows, context_.State().CurrentFileFolder,
          context_.State().CurrentFileName, hooks_.BackgroundText()};
}

void TSheetPrinting::Restore(const TKeptCharacter& kept) {
  CurrentCharacter = kept.Character;
  AddonRows = kept.AddonRows;
  context_.State().CurrentFileFolder = kept.FileFolder;
  context_.State().CurrentFileName = kept.FileName;
  hooks_.SetBackgroundText(kept.Background);
}

void TSheetPrinting::Begin(const std::string& what) {
  WorkingLabel->setText(FromCore(what));
  WorkingPanel->Popup();
  // Focus goes to Cancel only when it is shown, so that Return reaches it.
  if (WorkingButton->isVisibleTo(WorkingPanel)) WorkingButton->setFocus();
  // Lets the panel paint before the printing work continues.
  QCoreApplication::processEvents();
}

void TSheetPrinting::Page(const std::string& text) {
  workingProgressLabel->setText(FromCore(text));
  QCoreApplication::processEvents();
}

void TSheetPrinting::End() {
  // While the panel is held it stays up between prints, and HoldPanel(false) hides it.
  if (!panelHeld_) WorkingPanel->hide();
}

bool TSheetPrinting::Cancelled() { return context_.State().CancelRequested; }

void TSheetPrinting::HoldPanel(bool held) {
  panelHeld_ = held;
  if (!held) WorkingPanel->hide();
}

void TSheetPrinting::SetCancelVisible(bool visible) { WorkingButton->setVisible(visible); }
