// Failures of the window's own file operations are reported with the
// system's reason and lose nothing: a picture that cannot be written or
// deleted, pictures that cannot be copied when a character is saved under a
// new name, a search result whose file cannot be deleted, a save whose
// rename lost the old file. The failures are real ones made in the test's
// own folders: a file-size limit (a full disk to the writer), and a file the
// system marks undeletable, even for root; the rename is wrapped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "files/AtomicSave.h"
#include "files/FailingRename.h"
#include "files/FileSystemShapes.h"
#include "files/FileNaming.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/printing/SheetPrinting.h"
#include "mainwindow/pictures/PicturesPage.h"
#include "mainwindow/search/SearchPage.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/FileBytes.h"
#include "platform/JpegImage.h"
#include "platform/JpegTestSupport.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"

namespace {
// While it lives, this process cannot make a file larger than bytes: a
// write past it fails as "File too large", as a full disk fails a writer.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }

 private:
  struct rlimit old_ {};
  void (*oldSignal_)(int) = nullptr;
};

// Marks a file immutable while it lives: nobody, root included, can delete
// it. Made() is false where the file system has no such mark.
class Undeletable {
 public:
  explicit Undeletable(const QString& path) : path_(QFile::encodeName(path)) { made_ = Set(true); }
  ~Undeletable() {
    if (made_) Set(false);
  }
  bool Made() const { return made_; }

 private:
  bool Set(bool on) {
    const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  QByteArray path_;
  bool made_ = false;
};

#define REQUIRE_UNDELETABLE(mark) \
  if (!(mark).Made()) GTEST_SKIP() << "this file system cannot mark a file undeletable"

struct FileFailures : ::testing::Test {
  TestProgramFolder folder;
  QTemporaryDir characters;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  QString dir;

  void SetUp() override {
    LockRecord = TCharacterRecord{};
    dir = characters.path() + "/";
    Config.SavePath.set(ToCore(dir));
    Config.SaveCatalogStructure = 0;
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    w->GenerateClick();
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  // Saves the current character as Tom.vesk and makes it the current file.
  void SaveTom() {
    SaveCharacterFile((dir + "Tom.vesk").toStdString(), CurrentCharacter);
    w->State().CurrentFileFolder = dir;
    w->State().CurrentFileName = "Tom.vesk";
  }
  // The start of the message of a save of Tom.vesk (or stem.vesk) whose
  // rename dropped the file: what became of it and where the character
  // saved is kept.
  QString TomGoneKeptAs(const QString& stem = "Tom") const {
    return "Cannot write \"" + dir + stem +
           ".vesk\": Input/output error\nThe old file is gone; the data saved is kept in \"" +
           dir + stem + " (kept).vesk\".";
  }
  // The window made anew, as after the program was started again.
  void Restart() {
    w.reset();
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
  }
  PicturesPage* Pictures() {
    w->Pages()->setCurrentWidget(Child(w.get(), "PictureTab"));
    return w->FindPage<PicturesPage>();
  }
  bool Shows(int n) {
    return !Child<QLabel>(w.get(), QString("Image%1").arg(n + 5).toLatin1().constData())
                ->pixmap()
                .isNull();
  }
};
}  // namespace

TEST_F(FileFailures, APictureTheDiskCannotHoldIsReportedAndTheOldOneStays) {
  SaveTom();
  const QByteArray old = SolidJpeg(60, 40);
  WriteBytes(dir + "Tom_1.jpg", old);
  const QByteArray large = SolidJpeg(900, 700);
  ASSERT_GT(large.size(), 4096);
  WriteBytes(dir + "new.jpg", large);
  PicturesPage* page = Pictures();
  ui.openFile = dir + "new.jpg";
  {
    const FileSizeLimit limit(4096);
    page->ImageDblClick(1);
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_TRUE(ui.messages[0].second.contains(dir + "Tom_1.jpg"))
      << ui.messages[0].second.toStdString();
  EXPECT_TRUE(ui.messages[0].second.endsWith("File too large"))
      << ui.messages[0].second.toStdString();
  EXPECT_EQ(ReadBytes(dir + "Tom_1.jpg"), old);
  EXPECT_TRUE(Shows(1));
  EXPECT_EQ(QDir(dir).entryList(QDir::Hidden | QDir::Files).filter(".veskgen-"), QStringList{});

  // With room for it, the picture is replaced.
  ui.messages.clear();
  page->ImageDblClick(1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadBytes(dir + "Tom_1.jpg"), large);
}

TEST_F(FileFailures, AChosenPictureThatCannotBeReadIsReported) {
  SaveTom();
  ui.openFile = dir + "gone.jpg";
  Pictures()->ImageDblClick(2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_TRUE(ui.messages[0].second.contains(dir + "gone.jpg"))
      << ui.messages[0].second.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom_2.jpg"));
}

TEST_F(FileFailures, APictureThatCannotBeDeletedIsReportedAndStaysShown) {
  SaveTom();
  WriteBytes(dir + "Tom_1.jpg", SolidJpeg(60, 40));
  WriteBytes(dir + "Tom_2.jpg", SolidJpeg(60, 40));
  PicturesPage* page = Pictures();
  ASSERT_TRUE(Shows(1));
  ASSERT_TRUE(Shows(2));
  {
    const Undeletable one(dir + "Tom_1.jpg");
    const Undeletable two(dir + "Tom_2.jpg");
    REQUIRE_UNDELETABLE(one);
    page->DeleteClick(1);  // "Delete 1"
    ui.answer = true;
    page->ImageRightClick(2);  // asked, then deleted
    ASSERT_EQ(ui.messages.size(), 2u);
    for (int n : {1, 2}) {
      SCOPED_TRACE(n);
      const auto& [kind, text] = ui.messages[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(kind, MessageKind::Error);
      EXPECT_EQ(text, "Cannot delete the picture file \"" + dir + QString("Tom_%1.jpg").arg(n) +
                          "\": Operation not permitted");
      EXPECT_TRUE(QFileInfo::exists(dir + QString("Tom_%1.jpg").arg(n)));
      EXPECT_TRUE(Shows(n));
    }
  }
  // Once it can be, the picture goes.
  ui.messages.clear();
  page->DeleteClick(1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom_1.jpg"));
  EXPECT_FALSE(Shows(1));
}

TEST_F(FileFailures, PicturesNotCopiedOnSaveAsAreNamedWithTheReason) {
  CurrentCharacter.Name.set("Tom");
  SaveTom();
  // Room for the character file, not for picture 2.
  const auto room = static_cast<rlim_t>(QFileInfo(dir + "Tom.vesk").size() + 4096);
  WriteBytes(dir + "Tom_1.jpg", QByteArray(100, '1'));
  WriteBytes(dir + "Tom_2.jpg", QByteArray(static_cast<qsizetype>(room) + 1000, '2'));
  WriteBytes(dir + "Tom_3.jpg", QByteArray(100, '3'));
  QDir().mkpath(dir + "Tim_3.jpg/inside");  // a folder where picture 3 goes
  ui.saveFile = dir + "Tim.vesk";
  ui.saveFilter = "Character Files (*.vesk)";
  {
    const FileSizeLimit limit(room);
    w->SaveCharacterDialog();
  }
  // The character was saved and is the current file; its first picture too.
  EXPECT_TRUE(QFileInfo::exists(dir + "Tim.vesk"));
  EXPECT_EQ(w->State().CurrentFileName, "Tim.vesk");
  EXPECT_EQ(ReadBytes(dir + "Tim_1.jpg"), QByteArray(100, '1'));
  EXPECT_FALSE(QFileInfo::exists(dir + "Tim_2.jpg"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  const QStringList lines = ui.messages[0].second.split('\n');
  ASSERT_EQ(lines.size(), 3) << ui.messages[0].second.toStdString();
  EXPECT_EQ(lines[0], "The character was saved, but not all of its pictures were copied:");
  EXPECT_TRUE(lines[1].contains(dir + "Tim_2.jpg") && lines[1].endsWith("File too large"))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains(dir + "Tim_3.jpg") && lines[2].endsWith("not a regular file"))
      << lines[2].toStdString();
}

// The copy a failed save keeps of a character is a whole character: beside
// it, under its own name, the background text saved and the pictures of the
// character's file, each in a new file. Opening the copy shows them, and
// saving it under the first name writes them all back.
TEST_F(FileFailures, ACopyKeptOfACharacterKeepsItsBackgroundAndPictures) {
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  CurrentCharacter.Name.set("Tom");
  memo->setPlainText("Born in a storm.");
  ui.saveFile = dir + "Tom.vesk";
  ui.saveFilter = "Character Files (*.vesk)";
  w->SaveCharacterDialog();
  const QByteArray picture = SolidJpeg(60, 40);
  WriteBytes(dir + "Tom_1.jpg", picture);
  ASSERT_TRUE(ui.messages.empty());

  // Edited, then saved over its own file while the rename drops the file.
  memo->setPlainText("Born in a storm.\nLost at sea.");
  ui.answer = true;  // "Overwrite file?"
  {
    const TRenameFails failing(true);
    w->SaveCharacterDialog();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second,
            TomGoneKeptAs() + " Open that file and save it as \"Tom.vesk\" to use it: its "
                "background text and pictures, kept beside it under its name, come along.");
  const QByteArray edited = "Born in a storm.\r\nLost at sea.\r\n";
  EXPECT_EQ(ReadBytes(dir + "Tom (kept).bgnd"), edited);
  EXPECT_EQ(ReadBytes(dir + "Tom (kept)_1.jpg"), picture);
  EXPECT_EQ(ReadBytes(dir + "Tom.bgnd"), QByteArray("Born in a storm.\r\n"));

  // Opened from the Load dialog, after another character, the copy shows
  // what was saved.
  w->GenerateClick();
  ASSERT_EQ(memo->toPlainText(), "");
  ui.openFile = dir + "Tom (kept).vesk";
  w->LoadCharacterDialog();
  ASSERT_EQ(w->State().CurrentFileName, "Tom (kept).vesk");
  EXPECT_EQ(memo->toPlainText(), "Born in a storm.\nLost at sea.");
  Pictures();
  EXPECT_TRUE(Shows(1));

  // Saved as the first name, it is all written back.
  ui.messages.clear();
  ui.saveFile = dir + "Tom.vesk";
  w->SaveCharacterDialog();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(IsCharacterFile((dir + "Tom.vesk").toStdString()));
  EXPECT_EQ(ReadBytes(dir + "Tom.bgnd"), edited);
  EXPECT_EQ(ReadBytes(dir + "Tom_1.jpg"), picture);
}

// The copy kept of a character's file, saved back under its name, gives
// the character saved, background text included, also where the
// background was emptied (the failed save removed the old file's
// background, as the save would have).
TEST_F(FileFailures, TheWayTheMessageGivesToUseAKeptCopyBringsTheBackgroundSaved) {
  struct Case {
    const char* background;  // saved when the rename drops the file
    const char* way;         // the message's way to use the copy
  } cases[] = {
      {"", " Rename that file to \"Tom.vesk\" to use it."},
      {"New story.",
       " Open that file and save it as \"Tom.vesk\" to use it: its background text, kept "
       "beside it under its name, comes along."},
  };
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  const QString top = dir;
  CurrentCharacter.Name.set("Tom");
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    dir = top + (*c.background ? "edited/" : "emptied/");
    ASSERT_TRUE(QDir().mkpath(dir));
    ui.saveFile = dir + "Tom.vesk";
    memo->setPlainText("Old story.");
    w->SaveCharacterDialog();
    memo->setPlainText(c.background);
    {
      const TRenameFails failing(true);
      w->SaveCharacterDialog();
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second,
              TomGoneKeptAs() + c.way);
    ui.messages.clear();

    ui.openFile = dir + "Tom (kept).vesk";
    w->LoadCharacterDialog();
    ASSERT_EQ(memo->toPlainText(), c.background);
    w->SaveCharacterDialog();
    EXPECT_TRUE(ui.messages.empty());
    memo->setPlainText("Another's.");
    ui.openFile = dir + "Tom.vesk";
    w->LoadCharacterDialog();
    EXPECT_EQ(memo->toPlainText(), c.background);
  }
}

// A failed save over the character's own file with its background
// emptied removes the old background file, as the save would have: the
// copy kept gives the empty background whichever way it is used, renamed
// as the message says, or opened in the program started again and saved
// under the first name.
TEST_F(FileFailures, AnEmptiedBackgroundHoldsForTheCopyKeptAlsoAfterARestart) {
  struct Case {
    const char* what;
    void (*use)(FileFailures& t);
  } cases[] = {
      {"renamed",
       [](FileFailures& t) {
         ASSERT_TRUE(QFile::rename(t.dir + "Tom (kept).vesk", t.dir + "Tom.vesk"));
       }},
      {"opened after a restart and saved under the first name",
       [](FileFailures& t) {
         t.Restart();
         t.ui.openFile = t.dir + "Tom (kept).vesk";
         t.w->LoadCharacterDialog();
         ASSERT_EQ(t.w->State().CurrentFileName, "Tom (kept).vesk");
         ASSERT_EQ(Child<QPlainTextEdit>(t.w.get(), "BackgroundMemo")->toPlainText(), "");
         t.ui.saveFile = t.dir + "Tom.vesk";
         t.w->SaveCharacterDialog();
         EXPECT_TRUE(t.ui.messages.empty());
       }},
  };
  const QString top = dir;
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir = top + QString("way%1/").arg(++n);
    ASSERT_TRUE(QDir().mkpath(dir));
    Restart();
    w->GenerateClick();
    auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
    memo->setPlainText("Old story.");
    ui.saveFile = dir + "Tom.vesk";
    w->SaveCharacterDialog();
    memo->clear();
    {
      const TRenameFails failing(true);
      w->SaveCharacterDialog();
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second,
              TomGoneKeptAs() + " Rename that file to \"Tom.vesk\" to use it.");
    EXPECT_FALSE(QFileInfo::exists(dir + "Tom.bgnd"));
    ui.messages.clear();

    c.use(*this);
    Restart();
    ui.openFile = dir + "Tom.vesk";
    w->LoadCharacterDialog();
    ASSERT_EQ(w->State().CurrentFileName, "Tom.vesk");
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "");
  }
}

// Where the failed save cannot remove the old background file, the message
// says so with the reason, and its way to use the copy takes that file
// away first.
TEST_F(FileFailures, AnOldBackgroundFileTheFailedSaveCannotRemoveIsNamed) {
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  memo->setPlainText("Old story.");
  ui.saveFile = dir + "Tom.vesk";
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  w->SaveCharacterDialog();
  memo->clear();
  {
    const Undeletable old(dir + "Tom.bgnd");
    REQUIRE_UNDELETABLE(old);
    const TRenameFails failing(true);
    w->SaveCharacterDialog();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second,
            TomGoneKeptAs() + " Rename that file to \"Tom.vesk\" to use it.\nBefore that, "
                "delete \"" + dir + "Tom.bgnd\": the background text saved is empty, but that "
                "file could not be removed: Operation not permitted");
  EXPECT_EQ(ReadBytes(dir + "Tom.bgnd"), QByteArray("Old story.\r\n"));

  // Done so, the character has the background saved.
  ASSERT_TRUE(QFile::remove(dir + "Tom.bgnd"));
  ASSERT_TRUE(QFile::rename(dir + "Tom (kept).vesk", dir + "Tom.vesk"));
  memo->setPlainText("Another's.");
  ui.openFile = dir + "Tom.vesk";
  w->LoadCharacterDialog();
  EXPECT_EQ(memo->toPlainText(), "");
}

// The copy a failed save of a character over another character's file kept
// is no one's own: saved under that file's name, as the message says, it
// leaves the other character's background file, as a save over that file
// that succeeds does.
TEST_F(FileFailures, ACopyKeptOfASaveOverAnotherCharactersFileLeavesItsBackground) {
  CurrentCharacter.Name.set("Tom");
  SaveCharacterFile(CorePath(dir + "Tom.vesk"), CurrentCharacter);
  const QByteArray picture = SolidJpeg(60, 40);
  WriteBytes(dir + "Tom_1.jpg", picture);
  CurrentCharacter.Name.set("Tim");
  SaveCharacterFile(CorePath(dir + "Tim.vesk"), CurrentCharacter);
  const QByteArray story = "Tim's own story\r\n";
  WriteBytes(dir + "Tim.bgnd", story);
  ui.openFile = dir + "Tom.vesk";
  w->LoadCharacterDialog();
  ASSERT_EQ(w->State().CurrentFileName, "Tom.vesk");
  ASSERT_EQ(Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->toPlainText(), "");

  ui.saveFile = dir + "Tim.vesk";
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  {
    const TRenameFails failing(true);
    w->SaveCharacterDialog();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second,
            TomGoneKeptAs("Tim") + " Open that file and save it as \"Tim.vesk\" to use it: its "
                "pictures, kept beside it under its name, come along.");
  ui.messages.clear();
  EXPECT_EQ(ReadBytes(dir + "Tim.bgnd"), story);

  ui.openFile = dir + "Tim (kept).vesk";
  w->LoadCharacterDialog();
  ASSERT_EQ(w->State().CurrentFileName, "Tim (kept).vesk");
  w->SaveCharacterDialog();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(CurrentCharacter.Name.str(), "Tom");
  EXPECT_TRUE(IsCharacterFile(CorePath(dir + "Tim.vesk")));
  EXPECT_EQ(ReadBytes(dir + "Tim_1.jpg"), picture);
  EXPECT_EQ(ReadBytes(dir + "Tim.bgnd"), story);
}

namespace {
// The end of the kept file's name at which the process ends as soon as a
// file has that name (a kill, a crash): whole where a link gave it the
// name, still empty where it is written under it.
const char* g_endAt = "";
void EndAtTheKeptFile(const std::string& path) {
  if (path.ends_with(g_endAt)) ::_exit(0);
}
}  // namespace

// A save killed while it keeps the background and pictures of its copy
// costs the character nothing: on a file system that links files, a kept
// file has its name only once whole; where none can be linked (FAT), what
// is left cut short (empty) never takes the place of the character's own
// picture or background when the copy is opened and saved under the first
// name, as the message of the failure says to.
TEST_F(FileFailures, ASaveKilledWhileItKeepsACompanionCostsNothing) {
  const QString top = dir;
  auto* memo = Child<QPlainTextEdit>(w.get(), "BackgroundMemo");
  CurrentCharacter.Name.set("Tom");
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  const QByteArray picture = SolidJpeg(300, 200);
  const QString cutPicture =
      "The character was saved, but not all of its pictures were copied:\nCannot write \"%1Tom_1.jpg\": "
      "\"%1Tom (kept)_1.jpg\" is not a whole JPEG picture; the file there is left as it was";
  for (const char* endAt : {"_1.jpg", ".bgnd"}) {
    for (const TFileSystemShape& shape : kFileSystemShapes) {
      SCOPED_TRACE(std::string(shape.Name) + ", ended at " + endAt);
      const TFileSystemShapeSet set(shape);
      dir = top + shape.Name + endAt + "/";
      ASSERT_TRUE(QDir().mkpath(dir));
      ui.saveFile = dir + "Tom.vesk";
      memo->setPlainText("Old story.");
      w->SaveCharacterDialog();
      WriteBytes(dir + "Tom_1.jpg", picture);
      ASSERT_TRUE(ui.messages.empty());

      memo->setPlainText("New story.");
      g_endAt = endAt;
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SetKeptFileMadeForTests(EndAtTheKeptFile);
        const TRenameFails failing(true);
        w->SaveCharacterDialog();
        ::_exit(1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      ASSERT_FALSE(QFileInfo::exists(dir + "Tom.vesk"));

      ui.openFile = dir + "Tom (kept).vesk";
      w->LoadCharacterDialog();
      ASSERT_EQ(w->State().CurrentFileName, "Tom (kept).vesk");
      ui.messages.clear();
      w->SaveCharacterDialog();
      EXPECT_TRUE(IsCharacterFile((dir + "Tom.vesk").toStdString()));
      EXPECT_EQ(ReadBytes(dir + "Tom_1.jpg"), picture);
      // The new text where it was kept whole, else the old one.
      EXPECT_EQ(ReadBytes(dir + "Tom.bgnd"), shape.HardLinks || endAt[1] == '1'
                                                  ? QByteArray("New story.\r\n")
                                                  : QByteArray("Old story.\r\n"));
      if (shape.HardLinks || endAt[1] != '1') {
        EXPECT_TRUE(ui.messages.empty());
      } else {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].second, cutPicture.arg(dir));
      }
      ui.messages.clear();
    }
  }
}

namespace {
constexpr rlim_t kRoomForAPicture = 100000;
// Where a kept picture is written under its name (no hard links), the disk
// fills up once the file is made.
void FillTheDiskAtTheKeptPicture(const std::string& path) {
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kRoomForAPicture;
  if (path.ends_with("_1.jpg")) ::setrlimit(RLIMIT_FSIZE, &limit);
}
}  // namespace

// A kept file that cannot be written whole is not left half written under
// its name, wherever the disk filled up: in the file a link then names, or
// (no hard links) in the file made under the name. The message lists it as
// not kept.
TEST_F(FileFailures, AKeptPictureThatCannotBeWrittenWholeIsNotLeft) {
  const QString top = dir;
  CurrentCharacter.Name.set("Tom");
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  const QByteArray large(200000, 'p');
  for (const TFileSystemShape& shape : kFileSystemShapes) {
    SCOPED_TRACE(shape.Name);
    const TFileSystemShapeSet set(shape);
    dir = top + shape.Name + "/";
    ASSERT_TRUE(QDir().mkpath(dir));
    ui.saveFile = dir + "Tom.vesk";
    w->SaveCharacterDialog();
    WriteBytes(dir + "Tom_1.jpg", large);
    ui.messages.clear();
    {
      const TRenameFails failing(true);
      const FileSizeLimit limit(shape.HardLinks ? kRoomForAPicture : RLIM_INFINITY);
      SetKeptFileMadeForTests(FillTheDiskAtTheKeptPicture);
      w->SaveCharacterDialog();
      SetKeptFileMadeForTests(nullptr);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].second,
              TomGoneKeptAs() + " Rename that file to \"Tom.vesk\" to use it.\nNot kept "
                  "with it:\nCannot create file \"" + dir + "Tom (kept)_1.jpg\": File too large");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Tom (kept).vesk", "Tom_1.jpg"}));
    EXPECT_EQ(ReadBytes(dir + "Tom_1.jpg"), large);
    ui.messages.clear();
  }
}

// A character's pictures are its own. Beside "tom.vesk" and its picture
// "tom_1.jpg", "Tom.vesk" has none: its Pictures tab and its sheets show
// none, its Delete leaves tom's file, a picture put on its tab goes to a
// file of its own, and neither a save under a new name nor the copy a
// failed save keeps takes tom's picture. A name differing only in case is
// Tom's where no other character of the folder may own it.
TEST_F(FileFailures, APictureOfACharacterNamedAlikeInAnotherCaseIsNeverTaken) {
  struct Case {
    const char* others;   // character files beside Tom.vesk ("" for none)
    const char* picture;  // the file holding a picture 1
    bool toms;            // it is Tom's picture
  } cases[] = {
      {"tom.vesk", "tom_1.jpg", false},
      {"TOM.vesk", "tom_1.jpg", false},  // it may be TOM's as well
      {"", "Tom_1.JPG", true},
      {"tom.vesk", "Tom_1.JPG", true},
      {"", "tom_1.jpg", true},  // Tom is the only character of its name
  };
  const QByteArray picture = SolidJpeg(60, 40);
  const QByteArray replacement = SolidJpeg(30, 50);
  WriteBytes(dir + "new.jpg", replacement);
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.others) + " " + c.picture);
    const QString folder = dir + QString("case%1/").arg(++n);
    QDir().mkpath(folder);
    const QString tom = folder + "Tom.vesk";
    if (*c.others) SaveCharacterFile(CorePath(folder + c.others), CurrentCharacter);
    WriteBytes(folder + c.picture, picture);
    const auto openTom = [&] {
      SaveCharacterFile(CorePath(tom), CurrentCharacter);
      w->State().CurrentFileFolder = folder;
      w->State().CurrentFileName = "Tom.vesk";
    };
    openTom();

    PicturesPage* page = Pictures();
    page->LoadCharacterPictures();
    EXPECT_EQ(Shows(1), c.toms);
    const TSheetList list = w->SheetPrinting().Prepare();
    EXPECT_EQ(list.BackgroundPage, c.toms);
    EXPECT_EQ(w->SheetPrinting().Sheets().Sheet10.At("Image1").Picture != nullptr, c.toms);

    ui.saveFile = folder + "New.vesk";
    w->SaveCharacterDialog();
    EXPECT_EQ(QFileInfo::exists(folder + "New_1.jpg"), c.toms);

    openTom();
    ui.saveFile = tom;
    {
      const TRenameFails failing(true);
      w->SaveCharacterDialog();
    }
    EXPECT_EQ(ui.messages.size(), 1u);
    ASSERT_TRUE(QFileInfo::exists(folder + "Tom (kept).vesk"));
    EXPECT_EQ(QFileInfo::exists(folder + "Tom (kept)_1.jpg"), c.toms);
    ui.messages.clear();

    openTom();
    page->LoadCharacterPictures();
    if (!c.toms) {
      ui.questions.clear();
      page->DeleteClick(1);
      page->ImageRightClick(1);
      EXPECT_TRUE(ui.questions.isEmpty());
      EXPECT_EQ(ReadBytes(folder + c.picture), picture);
    }
    ui.openFile = dir + "new.jpg";
    page->ImageDblClick(1);
    EXPECT_TRUE(Shows(1));
    EXPECT_EQ(ReadBytes(folder + c.picture), c.toms ? replacement : picture);
    if (!c.toms) {
      EXPECT_EQ(ReadBytes(folder + "Tom_1.jpg"), replacement);
    }
    EXPECT_TRUE(ui.messages.empty());
  }
}

// A character named near the 255-byte limit of a name saves, and so do its
// companion files: a picture attached to it, its background, and both
// again when it is saved under another such name.
TEST_F(FileFailures, ACharacterNamedNearTheLimitKeepsItsPictureAndBackground) {
  const QString first = QString(250, 'A');
  const QString second = QString(249, 'A') + "B";
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("A long name.");
  ui.saveFile = dir + first;
  ui.saveFilter = "Character Files (*.vesk)";
  w->SaveCharacterDialog();
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  ASSERT_EQ(w->State().CurrentFileName, first + ".vesk");

  const QByteArray picture = SolidJpeg(60, 40);
  WriteBytes(dir + "new.jpg", picture);
  ui.openFile = dir + "new.jpg";
  Pictures()->ImageDblClick(1);
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  EXPECT_TRUE(Shows(1));

  ui.saveFile = dir + second;
  w->SaveCharacterDialog();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  for (const QString& name : {first, second}) {
    SCOPED_TRACE(name.right(1).toStdString());
    const std::string path = CorePath(dir + name + ".vesk");
    EXPECT_EQ(ReadBytes(QtPath(PictureFileName(path, 1))), picture);
    EXPECT_EQ(ReadBytes(QtPath(BackgroundFileName(path))), QByteArray("A long name.\r\n"));
  }
  // Each has its own picture file.
  EXPECT_NE(PictureFileName(CorePath(dir + first + ".vesk"), 1),
            PictureFileName(CorePath(dir + second + ".vesk"), 1));
}

TEST_F(FileFailures, ASearchResultThatCannotBeDeletedKeepsItsRowAndPrintLogEntry) {
  const QString multi = dir + "Multi/";
  QDir().mkpath(multi);
  Config.MultiPath.set(ToCore(multi));
  QStringList paths;
  for (const char* name : {"Anna", "Bert", "Carl"}) {
    CurrentCharacter.Name.set(name);
    paths << dir + name + ".vesk";
    SaveCharacterFile(paths.back().toStdString(), CurrentCharacter);
  }
  auto* page = w->FindPage<SearchPage>();
  w->Pages()->setCurrentWidget(page);
  w->State().SearchResults = paths;
  auto* list = Child<QListWidget>(w.get(), "ListBox8");
  list->clear();
  for (const QString& p : paths) list->addItem(QFileInfo(p).fileName());
  for (const QString& p : paths) w->State().PrintLog.Add(p.toStdString());

  const Undeletable bert(paths[1]);
  REQUIRE_UNDELETABLE(bert);
  for (int i = 0; i < 3; ++i) list->item(i)->setSelected(true);
  ui.answer = true;
  page->DeleteSearchButtonClick();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].second,
            "These files could not be deleted:\n\"" + paths[1] + "\": Operation not permitted");
  EXPECT_EQ(w->State().SearchResults, QStringList{paths[1]});
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Bert.vesk");
  EXPECT_EQ(Child<QLabel>(w.get(), "SearchNum")->text(), "1");
  EXPECT_EQ(w->State().PrintLog.Count(), 1u);
  EXPECT_TRUE(QFileInfo::exists(paths[1]));
  EXPECT_FALSE(QFileInfo::exists(paths[0]));
  EXPECT_FALSE(QFileInfo::exists(paths[2]));
}

// A save whose rename drops the old file and then fails (as a network file
// system may) keeps the character under a name of its own beside it, which
// the message names and the Load dialog lists.
TEST_F(FileFailures, ASaveThatLostTheOldFileNamesTheCopyItKept) {
  CurrentCharacter.Name.set("Tom");
  SaveTom();
  CurrentCharacter.Name.set("Tom the Second");
  ui.saveFile = dir + "Tom.vesk";
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  {
    const TRenameFails failing(true);
    w->SaveCharacterDialog();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(ui.messages[0].second,
            TomGoneKeptAs() + " Rename that file to \"Tom.vesk\" to use it.");
  EXPECT_FALSE(QFileInfo::exists(dir + "Tom.vesk"));
  EXPECT_EQ(QDir(dir).entryList({"*.vesk"}, QDir::Files), QStringList{"Tom (kept).vesk"});
  EXPECT_TRUE(IsCharacterFile((dir + "Tom (kept).vesk").toStdString()));
  ASSERT_EQ(w->OpenCharacterFile(dir + "Tom (kept).vesk"), TOpenResult::Opened);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Tom the Second");
}
