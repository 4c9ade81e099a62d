#include "platform/TabRowDelegate.h"

#include <QMouseEvent>
#include <QPen>
#include <algorithm>
#include <QPainter>
#include <cmath>

TabRowDelegate::TabRowDelegate(std::vector<TabColumn> columns, QObject* parent)
    : QStyledItemDelegate(parent), columns_(std::move(columns)) {}

QStringList TabRowDelegate::SplitFields(const QString& row) {
  QStringList fields = row.split(QLatin1Char('\t'));
  if (!fields.isEmpty() && fields.last().isEmpty()) fields.removeLast();
  return fields;
}

int TabRowDelegate::CentredX(int x, int width, int textWidth) {
  return x + static_cast<int>(std::nearbyint((width - textWidth) / 2.0));
}

int TabRowDelegate::FieldX(int k, int textWidth) const {
  if (k < 0 || k >= static_cast<int>(columns_.size())) return 0;
  const TabColumn& c = columns_[static_cast<std::size_t>(k)];
  return c.Width == 0 ? c.Offset : CentredX(c.Offset, c.Width, textWidth);
}

void TabRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  painter->save();
  const bool selected = highlight_ && (option.state & QStyle::State_Selected);
  painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  const QString row = index.data(Qt::DisplayRole).toString();
  QFont font = option.font;
  font.setBold(false);
  painter->setFont(font);
  const bool red = locked_ && locked_(row);
  painter->setPen(red        ? QColor(Qt::red)
                  : selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Text));
  const QFontMetrics metrics(font);
  const QStringList fields = SplitFields(row);
  for (int k = 0; k < fields.size(); ++k) {
    const int x = option.rect.left() + FieldX(k, metrics.horizontalAdvance(fields[k]));
    QRect r(x, option.rect.top(), option.rect.right() - x + 1, option.rect.height());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[k]);
  }
  // The current row of a list that has the focus wears a dotted focus
  // frame, so a keyboard user sees where the focus is; the row itself is
  // not filled (whether or not the list highlights its selection).
  if (option.state & QStyle::State_HasFocus) {
    QPen pen(selected ? option.palette.color(QPalette::HighlightedText)
                      : option.palette.color(QPalette::Text));
    pen.setStyle(Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

int TabRowDelegate::RowWidth(const QString& row, const QFontMetrics& metrics) const {
  int width = 0;
  const QStringList fields = SplitFields(row);
  for (int k = 0; k < fields.size(); ++k) {
    const int text = metrics.horizontalAdvance(fields[k]);
    width = std::max(width, FieldX(k, text) + text);
  }
  return width + 3;
}

QSize TabRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Every row as wide as the widest row of the list reaches, so a list too
  // narrow for a row scrolls sideways instead of cutting it (a list of rows
  // of one size asks one row, whichever, for all).
  QFont font = option.font;
  font.setBold(false);
  const QFontMetrics metrics(font);
  const QAbstractItemModel* model = index.model();
  if (!model) return {RowWidth(index.data(Qt::DisplayRole).toString(), metrics), RowHeight};
  const QModelIndex parent = index.parent();
  const int rows = model->rowCount(parent);
  const QString first = model->index(0, index.column(), parent).data().toString();
  const QString last = model->index(rows - 1, index.column(), parent).data().toString();
  if (widest_.model != model || widest_.rows != rows || widest_.first != first ||
      widest_.last != last || widest_.font != font) {
    int width = 0;
    for (int r = 0; r < rows; ++r)
      width = std::max(width,
                       RowWidth(model->index(r, index.column(), parent).data().toString(), metrics));
    widest_ = {model, rows, first, last, font, width};
  }
  return {widest_.width, RowHeight};
}

bool KeepSelectionOnRightClick::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
      event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
  }
  return QObject::eventFilter(watched, event);
}
