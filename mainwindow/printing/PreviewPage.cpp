#include "mainwindow/printing/PreviewPage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "mainwindow/printing/SheetPrinting.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/BandedScrollBar.h"
#include "platform/FocusScrollArea.h"
#include "platform/HotTracking.h"
#include "platform/QtSheetCanvas.h"
#include "sheets/DrawSheet.h"

namespace {
// The page as drawn, painted straight from its image: only the part a
// repaint asks for, with no screen copy of the whole page to make first.
// It covers every pixel of its own, so nothing under it is painted first;
// and showing the tab (which asks every widget of the page for a repaint)
// paints the page once, not once for the view and again for the window.
class TPageView : public QLabel {
 public:
  TPageView(const QImage& image, QWidget* parent) : QLabel(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter painter(this);
    if (image_.isNull()) {
      painter.fillRect(e->rect(), palette().window());
      return;
    }
    if (image_.size() == size())
      painter.drawImage(e->rect(), image_, e->rect());
    else
      painter.drawImage(rect(), image_);
  }

 private:
  const QImage& image_;
};
}  // namespace

PreviewPage::PreviewPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "PreviewTab", "Preview", TPageShown::WithCharacter, parent) {}

void PreviewPage::Build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  previewBar = new QFrame(this);
  previewBar->setObjectName("Panel3");
  previewBar->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(previewBar);
  bar->setContentsMargins(6, 2, 6, 2);
  PreviewLabel = new QLabel("Page 1/5", previewBar);
  PreviewLabel->setObjectName("PreviewLabel");
  PreviewLabel->setMinimumWidth(90);
  bar->addWidget(PreviewLabel);
  auto button = [this, bar](ActiveButton*& member, const char* name, const QString& caption) {
    member = new ActiveButton(caption, previewBar);
    member->setObjectName(name);
    member->SetHotTrackFont(member->font(), Qt::blue);
    bar->addWidget(member);
  };
  button(PreviewButtonBack, "PreviewButtonBack", "&Back");
  button(PreviewButtonNext, "PreviewButtonNext", "&Next");
  bar->addSpacing(16);
  auto* zoomLabel = new QLabel("Zoom", previewBar);
  bar->addWidget(zoomLabel);
  PreviewZoom = new ActiveComboBox(previewBar);
  PreviewZoom->setObjectName("PreviewZoom");
  PreviewZoom->setEditable(false);
  for (const std::string& item : kPreviewZoomItems)
    PreviewZoom->addItem(QString::fromStdString(item));
  PreviewZoom->setCurrentText("100%");
  bar->addWidget(PreviewZoom);
  LightCaptionOnHover(PreviewZoom, zoomLabel);
  bar->addStretch(1);
  layout->addWidget(previewBar);

  // The keys scroll a page larger than the view.
  previewScroll = new ViewScrollArea(this);
  previewScroll->setObjectName("ScrollBox1");
  previewScroll->setWidgetResizable(false);
  // Bars that paint without waiting on Qt's worker threads: the same look.
  UseBandedScrollBars(*previewScroll);
  ScrollContent = new QWidget;
  ScrollContent->setObjectName("ScrollContent");
  PreviewImage = new TPageView(image_, ScrollContent);
  PreviewImage->setObjectName("PreviewImage");
  PreviewImage->setCursor(context.State().DragCursor22());
  PreviewImage->installEventFilter(this);
  previewScroll->setWidget(ScrollContent);
  previewScroll->viewport()->installEventFilter(this);
  layout->addWidget(previewScroll, 1);

  connect(PreviewButtonBack, &QPushButton::clicked, this, [this] { PreviewButtonBackClick(); });
  connect(PreviewButtonNext, &QPushButton::clicked, this, [this] { PreviewButtonNextClick(); });
  connect(PreviewZoom, &QComboBox::activated, this, [this] { PreviewZoomChange(); });
}

int PreviewPage::PageSheet() const {
  if (preview_.Page < 1 || preview_.Page > static_cast<int>(list_.Pages.size())) return 0;
  return list_.Pages[static_cast<size_t>(preview_.Page - 1)];
}

void PreviewPage::PreviewTabShow() {
  if (!context.State().CharacterShown) return;
  RunGuarded(context.UI(), [this] {
    list_ = context.SheetPrinting().Prepare();
    preview_ = {1, 1, static_cast<int>(list_.Pages.size())};
    ScalePreviewImage();
    DrawPreviewPage();
    PreviewLabel->setText(QString::fromStdString(PreviewPageText(preview_)));
    PreviewZoom->setCurrentText(
        QString::fromStdString(ZoomItemFor(context.State().ZoomPercent)));
  });
}

void PreviewPage::PreviewZoomChange() {
  RunGuarded(context.UI(), [this] {
    double& zoom = context.State().ZoomPercent;
    if (const auto percent = ZoomOfItem(PreviewZoom->currentText().toStdString()))
      zoom = *percent;
    else
      zoom = FitToScreenZoom(previewScroll->maximumViewportSize().height(), kSheetHeight);
    ScalePreviewImage();
    DrawPreviewPage();
  });
}

void PreviewPage::PreviewButtonNextClick() { TurnTo(NextPreviewPage(preview_)); }

void PreviewPage::PreviewButtonBackClick() { TurnTo(PreviousPreviewPage(preview_)); }

void PreviewPage::TurnTo(int page) {
  RunGuarded(context.UI(), [this, page] {
    preview_.Page = page;
    PreviewLabel->setText(QString::fromStdString(PreviewPageText(preview_)));
    DrawPreviewPage();
  });
}

void PreviewPage::ScalePreviewImage() {
  const TImageSize size =
      PreviewImageSize(kSheetWidth, kSheetHeight, context.State().ZoomPercent);
  // Pixels of 32 bits (the colours in 24 of them) are what the painter
  // draws on and the screen shows fastest. The page is drawn over every
  // pixel afresh: an image of the right size is kept.
  if (image_.width() != size.Width || image_.height() != size.Height)
    image_ = QImage(size.Width, size.Height, QImage::Format_RGB32);
  PreviewImage->resize(size.Width, size.Height);
  CentreImage();
}

void PreviewPage::CentreImage() {
  const QSize view = previewScroll->viewport()->size();
  const QSize image = PreviewImage->size();
  ScrollContent->resize(std::max(view.width(), image.width()),
                        std::max(view.height(), image.height()));
  PreviewImage->move(CentredOffset(view.width(), image.width()),
                     CentredOffset(view.height(), image.height()));
}

void PreviewPage::DrawPreviewPage() {
  const int sheet = PageSheet();
  if (sheet == 0 || image_.isNull()) return;
  TSheetPrinting& printing = context.SheetPrinting();
  // A continuation sheet is one form for all its pages, refilled by anyone
  // who prints: fill it for this page before every drawing.
  FillContinuationSheet(printing.Sheets(), CurrentCharacter, list_, preview_.Page);
  // White paper: every byte of a white pixel is 0xff.
  std::memset(image_.bits(), 0xff, static_cast<size_t>(image_.sizeInBytes()));
  {
    QPainter painter(&image_);
    QtSheetCanvas canvas(painter);
    DrawSheet(printing.Sheets().Sheet(sheet), canvas, 0, 0, image_.width(), image_.height());
  }
  PreviewImage->update();
}

int PreviewPage::ScrollSpeed() const { return std::clamp<int>(Config.ScrollSpeed, 1, 4); }

void PreviewPage::PreviewImageMouseDown(QMouseEvent* e) {
  drag_.Press(*e, *previewScroll, ScrollSpeed(), context.State().DragCursor23());
}

void PreviewPage::PreviewImageMouseMove(QMouseEvent* e) {
  drag_.Move(*e, *previewScroll, ScrollSpeed());
}

void PreviewPage::PreviewImageMouseUp(QMouseEvent* e) { drag_.Release(*e); }

bool PreviewPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PreviewImage) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        PreviewImageMouseDown(static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseMove:
        PreviewImageMouseMove(static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::MouseButtonRelease:
        PreviewImageMouseUp(static_cast<QMouseEvent*>(event));
        return true;
      default: break;
    }
  } else if (watched == previewScroll->viewport() && event->type() == QEvent::Resize &&
             PreviewImage) {
    CentreImage();
  }
  return TTabPage::eventFilter(watched, event);
}
