// The Print Log tab: saved characters to print in one go, a number of
// copies, and deleting entries; double-clicking an entry opens it.
#pragma once
#include <functional>
#include <utility>

#include "mainwindow/TabPage.h"

class ActiveButton;
class ActiveCheckBox;
class ActiveEdit;
class QLabel;
class QListWidget;

class PrintLogPage : public TTabPage {
  Q_OBJECT

 public:
  // generationChoice gives the Generation tab's character type (true for a
  // player character) and rules edition.
  PrintLogPage(TPageContext& context, std::function<std::pair<bool, int>()> generationChoice,
               QWidget* parent = nullptr);
  void Build() override;
  void Show() override { PrintTabShow(); }

  void PrintTabShow();
  void PrintSelectedButtonClick();
  void PrintAllButtonClick();
  void DeletePrintButtonClick();
  void DeletePrintAllButtonClick();
  void PrintListDblClick();
  // Shows the log's entries as rows and its count (after the log changed).
  void ShowLog();

 private:
  // Prints the selected entries (or all); both keep and put back the
  // current character.
  void PrintFromLog(bool selectedOnly);

  std::function<std::pair<bool, int>()> generationChoice_;
  QListWidget* PrintList = nullptr;
  ActiveEdit* PrintNumEdit = nullptr;
  QLabel* PrintCountLabel = nullptr;
  ActiveButton* PrintSelectedButton = nullptr;
  ActiveButton* PrintAllButton = nullptr;
  ActiveButton* DeletePrintButton = nullptr;
  ActiveButton* DeletePrintAllButton = nullptr;
  ActiveCheckBox* DeletePrintCheck = nullptr;
  ActiveCheckBox* PrintCoversCheck = nullptr;
  QLabel* PrintLogInfoLabel = nullptr;
};
