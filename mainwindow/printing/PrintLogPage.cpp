/*
 * Builds the Print Log tab: a list of logged characters, a Printing group with copies, print,
 * delete and option controls, and the Empty Character Sheet group. Printing hands the log to the
 * free function ::PrintFromLog along with a WindowLogHost. That host opens an entry's file as the
 * current character, prints it through TSheetPrinting, redraws the list and reports cancellation.
 * A TRestoreCharacter keeps the character shown before printing and puts it back when the block
 * ends. ShowLog rebuilds the rows from the log after each change, so list row i stands for log
 * entry i.
 */
#include "mainwindow/printing/PrintLogPage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "mainwindow/printing/EmptySheetGroup.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "model/ConfigRecord.h"
#include "platform/EditRules.h"
#include "platform/HotTracking.h"
#include "platform/KeyFilter.h"
#include "platform/QtMessageSink.h"

namespace {
// The walk's view of the window.
class WindowLogHost : public TPrintLogHost {
 public:
  WindowLogHost(TPageContext& context, TPageSink& sink, bool withCover,
                std::function<void()> changed)
      : context_(context), sink_(sink), withCover_(withCover), changed_(std::move(changed)) {}
  // Loads the entry's file as the current character; any result other than Opened counts as a
  // failure.
  bool Open(const std::string& path) override {
    return context_.OpenCharacterFile(QString::fromStdString(path)) == TOpenResult::Opened;
  }
  // Returns how many copies were finished, which is fewer than copies when Cancel was pressed.
  int Print(int copies) override {
    return context_.SheetPrinting().PrintCharacter(sink_, withCover_, copies);
  }
  void Changed() override { changed_(); }
  // Runs pending events, so the Cancel button can set CancelRequested while the log is printing.
  void ProcessEvents() override { QCoreApplication::processEvents(); }
  bool Cancelled() override { return context_.State().CancelRequested; }

 private:
  TPageContext& context_;
  TPageSink& sink_;
  bool withCover_;
  std::function<void()> changed_;
};

// Puts the kept character back however the printing ends.
class TRestoreCharacter {
 public:
  // The snapshot is taken here, before any entry is opened.
  explicit TRestoreCharacter(TSheetPrinting& printing)
      : printing_(printing), kept_(printing.Keep()) {}
  // Runs on every way out of the enclosing scope, so the window gets its own character back after
  // printing.
  ~TRestoreCharacter() { printing_.Restore(kept_); }
  TRestoreCharacter(const TRestoreCharacter&) = delete;
  TRestoreCharacter& operator=(const TRestoreCharacter&) = delete;

 private:
  TSheetPrinting& printing_;
  TKeptCharacter kept_;
};
}  // namespace

PrintLogPage::PrintLogPage(TPageContext& context,
                           std::function<std::pair<bool, int>()> generationChoice,
                           QWidget* parent)
    : TTabPage(context, "PrintTab", "Print Log", TPageShown::Always, parent),
      generationChoice_(std::move(generationChoice)) {}

void PrintLogPage::Build() {
  auto* layout = new QHBoxLayout(this);
  // Tight enough for the smallest window to show the groups whole.
  layout->setContentsMargins(9, 4, 9, 4);
  PrintList = new QListWidget(this);
  PrintList->setObjectName("PrintList");
  PrintList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PrintList->setToolTip("Double-Click to View Character");
  layout->addWidget(PrintList, 1);

  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  auto* printing = new QGroupBox("Printing", this);
  auto* grid = new QGridLayout(printing);
  grid->setVerticalSpacing(3);
  auto* copiesCaption = new QLabel("Nr. of copies", printing);
  copiesCaption->setObjectName("Label29");
  PrintNumEdit = new ActiveEdit(printing);
  PrintNumEdit->setObjectName("PrintNumEdit");
  PrintNumEdit->setText("1");
  // Only digits, typed or pasted (Backspace and the editing keys still work).
  SetKeyRule(PrintNumEdit, TKeyRule::Digits);
  LightCaptionOnHover(PrintNumEdit, copiesCaption);
  grid->addWidget(copiesCaption, 0, 0);
  grid->addWidget(PrintNumEdit, 0, 1);
  grid->addWidget(new QLabel("Characters in Log:", printing), 1, 0);
  PrintCountLabel = new QLabel("0", printing);
  PrintCountLabel->setObjectName("PrintCountLabel");
  grid->addWidget(PrintCountLabel, 1, 1);
  auto button = [&](ActiveButton*& member, const char* name, const QString& caption, int row) {
    member = new ActiveButton(caption, printing);
    member->setObjectName(name);
    grid->addWidget(member, row, 0, 1, 2);
  };
  button(PrintSelectedButton, "PrintSelectedButton", "Print Selected", 2);
  button(PrintAllButton, "PrintAllButton", "Print All", 3);
  button(DeletePrintButton, "DeletePrintButton", "Delete Selected from Log", 4);
  button(DeletePrintAllButton, "DeletePrintAllButton", "Delete All from Log", 5);
  DeletePrintCheck = new ActiveCheckBox("Delete from log when printed", printing);
  DeletePrintCheck->setObjectName("DeletePrintCheck");
  DeletePrintCheck->setChecked(true);
  grid->addWidget(DeletePrintCheck, 6, 0, 1, 2);
  PrintCoversCheck = new ActiveCheckBox("Print Cover Page", printing);
  PrintCoversCheck->setObjectName("PrintCoversCheck");
  PrintCoversCheck->setChecked(true);
  grid->addWidget(PrintCoversCheck, 7, 0, 1, 2);
  side->addWidget(printing);

  auto* empty = new QGroupBox("Empty Character Sheet", this);
  auto* emptyLayout = new QVBoxLayout(empty);
  emptyLayout->addWidget(new EmptySheetGroup(context, generationChoice_, empty));
  PrintLogInfoLabel = new QLabel(empty);
  PrintLogInfoLabel->setObjectName("PrintLogInfoLabel");
  emptyLayout->addWidget(PrintLogInfoLabel);
  side->addWidget(empty);
  side->addStretch(1);

  connect(PrintSelectedButton, &QPushButton::clicked, this, [this] { PrintSelectedButtonClick(); });
  connect(PrintAllButton, &QPushButton::clicked, this, [this] { PrintAllButtonClick(); });
  connect(DeletePrintButton, &QPushButton::clicked, this, [this] { DeletePrintButtonClick(); });
  connect(DeletePrintAllButton, &QPushButton::clicked, this,
          [this] { DeletePrintAllButtonClick(); });
  connect(PrintList, &QListWidget::itemDoubleClicked, this, [this] { PrintListDblClick(); });
  // Return in the list opens the selected entry as a double-click does.
  new ReturnKeyFilter(PrintList, [this] { PrintListDblClick(); });
  ShowLog();
}

void PrintLogPage::PrintTabShow() {
  // The cover check is reset from the configuration each time the tab is shown, overriding the
  // last tick.
  PrintCoversCheck->setChecked(Config.PrintCoverSingle != 0);
  const auto [playerCharacter, edition] = generationChoice_();
  QString info = QString("Character Type:") + (playerCharacter ? " PC" : " NPC") + "\n" +
                 "Print Edition:";
  // An edition other than 1 or 2 leaves the text ending at "Print Edition:".
  if (edition == 1) info += " 1st Edition";
  if (edition == 2) info += " 2nd Edition";
  PrintLogInfoLabel->setText(info + "\n\nChange on the Generation Tab.");
  ShowLog();
}

void PrintLogPage::ShowLog() {
  const TPrintLog& log = context.State().PrintLog;
  PrintList->clear();
  for (const TPrintLogEntry& e : log.Entries()) {
    // Tabs in a row are widened to four spaces for the list, and unreadable entries are shown
    // grey.
    auto* item = new QListWidgetItem(FromCore(e.Row).replace('\t', "    "), PrintList);
    if (!e.Readable) item->setForeground(Qt::gray);
  }
  PrintCountLabel->setText(QString::number(log.Count()));
}

void PrintLogPage::PrintSelectedButtonClick() { PrintFromLog(true); }

void PrintLogPage::PrintAllButtonClick() { PrintFromLog(false); }

void PrintLogPage::PrintFromLog(bool selectedOnly) {
  TUserInterface& ui = context.UI();
  RunGuarded(ui, [&] {
    bool ok = false;
    // toInt fails on empty text and on numbers beyond the int range, which digit-only typing still
    // allows; both give the error below.
    const int copies = PrintNumEdit->text().toInt(&ok);
    if (!ok) {
      ui.Message(MessageKind::Error,
                 "'" + PrintNumEdit->text() + "' is not a valid integer value.");
      return;
    }
    // No copies would take entries out of the log without printing them.
    if (copies < 1) {
      ui.Message(MessageKind::Information, "Nothing is printed with 0 copies.");
      return;
    }
    TPrintLog& log = context.State().PrintLog;
    std::vector<bool> selected;
    if (selectedOnly) {
      for (int i = 0; i < PrintList->count(); ++i)
        selected.push_back(PrintList->item(i)->isSelected());
      // Nothing is selected: return without a dialog. Each flag matches one list row, and so one
      // log entry, in order.
      if (std::find(selected.begin(), selected.end(), true) == selected.end()) return;
    } else if (log.Count() == 0) {
      return;
    }
    // from and to are not read after the dialog, since each character prints its own pages.
    int from = 0, to = 0;
    const std::unique_ptr<TPageSink> sink = ui.PrintDialog(0, 0, from, to);
    if (!sink) return;
    {
      // Locals are destroyed in reverse order: the panel hold is released first, then the
      // character is restored, and the long operation, which cleared CancelRequested when it
      // began, ends last.
      const TLongOperation running(context);
      const TRestoreCharacter restore(context.SheetPrinting());
      const TWorkingPanelHold panel(context.SheetPrinting());
      WindowLogHost host(context, *sink, PrintCoversCheck->isChecked(), [this] { ShowLog(); });
      ::PrintFromLog(log, selected, DeletePrintCheck->isChecked(), copies, host);
    }
    // Each opened entry replaced the current character before the restore, so the shown character
    // is redrawn.
    ShowLog();
    if (context.State().CharacterShown) context.RefreshCharacterDisplay();
  });
  // Also runs after the early returns inside the guarded work, so the list and the count match the
  // log.
  ShowLog();
}

void PrintLogPage::DeletePrintButtonClick() {
  TPrintLog& log = context.State().PrintLog;
  // Walks from the end so that removing an entry does not shift the indexes of selected rows still
  // to be visited.
  for (int i = PrintList->count() - 1; i >= 0; --i)
    if (PrintList->item(i)->isSelected()) log.RemoveAt(static_cast<std::size_t>(i));
  ShowLog();
}

void PrintLogPage::DeletePrintAllButtonClick() {
  context.State().PrintLog.Clear();
  ShowLog();
}

void PrintLogPage::PrintListDblClick() {
  const QList<QListWidgetItem*> selected = PrintList->selectedItems();
  int last = -1;
  // The last selected row in list order is opened, not necessarily the one that was clicked.
  for (int i = 0; i < PrintList->count(); ++i)
    if (PrintList->item(i)->isSelected()) last = i;
  if (selected.isEmpty() || last < 0) return;
  const TPrintLog& log = context.State().PrintLog;
  // Skips the open when the list has more rows than the log has entries.
  if (static_cast<std::size_t>(last) >= log.Count()) return;
  context.OpenAndPresent(QString::fromStdString(log.At(static_cast<std::size_t>(last)).Path));
}
