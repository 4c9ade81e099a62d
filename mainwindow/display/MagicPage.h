// The one layout of the Spells and Incantations tabs: on the left the known
// rules with their column captions and, below, the effect of the clicked
// row; on the right a column the page fills with its data and its symbol.
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "mainwindow/display/DisplayRows.h"
#include "mainwindow/TabPage.h"
#include "platform/TabRowDelegate.h"

class QLabel;
class QListWidget;
class QVBoxLayout;

struct TMagicLayout {
  const char* ListName;
  QString Heading;
  std::vector<TabColumn> Columns;
  std::vector<std::tuple<QString, int, int>> Captions;
  int MinimumListWidth;
  QString ToolTip;
  QString EffectHeading;
  const char* EffectName;
};

class MagicPage : public TTabPage {
  Q_OBJECT

 public:
  MagicPage(TPageContext& context, const char* name, const QString& caption,
            QWidget* parent = nullptr);
  bool StaysOnNewCharacter() const override { return true; }

 protected:
  // Builds the left column; returns the right column for the page to fill.
  QVBoxLayout* BuildMagicLayout(const TMagicLayout& layout);
  // The rule rows of the list (each with its number).
  void ShowRules(const std::vector<TDisplayRow>& rows);
  // The clicked row's effect, from its rule number.
  void ShowEffectOfSelected(std::string (*describe)(int number));
  void ClearEffect();
  QListWidget* RuleList() const { return list_; }

 private:
  virtual void RuleClicked() = 0;
  QListWidget* list_ = nullptr;
  QLabel* effect_ = nullptr;
};
