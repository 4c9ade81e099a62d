/*
 * Draws the emblem pictures with QPainter on demand and hands them out by code or by name. A code
 * becomes a name by taking its entry from one of three tables and adding "Image". EmblemPicture
 * looks that name up in a cache kept for the whole run; on a miss it finds which table and code
 * give the name and calls the matching Draw function, which paints on a transparent image of a
 * fixed size for its family. The fit helpers then size a label to the picture's aspect ratio and
 * centre it in a span.
 */
#include "platform/Emblems.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "model/TextUtils.h"

namespace {
// Each table is indexed by code minus one, so an entry's position is its code. The Name functions
// and EmblemPicture's search rely on these lengths: 10, 35 and 7.
const char* const kDeities[] = {"Agrik", "Halea", "Ilvir",   "Larani",   "Morgath",
                                "Naveh", "Peoni", "Sarajin", "SaveKnor", "Siem"};
// Guild 15 has no emblem.
const char* const kGuilds[] = {
    "Apothecarie", "ArcaneLore",  "Chandler",     "Charcoaler",    "Clothier",   "Courtesan",
    "Embalmer",    "Glassworker", "Harper",       "Herald",        "Hideworker", "Innkeeper",
    "Jeweler",     "Lexigrapher", nullptr,        "Litigant",      "Locksmith",  "Mason",
    "Mercantyler", "Metalsmith",  "Miller",       "Miner",         "Ostler",     "Perfumer",
    "Physician",   "Pilot",       "Potter",       "Salter",        "Seamen",     "Shipwright",
    "Tentmaker",   "Thespian",    "Timberwright", "Weaponcrafter", "Woodcrafter"};
const char* const kConvocations[] = {"Lyahvi",  "Peleahn", "Jmorvi", "Fyvria",
                                     "Odivshe", "Savorya", "Wheel"};

// Sizes of the drawn pictures: high enough for printing.
constexpr int kDeityW = 600, kDeityH = 600;  // round medallions
constexpr int kGuildW = 560, kGuildH = 660;  // shields
constexpr int kConvW = 640, kConvH = 560;    // hexagonal seals

// Spreads n hues evenly round the colour wheel with integer arithmetic: i*360/n, wrapped at 360.
// Guilds pass i = guild*7 and n = 35, which gives guild*72 degrees: guild 1 gets 72, guild 5 gets
// 0, and the field hues repeat every five guilds.
QColor Hue(int i, int n, int s = 170, int v = 200) {
  return QColor::fromHsv((i * 360 / n) % 360, s, v);
}

QImage Blank(int w, int h) {
  // Premultiplied ARGB filled with transparent, so everything outside the drawn outline stays
  // see-through.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void Letters(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, double size) {
  QFont f("DejaVu Serif");
  f.setPixelSize(static_cast<int>(size));
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, text);
}

// Gives 2*points vertices that alternate between outer and inner radius, pi/points apart. With the
// default turn of -pi/2 the first outer point is straight up, because y grows downward. For 8
// points that is 16 vertices, 22.5 degrees apart.
QPolygonF Star(QPointF c, double outer, double inner, int points, double turn = -M_PI / 2) {
  QPolygonF poly;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = turn + i * M_PI / points;
    poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
  }
  return poly;
}

// A shield divided by one of eight heraldic partitions, with initials.
QImage DrawGuild(int guild, const QString& name) {
  QImage img = Blank(kGuildW, kGuildH);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The margin keeps the 14-pixel outline inside the image, since the pen straddles the path.
  const double w = kGuildW, h = kGuildH, m = 20;
  QPainterPath shield;
  // Straight sides down to 52% of the height, then two curves that meet in a point at the bottom
  // centre.
  shield.moveTo(m, m);
  shield.lineTo(w - m, m);
  shield.lineTo(w - m, h * 0.52);
  shield.cubicTo(w - m, h * 0.80, w * 0.70, h * 0.90, w / 2, h - m);
  shield.cubicTo(w * 0.30, h * 0.90, m, h * 0.80, m, h * 0.52);
  shield.closeSubpath();
  const QColor field = Hue(guild * 7, 35, 150, 190);
  // Every third guild (3, 6, 9 ...) gets a gold charge; the others get off-white.
  const QColor charge = guild % 3 == 0 ? QColor(240, 220, 120) : QColor(245, 245, 240);
  p.fillPath(shield, field);
  // The clip keeps the partition shapes inside the shield, so they can be drawn as plain
  // rectangles that overshoot its edges.
  p.save();
  p.setClipPath(shield);
  p.setPen(Qt::NoPen);
  p.setBrush(charge);
  // guild % 8 picks the partition, so guilds 1, 9, 17 ... are all per fess, while their field
  // colours differ.
  switch (guild % 8) {
    case 0: p.drawRect(QRectF(w / 2, 0, w / 2, h)); break;  // per pale
    case 1: p.drawRect(QRectF(0, h * 0.45, w, h)); break;   // per fess
    case 2:
      p.drawPolygon(QPolygonF{{0, h * 0.75},
                              {w / 2, h * 0.35},
                              {w, h * 0.75},
                              {w, h * 0.95},
                              {w / 2, h * 0.55},
                              {0, h * 0.95}});
      break;  // chevron
    case 3:
      p.drawPolygon(
          QPolygonF{{0, 0}, {w * 0.25, 0}, {w, h * 0.75}, {w, h}, {w * 0.75, h}, {0, h * 0.25}});
      break;  // bend
    case 4:
      p.drawRect(QRectF(0, 0, w / 2, h * 0.45));
      // Fills two opposite quarters, top left and bottom right; the second rectangle's full height
      // is cut by the clip.
      p.drawRect(QRectF(w / 2, h * 0.45, w / 2, h));
      break;  // quarterly
    case 5:
      p.drawRect(QRectF(w * 0.40, 0, w * 0.20, h));
      p.drawRect(QRectF(0, h * 0.36, w, h * 0.16));
      break;                                                                     // cross
    case 6: p.drawRect(QRectF(0, 0, w, h * 0.28)); break;                        // chief
    case 7: p.drawEllipse(QPointF(w / 2, h * 0.45), w * 0.30, w * 0.30); break;  // roundel
  }
  // Restoring drops the clip before the outline is drawn, so the whole pen width shows.
  p.restore();
  p.setPen(QPen(QColor(40, 35, 30), 14));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shield);
  // Initials on a dark roundel so they read on every field.
  p.setPen(QPen(QColor(40, 35, 30), 8));
  p.setBrush(QColor(60, 50, 40));
  p.drawEllipse(QPointF(w / 2, h * 0.45), w * 0.22, w * 0.22);
  // Takes the first letter plus every later capital: "ArcaneLore" gives "AL". A name with no other
  // capital takes its second letter as well, so "Apothecarie" gives "Ap".
  QString initials = name.left(1);
  for (int i = 1; i < name.size(); ++i)
    if (name[i].isUpper()) initials += name[i];
  if (initials.size() == 1) initials += name.mid(1, 1);
  // A full-width band as tall as the roundel's diameter, centred on it, so the centred text sits
  // in the roundel. Three or more initials get the smaller size.
  Letters(p, QRectF(0, h * 0.45 - w * 0.22, w, w * 0.44), initials, QColor(250, 235, 170),
          initials.size() > 2 ? 80 : 110);
  return img;
}

// A medallion with a simple sign of the deity.
QImage DrawDeity(int deity) {
  QImage img = Blank(kDeityW, kDeityH);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(kDeityW / 2.0, kDeityH / 2.0);
  const double r = kDeityW / 2.0 - 16;
  const QColor colours[] = {{170, 30, 20},  {210, 150, 40}, {60, 130, 60},  {60, 90, 160},
                            {70, 40, 90},   {25, 25, 30},   {90, 140, 200}, {120, 120, 130},
                            {150, 110, 60}, {90, 90, 170}};
  // Indexed by deity minus one; EmblemPicture only calls this for 1..10.
  const QColor col = colours[deity - 1];
  p.setPen(QPen(QColor(50, 40, 30), 14));
  p.setBrush(QColor(235, 225, 200));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(col, 10));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r - 30, r - 30);
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  // Each sign is drawn by offsets from the centre (300, 300) and stays within about 210 pixels of
  // it, inside the inner ring of radius r - 30 = 254.
  const double x = c.x(), y = c.y();
  switch (deity) {
    case 1: {  // flame
      QPainterPath f;
      f.moveTo(x, y - 190);
      f.cubicTo(x + 150, y - 40, x + 120, y + 150, x, y + 160);
      f.cubicTo(x - 120, y + 150, x - 150, y - 40, x, y - 190);
      p.drawPath(f);
      break;
    }
    case 2: {  // heart
      QPainterPath hp;
      hp.moveTo(x, y + 160);
      hp.cubicTo(x - 220, y, x - 120, y - 170, x, y - 70);
      hp.cubicTo(x + 120, y - 170, x + 220, y, x, y + 160);
      p.drawPath(hp);
      break;
    }
    case 3:  // three leaves
      for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        // Translating to the centre first makes each leaf turn about the middle of the medallion,
        // 120 degrees apart.
        p.rotate(i * 120);
        p.drawEllipse(QPointF(0, -85), 55, 95);
        p.restore();
      }
      break;
    case 4:  // upright sword
      p.drawRect(QRectF(x - 18, y - 190, 36, 270));
      p.drawRect(QRectF(x - 100, y + 60, 200, 30));
      p.drawRect(QRectF(x - 14, y + 90, 28, 80));
      break;
    case 5: {  // crescent
      QPainterPath moon;
      moon.addEllipse(c, 170, 170);
      QPainterPath bite;
      bite.addEllipse(QPointF(x + 80, y - 30), 150, 150);
      // A disc minus an offset disc of nearly its size leaves a crescent that opens up and to the
      // right.
      p.drawPath(moon.subtracted(bite));
      break;
    }
    case 6:  // eye
      p.drawEllipse(c, 190, 95);
      // Layers eye, iris in the background colour, then pupil; the brush goes back to col after
      // the iris.
      p.setBrush(QColor(235, 225, 200));
      p.drawEllipse(c, 70, 70);
      p.setBrush(col);
      p.drawEllipse(c, 35, 35);
      break;
    case 7:  // sheaf
      for (int i = -2; i <= 2; ++i) {
        p.save();
        // All five stalks pivot on one point 150 below the centre, at -24, -12, 0, 12 and 24
        // degrees, so they fan out from a common base.
        p.translate(x, y + 150);
        p.rotate(i * 12);
        p.drawRect(QRectF(-9, -300, 18, 300));
        p.drawEllipse(QPointF(0, -300), 26, 55);
        p.restore();
      }
      break;
    case 8:  // axe
      p.drawRect(QRectF(x - 15, y - 180, 30, 360));
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The sweep
      // starts at the top and runs -180 degrees, clockwise through three o'clock, which gives the
      // right half of the circle in that square.
      p.drawPie(QRectF(x - 10, y - 180, 220, 220), 90 * 16, -180 * 16);
      break;
    case 9:  // open book
      p.drawPolygon(
          QPolygonF{{x - 190, y - 110}, {x - 10, y - 80}, {x - 10, y + 140}, {x - 190, y + 110}});
      p.drawPolygon(
          QPolygonF{{x + 190, y - 110}, {x + 10, y - 80}, {x + 10, y + 140}, {x + 190, y + 110}});
      break;
    case 10:  // star
      p.drawPolygon(Star(c, 200, 80, 8));
      break;
  }
  return img;
}

// A six-sided seal with the sign of the convocation.
QImage DrawConvocation(int convocation) {
  QImage img = Blank(kConvW, kConvH);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(kConvW / 2.0, kConvH / 2.0);
  QPolygonF hex;
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    // Vertices every 60 degrees from three o'clock, with radius 300 across and 260 down, so the
    // points face left and right. About the centre (320, 280) the seal spans x 20..620 and y about
    // 55..505.
    hex << QPointF(c.x() + 300 * std::cos(a), c.y() + 260 * std::sin(a));
  }
  const QColor colours[] = {{230, 200, 60}, {200, 50, 30},  {130, 130, 140}, {60, 140, 60},
                            {40, 90, 180},  {120, 60, 150}, {110, 110, 110}};
  const QColor col = colours[convocation - 1];
  p.setPen(QPen(QColor(40, 40, 40), 14));
  p.setBrush(QColor(240, 236, 224));
  p.drawPolygon(hex);
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  const double x = c.x(), y = c.y();
  switch (convocation) {
    case 1:  // sun
      p.drawPolygon(Star(c, 200, 110, 12));
      break;
    case 2:  // fire triangle
      p.drawPolygon(QPolygonF{{x, y - 190}, {x + 180, y + 140}, {x - 180, y + 140}});
      break;
    case 3:  // square of metal
      p.save();
      p.translate(c);
      // A square turned 45 degrees about the centre, so it stands on a corner.
      p.rotate(45);
      p.drawRect(QRectF(-120, -120, 240, 240));
      p.restore();
      break;
    case 4:  // tree
      p.drawEllipse(QPointF(x, y - 60), 140, 120);
      p.drawRect(QRectF(x - 22, y, 44, 170));
      break;
    case 5:  // waves
      // The waves are stroked, not filled, so the pen carries the colour and the brush is cleared.
      p.setPen(QPen(col, 30, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      for (int k = -1; k <= 1; ++k) {
        QPainterPath wave;
        wave.moveTo(x - 200, y + k * 90);
        wave.cubicTo(x - 100, y + k * 90 - 70, x, y + k * 90 + 70, x + 100, y + k * 90);
        wave.quadTo(x + 150, y + k * 90 - 35, x + 200, y + k * 90);
        p.drawPath(wave);
      }
      break;
    case 6:  // spiral of the mind
      p.setPen(QPen(col, 26, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      {
        QPainterPath s;
        s.moveTo(c);
        // An Archimedean spiral: the angle a runs 0.1..12 radians (almost two turns) and the
        // radius is 9a, which reaches 108 pixels.
        for (int i = 1; i <= 120; ++i) {
          const double a = i * 0.1;
          s.lineTo(x + 9 * a * std::cos(a), y + 9 * a * std::sin(a));
        }
        p.drawPath(s);
      }
      break;
    case 7:  // wheel
      p.setPen(QPen(col, 24));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c, 190, 190);
      p.drawEllipse(c, 40, 40);
      // Eight spokes, 45 degrees apart, from the hub's edge (radius 40) to the rim (radius 190).
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(x + 40 * std::cos(a), y + 40 * std::sin(a)),
                   QPointF(x + 190 * std::cos(a), y + 190 * std::sin(a)));
      }
      break;
  }
  return img;
}
}  // namespace

QString DeitySymbolName(int deity) {
  return deity >= 1 && deity <= 10 ? QString(kDeities[deity - 1]) + "Image" : QString();
}

QString GuildEmblemName(int guild) {
  // Code 15 holds nullptr in the table, so it gives "" like an out-of-range code.
  if (guild < 1 || guild > 35 || kGuilds[guild - 1] == nullptr) return {};
  return QString(kGuilds[guild - 1]) + "Image";
}

QString ConvocationSymbolName(int convocation) {
  return convocation >= 1 && convocation <= 7 ? QString(kConvocations[convocation - 1]) + "Image"
                                              : QString();
}

QImage EmblemPicture(const QString& name) {
  // Filled lazily and never emptied, so each picture is drawn once per run and later calls return
  // it again.
  static QHash<QString, QImage> drawn;
  if (name.isEmpty()) return {};
  auto it = drawn.find(name);
  if (it != drawn.end()) return *it;
  QImage img;
  // Rebuilds the names of each family in turn and compares them with name. Each loop stops once a
  // picture has been drawn, so the later families are skipped.
  for (int k = 1; k <= 10 && img.isNull(); ++k)
    if (DeitySymbolName(k) == name) img = DrawDeity(k);
  for (int k = 1; k <= 35 && img.isNull(); ++k)
    if (GuildEmblemName(k) == name) img = DrawGuild(k, QString(kGuilds[k - 1]));
  for (int k = 1; k <= 7 && img.isNull(); ++k)
    if (ConvocationSymbolName(k) == name) img = DrawConvocation(k);
  // Only drawn pictures are cached, so an unknown name runs the whole search again on every call.
  if (!img.isNull()) drawn.insert(name, img);
  return img;
}

QImage DeitySymbol(int deity) { return EmblemPicture(DeitySymbolName(deity)); }
QImage GuildEmblem(int guild) { return EmblemPicture(GuildEmblemName(guild)); }
QImage ConvocationSymbol(const TCharacterRecord& character) {
  return EmblemPicture(ConvocationSymbolName(character.PrimaryConvocation));
}

std::optional<TImageFit> FitImageToPicture(int start, int span, int imageHeight, int pictureWidth,
                                           int pictureHeight) {
  if (pictureWidth == 0 || pictureHeight == 0) return std::nullopt;
  // The width keeps the picture's ratio at the label's height. A guild picture (560x660) at height
  // 120 gives 101.8, rounded to 102.
  const int width = static_cast<int>(
      std::nearbyint(static_cast<double>(imageHeight) * pictureWidth / pictureHeight));
  // Centres that width in the span. With start 10, span 200 and width 102: 10 + 49 = 59. For a
  // 600x600 deity picture at height 120 in a span of 101, (101 - 120) / 2 = -9.5 rounds half to
  // even to -10.
  const int left = start + static_cast<int>(std::nearbyint((span - width) / 2.0));
  return TImageFit{left, width};
}

void ShowFittedPicture(QLabel* image, const QImage& picture, int start, int span) {
  if (picture.isNull()) {
    image->clear();
    return;
  }
  const int height = image->height();
  if (auto fit = FitImageToPicture(start, span, height, picture.width(), picture.height())) {
    // Keeps the label's y and height and changes only its left edge and width.
    image->setGeometry(fit->Left, image->y(), fit->Width, height);
    // Scaled to the label's size times its device pixel ratio. Ignoring the aspect ratio is
    // harmless here, because the width already follows it.
    image->setPixmap(QPixmap::fromImage(
        picture.scaled(fit->Width * image->devicePixelRatio(), height * image->devicePixelRatio(),
                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
}
