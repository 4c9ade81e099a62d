// The Incantations tab: the known incantations, the priest data, the
// deity's symbol and the effect of the clicked incantation.
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mainwindow/DisplayRows.h"
#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/Tveskgen.h"
#include "platform/QtMessageSink.h"
#include "rules/Incantations.h"

void Tveskgen::BuildIncantationsTab() {
  auto* row = new QHBoxLayout(IncantationsTab);
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* right = new QVBoxLayout;
  row->addLayout(left, 1);
  row->addLayout(right, 0);

  // The x offsets and widths of the last three columns match the captions below, so each heading
  // sits over its column.
  ListBox7 = NewRowList(IncantationsTab, "ListBox7", {{3}, {190, 40}, {230, 30}, {260, 30}});
  ListBox7->setToolTip("Click to see incantation effect");
  ListBox7->setMinimumWidth(296);
  left->addWidget(Heading(IncantationsTab, "Incantations"));
  left->addWidget(
      ColumnCaptions(IncantationsTab, {{"Level", 190, 40}, {"SB", 230, 30}, {"ML", 260, 30}}));
  // Stretch 1 gives the list all the spare height; the effect label below keeps at least 48
  // pixels.
  left->addWidget(ListBox7, 1);
  left->addWidget(Heading(IncantationsTab, "Incantation Effect"));
  Label266 = new QLabel(IncantationsTab);
  Label266->setObjectName("Label266");
  Label266->setWordWrap(true);
  Label266->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label266->setMinimumHeight(48);
  // The effect text can be selected with the mouse and copied, but not edited.
  Label266->setTextInteractionFlags(Qt::TextSelectableByMouse);
  left->addWidget(Label266);

  ListBox48 = NewRowList(IncantationsTab, "ListBox48", {{3}, {100}});
  // The fixed height shows exactly 12 rows, using the same formula as the Character tab's lists.
  ListBox48->setFixedSize(300, 12 * TabRowDelegate::RowHeight + 2 * ListBox48->frameWidth() + 2);
  right->addWidget(Heading(IncantationsTab, "Priest Data"));
  right->addWidget(ListBox48);
  auto* symbol = new QWidget(IncantationsTab);
  // The 196-pixel holder leaves 4 pixels on each side of the 188-pixel GodImage and centres it in
  // the column.
  symbol->setFixedSize(196, 150);
  GodImage = new QLabel(symbol);
  GodImage->setObjectName("GodImage");
  GodImage->setGeometry(4, 4, 188, 140);
  right->addWidget(symbol, 0, Qt::AlignHCenter);
  right->addStretch(1);

  // A click, and a keyboard move of the selection, show the row's effect.
  connect(ListBox7, &QListWidget::itemClicked, this, [this] { ListBox7Click(); });
  connect(ListBox7, &QListWidget::currentRowChanged, this, [this] { ListBox7Click(); });
  // The effect label is cleared each time this tab becomes current, so it never shows an effect
  // clicked before.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == IncantationsTab) IncantationsTabShow();
  });
}

void Tveskgen::IncantationsTabShow() { Label266->clear(); }

void Tveskgen::ListBox7Click() {
  RunGuarded(ui, [this] {
    QListWidgetItem* item = ListBox7->currentItem();
    // Nothing is shown unless a row is both current and selected, because a current row can exist
    // with no selection.
    if (!item || !item->isSelected()) return;
    // The incantation number is read from the item's UserRole data, not from its text.
    const auto n = static_cast<uint16_t>(item->data(Qt::UserRole).toInt());
    Label266->setText(FromCore(IncantationDescription(n)));
  });
}
