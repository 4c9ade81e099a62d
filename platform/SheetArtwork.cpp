/*
 * Paints a fixed set of named vector drawings for the sheets, each written in its own design
 * coordinates and stretched into a caller's rectangle. A static table maps each name to its design
 * width, height and painting function. PaintSheetArtwork looks the name up, saves the painter,
 * translates and scales so the design space fills the rectangle, runs the function and restores
 * the painter. The helpers set pen, brush and font on the painter they are given and never restore
 * them, so every drawing relies on that outer save and restore. SheetArtworkNames lists the
 * table's keys in the map's sorted order.
 */
#include "platform/SheetArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <map>

namespace {
// Each drawing is made in its own design space and stretched to the target.
struct TDrawing {
  // The size of the design space; PaintSheetArtwork divides the target rectangle's size by these
  // to get its scale factors.
  double Width, Height;
  std::function<void(QPainter&)> Paint;
};

const QColor kInk(30, 30, 30);
const QColor kShade(200, 200, 200);
const QColor kLight(235, 235, 235);

// The width is in design units, so the stroke grows and shrinks with the scale PaintSheetArtwork
// applies.
QPen Ink(double width) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Lettering(QPainter& p, const QRectF& r, const QString& text, double size, bool bold = true,
               int flags = Qt::AlignCenter) {
  QFont f("DejaVu Serif");
  // The size is in design units too; rounding and holding it at 1 or more keeps setPixelSize from
  // getting 0, e.g. a size of 0.4 rounds to 0 and becomes 1.
  f.setPixelSize(qMax(1, qRound(size)));
  f.setBold(bold);
  // Letters are spread to 108 % of their normal spacing.
  f.setLetterSpacing(QFont::PercentageSpacing, 108);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(r, flags, text);
}

// Returns 2 * points vertices alternating between the outer and inner radius, starting straight
// above c (angle -pi/2, with y growing downward) and turning pi/points each step; e.g. 5 points
// give 10 vertices 36 degrees apart.
QPolygonF Star(QPointF c, double outer, double inner, int points) {
  QPolygonF poly;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = -M_PI / 2 + i * M_PI / points;
    poly << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
  }
  return poly;
}

// A ribbon banner with folded ends across the whole design width.
void Ribbon(QPainter& p, double w, double h, const QString& text, double textSize) {
  // fold is how far below the band's top the folded ends begin, and tail is how far each end
  // reaches in. For the cover banner (900 x 120) fold is 42 and tail 54, so each end spans x 0 to
  // 86.4, with its notch reaching in to 32.4 at y 81.
  const double fold = h * 0.35, tail = w * 0.06;
  QPainterPath ends;
  ends.moveTo(0, fold);
  ends.lineTo(tail * 1.6, fold);
  ends.lineTo(tail * 1.6, h);
  ends.lineTo(0, h);
  ends.lineTo(tail * 0.6, (fold + h) / 2);
  ends.closeSubpath();
  ends.moveTo(w, fold);
  ends.lineTo(w - tail * 1.6, fold);
  ends.lineTo(w - tail * 1.6, h);
  ends.lineTo(w, h);
  ends.lineTo(w - tail * 0.6, (fold + h) / 2);
  ends.closeSubpath();
  p.setPen(Ink(2));
  p.setBrush(kShade);
  p.drawPath(ends);
  // The ends are painted first so that the band drawn after covers their inner parts; both of the
  // band's long edges bow downward through curves whose control points lie at mid-width.
  QPainterPath band;
  band.moveTo(tail, 0);
  band.quadTo(w / 2, fold * 0.6, w - tail, 0);
  band.lineTo(w - tail, h - fold);
  band.quadTo(w / 2, h - fold * 0.4, tail, h - fold);
  band.closeSubpath();
  p.setBrush(kLight);
  p.drawPath(band);
  // The text box stops 0.6 * fold above the band's bottom corners.
  Lettering(p, QRectF(tail, 0, w - 2 * tail, h - fold * 0.6), text, textSize);
}

void CoverTitle(QPainter& p) {
  // 940 x 200: the name of the rules between two rules of stars.
  p.setPen(Ink(3));
  p.drawLine(QPointF(60, 40), QPointF(880, 40));
  p.drawLine(QPointF(60, 165), QPointF(880, 165));
  p.setBrush(kInk);
  // A star sits at each end of both rules, which run from x 60 to 880.
  for (double x : {30.0, 910.0}) {
    p.drawPolygon(Star(QPointF(x, 40), 16, 6, 5));
    p.drawPolygon(Star(QPointF(x, 165), 16, 6, 5));
  }
  // The lettering box lies between the two rules, from y 45 to 160.
  Lettering(p, QRectF(0, 45, 940, 115), "VESKMASTER", 96);
}

void Scroll(QPainter& p, const QString& text, double size) {
  // 240 x 80: a small scroll holding a word.
  p.setPen(Ink(2));
  p.setBrush(kLight);
  p.drawRoundedRect(QRectF(20, 10, 200, 60), 8, 8);
  p.setBrush(kShade);
  // The rolls are drawn after the body, so they cover its ends.
  p.drawEllipse(QRectF(4, 6, 28, 68));
  p.drawEllipse(QRectF(208, 6, 28, 68));
  Lettering(p, QRectF(30, 10, 180, 60), text, size);
}

void CoverIllustration(QPainter& p) {
  // 800 x 640: a keep on a hill under the two moons.
  p.setPen(Ink(3));
  p.setBrush(kLight);
  p.drawEllipse(QRectF(560, 40, 110, 110));
  p.setBrush(Qt::white);
  // The smaller white moon is drawn second and overlaps the lower right of the first.
  p.drawEllipse(QRectF(640, 90, 60, 60));
  QPainterPath hill;
  hill.moveTo(0, 640);
  hill.cubicTo(150, 420, 320, 380, 420, 400);
  hill.cubicTo(560, 420, 700, 470, 800, 560);
  hill.lineTo(800, 640);
  hill.closeSubpath();
  p.setBrush(kShade);
  p.drawPath(hill);
  // The keep: a tower between two walls with battlements.
  p.setBrush(Qt::white);
  // base is the y of the keep's foot; every part of the keep and the road is placed from it, so
  // changing base moves them together.
  const double base = 410;
  p.drawRect(QRectF(250, base - 120, 300, 120));
  p.drawRect(QRectF(345, base - 260, 110, 260));
  // Five merlons 65 apart along the walls' top, three 40 apart on the tower's.
  for (int i = 0; i < 5; ++i) p.drawRect(QRectF(250 + i * 65, base - 145, 40, 25));
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(345 + i * 40, base - 285, 30, 25));
  // The door and the tower window are filled with ink.
  p.setBrush(kInk);
  p.drawRect(QRectF(385, base - 70, 30, 70));
  p.drawRect(QRectF(390, base - 210, 20, 40));
  QPolygonF flag;
  flag << QPointF(400, base - 285) << QPointF(400, base - 350) << QPointF(450, base - 335)
       << QPointF(400, base - 320);
  // The pole and the flag are drawn as an open polyline, so the ink brush fills nothing.
  p.drawPolyline(flag);
  // A road winding down the hill.
  p.setBrush(Qt::NoBrush);
  QPainterPath road;
  road.moveTo(400, base);
  road.cubicTo(300, 470, 520, 520, 380, 640);
  p.drawPath(road);
}

void CornerEmblem(QPainter& p) {
  // 200 x 200: a compass rose in a ring.
  p.setPen(Ink(3));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(10, 10, 180, 180));
  p.drawEllipse(QRectF(30, 30, 140, 140));
  p.setBrush(kShade);
  // Star with 4 points gives 8 vertices: a shaded four-pointed rose, with an eight-pointed ink
  // star over its centre.
  p.drawPolygon(Star(QPointF(100, 100), 88, 20, 4));
  p.setBrush(kInk);
  p.drawPolygon(Star(QPointF(100, 100), 30, 10, 8));
}

void CoverBanner(QPainter& p) { Ribbon(p, 900, 120, "A CHARACTER OF VESK", 40); }

void ProfileTitle(QPainter& p) {
  // 343 x 40.
  Ribbon(p, 343, 40, "VESKMASTER", 20);
}

void CombatSwords(QPainter& p) {
  // 540 x 84: two crossed swords behind a round shield.
  p.setPen(Ink(2.5));
  // s is -1 and then 1: each sword is drawn in a frame turned 7 degrees one way or the other about
  // (270, 42), so the blades cross there; save and restore undo that frame before the next sword
  // and the shield.
  for (int s : {-1, 1}) {
    p.save();
    p.translate(270, 42);
    p.rotate(s * 7);
    p.setBrush(kLight);
    QPolygonF blade;
    blade << QPointF(-200, -5) << QPointF(150, -5) << QPointF(175, 0) << QPointF(150, 5)
          << QPointF(-200, 5);
    p.drawPolygon(blade);
    p.setBrush(kInk);
    p.drawRect(QRectF(-210, -22, 8, 44));
    p.drawRect(QRectF(-245, -4, 35, 8));
    p.drawEllipse(QPointF(-252, 0), 7, 7);
    p.restore();
  }
  // The shield's three discs come last, over where the blades cross.
  p.setBrush(kShade);
  p.drawEllipse(QPointF(270, 42), 36, 36);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(270, 42), 24, 24);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(270, 42), 7, 7);
}

// A standing figure, 300 x 560 in its own units, for marking wounds.
void Figure(QPainter& p) {
  p.setPen(Ink(4));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(115, 20, 70, 80));
  QPainterPath body;
  // The outline runs from the neck round one shoulder, arm and leg, through the crotch at (150,
  // 330), then round the other leg, arm and shoulder back to the neck.
  const QPointF outline[] = {{130, 100}, {170, 100}, {175, 115}, {235, 130}, {265, 300},
                             {240, 305}, {215, 175}, {205, 300}, {210, 530}, {165, 530},
                             {150, 330}, {135, 530}, {90, 530},  {95, 300},  {85, 175},
                             {60, 305},  {35, 300},  {65, 130},  {125, 115}};
  body.moveTo(outline[0]);
  for (const QPointF& pt : outline) body.lineTo(pt);
  body.closeSubpath();
  p.drawPath(body);
  // Dashed light guide lines are drawn across the whole figure at fixed heights, over the body.
  p.setPen(QPen(kShade, 2, Qt::DashLine));
  for (double y : {130.0, 200.0, 260.0, 310.0, 390.0, 430.0, 490.0})
    p.drawLine(QPointF(20, y), QPointF(280, y));
}

void CombatFigure(QPainter& p) {
  // 330 x 234: the figure from the front and from the back.
  for (int i = 0; i < 2; ++i) {
    p.save();
    // Scaled by 0.4, each 300 x 560 figure becomes 120 x 224, placed at x 25 and 185 with its top
    // at y 5.
    p.translate(25 + i * 160, 5);
    p.scale(0.4, 0.4);
    Figure(p);
    p.restore();
  }
  // Both figures are the same drawing; only these labels tell the front from the back.
  Lettering(p, QRectF(0, 214, 165, 20), "FRONT", 14);
  Lettering(p, QRectF(165, 214, 165, 20), "BACK", 14);
}

const std::map<std::string_view, TDrawing>& Drawings() {
  // Built once on first use. The keys view string literals, which live for the whole program, so
  // the views handed out by SheetArtworkNames stay valid.
  static const std::map<std::string_view, TDrawing> drawings = {
      {"CoverTitle", {940, 200, CoverTitle}},
      {"CoverCharacterCaption", {240, 80, [](QPainter& p) { Scroll(p, "Character", 27); }}},
      {"CoverPlayerCaption", {240, 80, [](QPainter& p) { Scroll(p, "Player", 34); }}},
      {"CoverIllustration", {800, 640, CoverIllustration}},
      {"CoverEmblem", {200, 200, CornerEmblem}},
      {"CoverBanner", {900, 120, CoverBanner}},
      {"ProfileTitle", {343, 40, ProfileTitle}},
      {"CombatSwords", {540, 84, CombatSwords}},
      {"CombatFigure", {330, 234, CombatFigure}},
  };
  return drawings;
}
}  // namespace

void PaintSheetArtwork(QPainter& painter, const QRect& rect, std::string_view name) {
  const auto it = Drawings().find(name);
  // An unknown name, or a rectangle with no width or height, paints nothing; this also keeps the
  // scale factors above 0.
  if (it == Drawings().end() || rect.width() <= 0 || rect.height() <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(rect.left(), rect.top());
  // Each axis is scaled on its own, so a rectangle of another shape stretches the drawing; e.g.
  // ProfileTitle's 343 x 40 drawn into 686 x 40 doubles only the widths.
  painter.scale(rect.width() / it->second.Width, rect.height() / it->second.Height);
  // Runs between save and restore, so the pen, brush, font and transform it leaves behind are
  // undone for the caller.
  it->second.Paint(painter);
  painter.restore();
}

const std::vector<std::string_view>& SheetArtworkNames() {
  // Built once from the table, so the names come in the map's key order.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const auto& [name, drawing] : Drawings()) v.push_back(name);
    return v;
  }();
  return names;
}
