// The Weapon tab: the weapon catalogue (with the add-on overrides of the
// add-on file read last), the carried weapons with their totals, the quality
// and weight of a carried weapon, six other equipment items with their
// weights, and the load and combat-factor box. It changes the current
// character directly, through the equipment rules.
#pragma once
#include <array>

#include "mainwindow/TabPage.h"

class ActiveComboBox;
class ActiveEdit;
class FractionRowList;
class QHBoxLayout;
class QLabel;
class QListWidget;

class WeaponPage : public TTabPage {
  Q_OBJECT

 public:
  explicit WeaponPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  // The character refresh: the catalogue rebuilt, ShowWeapons, "Average 0"
  // in the quality list.
  void Present(const TCharacterRecord& c) override;
  bool StaysOnNewCharacter() const override { return true; }

  void PresentUnbuilt(const TCharacterRecord&) override;

  void FillWeaponCatalogue();
  // Rebuilds the carried list, the totals, the load box and the equipment
  // edits from the current character. Showing never writes the record.
  void ShowWeapons();
  // The load and combat-factor box (ListBox42).
  void ShowLoadSummary();

  // Handlers.
  void CatalogueDblClick(int group);  // ListBox27DblClick .. ListBox40DblClick
  void ListBox41Click();
  void ListBox41DblClick();
  void WQualityComboChange(int index);
  void WeaponWeightEditEnter();  // Enter in WeaponWeightEditKeyPress
  void WeaponWeightEditChange();
  void OtherWeightEditChange(int n);     // OtherWeightEdit1Change .. 6 (n = 1..6)
  void OtherEquipmentEditChange(int n);  // OtherEquipmentEdit1Change .. 6

 private:
  int SelectedCarriedRow() const;
  void ReselectCarriedRow(int row);
  void BuildCatalogue(QHBoxLayout* row, int first, int count);
  QWidget* BuildEquipment();

  std::array<FractionRowList*, 14> catalogue_{};  // ListBox27 .. ListBox40
  FractionRowList* carriedWeaponList = nullptr;           // carried weapons
  QListWidget* loadSummaryList = nullptr;               // load and combat factors
  QListWidget* weaponTotalList = nullptr;               // weapon totals
  ActiveComboBox* WQualityCombo = nullptr;
  ActiveEdit* WeaponWeightEdit = nullptr;
  std::array<ActiveEdit*, 6> OtherEquipmentEdit{};
  std::array<ActiveEdit*, 6> OtherWeightEdit{};
};
