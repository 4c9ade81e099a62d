// The names the window gives files and folders: every dialog that names a
// file refuses a name with a control character; an add-on file or a folder
// whose name the options (and the character files) cannot hold is refused
// however it comes, chosen from a list, created, typed, pasted or browsed,
// with a message naming the character by its code, and nothing else is
// taken, written or made in its place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "FakeUserInterface.h"
#include "ModalBoxes.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/AddonFile.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/options/OptionsPage.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/ControlCharacterNames.h"
#include "platform/EditRules.h"
#include "platform/OneLineEntry.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"

namespace {
struct ChosenNames : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  QString single;

  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    single = folder.file("Single/");
    Config.SavePath.set(ToCore(single));
    Config.MultiPath.set(ToCore(folder.file("Multi/")));
    Config.SaveCatalogStructure = 0;
    w->resize(1000, 700);
    w->show();
    QApplication::setActiveWindow(w.get());
    w->GenerateClick();
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }

  OptionsPage* Options() { return w->FindPage<OptionsPage>(); }
  // The folder the options hold for a folder field.
  static std::string StoredFolder(const std::string& editName) {
    return (editName == "SavePathEdit" ? Config.SavePath : Config.MultiPath).str();
  }
  QString AddonFolder() const { return folder.file("AddOn/"); }
  // The one message given since the last look, and none after it.
  QString OneMessage() {
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), 1u);
    const QString text = ui.messages.empty() ? QString() : ui.messages.back().second;
    ui.messages.clear();
    return text;
  }
  // A user's choice in a drop-down list of the window.
  void Pick(const char* tab, const char* list, const QString& item) {
    w->Pages()->setCurrentWidget(Child(w.get(), tab));
    auto* combo = Child<QComboBox>(Child(w.get(), tab), list);
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << list;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  QString Chosen(const char* tab, const char* list) {
    return Child<QComboBox>(Child(w.get(), tab), list)->currentText();
  }
};

bool HasRowNamed(const char* name) {
  for (const addonrec& row : AddonRows)
    if (row.Col(4) == name) return true;
  return false;
}
}  // namespace

// "Ωmega.add", or "René.add" with its accent apart as file dialogs and
// other systems give it: the options would keep "?mega.add", read no rows
// and make a stray default file of that name at the next start.
TEST_F(ChosenNames, AnAddonFileTheOptionsCannotHoldIsRefusedWhereverChosen) {
  const struct {
    QString name;
    const char* code;
  } names[] = {{QString::fromUtf16(u"\u03A9mega.add"), "U+03A9"},
               {QString::fromUtf16(u"Rene\u0301.add"), "U+0301"}};
  // The configured file, with a row of its own to be kept.
  QFile configured(AddonFolder() + "Addon.add");
  ASSERT_TRUE(configured.open(QIODevice::WriteOnly | QIODevice::Truncate));
  configured.write("1|12|3|Kept|{DEX}||||\r\n");
  configured.close();
  ReadAddonFile(CorePath(AddonFolder() + "Addon.add"));
  ASSERT_TRUE(HasRowNamed("Kept"));

  for (const auto& n : names) {
    SCOPED_TRACE(n.code);
    // Made by Create New Addon File: refused, nothing written.
    ui.saveFile = AddonFolder() + n.name;
    Options()->ActiveButton1Click();
    const QString created = OneMessage();
    EXPECT_TRUE(created.contains(n.code)) << created.toStdString();
    EXPECT_FALSE(QFile::exists(AddonFolder() + n.name));

    // Made by another program: listed, and refused when chosen in each list.
    ASSERT_TRUE(QFile::copy(AddonFolder() + "Addon.add", AddonFolder() + n.name));
    QFile other(AddonFolder() + n.name);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    other.write("1|12|3|Foreign|{DEX}||||\r\n");
    other.close();
    Options()->FillAddonList();
    for (const auto& [tab, list] : {std::pair{"OptionTab", "AddonNameEdit"},
                                    std::pair{"GenerationTab", "ComboBox94"},
                                    std::pair{"ModifyTab", "ComboBox93"}}) {
      SCOPED_TRACE(list);
      Pick(tab, list, n.name);
      const QString message = OneMessage();
      EXPECT_TRUE(message.contains(n.code)) << message.toStdString();
      EXPECT_EQ(Chosen(tab, list), "Addon.add");
      EXPECT_EQ(Config.AddonName.str(), "Addon.add");
      if (list == std::string("ComboBox93")) {
        EXPECT_EQ(ModifyCopy.AddonFile.str(), "Addon.add");
      }
      EXPECT_TRUE(HasRowNamed("Kept"));
      EXPECT_FALSE(HasRowNamed("Foreign"));
    }
    w->GenerateClick();
    EXPECT_EQ(CurrentCharacter.AddonFile.str(), "Addon.add");
  }

  // Saved and started again: the configured file is there, nothing is made.
  Options()->SaveOptionButtonClick();
  const QStringList files = QDir(AddonFolder()).entryList(QDir::Files, QDir::Name);
  FakeUserInterface again;
  Tveskgen next(again);
  EXPECT_TRUE(again.messages.empty()) << again.messages[0].second.toStdString();
  EXPECT_EQ(QDir(AddonFolder()).entryList(QDir::Files, QDir::Name), files);
  EXPECT_EQ(Config.AddonName.str(), "Addon.add");
}

// The keys in each add-on list step over the names the options cannot hold
// ("Ωmega.add", "René.add" with its accent apart), shown greyed with the
// reason as their tip, and reach the good names past them, without a
// message: a refused name never traps the keys.
TEST_F(ChosenNames, TheKeysStepOverAnAddonNameTheOptionsCannotHold) {
  const QString apart = QString::fromUtf16(u"Rene\u0301.add");
  const QString whole = QString::fromUtf16(u"Ren\u00e9.add");
  const QString omega = QString::fromUtf16(u"\u03A9mega.add");
  for (const QString& name : {apart, whole, omega})
    ASSERT_TRUE(QFile::copy(AddonFolder() + "Addon.add", AddonFolder() + name));
  Options()->FillAddonList();
  for (const auto& [tab, list] : {std::pair{"OptionTab", "AddonNameEdit"},
                                  std::pair{"GenerationTab", "ComboBox94"},
                                  std::pair{"ModifyTab", "ComboBox93"}}) {
    SCOPED_TRACE(list);
    w->Pages()->setCurrentWidget(Child(w.get(), tab));
    auto* combo = Child<QComboBox>(Child(w.get(), tab), list);
    ASSERT_EQ(combo->count(), 4);
    for (const auto& [name, code] : {std::pair{apart, "U+0301"}, std::pair{omega, "U+03A9"}}) {
      const QModelIndex item = combo->model()->index(combo->findText(name), 0);
      EXPECT_FALSE(item.flags() & Qt::ItemIsEnabled);
      EXPECT_TRUE(item.data(Qt::ToolTipRole).toString().contains(code));
    }
    combo->setFocus();
    combo->setCurrentIndex(combo->findText("Addon.add"));
    const struct {
      const char* what;
      std::function<void()> press;
      QString chosen;
    } steps[] = {
        {"Down", [&] { QTest::keyClick(combo, Qt::Key_Down); }, whole},
        {"Down again", [&] { QTest::keyClick(combo, Qt::Key_Down); }, whole},
        {"Up", [&] { QTest::keyClick(combo, Qt::Key_Up); }, "Addon.add"},
        {"End", [&] { QTest::keyClick(combo, Qt::Key_End); }, whole},
        {"Home", [&] { QTest::keyClick(combo, Qt::Key_Home); }, "Addon.add"},
        {"R typed", [&] { QTest::keyClick(combo, Qt::Key_R); }, whole},
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.press();
      QCoreApplication::processEvents();
      EXPECT_EQ(combo->currentText().toStdString(), step.chosen.toStdString());
      EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().second.toStdString();
      ui.messages.clear();
    }
  }
  EXPECT_EQ(FromCore(Config.AddonName.str()), whole);
  EXPECT_EQ(FromCore(ModifyCopy.AddonFile.str()), whole);
}

// The character Save dialog and Create New Addon File alike.
TEST_F(ChosenNames, EveryDialogNamingAFileRefusesAControlCharacter) {
  QDir().mkpath(single);
  const struct {
    const char* dialog;
    QString folder;
    std::function<void()> open;
  } dialogs[] = {{"Save", single, [this] { w->SaveCharacterDialog(); }},
                 {"Create New Addon File", AddonFolder(), [this] { Options()->ActiveButton1Click(); }}};
  for (const auto& d : dialogs)
    for (const TControlName& c : ControlCharacterNames()) {
      SCOPED_TRACE(std::string(d.dialog) + ", " + c.What);
      ui.saveFile = d.folder + c.Name;
      ui.saveFilter = "Character Files (*.vesk)";
      d.open();
      const QString message = OneMessage();
      EXPECT_TRUE(message.contains(c.Code)) << message.toStdString();
      EXPECT_EQ(QDir(d.folder).entryList({"a*"}, QDir::AllEntries | QDir::Hidden | QDir::CaseSensitive), QStringList());
    }
}

// A folder whose name on disk has its accent apart ("e" and U+0301): its
// path is refused typed, pasted, dropped or browsed alike, never composed
// into the name of another folder that the Save dialog would then make.
TEST_F(ChosenNames, AFolderPathIsTakenAsItStandsOrRefusedTheSameWayHoweverItComes) {
  const QString parent = folder.file("Folders/");
  const QString rene = parent + QString::fromUtf16(u"Rene\u0301/");
  ASSERT_TRUE(QDir().mkpath(rene));
  const struct {
    QString sent;
    QString taken;
    const char* code;  // of the refusal, or none
  } texts[] = {
      {parent + QString::fromUtf16(u"J\u00fcrgen/\n"), parent + QString::fromUtf16(u"J\u00fcrgen/"),
       nullptr},
      {parent + "a\tb/", "", "U+0009"},
      {rene, "", "U+0301"},
  };
  w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
  for (const auto& [editName, field, browse] :
       {std::tuple{"SavePathEdit", "Single Char Path", "BrowseSaveButton"},
        std::tuple{"MultiPathEdit", "Multi Char Path", "BrowseMultiButton"}}) {
    SCOPED_TRACE(field);
    auto* edit = Child<QLineEdit>(w.get(), editName);
    const QString configured = edit->text();
    const std::string stored = (editName == std::string("SavePathEdit") ? Config.SavePath
                                                                        : Config.MultiPath)
                                   .str();
    for (const TTextArrival& way : EveryWayIn())
      for (const auto& t : texts) {
        SCOPED_TRACE(std::string(way.Name) + ": " + t.sent.toStdString());
        // Focused first: leaving the other folder field applies the options.
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        way.Send(edit, t.sent);
        EXPECT_EQ(edit->text(), t.taken);
        QCoreApplication::processEvents();
        if (!t.code) {
          EXPECT_TRUE(ui.messages.empty());
          continue;
        }
        const QString message = OneMessage();
        EXPECT_TRUE(message.contains(QString("\"") + field + "\"")) << message.toStdString();
        EXPECT_TRUE(message.contains(t.code)) << message.toStdString();
      }
    // Pasted over the configured folder: refused, and the folder stays.
    edit->setText(configured);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QApplication::clipboard()->setText(rene);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    const QString pasted = OneMessage();
    EXPECT_EQ(edit->text(), configured);
    // Browsed: the same refusal.
    ui.folder = rene;
    Child<QPushButton>(w.get(), browse)->click();
    EXPECT_EQ(OneMessage().section('\n', 0, 0), pasted.section('\n', 0, 0));
    EXPECT_EQ(edit->text(), configured);
    Child<QPushButton>(w.get(), "DoneOptionButton")->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ((editName == std::string("SavePathEdit") ? Config.SavePath : Config.MultiPath).str(),
              stored);
  }
  ui.saveFile.clear();  // the dialog is cancelled
  w->SaveCharacterDialog();
  EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QString::fromUtf16(u"Rene\u0301")});
}

// A folder typed letter by letter with a letter the field refuses (an
// accent as a key of its own, a Greek letter): the field keeps the other
// letters, a path the user did not give. Applied, saved or left, the folder
// stays as it was, and the Save dialog makes no folder of that path. Typed
// again without the letter (the letter before it erased and typed anew as
// one), the path is taken.
TEST_F(ChosenNames, AFolderTypedWithARefusedLetterIsNotTaken) {
  const QString parent = folder.file("Folders/");
  ASSERT_TRUE(QDir().mkpath(parent));
  const auto type = [](QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &key);
    }
  };
  const struct {
    QString typed;
    const char* code;
    std::function<void(OptionsPage*, QLineEdit*)> leave;
  } texts[] = {
      {QString::fromUtf16(u"Rene\u0301/"), "U+0301",
       [](OptionsPage*, QLineEdit* edit) { edit->clearFocus(); }},
      {QString::fromUtf16(u"\u03A9mega/"), "U+03A9",
       [](OptionsPage* options, QLineEdit*) { options->DoneOptionButtonClick(); }},
      {QString::fromUtf16(u"Rene\u0301/"), "U+0301",
       [](OptionsPage* options, QLineEdit*) { options->SaveOptionButtonClick(); }},
  };
  ui.saveFile.clear();  // the Save dialog is cancelled
  w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
  for (const char* editName : {"SavePathEdit", "MultiPathEdit"}) {
    SCOPED_TRACE(editName);
    auto* edit = Child<QLineEdit>(w.get(), editName);
    const auto stored = [&] { return StoredFolder(editName); };
    const std::string before = stored();
    const QString configured = edit->text();
    for (const auto& t : texts) {
      SCOPED_TRACE(t.code);
      edit->setFocus(Qt::MouseFocusReason);
      edit->selectAll();
      type(edit, parent + t.typed);
      EXPECT_TRUE(OneMessage().contains(t.code));
      t.leave(Options(), edit);
      EXPECT_EQ(stored(), before);
      EXPECT_EQ(edit->text(), configured);
      w->SaveCharacterDialog();
      EXPECT_TRUE(ui.messages.empty());
    }
    // The letter before the refused accent erased and typed with it.
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    type(edit, parent + QString::fromUtf16(u"Rene\u0301"));
    OneMessage();
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, QString::fromUtf16(u"\u00e9/"));
    edit->clearFocus();
    EXPECT_EQ(FromCore(stored()), parent + QString::fromUtf16(u"Ren\u00e9/"));
    w->SaveCharacterDialog();
    EXPECT_TRUE(ui.messages.empty());
    edit->setText(configured);
    Options()->DoneOptionButtonClick();
  }
  // The Save dialog makes the folders of the options that are not there.
  EXPECT_EQ(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QString::fromUtf16(u"Ren\u00e9")});
}

// The box telling a refused letter takes the focus from the window for a
// moment: that is not the user leaving the folder field. The field keeps the
// letters typed before it, with the refused one's place, and has the focus
// again once the box is closed; the letters typed on are not applied when
// the user leaves the field or saves, and no folder is made of them.
TEST_F(ChosenNames, TheRefusalBoxOfAFolderFieldIsNotTheUserLeavingIt) {
  QtUserInterface boxes(w.get());
  ui.messageBoxes = &boxes;
  // Every folder below the program folder (the Save dialog makes those of
  // the options).
  const auto folders = [&] {
    QStringList found;
    QDirIterator it(folder.path, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    found.sort();
    return found.join("\n");
  };
  w->SaveCharacterDialog();
  const QString before = folders();
  w->Pages()->setCurrentWidget(Child(w.get(), "OptionTab"));
  for (const char* editName : {"SavePathEdit", "MultiPathEdit"}) {
    SCOPED_TRACE(editName);
    auto* edit = Child<QLineEdit>(w.get(), editName);
    const auto stored = [&] { return StoredFolder(editName); };
    const std::string configured = stored();
    const QString shown = edit->text();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    edit->setFocus(Qt::MouseFocusReason);
    edit->end(false);
    QTest::keyClicks(edit, "ab");
    QKeyEvent omega(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x03A9)));
    QApplication::sendEvent(edit, &omega);
    bool boxShown = false;
    WhenTheBoxIsUp([&](QMessageBox* box) {
      boxShown = true;
      QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxShown && !QApplication::activeModalWidget(); }));
    ui.messages.clear();
    EXPECT_EQ(edit->text().toStdString(), (shown + "ab").toStdString());
    EXPECT_TRUE(HoldsRefused(edit));
    // The window is active again, as the window manager makes it.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(stored(), configured);
    // Typed on and left, then saved: the folder stays.
    QTest::keyClicks(edit, "cd");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), edit);
    EXPECT_EQ(stored(), configured);
    Options()->SaveOptionButtonClick();
    EXPECT_EQ(stored(), configured);
    w->SaveCharacterDialog();
    EXPECT_TRUE(ui.messages.empty());
  }
  EXPECT_EQ(folders(), before);
}
