// The Pictures tab: the three pictures beside the current character file
// as thumbnails, one of them at full size in a view scrolled by dragging,
// replacing and deleting pictures, and the statistics and skills cards
// drawn as pictures 2 and 3.
#pragma once
#include <QImage>
#include <array>

#include "mainwindow/TabPage.h"
#include "platform/DragState.h"

class ActiveButton;
class QLabel;
class QMouseEvent;
class QScrollArea;

class PicturesPage : public TTabPage {
  Q_OBJECT

 public:
  explicit PicturesPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override;  // PictureTabShow

  // Reloads the three thumbnails from disk.
  void LoadCharacterPictures();
  // The path picture n (1..3) of the current file is written to, with its
  // lower-case ending; empty while no character file is current.
  QString PicturePath(int n) const;

  // Handlers; n is the picture 1..3.
  void ImageClick(int n);       // Image6Click .. Image8Click
  void ImageDblClick(int n);    // Image6DblClick .. Image8DblClick: replace
  void ImageRightClick(int n);  // Image6MouseDown .. Image8MouseDown, right button
  void DeleteClick(int n);      // ActiveButton3Click .. ActiveButton5Click
  void CreateCard(int n);       // ActiveButton6Click (2), ActiveButton7Click (3)
  void Image9MouseDown(QMouseEvent* e);
  void Image9MouseMove(QMouseEvent* e);
  void Image9MouseUp(QMouseEvent* e);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The existing file of picture n, in any case of its name but never
  // another character's; empty if none.
  QString ExistingPicture(int n) const;
  // The file a new picture k goes to: the one shown, whatever the case of
  // its name ("Tom_1.JPG"), else the lower-case name.
  QString PictureTarget(int n) const;
  // Deletes picture n's file; a failure is reported and the picture stays.
  void RemovePicture(int n, const QString& file);
  void ClearThumbnail(int n);
  void ClearFullView();
  // True when the current character is the one stored in the current file,
  // so that its cards belong beside that file.
  bool ShownCharacterIsFiles() const;

  std::array<QLabel*, 3> thumbnails_{};  // Image6 .. Image8
  std::array<QImage, 3> pictures_;
  QScrollArea* fullViewScroll = nullptr;
  QLabel* fullView = nullptr;
  // The picture (1..3) the full view shows, 0 for none.
  int fullViewPicture_ = 0;
  std::array<ActiveButton*, 5> buttons_{};  // ActiveButton3 .. ActiveButton7
  QLabel* saveFirstNote = nullptr;
  TDragState drag_;
};
