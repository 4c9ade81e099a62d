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
  QLabel* BirthHeading() const { return birthHeading; }
  QLabel* AppearanceHeading() const { return appearanceHeading; }
  QLabel* PersonalityHeading() const { return personalityHeading; }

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
  QLabel* birthHeading = nullptr;
  ActiveCheckBox* playerCharacterCheckBox = nullptr;
  ActiveComboBox* statEditionList = nullptr;
  ActiveComboBox* spellEditionList = nullptr;
  QDateEdit* creationDatePicker = nullptr;
  QDateEdit* modifiedDatePicker = nullptr;
  QLabel* CharAgeLabel = nullptr;
  ActiveEdit* characterNameEdit = nullptr;
  ActiveButton* newNameButton = nullptr;
  ActiveEdit* playerNameEdit = nullptr;
  ActiveComboBox* raceList = nullptr;
  ActiveComboBox* sexList = nullptr;
  ActiveComboBox* sexualityList = nullptr;
  ActiveEdit* ageEdit = nullptr;
  ActiveComboBox* birthDayList = nullptr;
  ActiveComboBox* birthMonthList = nullptr;
  QLabel* SunsignModLabel = nullptr;
  ActiveComboBox* nationList = nullptr;
  ActiveComboBox* birthplaceList = nullptr;
  ActiveEdit* birthplaceDetailEdit = nullptr;
  ActiveComboBox* cultureList = nullptr;
  ActiveComboBox* occupationList = nullptr;
  ActiveComboBox* socialClassList = nullptr;
  ActiveComboBox* localeList = nullptr;
  ActiveComboBox* parentOccupationList = nullptr;
  ActiveComboBox* parentClassList = nullptr;
  ActiveComboBox* parentLocaleList = nullptr;
  ActiveComboBox* biologicalParentOccupationList = nullptr;
  ActiveComboBox* biologicalParentClassList = nullptr;
  ActiveComboBox* biologicalParentLocaleList = nullptr;
  ActiveComboBox* militiaDutyList = nullptr;
  ActiveComboBox* primaryLanguageList = nullptr;
  QListWidget* siblingList = nullptr;
  ActiveButton* maleButton = nullptr;
  ActiveButton* femaleButton = nullptr;
  ActiveButton* aliveButton = nullptr;
  ActiveButton* deadButton = nullptr;
  ActiveComboBox* birthStatusList = nullptr;
  ActiveComboBox* siblingRankList = nullptr;
  ActiveComboBox* clanSizeList = nullptr;
  ActiveComboBox* estrangementList = nullptr;
  ActiveComboBox* clanheadList = nullptr;
  ActiveComboBox* convocationList = nullptr;
  ActiveComboBox* parentConvocationList = nullptr;
  ActiveComboBox* biologicalParentConvocationList = nullptr;
  QLabel* BestConvocationModLabel = nullptr;
  ActiveComboBox* chantryQualityList = nullptr;
  ActiveCheckBox* convocationalSBCheckBox = nullptr;
  ActiveComboBox* addonList = nullptr;
  QLabel* addonWarningLabel = nullptr;
  // Appearance.
  QLabel* appearanceHeading = nullptr;
  ActiveComboBox* heightList = nullptr;
  ActiveComboBox* frameList = nullptr;
  ActiveComboBox* obesityList = nullptr;
  ActiveComboBox* complexionList = nullptr;
  ActiveComboBox* hairColourList = nullptr;
  ActiveComboBox* hairColour2List = nullptr;
  ActiveComboBox* eyeColourList = nullptr;
  QLabel* HeightModLabel = nullptr;
  QLabel* WeightModLabel = nullptr;
  QLabel* ArmourSizeLabel = nullptr;
  QLabel* ArmourSizeFactorLabel = nullptr;
  // Personality.
  QLabel* personalityHeading = nullptr;
  ActiveComboBox* moralityList = nullptr;
  ActiveComboBox* deityList = nullptr;
  ActiveEdit* pietyEdit = nullptr;
};
