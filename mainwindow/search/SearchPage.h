// The Search tab: saved characters found by race, sex, culture, occupation
// and deity in the batch tree and the save folder, or by a part of the
// character's or player's name below both; the results opened, added to the
// print log or deleted; one character generated from the choices.
#pragma once
#include <functional>

#include "files/CharacterSearch.h"
#include "mainwindow/TabPage.h"

class ActiveButton;
class ActiveComboBox;
class QLabel;
class QListWidget;

class SearchPage : public TTabPage {
  Q_OBJECT

 public:
  explicit SearchPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { SearchTabShow(); }

  void SearchTabShow();
  void SearchRaceComboChange();
  void SearchCultureComboChange();
  void PerformButtonClick();
  void SearchNameButtonClick();
  void ListBox8DblClick();
  void GenerateSearchButtonClick();
  void DeleteSearchButtonClick();
  void AddToPrintButtonClick();
  // Removes the last print-log entry equal to the path.
  void RemoveFromPrintLog(const QString& path);

 signals:
  // The lock record holds the choices: the window generates one character.
  void generateRequested();
  // Entries were added to or removed from the print log
  // (TWindowState::PrintLog).
  void printLogChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The result columns of a list of the given outer size, for its results.
  void PlaceResultColumns(QSize outer);

 private:
  // The start values: race, sex and culture at their first item, the
  // deities, the occupations of the Feudal culture.
  void FillStartValues();
  void FillOccupations(int culture);
  void ShowPrintLogCount();
  // The choices as codes (race and sex by item, culture by text, deity by
  // item with 0 for any, occupation by text).
  TSearchCriteria Choice() const;
  // Runs one search with the working panel, then lists its results.
  void RunSearch(const std::function<void(TCharacterSearch&)>& walk);
  void ShowResults();
  std::vector<int> SelectedRows() const;

  ActiveComboBox* SearchRaceCombo = nullptr;
  ActiveComboBox* SearchSexCombo = nullptr;
  ActiveComboBox* SearchCultureCombo = nullptr;
  ActiveComboBox* SearchDeityCombo = nullptr;
  QListWidget* SearchOccupationList = nullptr;
  ActiveButton* PerformButton = nullptr;
  ActiveButton* SearchNameButton = nullptr;
  ActiveButton* GenerateSearchButton = nullptr;
  ActiveButton* AddToPrintButton = nullptr;
  ActiveButton* DeleteSearchButton = nullptr;
  QListWidget* resultList = nullptr;
  QLabel* SearchNum = nullptr;
  QLabel* PrintLogAmountLabel = nullptr;
};
