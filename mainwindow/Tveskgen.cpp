#include "mainwindow/Tveskgen.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "files/AddonFile.h"
#include "files/AddonTemplate.h"
#include "files/CharacterFile.h"
#include "files/Config.h"
#include "generation/NameGenerator.h"
#include "model/Files.h"
#include "model/Random.h"
#include "model/TextUtils.h"
#include "model/Version.h"
#include "platform/DragCursors.h"
#include "platform/FileLists.h"
#include "platform/JpegImage.h"
#include "platform/QtMessageSink.h"

Tveskgen::Tveskgen(TUserInterface& userInterface, QWidget* parent)
    : QMainWindow(parent), ui(userInterface) {
  setObjectName("veskgen");
  SeedRandomFromClock();
  DragCursor22 = DragCursor();
  DragCursor23 = DraggingCursor();
  setWindowTitle(QStringLiteral("Vesk Generator ") + QString::fromStdString(VersionText));
  setAcceptDrops(true);
  BuildPages();
  BuildCommandBar();
  resize(792, 573);
  setMinimumSize(800, 600);
  InitialiseProgramData();
  if (startupFailed_) return;
  // Pages that need a character appear with the first one.
  for (QWidget* page : {CharacterTab, SkillsTab, WeaponTab, ArmourTab, PreviewTab, ModifyTab,
                        SpellsTab, IncantationsTab, BackgroundTab, PictureTab})
    SetTabShown(page, false);
  BackgroundMemo->clear();
  CurrentFileFolder.clear();
}

Tveskgen::~Tveskgen() = default;

void Tveskgen::SetTabShown(QWidget* page, bool shown) {
  int index = PageControl1->indexOf(page);
  if (index >= 0) PageControl1->setTabVisible(index, shown);
}

void Tveskgen::BuildPages() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1, 1);
  setCentralWidget(central);

  auto page = [this](QWidget*& member, const char* name, const char* caption) {
    member = new QWidget(PageControl1);
    member->setObjectName(name);
    PageControl1->addTab(member, caption);
  };
  page(GenerationTab, "GenerationTab", "Generation");
  page(CharacterTab, "CharacterTab", "Character");
  page(SkillsTab, "SkillsTab", "Skills");
  page(SpellsTab, "SpellsTab", "Spells");
  page(IncantationsTab, "IncantationsTab", "Incantations");
  page(WeaponTab, "WeaponTab", "Weapon");
  page(ArmourTab, "ArmourTab", "Armour");
  page(BackgroundTab, "BackgroundTab", "Background");
  page(PictureTab, "PictureTab", "Pictures");
  page(PreviewTab, "PreviewTab", "Preview");
  page(ModifyTab, "ModifyTab", "Modify");
  page(PrintTab, "PrintTab", "Print Log");
  page(SearchTab, "SearchTab", "Search");
  page(OptionTab, "OptionTab", "Options");
  page(AboutTab, "AboutTab", "About");
  page(ResourceTab, "ResourceTab", "Resource");
  PageControl1->setTabVisible(PageControl1->indexOf(ResourceTab), false);

  auto* bgLayout = new QVBoxLayout(BackgroundTab);
  BackgroundMemo = new QPlainTextEdit(BackgroundTab);
  BackgroundMemo->setObjectName("BackgroundMemo");
  bgLayout->addWidget(BackgroundMemo);

  BuildGenerationTab();
  BuildCharacterTab();
  BuildSkillsTab();
  BuildSpellsTab();
  BuildIncantationsTab();
  connect(PageControl1, &QTabWidget::currentChanged, this, &Tveskgen::PageControl1Change);
}

void Tveskgen::BuildCommandBar() {
  Panel1 = new QFrame(centralWidget());
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(4, 4, 4, 4);
  auto button = [this, bar](ActiveButton*& member, const char* name, const QString& caption,
                            const QColor& hot) {
    member = new ActiveButton(caption, Panel1);
    member->setObjectName(name);
    member->SetHotTrackFont(member->font(), hot);
    bar->addWidget(member);
  };
  button(Generate, "Generate", "&Generate", Qt::red);
  button(LoadButton, "LoadButton", "&Load", Qt::blue);
  button(SaveButton, "SaveButton", "&Save", Qt::blue);
  button(PrintButton, "PrintButton", "&Print", Qt::blue);
  button(MultiGenButton, "MultiGenButton", "&Multi Gen.", Qt::blue);
  button(ClearLocksButton, "ClearLocksButton", "&Clear All Locks", Qt::blue);
  bar->addStretch(1);
  button(BitBtn1, "BitBtn1", "Donate", Qt::blue);
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(Panel1);
  connect(Generate, &QPushButton::clicked, this, [this] { GenerateClick(); });
  ConnectFileButtons();
  BuildLocks();
}

void Tveskgen::InitialiseProgramData() {
  ProgramFolder = QString::fromStdString(GetProgramDir());
  FirstRun = false;
  const std::string configFile = ProgramFolder.toStdString() + "VeskGen.cfg";
  ConfigStartResult config = ConfigStartResult::Loaded;
  RunGuarded(ui, [&] { config = StartupConfig(configFile); });
  FirstRun = config == ConfigStartResult::Missing;

  // The configured add-on file, written from the template when nothing of
  // that name is in the add-on folder (a file that exists is never replaced).
  const QString addonFolder = ProgramFolder + "AddOn/";
  const QString addonName = FromCore(SafeAddonName(Config.AddonName.str()));
  const QString addonPath = addonFolder + addonName;
  if (!QFileInfo::exists(addonPath)) {
    ui.Message(MessageKind::Information,
               "No Addon file!\nGenerating new by the name of \"" + addonName + "\"");
    RunGuarded(ui, [&] { WriteDefaultAddonFileIfMissing(addonPath.toStdString()); });
  }

  // A start picture drawn at random from FrontPics.
  QStringList pictures = ListPictureFiles(ProgramFolder + "FrontPics");
  if (!pictures.isEmpty()) {
    uint32_t index = RandomBelow(static_cast<uint32_t>(pictures.size()));
    ShowStartPicture(LoadPicture(pictures[static_cast<int>(index)]));
    RNDPicButton->setVisible(true);
  } else {
    RNDPicButton->setVisible(false);
  }

  if (!LoadNameFile(ProgramFolder.toStdString() + "Names.dat")) {
    startupFailed_ = true;
    return;
  }
  FieldSeparator = ',';
  ClearLocksButton->setEnabled(false);
}

void Tveskgen::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!formShown_) {
    formShown_ = true;
    FormShow();
  }
}

void Tveskgen::FormShow() {
  if (FirstRun) {
    extern int ShowWelcome(Tveskgen & window);
    ShowWelcome(*this);
  }
  if (!CommandLineFile.isEmpty() && IsCharacterFile(CommandLineFile.toStdString())) {
    CommandLineFile = QFileInfo(CommandLineFile).absoluteFilePath();
    if (OpenCharacterFile(CommandLineFile) == 0) {
      FileOpened = true;
      CharacterShown = true;
      PresentCharacter();
    }
  }
  for (QWidget* page : {SearchTab, PrintTab, OptionTab, AboutTab, GenerationTab})
    PageControl1->setCurrentWidget(page);
  GenerationTabShow();
  if (FileOpened) PageControl1->setCurrentWidget(CharacterTab);
}

void Tveskgen::PageControl1Change(int index) {
  QWidget* page = PageControl1->widget(index);
  if (page == GenerationTab && formShown_) GenerationTabShow();
}

void Tveskgen::dragEnterEvent(QDragEnterEvent* e) {
  if (!LongOperationRunning && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tveskgen::dropEvent(QDropEvent* e) {
  QStringList files;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  FileIsDropped(files);
  e->acceptProposedAction();
}

void Tveskgen::FileIsDropped(const QStringList& files) {
  // A drop during a long operation would change the add-on rows mid-run.
  if (LongOperationRunning || files.isEmpty()) return;
  const QString file = files.first();
  if (IsCharacterFile(file.toStdString())) {
    if (OpenCharacterFile(file) == 0) {
      FileOpened = true;
      CharacterShown = true;
      PresentCharacter();
    }
  } else {
    ui.Message(MessageKind::Plain, "Not a Character file!");
  }
  raise();
  activateWindow();
}

void Tveskgen::PresentCharacter() {
  RefreshCharacterDisplay();
  for (QWidget* page : {CharacterTab, SkillsTab, WeaponTab, ArmourTab, BackgroundTab, PictureTab,
                        PreviewTab, ModifyTab})
    SetTabShown(page, true);
  PageControl1->setCurrentWidget(CharacterTab);
}

void Tveskgen::DisableCommandButtons() {
  for (QWidget* b : {Generate, LoadButton, SaveButton, PrintButton, MultiGenButton})
    b->setEnabled(false);
}

void Tveskgen::EnableCommandButtons() {
  for (QWidget* b : {Generate, LoadButton, SaveButton, PrintButton, MultiGenButton})
    b->setEnabled(true);
}

void Tveskgen::DisablePages() { PageControl1->setEnabled(false); }

void Tveskgen::EnablePages() { PageControl1->setEnabled(true); }
