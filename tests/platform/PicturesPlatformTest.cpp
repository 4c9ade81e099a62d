// Pictures: the file tests and listings, JPEG encoding and decoding through
// libjpeg (quality, corrupt and oversized files), text fitting on cards and
// drag scrolling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "platform/CardCanvas.h"
#include "platform/DragState.h"
#include "platform/FileLists.h"
#include "platform/FileBytes.h"
#include "platform/JpegImage.h"
#include "platform/JpegTestSupport.h"

namespace {
void Touch(const QString& path, const QByteArray& data = "x") { WriteBytes(path, data); }

QByteArray SmallJpeg(int w, int h) { return SolidJpeg(w, h, QColor(10, 200, 30), 75); }
}  // namespace

TEST(PictureFiles, IsPictureFileGoesByTheExtensionInAnyCase) {
  struct {
    const char* name;
    bool picture;
  } cases[] = {{"a.jpg", true},      {"a.JPG", true},    {"a.WmF", true},  {"b.emf", true},
               {"c.Bmp", true},      {"a.jpeg", false},  {"a.png", false}, {"jpg", false},
               {"a.jpg.txt", false}, {"dir/a.jpg", true}};
  for (auto c : cases) EXPECT_EQ(IsPictureFile(c.name), c.picture) << c.name;
}

TEST(PictureFiles, ListingShowsThePlainPictureFilesSortedByName) {
  QTemporaryDir dir;
  const QString f = dir.path() + "/";
  Touch(f + "b.jpg");
  Touch(f + "A.Jpg");
  Touch(f + "c.jpeg");
  Touch(f + "d.wmf");
  Touch(f + "e.bmp");
  Touch(f + ".hidden.jpg");
  QDir(f).mkdir("sub.jpg");
  EXPECT_EQ(ListPictureFiles(dir.path()), (QStringList{f + "A.Jpg", f + "b.jpg", f + "e.bmp"}));
  EXPECT_TRUE(ListPictureFiles(f + "missing").isEmpty());
}

TEST(Jpeg, CardRoundTripAtQuality75) {
  const QImage card = DrawCard({}, "Arial");
  ASSERT_EQ(card.size(), QSize(1074, 1074));
  const QByteArray data = EncodeJpeg(card, 75);
  ASSERT_FALSE(data.isEmpty());
  const QuantTables t = ReadQuantTables(data);
  EXPECT_EQ(t.components, 3);
  EXPECT_EQ(t.luminance, 8);    // 16 x 50 %
  EXPECT_EQ(t.chrominance, 9);  // 17 x 50 %, rounded
  const QImage back = DecodeJpeg(data);
  ASSERT_EQ(back.size(), QSize(1074, 1074));
  const QColor corner = back.pixelColor(0, 0);
  EXPECT_NEAR(corner.red(), 220, 2);
  EXPECT_NEAR(corner.green(), 220, 2);
  EXPECT_NEAR(corner.blue(), 220, 2);
}

TEST(Jpeg, CorruptAndOversizedFilesAreRefusedWithoutEndingTheProcess) {
  EXPECT_TRUE(DecodeJpeg("not a picture at all").isNull());
  EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
  const QByteArray good = SmallJpeg(16, 8);
  ASSERT_FALSE(DecodeJpeg(good).isNull());
  // Cut off inside the headers.
  EXPECT_TRUE(DecodeJpeg(good.left(good.size() / 4)).isNull());
  // Garbage after the start-of-image marker.
  QByteArray garbage = good.left(2);
  garbage.append(QByteArray(200, '\x55'));
  EXPECT_TRUE(DecodeJpeg(garbage).isNull());
  // A frame header announcing 65000 x 65000 pixels is refused before decoding.
  QByteArray huge = good;
  const int sof = huge.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  for (int k : {5, 7}) {
    huge[sof + k] = '\xFD';
    huge[sof + k + 1] = '\xE8';
  }
  EXPECT_TRUE(DecodeJpeg(huge).isNull());

  QTemporaryDir dir;
  Touch(dir.path() + "/bad.jpg", "\xFF\xD8\xFF\xE0garbage");
  EXPECT_TRUE(LoadJpeg(dir.path() + "/bad.jpg").isNull());
  EXPECT_TRUE(LoadJpeg(dir.path() + "/missing.jpg").isNull());
}

namespace {
// A small JPEG whose frame header claims width x height: its few bytes of
// data decode to a picture of that size.
QByteArray ClaimingJpeg(int width, int height) {
  QByteArray data = SmallJpeg(16, 16);
  const int sof = data.indexOf("\xFF\xC0");
  EXPECT_GT(sof, 0);
  data[sof + 5] = static_cast<char>(height >> 8);
  data[sof + 6] = static_cast<char>(height & 0xFF);
  data[sof + 7] = static_cast<char>(width >> 8);
  data[sof + 8] = static_cast<char>(width & 0xFF);
  return data;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long StatusKb(const char* field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(static_cast<int>(std::strlen(field)) + 1).trimmed().split(' ')[0].toLong();
  return -1;
}

// Starts measuring the peak of resident memory anew.
bool ResetMemoryPeak() {
  QFile refs("/proc/self/clear_refs");
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
}  // namespace

// A picture is decoded at the size it is drawn at: a header claiming
// 8,000 x 8,000 pixels (192 MB as RGB, twice that decoded whole) decodes
// with less than 128 MB more resident memory than before (a margin for the
// sanitizers' bookkeeping; about 30 MB without), and comes out at the size
// asked for.
// A JPEG is whole only up to its end mark: cut anywhere before it (a copy
// a killed writer left), it is not, though its first part may still decode
// into a picture; what follows the end mark does not count. A length in a
// segment (a camera's data holding a whole small picture) is followed.
TEST(Jpeg, OnlyAJpegThatReachesItsEndMarkIsWhole) {
  const QByteArray good = SolidJpeg(300, 200);
  const QByteArray segment("\xFF\xE1\x00\x06\xFF\xD8\xFF\xD9", 8);  // holds an end mark
  const QByteArray withSegment = good.left(2) + segment + good.mid(2);
  const QByteArray small = SolidJpeg(40, 30, QColor(10, 200, 30), 75);
  ASSERT_EQ(good.right(2), QByteArray("\xFF\xD9"));
  ASSERT_FALSE(DecodeJpeg(good.left(good.size() - 2)).isNull());  // cut, still a picture
  struct Case {
    const char* what;
    QByteArray data;
    bool whole;
  } cases[] = {
      {"whole", good, true},
      {"with bytes after its end", good + QByteArray(100, '\0'), true},
      {"with a segment holding an end mark", withSegment, true},
      {"another whole one", small, true},
      {"empty", QByteArray(), false},
      {"not a JPEG", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR"), false},
      {"its start only", good.left(2), false},
      {"cut after the segment holding an end mark", withSegment.left(10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsWholeJpeg(std::string_view(c.data.constData(), c.data.size())), c.whole);
  }
  for (const QByteArray& picture : {good, withSegment, small})
    for (qsizetype size = 0; size < picture.size(); ++size)
      ASSERT_FALSE(IsWholeJpeg(std::string_view(picture.constData(), size)))
          << "cut at " << size << " of " << picture.size();
}

TEST(Jpeg, PicturesAreDecodedAtTheSizeTheyAreDrawn) {
  struct Case {
    int width, height;
    QSize fit, expected;
  } cases[] = {
      {8000, 8000, {152, 152}, {152, 152}},
      {8000, 4000, {2048, 2048}, {2048, 1024}},
      {300, 200, {152, 152}, {152, 101}},
      {100, 50, {152, 152}, {100, 50}},  // smaller than the box: as it is
  };
  for (const Case& k : cases) {
    const QByteArray data = ClaimingJpeg(k.width, k.height);
    const bool measured = ResetMemoryPeak();
    const long before = StatusKb("VmRSS:");
    QSize original;
    const QImage image = DecodeJpeg(data, k.fit, &original);
    if (measured && before > 0) {
      EXPECT_LT(StatusKb("VmHWM:") - before, 128 * 1024) << k.width << "x" << k.height;
    }
    EXPECT_EQ(image.size(), k.expected) << k.width << "x" << k.height;
    EXPECT_EQ(original, QSize(k.width, k.height));
  }
}

// A picture file above the stated size is refused before it is read.
TEST(Jpeg, PictureFilesAboveTheLimitAreNotRead) {
  QTemporaryDir dir;
  const QString big = dir.path() + "/big.jpg", png = dir.path() + "/big.png";
  for (const QString& name : {big, png}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SmallJpeg(16, 16));
    ASSERT_TRUE(f.resize(kMaxPictureFileSize + 1));  // sparse: no disk used
  }
  EXPECT_EQ(PictureFileLimitText(), "32 MB");
  EXPECT_TRUE(PictureFileTooLarge(big));
  EXPECT_TRUE(LoadJpeg(big).isNull());
  EXPECT_TRUE(LoadPicture(big).isNull());
  EXPECT_TRUE(LoadPicture(png).isNull());
  QFile cut(big);
  ASSERT_TRUE(cut.resize(kMaxPictureFileSize));  // at the limit it is read
  EXPECT_FALSE(PictureFileTooLarge(big));
  EXPECT_EQ(LoadJpeg(big).size(), QSize(16, 16));
  // A FIFO named ".jpg" is never opened (it would wait for a writer).
  const QString fifo = dir.path() + "/fifo.jpg";
  ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
  EXPECT_TRUE(LoadJpeg(fifo).isNull());
  EXPECT_TRUE(LoadPicture(fifo).isNull());
}

TEST(CardText, FittingEndsOneStepBelowTheFirstFitAndNeverBelowSix) {
  const QRect line(50, 100, 994, 67);
  const int single = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  // A text that fits at once (a line is taller than the font's pixel size).
  EXPECT_EQ(FitTextInRect(QRect(50, 100, 994, 134), "Arial", 67, true, single, "Ranger"), 66);
  // In a rectangle as high as the pixel size even a short word shrinks.
  EXPECT_LT(FitTextInRect(line, "Arial", 67, true, single, "Ranger"), 66);
  const QString longText = QString("Shek-P'var Mage of the Odivshe Convocation ").repeated(3);
  const int fitted = FitTextInRect(line, "Arial", 67, true, single, longText);
  EXPECT_GE(fitted, 6);
  EXPECT_LT(fitted, 66);
  auto fits = [&](int px) {
    const QRect r = QFontMetrics(CardFont("Arial", px, true)).boundingRect(line, single, longText);
    return r.width() <= line.width() && r.height() <= line.height();
  };
  EXPECT_TRUE(fits(fitted + 1));
  EXPECT_FALSE(fits(fitted + 2));
  // A text that fits at no size stops at 6.
  EXPECT_EQ(FitTextInRect(QRect(0, 0, 10, 10), "Arial", 67, false, single, longText), 6);
}

TEST(CardText, DrawnTextsDarkenTheCard) {
  const QImage blank = DrawCard({}, "Arial", 200);
  const QImage text = DrawCard(
      {{"WWWW", QRect(10, 10, 180, 60), 40, true, Qt::AlignLeft | Qt::AlignTop}}, "Arial", 200);
  EXPECT_EQ(blank.pixelColor(30, 30), QColor(220, 220, 220));
  int dark = 0;
  for (int y = 10; y < 70; ++y)
    for (int x = 10; x < 190; ++x) dark += text.pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 100);
}

TEST(DragState, TheViewFollowsTheMouseTimesTheSpeed) {
  QScrollArea view;
  auto* picture = new QLabel;
  picture->setFixedSize(2000, 2000);
  view.setWidget(picture);
  view.resize(300, 300);
  view.show();
  const QCursor dragging(Qt::ClosedHandCursor);
  for (int speed = 1; speed <= 4; ++speed) {
    view.horizontalScrollBar()->setValue(500);
    view.verticalScrollBar()->setValue(400);
    TDragState drag;
    auto event = [](QEvent::Type type, QPointF global, Qt::MouseButton button) {
      return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), global, button,
                         type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    };
    // Other buttons do nothing.
    drag.Press(event(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton), view, speed, dragging);
    EXPECT_FALSE(drag.Dragging);
    drag.Press(event(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton), view, speed, dragging);
    EXPECT_TRUE(drag.Dragging);
    EXPECT_EQ(drag.AnchorX, 100 * speed + 500);
    drag.Move(event(QEvent::MouseMove, {80, 90}, Qt::NoButton), view, speed);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 500 + 20 * speed) << speed;
    EXPECT_EQ(view.verticalScrollBar()->value(), 400 + 10 * speed) << speed;
    drag.Release(event(QEvent::MouseButtonRelease, {80, 90}, Qt::LeftButton));
    EXPECT_FALSE(drag.Dragging);
    drag.Move(event(QEvent::MouseMove, {0, 0}, Qt::NoButton), view, speed);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 500 + 20 * speed);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
