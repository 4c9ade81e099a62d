/*
 * Builds and fills the widgets of the display tabs. NewRowList makes lists drawn by TabRowDelegate
 * at given column offsets. FillRows and FillNumberedRows replace a list's rows. ColumnCaptions
 * places bold captions over those columns and stores each column's geometry as properties on its
 * label. ScaleColumnCaptions later reads these properties back, and SpreadColumnsOverWidth uses it
 * when a list is resized so the delegate and the captions rescale together. ScrollingContent and
 * Heading are layout helpers for the pages.
 */
#include "mainwindow/display/DisplayWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <functional>
#include <QVBoxLayout>

#include "platform/FocusScrollArea.h"
#include "platform/QtMessageSink.h"

void UseRowFont(QWidget* list) {
  // The column offsets are pixels, so the rows use a narrow font of a fixed
  // pixel size that fits the labels into their columns.
  QFont font = list->font();
  // Families are tried in this order; the first one installed is used.
  font.setFamilies(
      {"Liberation Sans", "Arial", "Helvetica", "Nimbus Sans", "DejaVu Sans Condensed"});
  font.setPixelSize(11);
  list->setFont(font);
}

QListWidget* NewRowList(QWidget* parent, const char* name, std::vector<TabColumn> columns,
                        TabRowDelegate** delegate) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  UseRowFont(list);
  // The delegate is parented to the list and is deleted with it. The caller gets it back only when
  // it passes a pointer to receive it.
  auto* d = new TabRowDelegate(std::move(columns), list);
  list->setItemDelegate(d);
  // Every row has the same height, so the view need not measure each row.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // A row longer than the list can be scrolled to.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (delegate) *delegate = d;
  return list;
}

void FillRows(QListWidget* list, const std::vector<std::string>& rows) {
  // The blocker restores the list's previous blocked state when it leaves scope.
  const QSignalBlocker block(list);
  list->clear();
  for (const std::string& row : rows) list->addItem(FromCore(row));
}

void FillNumberedRows(QListWidget* list, const std::vector<TDisplayRow>& rows) {
  const QSignalBlocker block(list);
  list->clear();
  for (const TDisplayRow& row : rows) {
    auto* item = new QListWidgetItem(FromCore(row.Text), list);
    // The rule number is stored under Qt::UserRole for lookups when a row is clicked.
    item->setData(Qt::UserRole, row.Number);
  }
}

QStringList RowTexts(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

QWidget* ColumnCaptions(QWidget* parent,
                        const std::vector<std::tuple<QString, int, int>>& columns) {
  auto* row = new QWidget(parent);
  row->setFixedHeight(18);
  // A caption may reach 6 pixels beyond its column on each side, but only
  // half way to the next column, so neighbouring captions never overlap.
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto& [text, x, width] = columns[i];
    int before = 6, after = 6;
    if (i > 0) {
      const auto& [t, px, pw] = columns[i - 1];
      // A margin is half the gap to the neighbouring column, clamped to 0..6. With columns
      // (190,40), (230,30) and (260,30) the gaps are 0, so only the outer edges keep 6.
      before = std::clamp((x - px - pw) / 2, 0, 6);
    }
    if (i + 1 < columns.size()) {
      const auto& [t, nx, nw] = columns[i + 1];
      after = std::clamp((nx - x - width) / 2, 0, 6);
    }
    auto* label = new QLabel(text, row);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    // These properties are read back by ScaleColumnCaptions, which has only the labels to go on.
    label->setProperty("columnX", x);
    label->setProperty("columnWidth", width);
    label->setProperty("before", before);
    label->setProperty("after", after);
    label->setGeometry(x - before, 0, width + before + after, 18);
  }
  return row;
}

void ScaleColumnCaptions(QWidget* captions, double scale) {
  // The columns scaled; each caption keeps its margins beside its column,
  // within the row of captions.
  for (QLabel* label : captions->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const int x = label->property("columnX").toInt();
    // Both column edges are scaled and rounded separately, so columns that touch still touch. At
    // scale 1.5, a column at 190 of width 40 spans 285 to 345. The margins are not scaled.
    const int left = static_cast<int>(std::nearbyint(x * scale));
    const int right = static_cast<int>(
        std::nearbyint((x + label->property("columnWidth").toInt()) * scale));
    const int before = label->property("before").toInt();
    // The caption is clipped at the right edge of the captions row.
    const int end = std::min(right + label->property("after").toInt(), captions->width());
    label->setGeometry(left - before, 0, end - left + before, 18);
  }
}

namespace {
class ResizeWatcher : public QObject {
 public:
  // The watcher is parented to the watched list, so it lives as long as the list.
  ResizeWatcher(QWidget* watched, std::function<void()> resized)
      : QObject(watched), resized_(std::move(resized)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) resized_();
    // Returning false lets the resize reach the list as usual.
    return false;
  }

 private:
  std::function<void()> resized_;
};
}  // namespace

void SpreadColumnsOverWidth(QListWidget* list, TabRowDelegate* rows, QWidget* captions,
                            int designWidth) {
  new ResizeWatcher(list, [=] {
    // The scale never drops below 1; a narrower list keeps the design offsets and scrolls
    // sideways. For example, designWidth 296 and width 444 give 1.5.
    const double scale = std::max(1.0, list->width() / static_cast<double>(designWidth));
    // A resize that leaves the scale unchanged, such as any width below designWidth, does no
    // relayout.
    if (scale == rows->Scale()) return;
    rows->SetScale(scale);
    ScaleColumnCaptions(captions, scale);
    // Item geometry is recomputed for the delegate's new sizes before the repaint.
    list->doItemsLayout();
    list->viewport()->update();
  });
}

QWidget* ScrollingContent(QWidget* page) {
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new FocusScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's size, so scroll bars appear only when it cannot shrink far
  // enough.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  return content;
}
