/*
 * Lays out the batch panel as one grid: the progress bar, the count "of" the amount, four rows of
 * caption/value pairs, the disk rows and a single button. It then updates that grid through a run.
 * Begin resets every value and shows the panel. Advance and Syncing update it during the run,
 * Refresh applies the timer's figures, and Finish sets the end state. The button only emits
 * multiDoClicked; the window treats that click as Cancel while the batch runs and as closing the
 * panel afterwards.
 */
#include "mainwindow/batch/ProgressPanels.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include "mainwindow/batch/BatchTexts.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"

namespace {
// Syncing compares the status text against this string, so it is set just once per run.
const QString kWritingToDisk = QStringLiteral("Writing files to disk");

QLabel* Value(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setMinimumWidth(90);
  return label;
}
}  // namespace

TBatchPanel::TBatchPanel(QWidget* parent) : TOverlayPanel(parent) {
  setObjectName("Panel2");
  auto* grid = new QGridLayout(this);
  progressBar = new QProgressBar(this);
  progressBar->setObjectName("ProgressBar1");
  progressBar->setMinimumWidth(360);
  grid->addWidget(progressBar, 0, 0, 1, 4);
  Processed = Value(this, "Processed");
  Amount = Value(this, "Amount");
  Processed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(Processed, 1, 0, 1, 2);
  grid->addWidget(new QLabel("of", this), 1, 2, Qt::AlignHCenter);
  grid->addWidget(Amount, 1, 3);
  // Each pair puts its caption in the given column and its value one column to the right. Rows 2
  // to 5 therefore hold two pairs each, in columns 0–1 and 2–3.
  auto pair = [&](int row, int column, const QString& caption, QLabel*& value, const char* name) {
    grid->addWidget(new QLabel(caption, this), row, column);
    value = Value(this, name);
    grid->addWidget(value, row, column + 1);
  };
  pair(2, 0, "Elapsed Time:", TimeLabel, "TimeLabel");
  pair(2, 2, "Started:", Startingtime, "Startingtime");
  pair(3, 0, "Total Time:", TotalLabel, "TotalLabel");
  pair(3, 2, "Time:", NowTime, "NowTime");
  pair(4, 0, "Finish Time:", ETALabel, "ETALabel");
  pair(4, 2, "Ending:", Endingtime, "Endingtime");
  pair(5, 0, "Characters/Sec:", CharsSec, "CharsSec");
  pair(5, 2, "Status:", status, "status");
  DiskfreeCaption = new QLabel("Diskfree:", this);
  grid->addWidget(DiskfreeCaption, 6, 0);
  DiskfreeLabel = Value(this, "DiskfreeLabel");
  grid->addWidget(DiskfreeLabel, 6, 1, 1, 3);
  DiskInfoLabel = Value(this, "DiskInfoLabel");
  grid->addWidget(DiskInfoLabel, 7, 0, 1, 4);
  MultiDoButton = new ActiveButton("Cancel", this);
  MultiDoButton->setObjectName("MultiDoButton");
  MultiDoButton->setAutoDefault(true);  // Return presses it, as Space does
  grid->addWidget(MultiDoButton, 8, 0, 1, 4, Qt::AlignHCenter);
  QFont bold = status->font();
  bold.setBold(true);
  status->setFont(bold);
  connect(MultiDoButton, &QPushButton::clicked, this, &TBatchPanel::multiDoClicked);
  SetEscapeButton(MultiDoButton);
}

void TBatchPanel::Begin(int64_t amount, bool saving, const QString& diskInfo, double startOfDay) {
  saving_ = saving;
  MultiDoButton->setText("Cancel");
  status->setText("Generating");
  SetLabelColor(status, QColor(218, 165, 32));  // a yellow that reads on the panel
  // The range runs from 0 to the amount, so Advance can set the character count directly as the
  // bar's value.
  progressBar->setRange(0, static_cast<int>(amount));
  progressBar->setValue(0);
  Processed->setText("0");
  Amount->setText(QString::number(amount));
  // When not saving, the free-space and drive rows are hidden for the whole run.
  for (QWidget* w : {static_cast<QWidget*>(DiskfreeCaption), static_cast<QWidget*>(DiskfreeLabel),
                     static_cast<QWidget*>(DiskInfoLabel)})
    w->setVisible(saving);
  DiskfreeLabel->clear();
  DiskInfoLabel->setText(diskInfo);
  TimeLabel->setText(FromCore(DurationText(0)));
  TotalLabel->clear();
  ETALabel->clear();
  Endingtime->clear();
  Startingtime->setText(FromCore(TimeOfDayText(startOfDay)));
  // The current time equals the start time until the first Refresh, one timer tick later.
  NowTime->setText(Startingtime->text());
  CharsSec->setText("0");
  Popup();
  MultiDoButton->setFocus();
}

void TBatchPanel::Advance(const TBatchStatus& s) {
  progressBar->setValue(static_cast<int>(s.Count));
  Processed->setText(QString::number(s.Count));
  // A negative free space is not shown; the label keeps the last figure it had.
  if (saving_ && s.FreeSpace >= 0) DiskfreeLabel->setText(FromCore(DiskFreeText(s.FreeSpace)));
}

void TBatchPanel::Syncing(const TBatchStatus& s) {
  // The window calls this repeatedly while the files are committed. Only the first call advances
  // the counts and sets the text; later calls return here.
  if (status->text() == kWritingToDisk) return;
  Advance(s);
  status->setText(kWritingToDisk);
}

void TBatchPanel::Refresh(const TBatchStatus& s, double startOfDay) {
  TimeLabel->setText(FromCore(DurationText(s.ElapsedSeconds)));
  TotalLabel->setText(FromCore(DurationText(s.TotalEstimateSeconds)));
  // When elapsed time passes the estimate, the difference is negative and DurationText shows
  // "00:00:00".
  ETALabel->setText(FromCore(DurationText(s.TotalEstimateSeconds - s.ElapsedSeconds)));
  NowTime->setText(FromCore(TimeOfDayText(startOfDay + s.ElapsedSeconds)));
  Endingtime->setText(FromCore(TimeOfDayText(startOfDay + s.TotalEstimateSeconds)));
  CharsSec->setText(FromCore(CharsSecText(s)));
}

void TBatchPanel::Finish(TBatchEnd end, const TBatchStatus& s, double startOfDay) {
  // During the run, Advance is drawn at most every 40 ms, so the last counts may not have been
  // shown yet; this call draws them.
  Advance(s);
  Refresh(s, startOfDay);
  switch (end) {
    case TBatchEnd::Completed:
      status->setText("Completed");
      SetLabelColor(status, QColor(0, 128, 0));
      break;
    case TBatchEnd::DiskFull:
      status->setText("Disk is full");
      SetLabelColor(status, QColor(255, 120, 0));
      break;
    case TBatchEnd::Cancelled:
    // A failed run shows the same text as a cancelled one; the window reports the error separately
    // in a message.
    case TBatchEnd::Failed:
      status->setText("Aborted");
      SetLabelColor(status, QColor(255, 0, 0));
      break;
  }
  // With the run over, a click on "OK" makes the window hide the panel and end the long operation.
  MultiDoButton->setText("OK");
  MultiDoButton->setFocus();
}
