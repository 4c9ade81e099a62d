/*
 * Builds and drives the shared two-column layout of a rule page. BuildMagicLayout creates the rule
 * list and the effect label on the left and hands the empty right column back to the subclass to
 * fill. ShowRules fills the list. A click or a selection move calls the subclass's RuleClicked,
 * which passes a describe function to ShowEffectOfSelected. The list and the label only exist once
 * BuildMagicLayout has run, so it must come before any other member.
 */
#include "mainwindow/display/MagicPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "platform/QtMessageSink.h"

MagicPage::MagicPage(TPageContext& context, const char* name, const QString& caption,
                     QWidget* parent)
    : TTabPage(context, name, caption, TPageShown::WithCharacter, parent) {}

QVBoxLayout* MagicPage::BuildMagicLayout(const TMagicLayout& layout) {
  // The outer row becomes the page's own layout. The left column takes all spare width (stretch
  // 1), while the right column keeps its natural width (stretch 0).
  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  auto* right = new QVBoxLayout;
  row->addLayout(left, 1);
  row->addLayout(right, 0);

  TabRowDelegate* rows = nullptr;
  list_ = NewRowList(this, layout.ListName, layout.Columns, &rows);
  list_->setToolTip(layout.ToolTip);
  list_->setMinimumWidth(layout.MinimumListWidth);
  QWidget* captions = ColumnCaptions(this, layout.Captions);
  // A wide window spreads the columns over the list instead of leaving
  // them in its left part.
  SpreadColumnsOverWidth(list_, rows, captions, layout.MinimumListWidth);
  left->addWidget(Heading(this, layout.Heading));
  left->addWidget(captions);
  left->addWidget(list_, 1);
  left->addWidget(Heading(this, layout.EffectHeading));
  effect_ = new QLabel(this);
  effect_->setObjectName(layout.EffectName);
  effect_->setWordWrap(true);
  effect_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  effect_->setMinimumHeight(48);
  effect_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  left->addWidget(effect_);

  // A click, and a keyboard move of the selection, show the row's effect.
  connect(list_, &QListWidget::itemClicked, this, [this] { RuleClicked(); });
  // currentRowChanged also fires when the list is refilled or cleared, so the handler can run with
  // no selected row.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { RuleClicked(); });
  return right;
}

void MagicPage::ShowRules(const std::vector<TDisplayRow>& rows) { FillNumberedRows(list_, rows); }

void MagicPage::ShowEffectOfSelected(std::string (*describe)(int number)) {
  RunGuarded(context.UI(), [&] {
    QListWidgetItem* item = list_->currentItem();
    // With no current row, or a current row that is not selected, the label keeps whatever text it
    // had.
    if (!item || !item->isSelected()) return;
    // The rule number passed to describe is read from the item's Qt::UserRole data, not from its
    // text.
    effect_->setText(FromCore(describe(item->data(Qt::UserRole).toInt())));
  });
}

void MagicPage::ClearEffect() { effect_->clear(); }
