// The Skills tab: the known skills of the five skill groups.
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/DisplayRows.h"
#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/Tveskgen.h"

namespace {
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

// Puts the five skill lists onto the existing SkillsTab widget. The grid becomes that widget's
// layout, so this runs once per window.
void Tveskgen::BuildSkillsTab() {
  const std::vector<TabColumn> columns = {{3}, {180, 25}, {205, 25}};
  const std::vector<std::tuple<QString, int, int>> captions = {{"SB", 180, 25}, {"ML", 205, 25}};
  // ListBox2 has an extra column at 120; the other four share the three-column layout whose SB and
  // ML offsets match the captions.
  ListBox1 = NewRowList(SkillsTab, "ListBox1", columns);
  ListBox2 = NewRowList(SkillsTab, "ListBox2", {{3}, {120}, {180, 25}, {205, 25}});
  ListBox3 = NewRowList(SkillsTab, "ListBox3", columns);
  ListBox4 = NewRowList(SkillsTab, "ListBox4", columns);
  ListBox5 = NewRowList(SkillsTab, "ListBox5", columns);
  auto* grid = new QGridLayout(SkillsTab);
  grid->addLayout(Titled(SkillsTab, "Physical Skills", ListBox1, captions), 0, 0);
  grid->addLayout(Titled(SkillsTab, "Communication Skills", ListBox2, captions), 1, 0);
  // Craft & Lore spans both rows of the middle column.
  grid->addLayout(Titled(SkillsTab, "Craft & Lore Skills", ListBox3, captions), 0, 1, 2, 1);
  grid->addLayout(Titled(SkillsTab, "Combat Skills", ListBox4, captions), 0, 2);
  grid->addLayout(Titled(SkillsTab, "Psionic Talents", ListBox5, captions), 1, 2);
  for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
  grid->setRowStretch(0, 1);
  // Row 1 takes twice the spare height of row 0.
  grid->setRowStretch(1, 2);
}

// Reads the global CurrentCharacter at call time and refills only the combat list, rows 551–750.
void Tveskgen::ShowCombatSkills() { FillRows(ListBox4, SkillRows(CurrentCharacter, 551, 750)); }
