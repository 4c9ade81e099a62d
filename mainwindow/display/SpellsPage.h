// The Spells tab: the known spells, the Shek-Pvar data, the convocational
// mastery levels and knowledge factors, the convocation symbol and the
// effect of the clicked spell.
#pragma once
#include "mainwindow/display/MagicPage.h"

class SpellsPage : public MagicPage {
  Q_OBJECT

 public:
  explicit SpellsPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { SpellsTabShow(); }
  void Present(const TCharacterRecord& c) override;
  // The spell pages, which the sheets print.
  void PresentUnbuilt(const TCharacterRecord& c) override;
  // Shown only for a character with spells.
  bool VisibleFor(const TCharacterRecord* c) const override;

  void SpellsTabShow();
  void ListBox6Click();

 private:
  void RuleClicked() override { ListBox6Click(); }

  QListWidget* shekPvarList = nullptr;  // Shek-Pvar Data
  QListWidget* convocationList = nullptr;  // Convocational Mastery Level
  QListWidget* knowledgeFactorList = nullptr;  // Effective Knowledge Factor
  QLabel* ConvocationImage = nullptr;
};
