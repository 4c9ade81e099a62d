// The Weapon page and the two parts of the Armour page: the armour values
// (32 edits) and the armour pieces.
#pragma once
#include <QWidget>
#include <array>

#include "ruleforgefiles/AddonPages.h"

class QLabel;
class QLineEdit;
class TRowListView;
class TUserInterface;

class TWeaponPage : public QWidget {
  Q_OBJECT
 public:
  TWeaponPage(TPageRows& rows, TUserInterface& ui, QWidget* parent);
  TRowListView* ListView() const { return listView_; }
  void ClearWeaponFields();
  void Refresh();

  void ListView8SelectItem(int index);
  void Button1Click();  // Find Next
  void Button2Click();  // Add
  void Button3Click();  // Update
  void Button4Click();  // Clear Fields
  void Button5Click();  // Delete

 private:
  // The edits' texts after the defaults for empty A, D, hand mode and B, E,
  // P; for an Update of the row updated, only where the row had a value, and
  // a field still showing the row's value gives that value as it stands.
  std::vector<std::string> FieldsWithDefaults(const TPageRow* updated = nullptr);
  // A message for texts the generator could not use, or "".
  std::string Problem(const std::vector<std::string>& f) const;

  TPageRows& rows_;
  TUserInterface& ui_;
  QLabel* positionLabel_;
  std::array<QLineEdit*, 12> edit_{};  // Edit1..Edit11 at 1..11
  TRowListView* listView_;
};

class TArmourValuesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TArmourValuesPanel(QWidget* parent);
  void ClearArmourValues();
  TArmourValues Values() const;
  void SetValues(const TArmourValues& values);

  void Button6Click();  // Clear All
  void InsertPreset(int preset);  // Button7Click..Button9Click: 0..2

 private:
  std::array<QLineEdit*, 32> edits_{};  // Edit12..Edit43
};

class TArmourPiecesPanel : public QWidget {
  Q_OBJECT
 public:
  TArmourPiecesPanel(TPageRows& rows, TUserInterface& ui, QWidget* parent);
  TRowListView* ListView() const { return listView_; }
  void ClearArmourPieceFields();
  void Refresh();

  void ListView9SelectItem(int index);
  void Button10Click();  // Add
  void Button11Click();  // Update
  void Button12Click();  // Clear Fields
  void Button13Click();  // Delete
  void Button14Click();  // Find Next

 private:
  bool Acceptable(const std::string& weight, const std::string& price,
                  const std::vector<std::string>& texts);
  TPageRows& rows_;
  TUserInterface& ui_;
  QLabel* positionLabel_;
  QLineEdit* numberEdit_;
  QLineEdit* pieceEdit_;
  QLineEdit* weightEdit_;
  QLineEdit* priceEdit_;
  TRowListView* listView_;
};

// The Armour page: the values above the pieces.
class TArmourPage : public QWidget {
  Q_OBJECT
 public:
  TArmourPage(TPageRows& pieces, TUserInterface& ui, QWidget* parent);
  TArmourValuesPanel* Values() const { return values_; }
  TArmourPiecesPanel* Pieces() const { return pieces_; }

 private:
  TArmourValuesPanel* values_;
  TArmourPiecesPanel* pieces_;
};

// The three armour presets "Insert VM1".."Insert VM3".
extern const int kArmourPresets[3][32];
