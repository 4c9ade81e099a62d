/*
 * The editor of one skill group: a column of fields (number, name, OML, three stat lists, a
 * sunsign text with a builder) beside a list view of the rows the page is given by reference.
 * Picking a row in the list fills the fields. Add, Update and Delete check the fields, change
 * rows_, then have the list view redraw, place or erase the row. shownStats_ holds the stat
 * choices last shown for a row, so Update can tell which lists the user changed and keep the row's
 * own text for the rest. Every button click runs through GuardedHandler with the page's user
 * interface.
 */
#include "ruleforge/SkillPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/TextUtils.h"
#include "platform/EditEntry.h"
#include "platform/UserInterface.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforgefiles/TypedSunsigns.h"

// The sixteen codes each stat list offers. ListViewSelectItem finds a row's stat parts among them
// by text, so a part that is not one of these codes leaves its list with no choice (index -1).
const char* const kStatCodes[16] = {"COM", "STR", "END", "STA", "DEX", "AGL", "SPD", "EYE",
                                    "HRG", "SMT", "SML", "TCH", "VOI", "INT", "AUR", "WIL"};
// The twelve sunsign names of the sunsign list. AddSunButtonClick uses only the first three
// letters of the chosen one.
const char* const kSunsignNames[12] = {"Lado",   "Ulandus",     "Aralius", "Feniri",
                                       "Ahnu",   "Angberelius", "Nadai",   "Hirin",
                                       "Tarael", "Tai",         "Skorus",  "Masara"};

namespace {

// count must not exceed the length of items; each caller passes its array's own size.
QStringList Texts(const char* const* items, int count) {
  QStringList list;
  for (int i = 0; i < count; ++i) list << items[i];
  return list;
}

// The label of a skill number: the group text of the range it lies in, then
// where it lies ("At 12 (12-50) Extra"); "" outside all ranges.
std::string SkillRangeText(long n) {
  // A negative group means the number lies in no group's range, and the label is then left as it
  // was by ShowWhere.
  int g = SkillGroupOf(n);
  if (g < 0) return std::string();
  const TSkillPageKind& group = kSkillGroups[g];
  // Worked example with First 12, LastBuiltIn 50 and Last 80: n = 60 is extra, so first = 51 and
  // last = 80, giving the label, then "At 60 (51-80) Extra".
  bool extra = n > group.range.LastBuiltIn;
  long first = extra ? group.range.LastBuiltIn + 1 : group.range.First;
  long last = extra ? group.range.Last : group.range.LastBuiltIn;
  return std::string(group.label) + "\rAt " + std::to_string(n) + " (" + std::to_string(first) +
         "-" + std::to_string(last) + ")" + (extra ? " Extra" : "");
}

// The name and the OML filled, the OML as the generator reads it: a whole
// number 0-255, or an info text after ";" that it reads as 0 (a row from a
// file may hold one).
std::string NameAndOmlProblem(const std::string& name, const std::string& oml) {
  // oml[0] is read only when FillInProblem found nothing. An OML such as "; note" skips the number
  // check, while "300" is refused as outside 0-255.
  std::string problem = FillInProblem({{"the name", name}, {"the OML", oml}});
  if (problem.empty() && oml[0] != ';') problem = WholeNumberProblem(oml, 0, 255, "The OML");
  return problem;
}

}  // namespace

TSkillPage::TSkillPage(int group, TPageRows& rows, TUserInterface& ui, QWidget* parent)
    : QWidget(parent), group_(group), rows_(rows), ui_(ui) {
  const QString sfx = Group().suffix;
  setObjectName("Page" + sfx);

  auto* editor = new QWidget(this);
  editor->setFixedWidth(330);
  auto* column = new QVBoxLayout(editor);
  column->setContentsMargins(0, 0, 0, 0);

  label_ = new QLabel(editor);
  label_->setObjectName("Label" + sfx);
  label_->setWordWrap(true);
  // Room is kept for four lines, so the label's height stays the same when ShowWhere puts the
  // two-part range text in it.
  label_->setMinimumHeight(label_->fontMetrics().lineSpacing() * 4 + 4);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(label_);

  auto* data = new QGroupBox("Skill", editor);
  auto* grid = new QGridLayout(data);
  numEdit_ = NewEdit(data, "NumEdit" + sfx, Group().numberLength);
  SetKeyRule(numEdit_, TKeyRule::Digits);
  auto* findButton = NewButton(data, "Find" + sfx + "Button", "Next");
  auto* findXButton = NewButton(data, "Find" + sfx + "XButton", "X");
  findXButton->setFixedWidth(32);
  grid->addWidget(NewLabel(data, "Number"), 0, 0);
  grid->addWidget(numEdit_, 0, 1);
  grid->addWidget(findButton, 0, 2);
  grid->addWidget(findXButton, 0, 3);

  nameEdit_ = NewEdit(data, "NameEdit" + sfx);
  SetTextRule(nameEdit_, "Name", ui_);
  grid->addWidget(NewLabel(data, "Name"), 1, 0);
  grid->addWidget(nameEdit_, 1, 1, 1, 3);

  omlEdit_ = NewEdit(data, "OMLEdit" + sfx, 1);
  SetKeyRule(omlEdit_, TKeyRule::Digits);
  omlEdit_->setFixedWidth(40);
  grid->addWidget(NewLabel(data, "OML"), 2, 0);
  grid->addWidget(omlEdit_, 2, 1, Qt::AlignLeft);

  auto* stats = new QHBoxLayout;
  for (int k = 0; k < 3; ++k) {
    // Each list is named Stat1 to Stat3 plus the group's suffix, and each offers all sixteen
    // codes.
    stat_[k] = NewList(data, QString("Stat%1").arg(k + 1) + sfx, Texts(kStatCodes, 16));
    stats->addWidget(stat_[k]);
  }
  grid->addWidget(NewLabel(data, "Stats"), 3, 0);
  grid->addLayout(stats, 3, 1, 1, 3);

  sunEdit_ = NewEdit(data, "SunEdit" + sfx);
  SetTextRule(sunEdit_, "Sunsigns", ui_);
  grid->addWidget(NewLabel(data, "Sunsigns"), 4, 0);
  grid->addWidget(sunEdit_, 4, 1, 1, 3);
  column->addWidget(data);

  auto* sunBox = new QGroupBox("Sunsign Modifiers", editor);
  auto* sunGrid = new QGridLayout(sunBox);
  sunList_ = NewList(sunBox, "SunList" + sfx, Texts(kSunsignNames, 12));
  auto* addSun = NewButton(sunBox, "Add" + sfx + "SunButton", "Add");
  auto* modBox = new QGroupBox("Modifier", sunBox);
  modBox->setObjectName("SunMod" + sfx + "Radio");
  auto* modGrid = new QGridLayout(modBox);
  sunMod_ = new QButtonGroup(modBox);
  // Radio ids 0-3 carry the texts "+1" to "+4" and sit two per row: k / 2 picks the row and k % 2
  // the column.
  for (int k = 0; k < 4; ++k) {
    auto* radio = new QRadioButton(QString("+%1").arg(k + 1), modBox);
    sunMod_->addButton(radio, k);
    modGrid->addWidget(radio, k / 2, k % 2);
  }
  sunGrid->addWidget(sunList_, 0, 0);
  sunGrid->addWidget(addSun, 1, 0);
  sunGrid->addWidget(modBox, 0, 1, 2, 1);
  column->addWidget(sunBox);

  const TRowButtons buttons =
      NewRowButtons(editor, {"Add" + sfx + "Button", "Update" + sfx + "Button",
                             "Clear" + sfx + "Button", "Delete" + sfx + "Button"});
  auto* addButton = buttons.Add;
  auto* updateButton = buttons.Update;
  auto* clearButton = buttons.Clear;
  auto* deleteButton = buttons.Delete;
  column->addLayout(buttons.Layout);
  column->addStretch(1);

  // The list view takes the same rows_ by reference and is named by group number from 1
  // (ListView1, ListView2, ...).
  listView_ = new TRowListView(rows_, {"Number", "OML", "Name", "Stats", "Sunsigns"},
                               QString("ListView%1").arg(group_ + 1), this);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(editor);
  layout->addWidget(listView_, 1);

  // The Tab key in reading order: the fields, the sunsign builder (sign,
  // modifier, Add), the row buttons, then the list.
  std::vector<QWidget*> chain = {numEdit_, findButton, findXButton, nameEdit_, omlEdit_,
                                 stat_[0], stat_[1],   stat_[2],    sunEdit_,  sunList_};
  // The radios join the chain in id order, between the sunsign list and its Add button.
  for (QAbstractButton* radio : sunMod_->buttons()) chain.push_back(radio);
  chain.insert(chain.end(),
               {addSun, addButton, updateButton, clearButton, deleteButton, listView_});
  SetTabChain(chain);

  connect(listView_, &TRowListView::rowSelected, this, &TSkillPage::ListViewSelectItem);
  auto guarded = [this](void (TSkillPage::*handler)()) {
    return GuardedHandler(this, ui_, handler);
  };
  connect(findButton, &QPushButton::clicked, this, guarded(&TSkillPage::FindButtonClick));
  connect(findXButton, &QPushButton::clicked, this, guarded(&TSkillPage::FindXButtonClick));
  connect(addSun, &QPushButton::clicked, this, guarded(&TSkillPage::AddSunButtonClick));
  connect(addButton, &QPushButton::clicked, this, guarded(&TSkillPage::AddButtonClick));
  connect(updateButton, &QPushButton::clicked, this, guarded(&TSkillPage::UpdateButtonClick));
  connect(clearButton, &QPushButton::clicked, this, guarded(&TSkillPage::ClearButtonClick));
  connect(deleteButton, &QPushButton::clicked, this, guarded(&TSkillPage::DeleteButtonClick));
  // Clearing once here puts the lists, shownStats_, the edits and the group label in their
  // starting state before the page is first shown.
  ClearFields();
}

void TSkillPage::ClearFields() {
  for (int k = 0; k < 3; ++k) {
    stat_[k]->setCurrentIndex(0);
    shownStats_[k] = 0;
  }
  sunList_->setCurrentIndex(0);
  // Checking id 0 means the exclusive group always has a checked button, which AddSunButtonClick
  // relies on.
  sunMod_->button(0)->setChecked(true);
  SetEditText(numEdit_, "", Group().numberLength);
  SetEditText(nameEdit_, "", 0);
  SetEditText(omlEdit_, "", 1);
  SetEditText(sunEdit_, "", 0);
  label_->setText(LabelText(Group().label));
}

void TSkillPage::Refresh() { listView_->Refresh(); }

void TSkillPage::ListViewSelectItem(int index) {
  // An index outside rows_, such as a negative one, leaves the fields as they were.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const TPageRow& row = rows_[static_cast<std::size_t>(index)];
  ShowWhere(RowNumber(row));
  SetEditText(numEdit_, row.Cell(0), Group().numberLength);
  SetEditText(nameEdit_, row.Cell(kSkillName), 0);
  SetEditText(omlEdit_, row.Cell(kSkillOml), 1);
  // A formula of another shape leaves the three lists without a choice; it
  // is kept as it is unless stats are chosen.
  std::string parts = row.verbatimFormula ? std::string() : RemoveSpaces(row.Cell(kSkillStats));
  for (int k = 0; k < 3; ++k) {
    std::string part = UpperCaseAscii(GetField(parts, static_cast<std::size_t>(k + 1), '+'));
    stat_[k]->setCurrentIndex(row.verbatimFormula ? -1 : stat_[k]->findText(ToUi(part)));
    // The index shown is recorded, -1 included, so UpdatedStats can tell a list the user moved
    // from one left alone.
    shownStats_[k] = stat_[k]->currentIndex();
  }
  SetEditText(sunEdit_, row.Cell(kSkillSunsigns), 0);
}

void TSkillPage::FindButtonClick() {
  // Next looks only among the built-in numbers, First to LastBuiltIn. X (below) looks among the
  // extra numbers, LastBuiltIn + 1 to Last.
  numEdit_->setText(ToUi(FindFreeNumber(Group().range.First, Group().range.LastBuiltIn, rows_)));
}

void TSkillPage::FindXButtonClick() {
  numEdit_->setText(ToUi(FindFreeNumber(Group().range.LastBuiltIn + 1, Group().range.Last, rows_)));
}

void TSkillPage::AddSunButtonClick() {
  // The entry goes at the end of the list, whatever the caret or a
  // selection, as one step of undo: setting the whole text would drop the
  // edit's history, so that Ctrl+Z could not take the entry out again.
  QString entry = sunList_->currentText().left(3) + sunMod_->checkedButton()->text();
  if (!sunEdit_->text().isEmpty()) entry.prepend(", ");
  // The caret goes to the end so that PutText inserts there and not at the user's caret.
  sunEdit_->setCursorPosition(static_cast<int>(sunEdit_->text().size()));
  PutText(sunEdit_, entry);
}

bool TSkillPage::ChosenStats(std::string& stats) {
  // A list left at -1 by a verbatim formula blocks the result until a stat is chosen.
  for (QComboBox* s : stat_)
    if (s->currentIndex() < 0) {
      ui_.Message(MessageKind::Warning, "Choose the three stats of the skill.");
      return false;
    }
  // The chosen codes are joined with " + ", for example "STR + DEX + INT".
  stats = FromUi(stat_[0]->currentText() + " + " + stat_[1]->currentText() + " + " +
                 stat_[2]->currentText());
  return true;
}

void TSkillPage::AddButtonClick() {
  std::string number = EditText(numEdit_), name = EditText(nameEdit_), oml = EditText(omlEdit_);
  // The checks run in order (number, then name and OML, then stats, then cell texts and sunsigns),
  // and the first problem found stops the add.
  std::string problem =
      NewNumberProblem(number, Group().range.First, Group().range.Last, rows_, kSkillName);
  if (problem.empty()) problem = NameAndOmlProblem(name, oml);
  if (Refused(ui_, problem)) return;
  std::string stats, sunsigns = EditText(sunEdit_);
  if (!ChosenStats(stats)) return;
  problem = CheckCellTexts({name, sunsigns});
  // The sunsign text is read and written back in place, in the form the generator reads.
  if (problem.empty()) problem = NormaliseTypedSunsigns(sunsigns, sunsigns);
  if (Refused(ui_, problem)) return;
  TPageRow row = SkillRow(number, oml, name, stats, "");
  row.SetCell(kSkillSunsigns, sunsigns);
  InsertRow(rows_, std::move(row));
  listView_->Refresh();
  // After a successful add the fields are cleared and the selection dropped, so the next entry
  // starts blank.
  ClearFields();
  listView_->ClearRowSelection();
}

bool TSkillPage::UpdatedStats(const TPageRow& row, std::string& stats, bool& verbatim) {
  bool unchanged = true;
  // The stats count as unchanged only when all three lists still show what shownStats_ recorded.
  for (int k = 0; k < 3; ++k) unchanged = unchanged && stat_[k]->currentIndex() == shownStats_[k];
  verbatim = false;
  if (unchanged) {
    // With nothing changed, the row's stats text and its verbatim flag are both kept, so a formula
    // of another shape survives an update of other fields.
    stats = row.CellText(kSkillStats);
    verbatim = row.verbatimFormula;
    return true;
  }
  // A formula of another shape gives way to three stats chosen.
  if (row.verbatimFormula) return ChosenStats(stats);
  // A list left as it showed the row keeps the row's name as written (a
  // name in lower case, or one that is no code and left the list empty).
  const std::string parts = RemoveSpaces(row.Cell(kSkillStats));
  stats.clear();
  for (int k = 0; k < 3; ++k) {
    if (k > 0) stats += " + ";
    // For example, the row "str + Dex + INT" with only the second list moved to AGL gives "str +
    // AGL + INT".
    stats += stat_[k]->currentIndex() == shownStats_[k]
                 ? GetField(parts, static_cast<std::size_t>(k + 1), '+')
                 : FromUi(stat_[k]->currentText());
  }
  return true;
}

void TSkillPage::UpdateButtonClick() {
  int index = listView_->SelectedRow();
  // With no row selected there is nothing to update, so only a warning is shown.
  if (index < 0) return ui_.Message(MessageKind::Warning, kNoRowToUpdate);
  std::string number = EditText(numEdit_), name = EditText(nameEdit_), oml = EditText(omlEdit_);
  std::string problem = UpdatedNumberProblem(number, Group().range.First, Group().range.Last, rows_,
                                             static_cast<std::size_t>(index), kSkillName);
  if (problem.empty()) problem = NameAndOmlProblem(name, oml);
  if (Refused(ui_, problem)) return;
  TPageRow& row = rows_[static_cast<std::size_t>(index)];
  std::string stats;
  bool verbatim = false;
  if (!UpdatedStats(row, stats, verbatim)) return;
  std::string sunsigns = EditText(sunEdit_);
  problem = CheckCellTexts({name, oml, sunsigns});
  // A list the row holds stays as it was written; a list typed here is put
  // in the form the generator reads, or refused.
  const bool typed = sunsigns != row.Cell(kSkillSunsigns);
  if (problem.empty() && typed) problem = NormaliseTypedSunsigns(sunsigns, sunsigns);
  if (Refused(ui_, problem)) return;
  // The edit shows the normalised form that is about to be stored.
  if (typed) sunEdit_->setText(ToUi(sunsigns));
  // The old number is taken before SetCells overwrites it, so PlaceChangedRow can move the row
  // from where it was.
  const long before = RowNumber(row);
  row.SetCells({number, oml, name, stats, sunsigns});
  row.verbatimFormula = verbatim;
  // Recording the new choices makes a second Update with no list moved keep the text just written.
  for (int k = 0; k < 3; ++k) shownStats_[k] = stat_[k]->currentIndex();
  ShowWhere(RowNumber(row));  // a new number may lie elsewhere
  listView_->PlaceChangedRow(index, before);
}

void TSkillPage::ShowWhere(long number) {
  const std::string where = SkillRangeText(number);
  // A number outside every range leaves the label as it was.
  if (!where.empty()) label_->setText(LabelText(where));
}

void TSkillPage::ClearButtonClick() {
  ClearFields();
  listView_->ClearRowSelection();
}

// Deletion is left to the list view, which acts on its own selected row and is given the
// skill-name column.
void TSkillPage::DeleteButtonClick() { listView_->EraseSelectedRow(ui_, kSkillName); }
