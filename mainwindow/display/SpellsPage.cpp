/*
 * Builds the Spells tab on the shared rule layout and fills it from a character. Build adds three
 * fixed-size data lists and a holder for the convocation symbol to the right column that
 * BuildMagicLayout returns. Present stores the character's spell pages, then lists the spells and
 * the data and draws the symbol. VisibleFor reads those stored pages, so the tab only counts as
 * visible after PresentUnbuilt or Present has found spell pages. Showing the tab clears the last
 * effect, and a spell click shows the new one.
 */
#include "mainwindow/display/SpellsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "platform/Emblems.h"
#include "rules/Pagination.h"
#include "rules/Spells.h"

namespace {
// Rows × RowHeight, plus both frame edges, plus 2 pixels: the same height rule the other tabs use.
int ListHeight(QListWidget* list, int rows) {
  return rows * TabRowDelegate::RowHeight + 2 * list->frameWidth() + 2;
}
}  // namespace

SpellsPage::SpellsPage(TPageContext& context, QWidget* parent)
    : MagicPage(context, "SpellsTab", "Spells", parent) {}

void SpellsPage::Build() {
  // Level, SB and ML sit at 277, 307 and 337, each 30 wide, and their captions repeat those
  // offsets so they line up. 372 is the smallest width the list may shrink to.
  QVBoxLayout* right = BuildMagicLayout({"ListBox6",
                                         "Spells",
                                         {{3}, {190}, {277, 30}, {307, 30}, {337, 30}},
                                         {{"Level", 277, 30}, {"SB", 307, 30}, {"ML", 337, 30}},
                                         372,
                                         "Click to see spell effect",
                                         "Spell Effect",
                                         "Label258"});
  shekPvarList = NewRowList(this, "ListBox47", {{3}, {110}});
  convocationList = NewRowList(this, "ListBox45", {{3}, {110}});
  knowledgeFactorList = NewRowList(this, "ListBox46", {{3}, {110}});
  // Each entry pairs a list with its heading and the number of rows the list is sized to show: 4,
  // 7 and 8.
  const std::pair<QListWidget*, std::pair<const char*, int>> lists[] = {
      {shekPvarList, {"Shek-Pvar Data", 4}},
      {convocationList, {"Convocational Mastery Level", 7}},
      {knowledgeFactorList, {"Effective Knowledge Factor", 8}}};
  // The three lists, and the convocation's symbol beside them: one under
  // the other they are taller than the tab under two rows of tabs.
  auto* columns = new QHBoxLayout;
  right->addLayout(columns);
  auto* data = new QVBoxLayout;
  auto* emblem = new QVBoxLayout;
  columns->addLayout(data);
  columns->addLayout(emblem);
  for (const auto& [list, caption] : lists) {
    data->addWidget(Heading(this, caption.first));
    // A fixed 200-pixel width and a height for exactly that row count keep the data column from
    // growing with the window.
    list->setFixedSize(200, ListHeight(list, caption.second));
    data->addWidget(list);
  }
  data->addStretch(1);
  emblem->addWidget(Heading(this, "Convocation"));
  auto* symbol = new QWidget(this);
  // The label sits at 4,2 inside a fixed 181×110 holder at a size of 173×106. This leaves a small
  // margin around the picture.
  symbol->setFixedSize(181, 110);
  ConvocationImage = new QLabel(symbol);
  ConvocationImage->setObjectName("ConvocationImage");
  ConvocationImage->setGeometry(4, 2, 173, 106);
  emblem->addWidget(symbol);
  emblem->addStretch(1);
}

void SpellsPage::PresentUnbuilt(const TCharacterRecord& c) {
  // The spell pages of the character: the tab and the sheets share them.
  SpellPages = BuildSpellPages(c);
}

void SpellsPage::Present(const TCharacterRecord& c) {
  // The spell pages are rebuilt first, so VisibleFor and the sheets see the same character that
  // the lists show.
  PresentUnbuilt(c);
  ShowRules(SpellRows(c));
  FillRows(shekPvarList, ShekPvarRows(c));
  FillRows(convocationList, ConvocationMLRows(c));
  FillRows(knowledgeFactorList, KnowledgeFactorRows(c));
  ShowFittedPicture(ConvocationImage, ConvocationSymbol(c), 4, 173);
}

bool SpellsPage::VisibleFor(const TCharacterRecord* c) const {
  // Returns false without a character, and also for a character whose last PresentUnbuilt built no
  // spell pages.
  return c != nullptr && !SpellPages.empty();
}

void SpellsPage::SpellsTabShow() { ClearEffect(); }

void SpellsPage::ListBox6Click() {
  // A lambda without captures converts to the plain function pointer that ShowEffectOfSelected
  // takes.
  ShowEffectOfSelected([](int n) { return SpellDescription(n); });
}
