// The Spells and Incantations pages: one design with its own fields, level
// list and free-number buttons per school or group.
#pragma once
#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ruleforgefiles/AddonPages.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TInsertMenu;
class TRowListView;
class TUserInterface;

// A free-number button: searches first..last of the list.
struct TRangeButton {
  const char* name;
  const char* caption;
  int first, last;
};

// What sets the two pages apart.
struct TMagicPageKind {
  const char* pageName;
  const char* listName;
  const char* formulaColumn;  // "Fatigue" or "Ritual"
  const char* formulaField;   // the same in a message: "the fatigue"
  int firstEdit;              // Edit48 (spells) or Edit55 (incantations)
  const char* levelListName;  // ComboBox1 or ComboBox2
  int levelOffset;            // level = index + offset
  const char* labelName;
  const char* groupTitle;     // the group box of the fields
  int firstButton;            // Add, Update, Clear Fields, Delete: Button16.. or Button21..
  long maxNumber;
};

class TMagicPage : public QWidget {
  Q_OBJECT
 public:
  TMagicPage(const TMagicPageKind& kind, TPageRows& rows, TInsertMenu& insertMenu,
             TUserInterface& ui, QWidget* parent);

  TRowListView* ListView() const { return listView_; }
  void ClearFields();
  void Refresh();

  // Handlers.
  void ListViewSelectItem(int index);
  void FindFree(int first, int last);  // the school and group buttons
  void AddClick();
  void UpdateClick();
  void ClearClick();
  void DeleteClick();

 protected:
  // Where the number lies, for the label; "" outside every range.
  virtual std::string RangeText(long n) const = 0;
  // Lays the free-number buttons out (called by the subclass's constructor).
  void AddRangeButtons(const TRangeButton* buttons, int count, int columns);
  QGroupBox* ButtonBox() const { return buttonBox_; }

 private:
  // The level of the list's choice as text; held (the row's level) without
  // a choice, or when it is the level chosen.
  std::string LevelText(std::string_view held) const;
  // The texts of the edits: number, name, formula, time, range, duration,
  // explanation.
  std::vector<std::string> Fields() const;
  // What Add and Update refuse in the fields but the number, or "".
  std::string FieldsProblem(const std::vector<std::string>& f) const;
  const TMagicPageKind& kind_;
  TPageRows& rows_;
  TUserInterface& ui_;
  QLabel* label_;
  QComboBox* level_;
  std::array<QLineEdit*, 7> edit_{};  // number, name, formula, time, range, duration, explanation
  std::array<QPushButton*, 4> op_{};  // Add, Update, Clear Fields, Delete
  QGroupBox* buttonBox_;
  QGridLayout* buttonGrid_;
  TRowListView* listView_;
};

class TSpellPage : public TMagicPage {
  Q_OBJECT
 public:
  TSpellPage(TPageRows& rows, TInsertMenu& insertMenu, TUserInterface& ui, QWidget* parent);

 protected:
  std::string RangeText(long n) const override;
};

class TIncantationPage : public TMagicPage {
  Q_OBJECT
 public:
  TIncantationPage(TPageRows& rows, TInsertMenu& insertMenu, TUserInterface& ui,
                   QWidget* parent);

 protected:
  std::string RangeText(long n) const override;
};
