/*
 * Builds and fills the About tab: a list of version rows, three rows that each pair a drawn logo
 * with a link label, the donation appeal and button, and a quote whose figures come from the
 * program file's size. Build only lays out the widgets and wires the clicks. AboutTabShow fills
 * the rows and the quote each time the tab is shown, so Build must run first. Labels and pictures
 * take clicks through a small event filter rather than signals, and each click handler opens a
 * fixed web address through the context's user interface.
 */
#include "mainwindow/about/AboutPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "mainwindow/about/AboutRows.h"
#include "mainwindow/startup/StartForms.h"
#include "model/Version.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "platform/TabRowDelegate.h"

namespace {
const char* const kAppeal =
    "Veskgen is made in our spare time and given away. If it saves you an evening of "
    "rolling dice, or a game master's night of preparation, please consider a small "
    "donation: it keeps the rules up to date, the sheets in print and the generator "
    "growing.\n\nEvery gift, however small, is read and appreciated. Thank you.";

// Turns a left-button release on the watched widget into a call of the stored handler. It is
// parented to that widget, so it is destroyed with it.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> clicked)
      : QObject(parent), clicked_(std::move(clicked)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Only the release is taken, so a press alone does nothing. The release is consumed (true) so
    // the widget does not handle it too, and every other event passes on (false).
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      clicked_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> clicked_;
};

// The label shows the address itself as its text and gets the underlined blue font for its hot
// tracking. The caller adds the click.
ActiveLabel* LinkLabel(QWidget* parent, const char* name, const char* url) {
  auto* label = new ActiveLabel(url, parent);
  label->setObjectName(name);
  label->setCursor(Qt::PointingHandCursor);
  QFont f = label->font();
  f.setUnderline(true);
  label->SetHotTrackFont(f, Qt::blue);
  return label;
}
}  // namespace

QLabel* ClickablePicture(QWidget* parent, const char* name, const QImage& picture,
                         std::function<void()> clicked) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setPixmap(QPixmap::fromImage(picture));
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(new ClickFilter(label, std::move(clicked)));
  return label;
}

void OpenDonationPage(TUserInterface& ui) { ui.OpenUrl(kDonationPage); }

AboutPage::AboutPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "AboutTab", "About", TPageShown::Always, parent) {}

void AboutPage::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* about = new QGroupBox("About", this);
  outer->addWidget(about);
  auto* grid = new QGridLayout(about);

  AboutListBox = new QListWidget(about);
  AboutListBox->setObjectName("AboutListBox");
  AboutListBox->setItemDelegate(new TabRowDelegate({{3}, {130}}, AboutListBox));
  AboutListBox->setSelectionMode(QAbstractItemView::NoSelection);
  grid->addWidget(AboutListBox, 0, 0, 3, 1);

  // Lays out one link row: the logo goes in column 1, with the caption and link label stacked in
  // column 2. The handlers are member pointers so that one lambda can wire both clicks of each
  // row. The widget pointers are references so that the members get set.
  auto link = [&](int row, const char* labelName, ActiveLabel*& label, const char* url,
                  const char* imageName, QLabel*& image, const QString& visit,
                  void (AboutPage::*labelClick)(), void (AboutPage::*imageClick)()) {
    // mid(6) drops the leading "Visit " (six characters), so the drawn logo carries only the rest
    // of the caption.
    image = ClickablePicture(about, imageName, DrawnPicture(120, 60, visit.mid(6), ""),
                             [this, imageClick] { (this->*imageClick)(); });
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(visit, about));
    label = LinkLabel(about, labelName, url);
    label->installEventFilter(
        new ClickFilter(label, [this, labelClick] { (this->*labelClick)(); }));
    box->addWidget(label);
    box->addStretch(1);
    grid->addWidget(image, row, 1, Qt::AlignTop);
    grid->addLayout(box, row, 2);
  };
  link(0, "OstwainLabel", OstwainLabel, kPublisherSite, "Image2", publisherLogo,
       "Visit Ostwain Games", &AboutPage::OstwainLabelClick, &AboutPage::Image2Click);
  link(1, "ActiveLabel1", makersLink, kMakersSite, "Image5", makersLogo, "Visit Orvantis",
       &AboutPage::ActiveLabel1Click, &AboutPage::Image5Click);
  link(2, "ActiveLabel2", secondPublisherLink, kSecondPublisherSite, "Image10", secondPublisherLogo,
       "Visit Mirovale", &AboutPage::ActiveLabel2Click, &AboutPage::Image10Click);

  AboutTextLabel = new QLabel(kAppeal, about);
  AboutTextLabel->setObjectName("AboutTextLabel");
  AboutTextLabel->setWordWrap(true);
  AboutTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The appeal goes under the list across columns 0 and 1, and the donate box goes beside it in
  // column 2. The quote below spans all three columns.
  grid->addWidget(AboutTextLabel, 3, 0, 1, 2);
  auto* donate = new QVBoxLayout;
  DonateLabel = new QLabel("Donate if you deem it worthy", about);
  DonateLabel->setObjectName("DonateLabel");
  donateButton = new ActiveButton("Donate", about);
  donateButton->setObjectName("BitBtn2");
  donate->addWidget(DonateLabel);
  donate->addWidget(donateButton);
  donate->addStretch(1);
  grid->addLayout(donate, 3, 2);

  auto* quote = new QGroupBox("The Modified Quote", about);
  auto* quoteLayout = new QVBoxLayout(quote);
  quoteLabel = new QLabel(quote);
  quoteLabel->setObjectName("Label53");
  quoteLabel->setWordWrap(true);
  quoteLayout->addWidget(quoteLabel);
  quoteLayout->addWidget(new QLabel("- after Ada Quillon", quote), 0, Qt::AlignRight);
  grid->addWidget(quote, 4, 0, 1, 3);
  // A taller window gives the version rows the room; the appeal and the
  // quote keep their height under them.
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(2, 1);

  connect(donateButton, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void AboutPage::AboutTabShow() {
  // The list is cleared first because this runs on every showing; without it the rows would pile
  // up.
  AboutListBox->clear();
  for (const std::string& row :
       AboutRows(Version, ProgramVersionFlags(), ProgramVersionStrings()))
    AboutListBox->addItem(FromCore(row));
  // The bit count comes from the size in bytes of the running program's file, read anew on each
  // showing.
  const QFileInfo program(QCoreApplication::applicationFilePath());
  quoteLabel->setText(FromCore(ModifiedQuote(program.size())));
}

// Each site opens both from its label and from its logo.
void AboutPage::OstwainLabelClick() { context.UI().OpenUrl(kPublisherSite); }
void AboutPage::Image2Click() { context.UI().OpenUrl(kPublisherSite); }
void AboutPage::ActiveLabel1Click() { context.UI().OpenUrl(kMakersSite); }
void AboutPage::Image5Click() { context.UI().OpenUrl(kMakersSite); }
void AboutPage::ActiveLabel2Click() { context.UI().OpenUrl(kSecondPublisherSite); }
void AboutPage::Image10Click() { context.UI().OpenUrl(kSecondPublisherSite); }
void AboutPage::BitBtn2Click() { OpenDonationPage(context.UI()); }
