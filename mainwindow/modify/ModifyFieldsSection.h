// The character fields of the Modify tab: the sections "Birth/Family/
// Education", "Appearance" and "Personality" with their controls, how
// showing sets them from the working copy and Apply Changes writes them
// back, and their change handlers (birth date and sunsign, nation and
// birthplaces, culture and occupations, siblings, height and weight, the
// age text, a new name, the primary language, the add-on file, the caps).
#pragma once
#include <QObject>
#include <cstdint>
#include <QString>

#include "mainwindow/modify/ModifySection.h"

struct TCharacterRecord;
class ActiveButton;
class ActiveCheckBox;
class ActiveComboBox;
class ActiveEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QWidget;

class ModifyFieldsSection : public QObject {
  Q_OBJECT

 public:
  ModifyFieldsSection(TModifyHost& host, QObject* parent);
  // The three parts of the page, each opened by its heading.
  QWidget* BuildBirthFamily(QWidget* page);
  QWidget* BuildAppearance(QWidget* page);
  QWidget* BuildPersonality(QWidget* page);
  QLabel* BirthHeading() const { return Label100; }
  QLabel* AppearanceHeading() const { return Label163; }
  QLabel* PersonalityHeading() const { return Label168; }

  // The fixed lists, once at start-up.
  void FillLists();
  // Showing: the add-on rows of the copy's file, then every control from
  // the copy (nothing of the copy changes).
  void ReadCopyAddonFile(const QString& addonFolder);
  void ShowCopy(const QString& addonFolder);
  // Apply Changes: writes into next the fields whose controls changed since
  // showing (the fields the handlers write are already in it).
  void Apply(TCharacterRecord& next, const TCharacterRecord& shown) const;

  // Handlers (the copy is ModifyCopy).
  void CheckBox2Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox4Change();
  void ComboBox5Change();
  void ComboBox6Change();
  void ComboBox7Change();
  void ComboBox8Change();
  void ComboBox9Change();
  void ComboBox12Change();
  void ComboBox13Change();
  void ComboBox15Change();
  void ComboBox18Change();
  void ComboBox22Change();
  void ComboBox23Change();
  void ComboBox46Change();
  void ComboBox47Change();
  void ComboBox48Change();
  void ComboBox53Change();
  void ComboBox54Change();
  void ComboBox84Change();
  void ComboBox85Change();
  void ComboBox86Change();
  void ComboBox87Change();
  void ComboBox93Change();
  void DateTimePicker1Change();
  void DateTimePicker2Change();
  void Edit3Change();
  void Edit4Change();
  void Button1Click();  // Male
  void Button7Click();  // Female
  void Button8Click();  // Alive
  void Button9Click();  // Dead
  void Button6Click();  // New RND
  // A key pressed in the sibling list: Space swaps the sex, a/A alive,
  // d/D dead.
  void ListBox44KeyPress(QChar key);

  // Methods showing and the handlers share.
  void ModifyFillBirthplaces();
  void ModifyShowSiblings();
  QString ModifyHeightText();
  QString ModifyWeightText();
  void CharacterAgeText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A list's handler, run guarded when the user picks an entry.
  void OnActivated(QComboBox* combo, void (ModifyFieldsSection::*handler)());
  void ShowSunsign();
  void ShowArmourSize();
  void FillOccupationLists(bool keepClassIndexes);
  void OccupationChanged(QComboBox* occupation, QComboBox* socialClass, int16_t& field);
  // Changes the selected sibling (nothing without a selection).
  void ChangeSelectedSibling(int sex, int alive, bool swapSex);
  void ListSiblings(const TCharacterRecord& c);

  TModifyHost& host_;
  // Birth/Family/Education.
  QLabel* Label100 = nullptr;
  ActiveCheckBox* CheckBox1 = nullptr;
  ActiveComboBox* ComboBox86 = nullptr;
  ActiveComboBox* ComboBox87 = nullptr;
  QDateEdit* DateTimePicker1 = nullptr;
  QDateEdit* DateTimePicker2 = nullptr;
  QLabel* CharAgeLabel = nullptr;
  ActiveEdit* Edit1 = nullptr;
  ActiveButton* Button6 = nullptr;
  ActiveEdit* Edit2 = nullptr;
  ActiveComboBox* ComboBox1 = nullptr;
  ActiveComboBox* ComboBox2 = nullptr;
  ActiveComboBox* ComboBox3 = nullptr;
  ActiveEdit* Edit3 = nullptr;
  ActiveComboBox* ComboBox7 = nullptr;
  ActiveComboBox* ComboBox8 = nullptr;
  QLabel* SunsignModLabel = nullptr;
  ActiveComboBox* ComboBox4 = nullptr;
  ActiveComboBox* ComboBox5 = nullptr;
  ActiveEdit* Edit23 = nullptr;
  ActiveComboBox* ComboBox6 = nullptr;
  ActiveComboBox* ComboBox12 = nullptr;
  ActiveComboBox* ComboBox13 = nullptr;
  ActiveComboBox* ComboBox14 = nullptr;
  ActiveComboBox* ComboBox15 = nullptr;
  ActiveComboBox* ComboBox16 = nullptr;
  ActiveComboBox* ComboBox17 = nullptr;
  ActiveComboBox* ComboBox18 = nullptr;
  ActiveComboBox* ComboBox19 = nullptr;
  ActiveComboBox* ComboBox20 = nullptr;
  ActiveComboBox* ComboBox83 = nullptr;
  ActiveComboBox* ComboBox84 = nullptr;
  QListWidget* ListBox44 = nullptr;
  ActiveButton* Button1 = nullptr;
  ActiveButton* Button7 = nullptr;
  ActiveButton* Button8 = nullptr;
  ActiveButton* Button9 = nullptr;
  ActiveComboBox* ComboBox21 = nullptr;
  ActiveComboBox* ComboBox22 = nullptr;
  ActiveComboBox* ComboBox23 = nullptr;
  ActiveComboBox* ComboBox24 = nullptr;
  ActiveComboBox* ComboBox25 = nullptr;
  ActiveComboBox* ComboBox9 = nullptr;
  ActiveComboBox* ComboBox10 = nullptr;
  ActiveComboBox* ComboBox11 = nullptr;
  QLabel* BestConvocationModLabel = nullptr;
  ActiveComboBox* ComboBox85 = nullptr;
  ActiveCheckBox* CheckBox2 = nullptr;
  ActiveComboBox* ComboBox93 = nullptr;
  QLabel* Label102 = nullptr;
  // Appearance.
  QLabel* Label163 = nullptr;
  ActiveComboBox* ComboBox46 = nullptr;
  ActiveComboBox* ComboBox47 = nullptr;
  ActiveComboBox* ComboBox48 = nullptr;
  ActiveComboBox* ComboBox49 = nullptr;
  ActiveComboBox* ComboBox50 = nullptr;
  ActiveComboBox* ComboBox51 = nullptr;
  ActiveComboBox* ComboBox52 = nullptr;
  QLabel* HeightModLabel = nullptr;
  QLabel* WeightModLabel = nullptr;
  QLabel* ArmourSizeLabel = nullptr;
  QLabel* ArmourSizeFactorLabel = nullptr;
  // Personality.
  QLabel* Label168 = nullptr;
  ActiveComboBox* ComboBox53 = nullptr;
  ActiveComboBox* ComboBox54 = nullptr;
  ActiveEdit* Edit4 = nullptr;
};
