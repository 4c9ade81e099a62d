// Owner-drawn list rows: each row is one text of TAB-separated fields, drawn
// field by field at fixed offsets (or centred in a column) on the base
// colour, without a selection highlight unless asked for, red when a
// predicate says the row shows a locked value. Rows are 16 pixels high.
#pragma once
#include <QFont>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;
class QApplication;

// Watches a list model for a measure of its rows kept by its owner: any
// change of the rows (their texts, count or order) makes the measure be
// taken again.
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

// A measure of a list model's rows kept by a delegate (the widest row, the
// width the fields need), known by the model, its row count, the font and
// a scale. The rows' texts are not part of the key: a ModelWatch forgets
// the measure on any change of the model's rows.
class RowMeasure {
 public:
  struct Key {
    const QAbstractItemModel* model = nullptr;
    int rows = -1;
    QFont font;
    double scale = 1;
    bool operator==(const Key&) const = default;
  };
  // The key of model's rows now, drawn in font at scale; from now on any
  // change of model's rows, or its end, forgets the measure (in owner's
  // context).
  Key KeyNow(const QObject* owner, const QAbstractItemModel* model, const QFont& font,
             double scale = 1);
  // The measure kept for key, if that is the key it was taken for.
  std::optional<int> KeptFor(const Key& key) const {
    return key == key_ ? std::optional<int>(measure_) : std::nullopt;
  }
  void Keep(const Key& key, int measure) {
    key_ = key;
    measure_ = measure;
  }
  // The next measure is taken again (what it depends on beside the key
  // changed).
  void Forget() { key_ = {}; }

 private:
  Key key_;
  int measure_ = 0;
  ModelWatch watch_;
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
  // Measures the model's rows (done when the list lays out or paints them):
  // the width of the widest row.
  int Measure(const QAbstractItemModel* model, const QFont& font) const;
  // How far the fields of a row reach, with a small margin.
  int RowWidth(const QString& row, const QFontMetrics& metrics) const;

 private:
  // The widest row of the list last measured, and what it was measured
  // for.
  mutable RowMeasure widest_;
  // How far each column is moved right for the rows last measured.
  mutable std::vector<int> shifts_;
  std::vector<TabColumn> columns_;
  std::function<bool(const QString&)> locked_;
  bool highlight_ = false;
  double scale_ = 1;
};

// The current row of an owner-drawn list that has the focus wears a dotted
// focus frame, so a keyboard user sees where the focus is; the row itself
// is not filled. Every owner-drawn list draws it so, after its row (in the
// highlighted text colour on a selected row that is filled).
void DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, bool selected);

// An empty list that has the focus wears the same frame where its first row
// would be, so the focus is never on a list that shows nothing. Installed
// once on the application (ApplyProgramStyle), for every list view.
void InstallEmptyListFocus(QApplication& app);
// Where that frame is drawn, in the viewport's coordinates: as high as a
// row of the list.
QRect EmptyListFocusRect(const QAbstractItemView& view);

// Keeps a list's selection on a right click (a pop-up menu then acts on the
// row chosen before). Install on the list's viewport.
class KeepSelectionOnRightClick : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
