/*
 * Builds a grid of check boxes, one per entry of kEmptySheetChoices, plus a Print button, and
 * prints the ticked kinds as blank sheets. A click asks generationChoice_ for the character type
 * and edition, clears the shared sheet set with them, and builds the page list from Ticked(). It
 * then shows the print dialog and hands the chosen range to the shared TSheetPrinting. The working
 * panel's Cancel button is hidden for the whole click and shown again after it.
 */
#include "mainwindow/printing/EmptySheetGroup.h"

#include <QGridLayout>

#include "mainwindow/printing/SheetPrinting.h"
#include "platform/HotTracking.h"

EmptySheetGroup::EmptySheetGroup(TPageContext& context,
                                 std::function<std::pair<bool, int>()> generationChoice,
                                 QWidget* parent)
    : QWidget(parent), context_(context), generationChoice_(std::move(generationChoice)) {
  // Two columns, read down the first and then the second.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(2);
  // Rows per column, rounded up. With 7 choices kRows is 4, so choices 0 to 3 fill column 0 and
  // choices 4 to 6 fill column 1.
  constexpr int kRows = (kEmptySheetChoiceCount + 1) / 2;
  for (int i = 0; i < kEmptySheetChoiceCount; ++i) {
    const TEmptySheetChoice& choice = kEmptySheetChoices[static_cast<size_t>(i)];
    auto* check = new ActiveCheckBox(choice.Caption, this);
    check->setObjectName(choice.Name);
    check->setChecked(choice.TickedAtStart);
    layout->addWidget(check, i % kRows, i / kRows);
    checks_[static_cast<size_t>(i)] = check;
  }
  EmptySheetButton = new ActiveButton("Print", this);
  EmptySheetButton->setObjectName("EmptySheetButton");
  EmptySheetButton->SetHotTrackFont(EmptySheetButton->font(), Qt::blue);
  // Row kRows is the first row below the longer column, so the button sits under both columns.
  layout->addWidget(EmptySheetButton, kRows, 0, Qt::AlignLeft);
  connect(EmptySheetButton, &QPushButton::clicked, this, [this] { EmptySheetButtonClick(); });
}

std::array<bool, kEmptySheetChoiceCount> EmptySheetGroup::Ticked() const {
  std::array<bool, kEmptySheetChoiceCount> ticked{};
  for (size_t i = 0; i < ticked.size(); ++i) ticked[i] = checks_[i]->isChecked();
  return ticked;
}

void EmptySheetGroup::EmptySheetButtonClick() {
  TSheetPrinting& printing = context_.SheetPrinting();
  TUserInterface& ui = context_.UI();
  printing.SetCancelVisible(false);
  RunGuarded(ui, [&] {
    const auto [playerCharacter, edition] = generationChoice_();
    const TSheetList list = EmptySheetList(Ticked());
    ClearSheets(printing.Sheets(), playerCharacter, edition);
    const int count = static_cast<int>(list.Pages.size());
    // With nothing ticked there are no pages, so no dialog is shown, though the sheets were
    // already cleared above.
    if (count == 0) return;
    int from = 1, to = count;
    const std::unique_ptr<TPageSink> sink = ui.PrintDialog(1, count, from, to);
    if (sink) printing.PrintRange(*sink, list, from, to, true);
  });
  // Shows Cancel again once the guarded work has returned.
  printing.SetCancelVisible(true);
}
