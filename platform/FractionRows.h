// Owner-drawn list rows whose columns are fractions of the row width: each
// row is one text of TAB-separated fields, drawn at a bound (or centred
// between two bounds), optionally with vertical lines in the button colour
// over the whole list, a bold header row and the selection highlight; the
// current row of a list with the focus wears the focus frame of every
// owner-drawn list (DrawFocusFrame).
#pragma once
#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

#include "platform/TabRowDelegate.h"

// Where a field is drawn in a row w pixels wide: at w x From + Pad, or,
// when To is not below 0, centred between w x From and w x To (1.0 = w).
struct TFractionField {
  double From = 0;
  double To = -1;
  int Pad = 0;
};

class FractionRowDelegate : public QStyledItemDelegate {
 public:
  FractionRowDelegate(std::vector<TFractionField> fields, QObject* parent = nullptr);
  // Selected rows keep the system highlight colours.
  void SetHighlightSelection(bool on) { highlight_ = on; }
  // Row 0 is a header: bold on the button colour.
  void SetHeaderRow(bool on) {
    header_ = on;
    needed_.Forget();
  }
  // The x (from the row's left) of a field textWidth wide: the position to
  // the nearest integer, halves to even.
  static int FieldX(const TFractionField& field, int width, int textWidth);
  // The font a row is drawn in, from the list's font.
  QFont RowFont(const QModelIndex& index, const QFont& font) const;
  // Where each field of a row width pixels wide is drawn in that font.
  std::vector<TFieldSpan> FieldSpans(const QString& row, const QFontMetrics& metrics,
                                     int width) const;
  // Column captions drawn over the list in a font of their own: they need
  // the room too.
  void SetCaptions(QStringList captions, const QFont& font) {
    captions_ = std::move(captions);
    captionFont_ = font;
    needed_.Forget();
  }
  const QStringList& Captions() const { return captions_; }
  // The narrowest row in which no field of the model's rows, nor any
  // caption, reaches into the next field or beyond the row's end.
  int NeededWidth(const QAbstractItemModel* model, const QFont& font) const;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // As wide as NeededWidth: a list narrower scrolls sideways.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static constexpr int RowHeight = 16;
  // The room kept between two fields; between fields parted by column
  // lines the lines part them, and a field keeps a pixel off a line.
  static constexpr int FieldGap = TabRowDelegate::FieldGap;
  void SetLined(bool on) {
    lined_ = on;
    needed_.Forget();
  }
  int Gap() const { return lined_ ? 1 : FieldGap; }

 private:
  bool Fits(const std::vector<QStringList>& rows, const std::vector<QFontMetrics>& metrics,
            int width) const;
  // The needed width last measured, and what it was measured for.
  mutable RowMeasure needed_;
  std::vector<TFractionField> fields_;
  QStringList captions_;
  QFont captionFont_;
  bool highlight_ = false;
  bool header_ = false;
  bool lined_ = false;
};

// A list drawn by a FractionRowDelegate, with vertical lines at the given
// bounds from the top of the list to its full height. Its rows are as wide
// as the list, or as their fields need when the list is narrower: it then
// scrolls sideways.
class FractionRowList : public QListWidget {
 public:
  FractionRowList(std::vector<TFractionField> fields, QWidget* parent = nullptr);
  FractionRowDelegate* Delegate() const { return delegate_; }
  void SetLines(std::vector<double> bounds) {
    lines_ = std::move(bounds);
    delegate_->SetLined(!lines_.empty());
  }
  // The x of each line in a row w pixels wide.
  std::vector<int> LineXs(int width) const;
  // The width of the rows.
  int RowWidth() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  FractionRowDelegate* delegate_;
  std::vector<double> lines_;
};

// Column captions drawn in bold over a FractionRowList at the fractions of
// its fields, in its rows' width and scrolled with it, so captions and
// columns line up.
class FractionCaptions : public QWidget {
 public:
  FractionCaptions(const QStringList& captions, FractionRowList* list, QWidget* parent = nullptr);
  // Where each caption is drawn, from the widget's left.
  std::vector<TFieldSpan> CaptionSpans() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  FractionRowList* list_;
};
