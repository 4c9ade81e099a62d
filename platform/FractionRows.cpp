#include "platform/FractionRows.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

#include "platform/TabRowDelegate.h"

FractionRowDelegate::FractionRowDelegate(std::vector<TFractionField> fields, QObject* parent)
    : QStyledItemDelegate(parent), fields_(std::move(fields)) {}

int FractionRowDelegate::FieldX(const TFractionField& f, int width, int textWidth) {
  const double begin = width * f.From;
  if (f.To < 0) return static_cast<int>(std::nearbyint(begin)) + f.Pad;
  const double end = width * f.To;
  return static_cast<int>(std::nearbyint(begin + (end - begin - textWidth) / 2.0));
}

void FractionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  painter->save();
  const bool header = header_ && index.row() == 0;
  const bool selected = highlight_ && (option.state & QStyle::State_Selected);
  QFont font = option.font;
  font.setBold(header);
  painter->setFont(font);
  if (header)
    painter->fillRect(option.rect, option.palette.button());
  else
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QFontMetrics metrics(font);
  const QStringList fields = TabRowDelegate::SplitFields(index.data(Qt::DisplayRole).toString());
  const int width = option.rect.width();
  for (int k = 0; k < fields.size(); ++k) {
    // Fields the layout does not name are drawn at the row's left.
    const TFractionField field = k < static_cast<int>(fields_.size())
                                     ? fields_[static_cast<std::size_t>(k)]
                                     : TFractionField{};
    const int x = option.rect.left() + FieldX(field, width, metrics.horizontalAdvance(fields[k]));
    const QRect r(x, option.rect.top(), option.rect.right() - x + 1, option.rect.height());
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[k]);
  }
  painter->restore();
}

QSize FractionRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
}

FractionRowList::FractionRowList(std::vector<TFractionField> fields, QWidget* parent)
    : QListWidget(parent), delegate_(new FractionRowDelegate(std::move(fields), this)) {
  setItemDelegate(delegate_);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

std::vector<int> FractionRowList::LineXs(int width) const {
  std::vector<int> xs;
  for (double bound : lines_) xs.push_back(static_cast<int>(std::nearbyint(width * bound)));
  return xs;
}

void FractionRowList::paintEvent(QPaintEvent* e) {
  QListWidget::paintEvent(e);
  if (lines_.empty()) return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::Button));
  for (int x : LineXs(viewport()->width())) p.drawLine(x, 0, x, viewport()->height());
}

FractionCaptions::FractionCaptions(const std::vector<std::pair<QString, TFractionField>>& captions,
                                   int offset, QWidget* parent)
    : QWidget(parent), offset_(offset) {
  setFixedHeight(18);
  for (const auto& [text, field] : captions) {
    auto* label = new QLabel(text, this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->adjustSize();
    labels_.emplace_back(label, field);
  }
}

void FractionCaptions::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Place();
}

void FractionCaptions::Place() {
  const int width = this->width() - 2 * offset_;
  for (auto& [label, field] : labels_) {
    const int x = offset_ + FractionRowDelegate::FieldX(field, width, label->sizeHint().width());
    label->move(x, 0);
  }
}
