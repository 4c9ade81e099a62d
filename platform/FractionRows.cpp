/*
 * Lays out and draws list rows whose TAB-separated fields sit at fractions of the row width, and
 * measures how wide a row must be so that no field runs into the next. FieldX places one field,
 * FieldSpans places a row's fields, and Fits checks one width against them. NeededWidth searches
 * widths with Fits and keeps the result in needed_, which every setter that changes the layout
 * clears. FractionRowList takes its row width from that search or from its viewport, whichever is
 * larger, and draws its column lines at that width. FractionCaptions uses the same width and the
 * list's scroll value, so its captions line up with the columns.
 */
#include "platform/FractionRows.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

FractionRowDelegate::FractionRowDelegate(std::vector<TFractionField> fields, QObject* parent)
    : QStyledItemDelegate(parent), fields_(std::move(fields)) {}

// Pad applies only to a field at a bound; a centred field ignores it. Example: width 200, From
// 0.5, To 1.0 and a text 40 wide give 100 + (100 - 40) / 2 = 130; with To below 0 and Pad 3 the
// result is 103. A text wider than its span starts left of From.
int FractionRowDelegate::FieldX(const TFractionField& f, int width, int textWidth) {
  const double begin = width * f.From;
  if (f.To < 0) return static_cast<int>(std::nearbyint(begin)) + f.Pad;
  const double end = width * f.To;
  return static_cast<int>(std::nearbyint(begin + (end - begin - textWidth) / 2.0));
}

QFont FractionRowDelegate::RowFont(const QModelIndex& index, const QFont& font) const {
  QFont f = font;
  f.setBold(header_ && index.row() == 0);
  return f;
}

std::vector<TFieldSpan> FractionRowDelegate::FieldSpans(const QString& row,
                                                        const QFontMetrics& metrics,
                                                        int width) const {
  std::vector<TFieldSpan> spans;
  const QStringList fields = TabRowDelegate::SplitFields(row);
  for (int k = 0; k < fields.size(); ++k) {
    // Fields the layout does not name are drawn at the row's left.
    const TFractionField field = k < static_cast<int>(fields_.size())
                                     ? fields_[static_cast<std::size_t>(k)]
                                     : TFractionField{};
    const int text = metrics.horizontalAdvance(fields[k]);
    spans.push_back({FieldX(field, width, text), text});
  }
  return spans;
}

bool FractionRowDelegate::Fits(const std::vector<QStringList>& rows,
                               const std::vector<QFontMetrics>& metrics, int width) const {
  // A width fits when, in every row, each non-blank field starts at least Gap past the end of the
  // previous non-blank field and ends, with its Gap, no later than the next field's bound. Blank
  // fields are skipped and take no room. Each row is measured in its own metrics, so rows and
  // metrics must be equally long and in step.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<TFieldSpan> spans = FieldSpans(rows[r].join('\t'), metrics[r], width);
    int end = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      if (rows[r][static_cast<int>(k)].trimmed().isEmpty()) continue;
      if (spans[k].X < end) return false;
      end = spans[k].X + spans[k].Width + Gap();
      // Nor over the bound where the next column starts.
      if (k + 1 < fields_.size() &&
          end > static_cast<int>(std::nearbyint(width * fields_[k + 1].From)))
        return false;
    }
    // The last field needs no gap after it at the row's end.
    if (end - Gap() > width) return false;
  }
  return true;
}

int FractionRowDelegate::NeededWidth(const QAbstractItemModel* model, const QFont& font) const {
  const RowMeasure::Key key = needed_.KeyNow(this, model, font);
  // A width kept for the same key is returned without measuring. With no rows and no captions
  // every width fits, and the result is 1.
  if (const std::optional<int> kept = needed_.KeptFor(key)) return *kept;
  const int rows = key.rows;
  std::vector<QStringList> texts;
  std::vector<QFontMetrics> metrics;
  for (int r = 0; r < rows; ++r) {
    const QModelIndex index = model->index(r, 0);
    texts.push_back(TabRowDelegate::SplitFields(index.data().toString()));
    // Each row is measured in its own font, so a bold header row is measured at its bold widths.
    metrics.emplace_back(RowFont(index, font));
  }
  if (!captions_.isEmpty()) {
    texts.push_back(captions_);
    metrics.emplace_back(captionFont_);
  }
  // Fields move apart as the row widens: the narrowest width that fits is
  // found by halving, then made good against rounding.
  int low = 0, high = 1;
  while (high < (1 << 14) && !Fits(texts, metrics, high)) high *= 2;
  // Halving keeps high a width that fits and low a width below it, until the two are adjacent.
  // Fits need not hold for every wider width, so the result is a fitting width whose neighbour
  // below does not fit. Rows that fit at no width up to 16384 get 16384.
  while (low + 1 < high) {
    const int middle = (low + high) / 2;
    (Fits(texts, metrics, middle) ? high : low) = middle;
  }
  while (high < (1 << 14) && !Fits(texts, metrics, high)) ++high;
  needed_.Keep(key, high);
  return high;
}

void FractionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  painter->save();
  const bool header = header_ && index.row() == 0;
  const bool selected = highlight_ && (option.state & QStyle::State_Selected);
  const QFont font = RowFont(index, option.font);
  painter->setFont(font);
  // The header row keeps the button fill even when it is selected.
  if (header)
    painter->fillRect(option.rect, option.palette.button());
  else
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QString row = index.data(Qt::DisplayRole).toString();
  const QStringList fields = TabRowDelegate::SplitFields(row);
  const std::vector<TFieldSpan> spans = FieldSpans(row, QFontMetrics(font), option.rect.width());
  for (int k = 0; k < fields.size(); ++k) {
    const int x = option.rect.left() + spans[static_cast<std::size_t>(k)].X;
    // Each field's rectangle runs from its x to the row's right edge, so a field too long for its
    // column is drawn on over the next one; only a row as wide as NeededWidth keeps them apart.
    const QRect r(x, option.rect.top(), option.rect.right() - x + 1, option.rect.height());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[k]);
  }
  DrawFocusFrame(painter, option, selected);
  painter->restore();
}

QSize FractionRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  // The font is taken non-bold, as RowWidth takes it, so both ask NeededWidth with the same font
  // and share its kept width; RowFont bolds the header row itself.
  QFont font = option.font;
  font.setBold(false);
  return {NeededWidth(index.model(), font), RowHeight};
}

FractionRowList::FractionRowList(std::vector<TFractionField> fields, QWidget* parent)
    : QListWidget(parent), delegate_(new FractionRowDelegate(std::move(fields), this)) {
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  // A list too narrow for its fields scrolls sideways instead of drawing
  // them over each other.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Rows are never narrower than the viewport: a wide list spreads its columns, and a narrow one
// scrolls sideways.
int FractionRowList::RowWidth() const {
  QFont font = this->font();
  font.setBold(false);
  return std::max(viewport()->width(), delegate_->NeededWidth(model(), font));
}

std::vector<int> FractionRowList::LineXs(int width) const {
  std::vector<int> xs;
  for (double bound : lines_) xs.push_back(static_cast<int>(std::nearbyint(width * bound)));
  return xs;
}

void FractionRowList::paintEvent(QPaintEvent* e) {
  QListWidget::paintEvent(e);
  // The lines go over what the rows drew, at RowWidth's fractions so they meet the columns. They
  // are moved left by the horizontal scroll value and run the whole viewport height, past the last
  // row too.
  if (lines_.empty()) return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::Button));
  const int scrolled = horizontalScrollBar()->value();
  for (int x : LineXs(RowWidth())) p.drawLine(x - scrolled, 0, x - scrolled, viewport()->height());
}

FractionCaptions::FractionCaptions(const QStringList& captions, FractionRowList* list,
                                   QWidget* parent)
    : QWidget(parent), list_(list) {
  setFixedHeight(18);
  QFont f = font();
  f.setBold(true);
  setFont(f);
  // The font is made bold before this call, so the delegate measures the captions in the font they
  // are drawn in.
  list->Delegate()->SetCaptions(captions, font());
  // A scroll, or a change of range (a new row width or viewport size), moves the columns, so the
  // captions are drawn again.
  connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { update(); });
  connect(list->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { update(); });
}

std::vector<TFieldSpan> FractionCaptions::CaptionSpans() const {
  // left is where the list's viewport starts in this widget's coordinates, less the scroll value.
  // For example, a viewport at window x 12, this widget at x 10 and a scroll of 5 give -3.
  const int left = list_->viewport()->mapTo(window(), QPoint(0, 0)).x() -
                   mapTo(window(), QPoint(0, 0)).x() - list_->horizontalScrollBar()->value();
  std::vector<TFieldSpan> spans = list_->Delegate()->FieldSpans(
      list_->Delegate()->Captions().join('\t'), fontMetrics(), list_->RowWidth());
  for (TFieldSpan& span : spans) span.X += left;
  return spans;
}

void FractionCaptions::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QStringList& captions = list_->Delegate()->Captions();
  const std::vector<TFieldSpan> spans = CaptionSpans();
  for (int k = 0; k < captions.size(); ++k) {
    const TFieldSpan& span = spans[static_cast<std::size_t>(k)];
    p.drawText(QRect(span.X, 0, span.Width + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
               captions[k]);
  }
}
