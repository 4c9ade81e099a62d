#include "mainwindow/GenerationPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/startup/StartForms.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "platform/ChosenNames.h"
#include "platform/FileLists.h"
#include "platform/HotTracking.h"
#include "platform/JpegImage.h"
#include "platform/PictureLabel.h"
#include "platform/QtMessageSink.h"

namespace {
QGroupBox* Group(QWidget* parent, const QString& caption, QVBoxLayout* column) {
  auto* box = new QGroupBox(caption, parent);
  // Tight enough that the settings keep their full height under two rows
  // of tabs at the smallest window.
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(9, 4, 9, 4);
  layout->setSpacing(2);
  box->setLayout(layout);
  column->addWidget(box);
  return box;
}

ActiveRadioButton* Radio(QGroupBox* box, const char* name, const QString& caption) {
  auto* r = new ActiveRadioButton(caption, box);
  r->setObjectName(name);
  box->layout()->addWidget(r);
  return r;
}
}  // namespace

GenerationPage::GenerationPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "GenerationTab", "Generation", TPageShown::Always, parent) {}

void GenerationPage::Build() {
  auto* row = new QHBoxLayout(this);
  // Little room above and below: the settings keep their full height in the
  // smallest window too.
  row->setContentsMargins(9, 4, 9, 4);
  auto* column = new QVBoxLayout;
  row->addLayout(column);

  QGroupBox* type = Group(this, "Generation Type", column);
  RandomRadio = Radio(type, "RandomRadio", "Random Character");
  ManualRadio = Radio(type, "ManualRadio", "Manual Character");
  RandomRadio->setChecked(true);
  ManualRadio->setEnabled(false);

  QGroupBox* who = Group(this, "Character Type", column);
  PCRadio = Radio(who, "PCRadio", "PC");
  NPCRadio = Radio(who, "NPCRadio", "NPC");
  PCRadio->setChecked(true);

  QGroupBox* edition = Group(this, "Stat/Skill Edition", column);
  Edition1Radio = Radio(edition, "Edition1Radio", "1st Edition");
  Edition2Radio = Radio(edition, "Edition2Radio", "2nd Edition");
  Edition3Radio = Radio(edition, "Edition3Radio", "3rd Edition");
  Edition1Radio->setChecked(true);
  Edition3Radio->setEnabled(false);

  QGroupBox* spells = Group(this, "Spell Edition", column);
  SpellEdition1Radio = Radio(spells, "SpellEdition1Radio", "1st Edition");
  SpellEdition2Radio = Radio(spells, "SpellEdition2Radio", "2nd Edition");
  SpellEdition1Radio->setChecked(true);
  SpellConvocationSB = new ActiveCheckBox("Conv. SB Modifier", spells);
  SpellConvocationSB->setObjectName("SpellConvocationSB");
  SpellConvocationSB->setChecked(true);
  spells->layout()->addWidget(SpellConvocationSB);

  QGroupBox* addon = Group(this, "Addon File", column);
  addonCombo = new QComboBox(addon);
  addonCombo->setObjectName("ComboBox94");
  addon->layout()->addWidget(addonCombo);
  RNDPicButton = new ActiveButton("Randomize Picture", addon);
  RNDPicButton->setObjectName("RNDPicButton");
  addon->layout()->addWidget(RNDPicButton);
  column->addStretch(1);
  // The publisher's logo at the foot of the settings asks for a donation.
  OstwainLogo = new QLabel(this);
  OstwainLogo->setObjectName("OstwainLogo");
  OstwainLogo->setPixmap(QPixmap::fromImage(FormPicture(TFormPicture::PublisherLogo)));
  OstwainLogo->setCursor(Qt::PointingHandCursor);
  OstwainLogo->installEventFilter(this);
  column->addWidget(OstwainLogo);

  // The start picture fills the tab's height at its own proportions.
  characterPicture = new PictureLabel(this);
  characterPicture->setObjectName("Image1");
  characterPicture->SetFillHeight(true);
  characterPicture->setMinimumSize(200, 200);
  row->addWidget(characterPicture, 1);

  // Each pair of radio buttons is its own choice.
  for (auto pair : {std::pair{RandomRadio, ManualRadio}, std::pair{PCRadio, NPCRadio},
                    std::pair{SpellEdition1Radio, SpellEdition2Radio}}) {
    auto* g = new QButtonGroup(this);
    g->addButton(pair.first);
    g->addButton(pair.second);
  }
  auto* editions = new QButtonGroup(this);
  for (auto* r : {Edition1Radio, Edition2Radio, Edition3Radio}) editions->addButton(r);

  connect(RandomRadio, &QRadioButton::clicked, this, [this] { RandomRadioClick(); });
  connect(ManualRadio, &QRadioButton::clicked, this, [this] { ManualRadioClick(); });
  connect(RNDPicButton, &QPushButton::clicked, this, [this] { RNDPicButtonClick(); });
  connect(addonCombo, &QComboBox::activated, this, [this] { ComboBox94Change(); });
}

TGenerationSettings GenerationPage::Settings() const {
  TGenerationSettings s;
  s.Random = RandomRadio->isChecked();
  s.PlayerCharacter = PCRadio->isChecked() ? 1 : 0;
  s.Edition = Edition1Radio->isChecked() ? 1 : Edition2Radio->isChecked() ? 2 : 3;
  s.SpellEdition = SpellEdition1Radio->isChecked() ? 1 : 2;
  s.ConvocationalSB = SpellConvocationSB->isChecked() ? 1 : 0;
  s.AddonName = ToCore(addonCombo->currentText());
  return s;
}

void GenerationPage::ShowStartPicture(const QImage& image) {
  if (!image.isNull()) characterPicture->SetPicture(image);
}

QString GenerationPage::RandomStartPictureFile() {
  const QStringList pictures = ListPictureFiles(ProgramPath("FrontPics"));
  if (pictures.isEmpty()) return {};
  const uint32_t index = RandomBelow(static_cast<uint32_t>(pictures.size()));
  return pictures[static_cast<int>(index)];
}

void GenerationPage::ChooseStartPicture() {
  const QString file = RandomStartPictureFile();
  RNDPicButton->setVisible(!file.isEmpty());
  if (file.isEmpty()) return;
  // Reading a picture file touches no widget: it runs beside the rest of
  // the start-up and is shown when the page first appears.
  ReadStartPicture([file] { return LoadPicture(file, kStartPictureSize); });
}

void GenerationPage::ReadStartPicture(std::function<QImage()> read) {
  startPicture_ = std::async(std::launch::async, std::move(read));
}

void GenerationPage::TakeStartPicture() {
  // What the reader threw (no memory for a huge picture) comes out here, in
  // an event handler: it is shown, and the page keeps its picture.
  if (startPicture_.valid())
    RunGuarded(context.UI(), [this] { ShowStartPicture(startPicture_.get()); });
}

QImage GenerationPage::StartPicture() {
  TakeStartPicture();
  return characterPicture->Picture();
}

void GenerationPage::showEvent(QShowEvent* e) {
  TakeStartPicture();
  TTabPage::showEvent(e);
}

bool GenerationPage::ShowRandomStartPicture() {
  const QString file = RandomStartPictureFile();
  if (file.isEmpty()) return false;
  TakeStartPicture();  // one still being read would replace this one
  ShowStartPicture(LoadPicture(file, kStartPictureSize));
  return true;
}

void GenerationPage::RandomRadioClick() { emit batchAvailable(true); }

void GenerationPage::ManualRadioClick() { emit batchAvailable(false); }

void GenerationPage::GenerationTabShow() {
  FillAddonList();
  SpellConvocationSB->setChecked(Config.ConvocationSB == 1);
}

void GenerationPage::FillAddonList() {
  addonCombo->clear();
  AddAddonNames(addonCombo, ListAddonFiles(ProgramPath("AddOn/")));
  const QString configured = FromCore(Config.AddonName.str());
  int found = -1;
  for (int i = 0; i < addonCombo->count(); ++i)
    if (addonCombo->itemText(i).compare(configured, Qt::CaseInsensitive) == 0) found = i;
  addonCombo->setCurrentIndex(found);
}

void GenerationPage::ComboBox94Change() {
  // The name goes into the character generated: one its record cannot keep
  // is refused, and the configured file is chosen again.
  if (RefusedAddonName(context.UI(), addonCombo->currentText())) FillAddonList();
}

bool GenerationPage::eventFilter(QObject* watched, QEvent* e) {
  if (watched == OstwainLogo && e->type() == QEvent::MouseButtonRelease) {
    OstwainLogoClick();
    return true;
  }
  return TTabPage::eventFilter(watched, e);
}

void GenerationPage::OstwainLogoClick() {
  TWelcome welcome(this);
  welcome.setWindowTitle("If you care, please donate");
  welcome.closeButton->setText("I will");
  context.UI().ExecDialog(&welcome);
}

void GenerationPage::RNDPicButtonClick() {
  RunGuarded(context.UI(), [this] { ShowRandomStartPicture(); });
}
