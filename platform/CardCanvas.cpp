/*
 * Builds the fonts of picture cards, finds a pixel size at which a text fits a rectangle, and
 * paints texts onto a light grey square. FitTextInRect and DrawCard both get their fonts from
 * CardFont, so a size measured is drawn in the same font.
 */
#include "platform/CardCanvas.h"

#include <QFontMetrics>
#include <QPainter>

QFont CardFont(const QString& family, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({family, "Liberation Sans", "Arimo", "DejaVu Sans"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

int FitTextInRect(const QRect& rect, const QString& family, int pixelSize, bool bold, int flags,
                  const QString& text) {
  int size = pixelSize;
  for (;;) {
    const QFontMetrics metrics(CardFont(family, size, bold));
    const QRect needed = metrics.boundingRect(rect, flags, text);
    const bool fits = needed.width() <= rect.width() && needed.height() <= rect.height();
    // Starting at 7, a text that does not fit comes down to 6 and is returned without 6 being
    // measured.
    if (size > 6) --size;
    if (fits || size <= 6) return size;
  }
}

QImage DrawCard(const std::vector<TCardText>& texts, const QString& family, int size) {
  QImage card(size, size, QImage::Format_RGB888);
  card.fill(QColor(220, 220, 220));
  QPainter p(&card);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  for (const TCardText& t : texts) {
    p.setFont(CardFont(family, t.PixelSize, t.Bold));
    p.drawText(t.Rect, t.Flags, t.Text);
  }
  return card;
}
