#include "mainwindow/Tveskgen.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "files/AddonFile.h"
#include "files/AddonTemplate.h"
#include "files/CharacterFile.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "mainwindow/about/AboutPage.h"
#include "mainwindow/equipment/ArmourPage.h"
#include "mainwindow/BackgroundPage.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/display/IncantationsPage.h"
#include "mainwindow/display/LockRules.h"
#include "mainwindow/modify/ModifyPage.h"
#include "mainwindow/options/OptionRules.h"
#include "mainwindow/options/OptionsPage.h"
#include "mainwindow/pictures/PicturesPage.h"
#include "mainwindow/printing/PreviewPage.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "mainwindow/Rollback.h"
#include "mainwindow/search/SearchPage.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "mainwindow/display/SkillsPage.h"
#include "mainwindow/display/SpellsPage.h"
#include "mainwindow/startup/StartForms.h"
#include "mainwindow/equipment/WeaponPage.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "model/TextUtils.h"
#include "model/Version.h"
#include "platform/ChosenNames.h"
#include "platform/DragCursors.h"
#include "platform/EditRules.h"
#include "platform/HotTracking.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"
#include "platform/ScreenFit.h"

namespace {
// A tab whose page has nothing on it yet.
class EmptyPage : public TTabPage {
 public:
  EmptyPage(TPageContext& context, const char* name, const QString& caption, TPageShown shown,
            bool staysOnNewCharacter = false)
      : TTabPage(context, name, caption, shown), stays_(staysOnNewCharacter) {}
  bool StaysOnNewCharacter() const override { return stays_; }

 private:
  bool stays_;
};

// The add-on name stored in the options, when it can name a file of the
// add-on folder; otherwise the default name is put in its place, for this
// run, and the user told, so that no file is made under it: a name that
// names nothing there (the default name apart, which the start makes) or
// holds a control character (what earlier builds stored for a name the
// options cannot hold: "?" for each letter Windows-1252 has not, the
// unassigned bytes as they are).
void TakeUsableAddonName(TUserInterface& ui, const QString& folder) {
  const QString stored = FromCore(SafeAddonName(Config.AddonName.str()));
  QString shown = stored;
  for (QChar& c : shown)
    if (IsControlCharacter(c.unicode())) c = ' ';
  QString why;
  if (const QString codes = ControlCodes(stored); !codes.isEmpty())
    why = "holds " + codes + ": a control character, which a file name should not hold";
  else if (stored != kDefaultAddonName && !QFileInfo::exists(folder + stored))
    why = "is not in the folder \"" + folder + "\"";
  if (why.isEmpty()) return;
  Config.AddonName.set(kDefaultAddonName);
  ui.Message(MessageKind::Warning,
             "The options name the add-on file \"" + shown + "\", which " + why + ".\n\"" +
                 kDefaultAddonName + "\" is used in its place; to keep that, or to use another "
                 "add-on file, choose it on the Options tab and press \"Save\".");
}
}  // namespace

Tveskgen::Tveskgen(TUserInterface& userInterface, QWidget* parent)
    : QMainWindow(parent), ui_(userInterface) {
  setObjectName("veskgen");
  SeedRandomFromClock();
  setWindowTitle(QStringLiteral("Vesk Generator ") + QString::fromStdString(VersionText));
  setAcceptDrops(true);
  printing_ = std::make_unique<TSheetPrinting>(
      *this,
      TSheetPrinting::THooks{[this] { return background_->Text(); },
                             [this](const QString& text) { background_->SetText(text); },
                             [this] { return character_->PlayerNameLocked(); },
                             [this] { return character_->PlayerNameText(); }},
      this);
  BuildPages();
  BuildCommandBar();
  BuildProgressPanels();
  // The designed client size and least window size, frame included, within
  // the screen's free area.
  auto* fit = new TScreenFit(this, QSize(792, 573), QSize(800, 600));
  // In a smaller window the pages keep their designed layout and scroll.
  pageTabs->SetDesignedWindowSize([fit] { return fit->DesignedClientSize(); });
  InitialiseProgramData();
  if (startupFailed_) return;
  // What the stored options decide for the whole window holds from the
  // start, whether or not the Options tab is ever built.
  StoreFolders(Config);
  PlaceCommandBar(Config.ButtonBar == 1);
  // Pages that need a character appear with the first one.
  UpdateTabs();
  background_->SetText({});
  state_.CurrentFileFolder.clear();
}

Tveskgen::~Tveskgen() {
  // Hidden while whole: the focus leaving a control runs its handlers (a
  // folder edit of the options applies them and places the command bar),
  // which must not meet a window whose parts are already gone.
  hide();
}

void Tveskgen::AddPage(TTabPage* page, TBuild build) {
  if (build == TBuild::Now) page->EnsureBuilt();
  pages_.push_back(page);
  pageTabs->addTab(page, page->Caption(nullptr),
                   page->ScrollsItself() ? TPageScroll::Itself : TPageScroll::InHolder);
}

void Tveskgen::EnsurePageBuilt(TTabPage* page) {
  if (page->IsBuilt()) return;
  // A page built as it becomes current is built hidden and then shown, so
  // its controls are shown and laid out at once, not on a later pass of the
  // event loop.
  const bool shown = page->isVisible();
  if (shown) page->setVisible(false);
  RunGuarded(ui_, [&] { page->EnsureBuilt(); });
  if (shown) page->setVisible(true);
  if (!page->IsBuilt()) return;
  RunGuarded(ui_, [&] {
    page->Ready();
    if (state_.CharacterShown) page->Present(CurrentCharacter);
  });
}

void Tveskgen::BuildPages() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  pageTabs = new PageControl(central);
  pageTabs->setObjectName("PageControl1");
  layout->addWidget(pageTabs, 1);
  setCentralWidget(central);

  TPageContext& c = *this;
  // Generation is the first page shown; the command bar and the character
  // files read the text of Background.
  AddPage(generation_ = new GenerationPage(c), TBuild::Now);
  AddPage(character_ = new CharacterPage(c));
  AddPage(new SkillsPage(c));
  AddPage(new SpellsPage(c));
  AddPage(new IncantationsPage(c));
  auto* weapon = new WeaponPage(c);
  AddPage(weapon);
  auto* armour = new ArmourPage(c);
  AddPage(armour);
  connect(armour, &ArmourPage::loadChanged, weapon, [weapon] {
    if (weapon->IsBuilt()) weapon->ShowLoadSummary();
  });
  AddPage(background_ = new BackgroundPage(c), TBuild::Now);
  AddPage(new PicturesPage(c));
  AddPage(new PreviewPage(c));
  AddPage(modify_ = new ModifyPage(c));
  auto* printLog = new PrintLogPage(c, [this] {
    const TGenerationSettings settings = generation_->Settings();
    return std::make_pair(settings.PlayerCharacter == 1, int{settings.Edition});
  });
  AddPage(printTab_ = printLog);
  auto* search = new SearchPage(c);
  AddPage(searchTab_ = search);
  connect(search, &SearchPage::generateRequested, this, [this] { GenerateFromSearch(); });
  connect(search, &SearchPage::printLogChanged, printLog, [printLog] {
    if (printLog->IsBuilt()) printLog->ShowLog();
  });
  AddPage(options_ = new OptionsPage(c));
  AddPage(aboutTab_ = new AboutPage(c));
  AddPage(new EmptyPage(c, "ResourceTab", "Resource", TPageShown::Never));
  // A page is built before it is first drawn, whether or not its show
  // handler runs yet.
  connect(pageTabs, &PageControl::currentChanged, this, [this](int index) {
    if (index >= 0) EnsurePageBuilt(pages_[static_cast<size_t>(index)]);
  });
  connect(pageTabs, &PageControl::currentChanged, this, &Tveskgen::PageControl1Change);
  pageTabs->SetChanging([this](int from, int to) { return PageControl1Changing(from, to); });
}

void Tveskgen::BuildCommandBar() {
  commandBar = new QFrame(centralWidget());
  commandBar->setObjectName("Panel1");
  commandBar->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(commandBar);
  bar->setContentsMargins(4, 4, 4, 4);
  auto button = [this, bar](ActiveButton*& member, const char* name, const QString& caption,
                            const QColor& hot) {
    member = new ActiveButton(caption, commandBar);
    member->setObjectName(name);
    member->SetHotTrackFont(member->font(), hot);
    bar->addWidget(member);
  };
  button(Generate, "Generate", "&Generate", Qt::red);
  button(LoadButton, "LoadButton", "&Load", Qt::blue);
  button(SaveButton, "SaveButton", "&Save", Qt::blue);
  button(PrintButton, "PrintButton", "&Print", Qt::blue);
  button(MultiGenButton, "MultiGenButton", "&Multi Generate", Qt::blue);
  button(ClearLocksButton, "ClearLocksButton", "&Clear All Locks", Qt::blue);
  bar->addStretch(1);
  button(donateButton, "BitBtn1", "Donate", Qt::blue);
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(commandBar);
  connect(Generate, &QPushButton::clicked, this, [this] { GenerateClick(); });
  connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(ClearLocksButton, &QPushButton::clicked, this, [this] { ClearLocksButtonClick(); });
  connect(MultiGenButton, &QPushButton::clicked, this, [this] { MultiGenButtonClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
  connect(donateButton, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(generation_, &GenerationPage::batchAvailable, MultiGenButton, &QWidget::setEnabled);
  connect(options_, &OptionsPage::addonChosen, generation_, &GenerationPage::FillAddonList);
  connect(options_, &OptionsPage::buttonBarPlaced, this, &Tveskgen::PlaceCommandBar);
}

void Tveskgen::InitialiseProgramData() {
  state_.FirstRun = false;
  ConfigStartResult config = ConfigStartResult::Loaded;
  RunGuarded(ui_, [&] { config = StartupConfig(CorePath(ProgramPath("VeskGen.cfg"))); });
  state_.FirstRun = config == ConfigStartResult::Missing;

  // The configured add-on file, written from the template when nothing of
  // that name is in the add-on folder (a file that exists is never replaced).
  TakeUsableAddonName(ui_, ProgramPath("AddOn/"));
  const QString addonName = FromCore(SafeAddonName(Config.AddonName.str()));
  const QString addonPath = ProgramPath("AddOn/") + addonName;
  if (!QFileInfo::exists(addonPath)) {
    ui_.Message(MessageKind::Information,
                "No Addon file!\nGenerating new by the name of \"" + addonName + "\"");
    RunGuarded(ui_, [&] { WriteDefaultAddonFileIfMissing(CorePath(addonPath)); });
  }

  generation_->ChooseStartPicture();

  if (!LoadNameFile(CorePath(ProgramPath("Names.dat")))) {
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
    // Once the window is up, one throwaway generation builds what the first
    // character would otherwise wait for.
    QTimer::singleShot(0, this, [this] { RunGuarded(ui_, [] { WarmUpGenerator(); }); });
  }
}

void Tveskgen::FormShow() {
  if (state_.FirstRun) {
    TWelcome welcome(this);
    ui_.ExecDialog(&welcome);
  }
  if (!commandLineUnusable_.empty())
    ui_.Message(MessageKind::Error,
                "Cannot open \"" + MessageFromCore(commandLineUnusable_) +
                    "\":\nthe name of the file, or of a folder it is in, is not UTF-8 text, "
                    "which the program needs for the names of files.\nRename it and open the "
                    "file again.");
  QString& file = state_.CommandLineFile;
  if (!file.isEmpty() && IsCharacterFile(CorePath(file))) {
    file = QFileInfo(file).absoluteFilePath();
    OpenAndPresent(file);
  }
  // Each of these pages runs its show handler once, in this order, as if each
  // were made current in turn; only Generation is made current (showing the
  // others would lay out pages nobody sees yet).
  // A page not built yet runs its show handler when it is first shown
  // (these handlers touch only their own page).
  for (TTabPage* page : {searchTab_, printTab_, static_cast<TTabPage*>(options_), aboutTab_}) {
    const int index = pageTabs->indexOf(page);
    if (page->IsBuilt() && pageTabs->isTabVisible(index)) PageControl1Change(index);
  }
  PageControl1Change(pageTabs->indexOf(generation_));
  {
    const QSignalBlocker handlersRan(pageTabs);
    pageTabs->setCurrentWidget(generation_);
  }
  if (state_.FileOpened) pageTabs->setCurrentWidget(character_);
  // The keyboard starts on Generate, whatever boxes came before the window
  // (the new add-on file, the welcome): Space or Return generates at once.
  Generate->setFocus(Qt::OtherFocusReason);
}

void Tveskgen::PageControl1Change(int index) {
  if (!formShown_ || index < 0) return;
  TTabPage* page = pages_[static_cast<size_t>(index)];
  // A page whose building failed stays empty and has nothing to show.
  if (page->IsBuilt()) RunGuarded(ui_, [&] { page->Show(); });
}

bool Tveskgen::PageControl1Changing(int from, int) {
  if (from < 0) return true;
  return CurrentPageLetsGo();
}

bool Tveskgen::CurrentPageLetsGo() {
  auto* page = static_cast<TTabPage*>(pageTabs->currentWidget());
  if (!page || !page->IsBuilt()) return true;
  bool allow = true;
  RunGuarded(ui_, [&] { allow = page->Leaving(); });
  return allow;
}

bool Tveskgen::CharacterOperationMayRun(TCharacterUse use) {
  auto* page = static_cast<TTabPage*>(pageTabs->currentWidget());
  if (!page || !page->IsBuilt()) return true;
  bool allow = false;
  RunGuarded(ui_, [&] { allow = page->BeforeCharacterOperation(use); });
  return allow;
}

void Tveskgen::UpdateTabs() {
  const TCharacterRecord* c = state_.CharacterShown ? &CurrentCharacter : nullptr;
  for (TTabPage* page : pages_) {
    const int index = pageTabs->indexOf(page);
    const bool visible = page->VisibleFor(c);
    // A hidden current page gives way to the Character tab, not a neighbour.
    if (!visible && pageTabs->currentWidget() == page && c)
      pageTabs->setCurrentWidget(character_);
    pageTabs->setTabVisible(index, visible);
    pageTabs->setTabText(index, page->Caption(c));
  }
}

void Tveskgen::dragEnterEvent(QDragEnterEvent* e) {
  if (!state_.LongOperationRunning && e->mimeData()->hasUrls()) e->acceptProposedAction();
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
  if (state_.LongOperationRunning || files.isEmpty()) return;
  const QString file = files.first();
  if (IsCharacterFile(CorePath(file)))
    OpenAndPresent(file);
  else
    ui_.Message(MessageKind::Plain, "Not a Character file!");
  raise();
  activateWindow();
}

bool Tveskgen::OpenAndPresent(const QString& fileName) {
  if (!CharacterOperationMayRun(TCharacterUse::Replaces)) return false;
  return OpenAndPresentGuarded(fileName);
}

bool Tveskgen::OpenAndPresentGuarded(const QString& fileName) {
  if (OpenCharacterFile(fileName) != TOpenResult::Opened) return false;
  state_.FileOpened = true;
  state_.CharacterShown = true;
  PresentCharacter();
  return true;
}

void Tveskgen::RefreshCharacterDisplay() {
  RunGuarded(ui_, [this] {
    for (TTabPage* page : pages_) {
      if (page->IsBuilt())
        page->Present(CurrentCharacter);
      else
        page->PresentUnbuilt(CurrentCharacter);
    }
    UpdateTabs();
  });
}

void Tveskgen::PresentCharacter() {
  state_.CharacterShown = true;
  RefreshCharacterDisplay();
  pageTabs->setCurrentWidget(character_);
}

bool Tveskgen::GenerateNew(const TGenerationSettings& settings, const std::string& addonName) {
  // The new character is built aside and shown only when everything
  // succeeded: a failure keeps the previous character and its add-on rows.
  TCharacterRollback rollback;
  try {
    CurrentCharacter.PlayerCharacter = settings.PlayerCharacter;
    CurrentCharacter.Edition = settings.Edition;
    CurrentCharacter.SpellEdition = settings.SpellEdition;
    CurrentCharacter.ConvocationalSB = settings.ConvocationalSB;
    ReadAddonFile(CorePath(ProgramPath("AddOn/") + FromCore(addonName)));
    if (!settings.Random) {
      CurrentCharacter = rollback.KeptCharacter();
      rollback.Commit();  // the add-on rows just read stay
      ui_.Message(MessageKind::Information, "Manual Char");
      return false;
    }
    GenerateCharacter(addonName);
  } catch (const std::exception& e) {
    ui_.Message(MessageKind::Error, MessageFromCore(e.what()));
    return false;
  }
  rollback.Commit();
  background_->SetText({});
  state_.CurrentFileFolder.clear();
  state_.CurrentFileName.clear();
  if (CurrentCharacter.PlayerCharacter == 0) CurrentCharacter.PlayerName.set("GM");
  return true;
}

void Tveskgen::GenerateClick() {
  const TGenerationSettings settings = generation_->Settings();
  if (settings.Random && !CharacterOperationMayRun(TCharacterUse::Replaces)) return;
  if (!GenerateNew(settings, settings.AddonName)) return;
  if (character_->PlayerNameLocked())
    CurrentCharacter.PlayerName.set(ToCore(character_->PlayerNameText()));

  auto* active = static_cast<TTabPage*>(pageTabs->currentWidget());
  if (!state_.CharacterShown || !active->StaysOnNewCharacter())
    PresentCharacter();
  else
    RefreshCharacterDisplay();
  state_.CharacterShown = true;
}

void Tveskgen::GenerateFromSearch() {
  TGenerationSettings settings = generation_->Settings();
  settings.Random = true;
  // Only the first two editions are chosen here; another keeps the record's.
  if (settings.Edition != 1 && settings.Edition != 2) settings.Edition = CurrentCharacter.Edition;
  if (!CharacterOperationMayRun(TCharacterUse::Replaces)) return;
  if (!GenerateNew(settings, SafeAddonName(Config.AddonName.str()))) return;
  // The locked player name is not applied, and the lock is taken off.
  character_->LocksCleared();
  PresentCharacter();
  state_.CharacterShown = true;
}

void Tveskgen::LockSet() { ClearLocksButton->setEnabled(true); }

void Tveskgen::PrintButtonClick() {
  if (state_.CharacterShown && !CharacterOperationMayRun(TCharacterUse::Uses)) return;
  printing_->PrintCurrentCharacter();
}

void Tveskgen::ClearLocksButtonClick() {
  ClearAllLocks(LockRecord);
  character_->LocksCleared();
  // The button is disabled while it may hold the focus.
  if (focusWidget() == ClearLocksButton) FocusBack(nullptr);
  ClearLocksButton->setEnabled(false);
}

void Tveskgen::FocusBack(QWidget* origin) {
  if (origin && origin->window() == this && origin->isEnabled() && origin->isVisible())
    origin->setFocus();
  else if (QWidget* page = pageTabs->currentWidget())
    page->setFocus();
}

void Tveskgen::DisableCommandButtons() {
  for (QWidget* b : {Generate, LoadButton, SaveButton, PrintButton, MultiGenButton})
    b->setEnabled(false);
}

void Tveskgen::EnableCommandButtons() {
  for (QWidget* b : {Generate, LoadButton, SaveButton, PrintButton, MultiGenButton})
    b->setEnabled(true);
}

void Tveskgen::DisablePages() { pageTabs->setEnabled(false); }

void Tveskgen::EnablePages() { pageTabs->setEnabled(true); }

void Tveskgen::PlaceCommandBar(bool bottom) {
  auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
  layout->removeWidget(commandBar);
  layout->insertWidget(bottom ? layout->count() : 0, commandBar);
}

void Tveskgen::BitBtn1Click() { OpenDonationPage(ui_); }
