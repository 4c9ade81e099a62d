// Opening and saving characters in a temporary folder: background text,
// pictures, the version rule and the add-on file named in the character.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

#include "platform/QtMessageSink.h"
#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "files/CharacterFile.h"
#include "WindowTest.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/Tveskgen.h"
#include "platform/PageControl.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/FileBytes.h"

namespace {
const QString kCharacterFilter = "Character Files (*.vesk)";

struct CharacterFiles : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  QString dir;
  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    w->show();
    dir = folder.path + "chars/";
    QDir().mkpath(dir);
    Config.SavePath.set(ToCore(dir));
    Config.SaveCatalogStructure = 0;
    w->GenerateClick();
    ui.messages.clear();
  }
  void TearDown() override {
    w.reset();
  }
  void SaveAs(const QString& name, const QString& filter = kCharacterFilter) {
    ui.saveFile = dir + name;
    ui.saveFilter = filter;
    w->SaveCharacterDialog();
  }
  int Open(const QString& name) {
    ui.openFile = dir + name;
    w->LoadCharacterDialog();
    return w->State().CurrentFileName == QFileInfo(dir + name).fileName() ? 0 : 1;
  }
};
}  // namespace

TEST_F(CharacterFiles, SaveAndOpenRoundTripWithBackgroundAndPictures) {
  CurrentCharacter.Name.set("Tom");
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")
      ->setPlainText("Born in a storm.\nRaised by wolves.");
  SaveAs("Tom");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.suggestedSave.endsWith("chars/Tom"));
  ASSERT_TRUE(QFileInfo::exists(dir + "Tom.vesk"));
  EXPECT_EQ(ReadBytes(dir + "Tom.bgnd"), QByteArray("Born in a storm.\r\nRaised by wolves.\r\n"));
  EXPECT_EQ(w->State().CurrentFileFolder, dir);
  EXPECT_EQ(w->State().CurrentFileName, "Tom.vesk");
  for (int k = 1; k <= 3; ++k)
    WriteBytes(dir + QString("Tom_%1.jpg").arg(k), QByteArray(10, char('0' + k)));

  // Saved under a new name: the pictures follow; no background is written
  // for an empty memo.
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->clear();
  SaveAs("Tom2.vesk");
  EXPECT_TRUE(QFileInfo::exists(dir + "Tom2.vesk"));
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom2.bgnd"));
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(ReadBytes(dir + QString("Tom2_%1.jpg").arg(k)), QByteArray(10, char('0' + k)));
  EXPECT_EQ(w->State().CurrentFileName, "Tom2.vesk");

  // Saving again under the same name asks before overwriting and copies nothing.
  QFile::remove(dir + "Tom2_2.jpg");
  ui.answer = false;
  SaveAs("Tom2.vesk");
  EXPECT_EQ(ui.questions, QStringList{"Overwrite file?"});
  ui.answer = true;
  SaveAs("Tom2.vesk");
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom2_2.jpg"));

  // Opening fills the background and the record; a file without background
  // empties the memo.
  const std::string name = CurrentCharacter.Name.str();
  CurrentCharacter.Name.set("Someone else");
  ASSERT_EQ(Open("Tom.vesk"), 0);
  EXPECT_EQ(CurrentCharacter.Name.str(), name);
  EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(),
            "Born in a storm.\nRaised by wolves.");
  EXPECT_TRUE(w->State().FileOpened);
  EXPECT_EQ(w->Pages()->currentWidget(), Child(w.get(), "CharacterTab"));
  ASSERT_EQ(Open("Tom2.vesk"), 0);
  EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "");
}

TEST_F(CharacterFiles, AnEmptyBackgroundRemovesAStaleBackgroundFile) {
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("old story");
  SaveAs("Kim.vesk");
  ASSERT_TRUE(QFileInfo::exists(dir + "Kim.bgnd"));
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->clear();
  ui.answer = true;
  SaveAs("Kim.vesk");
  EXPECT_FALSE(QFileInfo::exists(dir + "Kim.bgnd"));
  ASSERT_EQ(Open("Kim.vesk"), 0);
  EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "");
}

// A save removes a background file only where it is the character's own: a
// character without background text saved over another character's file
// (a new one, or one opened from a file without background, as a copy a
// failed save kept used to be) leaves that character's background file.
TEST_F(CharacterFiles, AnEmptyBackgroundLeavesAnotherCharactersBackgroundFile) {
  struct Case {
    const char* what;
    void (*before)(CharacterFiles& t);
  } cases[] = {
      {"a new character", [](CharacterFiles& t) { t.w->GenerateClick(); }},
      {"a character opened from a file without background",
       [](CharacterFiles& t) {
         Child<QPlainTextEdit>(t.w.get(), "BackgroundMemo")->clear();
         t.SaveAs("Lee.vesk");
         ASSERT_EQ(t.Open("Lee.vesk"), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("Kim's story");
    ui.answer = true;
    SaveAs("Kim.vesk");
    ASSERT_EQ(ReadBytes(dir + "Kim.bgnd"), QByteArray("Kim's story\r\n"));
    c.before(*this);
    ASSERT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "");
    ui.messages.clear();
    SaveAs("Kim.vesk");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->State().CurrentFileName, "Kim.vesk");
    EXPECT_EQ(ReadBytes(dir + "Kim.bgnd"), QByteArray("Kim's story\r\n"));
  }
}

// Its own file is the same file, however its name is spelt: on FAT
// "TOM.vesk" is "Tom.vesk" and "TOM.bgnd" is "Tom.bgnd" (hard links stand
// in for that here). Saved as the other spelling with its background
// emptied, the character's background file goes.
TEST_F(CharacterFiles, AnEmptyBackgroundSavedOverItsOwnFileSpeltOtherwiseRemovesIt) {
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  memo->setPlainText("Old story.");
  SaveAs("Tom.vesk");
  for (const char* ext : {".vesk", ".bgnd"})
    ASSERT_EQ(::link(QFile::encodeName(dir + "Tom" + ext).constData(),
                     QFile::encodeName(dir + "TOM" + ext).constData()),
              0);
  ASSERT_EQ(Open("Tom.vesk"), 0);
  memo->clear();
  ui.answer = true;  // "Overwrite file?"
  SaveAs("TOM.vesk");
  EXPECT_EQ(ui.questions, QStringList{"Overwrite file?"});
  EXPECT_FALSE(QFileInfo::exists(dir + "TOM.bgnd"));
  memo->setPlainText("Another's.");
  ASSERT_EQ(Open("TOM.vesk"), 0);
  EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(CharacterFiles, TheExtensionFollowsTheTypeChosenNow) {
  SaveAs("Tom", "XML Files (*.xml)");
  EXPECT_TRUE(ReadBytes(dir + "Tom.xml").contains("<veskchar"));
  EXPECT_TRUE(w->State().CurrentFileName.isEmpty());
  SaveAs("Tom", kCharacterFilter);
  EXPECT_TRUE(QFileInfo::exists(dir + "Tom.vesk"));
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom.xml.vesk"));
  EXPECT_EQ(w->State().CurrentFileName, "Tom.vesk");
  // An export changes neither the current file nor its companions.
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("kept apart");
  SaveAs("Tom", "Text Files (*.txt)");
  EXPECT_TRUE(QFileInfo(dir + "Tom.txt").size() > 0);
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom.bgnd"));
  EXPECT_EQ(w->State().CurrentFileName, "Tom.vesk");
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom.txt.vesk"));
}

TEST_F(CharacterFiles, SavingWithoutACharacterAndCataloguedFolders) {
  Tveskgen fresh(ui);
  ui.messages.clear();
  fresh.SaveCharacterDialog();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "No charater created!");

  // Creating a window reads the options again.
  Config.SavePath.set(ToCore(dir));
  Config.SaveCatalogStructure = 1;
  CurrentCharacter.Race = 1;
  CurrentCharacter.Sex = 1;
  Config.SavePath.set(ToCore(dir.chopped(1)));  // typed without the last "/"
  ui.saveFile.clear();                                // the user cancels
  w->SaveCharacterDialog();
  EXPECT_TRUE(ui.suggestedSave.startsWith(dir + "Human/Male/")) << ui.suggestedSave.toStdString();
  EXPECT_TRUE(QFileInfo(QFileInfo(ui.suggestedSave).absolutePath()).isDir());
}

TEST_F(CharacterFiles, ARefusedOpenChangesNothing) {
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("mine");
  SaveAs("Mine.vesk");
  WriteBytes(dir + "Mine_1.jpg", "picture");
  TCharacterRecord old = CurrentCharacter;
  old.GeneratedVersion[0] = 2;
  old.GeneratedVersion[1] = 1;
  old.GeneratedVersion[2] = 0;
  old.GeneratedVersion[3] = 2;
  SaveCharacterFile((dir + "Old.vesk").toStdString(), old);
  TCharacterRecord newer = CurrentCharacter;
  newer.GeneratedVersion[0] = 9;
  SaveCharacterFile((dir + "New.vesk").toStdString(), newer);
  WriteBytes(dir + "Short.vesk", "abc");

  const TCharacterRecord before = CurrentCharacter;
  ui.messages.clear();
  EXPECT_EQ(w->OpenCharacterFile(dir + "Old.vesk"), TOpenResult::TooOld);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second,
            "To old character file to load.\nVersion 2.1.0.2\nFilename \"" + dir + "Old.vesk\"");
  EXPECT_EQ(w->OpenCharacterFile(dir + "New.vesk"), TOpenResult::Newer);
  ui.messages.clear();
  EXPECT_NE(w->OpenCharacterFile(dir + "Short.vesk"), TOpenResult::Opened);
  EXPECT_EQ(ui.messages.size(), 1u);  // the read error
  EXPECT_NE(w->OpenCharacterFile(dir + "Missing.vesk"), TOpenResult::Opened);
  EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);
  EXPECT_EQ(w->State().CurrentFileName, "Mine.vesk");
  EXPECT_EQ(w->State().CurrentFileFolder, dir);
  EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "mine");
}

TEST_F(CharacterFiles, TheAddonFileOfTheCharacterIsReadFromTheAddonFolderOnly) {
  QDir().mkpath(folder.path + "AddOn");
  WriteBytes(folder.path + "AddOn/Mine.add", "1|33|4|Own Skill|||||\r\n");
  WriteBytes(folder.path + "Outside.add", "1|34|4|Outside Skill|||||\r\n");
  CurrentCharacter.AddonFile.set("Mine.add");
  SaveAs("WithAddon.vesk");
  CurrentCharacter.AddonFile.set("../Outside.add");
  SaveAs("Escaping.vesk");

  AddonRows.clear();
  ASSERT_EQ(Open("WithAddon.vesk"), 0);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(AddonRows[0].Number, 33);
  ui.messages.clear();
  ASSERT_EQ(Open("Escaping.vesk"), 0);  // opens, without add-on rows
  EXPECT_TRUE(AddonRows.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("../Outside.add"));
  EXPECT_EQ(CurrentCharacter.AddonFile.str(), "../Outside.add");
}

TEST_F(CharacterFiles, ACraftedFileOpensAndShowsWithoutAnError) {
  TCharacterRecord crafted;
  auto* bytes = reinterpret_cast<unsigned char*>(&crafted);
  unsigned seed = 99;
  for (std::size_t i = 0; i < sizeof crafted; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<unsigned char>(seed >> 16);
  }
  std::memcpy(crafted.GeneratedVersion, CurrentCharacter.GeneratedVersion, 4);
  crafted.AddonFile.set("");
  SaveCharacterFile((dir + "Crafted.vesk").toStdString(), crafted);
  ui.messages.clear();
  ASSERT_EQ(Open("Crafted.vesk"), 0);
  // No error; one warning naming the fields outside their tables.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  EXPECT_TRUE(ui.messages[0].second.contains("holds values outside their tables"));
  EXPECT_EQ(w->Pages()->currentWidget(), Child(w.get(), "CharacterTab"));
}

// Codes outside their tables: one warning naming them, the character opens
// as it is, the race cannot be locked, and saving it back keeps every byte.
TEST_F(CharacterFiles, CodesOutsideTheirTablesOpenWithOneWarning) {
  TCharacterRecord damaged = CurrentCharacter;
  damaged.Race = 255;
  damaged.Culture = 200;
  damaged.BirthMonth = 99;
  damaged.MilitiaDuty = 77;
  damaged.AddonFile.set("");
  SaveCharacterFile((dir + "Damaged.vesk").toStdString(), damaged);
  const QByteArray bytes = ReadBytes(dir + "Damaged.vesk");
  ui.messages.clear();
  ASSERT_EQ(Open("Damaged.vesk"), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  EXPECT_TRUE(
      ui.messages[0].second.contains("Race 255, Culture 200, Birth month 99, Militia duty 77"))
      << ui.messages[0].second.toStdString();
  EXPECT_EQ(std::memcmp(&damaged, &CurrentCharacter, sizeof damaged), 0);

  ui.messages.clear();
  const TCharacterRecord locks = LockRecord;
  auto* birth = Child<QListWidget>(w.get(), "ListBox9");
  for (int row = 0; row < birth->count(); ++row)
    if (birth->item(row)->text().startsWith("Race:")) birth->setCurrentRow(row);
  w->FindPage<CharacterPage>()->LockSelected2Click();
  EXPECT_EQ(std::memcmp(&locks, &LockRecord, sizeof locks), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("Race 255"));

  ui.answer = true;  // "Overwrite file?"
  SaveAs("Damaged.vesk");
  EXPECT_EQ(ReadBytes(dir + "Damaged.vesk"), bytes);
}

TEST_F(CharacterFiles, TheLoadDialogStartsInTheSaveFolderThenWhereTheLastFileWas) {
  QDir().mkpath(dir + "other");
  SaveAs("other/Ann.vesk");
  ui.openFile.clear();  // cancelled: nothing happens
  w->LoadCharacterDialog();
  EXPECT_EQ(ui.openFolder, dir);
  EXPECT_FALSE(w->State().FileOpened);
  // Typed without its extension: ".vesk" is added.
  ui.openFile = dir + "other/Ann";
  w->LoadCharacterDialog();
  EXPECT_TRUE(w->State().FileOpened);
  EXPECT_EQ(w->State().CurrentFileName, "Ann.vesk");
  w->LoadCharacterDialog();
  EXPECT_EQ(ui.openFolder, dir + "other/");
}

TEST_F(CharacterFiles, AFailedSaveIsReportedAndKeepsTheCurrentFile) {
  SaveAs("Kept.vesk");
  ui.messages.clear();
  SaveAs("no such folder/Lost");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(w->State().CurrentFileName, "Kept.vesk");
  EXPECT_EQ(w->State().CurrentFileFolder, dir);
}

// A save through a link to what is no regular file (a FIFO, a device node,
// made here) is refused naming the file; the node stays as it was. The same
// holds for the exports.
TEST_F(CharacterFiles, ASaveThroughALinkToANodeIsRefusedAndKeepsTheNode) {
  const QByteArray fifo = QFile::encodeName(dir + "fifo");
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const QByteArray node = QFile::encodeName(dir + "null");
  const bool haveNode = ::mknod(node.constData(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
  struct Case {
    const char* link;
    const char* to;
    QString filter;
  } cases[] = {
      {"Tom.vesk", "fifo", kCharacterFilter},
      {"Tom.xml", "fifo", "XML Files (*.xml)"},
      {"Tom.txt", "null", "Text Files (*.txt)"},
  };
  for (const Case& k : cases) {
    if (std::string(k.to) == "null" && !haveNode) continue;
    ASSERT_TRUE(QFile::link(k.to, dir + k.link));
    ui.messages.clear();
    ui.answer = true;  // "Overwrite file?"
    SaveAs(k.link, k.filter);
    ASSERT_EQ(ui.messages.size(), 1u) << k.link;
    EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
    EXPECT_TRUE(ui.messages[0].second.contains("\"" + dir + k.link + "\""))
        << ui.messages[0].second.toStdString();
  }
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (haveNode) {
    ASSERT_EQ(::lstat(node.constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}
