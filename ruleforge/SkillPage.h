// One skill page of the editor; the seven skill groups are seven instances.
// Controls are named with the group's suffix (NumEditPhy, AddPhyButton, ...).
#pragma once
#include <QWidget>

#include "ruleforgefiles/AddonPages.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRowListView;
class TUserInterface;

class TSkillPage : public QWidget {
  Q_OBJECT
 public:
  TSkillPage(int group, TPageRows& rows, TUserInterface& ui, QWidget* parent);

  TRowListView* ListView() const { return listView_; }
  // Resets the editor (the rows stay).
  void ClearFields();
  // Shows the rows again after they were replaced.
  void Refresh();

  // Handlers.
  void ListViewSelectItem(int index);
  void FindButtonClick();
  void FindXButtonClick();
  void AddSunButtonClick();
  void AddButtonClick();
  void UpdateButtonClick();
  void ClearButtonClick();
  void DeleteButtonClick();

 private:
  const TSkillPageKind& Group() const { return kSkillGroups[group_]; }
  // The three stats of the lists, or false (and a message) when one has none.
  bool ChosenStats(std::string& stats);
  // The stats an Update gives the row: the row's own where the lists still
  // show it; verbatim: they are its formula of another shape, kept.
  bool UpdatedStats(const TPageRow& row, std::string& stats, bool& verbatim);
  // The label tells where a skill number lies ("At 12 (12-50) Extra").
  void ShowWhere(long number);

  int group_;
  TPageRows& rows_;
  TUserInterface& ui_;
  QLabel* label_;
  QLineEdit* numEdit_;
  QLineEdit* nameEdit_;
  QLineEdit* omlEdit_;
  QComboBox* stat_[3];
  int shownStats_[3] = {0, 0, 0};  // the lists' choices as they showed the row
  QLineEdit* sunEdit_;
  QComboBox* sunList_;
  QButtonGroup* sunMod_;
  TRowListView* listView_;
};

// The sixteen attribute codes of the stat lists and the twelve sunsigns.
extern const char* const kStatCodes[16];
extern const char* const kSunsignNames[12];
