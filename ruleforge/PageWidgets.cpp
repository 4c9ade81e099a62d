#include "ruleforge/PageWidgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"

namespace {
constexpr int kMaxColumnWidth = 600;
// The length of a free text: any (the toolkit's own limit would cut a
// longer text typed or pasted without a word; an add-on file keeps texts of
// any length, and saving refuses a file too large to be read).
constexpr int kAnyLength = std::numeric_limits<int>::max();
bool Unassigned(char16_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }
}  // namespace

QString ToUi(std::string_view text) { return FromCore(std::string(text)); }

std::string FromUi(const QString& text) {
  std::string out;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !Unassigned(text[i].unicode())) continue;
    out += ToCore(text.mid(start, i - start));
    if (i < text.size()) out += static_cast<char>(text[i].unicode());
    start = i + 1;
  }
  return out;
}

TRowTableModel::TRowTableModel(TPageRows& rows, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), headers_(std::move(headers)) {}

int TRowTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TRowTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TRowTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TPageRow& row = rows_[static_cast<std::size_t>(index.row())];
  auto column = static_cast<std::size_t>(index.column());
  return column < row.CellCount() ? ToUi(row.Cell(column)) : QString();
}

QVariant TRowTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < headers_.size())
    return headers_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

void TRowTableModel::Reset() {
  beginResetModel();
  endResetModel();
}

TRowListView::TRowListView(TPageRows& rows, const QStringList& headers, const QString& name,
                           QWidget* parent)
    : QTableView(parent), rows_(rows), model_(new TRowTableModel(rows, headers, this)) {
  setObjectName(name);
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(true);
  // Tab leaves the list instead of walking its cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(24);
  horizontalHeader()->setDefaultSectionSize(24);
  horizontalHeader()->setStretchLastSection(true);
  // Never a sliver: a page too small for it scrolls instead.
  setMinimumHeight(verticalHeader()->defaultSectionSize() * 5 + horizontalHeader()->sizeHint().height() + 4);
  // The selection stays visible when the list loses the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    int row = SelectedRow();
    if (row >= 0) emit rowSelected(row);
  });
  WidenColumns();
}

void TRowListView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
  pen.setWidth(2);
  painter.setPen(pen);
  painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void TRowListView::focusInEvent(QFocusEvent* event) {
  // Entering by Tab neither selects a row nor moves the current one: the
  // base class would make the first row current when none is.
  const bool byKey = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (byKey && !currentIndex().isValid()) {
    const int selected = SelectedRow();
    if (selected >= 0) {
      selectionModel()->setCurrentIndex(model_->index(selected, 0), QItemSelectionModel::NoUpdate);
    }
  }
  QTableView::focusInEvent(event);
  viewport()->update();
}

void TRowListView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void TRowListView::Refresh() {
  model_->Reset();
  WidenColumns();
}

int TRowListView::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TRowListView::SelectRow(int index) {
  selectRow(index);
  scrollTo(model_->index(index, 0));
}

void TRowListView::ClearRowSelection() {
  clearSelection();
  selectionModel()->clearCurrentIndex();
}

void TRowListView::WidenColumns() {
  // The widest texts of a column are among its longest ones (one byte is one
  // character): only the longest few are measured, so that a file of a
  // million rows opens without measuring each of its cells. One pass over
  // the rows counts the texts of each length and keeps the first rows of
  // each length that can still be among the kMeasured longest; then up to
  // 4 * kMeasured of them, the longest first, are measured.
  constexpr std::size_t kMeasured = 64, kLongest = 512, kMostMeasured = 4 * kMeasured;
  const QFontMetrics fm = fontMetrics();
  const QFontMetrics headerFm = horizontalHeader()->fontMetrics();
  struct TColumn {
    std::vector<std::size_t> count = std::vector<std::size_t>(kLongest + 1, 0);
    std::vector<std::vector<std::size_t>> firstRows =
        std::vector<std::vector<std::size_t>>(kLongest + 1);
    // shortest: the longest length that kMeasured texts reach so far;
    // longer: how many texts are longer than that.
    std::size_t shortest = 0, longer = 0;
  };
  const auto columns = static_cast<std::size_t>(model_->columnCount());
  std::vector<TColumn> column(columns);
  constexpr std::size_t kAhead = 16;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (r + kAhead < rows_.size()) rows_[r + kAhead].Prefetch();
    const TPageRow& row = rows_[r];
    const std::size_t cells = std::min(columns, row.CellCount());
    for (std::size_t c = 0; c < cells; ++c) {
      TColumn& col = column[c];
      const std::size_t length = std::min(row.Cell(c).size(), kLongest);
      ++col.count[length];
      if (length > col.shortest) ++col.longer;
      while (col.shortest < kLongest && col.longer >= kMeasured)
        col.longer -= col.count[++col.shortest];
      if (length >= col.shortest && col.firstRows[length].size() < kMostMeasured)
        col.firstRows[length].push_back(r);
    }
  }
  for (std::size_t c = 0; c < columns; ++c) {
    const TColumn& col = column[c];
    const int pad = c == 0 ? 28 : 12;
    int width = headerFm.horizontalAdvance(
                    model_->headerData(static_cast<int>(c), Qt::Horizontal, Qt::DisplayRole)
                        .toString()) + pad;
    // The longest first: a long text after many of one shorter length is
    // measured too.
    std::vector<std::size_t> measured;
    for (std::size_t length = kLongest + 1; length-- > col.shortest;) {
      const std::vector<std::size_t>& first = col.firstRows[length];
      measured.insert(measured.end(), first.begin(),
                      first.begin() + static_cast<std::ptrdiff_t>(std::min(
                                          first.size(), kMostMeasured - measured.size())));
      if (measured.size() == kMostMeasured) break;
    }
    for (std::size_t r : measured) {
      if (width >= kMaxColumnWidth) break;
      width = std::max(width, fm.horizontalAdvance(ToUi(rows_[r].Cell(c))) + pad);
    }
    if (width > columnWidth(static_cast<int>(c)))
      setColumnWidth(static_cast<int>(c), std::min(width, kMaxColumnWidth));
  }
}

void SetTabChain(const std::vector<QWidget*>& widgets) {
  for (std::size_t i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength > 0 ? maxLength : kAnyLength);
  return e;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

QComboBox* NewList(QWidget* parent, const QString& name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  c->setMaxVisibleItems(std::max<int>(10, static_cast<int>(items.size())));
  return c;
}

QLabel* NewLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

void SetEditText(QLineEdit* edit, std::string_view text, int designed) {
  QString t = ToUi(text);
  SetEditLength(edit, designed > 0 && t.size() <= designed ? designed : 0);
  edit->setText(t);
}

std::string EditText(const QLineEdit* edit, TCellStart start) {
  std::string text = FromUi(edit->text());
  text.erase(text.find_last_not_of(' ') + 1);  // all blanks: from 0
  if (start == TCellStart::Trimmed) text.erase(0, text.find_first_not_of(' '));
  return text;
}

QString LabelText(const std::string& text) {
  QString t = ToUi(text);
  t.replace('\r', '\n');
  return t;
}

void TRowListView::PlaceChangedRow(int index, long previousNumber) {
  const std::size_t at = PlaceRow(rows_, static_cast<std::size_t>(index), previousNumber);
  Refresh();
  const QSignalBlocker block(this);
  SelectRow(static_cast<int>(at));
}

namespace {

// A row's name as a message shows it: a name of a whole paragraph is cut, so
// the message stays a line and its box no wider than the screen.
std::string ShownName(std::string_view name) {
  constexpr std::size_t kLongestName = 60;
  if (name.size() <= kLongestName) return std::string(name);
  std::string shown(name.substr(0, kLongestName));
  return shown.append("...");
}

}  // namespace

void TRowListView::EraseSelectedRow(TUserInterface& ui, std::size_t nameColumn) {
  const int index = SelectedRow();
  if (index < 0) return;
  const TPageRow& row = rows_[static_cast<std::size_t>(index)];
  if (!ui.Question("Are you sure you want to erase this entry?\n" + ToUi(row.Cell(0)) + " " +
                   ToUi(ShownName(row.Cell(nameColumn)))))
    return;
  rows_.erase(rows_.begin() + index);
  Refresh();
}

TRowButtons NewRowButtons(QWidget* parent, const QStringList& names) {
  static const char* const kCaptions[4] = {"Add", "Update", "Clear Fields", "Delete"};
  QPushButton* b[4];
  auto* layout = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    b[i] = NewButton(parent, names.value(i), kCaptions[i]);
    layout->addWidget(b[i], i / 2, i % 2);
  }
  return {b[0], b[1], b[2], b[3], layout};
}

std::string NumberProblem(std::string_view number, long first, long last) {
  long n = 0;
  if (WholeNumber(number, n) && n >= first && n <= last) return std::string();
  return "The number must be between " + std::to_string(first) + " and " + std::to_string(last) +
         ".";
}

std::string WholeNumberProblem(std::string_view text, long first, long last,
                               const std::string& what) {
  long n = 0;
  if (WholeNumber(text, n) && n >= first && n <= last) return std::string();
  return what + " must be a whole number from " + std::to_string(first) + " to " +
         std::to_string(last) + ".";
}

namespace {

// "Number 45 is already used by Swimming Far." when a row but the one at
// skip holds n; "" otherwise.
std::string UsedNumberProblem(long n, const TPageRows& rows, std::size_t nameColumn,
                              std::size_t skip) {
  std::size_t at = 0;
  while (at < rows.size() && (at == skip || RowNumber(rows[at]) != n)) ++at;
  if (at == rows.size()) return std::string();
  const std::string name = ShownName(rows[at].Cell(nameColumn));
  return "Number " + std::to_string(n) + " is already used by " +
         (name.empty() ? std::string("another row") : name) + ".";
}

}  // namespace

std::string NewNumberProblem(std::string_view number, long first, long last,
                             const TPageRows& rows, std::size_t nameColumn) {
  // A new row is one past the last: no row is its own.
  return UpdatedNumberProblem(number, first, last, rows, rows.size(), nameColumn);
}

std::string UpdatedNumberProblem(std::string_view number, long first, long last,
                                 const TPageRows& rows, std::size_t index, std::size_t nameColumn) {
  std::string problem = NumberProblem(number, first, last);
  if (!problem.empty()) return problem;
  long n = 0;
  WholeNumber(number, n);
  if (index < rows.size() && RowNumber(rows[index]) == n) return std::string();
  return UsedNumberProblem(n, rows, nameColumn, index);
}

std::string FillInProblem(std::initializer_list<TNamedText> fields) {
  std::vector<const char*> empty;
  for (const TNamedText& f : fields)
    if (f.text.empty()) empty.push_back(f.name);
  if (empty.empty()) return std::string();
  std::string names;
  for (std::size_t i = 0; i < empty.size(); ++i)
    names += (i == 0 ? "" : i + 1 == empty.size() ? " and " : ", ") + std::string(empty[i]);
  return "Fill in " + names + ".";
}

const char* const kNoRowToUpdate = "Choose the row to update in the list first.";

bool Refused(TUserInterface& ui, const std::string& problem) {
  if (problem.empty()) return false;
  ui.Message(MessageKind::Warning, ToUi(problem));
  return true;
}
