// The Options tab: the options record shown in controls and written back,
// loaded, saved and reset; the add-on file chosen, created and edited.
#pragma once
#include <vector>

#include "mainwindow/TabPage.h"
#include "model/ConfigRecord.h"

class ActiveButton;
class ActiveCheckBox;
class ActiveComboBox;
class ActiveEdit;
class ActiveRadioButton;
class QComboBox;
class QLabel;

class OptionsPage : public TTabPage {
  Q_OBJECT

 public:
  explicit OptionsPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { OptionTabShow(); }
  // The options scroll in a scroll area of the page's own.
  bool ScrollsItself() const override { return true; }

  // Record to controls, then the add-on list.
  void PlaceOptions();
  void Ready() override { PlaceOptions(); }
  // Controls to record.
  void SetOptions();
  void FillAddonList();

  void OptionTabShow() {}
  void AdjustBestFitClick();
  void SecondEdPsionicsClick();
  void PlayerLowChange();
  void PlayerHighChange();
  void ParentLowChange();
  void ParentHighChange();
  void SavePathEditExit();
  void MultiPathEditExit();
  void BrowseSaveButtonClick();
  void BrowseMultiButtonClick();
  void ResetOptionButtonClick();
  void LoadOptionButtonClick();
  void SaveOptionButtonClick();
  void DoneOptionButtonClick();
  void ActiveButton1Click();
  void AddonNameEditChange();
  void ActiveButton2Click();
  void ActiveButton8Click();
  void BrowseFontButtonClick();

 signals:
  // The command bar belongs at the bottom (true) or the top of the window.
  void buttonBarPlaced(bool bottom);
  // The add-on file of new characters was chosen (and its rows read).
  void addonChosen();

 private:
  // A check box and the flag it shows.
  struct TFlag {
    ActiveCheckBox* Box;
    uint8_t TConfigRecord::*Field;
  };
  // A drop-down list showing a field as item index + offset.
  struct TChoice {
    ActiveComboBox* Combo;
    uint8_t TConfigRecord::*Field;
    int Offset;
  };
  void BuildStats(QWidget* parent, class QGridLayout* grid);
  void BuildFiles(QWidget* parent, class QGridLayout* grid);
  ActiveCheckBox* Flag(QWidget* parent, const char* name, const QString& caption,
                       uint8_t TConfigRecord::*field);
  ActiveComboBox* Choice(QWidget* parent, const char* name, const QStringList& items,
                         uint8_t TConfigRecord::*field, int offset);
  QString AddonFolder() const;
  QString SelectedAddonPath() const;
  void PathEditExit();
  // A folder of an edit as the options store it; one whose name
  // Windows-1252 cannot hold, or longer than the 255 characters the options
  // keep, is told to the user and the default folder below the program
  // folder (sub) is stored instead.
  std::string FolderToStore(const QString& folder, const char* sub);

  std::vector<TFlag> flags_;
  std::vector<TChoice> choices_;

  ActiveRadioButton* Die1 = nullptr;
  ActiveRadioButton* Die2 = nullptr;
  ActiveRadioButton* Die3 = nullptr;
  ActiveCheckBox* AdjustBestFit = nullptr;
  ActiveCheckBox* RandomizeBestFit = nullptr;
  ActiveComboBox* SpellLevel = nullptr;
  ActiveCheckBox* SecondEdPsionics = nullptr;
  QLabel* AuraLabel = nullptr;
  ActiveComboBox* AuraThreshold = nullptr;
  ActiveRadioButton* MilitiaY = nullptr;
  ActiveRadioButton* MilitiaN = nullptr;
  ActiveRadioButton* MilitiaP = nullptr;
  ActiveCheckBox* FemaleRestrict = nullptr;
  ActiveComboBox* PlayerLow = nullptr;
  ActiveComboBox* PlayerHigh = nullptr;
  ActiveComboBox* ParentLow = nullptr;
  ActiveComboBox* ParentHigh = nullptr;
  ActiveButton* BrowseSaveButton = nullptr;
  ActiveEdit* SavePathEdit = nullptr;
  ActiveCheckBox* SaveCatalogStructure = nullptr;
  ActiveButton* BrowseMultiButton = nullptr;
  ActiveEdit* MultiPathEdit = nullptr;
  ActiveComboBox* AddonNameEdit = nullptr;
  ActiveButton* createAddonButton = nullptr;
  ActiveButton* editInEditorButton = nullptr;
  ActiveButton* editInNotepadButton = nullptr;
  ActiveRadioButton* BottomRadio = nullptr;
  ActiveRadioButton* TopRadio = nullptr;
  ActiveComboBox* ScrollSpeed = nullptr;
  ActiveEdit* PictureFontEdit = nullptr;
  ActiveButton* BrowseFontButton = nullptr;
  ActiveButton* ResetOptionButton = nullptr;
  ActiveButton* LoadOptionButton = nullptr;
  ActiveButton* SaveOptionButton = nullptr;
  ActiveButton* DoneOptionButton = nullptr;
};
