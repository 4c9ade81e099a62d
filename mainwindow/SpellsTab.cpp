// The Spells tab: the known spells, the Shek-Pvar data, the convocational
// mastery levels and knowledge factors, the convocation symbol and the
// effect of the clicked spell.
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mainwindow/DisplayRows.h"
#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/Tveskgen.h"
#include "platform/QtMessageSink.h"
#include "rules/Spells.h"

namespace {
// Height showing exactly rows rows: the rows, the frame above and below, and 2 px more. With a row
// height of 16 and a 1 px frame, 4 rows give 64 + 2 + 2 = 68.
int ListHeight(QListWidget* list, int rows) {
  return rows * TabRowDelegate::RowHeight + 2 * list->frameWidth() + 2;
}
}  // namespace

void Tveskgen::BuildSpellsTab() {
  auto* row = new QHBoxLayout(SpellsTab);
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* right = new QVBoxLayout;
  row->addLayout(left, 1);
  row->addLayout(right, 0);

  ListBox6 = NewRowList(SpellsTab, "ListBox6", {{3}, {190}, {277, 30}, {307, 30}, {337, 30}});
  ListBox6->setToolTip("Click to see spell effect");
  // The last column ends at 337 + 30 = 367, so a width of 372 keeps the ML column in view.
  ListBox6->setMinimumWidth(372);
  left->addWidget(Heading(SpellsTab, "Spells"));
  left->addWidget(
      ColumnCaptions(SpellsTab, {{"Level", 277, 30}, {"SB", 307, 30}, {"ML", 337, 30}}));
  left->addWidget(ListBox6, 1);
  left->addWidget(Heading(SpellsTab, "Spell Effect"));
  Label258 = new QLabel(SpellsTab);
  Label258->setObjectName("Label258");
  Label258->setWordWrap(true);
  Label258->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label258->setMinimumHeight(48);
  Label258->setTextInteractionFlags(Qt::TextSelectableByMouse);
  left->addWidget(Label258);

  ListBox47 = NewRowList(SpellsTab, "ListBox47", {{3}, {110}});
  ListBox45 = NewRowList(SpellsTab, "ListBox45", {{3}, {110}});
  ListBox46 = NewRowList(SpellsTab, "ListBox46", {{3}, {110}});
  // Each side list is paired with its heading and the number of rows its fixed height shows.
  const std::pair<QListWidget*, std::pair<const char*, int>> lists[] = {
      {ListBox47, {"Shek-Pvar Data", 4}},
      {ListBox45, {"Convocational Mastery Level", 7}},
      {ListBox46, {"Effective Knowledge Factor", 8}}};
  for (const auto& [list, caption] : lists) {
    right->addWidget(Heading(SpellsTab, caption.first));
    list->setFixedSize(200, ListHeight(list, caption.second));
    right->addWidget(list);
  }
  right->addWidget(Heading(SpellsTab, "Convocation"));
  auto* symbol = new QWidget(SpellsTab);
  // The label sits inside with 4 px each side and 2 px above and below: 4 + 173 + 4 = 181 and 2 +
  // 106 + 2 = 110.
  symbol->setFixedSize(181, 110);
  ConvocationImage = new QLabel(symbol);
  ConvocationImage->setObjectName("ConvocationImage");
  ConvocationImage->setGeometry(4, 2, 173, 106);
  right->addWidget(symbol);
  right->addStretch(1);

  // A click, and a keyboard move of the selection, show the row's effect.
  connect(ListBox6, &QListWidget::itemClicked, this, [this] { ListBox6Click(); });
  // A click that changes the row fires both signals, so the handler can run twice; both runs set
  // the same text.
  connect(ListBox6, &QListWidget::currentRowChanged, this, [this] { ListBox6Click(); });
  // The effect text is cleared each time the Spells tab becomes current, so an effect from an
  // earlier visit does not show.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == SpellsTab) SpellsTabShow();
  });
}

void Tveskgen::SpellsTabShow() { Label258->clear(); }

void Tveskgen::ListBox6Click() {
  RunGuarded(ui, [this] {
    QListWidgetItem* item = ListBox6->currentItem();
    // A current row that is not selected leaves the label unchanged.
    if (!item || !item->isSelected()) return;
    // The spell number is kept in the item's UserRole data; an item without it gives 0.
    Label258->setText(FromCore(SpellDescription(item->data(Qt::UserRole).toInt())));
  });
}
