// Draws the program's own start pictures (FrontPics) as JPEG files, and with
// --forms the pictures the forms hold (kept in mainwindow/startup/pictures).
// usage: make_pictures <output folder> [<PNG folder to look at them>]
//        make_pictures --forms <output folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include "mainwindow/startup/StartForms.h"
#include "platform/JpegImage.h"

namespace {
// Every picture is W by H pixels, and the helpers below draw within this frame.
constexpr int W = 480, H = 360;

// Sky fills the whole image, so each picture calls it first and paints everything else over it.
void Sky(QPainter& p, QColor top, QColor bottom) {
  QLinearGradient g(0, 0, 0, H);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(0, 0, W, H, g);
}

// Mountains builds one closed silhouette from the bottom-left corner, alternating peaks and dips
// until x reaches W. Each peak rises 0.4 to 0.99 of height above base; for example, base 240 and
// height 110 put the peaks between y 131 and 196. The last points can pass the right edge, and the
// image clips them.
void Mountains(QPainter& p, QRandomGenerator& rnd, QColor color, double base, double height) {
  QPainterPath path;
  path.moveTo(0, H);
  double x = 0;
  path.lineTo(0, base);
  while (x < W) {
    double peak = x + 40 + rnd.bounded(60);
    double top = base - height * (0.4 + rnd.bounded(60) / 100.0);
    path.lineTo(peak, top);
    x = peak + 40 + rnd.bounded(60);
    // Dips rise up to 0.3 of height above base, and the +1 keeps the bound above zero for small
    // heights.
    path.lineTo(x, base - rnd.bounded(static_cast<int>(height * 0.3) + 1));
  }
  path.lineTo(W, H);
  path.closeSubpath();
  p.fillPath(path, color);
}

// x is the keep's left edge and ground its baseline. Three towers stand at x-10, x+45 and x+100,
// each with three 8-pixel merlons. The pen is set back to none after the flagpole so the door has
// no outline.
void Castle(QPainter& p, double x, double ground) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 66, 78));
  p.drawRect(QRectF(x, ground - 70, 120, 70));
  for (int t = 0; t < 3; ++t) {
    double tx = x - 10 + t * 55;
    p.drawRect(QRectF(tx, ground - 110, 30, 110));
    for (int c = 0; c < 3; ++c) p.drawRect(QRectF(tx + c * 11, ground - 118, 8, 8));
  }
  p.setBrush(QColor(150, 30, 30));
  QPainterPath flag;
  flag.moveTo(x + 60, ground - 150);
  flag.lineTo(x + 85, ground - 142);
  flag.lineTo(x + 60, ground - 134);
  p.drawPath(flag);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(QPointF(x + 60, ground - 110), QPointF(x + 60, ground - 150));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 210, 120));
  p.drawRect(QRectF(x + 50, ground - 40, 20, 40));
}

// Each tree is a triangle h tall and 2h/3 wide, with h between 30 and 79 and its base on ground.
// Its x and colour come from rnd, so the tree count changes every later draw.
void Trees(QPainter& p, QRandomGenerator& rnd, double ground, int count) {
  for (int i = 0; i < count; ++i) {
    double x = rnd.bounded(W);
    double h = 30 + rnd.bounded(50);
    QPainterPath t;
    t.moveTo(x, ground - h);
    t.lineTo(x - h / 3, ground);
    t.lineTo(x + h / 3, ground);
    t.closeSubpath();
    p.fillPath(t, QColor(20 + rnd.bounded(30), 70 + rnd.bounded(40), 30));
  }
}

// The halo has radius 3r. It is solid out to a third of that, which is about r, then drops to
// alpha 60 and fades to transparent.
void Moon(QPainter& p, double x, double y, double r, QColor c) {
  QRadialGradient g(x, y, r * 3);
  g.setColorAt(0, c);
  g.setColorAt(0.33, c);
  g.setColorAt(0.34, QColor(c.red(), c.green(), c.blue(), 60));
  g.setColorAt(1, Qt::transparent);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(x, y), r * 3, r * 3);
}

// A fixed seed of 1000+which gives the same image on every run. Reordering helper calls that use
// rnd changes the image. Any value other than 0 or 1 draws the night scene.
QImage Draw(int which) {
  QImage img(W, H, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRandomGenerator rnd(1000 + which);
  switch (which) {
    case 0:  // castle at dusk
      Sky(p, QColor(40, 50, 110), QColor(240, 150, 90));
      Moon(p, 380, 70, 18, QColor(255, 240, 200));
      Mountains(p, rnd, QColor(90, 80, 120), 240, 110);
      Mountains(p, rnd, QColor(60, 70, 60), 290, 50);
      Castle(p, 170, 290);
      // The ground fill starts at the castle's baseline and hides the lower ridge below it.
      p.fillRect(0, 290, W, H - 290, QColor(45, 60, 40));
      break;
    case 1:  // forest valley by day
      Sky(p, QColor(110, 170, 230), QColor(220, 235, 250));
      Mountains(p, rnd, QColor(140, 150, 170), 220, 120);
      Mountains(p, rnd, QColor(80, 120, 80), 270, 60);
      p.fillRect(0, 270, W, H - 270, QColor(90, 140, 70));
      Trees(p, rnd, 320, 40);
      break;
    default:  // night road and two moons
      Sky(p, QColor(10, 12, 40), QColor(40, 50, 90));
      // The stars stay in the top 200 rows, above the ridge base at 260.
      for (int i = 0; i < 120; ++i)
        p.fillRect(QRectF(rnd.bounded(W), rnd.bounded(200), 1.5, 1.5), QColor(230, 230, 255));
      Moon(p, 100, 80, 14, QColor(230, 230, 255));
      Moon(p, 150, 110, 8, QColor(255, 200, 200));
      Mountains(p, rnd, QColor(30, 30, 50), 260, 90);
      p.fillRect(0, 260, W, H - 260, QColor(25, 35, 30));
      // The road is 40 pixels wide at the horizon and widens to 260 at the bottom edge.
      QPainterPath road;
      road.moveTo(220, 260);
      road.lineTo(260, 260);
      road.lineTo(380, H);
      road.lineTo(120, H);
      road.closeSubpath();
      p.fillPath(road, QColor(90, 80, 60));
      Trees(p, rnd, 300, 18);
      break;
  }
  return img;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // The program returns 2 for missing arguments, 1 when a JPEG can't be saved and 0 otherwise.
  if (argc < 2) return 2;
  if (QString(argv[1]) == "--forms") {
    if (argc < 3) return 2;
    QDir().mkpath(argv[2]);
    for (TFormPicture picture :
         {TFormPicture::Splash, TFormPicture::Welcome, TFormPicture::PublisherLogo}) {
      // Each file is named after the last segment of its resource path.
      const QString name = FormPictureResource(picture).section('/', -1);
      if (!SaveJpeg(DrawFormPicture(picture), QDir(argv[2]).filePath(name), 92)) return 1;
    }
    return 0;
  }
  QDir().mkpath(argv[1]);
  const char* names[] = {"Castle.jpg", "Forest.jpg", "NightRoad.jpg"};
  // The order of names matches the cases in Draw.
  for (int i = 0; i < 3; ++i)
    if (!SaveJpeg(Draw(i), QDir(argv[1]).filePath(names[i]), 85)) return 1;
  // With a second argument, the pictures are read back and written as PNG
  // there, to look at them.
  if (argc > 2)
    for (const char* n : names)
      LoadJpeg(QDir(argv[1]).filePath(n)).save(QDir(argv[2]).filePath(QString(n) + ".png"));
  return 0;
}
