/*
 * Builds the Skills page as five row lists in a three-column grid, each list under a heading and
 * SB/ML column captions. Build creates the widgets once, Present refills all five lists from a
 * character, and ShowCombatSkills refills only the combat list. Most lists take the skill rows of
 * one number range; the communication list has its own rows and an extra column.
 */
#include "mainwindow/SkillsPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/DisplayRows.h"
#include "mainwindow/DisplayWidgets.h"

namespace {
// The heading sits in its own horizontal layout. The list gets stretch 1, so it takes all spare
// height while the heading and captions keep their size.
QVBoxLayout* Titled(QWidget* parent, const QString& heading, QListWidget* list,
                    const std::vector<std::tuple<QString, int, int>>& captions) {
  auto* box = new QVBoxLayout;
  box->setSpacing(1);
  auto* top = new QHBoxLayout;
  top->addWidget(Heading(parent, heading));
  box->addLayout(top);
  box->addWidget(ColumnCaptions(parent, captions));
  box->addWidget(list, 1);
  return box;
}
}  // namespace

SkillsPage::SkillsPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "SkillsTab", "Skills", TPageShown::WithCharacter, parent) {}

void SkillsPage::Build() {
  // The caption offsets 180 and 205 match the list's column offsets, so SB and ML sit above their
  // columns.
  const std::vector<TabColumn> columns = {{3}, {180, 25}, {205, 25}};
  const std::vector<std::tuple<QString, int, int>> captions = {{"SB", 180, 25}, {"ML", 205, 25}};
  ListBox1 = NewRowList(this, "ListBox1", columns);
  ListBox2 = NewRowList(this, "ListBox2", {{3}, {120}, {180, 25}, {205, 25}});
  ListBox3 = NewRowList(this, "ListBox3", columns);
  ListBox4 = NewRowList(this, "ListBox4", columns);
  ListBox5 = NewRowList(this, "ListBox5", columns);
  auto* grid = new QGridLayout(this);
  grid->addLayout(Titled(this, "Physical Skills", ListBox1, captions), 0, 0);
  grid->addLayout(Titled(this, "Communication Skills", ListBox2, captions), 1, 0);
  // Craft & Lore spans both grid rows of the middle column.
  grid->addLayout(Titled(this, "Craft & Lore Skills", ListBox3, captions), 0, 1, 2, 1);
  grid->addLayout(Titled(this, "Combat Skills", ListBox4, captions), 0, 2);
  grid->addLayout(Titled(this, "Psionic Talents", ListBox5, captions), 1, 2);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  grid->setRowStretch(0, 1);
  // Row 1 gets twice the spare height of row 0: with 300 px spare, that is 100 and 200.
  grid->setRowStretch(1, 2);
}

void SkillsPage::Present(const TCharacterRecord& c) {
  // Each list shows one number range: 1–50, 351–550, 551–750 and 751–800.
  FillRows(ListBox1, SkillRows(c, 1, 50));
  FillRows(ListBox2, CommunicationRows(c));
  FillRows(ListBox3, SkillRows(c, 351, 550));
  ShowCombatSkills(c);
  FillRows(ListBox5, SkillRows(c, 751, 800));
}

void SkillsPage::ShowCombatSkills(const TCharacterRecord& c) {
  FillRows(ListBox4, SkillRows(c, 551, 750));
}
