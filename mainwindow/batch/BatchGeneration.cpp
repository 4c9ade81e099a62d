// Batch generation on the window: the dialog, the disk-space check, the
// run with its progress panel and timer, Cancel and the end of a run; and
// the long-operation pair the batch, the searches and printing share.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QStorageInfo>
#include <QTimer>

#include "files/AddonFile.h"
#include "files/AddonTemplate.h"
#include "mainwindow/batch/BatchDialog.h"
#include "mainwindow/batch/BatchTexts.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/batch/ProgressPanels.h"
#include "mainwindow/Rollback.h"
#include "mainwindow/Tveskgen.h"
#include "model/ConfigRecord.h"
#include "files/DiskSpace.h"
#include "model/TextUtils.h"
#include "model/Version.h"
#include "platform/EventPoll.h"
#include "platform/HotTracking.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"

namespace {
// The free space as the user interface reports it (scripted in tests), the
// allocation unit as the file system reports it for the batch folder.
// During the run the batch's writer threads ask for the free space, one
// at a time (the one naming the files): FreeDiskSpace must then touch no
// widget.
class TWindowDiskSpace : public TDiskSpace {
 public:
  explicit TWindowDiskSpace(TUserInterface& ui) : ui_(ui) {}
  int64_t FreeSpace(const std::string& folder) override {
    return ui_.FreeDiskSpace(QString::fromStdString(folder));
  }
  int64_t AllocationUnit(const std::string& folder) override { return AllocationUnitOf(folder); }
  // On a thread of its own, while the window goes on.
  bool Sync(const std::string& folder) override {
    return ui_.SyncFileSystem(QString::fromStdString(folder));
  }

 private:
  TUserInterface& ui_;
};

double SecondsSinceMidnight(const QDateTime& t) { return t.time().msecsSinceStartOfDay() / 1000.0; }
}  // namespace

void Tveskgen::BuildProgressPanels() {
  disk_ = std::make_unique<TWindowDiskSpace>(ui_);
  DialogForm = new TDialogForm(this);
  GenerationTimer = new QTimer(this);
  GenerationTimer->setObjectName("GenerationTimer");
  GenerationTimer->setInterval(1000);
  connect(GenerationTimer, &QTimer::timeout, this, [this] { GenerationTimerTimer(); });
}

TBatchPanel* Tveskgen::BatchPanel() {
  if (!batchPanel) {
    batchPanel = new TBatchPanel(centralWidget());
    connect(batchPanel, &TBatchPanel::multiDoClicked, this, [this] { MultiDoButtonClick(); });
  }
  return batchPanel;
}

void Tveskgen::BeginLongOperation() {
  // The window's own focus control: after a dialog (the print dialog, an
  // input box) the window may not be active again yet.
  focusBefore_ = focusWidget();
  state_.LongOperationRunning = true;
  DisableCommandButtons();
  DisablePages();
  // Clearing the locks mid-run would change what the run generates.
  clearLocksEnabled_ = ClearLocksButton->isEnabled();
  ClearLocksButton->setEnabled(false);
}

void Tveskgen::EndLongOperation() {
  state_.LongOperationRunning = false;
  EnableCommandButtons();
  EnablePages();
  ClearLocksButton->setEnabled(clearLocksEnabled_);
  // The disabled controls gave the focus away meanwhile.
  if (focusBefore_) FocusBack(focusBefore_);
  focusBefore_ = nullptr;
  if (closeRequested_) QTimer::singleShot(0, this, &QWidget::close);
}

void Tveskgen::closeEvent(QCloseEvent* e) {
  if (!state_.LongOperationRunning) {
    QMainWindow::closeEvent(e);
    return;
  }
  // The running loop stops at its next item; the window closes then.
  e->ignore();
  closeRequested_ = true;
  state_.CancelRequested = true;
  if (!batchRunning_ && batchPanel && batchPanel->isVisible()) MultiDoButtonClick();
}

void Tveskgen::MultiGenButtonClick() {
  RunGuarded(ui_, [this] { MultiGenerate(); });
}

void Tveskgen::MultiGenerate() {
  // The batch passes its characters through the current character and the
  // add-on table; both are put back when it ends, so the tabs, Save and the
  // lock menus go on working on the character that is shown.
  TCharacterRollback shown;
  const std::string addonName = SafeAddonName(Config.AddonName.str());
  ReadAddonFile(CorePath(ProgramPath("AddOn/") + FromCore(addonName)));
  DialogForm->SetSummary(BatchSummaryLines(Config.AddonName.str(), character_->PlayerNameLocked(),
                                           ToCore(character_->PlayerNameText()), LockRecord));
  if (ui_.ExecDialog(DialogForm) != QDialog::Accepted) return;
  const QString text = DialogForm->AmountText();
  if (text.isEmpty()) return;
  int64_t amount = 0;
  try {
    amount = TextToInt(ToCore(text));
  } catch (const std::exception&) {
    ui_.Message(MessageKind::Error, "Error in numeral !!! Try again!");
    return;
  }
  if (amount <= 0) return;

  const TGenerationSettings generation = generation_->Settings();
  TBatchSettings settings;
  settings.PlayerCharacter = generation.PlayerCharacter;
  settings.Edition = generation.Edition;
  settings.SpellEdition = generation.SpellEdition;
  settings.ConvocationalSB = generation.ConvocationalSB;
  settings.LockPlayerName = character_->PlayerNameLocked();
  settings.PlayerName = ToCore(character_->PlayerNameText());
  settings.AddonName = addonName;
  settings.SaveToDisk = DialogForm->SaveToDisk();
  // The files are written on threads of their own (two, or one on a
  // machine of fewer than three processors) while the next characters are
  // generated here.
  settings.WriterThread = true;
  QString folder = OptionFolderPath(Config.MultiPath.str());
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  settings.Folder = CorePath(folder);

  QString diskInfo;
  if (settings.SaveToDisk) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
      ui_.Message(MessageKind::Error, "Cannot create the batch folder \"" + folder + "\"");
      return;
    }
    const TDiskPlan plan = PlanBatchDisk(*disk_, settings.Folder, amount);
    switch (plan.Check) {
      case TDiskCheck::NoClusterSize:
        ui_.Message(MessageKind::Error, "Can't get clustersize, disk full!");
        return;
      case TDiskCheck::DiskFull:
        ui_.Message(MessageKind::Error, "Diskfull, can't generate!");
        return;
      case TDiskCheck::TooSmall:
        if (!ui_.Question("Will not fit on drive,\nProceed anyway by trying to adjust amount?"))
          return;
        amount = plan.FittingAmount;
        break;
      case TDiskCheck::Fits: break;
    }
    settings.CharacterSize = plan.CharacterSize;
    diskInfo = "Drive " + QStorageInfo(folder).rootPath() +
               " Cluster Size=" + QString::number(plan.Cluster);
  }
  settings.Amount = amount;

  BeginLongOperation();
  state_.CancelRequested = false;
  batchRunning_ = true;
  batchStartOfDay_ = SecondsSinceMidnight(ui_.Now());
  batch_ = TBatchStatus{};
  batch_.Amount = amount;
  BatchPanel()->Begin(amount, settings.SaveToDisk, diskInfo, batchStartOfDay_);
  setWindowTitle(FromCore(GeneratingCaption(0, amount)));
  GenerationTimer->start();
  // Pending events are looked for every few milliseconds (TEventPoll); the
  // progress bar and the count, whose repainting costs more than a
  // character, are redrawn a few times a second.
  QElapsedTimer drawn;
  drawn.start();
  TEventPoll events;
  const TBatchEnd end = RunBatch(
      settings, *disk_, batch_,
      [&](const TBatchStatus& s) {
        if (drawn.elapsed() >= 40) {
          BatchPanel()->Advance(s);
          drawn.restart();
        }
        events.Poll();
        return state_.CancelRequested;
      },
      // The files are committed to disk off the window's thread; the window
      // goes on painting (and its timer on counting) until that is done.
      [&](const TBatchStatus& s) {
        BatchPanel()->Syncing(s);
        events.Poll();
      });
  GenerationTimer->stop();
  batchRunning_ = false;
  // After the end the panel's button closes the run.
  state_.CancelRequested = true;
  BatchPanel()->Finish(end, batch_, batchStartOfDay_);
  setWindowTitle(FromCore(GeneratingCaption(batch_.Count, amount)));
  if (end == TBatchEnd::Failed)
    ui_.Message(MessageKind::Error,
                "The batch stopped after " + QString::number(batch_.Count) +
                    " characters:\n" + QString::fromStdString(batch_.Error));
  if (closeRequested_) MultiDoButtonClick();
}

void Tveskgen::MultiDoButtonClick() {
  if (batchRunning_) {
    state_.CancelRequested = true;  // the loop ends after the current character
    return;
  }
  BatchPanel()->hide();
  EndLongOperation();
  MultiGenButton->setFocus();
  setWindowTitle(QStringLiteral("Vesk Generator ") + QString::fromStdString(VersionText));
}

void Tveskgen::GenerationTimerTimer() {
  BatchPanel()->Refresh(batch_, batchStartOfDay_);
  setWindowTitle(FromCore(GeneratingCaption(batch_.Count, batch_.Amount)));
}
