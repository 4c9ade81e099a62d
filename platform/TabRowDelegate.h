// Owner-drawn list rows: each row is one text of TAB-separated fields, drawn
// field by field at fixed offsets (or centred in a column) on the base
// colour, without a selection highlight unless asked for, red when a
// predicate says the row shows a locked value. Rows are 16 pixels high.
#pragma once
#include <QFont>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

// Watches a list model for a measure of its rows kept by its owner: any
// change of the rows, not only of their count or of the first and last,
// makes the measure be taken again.
class ModelWatch {
 public:
  // From now on forget runs on any change of model's rows and gone when
  // model is destroyed, both in owner's context; owner's connections to the
  // model watched before are dropped. Nothing is done for a null model or
  // for the one already watched.
  void Watch(const QObject* owner, const QAbstractItemModel* model,
             const std::function<void()>& forget, const std::function<void()>& gone);

 private:
  const QAbstractItemModel* watched_ = nullptr;
};

// Where field k is drawn: at Offset, or centred in a column Width pixels
// wide starting at Offset when Width is not 0.
struct TabColumn {
  int Offset = 0;
  int Width = 0;
};

// Where a field of a row is drawn: its x from the row's left edge and the
// width of its text.
struct TFieldSpan {
  int X = 0;
  int Width = 0;
};

class TabRowDelegate : public QStyledItemDelegate {
 public:
  explicit TabRowDelegate(std::vector<TabColumn> columns, QObject* parent = nullptr);
  // Rows for which the predicate holds are drawn in pure red.
  void SetLockedRow(std::function<bool(const QString& row)> locked) { locked_ = std::move(locked); }
  // The selected row filled with the system highlight colours (lists whose
  // buttons act on the selected row).
  void SetHighlightSelection(bool on) { highlight_ = on; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Two TABs in a row give an empty field; a TAB at the very end adds none.
  static QStringList SplitFields(const QString& row);
  // The x of a text textWidth wide centred in a column: x plus half the
  // room left over, rounded to the nearest integer, halves to even.
  static int CentredX(int x, int width, int textWidth);
  // The x of field k (0-based) of a row; fields beyond the table at 0.
  int FieldX(int k, int textWidth) const;
  // Where each field of a row is drawn with the given metrics.
  std::vector<TFieldSpan> FieldSpans(const QString& row, const QFontMetrics& metrics) const;
  // Offsets and widths of the columns multiplied by a factor (1 as
  // designed): a list wider than designed spreads its columns over its width.
  void SetScale(double scale) { scale_ = scale; }
  double Scale() const { return scale_; }

  static constexpr int RowHeight = 16;
  // The room kept between two fields: a column whose field would come
  // nearer to the fields before it, in any row of the list, is moved right
  // with the columns after it.
  static constexpr int FieldGap = 4;
  // Measures the model's rows (done when the list lays out or paints them).
  void Measure(const QAbstractItemModel* model, const QFont& font) const;
  // How far the fields of a row reach, with a small margin.
  int RowWidth(const QString& row, const QFontMetrics& metrics) const;

 private:
  // The widest row of the list last measured, known by its model, its row
  // count, its first and last rows and the font.
  struct Widest {
    const QAbstractItemModel* model = nullptr;
    int rows = -1;
    QString first, last;
    QFont font;
    double scale = 1;
    int width = 0;
  };
  mutable Widest widest_;
  // The model whose changes make the rows be measured again.
  mutable ModelWatch watch_;
  // How far each column is moved right for the rows last measured.
  mutable std::vector<int> shifts_;
  std::vector<TabColumn> columns_;
  std::function<bool(const QString&)> locked_;
  bool highlight_ = false;
  double scale_ = 1;
};

// Keeps a list's selection on a right click (a pop-up menu then acts on the
// row chosen before). Install on the list's viewport.
class KeepSelectionOnRightClick : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
