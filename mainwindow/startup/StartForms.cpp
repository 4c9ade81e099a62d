/*
 * Supplies the start-up pictures and forms: a splash window with a status line and a progress bar,
 * and a frameless welcome dialog. FormPicture first reads a JPEG from the compiled-in resources
 * and falls back to a picture painted in code when the file is missing or does not decode, so both
 * forms always get an image. TSplashForm places its children by hand around the size of its
 * picture. TWelcome draws its own caption, which follows the window title and drags the window.
 */
#include "mainwindow/startup/StartForms.h"

#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QWindow>

#include <QScreen>

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/JpegImage.h"

// The resources live in a static library: registered once before use.
static void InitFormPictures() {
  // A function-local static is initialised once, so Q_INIT_RESOURCE runs only on the first call.
  static const bool done = [] {
    Q_INIT_RESOURCE(forms);
    return true;
  }();
  (void)done;
}


// A parchment field with a shield, a sword and a title.
QImage DrawnPicture(int w, int h, const QString& title, const QString& subtitle) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bg(0, 0, 0, h);
  bg.setColorAt(0, QColor(236, 222, 186));
  bg.setColorAt(1, QColor(196, 170, 120));
  p.fillRect(img.rect(), bg);
  p.setPen(QPen(QColor(90, 60, 30), 4));
  // The border rectangle sits 6 pixels inside the edges, drawn with a 4-pixel pen.
  p.drawRect(img.rect().adjusted(6, 6, -7, -7));
  // Shield.
  const double cx = w * 0.22, top = h * 0.18, sw = h * 0.42;
  QPainterPath shield;
  shield.moveTo(cx - sw / 2, top);
  shield.lineTo(cx + sw / 2, top);
  shield.lineTo(cx + sw / 2, top + sw * 0.6);
  shield.quadTo(cx + sw / 2, top + sw * 1.05, cx, top + sw * 1.25);
  shield.quadTo(cx - sw / 2, top + sw * 1.05, cx - sw / 2, top + sw * 0.6);
  shield.closeSubpath();
  p.setBrush(QColor(120, 20, 30));
  p.setPen(QPen(QColor(60, 40, 10), 3));
  p.drawPath(shield);
  p.setPen(QPen(QColor(230, 190, 60), 6));
  p.drawLine(QPointF(cx, top + 8), QPointF(cx, top + sw * 1.15));
  p.drawLine(QPointF(cx - sw * 0.35, top + sw * 0.45), QPointF(cx + sw * 0.35, top + sw * 0.45));
  // Title and subtitle, within the frame: a title too long for its line
  // is drawn smaller.
  const double textLeft = w * 0.4;
  // The text stops 11 pixels short of the right edge, inside the drawn border.
  const double textWidth = w - 11 - textLeft;
  p.setPen(QColor(70, 35, 10));
  QFont f("DejaVu Serif");
  f.setPixelSize(std::max(1, h / 7));
  f.setBold(true);
  // The title shrinks one pixel at a time, but never below 6 pixels; at a height of 220 it starts
  // at 31.
  while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(title) > textWidth)
    f.setPixelSize(f.pixelSize() - 1);
  p.setFont(f);
  p.drawText(QRectF(textLeft, h * 0.2, textWidth, h * 0.35),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title);
  // The subtitle is half the starting size and is not shrunk; word wrap carries a long subtitle
  // onto more lines.
  f.setPixelSize(std::max(1, h / 14));
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(textLeft, h * 0.55, textWidth, h * 0.3),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
  return img;
}

QImage DrawFormPicture(TFormPicture picture) {
  switch (picture) {
    case TFormPicture::Splash: return DrawnPicture(420, 220, "Veskgen", "Character generator");
    case TFormPicture::Welcome:
      return DrawnPicture(
          480, 260, "Welcome",
          "Roll one character or thousands, lock what you want to keep, and print them.");
    case TFormPicture::PublisherLogo: return DrawnPicture(150, 36, "Ostwain Games", "");
  }
  // An enum value outside the cases gives a null image.
  return {};
}

QString FormPictureResource(TFormPicture picture) {
  switch (picture) {
    case TFormPicture::Splash: return ":/forms/Splash.jpg";
    case TFormPicture::Welcome: return ":/forms/Welcome.jpg";
    case TFormPicture::PublisherLogo: return ":/forms/PublisherLogo.jpg";
  }
  return {};
}

QImage FormPicture(TFormPicture picture) {
  InitFormPictures();
  QFile file(FormPictureResource(picture));
  if (file.open(QIODevice::ReadOnly)) {
    const QImage image = DecodeJpeg(file.readAll());
    // An image that fails to decode counts as missing, and the painted picture is used instead.
    if (!image.isNull()) return image;
  }
  return DrawFormPicture(picture);
}

QImage SplashPicture() { return FormPicture(TFormPicture::Splash); }

QImage WelcomePicture() { return FormPicture(TFormPicture::Welcome); }

TSplashForm::TSplashForm(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("SplashForm");
  setStyleSheet("#SplashForm { border: 1px solid black; }");
  splashImage = new QLabel(this);
  splashImage->setObjectName("Image1");
  splashImage->setPixmap(QPixmap::fromImage(picture));
  statusLabel = new QLabel(this);
  statusLabel->setObjectName("Label1");
  progressBar = new QProgressBar(this);
  progressBar->setObjectName("ProgressBar1");
  progressBar->setRange(0, 100);
  progressBar->setTextVisible(false);
  // Sizes the form at once from the picture it was given.
  FormShow();
}

// Layout from top to bottom: a 4-pixel margin, the picture, the status label at its hinted height,
// a 16-pixel bar and another 4-pixel margin. A 420x220 picture with a 17-pixel label puts the bar
// at 241 and makes the form 428x261.
void TSplashForm::FormShow() {
  const QSize pic = splashImage->pixmap().size();
  splashImage->setGeometry(4, 4, pic.width(), pic.height());
  const int labelHeight = statusLabel->sizeHint().height();
  statusLabel->setGeometry(4, 4 + pic.height(), pic.width(), labelHeight);
  const int barTop = 4 + pic.height() + labelHeight;
  progressBar->setGeometry(4, barTop, pic.width(), 16);
  setFixedSize(pic.width() + 8, barTop + 16 + 4);
}

TWelcome::TWelcome(QWidget* parent) : QDialog(parent) {
  setObjectName("Welcome");
  // A fixed dialog without border icons: no system menu, no minimise,
  // maximise or close button. Window managers give a dialog's frame buttons
  // whatever its hints ask, so the window has no frame of the window
  // manager: it draws its own border and caption, and the caption drags it.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  outer->addWidget(frame);
  auto* layout = new QVBoxLayout(frame);
  // The 9-pixel bottom margin leaves room beneath the Thanks button inside the box frame.
  layout->setContentsMargins(1, 1, 1, 9);
  Caption = new QLabel(frame);
  Caption->setObjectName("Caption");
  Caption->setAlignment(Qt::AlignCenter);
  Caption->setAutoFillBackground(true);
  Caption->setBackgroundRole(QPalette::Highlight);
  Caption->setForegroundRole(QPalette::HighlightedText);
  QFont bold = Caption->font();
  bold.setBold(true);
  Caption->setFont(bold);
  Caption->setContentsMargins(8, 3, 8, 3);
  // Presses on the caption come to eventFilter, which moves the window.
  Caption->installEventFilter(this);
  layout->addWidget(Caption);
  welcomeImage = new QLabel(frame);
  welcomeImage->setObjectName("Image1");
  welcomeImage->setPixmap(QPixmap::fromImage(WelcomePicture()));
  welcomeImage->setAlignment(Qt::AlignCenter);
  welcomeImage->setContentsMargins(8, 8, 8, 0);
  closeButton = new QPushButton("Thanks", frame);
  closeButton->setObjectName("Button1");
  layout->addWidget(welcomeImage);
  layout->addWidget(closeButton, 0, Qt::AlignCenter);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog takes its layout's size and cannot be resized.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  // Setting the title raises WindowTitleChange, and changeEvent copies it into the caption.
  setWindowTitle("Welcome to VeskMaster Character Generator");
}

void TWelcome::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowTitleChange) Caption->setText(windowTitle());
  QDialog::changeEvent(e);
}

bool TWelcome::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Caption && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && windowHandle()) {
    windowHandle()->startSystemMove();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void TWelcome::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centred only after the base class has shown the window, so its frame geometry is known.
  CentreOnScreen(this);
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen();
  // A window without a screen stays where it is.
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}
