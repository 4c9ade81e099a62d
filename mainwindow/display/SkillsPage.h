// The Skills tab: the known skills of the five skill groups.
#pragma once
#include "mainwindow/TabPage.h"

class QListWidget;

class SkillsPage : public TTabPage {
  Q_OBJECT

 public:
  explicit SkillsPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Present(const TCharacterRecord& c) override;
  bool StaysOnNewCharacter() const override { return true; }
  void ShowCombatSkills(const TCharacterRecord& c);

 private:
  QListWidget* physicalSkillList = nullptr;  // Physical Skills
  QListWidget* communicationSkillList = nullptr;  // Communication Skills
  QListWidget* craftLoreSkillList = nullptr;  // Craft & Lore Skills
  QListWidget* combatSkillList = nullptr;  // Combat Skills
  QListWidget* psionicTalentList = nullptr;  // Psionic Talents
};
