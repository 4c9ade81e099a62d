// Widgets the editor's pages share: the row list view over a page's rows,
// the text conversion at the widget edge; the key rules of the edits are
// platform/EditRules.h (SetKeyRule, SetTextRule).
#pragma once
#include <QAbstractTableModel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EditRules.h"
#include "ruleforgefiles/AddonPages.h"

class QComboBox;
class TUserInterface;
class QGridLayout;
class QLabel;
class QPushButton;

// Windows-1252 texts of the rows to the widgets and back. The five bytes
// Windows-1252 leaves unassigned come back as the same bytes.
QString ToUi(std::string_view text);
std::string FromUi(const QString& text);

// Rows of one page as a read-only table; column 0 is the number.
class TRowTableModel : public QAbstractTableModel {
 public:
  TRowTableModel(TPageRows& rows, QStringList headers, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Call after the rows changed.
  void Reset();

 private:
  TPageRows& rows_;
  QStringList headers_;
};

// The report list view of a page: whole rows, one at a time, grid lines,
// selection kept visible; columns widen to their texts and never shrink.
// It is one stop of the Tab key (the arrow keys move inside it): entering it
// changes neither the selected row nor the editor, and a frame shows that it
// has the focus.
class TRowListView : public QTableView {
  Q_OBJECT
 public:
  TRowListView(TPageRows& rows, const QStringList& headers, const QString& name, QWidget* parent);
  TPageRows& Rows() { return rows_; }
  // Shows the rows again (after they changed) and widens the columns.
  void Refresh();
  // The selected row's index, or -1.
  int SelectedRow() const;
  void SelectRow(int index);
  void ClearRowSelection();
  // After row index changed: moves it to its place by number (unless its
  // number is still previousNumber), shows the rows and selects it again
  // without a selection signal.
  void PlaceChangedRow(int index, long previousNumber);
  // Asks "Are you sure you want to erase this entry?" with the row's number
  // and the text of column nameColumn; on Yes the selected row goes.
  void EraseSelectedRow(TUserInterface& ui, std::size_t nameColumn);

 signals:
  // The user (or code) selected the row.
  void rowSelected(int index);

 private:
  void WidenColumns();
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  TPageRows& rows_;
  TRowTableModel* model_;
};

// The Tab key's order among the widgets of a page: the given order (the
// page's reading order, top to bottom and left to right).
void SetTabChain(const std::vector<QWidget*>& widgets);

// Small builders. An edit of a designed length takes that many characters
// typed; one without (0) takes a text of any length, typed or pasted.
QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength = 0);
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption);
// The four row buttons of a page, "Add", "Update" / "Clear Fields",
// "Delete" in two rows, under the given object names (in that order).
struct TRowButtons {
  QPushButton* Add;
  QPushButton* Update;
  QPushButton* Clear;
  QPushButton* Delete;
  QGridLayout* Layout;
};
TRowButtons NewRowButtons(QWidget* parent, const QStringList& names);
QComboBox* NewList(QWidget* parent, const QString& name, const QStringList& items);
QLabel* NewLabel(QWidget* parent, const QString& text);
// Sets the edit's text whole: a text from a file longer than the edit's
// designed length is not cut, and the edit then takes any length
// (designed: the length to keep otherwise, 0 for any).
void SetEditText(QLineEdit* edit, std::string_view text, int designed);
// The edit's text as a cell of the add-on file gives it back: both programs
// read every cell without the blanks at its ends, so the rows an Add or an
// Update makes go without them too (the page holds what a save means, and
// saving what opening that save gives writes the same bytes). An info text
// (a weapon's, an armour piece's), written after the ";" that opens its
// cell, keeps the blanks at its start, as reading does.
enum class TCellStart { Trimmed, Kept };
std::string EditText(const QLineEdit* edit, TCellStart start = TCellStart::Trimmed);
// "\r" line breaks of the system's texts as label lines.
QString LabelText(const std::string& text);

// What Add and Update tell the user when they store nothing; the fields
// keep what was typed. Each check gives the message, or "" when the texts
// pass it.
// The number a row is stored under: a whole number in first..last ("The
// number must be between 1 and 50.").
std::string NumberProblem(std::string_view number, long first, long last);
// The same for a new row, whose number no row may have yet ("Number 45 is
// already used by Swimming Far.", named by the row's column nameColumn,
// cut after 60 characters).
std::string NewNumberProblem(std::string_view number, long first, long last,
                             const TPageRows& rows, std::size_t nameColumn);
// The same for the row at index in an Update: a number the row does not
// hold yet may be held by no other row (rows of one number read from a file
// keep it).
std::string UpdatedNumberProblem(std::string_view number, long first, long last,
                                 const TPageRows& rows, std::size_t index, std::size_t nameColumn);
// A value the generator reads as a whole number within first..last ("The
// quality must be a whole number from 0 to 255.", what naming it).
std::string WholeNumberProblem(std::string_view text, long first, long last,
                               const std::string& what);
// The fields that must not be empty, named with their article ("the
// name"): "Fill in the name and the OML." for those that are.
struct TNamedText {
  const char* name;
  std::string_view text;
};
std::string FillInProblem(std::initializer_list<TNamedText> fields);
// Update without a row chosen in the list.
extern const char* const kNoRowToUpdate;
// Shows the problem as a warning, when there is one; true when there was.
bool Refused(TUserInterface& ui, const std::string& problem);
