// The program in a folder whose path holds letters beyond ASCII: one that
// Windows-1252 holds ("Jürgen") and one it cannot ("Юрий"). Start-up, save,
// load, drop, the command line, the name search, a batch, the start
// pictures and the pictures of a printed sheet all work there, with the
// default folders of the options below the program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <memory>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/options/OptionsPage.h"
#include "mainwindow/search/SearchPage.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/JpegImage.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"
#include "sheets/RecordingCanvas.h"

namespace {
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {"*.vesk"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

class ProgramFolderNames : public ::testing::TestWithParam<const char16_t*> {};
}  // namespace

TEST_P(ProgramFolderNames, EverythingWorksInTheFolder) {
  const QString name = QString::fromUtf16(GetParam());
  TestProgramFolder folder(true, name);
  ASSERT_TRUE(folder.path.contains(name));
  ASSERT_TRUE(folder.AddStartPicture());

  // Start-up: the options, the add-on file and the names are found.
  FakeUserInterface ui;
  Tveskgen w(ui);
  ASSERT_FALSE(w.StartupFailed());
  EXPECT_EQ(QFile(folder.file("VeskGen.cfg")).size(), 833);
  EXPECT_TRUE(QFile::exists(folder.file("AddOn/Addon.add")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "No Addon file!\nGenerating new by the name of \"Addon.add\"");
  ui.messages.clear();
  w.show();
  EXPECT_FALSE(w.FindPage<GenerationPage>()->StartPicture().isNull());
  w.GenerateClick();
  EXPECT_TRUE(ui.messages.empty());

  // The default folders are those below the program folder, also when the
  // options hold them with "?" in place of the letters they lack.
  const QString single = folder.file("Characters/Single/");
  const QString multi = folder.file("Characters/Multi/");
  w.Pages()->setCurrentWidget(Child(&w, "OptionTab"));
  EXPECT_EQ(Child<QLineEdit>(&w, "SavePathEdit")->text(), single);
  EXPECT_EQ(Child<QLineEdit>(&w, "MultiPathEdit")->text(), multi);
  w.FindPage<OptionsPage>()->SavePathEditExit();
  EXPECT_EQ(Child<QLineEdit>(&w, "SavePathEdit")->text(), single);
  EXPECT_TRUE(ui.messages.empty());

  // Save and load through the dialogs, in the default folder.
  CurrentCharacter.Name.set("Tom");
  ui.saveFile = single + "Tom";
  ui.saveFilter = "Character Files (*.vesk)";
  w.SaveCharacterDialog();
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  EXPECT_TRUE(ui.suggestedSave.startsWith(single));
  ASSERT_TRUE(QFile::exists(single + "Tom.vesk"));
  CurrentCharacter.Name.set("Other");
  ui.openFile = single + "Tom.vesk";
  w.LoadCharacterDialog();
  EXPECT_EQ(ui.openFolder, single);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Tom");

  // Dropped and named on the command line.
  CurrentCharacter.Name.set("Other");
  w.FileIsDropped({single + "Tom.vesk"});
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(CurrentCharacter.Name.str(), "Tom");
  {
    FakeUserInterface other;
    Tveskgen second(other);
    second.SetCommandLineFile(single + "Tom.vesk");
    second.show();
    EXPECT_TRUE(second.State().FileOpened);
    EXPECT_TRUE(other.messages.empty());
  }

  // A picture beside the character is printed on its sheets.
  ASSERT_TRUE(QFile::copy(folder.file("FrontPics/A.jpg"), single + "Tom_1.jpg"));
  std::vector<RecordingPageSink::TJobRecord> jobs;
  ui.printSink = [&jobs] { return std::make_unique<KeptSink>(jobs); };
  w.Pages()->setCurrentWidget(Child(&w, "PreviewTab"));
  Child<QPushButton>(&w, "PrintButton")->click();
  int pictures = 0;
  for (const auto& job : jobs)
    for (const auto& page : job.Pages)
      for (const TCanvasCall& call : page.Calls) pictures += call.Kind == TCanvasCall::kPicture;
  EXPECT_GE(pictures, 1);

  // A batch of one into the default batch folder.
  QWidget* dialog = Child(&w, "DialogForm");
  Child<QLineEdit>(dialog, "Edit1")->setText("1");
  Child<QCheckBox>(dialog, "ActiveCheckBox1")->setChecked(true);
  w.MultiGenButtonClick();
  EXPECT_TRUE(ui.messages.empty());
  const QStringList batch = FilesBelow(multi);
  ASSERT_EQ(batch.size(), 1);
  EXPECT_TRUE(IsCharacterFile(CorePath(batch[0])));
  Child<QPushButton>(&w, "MultiDoButton")->click();  // "OK"

  // The name search finds the single character and the batch's.
  TCharacterRecord made{};
  ASSERT_EQ(LoadCharacterFile(CorePath(batch[0]), made, false), 0);
  w.Pages()->setCurrentWidget(Child(&w, "SearchTab"));
  for (const auto& [text, file] : {std::pair{QString("tom"), single + "Tom.vesk"},
                                   std::pair{FromCore(made.Name.str()), batch[0]}}) {
    ui.input = text;
    w.FindPage<SearchPage>()->SearchNameButtonClick();
    EXPECT_TRUE(w.State().SearchResults.contains(file))
        << w.State().SearchResults.join(", ").toStdString();
  }
  EXPECT_TRUE(ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramFolderNames,
                         ::testing::Values(u"J\u00fcrgen", u"\u042e\u0440\u0438\u0439"));

// A folder Windows-1252 cannot hold typed into the options is not kept: the
// user is told and the default folder is used.
TEST(ProgramFolderNames, AFolderTheOptionsCannotHoldGivesTheDefaultWithAWord) {
  TestProgramFolder folder;
  FakeUserInterface ui;
  Tveskgen w(ui);
  w.show();
  ui.messages.clear();
  w.Pages()->setCurrentWidget(Child(&w, "OptionTab"));
  auto* edit = Child<QLineEdit>(&w, "MultiPathEdit");
  const QString greek = folder.file(QString::fromUtf16(u"\u0391\u03b8\u03ae\u03bd\u03b1/"));
  edit->setText(greek);
  w.FindPage<OptionsPage>()->MultiPathEditExit();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  EXPECT_TRUE(ui.messages[0].second.contains(greek)) << ui.messages[0].second.toStdString();
  EXPECT_EQ(edit->text(), folder.file("Characters/Multi/"));
  EXPECT_EQ(FromCore(Config.MultiPath.str()), folder.file("Characters/Multi/"));
  // A folder it can hold is kept as typed.
  const QString french = folder.file(QString::fromUtf16(u"Fran\u00e7ais/"));
  edit->setText(french);
  w.FindPage<OptionsPage>()->MultiPathEditExit();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(FromCore(Config.MultiPath.str()), french);
}
