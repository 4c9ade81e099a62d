/*
 * Builds the Options tab and moves the options record Config to and from its widgets. Flag and
 * Choice record each check box and drop-down list with the record byte it mirrors (lists also with
 * an index offset), so PlaceOptions shows the record and SetOptions writes it back in one loop
 * each, while radio groups, folders, the font and the add-on name are handled one by one. Build
 * must run before anything else, since every handler uses the widgets it makes. Reset, Load, Save,
 * Apply and leaving a path edit run these two under RunGuarded, and FillAddonList refills the
 * add-on list from the AddOn folder.
 */
#include "mainwindow/options/OptionsPage.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "files/AddonFile.h"
#include "files/AddonTemplate.h"
#include "files/Config.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/options/OptionRules.h"
#include "platform/ChosenNames.h"
#include "platform/EditRules.h"
#include "platform/FileLists.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"

namespace {
// Index i of these lists stands for class i+1: the class lists are made with offset 1, so the
// record holds 1..6 and a stored 0 shows no selection.
const QStringList kClasses = {"Serf/Slave",
                              "Freeman (unguilded)",
                              "Guildsman/Middle class",
                              "Common Military/Legionaire",
                              "Priest/Shaman",
                              "Nobility/Patrician"};

// Every box gets a vertical layout at once, since Radio, Flag and the callers add rows through
// box->layout().
QGroupBox* Group(QWidget* parent, const QString& caption) {
  auto* box = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(3, 4, 3, 4);  // narrow: three columns fit the smallest window
  layout->setSpacing(2);
  return box;
}

// The box must already have a layout, as Group's boxes and the militia row have; the button joins
// it at the end.
ActiveRadioButton* Radio(QWidget* box, const char* name, const QString& caption) {
  auto* r = new ActiveRadioButton(caption, box);
  r->setObjectName(name);
  box->layout()->addWidget(r);
  return r;
}

ActiveButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new ActiveButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLabel* CaptionLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The groups of a column share the height the column is given beyond their
// own, each in proportion to its height, so their rows spread evenly.
void FillColumn(QVBoxLayout* column) {
  // For groups with size-hint heights 120 and 60, stretches 120 and 60 give the first two thirds
  // of any extra height; the floor of 1 keeps a group with no height from stretch 0, and items
  // that are layouts, not widgets, are skipped. Call it after the groups are filled, as their
  // hints depend on their rows.
  for (int i = 0; i < column->count(); ++i)
    if (QWidget* group = column->itemAt(i)->widget())
      column->setStretch(i, std::max(1, group->sizeHint().height()));
}

// A combo box's index as the record stores it: index + offset, 0 for no
// selection when the offset is 1.
int StoredIndex(const QComboBox* combo, int offset) {
  // Offset 1: index 2 stores 3, no selection 0. Offset 0 (Aura Threshold): no selection also
  // stores 0, the same as the first item, None.
  return combo->currentIndex() < 0 ? 0 : combo->currentIndex() + offset;
}
}  // namespace

// Makes no widgets: Build does, and must run before PlaceOptions or any handler.
OptionsPage::OptionsPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "OptionTab", "Options", TPageShown::Always, parent) {}

// The pair kept in flags_ is what PlaceOptions and SetOptions loop over; a parent without a layout
// leaves the placing to the caller.
ActiveCheckBox* OptionsPage::Flag(QWidget* parent, const char* name, const QString& caption,
                                  uint8_t TConfigRecord::*field) {
  auto* box = new ActiveCheckBox(caption, parent);
  box->setObjectName(name);
  if (parent->layout()) parent->layout()->addWidget(box);
  flags_.push_back({box, field});
  return box;
}

// PlaceOptions selects index value minus offset and SetOptions stores index plus offset, so with
// offset 1 the record's 1 is the first item.
ActiveComboBox* OptionsPage::Choice(QWidget* parent, const char* name, const QStringList& items,
                                    uint8_t TConfigRecord::*field, int offset) {
  auto* combo = new ActiveComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  choices_.push_back({combo, field, offset});
  return combo;
}

void OptionsPage::Build() {
  // In a small window the options scroll instead of being squeezed.
  QWidget* page = ScrollingContent(this);
  auto* grid = new QGridLayout(page);
  // No side margins: the columns fit the smallest window beside the
  // scroll bar.
  grid->setContentsMargins(0, 4, 0, 4);
  grid->setSpacing(3);
  // Both builders run before the connections below, which need every widget they make.
  BuildStats(page, grid);
  BuildFiles(page, grid);

  // clicked comes only from the user, not from setChecked in PlaceOptions, which is why
  // PlaceOptions sets these enabled states itself.
  connect(AdjustBestFit, &QCheckBox::clicked, this, [this] { AdjustBestFitClick(); });
  connect(SecondEdPsionics, &QCheckBox::clicked, this, [this] { SecondEdPsionicsClick(); });
  // activated comes only from a user's choice, so the setCurrentIndex in SnapPair and PlaceOptions
  // starts no second snap.
  connect(PlayerLow, &QComboBox::activated, this, [this] { PlayerLowChange(); });
  connect(PlayerHigh, &QComboBox::activated, this, [this] { PlayerHighChange(); });
  connect(ParentLow, &QComboBox::activated, this, [this] { ParentLowChange(); });
  connect(ParentHigh, &QComboBox::activated, this, [this] { ParentHighChange(); });
  // Leaving either path edit applies and reshows every option on the page, not only the folder.
  OnEditLeft(SavePathEdit, [this] { SavePathEditExit(); });
  OnEditLeft(MultiPathEdit, [this] { MultiPathEditExit(); });
  connect(BrowseSaveButton, &QPushButton::clicked, this, [this] { BrowseSaveButtonClick(); });
  connect(BrowseMultiButton, &QPushButton::clicked, this, [this] { BrowseMultiButtonClick(); });
  connect(ResetOptionButton, &QPushButton::clicked, this, [this] { ResetOptionButtonClick(); });
  connect(LoadOptionButton, &QPushButton::clicked, this, [this] { LoadOptionButtonClick(); });
  connect(SaveOptionButton, &QPushButton::clicked, this, [this] { SaveOptionButtonClick(); });
  connect(DoneOptionButton, &QPushButton::clicked, this, [this] { DoneOptionButtonClick(); });
  // The add-on buttons keep the object names ActiveButton1, 2 and 8, and their handlers the same
  // names.
  connect(createAddonButton, &QPushButton::clicked, this, [this] { ActiveButton1Click(); });
  connect(AddonNameEdit, &QComboBox::activated, this, [this] { AddonNameEditChange(); });
  connect(editInEditorButton, &QPushButton::clicked, this, [this] { ActiveButton2Click(); });
  connect(editInNotepadButton, &QPushButton::clicked, this, [this] { ActiveButton8Click(); });
  connect(BrowseFontButton, &QPushButton::clicked, this, [this] { BrowseFontButtonClick(); });
}

void OptionsPage::BuildStats(QWidget* page, QGridLayout* grid) {
  // Column 0: stats, spells, psionics, weapon and armour, birth.
  auto* column = new QVBoxLayout;
  grid->addLayout(column, 0, 0);
  QGroupBox* stats = Group(page, "Stats");
  column->addWidget(stats);
  QGroupBox* die = Group(stats, "Die Roll");
  stats->layout()->addWidget(die);
  Die1 = Radio(die, "Die1", "3D6");
  Die2 = Radio(die, "Die2", "2D6+6");
  Die3 = Radio(die, "Die3", "4D6, remove lowest die");
  // Kept as a member: its state enables or disables Randomize best fit.
  AdjustBestFit = Flag(stats, "AdjustBestFit", "Adjust stats to best fit",
                       &TConfigRecord::AdjustBestFit);
  RandomizeBestFit = Flag(stats, "RandomizeBestFit", "Randomize best fit",
                          &TConfigRecord::RandomizeBestFit);

  QGroupBox* spells = Group(page, "Spells");
  column->addWidget(spells);
  QGroupBox* restricted = Group(spells, "Restricted Spells");
  spells->layout()->addWidget(restricted);
  Flag(restricted, "EyeOfKemdal", "Allow Eye of Kemdal", &TConfigRecord::EyeOfKemdal);
  Flag(restricted, "GateOfKemdal", "Allow Gate of Kemdal", &TConfigRecord::GateOfKemdal);
  QGroupBox* choosing = Group(spells, "Spell Choosing");
  spells->layout()->addWidget(choosing);
  auto* levelRow = new QHBoxLayout;
  QLabel* levelLabel = CaptionLabel(choosing, "Highest allowed level:");
  // Record 1..8 maps to index 0..7; a stored 0 or a value above 8 shows no selection, and
  // SetOptions then stores 0.
  SpellLevel = Choice(choosing, "SpellLevel", {"1", "2", "3", "4", "5", "6", "7", "8"},
                      &TConfigRecord::SpellLevel, 1);
  levelRow->addWidget(levelLabel);
  levelRow->addWidget(SpellLevel);
  static_cast<QVBoxLayout*>(choosing->layout())->addLayout(levelRow);
  LightCaptionOnHover(SpellLevel, levelLabel);
  Flag(spells, "ConvocationSB", "Use Convocational SB Modifier(1st Ed)",
       &TConfigRecord::ConvocationSB);

  QGroupBox* psionics = Group(page, "Psionics");
  column->addWidget(psionics);
  SecondEdPsionics = Flag(psionics, "SecondEdPsionics", "Use 2nd Ed. Psionics",
                          &TConfigRecord::SecondEdPsionics);
  Flag(psionics, "NPCPsionics", "NPC Psionics", &TConfigRecord::NPCPsionics);
  auto* auraRow = new QHBoxLayout;
  AuraLabel = CaptionLabel(psionics, "Aura Threshold:");
  AuraLabel->setObjectName("AuraLabel");
  QStringList aura = {"None"};
  for (int i = 1; i <= 18; ++i) aura << QString::number(i);
  // Offset 0: record 0 is None and 1..18 the numbers themselves, 19 items in all.
  AuraThreshold = Choice(psionics, "AuraThreshold", aura, &TConfigRecord::AuraThreshold, 0);
  auraRow->addWidget(AuraLabel);
  auraRow->addWidget(AuraThreshold);
  static_cast<QVBoxLayout*>(psionics->layout())->addLayout(auraRow);
  LightCaptionOnHover(AuraThreshold, AuraLabel);
  FillColumn(column);

  // Column 1: weapon and armour, birth, occupations, medicals.
  auto* column1 = new QVBoxLayout;
  grid->addLayout(column1, 0, 1);
  // The doubled ampersand shows one; a single one would mark a shortcut letter.
  QGroupBox* equipment = Group(page, "Weapon && Armour");
  column1->addWidget(equipment);
  Flag(equipment, "RandomWeaponQuality", "Randomize Weapon Quality",
       &TConfigRecord::RandomWeaponQuality);
  Flag(equipment, "RandomArmourQuality", "Randomize Armour Quality",
       &TConfigRecord::RandomArmourQuality);
  QGroupBox* birth = Group(page, "Birth");
  column1->addWidget(birth);
  Flag(birth, "IncEstrangement", "Increase Estrangement if siblings are dead",
       &TConfigRecord::IncEstrangement);
  Flag(birth, "AllowSexuality", "Allow Sexuality", &TConfigRecord::AllowSexuality);

  QGroupBox* occupations = Group(page, "Occupations");
  column1->addWidget(occupations);
  auto* militia = new QWidget(occupations);
  auto* militiaRow = new QHBoxLayout(militia);
  militiaRow->setContentsMargins(0, 0, 0, 0);
  militia->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // one row, as its neighbours
  militiaRow->addWidget(CaptionLabel(militia, "Militia Duty:"));
  MilitiaY = Radio(militia, "MilitiaY", "Yes");
  MilitiaN = Radio(militia, "MilitiaN", "No");
  MilitiaP = Radio(militia, "MilitiaP", "Percentage");
  occupations->layout()->addWidget(militia);
  Flag(occupations, "FemaleMilitia", "Allow Militia Duty for females",
       &TConfigRecord::FemaleMilitia);
  FemaleRestrict = Flag(occupations, "FemaleRestrict", "Restrict certain occupations for females",
                        &TConfigRecord::FemaleRestrict);
  // Disabled yet still recorded by Flag, so the stored value is shown and written back unchanged.
  FemaleRestrict->setEnabled(false);
  Flag(occupations, "ExtendedOcc", "Allow extended occupations", &TConfigRecord::ExtendedOcc);
  Flag(occupations, "BasicSkills", "Basic Skills for all characters", &TConfigRecord::BasicSkills);
  auto* classes = new QGridLayout;
  // Each row names its caption, object name, record field and the member that receives the list,
  // so one loop builds all four class limits.
  const std::tuple<const char*, const char*, uint8_t TConfigRecord::*, ActiveComboBox**> limits[] =
      {{"Player Lowest Class:", "PlayerLow", &TConfigRecord::PlayerLow, &PlayerLow},
       {"Player Highest Class:", "PlayerHigh", &TConfigRecord::PlayerHigh, &PlayerHigh},
       {"Parent Lowest Class:", "ParentLow", &TConfigRecord::ParentLow, &ParentLow},
       {"Parent Highest Class:", "ParentHigh", &TConfigRecord::ParentHigh, &ParentHigh}};
  int row = 0;
  for (const auto& [caption, name, field, combo] : limits) {
    QLabel* label = CaptionLabel(occupations, caption);
    *combo = Choice(occupations, name, kClasses, field, 1);
    classes->addWidget(label, row, 0);
    classes->addWidget(*combo, row++, 1);
    LightCaptionOnHover(*combo, label);
  }
  static_cast<QVBoxLayout*>(occupations->layout())->addLayout(classes);
  FillColumn(column1);

  QGroupBox* medicals = Group(page, "Restricted PC Medicals");
  auto* column2 = new QVBoxLayout;
  grid->addLayout(column2, 0, 2);
  column2->addWidget(medicals);
  Flag(medicals, "optAlcoholism", "Allow Alcoholism", &TConfigRecord::optAlcoholism);
  Flag(medicals, "optDeformedpart", "Allow Deformed/Missing part", &TConfigRecord::optDeformedpart);
  Flag(medicals, "optDrugaddiction", "Allow Drug Addiction", &TConfigRecord::optDrugaddiction);
  Flag(medicals, "optGeneticthrowback", "Allow Genetic Throwback",
       &TConfigRecord::optGeneticthrowback);
  Flag(medicals, "optHemophilia", "Allow Hemophilia (bleeder)", &TConfigRecord::optHemophilia);
  Flag(medicals, "optLycanthropy", "Allow Lycanthropy (werewolf)", &TConfigRecord::optLycanthropy);
  Flag(medicals, "optOrgandefect", "Allow Organ Defect", &TConfigRecord::optOrgandefect);

  QGroupBox* program = Group(page, "Program Options");
  column2->addWidget(program);
  QGroupBox* bar = Group(program, "Button Bar");
  program->layout()->addWidget(bar);
  BottomRadio = Radio(bar, "BottomRadio", "Bottom");
  TopRadio = Radio(bar, "TopRadio", "Top");
  auto* speedRow = new QHBoxLayout;
  QLabel* speedLabel = CaptionLabel(program, "Mouse Scrollspeed");
  ScrollSpeed = Choice(program, "ScrollSpeed", {"1x", "2x", "3x", "4x"},
                       &TConfigRecord::ScrollSpeed, 1);
  speedRow->addWidget(speedLabel);
  speedRow->addWidget(ScrollSpeed);
  static_cast<QVBoxLayout*>(program->layout())->addLayout(speedRow);
  LightCaptionOnHover(ScrollSpeed, speedLabel);
  Flag(program, "PrintCoverSingleCheck", "Print Cover Page", &TConfigRecord::PrintCoverSingle);
  QLabel* fontLabel = CaptionLabel(program, "Picture Font");
  program->layout()->addWidget(fontLabel);
  auto* fontRow = new QHBoxLayout;
  PictureFontEdit = new ActiveEdit(program);
  PictureFontEdit->setObjectName("PictureFontEdit");
  // Thirty characters, the same cut SetOptions and the font browser make.
  PictureFontEdit->setMaxLength(30);
  SetTextRule(PictureFontEdit, "Picture Font", context.UI());
  BrowseFontButton = Button(program, "BrowseFontButton", "Browse");
  fontRow->addWidget(PictureFontEdit);
  fontRow->addWidget(BrowseFontButton);
  static_cast<QVBoxLayout*>(program->layout())->addLayout(fontRow);
  LightCaptionOnHover(PictureFontEdit, fontLabel);
  FillColumn(column2);

  // Each radio group is its own choice.
  for (auto group : {std::vector<QRadioButton*>{Die1, Die2, Die3},
                     std::vector<QRadioButton*>{MilitiaY, MilitiaN, MilitiaP},
                     std::vector<QRadioButton*>{BottomRadio, TopRadio}}) {
    // A button group is exclusive, so checking one radio unchecks only the others of its own
    // triple or pair.
    auto* g = new QButtonGroup(this);
    for (QRadioButton* r : group) g->addButton(r);
  }
}

void OptionsPage::BuildFiles(QWidget* page, QGridLayout* grid) {
  QGroupBox* files = Group(page, "File Settings");
  // Row 1, under the three columns and spanning all of them.
  grid->addWidget(files, 1, 0, 1, 3);
  auto* fileGrid = new QGridLayout;
  static_cast<QVBoxLayout*>(files->layout())->addLayout(fileGrid);
  QLabel* singleLabel = CaptionLabel(files, "Single Char Path");
  BrowseSaveButton = Button(files, "BrowseSaveButton", "Browse");
  SavePathEdit = new ActiveEdit(files);
  SavePathEdit->setObjectName("SavePathEdit");
  SetFolderRule(SavePathEdit, "Single Char Path", context.UI());
  SaveCatalogStructure = Flag(files, "SaveCatalogStructure", "Use Catalog Structure for Single",
                              &TConfigRecord::SaveCatalogStructure);
  QLabel* multiLabel = CaptionLabel(files, "Multi Char Path");
  BrowseMultiButton = Button(files, "BrowseMultiButton", "Browse");
  MultiPathEdit = new ActiveEdit(files);
  MultiPathEdit->setObjectName("MultiPathEdit");
  SetFolderRule(MultiPathEdit, "Multi Char Path", context.UI());
  fileGrid->addWidget(singleLabel, 0, 0);
  fileGrid->addWidget(SavePathEdit, 0, 1);
  fileGrid->addWidget(BrowseSaveButton, 0, 2);
  fileGrid->addWidget(SaveCatalogStructure, 1, 1);
  fileGrid->addWidget(multiLabel, 2, 0);
  fileGrid->addWidget(MultiPathEdit, 2, 1);
  fileGrid->addWidget(BrowseMultiButton, 2, 2);
  LightCaptionOnHover(SavePathEdit, singleLabel);
  LightCaptionOnHover(MultiPathEdit, multiLabel);

  auto* note = CaptionLabel(files,
                       "The selected addon will be used when creating a new character. The "
                       "character file contains the filename of which addon file it was created "
                       "with.");
  note->setWordWrap(true);
  fileGrid->addWidget(note, 3, 0, 1, 3);
  AddonNameEdit = new ActiveComboBox(files);
  AddonNameEdit->setObjectName("AddonNameEdit");
  AddonNameEdit->setMaxVisibleItems(15);
  fileGrid->addWidget(AddonNameEdit, 4, 1);
  auto* addonButtons = new QHBoxLayout;
  createAddonButton = Button(files, "ActiveButton1", "Create New Addon File");
  editInEditorButton = Button(files, "ActiveButton2", "Edit Selected Addon in Editor");
  editInNotepadButton = Button(files, "ActiveButton8", "Edit Selected Addon in Notepad");
  for (QWidget* b : {createAddonButton, editInEditorButton, editInNotepadButton})
    addonButtons->addWidget(b);
  fileGrid->addLayout(addonButtons, 5, 0, 1, 3);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ResetOptionButton = Button(page, "ResetOptionButton", "Reset");
  LoadOptionButton = Button(page, "LoadOptionButton", "Load");
  SaveOptionButton = Button(page, "SaveOptionButton", "Save");
  DoneOptionButton = Button(page, "DoneOptionButton", "Apply");
  for (QWidget* b : {ResetOptionButton, LoadOptionButton, SaveOptionButton, DoneOptionButton})
    buttons->addWidget(b);
  // Inserted at position 0, before the stretch, so the size sits at the left and the four buttons
  // at the right.
  auto* size = CaptionLabel(page, "Current Character Size: \n" +
                                QString::number(context.State().CharacterRecordSize) + " bytes.");
  size->setObjectName("OptionLabel");
  buttons->insertWidget(0, size);
  grid->addLayout(buttons, 2, 0, 1, 3);
  // A taller window gives the groups of the three columns the room.
  grid->setRowStretch(0, 1);
  // A wider window widens the three columns alike.
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);
}

// Relative to the program's folder, with a closing "/" so a file name can be appended directly.
QString OptionsPage::AddonFolder() const { return ProgramPath("AddOn/"); }

// With no selection the text is empty and this is the folder alone, which is why callers check the
// index first.
QString OptionsPage::SelectedAddonPath() const {
  return AddonFolder() + AddonNameEdit->currentText();
}

void OptionsPage::PlaceOptions() {
  TConfigRecord& c = Config;
  // A value outside 1..3 checks no radio of its group and leaves the group as it was.
  const std::pair<uint8_t, ActiveRadioButton*> radios[] = {
      {c.DieRoll == 1, Die1},   {c.DieRoll == 2, Die2},   {c.DieRoll == 3, Die3},
      {c.Militia == 1, MilitiaY}, {c.Militia == 2, MilitiaN}, {c.Militia == 3, MilitiaP}};
  for (const auto& [on, radio] : radios)
    if (on) radio->setChecked(true);
  for (const TChoice& choice : choices_) {
    const QSignalBlocker block(choice.Combo);
    const int index = c.*choice.Field - choice.Offset;
    // A stored value past the last item, as 9 for Spell Level, is shown as no selection (-1); so
    // is a stored 0 with offset 1.
    choice.Combo->setCurrentIndex(index < choice.Combo->count() ? index : -1);
  }
  for (const TFlag& flag : flags_) flag.Box->setChecked(c.*flag.Field != 0);
  // setChecked above sends no clicked, so the enabled states the click handlers keep are set here.
  AuraThreshold->setEnabled(!SecondEdPsionics->isChecked());
  AuraLabel->setEnabled(!SecondEdPsionics->isChecked());
  RandomizeBestFit->setEnabled(AdjustBestFit->isChecked());
  // The record's own folders are first put in stored form, so the edits show what would be saved.
  StoreFolders(c);
  SavePathEdit->setText(OptionFolderPath(c.SavePath.str()));
  MultiPathEdit->setText(OptionFolderPath(c.MultiPath.str()));
  (c.ButtonBar == 1 ? BottomRadio : TopRadio)->setChecked(true);
  // ButtonBar 1 checks Bottom, any other value Top; the signal sends true for a bottom bar.
  emit buttonBarPlaced(c.ButtonBar == 1);
  PictureFontEdit->setText(FromCore(c.PictureFont.str()));
  // Last: it selects by the record's AddonName.
  FillAddonList();
}

void OptionsPage::SetOptions() {
  TConfigRecord& c = Config;
  // With no radio of a group checked, its record value stays as it was.
  if (Die1->isChecked()) c.DieRoll = 1;
  if (Die2->isChecked()) c.DieRoll = 2;
  if (Die3->isChecked()) c.DieRoll = 3;
  if (MilitiaY->isChecked()) c.Militia = 1;
  if (MilitiaN->isChecked()) c.Militia = 2;
  if (MilitiaP->isChecked()) c.Militia = 3;
  for (const TChoice& choice : choices_)
    c.*choice.Field = static_cast<uint8_t>(StoredIndex(choice.Combo, choice.Offset));
  for (const TFlag& flag : flags_) c.*flag.Field = flag.Box->isChecked() ? 1 : 0;
  // Top is stored as 0, though PlaceOptions reads any value but 1 as top.
  c.ButtonBar = BottomRadio->isChecked() ? 1 : 0;
  emit buttonBarPlaced(c.ButtonBar == 1);
  // A folder field holding a refused letter holds no path the user gave:
  // its folder stays.
  if (!HoldsRefused(SavePathEdit))
    c.SavePath.set(FolderToStore(SavePathEdit->text(), kSingleFolder));
  if (!HoldsRefused(MultiPathEdit))
    c.MultiPath.set(FolderToStore(MultiPathEdit->text(), kMultiFolder));
  // The edits are refilled from the record, so the user sees the stored form, or the old folder
  // where the text was refused.
  SavePathEdit->setText(OptionFolderPath(c.SavePath.str()));
  MultiPathEdit->setText(OptionFolderPath(c.MultiPath.str()));
  c.PictureFont.set(ToCore(PictureFontEdit->text().left(30)));
  // With no add-on file selected (the configured one is missing from the
  // folder) the configured name stays: ".add" alone would name no file.
  if (AddonNameEdit->currentIndex() >= 0)
    c.AddonName.set(StoredAddonName(ToCore(AddonNameEdit->currentText())));
}

std::string OptionsPage::FolderToStore(const QString& folder, const char* sub) {
  const std::string stored = ToCore(folder);
  // The options keep 255 characters of a folder, its closing "/" aside.
  constexpr std::size_t kLongest = 255;
  const bool fits = FitsCore(folder);
  // The closing "/" is not counted: with it, 256 characters still fit, without it 256 are too
  // long; a lone "/" counts as one.
  const bool tooLong =
      fits && stored.size() - (stored.size() > 1 && stored.back() == '/' ? 1 : 0) > kLongest;
  // A folder that fits and is short enough gets the stored form; otherwise the default folder of
  // sub is returned.
  if (fits && !tooLong) return StoredFolder(stored);
  const std::string fallback = DefaultStoredFolder(sub);
  // The default folder itself (of a program folder Windows-1252 cannot
  // hold) is stored as its default without a word.
  if ((folder.endsWith('/') ? folder : folder + '/') != ProgramPath(sub))
    context.UI().Message(MessageKind::Warning,
                         "The folder \"" + folder + "\" cannot be kept in the options: " +
                             (tooLong ? "its name is longer than 255 characters."
                                      : "its name holds " + UnheldCodes(folder) +
                                            ", which Windows-1252 has not.") +
                             "\nThe default folder is used.");
  return fallback;
}

void OptionsPage::FillAddonList() {
  const QSignalBlocker block(AddonNameEdit);
  AddonNameEdit->clear();
  AddAddonNames(AddonNameEdit, ListAddonFiles(AddonFolder()));
  const QString configured = FromCore(Config.AddonName.str());
  int found = -1;
  for (int i = 0; i < AddonNameEdit->count(); ++i)
    if (AddonNameEdit->itemText(i).compare(configured, Qt::CaseInsensitive) == 0) found = i;
  AddonNameEdit->setCurrentIndex(found);
}

// Randomize best fit can be used only while Adjust stats to best fit is on.
void OptionsPage::AdjustBestFitClick() { RandomizeBestFit->setEnabled(AdjustBestFit->isChecked()); }

// The aura list and its caption are usable only while 2nd Ed. Psionics is off.
void OptionsPage::SecondEdPsionicsClick() {
  AuraThreshold->setEnabled(!SecondEdPsionics->isChecked());
  AuraLabel->setEnabled(!SecondEdPsionics->isChecked());
}

namespace {
// Snaps one combo of a class-limit pair back against the other.
void SnapPair(QComboBox* low, QComboBox* high, bool lowChanged) {
  // Player Lowest changed to index 4 (Priest/Shaman) while Highest is 2 (Guildsman) sets Lowest
  // back to 2; Highest changed to 1 while Lowest is 3 sets Highest up to 3. Comparing indices is
  // comparing stored classes, since both lists use offset 1.
  int l = low->currentIndex();
  int h = high->currentIndex();
  // A list with no selection, as after a stored 0, gives nothing to compare.
  if (l < 0 || h < 0) return;
  if (lowChanged) {
    SnapLowestClass(l, h);
    low->setCurrentIndex(l);
  } else {
    SnapHighestClass(l, h);
    high->setCurrentIndex(h);
  }
}
}  // namespace

void OptionsPage::PlayerLowChange() { SnapPair(PlayerLow, PlayerHigh, true); }
void OptionsPage::PlayerHighChange() { SnapPair(PlayerLow, PlayerHigh, false); }
void OptionsPage::ParentLowChange() { SnapPair(ParentLow, ParentHigh, true); }
void OptionsPage::ParentHighChange() { SnapPair(ParentLow, ParentHigh, false); }

// Applies every widget to the record, then shows the record again, so a path edit shows its stored
// form (closing "/" added, or the default after a warning).
void OptionsPage::PathEditExit() {
  RunGuarded(context.UI(), [this] {
    SetOptions();
    PlaceOptions();
  });
}

void OptionsPage::SavePathEditExit() { PathEditExit(); }
void OptionsPage::MultiPathEditExit() { PathEditExit(); }

namespace {
// A folder browsed is refused as the field refuses it typed or pasted.
void BrowseInto(TUserInterface& ui, ActiveEdit* edit, const QString& field) {
  // An empty result is taken as a cancelled dialog; the "/" is appended before the check, so the
  // form checked is the form placed in the edit.
  QString folder = ui.FolderDialog("Choose a folder location", edit->text());
  if (folder.isEmpty()) return;
  if (!folder.endsWith('/')) folder += '/';
  if (RefusedFolder(ui, field, folder, "The folder was not taken.")) return;
  // Only the edit changes; the record takes the folder when options are applied.
  edit->setText(folder);
}
}  // namespace

void OptionsPage::BrowseSaveButtonClick() {
  BrowseInto(context.UI(), SavePathEdit, "Single Char Path");
}
void OptionsPage::BrowseMultiButtonClick() {
  BrowseInto(context.UI(), MultiPathEdit, "Multi Char Path");
}

// Defaults are shown and held in Config but not written to the file until Save.
void OptionsPage::ResetOptionButtonClick() {
  RunGuarded(context.UI(), [this] {
    SetDefaultConfig(Config);
    PlaceOptions();
  });
}

void OptionsPage::LoadOptionButtonClick() {
  // Read into a record of its own: a failed read changes nothing.
  RunGuarded(context.UI(), [this] {
    TConfigRecord loaded = Config;
    LoadConfig(CorePath(ProgramPath("VeskGen.cfg")), loaded);
    Config = loaded;
    PlaceOptions();
  });
}

void OptionsPage::SaveOptionButtonClick() {
  RunGuarded(context.UI(), [this] {
    // Widgets first, so the file gets what the page shows, not the record as last applied.
    SetOptions();
    SaveConfig(CorePath(ProgramPath("VeskGen.cfg")), Config);
  });
}

void OptionsPage::DoneOptionButtonClick() {
  // Apply changes only the record; nothing is written to the file.
  RunGuarded(context.UI(), [this] { SetOptions(); });
}

void OptionsPage::ActiveButton1Click() {
  RunGuarded(context.UI(), [this] {
    TUserInterface& ui = context.UI();
    // Offered in the AddOn folder as Addon.add; an empty result means the dialog was cancelled.
    QString chosen = ui.SaveFileDialog("Create New Addon File", AddonFolder() + "Addon.add",
                                       "Addon files (*.add)");
    if (chosen.isEmpty()) return;
    // The name is one the options can be given (the folder is not theirs),
    // ".add" appended to it alone.
    const QString notMade = "No add-on file was made.";
    const QFileInfo picked(chosen);
    if (RefusedFileName(ui, chosen, notMade) || RefusedAddonName(ui, picked.fileName(), notMade))
      return;
    // Only the file name gets the stored form, so "x" becomes x.add while "y.ADD" stays as it is;
    // the chosen folder is kept.
    chosen = picked.absolutePath() + "/" + FromCore(StoredAddonName(ToCore(picked.fileName())));
    // An existing file is overwritten only when the user answers yes.
    if (!QFileInfo::exists(chosen) || ui.Question("Overwrite file?"))
      WriteDefaultAddonFile(CorePath(chosen));
    // The list is refilled but stays on the configured file; the new one is not chosen.
    FillAddonList();
  });
}

void OptionsPage::AddonNameEditChange() {
  RunGuarded(context.UI(), [this] {
    // A refused name changes nothing in the record.
    if (RefusedAddonName(context.UI(), AddonNameEdit->currentText())) {
      FillAddonList();  // back on the configured file
      return;
    }
    // Here the name is cut to 255 and taken as listed, without StoredAddonName; the file is read
    // at once and addonChosen tells listeners.
    Config.AddonName.set(ToCore(AddonNameEdit->currentText().left(255)));
    ReadAddonFile(CorePath(AddonFolder() + FromCore(Config.AddonName.str())));
    emit addonChosen();
  });
}

void OptionsPage::ActiveButton2Click() {
  RunGuarded(context.UI(), [this] {
    // The editor beside this program, the add-on file as its one argument:
    // no command line to parse, no search of the PATH.
    const QString editor = ProgramPath("Ruleforge");
    QStringList arguments;
    // With no selection the editor starts with no argument.
    if (AddonNameEdit->currentIndex() >= 0) arguments << SelectedAddonPath();
    // Only a result of -1 is reported as a failed start.
    if (context.UI().RunAndWait(editor, arguments) == -1)
      context.UI().Message(MessageKind::Error,
                           "The add-on editor could not be started:\n" + editor);
    // Refilled afterwards so the list matches the folder as it is now, still on the configured
    // file.
    FillAddonList();
  });
}

void OptionsPage::ActiveButton8Click() {
  RunGuarded(context.UI(), [this] {
    // The file is opened through its file URL; with no selection nothing is opened.
    if (AddonNameEdit->currentIndex() >= 0)
      context.UI().OpenUrl(QUrl::fromLocalFile(SelectedAddonPath()).toString());
    FillAddonList();
  });
}

void OptionsPage::BrowseFontButtonClick() {
  // family goes in as the current text and, when the dialog returns true, holds the chosen family.
  QString family = PictureFontEdit->text();
  // A refused family leaves the edit as it was; an accepted one is cut to the edit's 30
  // characters.
  if (context.UI().FontDialog(family) &&
      !RefusedUnheld(context.UI(), "Picture Font", family, "The font was not taken."))
    PictureFontEdit->setText(family.left(30));
}
