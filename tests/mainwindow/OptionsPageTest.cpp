// The Options tab: every option from the record to the controls and back,
// through the file; Reset, the class limits, the add-on files and the
// editor started with the add-on file as its one argument.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/QtMessageSink.h"
#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/Config.h"
#include "mainwindow/about/AboutPage.h"
#include "mainwindow/about/AboutRows.h"
#include "mainwindow/options/OptionRules.h"
#include "mainwindow/options/OptionsPage.h"
#include "mainwindow/Tveskgen.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "platform/HotTracking.h"
#include "platform/PageControl.h"
#include "platform/SystemQueue.h"
#include "model/CharacterRecord.h"

namespace {
struct Options : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  OptionsPage* page = nullptr;
  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->show();
    page = w->FindPage<OptionsPage>();
    ui.messages.clear();
  }
  QString CfgFile() const { return folder.file("VeskGen.cfg"); }

  // A stand-in editor beside the program: it counts its runs and ends when
  // the test lets it (WhileTheEditorRuns; or after 10 s).
  void StandInEditor() {
    QFile editor(folder.file("Ruleforge"));
    ASSERT_TRUE(editor.open(QIODevice::WriteOnly));
    editor.write(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "echo run >> \"$here/runs\"\n"
        "i=0\n"
        "while [ ! -e \"$here/go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i + 1)); done\n");
    editor.close();
    editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  qsizetype EditorRuns() const {
    QFile f(folder.file("runs"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
  }
  // While the editor started next runs, input is queued as the system gives
  // it; the editor ends once the window has taken it (at the latest after
  // 2 s, for a window that keeps it).
  void WhileTheEditorRuns(std::function<void()> input) {
    QFile::remove(folder.file("go"));
    taken_ = QDeadlineTimer(2000);
    QTimer::singleShot(0, [this, input = std::move(input)] {
      input();
      endWhenTaken_();
    });
  }

 private:
  QDeadlineTimer taken_;
  std::function<void()> endWhenTaken_ = [this] {
    if (system_queue::Waiting() > 0 && !taken_.hasExpired()) {
      QTimer::singleShot(5, endWhenTaken_);
      return;
    }
    QFile(folder.file("go")).open(QIODevice::WriteOnly);
  };
};

// Every field changed away from its default.
TConfigRecord Changed(const std::string& programFolder) {
  TConfigRecord c;
  SetDefaultConfig(c);
  c.DieRoll = 3;
  c.AuraThreshold = 7;
  for (uint8_t TConfigRecord::*flag :
       {&TConfigRecord::NPCPsionics, &TConfigRecord::SecondEdPsionics, &TConfigRecord::ExtendedOcc,
        &TConfigRecord::optAlcoholism, &TConfigRecord::optDeformedpart,
        &TConfigRecord::optDrugaddiction, &TConfigRecord::optGeneticthrowback,
        &TConfigRecord::optHemophilia, &TConfigRecord::optLycanthropy,
        &TConfigRecord::optOrgandefect, &TConfigRecord::IncEstrangement,
        &TConfigRecord::AllowSexuality, &TConfigRecord::FemaleMilitia,
        &TConfigRecord::AdjustBestFit, &TConfigRecord::RandomizeBestFit,
        &TConfigRecord::EyeOfKemdal, &TConfigRecord::GateOfKemdal, &TConfigRecord::ConvocationSB,
        &TConfigRecord::BasicSkills, &TConfigRecord::RandomWeaponQuality,
        &TConfigRecord::RandomArmourQuality, &TConfigRecord::SaveCatalogStructure,
        &TConfigRecord::PrintCoverSingle})
    c.*flag = c.*flag ? 0 : 1;
  c.PlayerLow = 2;
  c.PlayerHigh = 5;
  c.ParentLow = 3;
  c.ParentHigh = 4;
  c.Militia = 1;
  c.SpellLevel = 3;
  c.SavePath.set(programFolder + "mine/single/");
  c.MultiPath.set(programFolder + "mine/multi/");
  c.ButtonBar = 0;
  c.ScrollSpeed = 4;
  c.PictureFont.set("Serif");
  return c;
}
}  // namespace

TEST_F(Options, EveryOptionRoundTripsThroughTheControlsAndTheFile) {
  const TConfigRecord wanted = Changed(ToCore(folder.path));
  Config = wanted;
  page->PlaceOptions();
  SetDefaultConfig(Config);
  Child<QPushButton>(w.get(), "SaveOptionButton")->click();  // controls -> record -> file
  EXPECT_EQ(QFile(CfgFile()).size(), 833);
  SetDefaultConfig(Config);
  page->PlaceOptions();
  Child<QPushButton>(w.get(), "LoadOptionButton")->click();  // file -> record -> controls
  EXPECT_EQ(0, std::memcmp(&Config, &wanted, offsetof(TConfigRecord, SavePath)));
  EXPECT_EQ(Config.SavePath.str(), wanted.SavePath.str());
  EXPECT_EQ(Config.MultiPath.str(), wanted.MultiPath.str());
  EXPECT_EQ(Config.PictureFont.str(), "Serif");
  EXPECT_EQ(Config.ScrollSpeed, 4);
  EXPECT_EQ(Config.ButtonBar, 0);
  EXPECT_EQ(Config.AddonName.str(), "Addon.add");
  // The command bar follows the option to the top of the window.
  w->centralWidget()->layout()->activate();
  EXPECT_LT(Child(w.get(), "Panel1")->y(), w->Pages()->y());
  // Applying what is shown changes nothing.
  const TConfigRecord before = Config;
  Child<QPushButton>(w.get(), "DoneOptionButton")->click();
  EXPECT_EQ(0, std::memcmp(&Config, &before, sizeof before));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Options, ResetPutsTheDefaultsInTheControlsWithoutWritingTheFile) {
  Config = Changed(ToCore(folder.path));
  page->PlaceOptions();
  const QByteArray file = [&] {
    QFile f(CfgFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  Child<QPushButton>(w.get(), "ResetOptionButton")->click();
  TConfigRecord defaults;
  SetDefaultConfig(defaults);
  EXPECT_EQ(Child<QComboBox>(w.get(), "SpellLevel")->currentText(), "7");
  EXPECT_EQ(Child<QComboBox>(w.get(), "AuraThreshold")->currentIndex(), 12);
  EXPECT_TRUE(Child<QRadioButton>(w.get(), "Die1")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(w.get(), "MilitiaP")->isChecked());
  EXPECT_EQ(Child<QComboBox>(w.get(), "ScrollSpeed")->currentText(), "1x");
  QFile f(CfgFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), file);
}

// The wheel turned over a closed list on the way down the page leaves the
// option alone: "Player Lowest Class" stays as it was.
TEST_F(Options, TheWheelOverAListNotClickedIntoChangesNothing) {
  w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
  auto* low = Child<QComboBox>(w.get(), "PlayerLow");
  const int index = low->currentIndex();
  const uint8_t stored = Config.PlayerLow;
  for (int turn = 0; turn < 4; ++turn) {
    const QPointF at(5, 5);
    QWheelEvent wheel(at, low->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(low, &wheel);
  }
  EXPECT_EQ(low->currentIndex(), index);
  EXPECT_EQ(Config.PlayerLow, stored);
  EXPECT_EQ(low->focusPolicy(), Qt::StrongFocus);
}

TEST_F(Options, ClassLimitsNeverCross) {
  auto* low = Child<QComboBox>(w.get(), "PlayerLow");
  auto* high = Child<QComboBox>(w.get(), "PlayerHigh");
  high->setCurrentIndex(2);
  low->setCurrentIndex(5);
  page->PlayerLowChange();  // lowest above the highest: back to the highest
  EXPECT_EQ(low->currentIndex(), 2);
  low->setCurrentIndex(1);
  high->setCurrentIndex(0);
  page->PlayerHighChange();  // highest below the lowest: back to the lowest
  EXPECT_EQ(high->currentIndex(), 1);
  high->setCurrentIndex(1);
  page->PlayerHighChange();  // equal is allowed
  EXPECT_EQ(high->currentIndex(), 1);
}

TEST_F(Options, FolderAndAddonNamesAsStored) {
  EXPECT_EQ(StoredFolder(""), "/");
  EXPECT_EQ(StoredFolder("/a/b"), "/a/b/");
  EXPECT_EQ(StoredFolder("/a/b/"), "/a/b/");
  EXPECT_EQ(StoredFolder(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(StoredAddonName("foo"), "foo.add");
  EXPECT_EQ(StoredAddonName("FOO.ADD"), "FOO.ADD");
  EXPECT_EQ(StoredAddonName("a.add.txt"), "a.add.txt.add");

  // Leaving a folder edit applies it with its slash.
  auto* edit = Child<QLineEdit>(w.get(), "SavePathEdit");
  edit->setText(folder.path + "elsewhere");
  page->SavePathEditExit();
  EXPECT_EQ(FromCore(Config.SavePath.str()), folder.path + "elsewhere/");
  EXPECT_EQ(edit->text(), folder.path + "elsewhere/");
}

TEST_F(Options, WithTheConfiguredAddonMissingApplyKeepsItsName) {
  Config.AddonName.set("Gone.add");
  page->PlaceOptions();
  EXPECT_EQ(Child<QComboBox>(w.get(), "AddonNameEdit")->currentIndex(), -1);
  page->DoneOptionButtonClick();
  EXPECT_EQ(Config.AddonName.str(), "Gone.add");
}

TEST_F(Options, AddonFilesAreCreatedChosenAndEdited) {
  const QString addon = folder.file("AddOn/");
  ui.saveFile = addon + "Mine";
  page->ActiveButton1Click();  // ".add" appended, the template written
  ASSERT_TRUE(QFile::exists(addon + "Mine.add"));
  auto* list = Child<QComboBox>(w.get(), "AddonNameEdit");
  EXPECT_EQ(list->findText("Mine.add") >= 0, true);
  EXPECT_EQ(list->currentText(), "Addon.add");  // the new file is not selected
  // An existing name is overwritten only on Yes.
  QFile::resize(addon + "Mine.add", 3);
  ui.saveFile = addon + "Mine.add";
  ui.answer = false;
  page->ActiveButton1Click();
  EXPECT_EQ(QFile(addon + "Mine.add").size(), 3);
  EXPECT_EQ(ui.questions.last(), "Overwrite file?");

  // Choosing a file reads its rows and the Generation tab follows.
  QFile::remove(addon + "Mine.add");
  QFile::copy(addon + "Addon.add", addon + "Mine.ADD");
  page->FillAddonList();
  list->setCurrentIndex(list->findText("Mine.ADD"));
  page->AddonNameEditChange();
  EXPECT_EQ(Config.AddonName.str(), "Mine.ADD");
  EXPECT_EQ(Child<QComboBox>(w.get(), "ComboBox94")->currentText(), "Mine.ADD");
  page->DoneOptionButtonClick();
  EXPECT_EQ(Config.AddonName.str(), "Mine.ADD");  // kept as typed

  // The editor beside the program, the file as its one argument.
  page->ActiveButton2Click();
  ASSERT_EQ(ui.runs.size(), 1u);
  EXPECT_EQ(ui.runs[0].first, folder.file("Ruleforge"));
  EXPECT_EQ(ui.runs[0].second, QStringList{addon + "Mine.ADD"});
}

// Without a program for links and files, the About tab's links, both
// Donate buttons and "Edit Selected Addon in Notepad" say so, naming the
// address or the file.
TEST_F(Options, ALinkOrFileNoProgramOpensIsNamedInAMessage) {
  auto* about = w->FindPage<AboutPage>();
  const std::vector<std::function<void()>> links = {
      [&] { about->OstwainLabelClick(); }, [&] { about->Image2Click(); },
      [&] { about->ActiveLabel1Click(); }, [&] { about->Image5Click(); },
      [&] { about->ActiveLabel2Click(); }, [&] { about->Image10Click(); },
      [&] { about->BitBtn2Click(); },      [&] { w->BitBtn1Click(); }};
  ui.desktopOpens = false;
  for (const auto& click : links) {
    ui.messages.clear();
    ui.urls.clear();
    click();
    ASSERT_EQ(ui.urls.size(), 1);
    EXPECT_TRUE(ui.urls[0].startsWith("http")) << ui.urls[0].toStdString();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
    EXPECT_EQ(ui.messages[0].second, "No program could open the address\n" + ui.urls[0]);
  }
  const QString file = folder.file("AddOn/My #1 rules.add");
  QFile::copy(folder.file("AddOn/Addon.add"), file);
  page->FillAddonList();
  auto* list = Child<QComboBox>(w.get(), "AddonNameEdit");
  list->setCurrentIndex(list->findText("My #1 rules.add"));
  ui.messages.clear();
  page->ActiveButton8Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "No program could open the file\n\"" + file + "\"");
  // When a program takes it, nothing is said.
  ui.desktopOpens = true;
  ui.messages.clear();
  page->ActiveButton8Click();
  about->Image2Click();
  EXPECT_TRUE(ui.messages.empty());
}

TEST(RunAndWait, TheProgramGetsItsArgumentsAsTheyAreAndAFailedStartIsMinusOne) {
  QTemporaryDir dir;
  const QString script = dir.filePath("record");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
      "exit 7\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QtUserInterface ui;
  const QString odd = dir.path() + "/My \"Rules\" $HOME; rm -rf x.add";
  EXPECT_EQ(ui.RunAndWait(script, {odd}), 7);
  QFile args(dir.filePath("args"));
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(args.readAll()), odd + "\n");
  EXPECT_EQ(ui.RunAndWait(dir.filePath("missing"), {}), -1);
}

TEST(RunAndWait, TheFocusComesBackToTheControlThatHadIt) {
  // The window takes no input while the program runs; afterwards the
  // keyboard is where it was (Return on "Edit in Ruleforge" again).
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QPushButton("First", &window);
  auto* second = new QPushButton("Second", &window);
  layout->addWidget(first);
  layout->addWidget(second);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  second->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second);
  QtUserInterface ui(&window);
  EXPECT_EQ(ui.RunAndWait("/bin/true", {}), 0);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), second);
}

// What the user does to the window while the editor runs (a click on
// Generate, Space on the focused "Edit Selected Addon in Editor", Alt+G, the
// window's close button) is dropped, not done once the editor has ended: the
// character stays, the editor ran once and the window stays open. A key
// pressed when the window is back acts.
TEST_F(Options, WhatTheUserDoesToTheWaitingWindowIsDropped) {
  StandInEditor();
  const auto runCount = [&] { return EditorRuns(); };
  QtUserInterface programs(w.get());
  ui.programs = &programs;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  auto* edit = Child<QPushButton>(w.get(), "ActiveButton2");
  auto* generate = Child<QPushButton>(w.get(), "Generate");
  QWindow* window = w->windowHandle();
  const struct {
    const char* what;
    std::function<void()> input;
  } cases[] = {
      {"a click on Generate",
       [&] { system_queue::Click(window, generate->mapTo(w.get(), generate->rect().center())); }},
      {"Alt+G", [&] { system_queue::Key(window, Qt::Key_G, Qt::AltModifier, "g"); }},
      {"Space", [&] { system_queue::Key(window, Qt::Key_Space, Qt::NoModifier, " "); }},
      {"the close button", [&] { system_queue::Close(window); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w->GenerateClick();
    const TCharacterRecord before = CurrentCharacter;
    w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    const auto ran = runCount();
    // While the editor runs, the input arrives as the system gives it.
    WhileTheEditorRuns(c.input);
    edit->click();
    // What the window kept would act now; a shortcut holds its button down
    // for a moment before it clicks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !generate->isDown(); }, 1000));
    EXPECT_EQ(runCount(), ran + 1);
    EXPECT_EQ(0, std::memcmp(&CurrentCharacter, &before, sizeof before));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Back, the window takes the keys again.
    const int after = runCount();
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(runCount(), after + 1);
    w->show();
  }
}

// The mouse moved over the window while the editor runs: the buttons
// follow it, though nothing is done. Once the window is back a button is lit
// exactly when the mouse is over it: Generate, crossed, is not; Save, where
// the mouse came to rest, is.
TEST_F(Options, AButtonIsLitAfterTheWaitOnlyWhenTheMouseIsOverIt) {
  StandInEditor();
  QtUserInterface programs(w.get());
  ui.programs = &programs;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
  auto* edit = Child<QPushButton>(w.get(), "ActiveButton2");
  auto* generate = Child<ActiveButton>(w.get(), "Generate");
  auto* save = Child<ActiveButton>(w.get(), "SaveOptionButton");
  QWindow* window = w->windowHandle();
  const auto at = [&](const QWidget* c) { return c->mapTo(w.get(), c->rect().center()); };
  // Over no control that lights.
  QWidget* nothing = Child(w.get(), "OptionLabel");
  // The page's bottom row in view, where the mouse goes.
  for (QWidget* p = save; p; p = p->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(p)) scroll->ensureWidgetVisible(save);
  const QWidget* const places[] = {generate, nothing, save};
  for (const QWidget* place : places)
    ASSERT_EQ(w->childAt(at(place)), place) << place->objectName().toStdString();
  const auto lit = [](ActiveButton* b) {
    return b->palette().color(QPalette::Active, QPalette::ButtonText) == b->HotTrackColor();
  };
  const struct {
    const char* what;
    QWidget* from;
    QWidget* to;
  } cases[] = {
      {"Generate crossed", generate, nothing},
      {"come to rest on Save", nothing, save},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ran = EditorRuns();
    WhileTheEditorRuns([&] {
      system_queue::Enter(window, at(c.from));
      system_queue::Move(window, at(c.to));
    });
    edit->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(EditorRuns(), ran + 1);
    EXPECT_EQ(lit(generate), c.to == generate);
    EXPECT_EQ(lit(save), c.to == save);
    // The mouse leaves the window.
    system_queue::Leave(window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(lit(save));
  }
}

TEST(AboutRows, VersionRowsFlagsStringsAndTheRemark) {
  const uint8_t version[4] = {2, 1, 0, 3};
  const auto rows = AboutRows(version, kDebugBuild | kSpecialBuild,
                              {{"CompanyName", "Orvantis"}, {"ProductVersion", "2.1.0.3"}});
  const std::vector<std::string> expected = {"Major version: \t2",
                                             "Minor version: \t1",
                                             "Release: \t0",
                                             "Build: \t3",
                                             "Debug info included",
                                             "This is a special build",
                                             "Company Name: \tOrvantis",
                                             "Product Version: \t2.1.0.3"};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(ModifiedQuote(5711360),
            "That's what 45,690,880 bits can do given 4.81 years of evolution.");
}
