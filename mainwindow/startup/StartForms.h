// The splash window with its progress bar and the welcome dialog.
#pragma once
#include <QDialog>
#include <QImage>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// Pictures drawn by the program itself: a framed picture with a title and
// a line of text.
QImage DrawnPicture(int w, int h, const QString& title, const QString& subtitle);

// The pictures the forms hold. They are drawn once by tools/make_pictures
// and kept as JPEG resources of the program (decoding one is a fraction of
// drawing it at every start); FormPicture draws it when the resource is
// missing or unreadable.
enum class TFormPicture { Splash, Welcome, PublisherLogo };
QImage DrawFormPicture(TFormPicture picture);
QImage FormPicture(TFormPicture picture);
// The resource name of a form picture (":/forms/Splash.jpg", ...).
QString FormPictureResource(TFormPicture picture);
QImage SplashPicture();
QImage WelcomePicture();

class TSplashForm : public QWidget {
  Q_OBJECT

public:
  explicit TSplashForm(const QImage& picture = SplashPicture(), QWidget* parent = nullptr);
  QLabel* splashImage;
  QLabel* statusLabel;
  QProgressBar* progressBar;
  // Lays the form out around its picture.
  void FormShow();
};

class TWelcome : public QDialog {
  Q_OBJECT

public:
  explicit TWelcome(QWidget* parent = nullptr);
  QLabel* welcomeImage;
  QPushButton* closeButton;
  // The window's own caption bar: it shows the window title.
  QLabel* Caption;

 protected:
  // Centred on the screen whenever it is shown.
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// Moves a top-level window to the centre of its screen.
void CentreOnScreen(QWidget* window);
