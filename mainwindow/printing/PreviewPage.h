// The Preview tab: the current character's sheet pages one at a time, drawn
// by the same routine as the printed pages into an image at a chosen zoom,
// with Back and Next, a zoom list and scrolling by dragging the page.
#pragma once
#include <QImage>

#include "mainwindow/printing/PreviewRules.h"
#include "mainwindow/TabPage.h"
#include "platform/DragState.h"
#include "sheets/SheetPages.h"

class ActiveButton;
class ActiveComboBox;
class QFrame;
class QLabel;
class QMouseEvent;
class QScrollArea;

class PreviewPage : public TTabPage {
  Q_OBJECT

 public:
  explicit PreviewPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { PreviewTabShow(); }
  // The sheet scrolls below the page buttons.
  bool ScrollsItself() const override { return true; }

  // Rebuilds the page list of the current character and shows its first
  // page at the current zoom.
  void PreviewTabShow();
  void PreviewTabEnter() {}
  void PreviewZoomChange();
  void PreviewButtonBackClick();
  void PreviewButtonNextClick();
  void PreviewImageMouseDown(QMouseEvent* e);
  void PreviewImageMouseMove(QMouseEvent* e);
  void PreviewImageMouseUp(QMouseEvent* e);

  const TPreviewState& Preview() const { return preview_; }
  // The sheet number of the page shown (0 before the first showing).
  int PageSheet() const;
  // The drawn page.
  const QImage& PageImage() const { return image_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A new image of the zoomed size, centred in the view.
  void ScalePreviewImage();
  // Places the image: centred where it fits, at the left or top where not.
  void CentreImage();
  // Fills the image white and draws the page on it (a continuation sheet
  // refilled for its page first).
  void DrawPreviewPage();
  void TurnTo(int page);
  int ScrollSpeed() const;

  QFrame* previewBar = nullptr;
  QLabel* PreviewLabel = nullptr;
  ActiveButton* PreviewButtonBack = nullptr;
  ActiveButton* PreviewButtonNext = nullptr;
  ActiveComboBox* PreviewZoom = nullptr;
  QScrollArea* previewScroll = nullptr;
  QWidget* ScrollContent = nullptr;
  QLabel* PreviewImage = nullptr;

  TPreviewState preview_;
  TSheetList list_;
  QImage image_;
  TDragState drag_;
};
