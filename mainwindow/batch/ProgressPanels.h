// The batch panel (Panel2) with the statistics of a batch, centred over the
// window's client area while shown and kept there as the window resizes.
#pragma once
#include "generation/Batch.h"
#include "platform/OverlayPanel.h"

class ActiveButton;
class QLabel;
class QProgressBar;

class TBatchPanel : public TOverlayPanel {
  Q_OBJECT

 public:
  explicit TBatchPanel(QWidget* parent);
  // A run starts: the counts, "Generating", the start time; the disk labels
  // only when saving.
  void Begin(int64_t amount, bool saving, const QString& diskInfo, double startOfDay);
  // During the run, a few times a second: the progress bar, the count of
  // characters made (those the writers have named so far) and the free
  // space last measured.
  void Advance(const TBatchStatus& status);
  // The run's files are being committed to disk: the status says so.
  void Syncing(const TBatchStatus& status);
  // The timer's refresh: durations, times of day and the rate.
  void Refresh(const TBatchStatus& status, double startOfDay);
  // The run ended: the status in its colour, the final statistics, "OK".
  void Finish(TBatchEnd end, const TBatchStatus& status, double startOfDay);

 signals:
  void multiDoClicked();

 private:
  QProgressBar* progressBar = nullptr;
  QLabel* Processed = nullptr;
  QLabel* Amount = nullptr;
  QLabel* TimeLabel = nullptr;
  QLabel* TotalLabel = nullptr;
  QLabel* ETALabel = nullptr;
  QLabel* Startingtime = nullptr;
  QLabel* NowTime = nullptr;
  QLabel* Endingtime = nullptr;
  QLabel* CharsSec = nullptr;
  QLabel* status = nullptr;
  QLabel* DiskfreeCaption = nullptr;
  QLabel* DiskfreeLabel = nullptr;
  QLabel* DiskInfoLabel = nullptr;
  ActiveButton* MultiDoButton = nullptr;
  bool saving_ = false;
};
