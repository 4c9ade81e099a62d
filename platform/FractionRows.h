// Owner-drawn list rows whose columns are fractions of the row width: each
// row is one text of TAB-separated fields, drawn at a bound (or centred
// between two bounds), optionally with vertical lines in the button colour
// over the whole list, a bold header row and the selection highlight.
#pragma once
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

class QLabel;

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
  void SetHeaderRow(bool on) { header_ = on; }
  // The x (from the row's left) of a field textWidth wide: the position to
  // the nearest integer, halves to even.
  static int FieldX(const TFractionField& field, int width, int textWidth);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  static constexpr int RowHeight = 16;

 private:
  std::vector<TFractionField> fields_;
  bool highlight_ = false;
  bool header_ = false;
};

// A list drawn by a FractionRowDelegate, with vertical lines at the given
// bounds from the top of the list to its full height.
class FractionRowList : public QListWidget {
 public:
  FractionRowList(std::vector<TFractionField> fields, QWidget* parent = nullptr);
  FractionRowDelegate* Delegate() const { return delegate_; }
  void SetLines(std::vector<double> bounds) { lines_ = std::move(bounds); }
  // The x of each line in a viewport w pixels wide.
  std::vector<int> LineXs(int width) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  FractionRowDelegate* delegate_;
  std::vector<double> lines_;
};

// Column captions placed over a FractionRowList at the same fractions; the
// offset is the list's frame, so captions and columns line up.
class FractionCaptions : public QWidget {
 public:
  FractionCaptions(const std::vector<std::pair<QString, TFractionField>>& captions, int offset,
                   QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Place();
  std::vector<std::pair<QLabel*, TFractionField>> labels_;
  int offset_;
};
