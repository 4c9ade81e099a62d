// The Generation tab: the settings of the next character, the add-on file
// it is generated with and the start picture.
#pragma once
#include <functional>
#include <future>

#include <QImage>
#include <string>

#include "mainwindow/TabPage.h"

class ActiveButton;
class ActiveCheckBox;
class ActiveRadioButton;
class PictureLabel;
class QComboBox;
class QImage;
class QLabel;

// What the Generate button takes from the Generation tab.
struct TGenerationSettings {
  bool Random = true;  // "Random Character" (a manual character is not built)
  uint8_t PlayerCharacter = 1;
  uint8_t Edition = 1;
  uint8_t SpellEdition = 1;
  uint8_t ConvocationalSB = 1;
  std::string AddonName;  // Windows-1252, a file of the add-on folder
};

class GenerationPage : public TTabPage {
  Q_OBJECT

 public:
  explicit GenerationPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { GenerationTabShow(); }
  TGenerationSettings Settings() const;
  // Draws a start picture at random from FrontPics, shown with the page (it
  // is decoded meanwhile, while the window is put together); without
  // pictures the Randomize button is hidden.
  void ChooseStartPicture();
  // Reads the start picture with a reader of its own, beside the start-up;
  // a reader that fails leaves the picture held in the page.
  void ReadStartPicture(std::function<QImage()> read);
  // The picture shown, once the one being decoded is in.
  QImage StartPicture();

  // The add-on files of the folder, the configured one selected.
  void FillAddonList();
  void GenerationTabShow();
  void ComboBox94Change();
  void RNDPicButtonClick();
  void RandomRadioClick();
  void ManualRadioClick();
  void OstwainLogoClick();

 signals:
  // "Random Character" or "Manual Character" was chosen: batches only
  // make random characters.
  void batchAvailable(bool available);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void ShowStartPicture(const QImage& image);
  // A file of FrontPics drawn at random; empty (and no draw) when there is none.
  QString RandomStartPictureFile();
  // A picture of FrontPics drawn at random; false when there is none.
  bool ShowRandomStartPicture();
  // Shows the start picture once its decoding is done.
  void TakeStartPicture();

  std::future<QImage> startPicture_;

  ActiveRadioButton* RandomRadio = nullptr;
  ActiveRadioButton* ManualRadio = nullptr;
  ActiveRadioButton* PCRadio = nullptr;
  ActiveRadioButton* NPCRadio = nullptr;
  ActiveRadioButton* Edition1Radio = nullptr;
  ActiveRadioButton* Edition2Radio = nullptr;
  ActiveRadioButton* Edition3Radio = nullptr;
  ActiveRadioButton* SpellEdition1Radio = nullptr;
  ActiveRadioButton* SpellEdition2Radio = nullptr;
  ActiveCheckBox* SpellConvocationSB = nullptr;
  QComboBox* addonCombo = nullptr;
  ActiveButton* RNDPicButton = nullptr;
  PictureLabel* characterPicture = nullptr;
  QLabel* OstwainLogo = nullptr;
};
