#include "ruleforge/RuleforgeWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QTabBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "files/AtomicSave.h"
#include "files/FileErrors.h"
#include "files/ProgramFolder.h"
#include "model/Version.h"
#include "platform/ChosenNames.h"
#include "platform/PageKeys.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforgefiles/IniFile.h"
#include "ruleforge/InsertMenu.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/SkillPage.h"

namespace {

const char* const kFilter = "Addon files (*.add)";

// The designed items of the two insert menus, also the entries written to a
// settings file whose section is empty.
const TInsertMenu::TItems kSpellInsertItems = {
    {"Insert SI", "{SI}"}, {"Insert ML", "{ML}"}, {"Insert Level", "{LVL}"}};
const TInsertMenu::TItems kIncantInsertItems = {{"Insert SI", "{SI}"},
                                                {"Insert ML", "{ML}"},
                                                {"Insert Level", "{LVL}"},
                                                {"Insert Ritual SI", "{RSI}"},
                                                {"Insert Ritual ML", "{RML}"}};

// Narrower tab margins, so the eleven captions fit the narrowest window side
// by side.
class TCompactTabStyle : public QProxyStyle {
 public:
  explicit TCompactTabStyle(QObject* owner) { setParent(owner); }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// A page inside a scroll area: where the window is too small for it, the
// page keeps the size its controls need and scrolls.
QScrollArea* Scrolled(QWidget* page) {
  auto* area = new QScrollArea;
  area->setObjectName(page->objectName() + "Scroll");
  area->setFrameShape(QFrame::NoFrame);
  // No stop of the Tab key: it would show no focus anywhere.
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidgetResizable(true);
  area->setWidget(page);
  return area;
}

std::string FileNamePart(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Writes the settings file. A settings file that cannot be written leaves
// the defaults or the last placement stored in use, unsaid; but a save that
// lost the old file says where the settings now are, or the user's own
// insert items would seem gone at the next start.
void SaveSettingsFile(const TIniFile& ini, const std::string& path, TUserInterface& ui) {
  try {
    ini.Save(path);
  } catch (const TOldFileGoneError& e) {
    ui.Message(MessageKind::Warning, MessageFromCore(e.what()));
  } catch (const std::exception&) {
  }
}

}  // namespace

TPlacement ClampPlacement(TPlacement p, int screenWidth, int screenHeight) {
  // Wide enough that no sum below can overflow, whatever the file held.
  // The minimum size applies to every size set, first: the window is moved
  // onto the screen at the size it will have.
  long long left = p.left, top = p.top;
  long long width = std::max<long long>(p.width, kMinimumWidth);
  long long height = std::max<long long>(p.height, kMinimumHeight);
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (width > screenWidth) width = screenWidth;
  if (height > screenHeight) height = screenHeight;
  if (left + width > screenWidth) left = screenWidth - width;
  if (top + height > screenHeight) top = screenHeight - height;
  if (left > screenWidth) left = 0;
  if (top > screenHeight) top = 0;
  p.left = static_cast<int>(left);
  p.top = static_cast<int>(top);
  p.width = static_cast<int>(std::max<long long>(width, kMinimumWidth));
  p.height = static_cast<int>(std::max<long long>(height, kMinimumHeight));
  return p;
}

TForm1::TForm1(TUserInterface& ui, QWidget* parent) : QMainWindow(parent), ui_(ui) {
  setObjectName("Form1");
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(800, 600);

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  auto action = [&](const char* name, const char* caption, void (TForm1::*handler)()) {
    QAction* a = file->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, GuardedHandler(this, ui_, handler));
  };
  action("New1", "&New", &TForm1::New1Click);
  action("Open1", "&Open", &TForm1::Open1Click);
  file->addSeparator();
  action("Save1", "&Save", &TForm1::Save1Click);
  action("SaveAs1", "Save &As", &TForm1::SaveAs1Click);
  file->addSeparator();
  action("Exit1", "E&xit", &TForm1::Exit1Click);

  spellInsertMenu_ = new TInsertMenu("PopupMenu1", kSpellInsertItems, this);
  incantationInsertMenu_ = new TInsertMenu("PopupMenu2", kIncantInsertItems, this);

  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName("PageControl1");
  pageControl_->tabBar()->setStyle(new TCompactTabStyle(pageControl_->tabBar()));
  for (int g = 0; g < kSkillGroupCount; ++g) {
    skillPages_[g] = new TSkillPage(g, pages_.skills[static_cast<std::size_t>(g)], ui_, pageControl_);
    pageControl_->addTab(Scrolled(skillPages_[g]), kSkillGroups[g].caption);
  }
  weaponPage_ = new TWeaponPage(pages_.weapons, ui_, pageControl_);
  pageControl_->addTab(Scrolled(weaponPage_), "Weapon");
  armourPage_ = new TArmourPage(pages_.armourPieces, ui_, pageControl_);
  pageControl_->addTab(Scrolled(armourPage_), "Armour");
  spellPage_ = new TSpellPage(pages_.spells, *spellInsertMenu_, ui_, pageControl_);
  pageControl_->addTab(Scrolled(spellPage_), "Spells");
  incantationPage_ =
      new TIncantationPage(pages_.incantations, *incantationInsertMenu_, ui_, pageControl_);
  pageControl_->addTab(Scrolled(incantationPage_), "Incantations");
  setCentralWidget(pageControl_);
  // The page keys of both programs (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn,
  // Ctrl+PgUp), from every control: the tab widget's own Ctrl+Tab reaches it
  // only when the control with the focus leaves the key alone, which a
  // drop-down list does not.
  InstallPageKeys(pageControl_, [this](int step) {
    const int count = pageControl_->count();
    if (count > 0) pageControl_->setCurrentIndex((pageControl_->currentIndex() + step + count) % count);
  });

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar1");
  setStatusBar(statusBar_);
  // A widget, not a message: hovering a menu item would clear a message.
  statusText_ = new QLabel(statusBar_);
  statusText_->setObjectName("StatusText");
  statusBar_->addWidget(statusText_, 1);

  setWindowTitle(QString::fromStdString("Ruleforge v" + VersionText));
  std::error_code ec;
  std::filesystem::create_directories(AddonFolder(), ec);  // not reported when it fails
  iniFileName_ = GetProgramDir() + "Ruleforge.ini";
  LoadSettings();
}

TForm1::~TForm1() = default;

std::string TForm1::AddonFolder() const { return GetProgramDir() + "AddOn"; }

namespace {

// True when the file holds a setting of this window: a placement key or an
// insert item (an empty file, or bytes of another kind, holds none).
bool HoldsSettings(const TIniFile& ini) {
  for (const char* key : {"Left", "Top", "Width", "Height", "State"})
    if (ini.ReadString("Window", key, "\n") != "\n") return true;
  return !ini.SectionLines("SpellInsert").empty() || !ini.SectionLines("IncantInsert").empty();
}

}  // namespace

void TForm1::LoadSettings() {
  // A settings file gone beside the copy a failed save kept of it (at the
  // close that saved last): the settings are read from the copy, which is
  // only read, and saved as the settings file. A settings file whose check
  // fails is neither missing nor there: no copy is taken in its place. A
  // copy whose check fails may be the newest: it is named, and none is
  // taken.
  std::string kept;
  std::string failure;
  bool missing = false;
  try {
    missing = FileIsMissing(iniFileName_);
  } catch (const TReadError& e) {
    failure = e.Reason();
  }
  try {
    if (missing) kept = NewestKeptCopy(iniFileName_);
  } catch (const TReadError& e) {
    kept = e.Path();
    failure = e.Reason();
  }
  TIniFile ini = failure.empty() ? TIniFile(kept.empty() ? iniFileName_ : kept, kMaxSettingsFileSize)
                                 : TIniFile();
  if (failure.empty()) failure = ini.Failure();
  // What the file (or the copy) is not read for; "" when it is.
  std::string fault;
  if (!failure.empty())
    fault = " cannot be read: " + failure + ".";
  else if (ini.TooLarge())
    fault = " is larger than " + std::to_string(kMaxSettingsFileSize >> 10) + " KB and is not read.";
  else if (!kept.empty() && !HoldsSettings(ini))
    fault = " holds no settings.";
  if (!fault.empty()) {
    // Neither read nor written over (nor, for a kept copy, a settings file
    // written in its place: the next start names the copy again).
    settingsIgnored_ = true;
    ui_.Message(MessageKind::Warning,
                MessageFromCore(kept.empty() ? "The settings file \"" + iniFileName_ + "\"" + fault +
                                                   "\nThe window starts with its default settings, "
                                                   "and the file is left as it is."
                                             : KeptSettingsText(kept) + "It" + fault +
                                                   "\nThe window starts with its default settings, "
                                                   "and no settings file is written in the copy's "
                                                   "place." +
                                                   DefaultsWay("from now on")));
    ini = TIniFile();
  }
  // The placement is the window's outer size; every state is moved onto
  // the screen, so that a maximized window is restored to a sane size.
  auto value = [&ini](const char* key, long def) {
    return static_cast<int>(std::clamp(ini.ReadInteger("Window", key, def), -1000000L, 1000000L));
  };
  TPlacement p;
  p.left = value("Left", 0);
  p.top = value("Top", 0);
  p.width = value("Width", 800);
  p.height = value("Height", 600);
  long state = ini.ReadInteger("Window", "State", 0);
  QRect screen(0, 0, 1920, 1080);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
  placement_ = ClampPlacement(p, screen.width(), screen.height());
  ApplyPlacement();
  if (state == 1) setWindowState(Qt::WindowMinimized);
  if (state == 2) setWindowState(Qt::WindowMaximized);

  bool write = false;
  auto entries = [&](const char* section, TInsertMenu* menu, const TInsertMenu::TItems& defaults) {
    std::vector<std::string> lines = ini.SectionLines(section);
    if (!lines.empty()) {
      menu->SetEntries(lines);
      return;
    }
    for (const auto& [name, text] : defaults) ini.WriteString(section, name, text);
    write = true;
  };
  entries("SpellInsert", spellInsertMenu_, kSpellInsertItems);
  entries("IncantInsert", incantationInsertMenu_, kIncantInsertItems);
  if (settingsIgnored_) return;
  if (!kept.empty())
    SaveRestoredSettings(ini, kept);
  else if (write)
    SaveSettingsFile(ini, iniFileName_, ui_);
}

std::string TForm1::KeptSettingsText(const std::string& kept) const {
  if (kept.empty()) return {};
  return "The settings file \"" + iniFileName_ + "\" is missing, but \"" + kept +
         "\" is the copy a save that failed kept of it; that copy is left as it is.\n";
}

std::string TForm1::DefaultsWay(const char* when) const {
  // Removing the settings file would only bring the copy back.
  return std::string("\nTo start from the default settings ") + when +
         ", close Ruleforge and make \"" + iniFileName_ + "\" an empty file.";
}

void TForm1::SaveRestoredSettings(const TIniFile& ini, const std::string& kept) {
  const std::string name = std::filesystem::path(iniFileName_).filename().string();
  std::string text = KeptSettingsText(kept);
  try {
    ini.Save(iniFileName_);
    text += "Its settings are used and saved as \"" + name + "\"." + DefaultsWay("instead");
  } catch (const std::exception& e) {
    // Nothing is written at the close either: the next start finds the
    // copy again, rather than a settings file without its insert items.
    settingsIgnored_ = true;
    text += "Its settings are used, but they could not be saved as \"" + name + "\":\n" +
            e.what() + "\nRename \"" + kept + "\" to \"" + name + "\" to keep them.";
  }
  ui_.Message(MessageKind::Warning, MessageFromCore(text));
}

void TForm1::ApplyPlacement() {
  const QSize frame = FrameExtra();
  setMinimumSize(std::max(kMinimumWidth - frame.width(), 0),
                 std::max(kMinimumHeight - frame.height(), 0));
  move(placement_.left, placement_.top);
  resize(placement_.width - frame.width(), placement_.height - frame.height());
}

QSize TForm1::FrameExtra() const { return frameGeometry().size() - geometry().size(); }

bool TForm1::event(QEvent* e) {
  // The window manager tells the frame once the window is shown: the
  // stored outer size is then set again around it.
  if (placementPending_ && windowState() == Qt::WindowNoState &&
      (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
    const QSize frame = FrameExtra();
    if (frame != appliedFrame_) {
      appliedFrame_ = frame;
      placementPending_ = false;
      QTimer::singleShot(0, this, [this] { ApplyPlacement(); });
    }
  }
  return QMainWindow::event(e);
}

void TForm1::SaveWindowSettings() {
  if (settingsIgnored_) return;
  // A file read short of its insert items would lose them: one that cannot
  // be read now is left as it is.
  TIniFile ini(iniFileName_, kMaxSettingsFileSize);
  if (ini.TooLarge() || !ini.Failure().empty()) return;
  if (!isMaximized()) {
    // The outer placement: the frame's corner and size.
    const QSize frame = FrameExtra();
    const QPoint corner = frameGeometry().topLeft() - geometry().topLeft();
    QRect g = isMinimized() ? normalGeometry() : geometry();
    ini.WriteInteger("Window", "Left", g.x() + corner.x());
    ini.WriteInteger("Window", "Top", g.y() + corner.y());
    ini.WriteInteger("Window", "Width", g.width() + frame.width());
    ini.WriteInteger("Window", "Height", g.height() + frame.height());
  }
  ini.WriteInteger("Window", "State", isMaximized() ? 2 : isMinimized() ? 1 : 0);
  SaveSettingsFile(ini, iniFileName_, ui_);
}

void TForm1::closeEvent(QCloseEvent* event) {
  SaveWindowSettings();
  event->accept();
}

void TForm1::FormShow(const QStringList& arguments) {
  ClearAllFields();
  currentAddonFile_.clear();
  skippedRows_ = 0;
  if (!arguments.isEmpty()) {
    std::string path = CorePath(arguments.first());
    if (LoadAddonFile(path)) currentAddonFile_ = path;
  }
  ShowCurrentFile();
}

void TForm1::ClearAllFields() {
  for (TSkillPage* p : skillPages_) p->ClearFields();
  weaponPage_->ClearWeaponFields();
  armourPage_->Values()->ClearArmourValues();
  armourPage_->Pieces()->ClearArmourPieceFields();
  spellPage_->ClearFields();
  incantationPage_->ClearFields();
}

void TForm1::RefreshPages() {
  for (TSkillPage* p : skillPages_) p->Refresh();
  weaponPage_->Refresh();
  armourPage_->Pieces()->Refresh();
  spellPage_->Refresh();
  incantationPage_->Refresh();
}

void TForm1::ClearAllLists() {
  for (TPageRows& rows : pages_.skills) rows.clear();
  pages_.weapons.clear();
  pages_.armourPieces.clear();
  pages_.spells.clear();
  pages_.incantations.clear();
  pages_.armourValues = TArmourValues{};
  pages_.comments = TAddonComments{};
  pages_.armourValuesComments = 0;
  RefreshPages();
  ClearAllFields();
}

bool TForm1::LoadAddonFile(const std::string& path) {
  TAddonPages read;
  TLoadResult result;
  try {
    result = ::LoadAddonFile(path, read);
  } catch (const std::exception& e) {
    ui_.Message(MessageKind::Error, MessageFromCore(e.what()));
    return false;
  }
  skippedRows_ = 0;
  if (!result.found) return true;
  pages_ = std::move(read);
  skippedRows_ = result.skipped + result.dropped;
  RefreshPages();
  ClearAllFields();
  armourPage_->Values()->SetValues(pages_.armourValues);
  return true;
}

bool TForm1::SaveAddonFile(const std::string& path) {
  TArmourValues values = armourPage_->Values()->Values();
  std::string problem = CheckSingleValues({values.begin(), values.end()});
  if (!problem.empty()) {
    pageControl_->setCurrentIndex(9);  // the Armour page
    ui_.Message(MessageKind::Warning, "Armour Stats: " + ToUi(problem));
    return false;
  }
  pages_.armourValues = values;
  try {
    ::SaveAddonFile(path, pages_);
  } catch (const std::exception& e) {
    ui_.Message(MessageKind::Error, MessageFromCore(e.what()));
    return false;
  }
  armourPage_->Values()->SetValues(pages_.armourValues);
  skippedRows_ = 0;
  return true;
}

void TForm1::ShowCurrentFile() {
  QString text = " " + QtPath(currentAddonFile_);
  if (skippedRows_ > 0)
    text += QString("   (%1 row(s) could not be read and are not in the pages: saving over the "
                    "file leaves them out)")
                .arg(skippedRows_);
  statusText_->setText(text);
}

void TForm1::New1Click() {
  ClearAllLists();
  currentAddonFile_.clear();
  skippedRows_ = 0;
  ShowCurrentFile();
}

void TForm1::Open1Click() {
  QString folder = QtPath(AddonFolder() + "/" + FileNamePart(currentAddonFile_));
  QString path = ui_.OpenFileDialog("Open Addon File", folder, kFilter);
  if (path.isEmpty()) return;
  std::string chosen = CorePath(path);
  if (!LoadAddonFile(chosen)) return;
  currentAddonFile_ = chosen;
  ShowCurrentFile();
}

bool TForm1::Overwrite(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return true;
  // What no save replaces (a folder, a FIFO, a device, or a link to one) is
  // refused before the question.
  if (!std::filesystem::is_regular_file(status)) {
    ui_.Message(MessageKind::Error,
                "Cannot write \"" + QtPath(path) + "\": it is not a regular file");
    return false;
  }
  return ui_.Question("Are you sure you want to overwrite this file?\n" +
                      QtPath(FileNamePart(path)));
}

void TForm1::SaveChosenPath(QString path) {
  if (path.isEmpty() || RefusedFileName(ui_, path, "Nothing was saved.")) return;
  if (!QFileInfo(path).fileName().contains('.')) path += ".add";
  std::string chosen = CorePath(path);
  if (!Overwrite(chosen) || !SaveAddonFile(chosen)) return;
  currentAddonFile_ = chosen;
  ShowCurrentFile();
}

void TForm1::Save1Click() {
  if (currentAddonFile_.empty()) {
    SaveChosenPath(ui_.SaveFileDialog("Save Addon File", QtPath(AddonFolder() + "/"), kFilter));
    return;
  }
  if (Overwrite(currentAddonFile_) && SaveAddonFile(currentAddonFile_)) ShowCurrentFile();
}

void TForm1::SaveAs1Click() {
  QString suggested = QtPath(AddonFolder() + "/" + FileNamePart(currentAddonFile_));
  SaveChosenPath(ui_.SaveFileDialog("Save Addon File As", suggested, kFilter));
}

void TForm1::Exit1Click() { close(); }

QString TForm1::StatusText() const { return statusText_->text(); }
