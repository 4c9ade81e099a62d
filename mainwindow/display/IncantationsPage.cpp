/*
 * Fills the Incantations tab on top of MagicPage's shared layout, which holds the incantation list
 * with its columns and the effect text. Build adds the priest data list and the deity image below
 * that layout, so it must run before Present uses them. Present refills the incantation list, the
 * priest rows and the deity image from the record. A click on an incantation shows the description
 * of the selected incantation.
 */
#include "mainwindow/display/IncantationsPage.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "platform/Emblems.h"
#include "rules/IncantationDetails.h"
#include "rules/Incantations.h"

IncantationsPage::IncantationsPage(TPageContext& context, QWidget* parent)
    : MagicPage(context, "IncantationsTab", "Incantations", parent) {}

void IncantationsPage::Build() {
  QVBoxLayout* right =
      BuildMagicLayout({"ListBox7",
                        "Incantations",
                        {{3}, {190, 40}, {230, 30}, {260, 30}},
                        {{"Level", 190, 40}, {"SB", 230, 30}, {"ML", 260, 30}},
                        296,
                        "Click to see incantation effect",
                        "Incantation Effect",
                        "Label266"});
  priestList = NewRowList(this, "ListBox48", {{3}, {100}});
  // The height fits the 12 rows PriestRows returns, plus the list frame on both sides and 2
  // pixels.
  priestList->setFixedSize(300, 12 * TabRowDelegate::RowHeight + 2 * priestList->frameWidth() + 2);
  right->addWidget(Heading(this, "Priest Data"));
  right->addWidget(priestList);
  auto* symbol = new QWidget(this);
  symbol->setFixedSize(196, 150);
  GodImage = new QLabel(symbol);
  GodImage->setObjectName("GodImage");
  GodImage->setGeometry(4, 4, 188, 140);
  right->addWidget(symbol, 0, Qt::AlignHCenter);
  right->addStretch(1);
}

void IncantationsPage::Present(const TCharacterRecord& c) {
  ShowRules(IncantationRows(c));
  FillRows(priestList, PriestRows(c));
  ShowFittedPicture(GodImage, DeitySymbol(c.Deity), 4, 188);
}

bool IncantationsPage::VisibleFor(const TCharacterRecord* c) const {
  // With no character (nullptr), the tab stays hidden.
  return c != nullptr && CountIncantations(*c) != 0;
}

void IncantationsPage::IncantationsTabShow() { ClearEffect(); }

void IncantationsPage::ListBox7Click() {
  // The number is narrowed to the uint16_t that IncantationDescription takes.
  ShowEffectOfSelected([](int n) { return IncantationDescription(static_cast<uint16_t>(n)); });
}
