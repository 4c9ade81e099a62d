/*
 * Builds the weapon page and the armour page. Each page pairs an editor column of line edits with
 * a TRowListView over a TPageRows store. Selecting a list row copies its cells into the edits. Add
 * checks the edits, inserts a row, refreshes the list and clears the editor. Update checks the
 * edits, rewrites the selected row in place and hands its old number to the list view to
 * reposition it. Delete lets the list view erase the selected row. Problems are passed as text to
 * Refused, and a refusal stops the action. The armour page stacks a 32-value grid with three
 * preset buttons above a pieces panel.
 */
#include "ruleforge/EquipmentPages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/TextUtils.h"
#include "platform/UserInterface.h"
#include "ruleforge/PageWidgets.h"

// Three preset tables, one per Insert VM button. Each holds 32 values in the same material-major
// order as TArmourValuesPanel::edits_, so entry i goes to edit i.
const int kArmourPresets[3][32] = {
    {1, 2, 1, 2, 6, 3, 2, 5, 2, 4, 3, 4, 5, 5, 4, 4, 3, 5, 3, 4, 3, 8, 5, 3, 5, 9, 4, 5, 7, 10, 8, 6},
    {1, 1, 1, 1, 5, 3, 2, 4, 2, 4, 3, 3, 4, 5, 4, 3, 3, 6, 4, 3, 2, 8, 5, 1, 5, 9, 4, 5, 6, 10, 6, 2},
    {1, 1, 1, 1, 5, 3, 2, 4, 2, 4, 3, 3, 4, 4, 3, 3, 3, 6, 4, 3, 2, 8, 5, 1, 5, 9, 4, 5, 6, 10, 6, 2},
};

namespace {

// Designed lengths of Edit1..Edit11 (0: any).
constexpr int kLengths[12] = {0, 2, 0, 6, 3, 2, 2, 4, 2, 2, 2, 4};

// The %1 is filled with the list of fields that must not be empty, by EmptyWeaponFields and by
// TArmourPiecesPanel::Acceptable.
const char* const kEmptyFieldsMessage =
    "The generator needs a value in every field of this row: fill in %1.";
// The %1 is filled with the capitalised list of fields that failed to parse as numbers.
const char* const kNumbersMessage =
    "%1 must be numbers, with \".\" as the decimal point.";

// The fixed width keeps the editor column steady, and the list view, added with stretch 1, takes
// the rest of the row.
QWidget* EditorColumn(QWidget* parent, int width) {
  auto* w = new QWidget(parent);
  w->setFixedWidth(width);
  return w;
}

// The editor column's layout, headed by the label that tells where the
// selected row stands.
QVBoxLayout* HeadedColumn(QWidget* editor, QLabel*& heading, const char* name) {
  auto* column = new QVBoxLayout(editor);
  column->setContentsMargins(0, 0, 0, 0);
  heading = new QLabel(editor);
  heading->setObjectName(name);
  // Room for one line plus a margin is reserved, so the column does not shift when the label goes
  // from cleared to showing a position.
  heading->setMinimumHeight(heading->fontMetrics().lineSpacing() + 4);
  column->addWidget(heading);
  return column;
}

// Refused's result is dropped here because every caller returns right after.
void ShowProblem(TUserInterface& ui, const std::string& problem) { Refused(ui, problem); }

// Names only the weight, the quality and the cost. A missing number is reported separately through
// NumberProblem.
std::string EmptyWeaponFields() {
  return QString(kEmptyFieldsMessage).arg("the weight, the quality and the cost").toStdString();
}

// A, D and the hand mode (marked) as the generator reads them: "n" (which
// is written "n/a"), "na" or "n/a" in any case, "-", or a whole number
// -128..127; B, E and P: "-" or such a number. An empty value is one the
// row never had, which an Update keeps.
std::string WeaponValueProblem(const std::string& text, bool marked, const std::string& what) {
  const std::string value = RemoveSpaces(text), lower = LowerCaseAscii(value);
  // Empty and "-" are accepted before any case is checked. An empty value is then defaulted or
  // kept by FieldsWithDefaults.
  if (value.empty() || value == "-") return std::string();
  if (marked && (value == "n" || lower == "na" || lower == "n/a")) return std::string();
  std::string problem = WholeNumberProblem(value, -128, 127, what);
  // Runs only when there is a problem, so size() is at least 1. The extra accepted forms are
  // spliced in just before the message's final character.
  if (!problem.empty())
    problem.insert(problem.size() - 1, marked ? ", \"-\" or \"n\"" : " or \"-\"");
  return problem;
}

}  // namespace

// ---------------------------------------------------------------- Weapons

TWeaponPage::TWeaponPage(TPageRows& rows, TUserInterface& ui, QWidget* parent)
    : QWidget(parent), rows_(rows), ui_(ui) {
  // Builds the editor column and the list view, sets the key rules and the Tab order, and connects
  // the handlers. The page then starts with empty fields.
  setObjectName("PageWeapon");
  auto* editor = EditorColumn(this, 330);
  QVBoxLayout* column = HeadedColumn(editor, positionLabel_, "Label2");

  // edit_ is used from index 1 to 11, and slot 0 stays unused, matching kLengths. Edit i later
  // shows row cell i-1.
  for (int i = 1; i <= 11; ++i) edit_[i] = NewEdit(editor, QString("Edit%1").arg(i), kLengths[i]);
  SetKeyRule(edit_[1], TKeyRule::Digits);
  SetTextRule(edit_[2], "Info Text", ui_);
  SetKeyRule(edit_[3], TKeyRule::Decimal);
  SetKeyRule(edit_[4], TKeyRule::Digits);
  // Edits 5 to 7 are A, D and the hand mode. Edits 8 to 10 are B, E and P.
  for (int i : {5, 6, 7}) SetKeyRule(edit_[i], TKeyRule::AttackDefence);
  for (int i : {8, 9, 10}) SetKeyRule(edit_[i], TKeyRule::Impact);
  SetKeyRule(edit_[11], TKeyRule::Digits);

  auto* data = new QGroupBox("Weapon", editor);
  auto* grid = new QGridLayout(data);
  auto* find = NewButton(data, "Button1", "Find Next");
  grid->addWidget(NewLabel(data, "Number"), 0, 0);
  grid->addWidget(edit_[1], 0, 1);
  grid->addWidget(find, 0, 2, 1, 2);
  auto* info = new QGroupBox("Info Text", data);
  auto* infoLayout = new QHBoxLayout(info);
  infoLayout->addWidget(edit_[2]);
  grid->addWidget(info, 1, 0, 1, 4);
  grid->addWidget(NewLabel(data, "Weight"), 2, 0);
  grid->addWidget(edit_[3], 2, 1);
  grid->addWidget(NewLabel(data, "Quality"), 3, 0);
  grid->addWidget(edit_[4], 3, 1);
  grid->addWidget(NewLabel(data, "A/D"), 4, 0);
  grid->addWidget(edit_[5], 4, 1);
  grid->addWidget(edit_[6], 4, 2);
  // The hand-mode label spans three columns, so its edit sits alone in column 3.
  grid->addWidget(NewLabel(data, "Handmode (eg. - or -5 or n)"), 5, 0, 1, 3);
  grid->addWidget(edit_[7], 5, 3);
  grid->addWidget(NewLabel(data, "B, E, P"), 6, 0);
  grid->addWidget(edit_[8], 6, 1);
  grid->addWidget(edit_[9], 6, 2);
  grid->addWidget(edit_[10], 6, 3);
  grid->addWidget(NewLabel(data, "Cost"), 7, 0);
  grid->addWidget(edit_[11], 7, 1);
  column->addWidget(data);

  const TRowButtons buttons = NewRowButtons(editor, {"Button2", "Button3", "Button4", "Button5"});
  auto* add = buttons.Add;
  auto* update = buttons.Update;
  auto* clear = buttons.Clear;
  auto* del = buttons.Delete;
  column->addLayout(buttons.Layout);
  column->addStretch(1);

  // The eleven headers follow the eleven edits in order, one per row cell shown by
  // ListView8SelectItem.
  listView_ = new TRowListView(rows_,
                               {"Number", "Infotext", "Weight", "Quality", "A", "D", "Handmode",
                                "B", "E", "P", "Cost"},
                               "ListView8", this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(editor);
  layout->addWidget(listView_, 1);

  // The Tab key in reading order: Find Next beside the number.
  SetTabChain({edit_[1], find, edit_[2], edit_[3], edit_[4], edit_[5], edit_[6], edit_[7],
               edit_[8], edit_[9], edit_[10], edit_[11], add, update, clear, del, listView_});

  connect(listView_, &TRowListView::rowSelected, this, &TWeaponPage::ListView8SelectItem);
  // Each button handler runs wrapped by GuardedHandler with the page's ui_.
  connect(find, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TWeaponPage::Button1Click));
  connect(add, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TWeaponPage::Button2Click));
  connect(update, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TWeaponPage::Button3Click));
  connect(clear, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TWeaponPage::Button4Click));
  connect(del, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TWeaponPage::Button5Click));
  ClearWeaponFields();
}

void TWeaponPage::ClearWeaponFields() {
  // Each edit is emptied with its designed length, 0 meaning any length.
  for (int i = 1; i <= 11; ++i) SetEditText(edit_[i], "", kLengths[i]);
  positionLabel_->clear();
}

void TWeaponPage::Refresh() { listView_->Refresh(); }

void TWeaponPage::ListView8SelectItem(int index) {
  // Indexes outside rows_, such as -1, are ignored, and the edits keep what they showed.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const TPageRow& row = rows_[static_cast<std::size_t>(index)];
  // Shows the row's number against the allowed range, for example "At 12 (1-53)".
  positionLabel_->setText("At " + ToUi(std::to_string(RowNumber(row))) + " (1-53)");
  for (int i = 1; i <= 11; ++i)
    SetEditText(edit_[i], row.Cell(static_cast<std::size_t>(i - 1)), kLengths[i]);
}

// Writes into the number edit whatever FindFreeNumber gives for the range 1 to 53 over the current
// rows.
void TWeaponPage::Button1Click() { edit_[1]->setText(ToUi(FindFreeNumber(1, 53, rows_))); }

// updated is null for an Add. This writes its defaults into the edits themselves, so the user sees
// them even if the action is then refused.
std::vector<std::string> TWeaponPage::FieldsWithDefaults(const TPageRow* updated) {
  // An Update fills only the values the user emptied: a value the row
  // never had stays empty, so that the row keeps its meaning.
  auto emptied = [&](int i) {
    // For an Add, every empty edit counts as emptied. For an Update, only an empty edit whose row
    // cell is non-empty counts. Example: a row whose hand-mode cell is empty stays empty, while a
    // cleared "5" becomes "n".
    return edit_[static_cast<std::size_t>(i)]->text().isEmpty() &&
           (!updated || !updated->Cell(static_cast<std::size_t>(i - 1)).empty());
  };
  // A, D and the hand mode default to "n", and B, E and P default to "-".
  for (int i : {5, 6, 7})
    if (emptied(i)) edit_[static_cast<std::size_t>(i)]->setText("n");
  for (int i : {8, 9, 10})
    if (emptied(i)) edit_[static_cast<std::size_t>(i)]->setText("-");
  // A field that still shows the updated row's value gives it back as the
  // row holds it: A, D, B, E and P are parts of one cell split at ",", and
  // keep the blanks they had beside the commas ("6, 1" shows "6" and " 1"),
  // so that an Update without a change writes the bytes the file had. What
  // the user typed goes without the blanks at its ends.
  std::vector<std::string> f;
  for (int i = 1; i <= 11; ++i) {
    const QLineEdit* edit = edit_[static_cast<std::size_t>(i)];
    const std::size_t cell = static_cast<std::size_t>(i - 1);
    // Compares the edit with the row cell as it was shown by ListView8SelectItem.
    if (updated && edit->text() == ToUi(updated->Cell(cell)))
      f.push_back(updated->CellText(cell));
    else
      f.push_back(EditText(edit, i == 2 ? TCellStart::Kept : TCellStart::Trimmed));  // 2: the info
  }
  // Eleven texts: f[k] belongs to edit k+1, so f[0] is the number, f[2] the weight and f[10] the
  // cost.
  return f;
}

// Checks run in order and the first problem found is returned. f[4] to f[9] are A, D, the hand
// mode, B, E and P.
std::string TWeaponPage::Problem(const std::vector<std::string>& f) const {
  std::string problem = CheckCellTexts(f);
  if (problem.empty()) problem = CheckSingleValues({f[4], f[5], f[6], f[7], f[8], f[9]});
  if (problem.empty() && (f[2].empty() || f[3].empty() || f[10].empty()))
    problem = EmptyWeaponFields();
  long quality = 0;
  // quality is filled only to test that f[3] parses as a whole number. The range is checked next.
  if (problem.empty() && !(DecimalText(f[2]) && WholeNumber(f[3], quality) && DecimalText(f[10])))
    problem = QString(kNumbersMessage).arg("The weight, the quality and the cost").toStdString();
  if (problem.empty()) problem = WholeNumberProblem(f[3], 0, 255, "The quality");
  static const char* const kValueNames[6] = {"A", "D", "The hand mode", "B", "E", "P"};
  // k below 3 marks A, D and the hand mode, which also accept the "n" forms.
  for (int k = 0; k < 6 && problem.empty(); ++k)
    problem = WeaponValueProblem(f[static_cast<std::size_t>(4 + k)], k < 3, kValueNames[k]);
  // A and D are checked against each other only after each has passed on its own.
  if (problem.empty()) problem = CheckAttackDefence(f[4], f[5]);
  return problem;
}

void TWeaponPage::Button2Click() {
  // The defaults are filled in once the number, the weight and the quality
  // are there, even when the number is then refused.
  if (edit_[1]->text().isEmpty()) return ShowProblem(ui_, NumberProblem("", 1, 53));
  // The cost is not checked here; Problem reports it later through EmptyWeaponFields.
  if (edit_[3]->text().isEmpty() || edit_[4]->text().isEmpty())
    return ShowProblem(ui_, EmptyWeaponFields());
  std::vector<std::string> f = FieldsWithDefaults();
  std::string problem = NewNumberProblem(f[0], 1, 53, rows_, kWeaponInfo);
  if (problem.empty()) problem = Problem(f);
  if (Refused(ui_, problem)) return;
  // Eleven texts become eight row values. A and D are joined by "," and B, E and P likewise. With
  // every value left empty this gives "n,n", "n" and "-,-,-".
  InsertRow(rows_, WeaponRow(f[0], f[1], f[2], f[3], f[4] + "," + f[5], f[6],
                             f[7] + "," + f[8] + "," + f[9], f[10]));
  // After a successful add, the list is refreshed first, then the editor is emptied and the
  // selection dropped.
  listView_->Refresh();
  ClearWeaponFields();
  listView_->ClearRowSelection();
}

void TWeaponPage::Button3Click() {
  int index = listView_->SelectedRow();
  // With no selected row, the update is refused before any field is read.
  if (index < 0) return ShowProblem(ui_, kNoRowToUpdate);
  // The number is checked before FieldsWithDefaults runs, unlike Add, so a refused number leaves
  // the edits untouched.
  if (Refused(ui_, UpdatedNumberProblem(EditText(edit_[1]), 1, 53, rows_,
                                        static_cast<std::size_t>(index), kWeaponInfo)))
    return;
  std::vector<std::string> f = FieldsWithDefaults(&rows_[static_cast<std::size_t>(index)]);
  if (Refused(ui_, Problem(f))) return;
  // The old number is kept so PlaceChangedRow can move the row if the number changed.
  const long before = RowNumber(rows_[static_cast<std::size_t>(index)]);
  rows_[static_cast<std::size_t>(index)].SetCells(f);
  listView_->PlaceChangedRow(index, before);
}

void TWeaponPage::Button4Click() {
  ClearWeaponFields();
  listView_->ClearRowSelection();
}

void TWeaponPage::Button5Click() {
  // The list view erases the selected row itself, given ui_ and kWeaponInfo.
  listView_->EraseSelectedRow(ui_, kWeaponInfo);
}

// ---------------------------------------------------------------- Armour values

TArmourValuesPanel::TArmourValuesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("ArmourValues");
  auto* box = new QGroupBox("Armour Stats", this);
  auto* grid = new QGridLayout(box);
  static const char* const kMaterials[8] = {"Cloth", "Quilt", "Leather", "Kurbul",
                                            "Ring",  "Mail",  "Scale",   "Plate"};
  static const char* const kValues[4] = {"B", "E", "P", "F"};
  // The value labels B, E, P and F take grid rows 1 to 4 of column 0. Row 0 holds the material
  // captions.
  for (int k = 0; k < 4; ++k) grid->addWidget(NewLabel(box, kValues[k]), k + 1, 0);
  for (int m = 0; m < 8; ++m) {
    auto* caption = NewLabel(box, kMaterials[m]);
    caption->setAlignment(Qt::AlignCenter);
    grid->addWidget(caption, 0, m + 1);
    for (int k = 0; k < 4; ++k) {
      // Edit names run from Edit12 to Edit43 as 12+4m+k. For example, Mail (m=5) with F (k=3) is
      // Edit35, stored at index 23.
      QLineEdit* e = NewEdit(box, QString("Edit%1").arg(12 + 4 * m + k), 2);
      SetKeyRule(e, TKeyRule::Digits);
      e->setFixedWidth(44);
      e->setAlignment(Qt::AlignCenter);
      // Storage is material-major, with four values per material. This order is shared with
      // kArmourPresets, Values and SetValues.
      edits_[static_cast<std::size_t>(4 * m + k)] = e;
      grid->addWidget(e, k + 1, m + 1, Qt::AlignCenter);
    }
  }

  auto* sidePanel = new QWidget(this);
  sidePanel->setFixedWidth(260);
  auto* side = new QVBoxLayout(sidePanel);
  side->setContentsMargins(0, 0, 0, 0);
  auto* note = NewLabel(sidePanel, "An empty list will not be saved, it uses standard for the edition.");
  note->setWordWrap(true);
  side->addWidget(note);
  auto* clearAll = NewButton(sidePanel, "Button6", "Clear All");
  side->addWidget(clearAll);
  QPushButton* presets[3];
  for (int p = 0; p < 3; ++p) {
    // Creates Button7 to Button9, captioned Insert VM1 to Insert VM3, one for each preset row.
    presets[p] =
        NewButton(sidePanel, QString("Button%1").arg(7 + p), QString("Insert VM%1").arg(p + 1));
    side->addWidget(presets[p]);
  }
  side->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  layout->addWidget(sidePanel);
  layout->addStretch(1);

  // The Tab key in reading order: the values row by row (B of each
  // material, then E, P, F), then the buttons beside them.
  std::vector<QWidget*> chain;
  // Tab goes row by row across the grid, although edits_ is stored material by material.
  for (int k = 0; k < 4; ++k)
    for (int m = 0; m < 8; ++m) chain.push_back(edits_[static_cast<std::size_t>(4 * m + k)]);
  chain.insert(chain.end(), {clearAll, presets[0], presets[1], presets[2]});
  SetTabChain(chain);

  connect(clearAll, &QPushButton::clicked, this, &TArmourValuesPanel::Button6Click);
  for (int p = 0; p < 3; ++p)
    connect(presets[p], &QPushButton::clicked, this, [this, p] { InsertPreset(p); });
}

void TArmourValuesPanel::ClearArmourValues() {
  for (QLineEdit* e : edits_) SetEditText(e, "", 2);
}

TArmourValues TArmourValuesPanel::Values() const {
  TArmourValues v;
  // Each of the 32 texts is read as EditText gives it, in the material-major order of edits_.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = EditText(edits_[i]);
  return v;
}

void TArmourValuesPanel::SetValues(const TArmourValues& values) {
  // values[i] goes to edits_[i], each limited to two characters.
  for (std::size_t i = 0; i < values.size(); ++i) SetEditText(edits_[i], values[i], 2);
}

void TArmourValuesPanel::Button6Click() { ClearArmourValues(); }

void TArmourValuesPanel::InsertPreset(int preset) {
  // The whole preset row replaces every edit, with each number written as decimal text.
  for (std::size_t i = 0; i < edits_.size(); ++i)
    SetEditText(edits_[i], std::to_string(kArmourPresets[preset][i]), 2);
}

// ---------------------------------------------------------------- Armour pieces

TArmourPiecesPanel::TArmourPiecesPanel(TPageRows& rows, TUserInterface& ui, QWidget* parent)
    : QWidget(parent), rows_(rows), ui_(ui) {
  // Same Add, Update, Clear, Delete and Find pattern as the weapon page, but with four fields.
  // Numbers run from 1 to 63.
  setObjectName("ArmourPieces");
  auto* editor = EditorColumn(this, 330);
  QVBoxLayout* column = HeadedColumn(editor, positionLabel_, "Label76");

  auto* data = new QGroupBox("Armour Piece", editor);
  auto* grid = new QGridLayout(data);
  // The lengths are 2 for the number, any for the info text, 6 for the weight and 4 for the price.
  // ClearArmourPieceFields and ListView9SelectItem repeat them.
  numberEdit_ = NewEdit(data, "Edit44", 2);
  SetKeyRule(numberEdit_, TKeyRule::Digits);
  auto* find = NewButton(data, "Button14", "Find Next");
  grid->addWidget(NewLabel(data, "Number"), 0, 0);
  grid->addWidget(numberEdit_, 0, 1);
  grid->addWidget(find, 0, 2);
  auto* info = new QGroupBox("Info Text", data);
  auto* infoLayout = new QHBoxLayout(info);
  pieceEdit_ = NewEdit(info, "Edit45");
  SetTextRule(pieceEdit_, "Info Text", ui_);
  infoLayout->addWidget(pieceEdit_);
  grid->addWidget(info, 1, 0, 1, 3);
  weightEdit_ = NewEdit(data, "Edit46", 6);
  SetKeyRule(weightEdit_, TKeyRule::Decimal);
  priceEdit_ = NewEdit(data, "Edit47", 4);
  SetKeyRule(priceEdit_, TKeyRule::Digits);
  grid->addWidget(NewLabel(data, "Weight"), 2, 0);
  grid->addWidget(weightEdit_, 2, 1);
  grid->addWidget(NewLabel(data, "Price"), 3, 0);
  grid->addWidget(priceEdit_, 3, 1);
  column->addWidget(data);

  const TRowButtons buttons = NewRowButtons(editor, {"Button10", "Button11", "Button12", "Button13"});
  auto* add = buttons.Add;
  auto* update = buttons.Update;
  auto* clear = buttons.Clear;
  auto* del = buttons.Delete;
  column->addLayout(buttons.Layout);
  column->addStretch(1);

  listView_ = new TRowListView(rows_, {"Number", "Infotext", "Weight", "Cost"}, "ListView9", this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor);
  layout->addWidget(listView_, 1);

  // The Tab key in reading order: Find Next beside the number.
  SetTabChain({numberEdit_, find, pieceEdit_, weightEdit_, priceEdit_, add, update, clear, del,
               listView_});

  connect(listView_, &TRowListView::rowSelected, this, &TArmourPiecesPanel::ListView9SelectItem);
  connect(add, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TArmourPiecesPanel::Button10Click));
  connect(update, &QPushButton::clicked, this,
          GuardedHandler(this, ui_, &TArmourPiecesPanel::Button11Click));
  connect(clear, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TArmourPiecesPanel::Button12Click));
  connect(del, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TArmourPiecesPanel::Button13Click));
  connect(find, &QPushButton::clicked, this, GuardedHandler(this, ui_, &TArmourPiecesPanel::Button14Click));
  ClearArmourPieceFields();
}

void TArmourPiecesPanel::ClearArmourPieceFields() {
  SetEditText(numberEdit_, "", 2);
  SetEditText(pieceEdit_, "", 0);
  SetEditText(weightEdit_, "", 6);
  SetEditText(priceEdit_, "", 4);
  positionLabel_->clear();
}

void TArmourPiecesPanel::Refresh() { listView_->Refresh(); }

void TArmourPiecesPanel::ListView9SelectItem(int index) {
  // Indexes outside rows_ are ignored, and the edits stay as they were.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const TPageRow& row = rows_[static_cast<std::size_t>(index)];
  positionLabel_->setText("At " + ToUi(std::to_string(RowNumber(row))) + " (1-63)");
  SetEditText(numberEdit_, row.Cell(0), 2);
  // Cells are picked by the kPiece constants rather than by edit position as on the weapon page.
  SetEditText(pieceEdit_, row.Cell(kPieceName), 0);
  SetEditText(weightEdit_, row.Cell(kPieceWeight), 6);
  SetEditText(priceEdit_, row.Cell(kPiecePrice), 4);
}

// Shows the first problem itself and returns false, so callers just return. texts is passed to
// CheckCellTexts first.
bool TArmourPiecesPanel::Acceptable(const std::string& weight, const std::string& price,
                                    const std::vector<std::string>& texts) {
  std::string problem = CheckCellTexts(texts);
  if (problem.empty() && (weight.empty() || price.empty()))
    problem = QString(kEmptyFieldsMessage).arg("the weight and the price").toStdString();
  long value = 0;
  // value is filled only to test that the price parses as a whole number. No range is enforced.
  if (problem.empty() && !(DecimalText(weight) && WholeNumber(price, value)))
    problem = QString(kNumbersMessage).arg("The weight and the price").toStdString();
  if (!problem.empty()) ShowProblem(ui_, problem);
  return problem.empty();
}

void TArmourPiecesPanel::Button10Click() {
  // The info text is read with TCellStart::Kept, as on the weapon page.
  std::string number = EditText(numberEdit_), piece = EditText(pieceEdit_, TCellStart::Kept),
              weight = EditText(weightEdit_), price = EditText(priceEdit_);
  // The number is checked before the other fields, so a bad number is reported first.
  if (Refused(ui_, NewNumberProblem(number, 1, 63, rows_, kPieceName))) return;
  if (!Acceptable(weight, price, {piece, weight, price})) return;
  InsertRow(rows_, ArmourPieceRow(number, piece, weight, price));
  listView_->Refresh();
  ClearArmourPieceFields();
  listView_->ClearRowSelection();
}

void TArmourPiecesPanel::Button11Click() {
  int index = listView_->SelectedRow();
  if (index < 0) return ShowProblem(ui_, kNoRowToUpdate);
  std::string number = EditText(numberEdit_);
  // The number is checked against the other rows, with the selected index passed, before the other
  // fields are read.
  if (Refused(ui_, UpdatedNumberProblem(number, 1, 63, rows_, static_cast<std::size_t>(index),
                                        kPieceName)))
    return;
  std::string piece = EditText(pieceEdit_, TCellStart::Kept), weight = EditText(weightEdit_),
              price = EditText(priceEdit_);
  if (!Acceptable(weight, price, {piece, weight, price})) return;
  const long before = RowNumber(rows_[static_cast<std::size_t>(index)]);
  // The four texts are written in column order. Unlike the weapon page, there are no defaults and
  // unchanged fields are not restored.
  rows_[static_cast<std::size_t>(index)].SetCells({number, piece, weight, price});
  listView_->PlaceChangedRow(index, before);
}

void TArmourPiecesPanel::Button12Click() {
  ClearArmourPieceFields();
  listView_->ClearRowSelection();
}

void TArmourPiecesPanel::Button13Click() {
  listView_->EraseSelectedRow(ui_, kPieceName);
}

void TArmourPiecesPanel::Button14Click() {
  // Writes into the number edit whatever FindFreeNumber gives for the range 1 to 63.
  numberEdit_->setText(ToUi(FindFreeNumber(1, 63, rows_)));
}

// ---------------------------------------------------------------- Armour page

TArmourPage::TArmourPage(TPageRows& pieces, TUserInterface& ui, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PageArmour");
  values_ = new TArmourValuesPanel(this);
  // The row store and ui go only to the pieces panel. The values panel keeps its values in its own
  // edits.
  pieces_ = new TArmourPiecesPanel(pieces, ui, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(values_);
  // Stretch 1 gives the pieces panel, with its list, any extra height.
  layout->addWidget(pieces_, 1);
  // The values above the pieces.
  QWidget::setTabOrder(values_->findChild<QWidget*>("Button9"), pieces_->findChild<QWidget*>("Edit44"));
}
