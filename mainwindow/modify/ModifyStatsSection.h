// The attribute side of the Modify tab: the section "Medical/Psyche" (five
// medical rows with hit location and recessive trait, five psyche rows
// with severity) and the section "Stats" (roll and modifier of the fourteen
// attributes with their values, the hint text of the modifiers that apply,
// the five combat factors with their Calc buttons).
#pragma once
#include <QObject>
#include <array>

#include "mainwindow/modify/ModifySection.h"

struct TCharacterRecord;
class ActiveButton;
class ActiveComboBox;
class ActiveEdit;
class QLabel;
class QWidget;

class ModifyStatsSection : public QObject {
  Q_OBJECT

 public:
  ModifyStatsSection(TModifyHost& host, QObject* parent);
  QWidget* BuildMedicalPsyche(QWidget* page);
  QWidget* BuildStats(QWidget* page);
  QLabel* MedicalHeading() const { return medicalHeading; }
  QLabel* StatsHeading() const { return statsHeading; }

  void FillLists();
  // Showing: every control from the copy; the row handlers run so the
  // dependent lists are enabled as their codes say.
  void ShowCopy();
  // Apply Changes: the medical and psyche entries whose controls changed,
  // their counts, and the combat factors typed.
  void Apply(TCharacterRecord& next) const;

  // Row handlers, row 1..5.
  void MedicalChange(int row);  // ComboBox26Change .. ComboBox30Change
  void PsycheChange(int row);   // ComboBox41Change .. ComboBox45Change
  // Any of the 28 attribute lists (ComboBox55Change .. ComboBox82Change).
  void ModifyReadAttributes();
  void ModifyAttributeCaptions();
  void StatInfoText();
  void Button16Click();  // Mobility
  void Button20Click();  // Dodge
  void Button21Click();  // Initiative
  void Button22Click();  // Fatigue Recovery
  void Button34Click();  // Endurance
  void Button23Click();  // Calc All

 private:
  void ShowValues();
  TModifyHost& host_;
  QLabel* medicalHeading = nullptr;
  QLabel* statsHeading = nullptr;
  std::array<ActiveComboBox*, 5> medical_{}, location_{}, recessive_{}, psyche_{}, severity_{};
  std::array<ActiveComboBox*, 14> roll_{}, modifier_{};
  std::array<QLabel*, 14> caption_{}, value_{};
  QLabel* StatModInfoLabel = nullptr;
  std::array<ActiveEdit*, 5> combat_{};  // Edit9, Edit10, Edit11, Edit12, Edit22
  std::array<ActiveButton*, 5> calc_{};  // Button16, Button20, Button21, Button22, Button34
  ActiveButton* calcAllButton = nullptr;
};
