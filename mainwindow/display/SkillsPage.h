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
  QListWidget* ListBox1 = nullptr;  // Physical Skills
  QListWidget* ListBox2 = nullptr;  // Communication Skills
  QListWidget* ListBox3 = nullptr;  // Craft & Lore Skills
  QListWidget* ListBox4 = nullptr;  // Combat Skills
  QListWidget* ListBox5 = nullptr;  // Psionic Talents
};
