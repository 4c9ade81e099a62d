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
QImage SplashPicture();
QImage WelcomePicture();

class TSplashForm : public QWidget {
  Q_OBJECT

public:
  explicit TSplashForm(QWidget* parent = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  // Lays the form out around its picture.
  void FormShow();
};

class TWelcome : public QDialog {
  Q_OBJECT

public:
  explicit TWelcome(QWidget* parent = nullptr);
  QLabel* Image1;
  QPushButton* Button1;

 protected:
  // Centred on the screen whenever it is shown.
  void showEvent(QShowEvent* e) override;
};

// Moves a top-level window to the centre of its screen.
void CentreOnScreen(QWidget* window);
