// The Pictures tab in the window: pictures attached, replaced and deleted
// beside a saved character, the statistics and skills cards written as
// JPEGs at quality 75, corrupt pictures, and the card layouts.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "mainwindow/pictures/PictureCards.h"
#include "mainwindow/pictures/PicturesPage.h"
#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/FileBytes.h"
#include "platform/JpegImage.h"
#include "platform/JpegTestSupport.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"
#include "rules/Armour.h"

namespace {
// Fixture giving each test a new shown window with a freshly generated character and an empty
// temporary folder for character files; tests that need a file on disk call SaveCharacter first.
struct PicturesTab : ::testing::Test {
  TestProgramFolder folder;
  QTemporaryDir characters;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  PicturesPage* page = nullptr;
  QString base;  // the character file without its extension

  void SetUp() override {
    // Resets the global lock record before the window is built, so nothing from an earlier test
    // carries in.
    LockRecord = TCharacterRecord{};
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    // Generates a character so CurrentCharacter is filled before any picture or card step.
    w->GenerateClick();
    page = w->FindPage<PicturesPage>();
    // Drops messages raised while building, so each test counts only those its own steps raise.
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  // Saves the current character as Tom.vesk and makes it the current file.
  void SaveCharacter() {
    // base has no extension; picture n is found as base plus _n and a JPEG ending, e.g. Tom_1.jpg
    // for picture 1.
    base = characters.path() + "/Tom";
    SaveCharacterFile((base + ".vesk").toStdString(), CurrentCharacter);
    // Points the window's current file at Tom.vesk, which the page needs to find pictures; without
    // it the handlers act as for an unsaved character.
    w->State().CurrentFileFolder = characters.path() + "/";
    w->State().CurrentFileName = "Tom.vesk";
    // Making the Pictures tab current loads the thumbnails of the saved file.
    w->Pages()->setCurrentWidget(Child(w.get(), "PictureTab"));
  }
  QLabel* Thumbnail(int n) {
    // Thumbnail n is the label named Image with n plus 5, so picture 1 is Image6 and picture 3 is
    // Image8; Image9 is the full-size view.
    return Child<QLabel>(w.get(), QString("Image%1").arg(n + 5).toLatin1().constData());
  }
  // A thumbnail counts as shown only when its label holds a pixmap; an error text alone does not
  // count.
  bool Shows(int n) { return !Thumbnail(n)->pixmap().isNull(); }
};
}  // namespace

// Each case gives a picture size and the rectangle its thumbnail takes in a 152-pixel box starting
// at 1: 300 by 200 becomes 152 by 101, 200 by 300 its mirror, 1000 by 10 keeps 2 pixels of height
// at y 76, and a square or a 0 by 0 size fills the box.
TEST(Thumbnails, PicturesAreFittedIntoTheBoxRoundingHalvesToEven) {
  struct {
    int w, h;
    QRect rect;
  } cases[] = {{300, 200, QRect(1, 27, 152, 101)}, {200, 300, QRect(27, 1, 101, 152)},
               {152, 99, QRect(1, 27, 152, 99)},   {100, 100, QRect(1, 1, 152, 152)},
               {1000, 10, QRect(1, 76, 152, 2)},   {0, 0, QRect(1, 1, 152, 152)}};
  for (auto c : cases) EXPECT_EQ(ThumbnailRect(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

// Without SaveCharacter the window has no current file, so no picture path exists and each handler
// returns without asking, writing or warning.
TEST_F(PicturesTab, AnUnsavedCharacterHasNoPicturesAndTheHandlersDoNothing) {
  w->Pages()->setCurrentWidget(Child(w.get(), "PictureTab"));
  EXPECT_TRUE(page->PicturePath(1).isEmpty());
  // A file is offered to the double click so that only the missing character file can stop the
  // copy.
  ui.openFile = characters.path() + "/x.jpg";
  page->ImageDblClick(1);
  page->CreateCard(2);
  page->DeleteClick(1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.questions.isEmpty());
  // The folder stays empty: nothing was copied and no card was written.
  EXPECT_TRUE(QDir(characters.path()).isEmpty());
  EXPECT_FALSE(Shows(1));
}

TEST_F(PicturesTab, PicturesAreAttachedReplacedAndDeleted) {
  SaveCharacter();
  const QString wide = characters.path() + "/wide.jpg";
  // A real 300 by 200 JPEG, copied byte for byte as picture 1 beside Tom.vesk.
  WriteBytes(wide, SolidJpeg(300, 200));
  ui.openFile = wide;
  page->ImageDblClick(1);
  EXPECT_EQ(ReadBytes(base + "_1.jpg"), ReadBytes(wide));
  EXPECT_TRUE(Shows(1));
  EXPECT_EQ(Thumbnail(1)->geometry(), QRect(1, 27, 152, 101));
  // The open dialog starts in the character's folder.
  EXPECT_EQ(ui.openFolder, characters.path());

  // Chosen as its own replacement, the picture stays.
  ui.openFile = base + "_1.jpg";
  page->ImageDblClick(1);
  EXPECT_EQ(ReadBytes(base + "_1.jpg"), ReadBytes(wide));
  EXPECT_TRUE(Shows(1));

  // A file that is no JPEG is not copied.
  const QString text = characters.path() + "/notes.jpg";
  WriteBytes(text, "just some text");
  ui.openFile = text;
  page->ImageDblClick(1);
  EXPECT_EQ(ReadBytes(base + "_1.jpg"), ReadBytes(wide));
  // The refused copy raises exactly one error message and leaves the earlier picture's bytes.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);

  // A click shows the picture at full size.
  page->ImageClick(1);
  // Image9 takes the picture's own size, 300 by 200.
  EXPECT_EQ(Child<QLabel>(w.get(), "Image9")->size(), QSize(300, 200));

  // The right button asks first; the Delete buttons do not.
  ui.answer = false;
  page->ImageRightClick(1);
  EXPECT_TRUE(QFile::exists(base + "_1.jpg"));
  ASSERT_EQ(ui.questions.size(), 1);
  // The question names the full path of the file to delete.
  EXPECT_EQ(ui.questions[0], "Delete the picture file \"" + base + "_1.jpg\" from disk?");
  ui.answer = true;
  page->ImageRightClick(1);
  EXPECT_FALSE(QFile::exists(base + "_1.jpg"));
  EXPECT_FALSE(Shows(1));
  // Deleting the picture shown also empties the full-size view to 0 by 0.
  EXPECT_EQ(Child<QLabel>(w.get(), "Image9")->size(), QSize(0, 0));

  // A picture written straight to disk appears only after LoadCharacterPictures; 10 by 20 is
  // scaled up to 76 by 152, centred at x 39.
  WriteBytes(base + "_3.jpg", SolidJpeg(10, 20));
  page->LoadCharacterPictures();
  EXPECT_EQ(Thumbnail(3)->geometry(), QRect(39, 1, 76, 152));
  page->DeleteClick(3);
  EXPECT_FALSE(QFile::exists(base + "_3.jpg"));
  // Still two questions, both from the right clicks: DeleteClick removed picture 3 without asking.
  EXPECT_EQ(ui.questions.size(), 2);
}

// The full-size view follows its file: a picture replaced or drawn anew
// while shown is shown as it now is, by the mouse as by the handlers.
TEST_F(PicturesTab, TheFullSizeViewShowsThePictureNowInTheFile) {
  SaveCharacter();
  // Lets pending events run so the tab is laid out before real mouse clicks reach the thumbnail
  // labels.
  QCoreApplication::processEvents();
  WriteBytes(base + "_1.jpg", SolidJpeg(300, 200));
  page->LoadCharacterPictures();
  auto* view = Child<QLabel>(w.get(), "Image9");
  // Real mouse events rather than direct handler calls, so the labels' own event handling is
  // covered too.
  QTest::mouseClick(Thumbnail(1), Qt::LeftButton);
  ASSERT_EQ(view->size(), QSize(300, 200));

  QImage red(200, 300, QImage::Format_RGB888);
  red.fill(QColor(200, 20, 20));
  const QString tall = characters.path() + "/tall.jpg";
  // A red portrait picture, so both the size and the colour of the view show the replacement.
  WriteBytes(tall, EncodeJpeg(red, 90));
  ui.openFile = tall;
  QTest::mouseDClick(Thumbnail(1), Qt::LeftButton);
  ASSERT_EQ(ReadBytes(base + "_1.jpg"), ReadBytes(tall));
  EXPECT_EQ(view->size(), QSize(200, 300));
  // JPEG is lossy, so the centre pixel is only checked to be clearly red.
  const QColor shown = view->pixmap().toImage().pixelColor(100, 150);
  EXPECT_GT(shown.red(), 150);
  EXPECT_LT(shown.blue(), 60);

  // A replacement that is refused leaves the picture of the file shown.
  const QString text = characters.path() + "/notes.jpg";
  WriteBytes(text, "just some text");
  ui.openFile = text;
  // The refused text file leaves the view on the 200 by 300 picture now in the file.
  page->ImageDblClick(1);
  EXPECT_EQ(view->size(), QSize(200, 300));

  // A card drawn over the picture shown.
  WriteBytes(base + "_2.jpg", SolidJpeg(40, 30));
  page->LoadCharacterPictures();
  page->ImageClick(2);
  ASSERT_EQ(view->size(), QSize(40, 30));
  ui.answer = true;
  // The card overwrites picture 2, which the view shows, after the overwrite question is answered
  // yes; the view takes the card's 1074 by 1074 size.
  page->CreateCard(2);
  EXPECT_EQ(view->size(), QSize(1074, 1074));

  // Another picture's change leaves the view alone; its file gone clears it.
  ui.openFile = tall;
  // Writes picture 3 from tall.jpg; the view is showing picture 2 and keeps it.
  page->ImageDblClick(3);
  EXPECT_EQ(view->size(), QSize(1074, 1074));
  QFile::remove(base + "_2.jpg");
  // Reloading after picture 2's file was removed empties the view.
  page->LoadCharacterPictures();
  EXPECT_EQ(view->size(), QSize(0, 0));
  EXPECT_TRUE(view->pixmap().isNull());
}

TEST_F(PicturesTab, UpperCaseNamesAreFoundAndACorruptPictureSpoilsOnlyItself) {
  SaveCharacter();
  // Picture 1 has an upper-case ending and bytes that do not decode as a picture.
  WriteBytes(base + "_1.JPG", "\xFF\xD8\xFF\xE0 this is not a picture");
  WriteBytes(base + "_2.jpg", SolidJpeg(200, 300));
  // Switching away and back loads the pictures, as showing the tab does.
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  w->Pages()->setCurrentWidget(Child(w.get(), "PictureTab"));
  EXPECT_FALSE(Shows(1));
  // The corrupt picture gets a text in its label instead of a pixmap and raises no message, while
  // picture 2 still loads.
  EXPECT_FALSE(Thumbnail(1)->text().isEmpty());
  EXPECT_TRUE(Shows(2));
  EXPECT_EQ(Thumbnail(2)->geometry(), QRect(27, 1, 101, 152));
  EXPECT_TRUE(ui.messages.empty());
  // Delete finds the file under its upper-case ending.
  page->DeleteClick(1);
  EXPECT_FALSE(QFile::exists(base + "_1.JPG"));
}

// A picture file above the limit is neither shown nor copied, unread; a
// huge picture is kept as a thumbnail of its box and shown full at most at
// the full view's size.
TEST_F(PicturesTab, HugePictureFilesAndPicturesStayBounded) {
  SaveCharacter();
  const QString big = characters.path() + "/big.jpg";
  WriteBytes(big, SolidJpeg(16, 16));
  // One byte over the limit, so the size check alone must refuse the file.
  ASSERT_TRUE(QFile(big).resize(kMaxPictureFileSize + 1));  // sparse
  // The oversized file becomes picture 1 directly to test loading; big stays for the copy attempt
  // below.
  ASSERT_TRUE(QFile::copy(big, base + "_1.jpg"));
  // A header claiming 8,000 x 6,000 pixels.
  QByteArray claiming = SolidJpeg(16, 16);
  // Finds the start-of-frame marker of the baseline JPEG.
  const int sof = claiming.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  // By the JPEG layout the height is the big-endian pair 5 bytes past the marker and the width the
  // pair 7 bytes past it, so the header now claims 8000 by 6000.
  for (const auto& [at, value] : {std::pair{5, 6000}, std::pair{7, 8000}}) {
    claiming[sof + at] = static_cast<char>(value >> 8);
    claiming[sof + at + 1] = static_cast<char>(value & 0xFF);
  }
  WriteBytes(base + "_2.jpg", claiming);
  page->LoadCharacterPictures();
  EXPECT_FALSE(Shows(1));
  EXPECT_EQ(Thumbnail(1)->text(), "Picture larger\nthan 32 MB");
  ASSERT_TRUE(Shows(2));
  // 8000 by 6000 keeps the 4 to 3 shape: 152 by 114 in the box, at y 1 plus 19.
  EXPECT_EQ(Thumbnail(2)->geometry(), QRect(1, 20, 152, 114));
  // The stored pixmap is no wider than the box, not the claimed picture.
  EXPECT_LE(Thumbnail(2)->pixmap().width(), 152);
  page->ImageClick(2);
  // The full view is capped at 4096 wide with the height kept in proportion: 3072.
  EXPECT_EQ(Child<QLabel>(w.get(), "Image9")->size(), QSize(4096, 3072));

  ui.openFile = big;
  // Copying the oversized file into slot 3 is refused before reading; the message names the path.
  page->ImageDblClick(3);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "\"" + big + "\" is larger than 32 MB and is not read.");
  EXPECT_FALSE(QFile::exists(base + "_3.jpg"));
}

TEST_F(PicturesTab, BothCardsAreWrittenAsJpegsAtQuality75) {
  ClearArmour(CurrentCharacter);
  CurrentCharacter.ArmourSizeFactor = 1.0;
  AddArmourPiece(44, CurrentCharacter);
  SaveCharacter();
  // Both cards are written without a question, since no picture files exist yet.
  page->CreateCard(2);
  page->CreateCard(3);
  for (int n : {2, 3}) {
    const QByteArray data = ReadBytes(base + QString("_%1.jpg").arg(n));
    const QImage card = DecodeJpeg(data);
    ASSERT_EQ(card.size(), QSize(1074, 1074)) << n;
    const QuantTables t = ReadQuantTables(data);
    EXPECT_EQ(t.luminance, 8);
    EXPECT_EQ(t.chrominance, 9);
    // The bottom right corner carries the card's background, checked with a tolerance of 2 for the
    // lossy encoding.
    EXPECT_NEAR(card.pixelColor(1070, 1070).red(), 220, 2);
    int dark = 0;  // text was drawn near the top left
    for (int y = 15; y < 80; ++y)
      for (int x = 30; x < 300; ++x) dark += card.pixelColor(x, y).lightness() < 100;
    // At least 201 dark pixels in that strip show text was drawn.
    EXPECT_GT(dark, 200) << n;
    EXPECT_TRUE(Shows(n));
  }
  EXPECT_TRUE(ui.questions.isEmpty());

  // Refusing to overwrite keeps the old picture's bytes.
  const QByteArray old = ReadBytes(base + "_2.jpg");
  // Renames and saves again so the file still matches the shown character, as a card for a
  // mismatched file is refused; the new name makes the overwritten bytes differ.
  CurrentCharacter.Name.set("Someone Else");
  SaveCharacterFile((base + ".vesk").toStdString(), CurrentCharacter);
  // The existing picture 2 triggers the overwrite question; answering no leaves its bytes.
  ui.answer = false;
  page->CreateCard(2);
  EXPECT_EQ(ui.questions, QStringList{"Picture file exists, overwrite?"});
  EXPECT_EQ(ReadBytes(base + "_2.jpg"), old);
  ui.answer = true;
  page->CreateCard(2);
  EXPECT_NE(ReadBytes(base + "_2.jpg"), old);
  EXPECT_TRUE(ui.messages.empty());
}

// The file shown is the file replaced, overwritten and deleted, whatever
// the case of its ending: no second file appears beside it.
TEST_F(PicturesTab, UpperCaseEndingsAreReplacedOverwrittenAndDeletedInPlace) {
  SaveCharacter();
  WriteBytes(base + "_1.JPG", SolidJpeg(20, 20));
  // Mixed-case endings on both pictures, one to be replaced and one to be overwritten by a card.
  WriteBytes(base + "_2.Jpg", SolidJpeg(20, 20));
  page->LoadCharacterPictures();
  ASSERT_TRUE(Shows(1));
  const QString wide = characters.path() + "/wide.jpg";
  WriteBytes(wide, SolidJpeg(300, 200));
  ui.openFile = wide;
  page->ImageDblClick(1);
  EXPECT_EQ(ReadBytes(base + "_1.JPG"), ReadBytes(wide));
  // The copy lands on the existing upper-case file; no lower-case twin is made.
  EXPECT_FALSE(QFile::exists(base + "_1.jpg"));
  EXPECT_EQ(Thumbnail(1)->geometry(), QRect(1, 27, 152, 101));

  ui.answer = true;
  page->CreateCard(2);
  // The question shows the existing .Jpg file was found.
  EXPECT_EQ(ui.questions, QStringList{"Picture file exists, overwrite?"});
  EXPECT_EQ(DecodeJpeg(ReadBytes(base + "_2.Jpg")).size(), QSize(1074, 1074));
  EXPECT_FALSE(QFile::exists(base + "_2.jpg"));

  page->DeleteClick(1);
  page->DeleteClick(2);
  EXPECT_FALSE(Shows(1));
  EXPECT_FALSE(Shows(2));
  page->LoadCharacterPictures();
  EXPECT_FALSE(Shows(1));
  EXPECT_FALSE(Shows(2));
  // Only the character file and the source picture remain; both pictures are gone.
  EXPECT_EQ(QDir(characters.path()).entryList(QDir::Files),
            (QStringList{"Tom.vesk", "wide.jpg"}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PicturesTab, CardsAreNeverSavedBesideAnotherCharactersFile) {
  SaveCharacter();
  // Another character is shown while the file names still point at Tom
  // (as after a batch, which leaves the last character of the run shown).
  w->GenerateClick();
  w->State().CurrentFileFolder = characters.path() + "/";
  w->State().CurrentFileName = "Tom.vesk";
  // Moves the creation time so the shown character cannot match the saved Tom even by chance.
  CurrentCharacter.Created += 1.0;
  page->CreateCard(2);
  page->CreateCard(3);
  EXPECT_FALSE(QFile::exists(base + "_2.jpg"));
  EXPECT_FALSE(QFile::exists(base + "_3.jpg"));
  // One error per card, each naming the file the cards would have gone beside.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[0].second.contains("Tom.vesk"));
}

// Saved under another name while the tab is current, the character's
// pictures are those of its new file: the tab shows them at once, as its
// buttons act on them.
TEST_F(PicturesTab, ASaveUnderAnotherNameShowsThePicturesOfTheNewFile) {
  SaveCharacter();  // Tom has no pictures
  const QString tim = characters.path() + "/Tim.vesk";
  // Tim.vesk exists with picture 1 beside it, so the save below overwrites it.
  SaveCharacterFile(CorePath(tim), CurrentCharacter);
  WriteBytes(characters.path() + "/Tim_1.jpg", SolidJpeg(200, 300));
  ASSERT_FALSE(Shows(1));
  Config.SavePath.set(ToCore(characters.path() + "/"));
  Config.SaveCatalogStructure = 0;
  // The faked save dialog returns Tim.vesk with the character-file filter.
  ui.saveFile = tim;
  ui.saveFilter = "Character Files (*.vesk)";
  ui.answer = true;  // "Overwrite file?"
  w->SaveCharacterDialog();
  ASSERT_TRUE(ui.messages.empty());
  ASSERT_EQ(w->State().CurrentFileName, "Tim.vesk");
  // The tab stays current through the save, so its thumbnails must be refreshed without a tab
  // switch.
  ASSERT_EQ(w->Pages()->currentWidget(), Child(w.get(), "PictureTab"));
  EXPECT_TRUE(Shows(1));
  // Tim's 200 by 300 picture is fitted as 101 by 152.
  EXPECT_EQ(Thumbnail(1)->geometry(), QRect(27, 1, 101, 152));
}

TEST_F(PicturesTab, TheFullSizeViewIsDraggedAtTheConfiguredSpeed) {
  SaveCharacter();
  // A picture larger than the view, so it can scroll both ways.
  WriteBytes(base + "_1.jpg", SolidJpeg(2000, 1500));
  page->LoadCharacterPictures();
  page->ImageClick(1);
  auto* view = Child<QScrollArea>(w.get(), "ScrollBox3");
  auto* image = Child<QLabel>(w.get(), "Image9");
  // The image shows a bitmap cursor before any press.
  EXPECT_EQ(image->cursor().shape(), Qt::BitmapCursor);
  Config.ScrollSpeed = 3;
  view->horizontalScrollBar()->setValue(100);
  view->verticalScrollBar()->setValue(100);
  // Sends events straight to the image label; the local position stays fixed, only the global one
  // moves.
  auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(10, 10), QPointF(10, 10), global, button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(image, &e);
  };
  send(QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton);
  // Pressing sets an override cursor drawn like the state's DragCursor23.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage(),
            w->State().DragCursor23().pixmap().toImage());
  send(QEvent::MouseMove, {390, 280}, Qt::NoButton);
  // The mouse moved 10 left and 20 up; at speed 3 the view scrolls against it: 100 + 30 = 130
  // across, 100 + 60 = 160 down.
  EXPECT_EQ(view->horizontalScrollBar()->value(), 130);
  EXPECT_EQ(view->verticalScrollBar()->value(), 160);
  send(QEvent::MouseButtonRelease, {390, 280}, Qt::LeftButton);
  // Releasing removes the override cursor.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Checks the statistics card for editions 1 and 2 by the texts it holds and where they are placed.
GUARDED_TEST(Cards, TheStatisticsCardFollowsTheEdition) {
  TCharacterRecord c{};
  c.Name.set("Tom");
  c.Edition = 1;
  c.Morality = 17;
  // Attribute n gets value n, so each value text shows its attribute's place in two digits: 03 for
  // attribute 3.
  for (int n = 1; n <= 14; ++n) c.Attribute(n) = {static_cast<int8_t>(n), 0, 0};
  ClearArmour(c);
  // texts lists every text; find returns the first text with that string, or an empty one.
  auto texts = [](const std::vector<TCardText>& card) {
    QStringList out;
    for (const TCardText& t : card) out << t.Text;
    return out;
  };
  auto find = [](const std::vector<TCardText>& card, const QString& text) {
    for (const TCardText& t : card)
      if (t.Text == text) return t;
    return TCardText{};
  };
  const auto first = StatisticsCard(c, "Arial");
  // The name is drawn upper case and bold at the kH50b pixel size.
  EXPECT_EQ(first[0].Text, "TOM");
  EXPECT_EQ(first[0].Rect.topLeft(), QPoint(30, 15));
  EXPECT_EQ(first[0].PixelSize, kH50b);
  EXPECT_TRUE(first[0].Bold);
  // The occupation line is fitted into one line below the name.
  EXPECT_EQ(first[1].Rect, QRect(QPoint(50, 82), QPoint(1043, 82 + kH50b - 1)));
  EXPECT_LT(first[1].PixelSize, kH50b);
  // y0 is the first attribute row: 82 plus the occupation line's fitted pixel size; each further
  // row is kH40 lower.
  const int y0 = 82 + first[1].PixelSize;
  EXPECT_EQ(find(first, "Com").Rect.topLeft(), QPoint(160, y0));
  // Each value sits 110 pixels left of its label: 17 at 50 before Mor at 160, and 03 at 750 before
  // the label at 860.
  EXPECT_EQ(find(first, "03").Rect.topLeft(), QPoint(750, y0));
  EXPECT_EQ(find(first, "Spd").Rect.topLeft(), QPoint(860, y0 + kH40));
  EXPECT_EQ(find(first, "Tch").Rect.topLeft(), QPoint(160, y0 + 3 * kH40));
  EXPECT_EQ(find(first, "Wil").Rect.topLeft(), QPoint(510, y0 + 4 * kH40));
  EXPECT_EQ(find(first, "Mor").Rect.topLeft(), QPoint(160, y0 + 5 * kH40));
  EXPECT_EQ(find(first, "17").Rect.topLeft(), QPoint(50, y0 + 5 * kH40));
  EXPECT_EQ(find(first, "Combat Attributes").Rect.topLeft(), QPoint(50, y0 + 6 * kH40));
  EXPECT_TRUE(texts(first).contains("End"));

  c.Edition = 2;
  const auto second = StatisticsCard(c, "Arial");
  const QStringList words = texts(second);
  EXPECT_TRUE(words.contains("Sta"));
  EXPECT_FALSE(words.contains("End"));
  EXPECT_FALSE(words.contains("Spd"));
  EXPECT_FALSE(words.contains("Tch"));
  EXPECT_FALSE(words.contains("06"));  // no speed value
  // In edition 2 Eye takes Spd's place, and Wil moves to the third row at 860.
  EXPECT_EQ(find(second, "Eye").Rect.topLeft(), QPoint(860, y0 + kH40));
  EXPECT_EQ(find(second, "Wil").Rect.topLeft(), QPoint(860, y0 + 3 * kH40));
  // One empty row before the morality.
  EXPECT_EQ(find(second, "Mor").Rect.topLeft(), QPoint(160, y0 + 5 * kH40));
}

GUARDED_TEST(Cards, TextsOfTheCards) {
  TCharacterRecord c{};
  ClearArmour(c);
  c.ArmourSizeFactor = 1.0;
  for (int n = 1; n <= 14; ++n) c.Attribute(n) = {10, 0, 0};
  c.Encumbrance = 3;
  c.Mobility = 50;
  // Only the first 28 characters are checked: the combat text opens with encumbrance and mobility.
  EXPECT_EQ(CardCombatText(c).substr(0, 28), "Encumberance 3, Mobility 50,");
  EXPECT_EQ(CardArmourText(c), "");
  AddArmourPiece(14, c);
  AddArmourPiece(8, c);
  EXPECT_EQ(CardArmourText(c), "Cap (Quilt), Cap/Hat (Leather)");
  // Skill 2 is set before skill 1, yet the text lists skill 1's 40 first and ends with skill 2's
  // 45, joined by a single comma.
  c.Skill(2) = {30, 45, 3, 0};
  c.Skill(1) = {20, 40, 2, 0};
  const std::string skills = CardSkillsText(c);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), ','), 1);
  EXPECT_NE(skills.find(" 40, "), std::string::npos);
  EXPECT_EQ(skills.substr(skills.size() - 3), " 45");
  // The skills card holds a heading and one body text, which may be clipped to its rectangle.
  const auto card = SkillsCard(c, "Arial");
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[0].Text, "Skills");
  EXPECT_FALSE(card[1].Flags & Qt::TextDontClip);
}
