/*
 * Lays out the Skills tab as three columns of titled lists and fills them from a character. Build
 * creates the five lists, fixes the height of the physical and psionic lists, and places them so
 * the other three stretch. Present then fills each list with the rows of one skill-number range.
 * ShowCombatSkills refreshes only the combat list. The list pointers start null, so Build must run
 * before Present or ShowCombatSkills.
 */
#include "mainwindow/display/SkillsPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayRows.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "platform/TabRowDelegate.h"

namespace {
// The list gets stretch 1, so it takes all the height the column leaves after the heading and the
// caption strip.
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
  // The SB and ML captions use the same offsets and widths as the value columns (180 and 205, each
  // 25 wide), so each caption sits over its values. The communication list has one extra column at
  // 120 but keeps SB and ML at the same places, so it shares the captions.
  const std::vector<TabColumn> columns = {{3}, {180, 25}, {205, 25}};
  const std::vector<std::tuple<QString, int, int>> captions = {{"SB", 180, 25}, {"ML", 205, 25}};
  physicalSkillList = NewRowList(this, "ListBox1", columns);
  communicationSkillList = NewRowList(this, "ListBox2", {{3}, {120}, {180, 25}, {205, 25}});
  craftLoreSkillList = NewRowList(this, "ListBox3", columns);
  combatSkillList = NewRowList(this, "ListBox4", columns);
  psionicTalentList = NewRowList(this, "ListBox5", columns);
  // The short lists keep their height; the long ones reach the bottom:
  // Physical above Communication, Craft & Lore the whole height, Combat
  // above the usually short Psionic Talents at the foot.
  const auto rows = [](QListWidget* list, int n) {
    // The height is n rows plus both frame edges plus 2 pixels. For the physical list that is 12 ×
    // RowHeight + 2 × frame + 2, whatever the window height.
    list->setFixedHeight(n * TabRowDelegate::RowHeight + 2 * list->frameWidth() + 2);
  };
  rows(physicalSkillList, 12);
  rows(psionicTalentList, 6);
  auto* row = new QHBoxLayout(this);
  // The second member of each pair is the stretch factor. A stretch of 0 leaves the two
  // fixed-height lists at their size; 1 lets the others share the rest of their column.
  const std::pair<QVBoxLayout*, int> parts[] = {
      {Titled(this, "Physical Skills", physicalSkillList, captions), 0},
      {Titled(this, "Communication Skills", communicationSkillList, captions), 1},
      {Titled(this, "Craft & Lore Skills", craftLoreSkillList, captions), 1},
      {Titled(this, "Combat Skills", combatSkillList, captions), 1},
      {Titled(this, "Psionic Talents", psionicTalentList, captions), 0}};
  auto* left = new QVBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  left->addLayout(parts[0].first, parts[0].second);
  left->addLayout(parts[1].first, parts[1].second);
  middle->addLayout(parts[2].first, parts[2].second);
  right->addLayout(parts[3].first, parts[3].second);
  right->addLayout(parts[4].first, parts[4].second);
  // Each of the three columns gets an equal share of the row's width.
  for (QVBoxLayout* column : {left, middle, right}) row->addLayout(column, 1);
}

void SkillsPage::Present(const TCharacterRecord& c) {
  // Each group is an inclusive range of skill numbers: 1–50 physical, 351–550 craft and lore,
  // 551–750 combat and 751–800 psionic. Communication has its own row builder because of its extra
  // column.
  FillRows(physicalSkillList, SkillRows(c, 1, 50));
  FillRows(communicationSkillList, CommunicationRows(c));
  FillRows(craftLoreSkillList, SkillRows(c, 351, 550));
  ShowCombatSkills(c);
  FillRows(psionicTalentList, SkillRows(c, 751, 800));
}

void SkillsPage::ShowCombatSkills(const TCharacterRecord& c) {
  FillRows(combatSkillList, SkillRows(c, 551, 750));
}
