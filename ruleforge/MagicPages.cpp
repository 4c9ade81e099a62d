/*
 * Builds the spell and incantation pages on the shared TMagicPage: a data group with a number
 * edit, a level list and six text edits, a box of free-number buttons, and the row list below.
 * Each page differs only by its TMagicPageKind constants and its range table. A range button
 * writes the first free number of its range into the number edit. Selecting a row copies it into
 * the fields, and the subclass's RangeText names the range its number lies in. The subclass
 * constructors must call AddRangeButtons after the base constructor, because that call creates the
 * buttons and sets the Tab order.
 */
#include "ruleforge/MagicPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/TextUtils.h"
#include "platform/UserInterface.h"
#include "ruleforge/InsertMenu.h"
#include "ruleforge/PageWidgets.h"

namespace {

const TMagicPageKind kSpellKind = {"PageSpells", "ListView10", "Fatigue", "the fatigue", 48,
                                   "ComboBox1", 0, "Label79", "Spell Data", 16, 750};
const TMagicPageKind kIncantationKind = {"PageIncantations", "ListView11", "Ritual", "the ritual",
                                         55, "ComboBox2", 1, "Label87", "Incantation Data", 21,
                                         1650};

// The next button spans a school's whole range and the extra button only its upper part; RangeText
// splits the range where the extra part begins.
struct TSchool {
  TRangeButton next, extra;
  const char* label;
};
const TSchool kSchoolButtons[7] = {
    {{"Button15", "Next Lyahvi", 1, 100}, {"Button31", "X", 39, 100}, "Lyahvi"},
    {{"Button25", "Next Peleahn", 101, 200}, {"Button32", "X", 139, 200}, "Peleahn"},
    {{"Button26", "Next Jmorvi", 201, 300}, {"Button33", "X", 239, 300}, "Jmorvi"},
    {{"Button27", "Next Fyvria", 301, 400}, {"Button34", "X", 339, 400}, "Fyvria"},
    {{"Button28", "Next Odivshe", 401, 500}, {"Button35", "X", 439, 500}, "Odivshe"},
    {{"Button29", "Next Savorya", 501, 600}, {"Button36", "X", 539, 600}, "Savorya"},
    {{"Button30", "Next Gray", 601, 750}, {"Button37", "X", 645, 750}, "Gray"},
};

struct TGroup {
  TRangeButton builtin, extra;
  const char* label;
  const char* extraLabel;
};
// In the order the buttons stand on the page.
const TGroup kGroupButtons[33] = {
    {{"Button20", "Agrik", 101, 121}, {"Button38", "X", 122, 150}, "Agrik", nullptr},
    {{"Button39", "Halea", 151, 162}, {"Button40", "X", 163, 200}, "Halea", nullptr},
    {{"Button41", "Ilvir", 201, 211}, {"Button42", "X", 212, 250}, "Ilvir", nullptr},
    {{"Button43", "Larani", 251, 270}, {"Button44", "X", 271, 300}, "Larani", nullptr},
    {{"Button45", "Morgath", 301, 310}, {"Button46", "X", 311, 350}, "Morgath", nullptr},
    {{"Button47", "Naveh", 351, 364}, {"Button48", "X", 365, 400}, "Naveh", nullptr},
    {{"Button49", "Peoni", 401, 414}, {"Button50", "X", 415, 450}, "Peoni", nullptr},
    {{"Button51", "Sarajin", 451, 462}, {"Button52", "X", 463, 500}, "Sarajin", nullptr},
    {{"Button53", "Save-K'nor", 501, 513}, {"Button54", "X", 514, 550}, "Save-K'nor", nullptr},
    {{"Button55", "Siem", 551, 563}, {"Button56", "X", 564, 600}, "Siem", nullptr},
    {{"Button61", "Manaclir", 701, 707}, {"Button62", "X", 708, 750}, "Manaclir", nullptr},
    {{"Button63", "K'orr", 751, 760}, {"Button64", "X", 761, 800}, "K'orr", nullptr},
    {{"Button65", "Kualthurlu", 901, 909}, {"Button66", "X", 910, 950}, "Kualthurlu", nullptr},
    {{"Button67", "Kemlar (Kubora)", 1201, 1210}, {"Button68", "X", 1211, 1250}, "Kemlar(Kubora)",
     nullptr},
    {{"Button69", "Oyinath", 1001, 1011}, {"Button70", "X", 1012, 1050}, "Oyinath", nullptr},
    {{"Button71", "Shadet-Etu", 1101, 1109}, {"Button72", "X", 1110, 1150}, "Shadet-Etu", nullptr},
    {{"Button73", "Saraen", 1251, 1260}, {"Button74", "X", 1261, 1300}, "Saraen", nullptr},
    {{"Button75", "Matasum", 1301, 1310}, {"Button76", "X", 1311, 1350}, "Matasum", nullptr},
    {{"Button77", "Cothllynn", 1351, 1359}, {"Button78", "X", 1360, 1400}, "Cothllynn", nullptr},
    {{"Button79", "Kekamar", 1401, 1409}, {"Button80", "X", 1410, 1450}, "Kekamar", nullptr},
    {{"Button81", "Wajok", 1501, 1510}, {"Button82", "X", 1511, 1550}, "Wajok", nullptr},
    {{"Button83", "Akala", 951, 960}, {"Button84", "X", 961, 1000}, "Akala", nullptr},
    {{"Button85", "Animist Bujoc", 801, 809}, {"Button86", "X", 810, 850}, "Animist(Bujok)",
     nullptr},
    {{"Button87", "Animist Chelni", 851, 859}, {"Button88", "X", 860, 900}, "Animist(Chelni)",
     nullptr},
    {{"Button89", "Animist Kabloqui", 1051, 1060}, {"Button90", "X", 1061, 1100},
     "Animist(Kabloqui)", nullptr},
    {{"Button91", "Animist Kath", 1151, 1160}, {"Button92", "X", 1161, 1200}, "Animist(Kath)",
     nullptr},
    {{"Button93", "Kemlar (Urdu)", 1451, 1460}, {"Button94", "X", 1461, 1500}, "Kemlar(Urdu)",
     nullptr},
    {{"Button57", "Nature/Spirit", 1551, 1560}, {"Button58", "X", 1561, 1600}, "Nature", nullptr},
    {{"Button59", "Gargun", 1601, 1610}, {"Button60", "X", 1611, 1650}, "Gargun", nullptr},
    {{"Button95", "Automatic", 1, 6}, {"Button96", "X", 7, 50}, "Automatic", nullptr},
    {{"Button97", "Common", 51, 64}, {"Button98", "X", 65, 100}, "Common", nullptr},
    {{"Button99", "Tribal Automatic", 601, 606}, {"Button100", "X", 607, 650}, "Tribe Automatic",
     "Tribe Auto/Extra"},
    {{"Button101", "Tribal Common", 651, 659}, {"Button102", "X", 660, 700}, "Tribe Common",
     nullptr},
};

// For example, Range(39, 100) gives "39-100".
std::string Range(long a, long b) { return std::to_string(a) + "-" + std::to_string(b); }

// The spell list begins with "M", so a list index equals the level number. The incantation list
// begins with "I", so its level number is the index plus one.
QStringList SpellLevels() { return {"M", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"}; }
QStringList IncantationLevels() { return {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"}; }

}  // namespace

TMagicPage::TMagicPage(const TMagicPageKind& kind, TPageRows& rows, TInsertMenu& insertMenu,
                       TUserInterface& ui, QWidget* parent)
    : QWidget(parent), kind_(kind), rows_(rows), ui_(ui) {
  setObjectName(kind_.pageName);
  // The page kind's levelOffset tells the spell page (0) from the incantation page and selects its
  // level list, box names and captions.
  const bool spells = kind_.levelOffset == 0;

  auto* data = new QGroupBox(kind_.groupTitle, this);
  data->setObjectName(spells ? "SpellData" : "GroupBox39");
  auto* grid = new QGridLayout(data);
  for (int i = 0; i < 7; ++i)
    edit_[static_cast<std::size_t>(i)] = NewEdit(data, QString("Edit%1").arg(kind_.firstEdit + i));
  SetKeyRule(edit_[0], TKeyRule::Digits);
  edit_[0]->setFixedWidth(60);
  label_ = new QLabel(data);
  label_->setObjectName(kind_.labelName);
  // The label gets room for two lines, because the incantation range text puts the group name
  // after a "\r".
  label_->setMinimumHeight(label_->fontMetrics().lineSpacing() * 2 + 4);
  // Its text never widens the fields: the group buttons beside them stay put.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The width fits the widest range text a row can produce, plus a margin.
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance("At 1650 (1611-1650)") + 8);
  level_ = NewList(data, kind_.levelListName, spells ? SpellLevels() : IncantationLevels());

  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(edit_[0]);
  numberRow->addWidget(NewLabel(data, "Level"));
  numberRow->addWidget(level_);
  numberRow->addStretch(1);
  // Where the row lies, on a line of its own: the fields stay narrow enough
  // for the group buttons beside them at the smallest window width.
  grid->addWidget(label_, 0, 0, 1, 2);
  grid->addWidget(NewLabel(data, "Number"), 1, 0);
  grid->addLayout(numberRow, 1, 1);
  // The caption at i - 1 belongs to edit i, because edit 0 is the number.
  const char* captions[6] = {"Name", kind_.formulaColumn, "Time", "Range", "Duration",
                             "Explanation"};
  for (int i = 1; i < 7; ++i) {
    SetTextRule(edit_[static_cast<std::size_t>(i)], captions[i - 1], ui_);
    grid->addWidget(NewLabel(data, captions[i - 1]), i + 1, 0);
    grid->addWidget(edit_[static_cast<std::size_t>(i)], i + 1, 1);
  }
  // Only the formula, time, range and duration edits get the insert menu; the name and the
  // explanation do not.
  for (int i = 2; i <= 5; ++i) insertMenu.Attach(edit_[static_cast<std::size_t>(i)]);

  QStringList names;
  for (int i = 0; i < 4; ++i) names << QString("Button%1").arg(kind_.firstButton + i);
  const TRowButtons buttons = NewRowButtons(data, names);
  // This order must match the handlers array below, which connects button i to handler i.
  op_ = {buttons.Add, buttons.Update, buttons.Clear, buttons.Delete};
  QPushButton* const* op = op_.data();
  grid->addLayout(buttons.Layout, 8, 1);

  buttonBox_ = new QGroupBox(spells ? "Schools" : "Groups", this);
  buttonGrid_ = new QGridLayout(buttonBox_);
  buttonGrid_->setSpacing(2);

  auto* top = new QHBoxLayout;
  top->addWidget(data, 1);
  top->addWidget(buttonBox_, 0);
  buttonBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  // The list has eight columns: cell 0 is the number, cell 1 the level, and cells 2 to 7 the edits
  // 1 to 6.
  listView_ = new TRowListView(rows_,
                               {"Number", "Level", "Name", kind_.formulaColumn, "Time", "Range",
                                "Duration", "Explanation"},
                               kind_.listName, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(listView_, 1);

  connect(listView_, &TRowListView::rowSelected, this, &TMagicPage::ListViewSelectItem);
  void (TMagicPage::*handlers[4])() = {&TMagicPage::AddClick, &TMagicPage::UpdateClick,
                                       &TMagicPage::ClearClick, &TMagicPage::DeleteClick};
  for (int i = 0; i < 4; ++i)
    connect(op[i], &QPushButton::clicked, this, GuardedHandler(this, ui_, handlers[i]));
  // Called last so that the level list starts at "I" and the fields start empty.
  ClearFields();
}

void TMagicPage::AddRangeButtons(const TRangeButton* buttons, int count, int columns) {
  // The Tab key in reading order: number and level, the fields, the row
  // buttons, the free-number buttons beside them row by row, then the list.
  std::vector<QWidget*> chain = {edit_[0], level_};
  for (std::size_t i = 1; i < edit_.size(); ++i) chain.push_back(edit_[i]);
  chain.insert(chain.end(), op_.begin(), op_.end());
  for (int i = 0; i < count; ++i) {
    const TRangeButton& b = buttons[i];
    auto* button = NewButton(buttonBox_, b.name, b.caption);
    if (QString(b.caption) == "X")
      button->setFixedWidth(26);
    else
      button->setMinimumWidth(button->fontMetrics().horizontalAdvance(b.caption) + 26);
    // Buttons come in pairs of a range button and its "X". Each pair takes two grid columns, and
    // the pairs fill the rows `columns` at a time. For example, with 3 columns, i = 7 gives pair
    // 3, which lands in row 1, column 1.
    int pair = i / 2;
    buttonGrid_->addWidget(button, pair / columns, (pair % columns) * 2 + i % 2);
    chain.push_back(button);
    // The button's range is captured by value, so each click searches only its own first..last
    // range.
    connect(button, &QPushButton::clicked, this, [this, b] {
      RunGuarded(ui_, [&] { FindFree(b.first, b.last); });
    });
  }
  chain.push_back(listView_);
  SetTabChain(chain);
}

void TMagicPage::ClearFields() {
  // Index 1 of the spell list and index 0 of the incantation list are both "I".
  level_->setCurrentIndex(kind_.levelOffset == 0 ? 1 : 0);  // "I"
  for (QLineEdit* e : edit_) SetEditText(e, "", 0);
  label_->clear();
}

void TMagicPage::Refresh() { listView_->Refresh(); }

void TMagicPage::ListViewSelectItem(int index) {
  // An index outside the rows, such as -1 when nothing is selected, changes nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  const TPageRow& row = rows_[static_cast<std::size_t>(index)];
  std::string where = RangeText(RowNumber(row));
  // A number that lies in no range leaves the label showing its previous text.
  if (!where.empty()) label_->setText(LabelText(where));
  // Every field shows the row; a level that is not one of the list's leaves
  // the list without a choice.
  long level = 0;
  // The level list index is the held level minus the offset. For example, incantation level 3
  // gives index 2, "III", and spell level 0 gives index 0, "M". A cell that is not a whole number
  // gives -1.
  int item = WholeNumber(row.Cell(kMagicLevel), level) ? static_cast<int>(level) - kind_.levelOffset
                                                        : -1;
  level_->setCurrentIndex(item >= 0 && item < level_->count() ? item : -1);
  for (std::size_t i = 0; i < edit_.size(); ++i)
    SetEditText(edit_[i], row.Cell(i == 0 ? 0 : i + 1), 0);
}

void TMagicPage::FindFree(int first, int last) {
  edit_[0]->setText(ToUi(FindFreeNumber(first, last, rows_)));
}

std::string TMagicPage::LevelText(std::string_view held) const {
  const int index = level_->currentIndex();
  if (index < 0) return std::string(held);
  // The level the row holds stays as written when it is the one chosen.
  long level = 0;
  // The chosen index is written back as index plus offset. For example, the incantation index 0,
  // "I", is stored as "1", and the spell index 0, "M", as "0".
  if (WholeNumber(held, level) && level == index + kind_.levelOffset) return std::string(held);
  return std::to_string(index + kind_.levelOffset);
}

std::vector<std::string> TMagicPage::Fields() const {
  std::vector<std::string> f;
  for (const QLineEdit* e : edit_) f.push_back(EditText(e));
  return f;
}

std::string TMagicPage::FieldsProblem(const std::vector<std::string>& f) const {
  // The explanation may stay empty, and the number is checked by the callers. Only when all five
  // fields are filled are the cell texts themselves checked.
  std::string problem = FillInProblem({{"the name", f[1]},
                                       {kind_.formulaField, f[2]},
                                       {"the time", f[3]},
                                       {"the range", f[4]},
                                       {"the duration", f[5]}});
  return problem.empty() ? CheckCellTexts(f) : problem;
}

void TMagicPage::AddClick() {
  std::vector<std::string> f = Fields();
  // The checks run in order: the number, then the fields, then the level. Only the first problem
  // found is shown, and it refuses the Add.
  std::string problem = NewNumberProblem(f[0], 1, kind_.maxNumber, rows_, kMagicName);
  if (problem.empty()) problem = FieldsProblem(f);
  if (problem.empty() && level_->currentIndex() < 0) problem = "Choose a level.";
  if (Refused(ui_, problem)) return;
  // Add refuses when no level is chosen, so LevelText never returns the empty held text here.
  InsertRow(rows_, MagicRow(f[0], LevelText(""), f[1], f[2], f[3], f[4], f[5], f[6]));
  listView_->Refresh();
  // The fields are emptied and the selection dropped so the next Add starts fresh.
  ClearFields();
  listView_->ClearRowSelection();
}

void TMagicPage::UpdateClick() {
  int index = listView_->SelectedRow();
  // With no selected row, only a warning is shown.
  if (index < 0) return ui_.Message(MessageKind::Warning, kNoRowToUpdate);
  std::vector<std::string> f = Fields();
  std::string problem = UpdatedNumberProblem(f[0], 1, kind_.maxNumber, rows_,
                                             static_cast<std::size_t>(index), kMagicName);
  if (problem.empty()) problem = FieldsProblem(f);
  if (Refused(ui_, problem)) return;
  // The row is changed in place: it keeps the notes that stood before it.
  // Without a choice in the level list it keeps its level.
  TPageRow& row = rows_[static_cast<std::size_t>(index)];
  // The level must be read before SetCells overwrites the row's cells.
  const std::string level = LevelText(row.Cell(kMagicLevel));
  // The old number lets PlaceChangedRow move the row when its number changed.
  const long before = RowNumber(row);
  row.SetCells({f[0], level, f[1], f[2], f[3], f[4], f[5], f[6]});
  listView_->PlaceChangedRow(index, before);
}

void TMagicPage::ClearClick() {
  ClearFields();
  listView_->ClearRowSelection();
}

void TMagicPage::DeleteClick() {
  listView_->EraseSelectedRow(ui_, kMagicName);
}

TSpellPage::TSpellPage(TPageRows& rows, TInsertMenu& insertMenu, TUserInterface& ui,
                       QWidget* parent)
    : TMagicPage(kSpellKind, rows, insertMenu, ui, parent) {
  // Each school gives its next button and then its "X" button. With one column, each school fills
  // one grid row.
  TRangeButton buttons[14];
  for (int s = 0; s < 7; ++s) {
    buttons[2 * s] = kSchoolButtons[s].next;
    buttons[2 * s + 1] = kSchoolButtons[s].extra;
  }
  AddRangeButtons(buttons, 14, 1);
}

// For example, 45 lies in Lyahvi's extra part and gives "At 45 (39-100) Lyahvi Extra", while 20
// gives "At 20 (1-38) Lyahvi".
std::string TSpellPage::RangeText(long n) const {
  for (const TSchool& s : kSchoolButtons) {
    long extraFirst = s.extra.first;
    if (n >= s.next.first && n < extraFirst)
      return "At " + std::to_string(n) + " (" + Range(s.next.first, extraFirst - 1) + ") " + s.label;
    if (n >= extraFirst && n <= s.extra.last)
      return "At " + std::to_string(n) + " (" + Range(extraFirst, s.extra.last) + ") " + s.label +
             " Extra";
  }
  return std::string();
}

TIncantationPage::TIncantationPage(TPageRows& rows, TInsertMenu& insertMenu, TUserInterface& ui,
                                   QWidget* parent)
    : TMagicPage(kIncantationKind, rows, insertMenu, ui, parent) {
  TRangeButton buttons[66];
  for (int g = 0; g < 33; ++g) {
    buttons[2 * g] = kGroupButtons[g].builtin;
    buttons[2 * g + 1] = kGroupButtons[g].extra;
  }
  // The 33 groups, laid out three pairs per row, fill eleven rows in table order.
  AddRangeButtons(buttons, 66, 3);
}

// For example, 605 gives "At 605 (601-606)\rTribe Automatic", and 640 uses the group's own extra
// label: "At 640 (607-650)\rTribe Auto/Extra". A number outside every group gives an empty text.
std::string TIncantationPage::RangeText(long n) const {
  for (const TGroup& g : kGroupButtons) {
    if (n >= g.builtin.first && n <= g.builtin.last)
      return "At " + std::to_string(n) + " (" + Range(g.builtin.first, g.builtin.last) + ")\r" +
             g.label;
    if (n >= g.extra.first && n <= g.extra.last)
      return "At " + std::to_string(n) + " (" + Range(g.extra.first, g.extra.last) + ")\r" +
             (g.extraLabel ? g.extraLabel : std::string(g.label) + "/Extra");
  }
  return std::string();
}
