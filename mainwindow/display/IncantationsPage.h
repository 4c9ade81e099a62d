// The Incantations tab: the known incantations, the priest data, the
// deity's symbol and the effect of the clicked incantation.
#pragma once
#include "mainwindow/display/MagicPage.h"

class IncantationsPage : public MagicPage {
  Q_OBJECT

 public:
  explicit IncantationsPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { IncantationsTabShow(); }
  void Present(const TCharacterRecord& c) override;
  // Shown only for a character with incantations.
  bool VisibleFor(const TCharacterRecord* c) const override;

  void IncantationsTabShow();
  void ListBox7Click();

 private:
  void RuleClicked() override { ListBox7Click(); }

  QListWidget* priestList = nullptr;  // Priest Data
  QLabel* GodImage = nullptr;
};
