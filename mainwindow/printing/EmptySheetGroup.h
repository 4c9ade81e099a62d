// The controls of the Print Log tab's group "Empty Character Sheet": one
// check box per kind of sheet and the Print button that prints the ticked
// kinds blank, for filling in by hand.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <utility>

#include "mainwindow/WindowContext.h"
#include "sheets/BlankSheets.h"

class ActiveButton;
class ActiveCheckBox;

class EmptySheetGroup : public QWidget {
  Q_OBJECT

 public:
  // generationChoice gives the Generation tab's character type (true for a
  // player character) and rules edition, which set the blank captions.
  EmptySheetGroup(TPageContext& context, std::function<std::pair<bool, int>()> generationChoice,
                  QWidget* parent = nullptr);
  // Blanks the sheets and prints the ticked kinds, one page each, through
  // the print dialog; nothing ticked prints nothing.
  void EmptySheetButtonClick();
  std::array<bool, kEmptySheetChoiceCount> Ticked() const;

 private:
  TPageContext& context_;
  std::function<std::pair<bool, int>()> generationChoice_;
  std::array<ActiveCheckBox*, kEmptySheetChoiceCount> checks_{};
  ActiveButton* EmptySheetButton = nullptr;
};
