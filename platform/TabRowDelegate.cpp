/*
 * Draws list rows that are TAB-separated texts field by field, and keeps the list's widest row
 * measured for its size hints. A field's x is its column's scaled offset (or a position centred in
 * the column's scaled width) plus a per-column shift. Measure computes these shifts over every row
 * of the model, so that no field comes nearer than FieldGap to the fields before it. It caches the
 * widest row in a RowMeasure keyed by model, row count, font and scale, and a ModelWatch clears
 * that cache whenever the model's rows change. The file also draws focus frames, including on
 * empty lists through an application-wide filter.
 */
#include "platform/TabRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/ApplicationFilter.h"

void ModelWatch::Watch(const QObject* owner, const QAbstractItemModel* model,
                       const std::function<void()>& forget, const std::function<void()>& gone) {
  // Called on every measure, so a null model or the one already watched must add nothing;
  // otherwise each call would stack duplicate connections.
  if (!model || model == watched_) return;
  // Drops every connection from the old model to owner, including its destroyed handler.
  if (watched_) QObject::disconnect(watched_, nullptr, owner, nullptr);
  watched_ = model;
  QObject::connect(model, &QAbstractItemModel::dataChanged, owner, forget);
  QObject::connect(model, &QAbstractItemModel::rowsInserted, owner, forget);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, owner, forget);
  QObject::connect(model, &QAbstractItemModel::rowsMoved, owner, forget);
  QObject::connect(model, &QAbstractItemModel::modelReset, owner, forget);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, owner, forget);
  // Clearing watched_ when the model dies lets a later model at the same address be watched again.
  QObject::connect(model, &QObject::destroyed, owner, [this, gone] {
    watched_ = nullptr;
    gone();
  });
}

RowMeasure::Key RowMeasure::KeyNow(const QObject* owner, const QAbstractItemModel* model,
                                   const QFont& font, double scale) {
  // A change to the rows and the model's end both just forget the kept measure.
  const auto forget = [this] { Forget(); };
  watch_.Watch(owner, model, forget, forget);
  // A null model gives 0 rows; the rows' texts are not part of the key.
  return {model, model ? model->rowCount() : 0, font, scale};
}

TabRowDelegate::TabRowDelegate(std::vector<TabColumn> columns, QObject* parent)
    : QStyledItemDelegate(parent), columns_(std::move(columns)) {}

QStringList TabRowDelegate::SplitFields(const QString& row) {
  QStringList fields = row.split(QLatin1Char('\t'));
  // Only one trailing empty field is dropped: "a\tb\t" gives a and b, "a\t\t" gives a and an empty
  // field, and an empty row gives no fields.
  if (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
  return fields;
}

int TabRowDelegate::CentredX(int x, int width, int textWidth) {
  // With the default rounding mode halves go to even; e.g. x 10, width 50 and text 25 give 10 +
  // round(12.5) = 22.
  return x + static_cast<int>(std::nearbyint((width - textWidth) / 2.0));
}

int TabRowDelegate::FieldX(int k, int textWidth) const {
  if (k < 0 || k >= static_cast<int>(columns_.size())) return 0;
  const TabColumn& c = columns_[static_cast<std::size_t>(k)];
  const int offset = static_cast<int>(std::nearbyint(c.Offset * scale_));
  const int width = static_cast<int>(std::nearbyint(c.Width * scale_));
  const int shift = k < static_cast<int>(shifts_.size()) ? shifts_[static_cast<std::size_t>(k)] : 0;
  // Zero-width columns place the field at the scaled offset; the shift comes from the last
  // Measure, and columns past shifts_ get none.
  return shift + (c.Width == 0 ? offset : CentredX(offset, width, textWidth));
}

std::vector<TFieldSpan> TabRowDelegate::FieldSpans(const QString& row,
                                                   const QFontMetrics& metrics) const {
  std::vector<TFieldSpan> spans;
  const QStringList fields = SplitFields(row);
  for (int k = 0; k < fields.size(); ++k) {
    const int text = metrics.horizontalAdvance(fields[k]);
    spans.push_back({FieldX(k, text), text});
  }
  return spans;
}

void TabRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  // Measure runs first so that shifts_ match the model's current rows before any field is placed;
  // when nothing changed it returns from the cache.
  if (index.model()) Measure(index.model(), option.font);
  painter->save();
  // Unless SetHighlightSelection turned it on, a selected row gets the base colour like any other.
  const bool selected = highlight_ && (option.state & QStyle::State_Selected);
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  const QString row = index.data(Qt::DisplayRole).toString();
  QFont font = option.font;
  // Bold is switched off here as in Measure, so the drawn widths match the measured ones.
  font.setBold(false);
  painter->setFont(font);
  // Red takes precedence over the selection's text colour.
  const bool red = locked_ && locked_(row);
  painter->setPen(red        ? QColor(Qt::red)
                  : selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Text));
  const QFontMetrics metrics(font);
  const QStringList fields = SplitFields(row);
  const std::vector<TFieldSpan> spans = FieldSpans(row, metrics);
  for (int k = 0; k < fields.size(); ++k) {
    const int x = option.rect.left() + spans[static_cast<std::size_t>(k)].X;
    // Each field's box runs from its x to the row's right edge (right() is inclusive, hence + 1),
    // so a long field is cut only by the row's end.
    QRect r(x, option.rect.top(), option.rect.right() - x + 1, option.rect.height());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[k]);
  }
  // The frame goes on after the fields, over them.
  DrawFocusFrame(painter, option, selected);
  painter->restore();
}

void DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, bool selected) {
  if (!(option.state & QStyle::State_HasFocus)) return;
  painter->save();
  QPen pen(selected ? option.palette.color(QPalette::HighlightedText)
                    : option.palette.color(QPalette::Text));
  pen.setStyle(Qt::DotLine);
  // A cosmetic pen stays one device pixel wide whatever transform the painter carries.
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Shrinking by one pixel puts the frame's right and bottom lines on the row's last pixel column
  // and row instead of one past them.
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

namespace {
// The list whose viewport widget is, when that list shows no row.
QAbstractItemView* EmptyListOf(QObject* widget) {
  // A viewport's parent is its view; a view without a model does not count as an empty list.
  auto* view = qobject_cast<QAbstractItemView*>(widget->parent());
  if (!view || view->viewport() != widget || !view->model()) return nullptr;
  // Rows are counted under the root index, so a list showing a subtree with no rows is empty.
  return view->model()->rowCount(view->rootIndex()) == 0 ? view : nullptr;
}

// Draws the focus frame of an empty list on its viewport before the list
// paints it (an empty list paints nothing over it), and repaints the
// viewport when the list gains or loses the focus.
class EmptyListFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The viewport is repainted so the frame appears or vanishes; returning false lets the view
    // still handle the focus change.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
      if (auto* view = qobject_cast<QAbstractItemView*>(watched);
          view && EmptyListOf(view->viewport()))
        view->viewport()->update();
      return false;
    }
    if (type != QEvent::Paint) return false;
    QAbstractItemView* view = EmptyListOf(watched);
    // Only an empty list that has the focus gets the frame.
    if (!view || !view->hasFocus()) return false;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state |= QStyle::State_HasFocus;
    option.rect = EmptyListFocusRect(*view);
    // Painting happens inside the viewport's Paint event, which then goes on to the view.
    QPainter painter(view->viewport());
    DrawFocusFrame(&painter, option, false);
    return false;
  }
};
}  // namespace

QRect EmptyListFocusRect(const QAbstractItemView& view) {
  // As high as a row of the list: the delegate's row, at least a line of
  // its font.
  QStyleOptionViewItem option;
  option.initFrom(&view);
  const QAbstractItemDelegate* delegate = view.itemDelegate();
  // The delegate's hint for an invalid index: TabRowDelegate gives RowHeight then, so a font 13
  // pixels high gives max(16, 15) = 16.
  const int row = std::max(delegate ? delegate->sizeHint(option, QModelIndex()).height() : 0,
                           view.fontMetrics().height() + 2);
  return {0, 0, view.viewport()->width(), row};
}

void InstallEmptyListFocus(QApplication& app) {
  InstallApplicationFilter<EmptyListFocus>(app, "EmptyListFocus");
}

int TabRowDelegate::RowWidth(const QString& row, const QFontMetrics& metrics) const {
  int width = 0;
  for (const TFieldSpan& span : FieldSpans(row, metrics))
    width = std::max(width, span.X + span.Width);
  // Three pixels of margin; a row with no fields is 3 wide.
  return width + 3;
}

int TabRowDelegate::Measure(const QAbstractItemModel* model, const QFont& listFont) const {
  QFont font = listFont;
  font.setBold(false);
  const RowMeasure::Key key = widest_.KeyNow(this, model, font, scale_);
  // A cache hit also leaves shifts_ as last computed.
  if (const std::optional<int> kept = widest_.KeptFor(key)) return *kept;
  const int rows = key.rows;
  const QFontMetrics metrics(font);
  std::vector<QStringList> texts;
  std::vector<std::vector<int>> widths;
  // Reads each row's column 0 (data() defaults to the display role).
  for (int r = 0; r < rows; ++r) {
    texts.push_back(SplitFields(model->index(r, 0).data().toString()));
    std::vector<int> w;
    for (const QString& field : texts.back()) w.push_back(metrics.horizontalAdvance(field));
    widths.push_back(std::move(w));
  }
  // Column by column, as far right as the fields before it need.
  shifts_.assign(columns_.size(), 0);
  // Columns are shifted left to right; FieldX reads shifts_, so each column's need is measured
  // with the shifts already given to the columns before it.
  for (std::size_t k = 1; k < columns_.size(); ++k) {
    int need = 0;
    for (std::size_t r = 0; r < texts.size(); ++r) {
      const QStringList& fields = texts[r];
      // A blank field, or a row without column k, imposes nothing.
      if (static_cast<int>(k) >= fields.size() || fields[static_cast<int>(k)].trimmed().isEmpty())
        continue;
      // Starting at -FieldGap, a row whose earlier fields are all blank needs at most 0, which
      // changes nothing.
      int end = -FieldGap;
      for (std::size_t j = 0; j < k; ++j)
        if (!fields[static_cast<int>(j)].trimmed().isEmpty())
          end = std::max(end, FieldX(static_cast<int>(j), widths[r][j]) + widths[r][j]);
      // E.g. columns at offsets 0 and 40 with width 0, and a row "Longword\tx" whose first field
      // is 50 wide: end is 50 and need 50 + 4 - 40 = 14, so column 1 moves to x 54.
      need = std::max(need, end + FieldGap - FieldX(static_cast<int>(k), widths[r][k]));
    }
    // Every later column moves by the same amount, keeping their spacing.
    for (std::size_t m = k; m < columns_.size(); ++m) shifts_[m] += need;
  }
  int width = 0;
  for (const QStringList& fields : texts)
    width = std::max(width, RowWidth(fields.join('\t'), metrics));
  widest_.Keep(key, width);
  return width;
}

QSize TabRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Every row as wide as the widest row of the list reaches, so a list too
  // narrow for a row scrolls sideways instead of cutting it.
  if (!index.model()) {
    QFont font = option.font;
    font.setBold(false);
    return {RowWidth(index.data(Qt::DisplayRole).toString(), QFontMetrics(font)), RowHeight};
  }
  // With a model every row reports the widest row's width.
  return {Measure(index.model(), option.font), RowHeight};
}

bool KeepSelectionOnRightClick::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
      event->type() == QEvent::MouseButtonRelease) {
    // Returning true consumes the right button's press, double click and release, so the view
    // never changes its selection for them.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
  }
  return QObject::eventFilter(watched, event);
}
