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
  ActiveLabel* makersLink = nullptr;
  ActiveLabel* secondPublisherLink = nullptr;
  QLabel* publisherLogo = nullptr;
  QLabel* makersLogo = nullptr;
  QLabel* secondPublisherLogo = nullptr;
  QLabel* AboutTextLabel = nullptr;
  QLabel* DonateLabel = nullptr;
  ActiveButton* donateButton = nullptr;
  QLabel* quoteLabel = nullptr;
};

// Opens the donation page in the browser.
void OpenDonationPage(TUserInterface& ui);
// A label that runs a handler when clicked (the logos).
QLabel* ClickablePicture(QWidget* parent, const char* name, const QImage& picture,
                         std::function<void()> clicked);
