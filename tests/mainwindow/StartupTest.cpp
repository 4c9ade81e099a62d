#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QProcess>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "files/FailingReads.h"
#include "files/CharacterFile.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "WindowTest.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/TabPage.h"
#include "mainwindow/startup/StartForms.h"
#include "mainwindow/Tveskgen.h"
#include "platform/PageControl.h"
#include "model/ConfigRecord.h"
#include "platform/JpegImage.h"
#include "platform/QtMessageSink.h"
#include "model/Version.h"

namespace {
bool TabShown(Tveskgen& w, QWidget* page) {
  return w.Pages()->isTabVisible(w.Pages()->indexOf(page));
}

// Gives folder an add-on file (so that no message tells of one made) and
// the copy a failed save kept of options that are the defaults but for
// DieRoll 3; the copy's name.
QString KeepOptionsCopy(const TestProgramFolder& folder) {
  EXPECT_TRUE(QDir().mkpath(folder.file("AddOn")));
  QFile(folder.file("AddOn/Addon.add")).open(QIODevice::WriteOnly);
  TConfigRecord options;
  SetDefaultConfig(options);
  options.DieRoll = 3;
  const QString kept = folder.file("VeskGen (kept).cfg");
  QFile copy(kept);
  EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(reinterpret_cast<const char*>(&options), sizeof options);
  return kept;
}
}  // namespace

TEST(Startup, FirstRunWritesDefaultsAndTheAddonFileAndWelcomesOnce) {
  TestProgramFolder folder;
  {
    FakeUserInterface ui;
    Tveskgen w(ui);
    ASSERT_FALSE(w.StartupFailed());
    EXPECT_TRUE(w.State().FirstRun);
    EXPECT_EQ(QFile(folder.file("VeskGen.cfg")).size(), 833);
    EXPECT_TRUE(QFile::exists(folder.file("AddOn/Addon.add")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second,
              "No Addon file!\nGenerating new by the name of \"Addon.add\"");
    w.show();
    EXPECT_EQ(ui.dialogs, 1);  // the welcome window
    EXPECT_EQ(w.windowTitle(), "Vesk Generator " + QString::fromStdString(VersionText));
    EXPECT_EQ(w.Pages()->currentWidget(), Child(&w, "GenerationTab"));
    EXPECT_FALSE(TabShown(w, Child(&w, "CharacterTab")));
    EXPECT_FALSE(Child<QPushButton>(&w, "ClearLocksButton")->isEnabled());
  }
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  EXPECT_FALSE(w.State().FirstRun);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.dialogs, 0);
}

// Options a failed save kept beside an options file that is gone: the
// start says where they are and takes them, and welcomes nobody; the copy
// stays as it was.
TEST(Startup, OptionsAFailedSaveKeptAreTakenAndNamedWithoutAWelcome) {
  TestProgramFolder folder;
  TConfigRecord options;
  SetDefaultConfig(options);
  options.DieRoll = 3;
  options.AllowSexuality = 1;
  const QByteArray bytes(reinterpret_cast<const char*>(&options), sizeof options);
  const QString kept = folder.file("VeskGen (kept).cfg");
  QFile copy(kept);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(bytes);
  copy.close();
  auto contents = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    FakeUserInterface ui;
    Tveskgen w(ui);
    ASSERT_FALSE(w.StartupFailed());
    w.show();
    EXPECT_FALSE(w.State().FirstRun);
    EXPECT_EQ(ui.dialogs, 0);
    int naming = 0;
    for (const auto& [kind, text] : ui.messages) naming += text.contains("\"" + kept + "\"");
    EXPECT_EQ(naming, 1);
    EXPECT_EQ(Config.DieRoll, 3);
    EXPECT_EQ(Config.AllowSexuality, 1);
  }
  EXPECT_EQ(contents(kept), bytes);
  EXPECT_EQ(contents(folder.file("VeskGen.cfg")), bytes);
  // Taken once: the next start is an ordinary one.
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.dialogs, 0);
  EXPECT_EQ(Config.DieRoll, 3);
}

// Options a failed save kept whose check fails (a failing disk): the start
// names the copy with the system's reason, writes no options file and
// welcomes nobody, so that the next start names the copy again.
TEST(Startup, AKeptCopyThatCannotBeCheckedIsNamedAndNoOptionsFileIsWritten) {
  TestProgramFolder folder;
  const QString kept = KeepOptionsCopy(folder);
  const TStatFails failing(kept.toStdString());
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    FakeUserInterface ui;
    Tveskgen w(ui);
    ASSERT_FALSE(w.StartupFailed());
    w.show();
    EXPECT_FALSE(w.State().FirstRun);
    EXPECT_EQ(ui.dialogs, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString& said = ui.messages[0].second;
    EXPECT_TRUE(said.contains("\"" + kept + "\"")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(std::generic_category().message(EIO))))
        << said.toStdString();
    EXPECT_EQ(Config.DieRoll, 1);
    EXPECT_FALSE(QFile::exists(folder.file("VeskGen.cfg")));
  }
}

// After the boxes of a first start (the new add-on file, then the welcome),
// each answered by a key, the keyboard starts on Generate: Space generates.
TEST(Startup, TheFocusIsOnGenerateWhenTheWindowFirstShows) {
  TestProgramFolder folder;
  // The real boxes, each answered by a key once it is up.
  struct TRealBoxes : FakeUserInterface {
    QtUserInterface real;
    static void PressWhenUp(Qt::Key key) {
      QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QApplication::setActiveWindow(box);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
      });
    }
    void Message(MessageKind kind, const QString& text) override {
      FakeUserInterface::Message(kind, text);
      PressWhenUp(Qt::Key_Return);
      real.Message(kind, text);
    }
    int ExecDialog(QWidget* dialog) override {
      ++dialogs;
      PressWhenUp(Qt::Key_Space);
      return real.ExecDialog(dialog);
    }
  } ui;
  Tveskgen w(ui);
  w.show();
  ASSERT_EQ(ui.messages.size(), 1u);
  ASSERT_EQ(ui.dialogs, 1);
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* generate = Child<QPushButton>(&w, "Generate");
  EXPECT_EQ(QApplication::focusWidget(), generate);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(w.State().CharacterShown);
  EXPECT_EQ(w.Pages()->currentWidget(), Child(&w, "CharacterTab"));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(Startup, WrongSizeConfigurationIsReplacedWithAWarning) {
  for (int size : {832, 834}) {
    TestProgramFolder folder;
    QFile f(folder.file("VeskGen.cfg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, '\x02'));
    f.close();
    FakeUserInterface ui;
    Tveskgen w(ui);
    ASSERT_GE(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
    EXPECT_EQ(ui.messages[0].second, "Error in Config file!\nGenerating new!");
    EXPECT_EQ(QFile(folder.file("VeskGen.cfg")).size(), 833);
    EXPECT_FALSE(w.State().FirstRun);
  }
}

TEST(Startup, MissingNamesFileEndsTheProgramWithItsMessage) {
  TestProgramFolder folder(false);
  FakeUserInterface ui;
  Tveskgen w(ui);
  EXPECT_TRUE(w.StartupFailed());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().second,
            "Datafile \"" + folder.file("Names.dat") + "\" not present!");
}

TEST(Startup, CommandLineFileIsOpenedWhenShown) {
  TestProgramFolder folder;
  TCharacterRecord rec{};
  ClearCharacter(rec);
  rec.Name.set("Arnulf");
  rec.PlayerName.set("Kim");
  SaveCharacterFile(folder.file("arnulf.vesk").toStdString(), rec);
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.SetCommandLineFile(folder.file("arnulf.vesk"));
  w.show();
  EXPECT_TRUE(w.State().FileOpened);
  EXPECT_EQ(w.Pages()->currentWidget(), Child(&w, "CharacterTab"));
  EXPECT_EQ(CurrentCharacter.Name.str(), "Arnulf");
  EXPECT_EQ(Child<QLineEdit>(&w, "PlayerNameEdit")->text(), "Kim");
  EXPECT_EQ(w.State().CurrentFileName, "arnulf.vesk");
}

// The file named on the command line comes as the system's bytes. A name
// in UTF-8 opens; one whose bytes are not UTF-8 cannot be kept as the
// window's text (its pictures, saves and the print log go by that text), so
// it is not opened, and a message names it and says why.
TEST(Startup, ACommandLineFileWhoseNameIsNotUtf8IsNamedInAMessage) {
  TestProgramFolder folder;
  TCharacterRecord rec{};
  ClearCharacter(rec);
  rec.Name.set("Arnulf");
  const std::string at = CorePath(folder.file(""));
  const std::string utf8 = at + "Caf\xC3\xA9.vesk", latin1 = at + "Caf\xE9.vesk";
  SaveCharacterFile(utf8, rec);
  SaveCharacterFile(latin1, rec);
  {
    FakeUserInterface ui;
    Tveskgen w(ui);
    ui.messages.clear();  // the add-on file of a first run
    w.SetCommandLineFile(utf8);
    w.show();
    EXPECT_TRUE(w.State().FileOpened);
    EXPECT_EQ(w.State().CurrentFileName, QString::fromUtf8("Caf\xC3\xA9.vesk"));
    for (const auto& message : ui.messages) ADD_FAILURE() << message.second.toStdString();
  }
  CurrentCharacter.Name.set("Other");
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.SetCommandLineFile(latin1);
  w.show();
  EXPECT_FALSE(w.State().FileOpened);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Other");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].second,
            "Cannot open \"" + folder.file(QString::fromUtf8("Caf\xC3\xA9.vesk")) +
                "\":\nthe name of the file, or of a folder it is in, is not UTF-8 text, which the "
                "program needs for the names of files.\nRename it and open the file again.");
  std::filesystem::remove(latin1);  // a name the folder's own removal cannot give
}

TEST(Startup, DropOpensTheFirstCharacterFileOnly) {
  TestProgramFolder folder;
  TCharacterRecord a{}, b{};
  ClearCharacter(a);
  ClearCharacter(b);
  a.Name.set("First");
  b.Name.set("Second");
  SaveCharacterFile(folder.file("a.vesk").toStdString(), a);
  SaveCharacterFile(folder.file("b.vesk").toStdString(), b);
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  ui.messages.clear();
  w.FileIsDropped({folder.file("a.vesk"), folder.file("b.vesk"), folder.file("b.vesk")});
  EXPECT_EQ(CurrentCharacter.Name.str(), "First");
  EXPECT_TRUE(ui.messages.empty());

  QFile::copy(folder.file("b.vesk"), folder.file("B.VESK"));
  w.FileIsDropped({folder.file("B.VESK")});  // the same test as the command line
  EXPECT_EQ(CurrentCharacter.Name.str(), "Second");

  w.FileIsDropped({folder.file("VeskGen.cfg")});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "Not a Character file!");
  EXPECT_EQ(CurrentCharacter.Name.str(), "Second");

  // Refused while a long operation runs.
  w.State().LongOperationRunning = true;
  w.FileIsDropped({folder.file("a.vesk")});
  EXPECT_EQ(CurrentCharacter.Name.str(), "Second");
}

// The options file linked to a FIFO (a common way to keep a program from
// writing its settings): start-up goes on with the defaults, says why the
// file is not written, and the FIFO stays.
TEST(Startup, AnOptionsFileLinkedToAFifoIsNeverReplaced) {
  TestProgramFolder folder;
  const QByteArray fifo = QFile::encodeName(folder.file("settings.fifo"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("settings.fifo", folder.file("VeskGen.cfg")));
  FakeUserInterface ui;
  Tveskgen w(ui);
  EXPECT_FALSE(w.StartupFailed());
  bool told = false;
  for (const auto& message : ui.messages)
    told = told || message.second.contains(folder.file("VeskGen.cfg"));
  EXPECT_TRUE(told);
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(QFileInfo(folder.file("VeskGen.cfg")).isSymLink());
  EXPECT_EQ(Config.DieRoll, 1);  // the defaults
}

TEST(Startup, AnAddonFileThatExistsIsNeverReplaced) {
  TestProgramFolder folder;
  QDir().mkpath(folder.file("AddOn/Addon.add/inside"));  // exists, cannot be read as a file
  FakeUserInterface ui;
  Tveskgen w(ui);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(QDir(folder.file("AddOn/Addon.add/inside")).exists());
}

namespace {
// The options file of the folder: the defaults but for the add-on name.
void WriteOptionsNaming(const TestProgramFolder& folder, const std::string& addonName) {
  TConfigRecord options;
  SetDefaultConfig(options);
  options.AddonName.set(addonName);
  QFile f(folder.file("VeskGen.cfg"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(&options), sizeof options);
}
}  // namespace

// A stored add-on name that names no file of the add-on folder, or holds a
// control character (what earlier builds stored for names the options
// cannot hold: "?" for "Ω", the five unassigned bytes), is named at
// the start with what to do; no file is made under it, and the default add-on
// file is used meanwhile. Done as the message says, the next start is quiet.
TEST(Startup, AStoredAddonNameThatNamesNoFileMakesNoFile) {
  const struct {
    const char* stored;
    const char* named;  // how the message names it
  } cases[] = {{"?mega.add", "\"?mega.add\""},
               {"Other.add", "\"Other.add\""},
               {"\x81mega.add", "U+0081"},
               {"Om\x9D" "ega.add", "U+009D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    TestProgramFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file("AddOn")));
    QFile addon(folder.file("AddOn/Addon.add"));
    ASSERT_TRUE(addon.open(QIODevice::WriteOnly));
    addon.write("1|12|3|Mine|{DEX}||||\r\n");
    addon.close();
    WriteOptionsNaming(folder, c.stored);
    const QStringList files = QDir(folder.file("AddOn")).entryList(QDir::Files, QDir::Name);
    {
      FakeUserInterface ui;
      Tveskgen w(ui);
      ASSERT_FALSE(w.StartupFailed());
      w.show();
      ASSERT_EQ(ui.messages.size(), 1u);
      const QString& said = ui.messages[0].second;
      EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
      EXPECT_TRUE(said.contains(c.named)) << said.toStdString();
      EXPECT_TRUE(said.contains("choose it on the Options tab and press \"Save\""))
          << said.toStdString();
      EXPECT_EQ(QDir(folder.file("AddOn")).entryList(QDir::Files, QDir::Name), files);
      EXPECT_EQ(Config.AddonName.str(), "Addon.add");
      EXPECT_EQ(Child<QComboBox>(&w, "ComboBox94")->currentText(), "Addon.add");
      w.Pages()->setCurrentWidget(Child(&w, "OptionTab"));
      EXPECT_EQ(Child<QComboBox>(&w, "AddonNameEdit")->currentText(), "Addon.add");
      Child<QPushButton>(&w, "SaveOptionButton")->click();
    }
    FakeUserInterface ui;
    Tveskgen w(ui);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
    EXPECT_EQ(Config.AddonName.str(), "Addon.add");
    EXPECT_EQ(QDir(folder.file("AddOn")).entryList(QDir::Files, QDir::Name), files);
  }
}

// The warning about the kept copy a start took says how to start from the
// default options instead (the copy comes back whenever the options file
// is gone); done as it says, the next start has the defaults and is quiet.
TEST(Startup, TheWayToTheDefaultsThatTheKeptCopyWarningGivesWorks) {
  TestProgramFolder folder;
  KeepOptionsCopy(folder);
  {
    FakeUserInterface ui;
    Tveskgen w(ui);
    w.show();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].second.contains(
        "To start from the default options instead, press \"Reset\" and then \"Save\" on the "
        "Options tab"))
        << ui.messages[0].second.toStdString();
    EXPECT_EQ(Config.DieRoll, 3);
    w.Pages()->setCurrentWidget(Child(&w, "OptionTab"));
    Child<QPushButton>(&w, "ResetOptionButton")->click();
    Child<QPushButton>(&w, "SaveOptionButton")->click();
  }
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  EXPECT_EQ(Config.DieRoll, 1);
}

TEST(Startup, TheWindowHoldsItsTwoDragCursors) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  const QImage open = w.State().DragCursor22().pixmap().toImage();
  const QImage closed = w.State().DragCursor23().pixmap().toImage();
  ASSERT_FALSE(open.isNull());
  ASSERT_FALSE(closed.isNull());
  EXPECT_NE(open, closed);
  EXPECT_EQ(w.State().DragCursor22().hotSpot(), QPoint(16, 16));
  if (qEnvironmentVariableIsSet("VESK_CURSOR_PNG")) {
    open.scaled(128, 128).save(qEnvironmentVariable("VESK_CURSOR_PNG") + "/open.png");
    closed.scaled(128, 128).save(qEnvironmentVariable("VESK_CURSOR_PNG") + "/closed.png");
  }
}

TEST(Startup, AtTheSmallestSizeEveryTabOfACharacterCanBeClicked) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  w.resize(w.minimumSize());
  QCoreApplication::processEvents();
  // Framed, the smallest window is that of an 800 x 600 screen.
  EXPECT_EQ(w.frameGeometry().size(), QSize(800, 600));
  // A character with spells and incantations shows every tab but Resource.
  w.GenerateClick();
  for (int n = 1; n <= 3; ++n) CurrentCharacter.Spell(n) = {30, 60, 3, 1, 0};
  CurrentCharacter.Incantation(4) = {20, 40, 1, 1, 0};
  w.RefreshCharacterDisplay();
  QCoreApplication::processEvents();
  PageControl* pages = w.Pages();
  MultiRowTabBar* bar = pages->tabBar();
  ui.choice = 1;  // leaving the Modify tab: No, the edits are dropped
  int visible = 0;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    ++visible;
    const QRect r = bar->TabRect(i);
    ASSERT_TRUE(QRect(QPoint(0, 0), bar->size()).contains(r)) << i;
    ASSERT_TRUE(w.rect().contains(QRect(bar->mapTo(&w, r.topLeft()), r.size()))) << i;
    QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(pages->currentIndex(), i);
  }
  EXPECT_EQ(visible, 15);
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Child(&w, "ResourceTab"))));
}

// Only what the first view and the command bar need is built at start-up;
// every other page is built when first shown, filled as it would have been.
TEST(Startup, PagesAreBuiltWhenFirstShownAndFilledAsAtStartUp) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  ui.messages.clear();  // a fresh folder's first-run notice
  for (const char* tab : {"CharacterTab", "SkillsTab", "SpellsTab", "WeaponTab", "ModifyTab",
                          "OptionTab", "AboutTab", "SearchTab", "PrintTab", "PreviewTab",
                          "ArmourTab"})
    EXPECT_FALSE(Child<TTabPage>(&w, tab)->IsBuilt()) << tab;
  for (const char* tab : {"GenerationTab", "BackgroundTab"})
    EXPECT_TRUE(Child<TTabPage>(&w, tab)->IsBuilt()) << tab;

  w.Pages()->setCurrentWidget(Child(&w, "OptionTab"));
  const char* die[] = {"Die1", "Die2", "Die3"};
  ASSERT_GE(Config.DieRoll, 1);
  ASSERT_LE(Config.DieRoll, 3);
  EXPECT_TRUE(Child<QRadioButton>(&w, die[Config.DieRoll - 1])->isChecked());
  w.Pages()->setCurrentWidget(Child(&w, "AboutTab"));
  EXPECT_GT(Child<QListWidget>(&w, "AboutListBox")->count(), 0);
  w.Pages()->setCurrentWidget(Child(&w, "SearchTab"));
  EXPECT_GT(Child<QComboBox>(&w, "SearchRaceCombo")->count(), 0);

  w.GenerateClick();
  w.Pages()->setCurrentWidget(Child(&w, "ModifyTab"));
  auto* race = Child<QComboBox>(Child(&w, "ModifyTab"), "ComboBox1");
  EXPECT_EQ(race->count(), 8);
  EXPECT_EQ(race->currentIndex(), CurrentCharacter.Race - 1);
  EXPECT_TRUE(ui.messages.empty());
}

// The start picture is read beside the start-up and is there when the
// window shows; Randomize shows another at once; no pictures, no button.
TEST(Startup, TheStartPictureIsOneOfTheFolderAndShowsWithTheWindow) {
  TestProgramFolder folder;
  QDir().mkpath(folder.file("FrontPics"));
  QImage red(40, 30, QImage::Format_RGB32), blue(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  ASSERT_TRUE(SaveJpeg(red, folder.file("FrontPics/A.jpg"), 90));
  ASSERT_TRUE(blue.save(folder.file("FrontPics/B.png")));
  auto colourOf = [](const QImage& picture) {
    const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return c.red() > 200 && c.blue() < 60 ? 'r' : c.blue() > 200 && c.red() < 60 ? 'b' : '?';
  };
  for (int start = 0; start < 6; ++start) {
    FakeUserInterface ui;
    Tveskgen w(ui);
    w.show();
    GenerationPage* page = w.FindPage<GenerationPage>();
    EXPECT_NE(colourOf(page->StartPicture()), '?');
    EXPECT_TRUE(Child(&w, "RNDPicButton")->isVisibleTo(&w));
    page->RNDPicButtonClick();
    EXPECT_NE(colourOf(page->StartPicture()), '?');
  }
  QDir(folder.file("FrontPics")).removeRecursively();
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  EXPECT_FALSE(Child(&w, "RNDPicButton")->isVisibleTo(&w));
  EXPECT_TRUE(w.FindPage<GenerationPage>()->StartPicture().isNull());
}

// The form pictures come from the program's resources, as drawn.
TEST(Startup, FormPicturesAreTheDrawnPicturesKeptAsResources) {
  for (TFormPicture picture :
       {TFormPicture::Splash, TFormPicture::Welcome, TFormPicture::PublisherLogo}) {
    FormPicture(picture);  // registers the resources
    ASSERT_TRUE(QFile::exists(FormPictureResource(picture)));
    const QImage kept = FormPicture(picture).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = DrawFormPicture(picture).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept.size(), drawn.size());
    double difference = 0;
    for (int y = 0; y < kept.height(); ++y)
      for (int x = 0; x < kept.width(); ++x) {
        const QRgb a = kept.pixel(x, y), b = drawn.pixel(x, y);
        difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b));
      }
    EXPECT_LT(difference / (3.0 * kept.width() * kept.height()), 8.0);
  }
}

TEST(Startup, TheWelcomeWindowIsCentredWithoutBorderIcons) {
  TWelcome welcome;
  const Qt::WindowFlags flags = welcome.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  // No frame of the window manager, whose buttons no hint removes; the
  // window shows its caption itself, also a caption set later.
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_EQ(Child<QLabel>(&welcome, "Caption")->text(),
            "Welcome to VeskMaster Character Generator");
  welcome.setWindowTitle("If you care, please donate");
  EXPECT_EQ(Child<QLabel>(&welcome, "Caption")->text(), "If you care, please donate");
  welcome.show();
  const QPoint screenCentre = welcome.screen()->availableGeometry().center();
  EXPECT_LE((welcome.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(Startup, TheFirstFileDialogsOpenInTheConfiguredFoldersWhichExistThen) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  w.GenerateClick();
  const QString single = folder.file("Characters/Single/");
  ASSERT_FALSE(QDir(single).exists());
  w.SaveCharacterDialog();  // cancelled
  EXPECT_TRUE(QDir(single).exists());
  EXPECT_TRUE(QDir(folder.file("Characters/Multi/")).exists());
  EXPECT_TRUE(ui.suggestedSave.startsWith(single)) << ui.suggestedSave.toStdString();
  QDir(single).removeRecursively();
  w.LoadCharacterDialog();  // cancelled
  EXPECT_TRUE(QDir(single).exists());
  EXPECT_EQ(ui.openFolder, single);
}

// What the stored options decide for the whole window holds from the first
// showing, though the Options tab is never shown (nor built).
TEST(Startup, StoredOptionsHoldWithoutTheOptionsTab) {
  for (const uint8_t bottom : {0, 1}) {
    TestProgramFolder folder;
    TConfigRecord stored;
    SetDefaultConfig(stored);
    stored.ButtonBar = bottom;
    stored.SavePath.set(ToCore(folder.path + "Single"));
    stored.MultiPath.set(ToCore(folder.path + "Multi"));
    SaveConfig(folder.file("VeskGen.cfg").toStdString(), stored);
    FakeUserInterface ui;
    Tveskgen w(ui);
    w.resize(800, 600);
    w.show();
    QCoreApplication::processEvents();
    const int bar = Child(&w, "Panel1")->y();
    const int pages = Child(&w, "PageControl1")->y();
    if (bottom)
      EXPECT_GT(bar, pages);
    else
      EXPECT_LT(bar, pages);
    EXPECT_EQ(Config.SavePath.str(), ToCore(folder.path + "Single/"));
    EXPECT_EQ(Config.MultiPath.str(), ToCore(folder.path + "Multi/"));
    // The first file dialog opens inside the stored folder.
    w.LoadCharacterDialog();
    EXPECT_EQ(ui.openFolder, folder.path + "Single/");
    EXPECT_FALSE(Child<TTabPage>(&w, "OptionTab")->IsBuilt());
  }
}

// A fresh program folder shows the add-on notice and the welcome window;
// started for a measurement, the program closes them and quits by itself.
TEST(Startup, QuitAfterShowEndsOnAFreshProgramFolder) {
  const QString program = QCoreApplication::applicationDirPath() + "/Veskgen";
  if (!QFile::exists(program)) GTEST_SKIP() << "no program beside the tests";
  TestProgramFolder folder;
  ASSERT_TRUE(QFile::copy(program, folder.file("Veskgen")));
  QFile::setPermissions(folder.file("Veskgen"), QFile::permissions(program));
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VESKGEN_QUIT_AFTER_SHOW", "1");
  env.remove("VESKGEN_GRAB_DIR");
  run.setProcessEnvironment(env);
  run.start(folder.file("Veskgen"), {});
  ASSERT_TRUE(run.waitForStarted(10000));
  const bool ended = run.waitForFinished(30000);
  if (!ended) {
    run.kill();
    run.waitForFinished(5000);
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0);
  EXPECT_EQ(QFile(folder.file("VeskGen.cfg")).size(), 833);
  EXPECT_TRUE(QFile::exists(folder.file("AddOn/Addon.add")));
}

namespace {
// A page whose first building fails half-way.
class FailingPage : public TTabPage {
 public:
  FailingPage(TPageContext& context, QWidget* parent)
      : TTabPage(context, "FailingTab", "Failing", TPageShown::Always, parent) {}
  void Build() override {
    new QLabel("first", this);
    if (builds++ == 0) throw std::runtime_error("out of memory");
  }
  void Ready() override { ++readies; }
  int builds = 0, readies = 0;
};
}  // namespace

// A page whose building fails is shown as an error, stays unbuilt and
// empty, and is built afresh when next needed.
TEST(Startup, APageWhoseBuildingFailsIsBuiltAgainWhenNextNeeded) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  ui.messages.clear();
  auto* page = new FailingPage(w, &w);
  EXPECT_EQ(w.FindPage<FailingPage>(), page);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].second, "out of memory");
  EXPECT_FALSE(page->IsBuilt());
  EXPECT_EQ(page->readies, 0);
  EXPECT_TRUE(page->findChildren<QLabel*>().isEmpty());
  w.FindPage<FailingPage>();
  EXPECT_TRUE(page->IsBuilt());
  EXPECT_EQ(page->readies, 1);
  EXPECT_EQ(page->findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// A start picture whose reading threw is an error shown, not the end of
// the program, on the first showing and on Randomize.
TEST(Startup, AStartPictureThatFailedToReadIsAnErrorShown) {
  TestProgramFolder folder;
  ASSERT_TRUE(folder.AddStartPicture());
  FakeUserInterface ui;
  Tveskgen w(ui);
  auto* page = w.FindPage<GenerationPage>();
  const auto failing = []() -> QImage { throw std::bad_alloc(); };
  page->ReadStartPicture(failing);
  ui.messages.clear();
  w.show();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_TRUE(w.isVisible());

  page->ReadStartPicture(failing);
  page->RNDPicButtonClick();
  EXPECT_EQ(ui.messages.size(), 2u);
  // The button still works once the failed reading is out of the way.
  page->RNDPicButtonClick();
  EXPECT_EQ(ui.messages.size(), 2u);
  const QImage shown = page->StartPicture();
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(shown.pixelColor(20, 15).red(), 200);
}
