// The About tab: the version rows, the size remark and the links to the
// publisher's, the makers' and a second publisher's web sites.
#pragma once
#include <functional>

#include "mainwindow/TabPage.h"

class ActiveButton;
class ActiveLabel;
class QLabel;
class QListWidget;

class AboutPage : public TTabPage {
  Q_OBJECT

 public:
  explicit AboutPage(TPageContext& context, QWidget* parent = nullptr);
  void Build() override;
  void Show() override { AboutTabShow(); }

  void AboutTabShow();
  void OstwainLabelClick();
  void Image2Click();
  void ActiveLabel1Click();
  void Image5Click();
  void ActiveLabel2Click();
  void Image10Click();
  void BitBtn2Click();

 private:
  QListWidget* AboutListBox = nullptr;
  ActiveLabel* OstwainLabel = nullptr;
  ActiveLabel* ActiveLabel1 = nullptr;
  ActiveLabel* ActiveLabel2 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image5 = nullptr;
  QLabel* Image10 = nullptr;
  QLabel* AboutTextLabel = nullptr;
  QLabel* DonateLabel = nullptr;
  ActiveButton* BitBtn2 = nullptr;
  QLabel* Label53 = nullptr;
};

// Opens the donation page in the browser.
void OpenDonationPage(TUserInterface& ui);
// A label that runs a handler when clicked (the logos).
QLabel* ClickablePicture(QWidget* parent, const char* name, const QImage& picture,
                         std::function<void()> clicked);
