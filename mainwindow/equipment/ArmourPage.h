// The Armour tab: the armour catalogue, the worn pieces with their
// protection and totals, the quality and weight of a worn piece, the
// ready-made armour sets and the (hidden) export to the armour logs. It
// changes the current character directly, through the equipment rules.
#pragma once
#include <array>

#include "mainwindow/TabPage.h"

class ActiveButton;
class ActiveComboBox;
class ActiveEdit;
class FractionRowList;
class QHBoxLayout;
class QLabel;
class QListWidget;

class ArmourPage : public TTabPage {
  Q_OBJECT

 public:
  explicit ArmourPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  // The character refresh: "Average 12" in the quality list, then ShowArmour.
  void Present(const TCharacterRecord& c) override;
  bool StaysOnNewCharacter() const override { return true; }

  // Rebuilds the worn list, the protection table and the totals from the
  // current character; the load box follows through loadChanged.
  void ShowArmour();

  // Handlers.
  void CatalogueDblClick(int group);  // ListBox16DblClick .. ListBox23DblClick
  void ListBox24Click();
  void ListBox24DblClick();
  void QualityComboChange(int index);
  void ArmourWeightEditEnter();  // Enter in ArmourWeightEditKeyPress
  void ArmourWeightEditChange();
  void ReadyArmourListDblClick();
  void Button2Click();

 signals:
  // The armour changed the load: the Weapon tab's combat-factor box is redrawn.
  void loadChanged();

 private:
  // The worn row a handler works on: the current row when it is selected,
  // else the first selected row; -1 when no row is selected.
  int SelectedWornRow() const;
  // Selects worn row r again after the list was rebuilt, without running
  // the click handler, and gives the list the focus.
  void ReselectWornRow(int row);
  void BuildCatalogue(QHBoxLayout* row, int first, int count);

  std::array<QListWidget*, 8> catalogue_{};  // ListBox16 .. ListBox23
  FractionRowList* wornArmourList = nullptr;      // worn armour
  FractionRowList* protectionList = nullptr;      // protection per location
  QListWidget* armourTotalList = nullptr;          // totals
  ActiveComboBox* QualityCombo = nullptr;
  ActiveEdit* ArmourWeightEdit = nullptr;
  QListWidget* ReadyArmourList = nullptr;
  ActiveButton* exportButton = nullptr;  // "Export to log", hidden
  QLabel* QualityLabel = nullptr;
  QLabel* WeightLabel = nullptr;
};
