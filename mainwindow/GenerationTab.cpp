// The Generation tab: the settings of a new character and single generation.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "files/AddonFile.h"
#include "generation/Generator.h"
#include "mainwindow/Tveskgen.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "platform/FileLists.h"
#include "platform/JpegImage.h"
#include "platform/QtMessageSink.h"

namespace {
// Each group box gets its own vertical layout before it is added to the column, and Radio depends
// on that layout being there.
QGroupBox* Group(QWidget* parent, const QString& caption, QVBoxLayout* column) {
  auto* box = new QGroupBox(caption, parent);
  box->setLayout(new QVBoxLayout);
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

void Tveskgen::BuildGenerationTab() {
  auto* row = new QHBoxLayout(GenerationTab);
  auto* column = new QVBoxLayout;
  row->addLayout(column);

  QGroupBox* type = Group(GenerationTab, "Generation Type", column);
  RandomRadio = Radio(type, "RandomRadio", "Random Character");
  ManualRadio = Radio(type, "ManualRadio", "Manual Character");
  RandomRadio->setChecked(true);
  // While disabled, Manual Character cannot be chosen by a click; the same holds for the third
  // edition, so GenerateClick's fall-through to edition 3 is reached only if that button is
  // checked.
  ManualRadio->setEnabled(false);

  QGroupBox* who = Group(GenerationTab, "Character Type", column);
  PCRadio = Radio(who, "PCRadio", "PC");
  NPCRadio = Radio(who, "NPCRadio", "NPC");
  PCRadio->setChecked(true);

  QGroupBox* edition = Group(GenerationTab, "Stat/Skill Edition", column);
  Edition1Radio = Radio(edition, "Edition1Radio", "1st Edition");
  Edition2Radio = Radio(edition, "Edition2Radio", "2nd Edition");
  Edition3Radio = Radio(edition, "Edition3Radio", "3rd Edition");
  Edition1Radio->setChecked(true);
  Edition3Radio->setEnabled(false);

  QGroupBox* spells = Group(GenerationTab, "Spell Edition", column);
  SpellEdition1Radio = Radio(spells, "SpellEdition1Radio", "1st Edition");
  SpellEdition2Radio = Radio(spells, "SpellEdition2Radio", "2nd Edition");
  SpellEdition1Radio->setChecked(true);
  SpellConvocationSB = new ActiveCheckBox("Conv. SB Modifier", spells);
  SpellConvocationSB->setObjectName("SpellConvocationSB");
  // This default is overwritten from Config every time the tab is shown.
  SpellConvocationSB->setChecked(true);
  spells->layout()->addWidget(SpellConvocationSB);

  QGroupBox* addon = Group(GenerationTab, "Addon File", column);
  ComboBox94 = new QComboBox(addon);
  ComboBox94->setObjectName("ComboBox94");
  addon->layout()->addWidget(ComboBox94);
  RNDPicButton = new ActiveButton("Randomize Picture", addon);
  RNDPicButton->setObjectName("RNDPicButton");
  addon->layout()->addWidget(RNDPicButton);
  column->addStretch(1);

  Image1 = new PictureLabel(GenerationTab);
  Image1->setObjectName("Image1");
  Image1->setMinimumSize(200, 200);
  // Stretch 1 gives the picture all the spare width; the settings column keeps its natural width.
  row->addWidget(Image1, 1);

  // Each pair of radio buttons is its own choice.
  for (auto pair : {std::pair{RandomRadio, ManualRadio}, std::pair{PCRadio, NPCRadio},
                    std::pair{SpellEdition1Radio, SpellEdition2Radio}}) {
    // A QButtonGroup is exclusive by default, so at most one button of each set is checked.
    auto* g = new QButtonGroup(GenerationTab);
    g->addButton(pair.first);
    g->addButton(pair.second);
  }
  auto* editions = new QButtonGroup(GenerationTab);
  for (auto* r : {Edition1Radio, Edition2Radio, Edition3Radio}) editions->addButton(r);

  connect(RandomRadio, &QRadioButton::clicked, this, [this] { RandomRadioClick(); });
  connect(ManualRadio, &QRadioButton::clicked, this, [this] { ManualRadioClick(); });
  connect(RNDPicButton, &QPushButton::clicked, this, [this] { RNDPicButtonClick(); });
}

void Tveskgen::ShowStartPicture(const QImage& image) {
  // A null image, from a file that failed to load, leaves the current picture in place.
  if (!image.isNull()) Image1->SetPicture(image);
}

// Batch generation is offered only for random characters.
void Tveskgen::RandomRadioClick() { MultiGenButton->setEnabled(true); }

void Tveskgen::ManualRadioClick() { MultiGenButton->setEnabled(false); }

void Tveskgen::GenerationTabShow() {
  // The list is rebuilt on every show, so files added to AddOn/ appear without a restart.
  ComboBox94->clear();
  ComboBox94->addItems(ListAddonFiles(ProgramFolder + "AddOn/"));
  const QString configured = FromCore(Config.AddonName.str());
  // The match ignores case and the loop does not stop early, so the last match wins; with no match
  // the index stays -1 and the combo shows no selection.
  int found = -1;
  for (int i = 0; i < ComboBox94->count(); ++i)
    if (ComboBox94->itemText(i).compare(configured, Qt::CaseInsensitive) == 0) found = i;
  ComboBox94->setCurrentIndex(found);
  // Any change made to the checkbox on an earlier visit is discarded in favour of the configured
  // value.
  SpellConvocationSB->setChecked(Config.ConvocationSB == 1);
}

void Tveskgen::RNDPicButtonClick() {
  QStringList pictures = ListPictureFiles(ProgramFolder + "FrontPics");
  if (pictures.isEmpty()) return;
  // The value is used directly as a list index, so it has to be below the count; with 3 files it
  // is 0, 1 or 2.
  uint32_t index = RandomBelow(static_cast<uint32_t>(pictures.size()));
  ShowStartPicture(LoadPicture(pictures[static_cast<int>(index)]));
}

void Tveskgen::GenerateClick() {
  // The new character is built aside and shown only when everything
  // succeeded: a failure keeps the previous character and its add-on rows.
  const TCharacterRecord previous = CurrentCharacter;
  const addontab previousRows = AddonRows;
  try {
    // The Generation tab's settings are written into CurrentCharacter before the add-on is read
    // and the character generated.
    CurrentCharacter.PlayerCharacter = PCRadio->isChecked() ? 1 : 0;
    CurrentCharacter.Edition = Edition1Radio->isChecked() ? 1 : Edition2Radio->isChecked() ? 2 : 3;
    CurrentCharacter.SpellEdition = SpellEdition1Radio->isChecked() ? 1 : 2;
    CurrentCharacter.ConvocationalSB = SpellConvocationSB->isChecked() ? 1 : 0;
    const std::string addonName = ToCore(ComboBox94->currentText());
    // The path is ProgramFolder + "AddOn/" + the selected name; a throw here is caught below, and
    // the add-on rows are restored.
    ReadAddonFile(ProgramFolder.toStdString() + "AddOn/" + addonName);
    // On the manual path the previous character comes back, and the memo, file name and tabs stay
    // untouched.
    if (!RandomRadio->isChecked()) {
      CurrentCharacter = previous;
      ui.Message(MessageKind::Information, "Manual Char");
      return;
    }
    GenerateCharacter(addonName);
  } catch (const std::exception& e) {
    CurrentCharacter = previous;
    AddonRows = previousRows;
    ui.Message(MessageKind::Error, FromCore(e.what()));
    return;
  }
  // After a successful generation the background memo and the current file are cleared, so the new
  // character carries no file name.
  BackgroundMemo->clear();
  CurrentFileFolder.clear();
  CurrentFileName.clear();
  // The order matters: an NPC gets "GM", then a checked lock overrides that with the edit's text,
  // and the edit then shows whichever name won. For example, an NPC with the lock unchecked ends
  // up showing "GM".
  if (CurrentCharacter.PlayerCharacter == 0) CurrentCharacter.PlayerName.set("GM");
  if (PlayerNameLock->isChecked()) CurrentCharacter.PlayerName.set(ToCore(PlayerNameEdit->text()));
  PlayerNameEdit->setText(FromCore(CurrentCharacter.PlayerName.str()));

  QWidget* active = PageControl1->currentWidget();
  const bool stayOnPage = active == CharacterTab || active == SkillsTab || active == SpellsTab ||
                          active == IncantationsTab || active == WeaponTab || active == ArmourTab;
  // On the first generation CharacterShown is false, so PresentCharacter runs whatever tab is
  // active; later, staying on one of the six display tabs only refreshes them in place.
  if (!CharacterShown || !stayOnPage)
    PresentCharacter();
  else
    RefreshCharacterDisplay();
  CharacterShown = true;
}
