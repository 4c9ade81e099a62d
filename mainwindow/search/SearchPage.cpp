/*
 * Builds and drives the Search tab: four combos and an occupation list give the criteria, two
 * buttons run an attribute search or a name search over the configured folders, and the found
 * files fill a wrapping list of several columns. Build creates the widgets and ties each button,
 * double-click and Return key to its handler, and SearchTabShow fills the start values on the
 * first show. Both searches go through RunSearch, which clears the shared
 * TWindowState::SearchResults, shows the working panel, lets the walk poll events and read the
 * cancel flag, then copies the found paths into SearchResults and the list. Opening, adding to the
 * print log and deleting all index SearchResults by the list's selected rows, so the list and
 * SearchResults must keep the same order and length.
 */
#include "mainwindow/search/SearchPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "files/CharacterSearch.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "mainwindow/search/SearchRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Cp1252.h"
#include "model/TextUtils.h"
#include "rules/MindTables.h"
#include "rules/OccupationLists.h"
#include "rules/OccupationTables.h"
#include "platform/EditRules.h"
#include "platform/EventPoll.h"
#include "platform/HotTracking.h"
#include "platform/KeyFilter.h"
#include "platform/QtMessageSink.h"

namespace {
// One QString per text, in the same order; an empty vector gives an empty list.
QStringList Items(const std::vector<std::string>& texts) {
  QStringList items;
  for (const std::string& t : texts) items << FromCore(t);
  return items;
}

// An option's folder as a file-system path.
std::string FolderOption(const std::string& configured) {
  return CorePath(OptionFolderPath(configured));
}

// How often the counts are redrawn during a search, in milliseconds.
constexpr qint64 kProgressInterval = 40;

// Hides the working panel however a search ends.
struct PanelGuard {
  // Held by reference, so End reaches the same panel that Begin showed, even when the walk throws.
  TSheetPrinting& panel;
  ~PanelGuard() { panel.End(); }
};
}  // namespace

// No widgets are made here; every widget member stays null until Build runs.
SearchPage::SearchPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "SearchTab", "Search", TPageShown::Always, parent) {}

void SearchPage::Build() {
  // The choices at the left and the results beside them; the five buttons
  // in one row at the foot, the delete button at the right edge.
  auto* page = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  page->addLayout(row, 1);
  auto* choices = new QGridLayout;
  row->addLayout(choices, 0);
  // Puts the caption in column 0 and the combo in column 1 of grid row line, and stores the new
  // combo through the member reference, so each named member is set by its call.
  auto combo = [&](ActiveComboBox*& member, const char* name, const QString& caption, int line) {
    auto* label = new QLabel(caption, this);
    member = new ActiveComboBox(this);
    member->setObjectName(name);
    member->setMinimumWidth(230);
    choices->addWidget(label, line, 0);
    choices->addWidget(member, line, 1);
    LightCaptionOnHover(member, label);
  };
  combo(SearchRaceCombo, "SearchRaceCombo", "Race", 0);
  combo(SearchSexCombo, "SearchSexCombo", "Sex", 1);
  combo(SearchCultureCombo, "SearchCultureCombo", "Culture", 2);
  combo(SearchDeityCombo, "SearchDeityCombo", "Deity", 3);
  choices->addWidget(new QLabel("Occupation", this), 4, 0, Qt::AlignTop);
  SearchOccupationList = new QListWidget(this);
  SearchOccupationList->setObjectName("SearchOccupationList");
  SearchOccupationList->setToolTip("Double-Click to Search");
  choices->addWidget(SearchOccupationList, 4, 1);
  // Only the occupation row stretches, so the list takes the spare height and the combos keep
  // theirs.
  choices->setRowStretch(4, 1);

  auto* buttons = new QHBoxLayout;
  page->addLayout(buttons);
  // Adds the new button to the foot row in call order and stores it through the member reference.
  auto button = [&](ActiveButton*& member, const char* name, const QString& caption) {
    member = new ActiveButton(caption, this);
    member->setObjectName(name);
    buttons->addWidget(member);
  };
  button(PerformButton, "PerformButton", "Search");
  button(GenerateSearchButton, "GenerateSearchButton", "Generate");
  button(SearchNameButton, "SearchNameButton", "Name Search");
  button(AddToPrintButton, "AddToPrintButton", "Add To Print Log");
  buttons->addStretch(1);
  button(DeleteSearchButton, "DeleteSearchButton", "Delete Sel. Char.(s) From Disk");

  auto* results = new QVBoxLayout;
  row->addLayout(results, 1);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel("Characters Matching Search Criteria:", this));
  SearchNum = new QLabel("0", this);
  SearchNum->setObjectName("SearchNum");
  count->addWidget(SearchNum);
  count->addStretch(1);
  PrintLogAmountLabel = new QLabel(this);
  PrintLogAmountLabel->setObjectName("PrintLogAmountLabel");
  count->addWidget(PrintLogAmountLabel);
  results->addLayout(count);
  resultList = new QListWidget(this);
  resultList->setObjectName("ListBox8");
  resultList->setToolTip("Double-Click to View Character");
  // Several rows can be selected at once, for Delete and Add To Print Log; a double-click opens
  // only one of them.
  resultList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Top-to-bottom flow with wrapping fills one column and then the next; the column width comes
  // from the grid size set in PlaceResultColumns.
  resultList->setFlow(QListView::TopToBottom);
  resultList->setWrapping(true);
  resultList->setResizeMode(QListView::Adjust);
  resultList->setUniformItemSizes(true);
  // Resize events of the list reach eventFilter through this filter.
  resultList->installEventFilter(this);
  results->addWidget(resultList, 1);

  // activated is emitted only for a user's choice, so the combos refilled in SearchRaceComboChange
  // do not start these handlers again.
  connect(SearchRaceCombo, &QComboBox::activated, this, [this] { SearchRaceComboChange(); });
  connect(SearchCultureCombo, &QComboBox::activated, this, [this] { SearchCultureComboChange(); });
  connect(SearchOccupationList, &QListWidget::itemDoubleClicked, this,
          [this] { PerformButtonClick(); });
  // The Return key in the occupation list runs the same search as a double-click.
  new ReturnKeyFilter(SearchOccupationList, [this] { PerformButtonClick(); });
  connect(PerformButton, &QPushButton::clicked, this, [this] { PerformButtonClick(); });
  connect(SearchNameButton, &QPushButton::clicked, this, [this] { SearchNameButtonClick(); });
  connect(GenerateSearchButton, &QPushButton::clicked, this,
          [this] { GenerateSearchButtonClick(); });
  connect(AddToPrintButton, &QPushButton::clicked, this, [this] { AddToPrintButtonClick(); });
  connect(DeleteSearchButton, &QPushButton::clicked, this, [this] { DeleteSearchButtonClick(); });
  connect(resultList, &QListWidget::itemDoubleClicked, this, [this] { ListBox8DblClick(); });
  new ReturnKeyFilter(resultList, [this] { ListBox8DblClick(); });
}

bool SearchPage::eventFilter(QObject* watched, QEvent* event) {
  // One column of file names, filled top to bottom, per 120 pixels of the
  // list's width.
  if (watched == resultList && event->type() == QEvent::Resize)
    PlaceResultColumns(static_cast<QResizeEvent*>(event)->size());
  // Every event, the resize included, is passed on unchanged.
  return TTabPage::eventFilter(watched, event);
}

// Worked example: outer 490x300, frame 4 and row height 18 give ResultColumns(490) = 4 and 16 rows
// per column; 20 results fill 2 columns, so each column is (486 - 4) / 2 = 241 pixels wide.
void SearchPage::PlaceResultColumns(QSize outer) {
  const int frame = 2 * resultList->frameWidth();
  const int rowHeight = resultList->fontMetrics().height() + 2;
  const int width = ResultColumnWidth(outer.width() - frame, ResultColumns(outer.width()),
                                      (outer.height() - frame) / rowHeight, resultList->count());
  // The grid size fixes every cell; with wrapping on, this width is the column width.
  resultList->setGridSize(QSize(width, rowHeight));
}

void SearchPage::FillStartValues() {
  SearchRaceCombo->addItems(Items(SearchRaceItems()));
  SearchSexCombo->addItems({"Male", "Female"});
  SearchCultureCombo->addItems({"Feudal", "Imperial", "Viking", "Tribal"});
  SearchDeityCombo->addItems(Items(DeityList()));
  for (ActiveComboBox* c : {SearchRaceCombo, SearchSexCombo, SearchCultureCombo, SearchDeityCombo})
    c->setCurrentIndex(0);
  // 3 is the Feudal code (SearchCultureCode), the culture shown first in the culture combo.
  FillOccupations(3);
}

void SearchPage::FillOccupations(int culture) {
  SearchOccupationList->clear();
  SearchOccupationList->addItems(Items(OccupationList(culture)));
  // Row 0 is made current, so Choice and the attribute search always have an occupation while the
  // list has items.
  SearchOccupationList->setCurrentRow(0);
}

void SearchPage::SearchTabShow() {
  // The start values, once the options are read: the window shows this
  // page once as it first appears.
  if (SearchRaceCombo->count() == 0) FillStartValues();
  // The count is read again on each show, since the print log lives in the shared window state.
  ShowPrintLogCount();
}

void SearchPage::ShowPrintLogCount() {
  PrintLogAmountLabel->setText("Characters in Print Log: " +
                               QString::number(context.State().PrintLog.Count()));
}

// A new race refills the cultures and deities and shows the occupations of the race's first
// culture; a race text with no matching offer leaves the culture combo empty and lists the
// occupations of culture 0.
void SearchPage::SearchRaceComboChange() {
  const TRaceCultures offer = CulturesOfRace(ToCore(SearchRaceCombo->currentText()));
  SearchCultureCombo->clear();
  SearchCultureCombo->addItems(Items(offer.Cultures));
  SearchDeityCombo->clear();
  SearchDeityCombo->addItems(Items(DeityList()));
  SearchDeityCombo->setCurrentIndex(0);
  FillOccupations(offer.FirstCulture);
  SearchCultureCombo->setCurrentIndex(0);
}

void SearchPage::SearchCultureComboChange() {
  FillOccupations(SearchCultureCode(ToCore(SearchCultureCombo->currentText())));
}

TSearchCriteria SearchPage::Choice() const {
  TSearchCriteria c;
  // Race and sex codes start at 1: item 0 gives 1, and an empty combo (index -1) also gives 1
  // through std::max.
  c.Race = static_cast<uint8_t>(std::max(0, SearchRaceCombo->currentIndex()) + 1);
  c.Sex = static_cast<uint8_t>(std::max(0, SearchSexCombo->currentIndex()) + 1);
  c.Culture = static_cast<uint8_t>(SearchCultureCode(ToCore(SearchCultureCombo->currentText())));
  // The deity stays 0-based, so the first item gives 0 (any deity).
  c.Deity = static_cast<uint8_t>(std::max(0, SearchDeityCombo->currentIndex()));
  const QListWidgetItem* item = SearchOccupationList->currentItem();
  // Without a current occupation the code is 0.
  c.Occupation = item ? OccupationCode(ToCore(item->text())) : 0;
  return c;
}

void SearchPage::RunSearch(const std::function<void(TCharacterSearch&)>& walk) {
  TWindowState& state = context.State();
  // Constructed first, so it is destroyed last, after the guard below has hidden the panel; the
  // cancel flag starts cleared here.
  const TLongOperation operation(context);
  resultList->clear();
  state.SearchResults.clear();
  // The previous results are cleared before the walk, so a search that is cancelled or throws
  // never leaves the old list showing.
  SearchNum->setText("0");
  TSheetPrinting& panel = context.SheetPrinting();  // holds the working panel
  const PanelGuard hide{panel};
  panel.Begin("Working - Found");
  auto progress = [&panel](const TSearchProgress& p) {
    panel.Page(IntToText(p.Found) + "/" + IntToText(p.Scanned));
  };
  // Draws the panel once before the walk starts.
  progress({});
  // Pending events are looked for every few milliseconds (TEventPoll); the
  // counts, whose repainting costs far more than reading a file, are shown
  // a few times a second.
  QElapsedTimer shown;
  shown.start();
  TEventPoll events;
  // Called by the walk as it goes; at most one redraw of the counts every 40 ms, otherwise only an
  // event poll. Its return value hands the cancel flag to the walk.
  TCharacterSearch search([&](const TSearchProgress& p) {
    if (shown.elapsed() >= kProgressInterval) {
      progress(p);
      shown.restart();
    } else {
      events.Poll();
    }
    return state.CancelRequested;
  });
  // The walk runs here, on this thread, until it ends or is cancelled.
  walk(search);
  // The final counts are drawn whatever the interval.
  progress(search.Counts());
  for (const std::string& path : search.Results())
    state.SearchResults << QString::fromStdString(path);
  // ShowResults writes the plain count; the next line replaces it with the text that also names
  // unreadable folders.
  ShowResults();
  // Folders the walk could not read are told beside the count, so that a
  // search missing part of the tree never looks complete.
  SearchNum->setText(SearchCountText(state.SearchResults.size(), search.Counts().Unreadable));
}

// The list shows file names only; the full path of row i stays in SearchResults[i].
void SearchPage::ShowResults() {
  const QStringList& results = context.State().SearchResults;
  QStringList names;
  names.reserve(results.size());
  for (const QString& path : results) names << QFileInfo(path).fileName();
  resultList->clear();
  resultList->addItems(names);
  // Called directly, as a change in the number of items brings no resize event.
  PlaceResultColumns(resultList->size());
  SearchNum->setText(QString::number(results.size()));
}

void SearchPage::PerformButtonClick() {
  RunGuarded(context.UI(), [this] {
    TAttributeSearch s;
    s.Criteria = Choice();
    s.RaceText = ToCore(SearchRaceCombo->currentText());
    s.SexText = ToCore(SearchSexCombo->currentText());
    const QListWidgetItem* occupation = SearchOccupationList->currentItem();
    s.OccupationText = occupation ? ToCore(occupation->text()) : std::string();
    // Both folders come from the options in Config, turned into file-system paths.
    s.MultiPath = FolderOption(Config.MultiPath.str());
    s.SavePath = FolderOption(Config.SavePath.str());
    s.SaveCatalogStructure = Config.SaveCatalogStructure != 0;
    RunSearch([&](TCharacterSearch& walk) { RunAttributeSearch(s, walk); });
  });
}

void SearchPage::SearchNameButtonClick() {
  RunGuarded(context.UI(), [this] {
    QString text;
    // Cancelling the prompt, an empty name or a refused name ends the click with nothing searched
    // and the previous results kept.
    if (!context.UI().InputQuery("Player or Character Name Search", "Enter Name:", text) ||
        text.isEmpty() || RefusedUnheld(context.UI(), "Enter Name", text, "Nothing was searched."))
      return;
    // The name goes to the walk upper-cased in Windows-1252.
    const std::string upper = UpperCaseCp1252(ToCore(text));
    const std::string multi = FolderOption(Config.MultiPath.str());
    const std::string save = FolderOption(Config.SavePath.str());
    RunSearch([&](TCharacterSearch& walk) { RunNameSearch(upper, multi, save, walk); });
  });
}

// Rows come in ascending order; the delete loop depends on this to work from the bottom.
std::vector<int> SearchPage::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < resultList->count(); ++i)
    if (resultList->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void SearchPage::ListBox8DblClick() {
  const std::vector<int> rows = SelectedRows();
  const QStringList& results = context.State().SearchResults;
  // Only the last selected row opens, the highest index: rows 2, 5 and 7 open row 7. A row past
  // the end of SearchResults opens nothing.
  if (rows.empty() || rows.back() >= results.size()) return;
  context.OpenAndPresent(results[rows.back()]);
}

void SearchPage::GenerateSearchButtonClick() {
  // The lock record is filled before generateRequested is emitted, so whatever handles the signal
  // finds the choices already locked.
  LockSearchChoice(Choice(), LockRecord);
  context.LockSet();
  emit generateRequested();
}

void SearchPage::DeleteSearchButtonClick() {
  std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // A No answer leaves every file, row and print-log entry as it was.
  if (!context.UI().Question(DeleteQuestion(static_cast<int>(rows.size())))) return;
  QStringList& results = context.State().SearchResults;
  // From the bottom, so the rows above keep their places. A file already
  // gone is passed over silently; a file that cannot be deleted keeps its
  // row and its print-log entry, and is named with the reason.
  QStringList failed;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int i = *it;
    if (i >= results.size()) continue;
    const QString path = results[i];
    std::error_code ec;
    std::filesystem::remove(CorePath(path), ec);
    if (ec) {
      // Prepending while the loop runs bottom-up keeps the failures in ascending row order.
      failed.prepend("\"" + path + "\": " + QString::fromStdString(ec.message()));
      continue;
    }
    // A path leaves the print log only once its file is removed.
    RemoveFromPrintLog(path);
    results.removeAt(i);
    // takeItem hands the item over to the caller, so it is deleted here.
    delete resultList->takeItem(i);
  }
  // The count is plain after a delete, without the note on unreadable folders.
  SearchNum->setText(QString::number(results.size()));
  ShowPrintLogCount();
  // Emitted after every confirmed delete, even when no file could be removed.
  emit printLogChanged();
  if (!failed.isEmpty())
    context.UI().Message(MessageKind::Error,
                         "These files could not be deleted:\n" + failed.join("\n"));
}

void SearchPage::RemoveFromPrintLog(const QString& path) {
  // Paths enter and leave the log through toStdString, so Add and Remove see the same text for a
  // path.
  context.State().PrintLog.Remove(path.toStdString());
}

void SearchPage::AddToPrintButtonClick() {
  TPrintLog& log = context.State().PrintLog;
  const QStringList& results = context.State().SearchResults;
  for (int i : SelectedRows())
    if (i < results.size()) log.Add(results[i].toStdString());  // each path once
  ShowPrintLogCount();
  // The count is redrawn and the signal emitted even when nothing was selected.
  emit printLogChanged();
}
