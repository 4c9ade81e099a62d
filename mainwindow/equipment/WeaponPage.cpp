/*
 * Builds and drives the Weapon tab: fourteen catalogue lists in two columns, the carried-weapon
 * list with its totals and load box, the quality and weight editors of the selected carried
 * weapon, and six other-equipment name and weight pairs. Build creates the widgets and wires the
 * handlers. Present fills the catalogue and calls ShowWeapons, which redraws everything from
 * CurrentCharacter without running any edit handler. Each handler that changes the record works
 * through ChangeCurrentCharacter on a copy, then redraws with ShowWeapons or ShowLoadSummary. The
 * quality and weight handlers then select the carried row again, and most handlers run inside
 * RunGuarded with the page's UI.
 */
#include "mainwindow/equipment/WeaponPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/equipment/EquipmentRows.h"
#include "model/Errors.h"
#include "model/TextUtils.h"
#include "platform/FractionRows.h"
#include "platform/HotTracking.h"
#include "platform/EditRules.h"
#include "platform/KeyFilter.h"
#include "platform/QtMessageSink.h"
#include "rules/CombatValues.h"
#include "rules/Weapons.h"

namespace {
// Cap for the selected weapon's weight edit: CappedWeightText turns a typed "150" into "99".
constexpr int kMaxWeaponWeight = 99;
// Cap for each of the six other-equipment weight edits, applied the same way as the weapon cap.
constexpr int kMaxOtherWeight = 999;

// The catalogue's fields: the name, then seven values centred between the
// bounds and the cost between the last bound and the right edge.
std::vector<TFractionField> CatalogueFields() {
  // With the eight bounds b1..b8 this yields 1 + 7 + 1 = 9 fields, one for each field of
  // CatalogueWeaponLine.
  const std::vector<double>& b = kCatalogueWeaponBounds;
  std::vector<TFractionField> fields = {{0, -1, 3}};
  for (std::size_t k = 0; k + 1 < b.size(); ++k) fields.push_back({b[k], b[k + 1]});
  fields.push_back({b.back(), 1.0});
  return fields;
}

// Ten fields from the nine bounds e1..e9: the name, a field given only its start e1, seven fields
// between neighbouring bounds, and the last from e9 to the right edge. This matches the ten fields
// of CarriedWeaponRows and the ten captions in Build.
std::vector<TFractionField> CarriedFields() {
  const std::vector<double>& e = kCarriedWeaponBounds;
  std::vector<TFractionField> fields = {{0, -1, 3}, {e[0]}};
  for (std::size_t k = 1; k + 1 < e.size(); ++k) fields.push_back({e[k], e[k + 1]});
  fields.push_back({e.back(), 1.0});
  return fields;
}

// Shows a text without running the edit's change handler.
void SetQuietly(QLineEdit* edit, const QString& text) {
  // The blocker mutes the edit's signals until it goes out of scope, so textChanged never reaches
  // OtherWeightEditChange or the weapon weight handler while a stored value is being shown.
  const QSignalBlocker block(edit);
  edit->setText(text);
}
}  // namespace

// Registers the page as "WeaponTab" with the caption "Weapon", shown only while a character
// exists.
WeaponPage::WeaponPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "WeaponTab", "Weapon", TPageShown::WithCharacter, parent) {}

void WeaponPage::BuildCatalogue(QHBoxLayout* row, int first, int count) {
  auto* column = new QVBoxLayout;
  column->setSpacing(1);
  // Stretch 305 for each catalogue column against 385 for the right side sets their relative
  // widths.
  row->addLayout(column, 305);
  for (int g = first; g < first + count; ++g) {
    const TEquipmentGroup& group = kWeaponGroups[static_cast<std::size_t>(g)];
    auto* list = new FractionRowList(CatalogueFields(), this);
    list->setObjectName(group.ListName);
    UseRowFont(list);
    list->SetLines(kCatalogueWeaponBounds);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setToolTip("Double-Click to add Weapon");
    // One row plus the frame, so even a short group keeps one visible row.
    list->setMinimumHeight(FractionRowDelegate::RowHeight + 2 * list->frameWidth());
    column->addWidget(Heading(this, group.Caption));
    column->addWidget(list, group.Last - group.First + 1);
    // catalogue_[g] is what CatalogueDblClick and FillWeaponCatalogue index by group, so g must
    // follow kWeaponGroups order.
    catalogue_[static_cast<std::size_t>(g)] = list;
    connect(list, &QListWidget::itemDoubleClicked, this, [this, g] { CatalogueDblClick(g); });
    new ReturnKeyFilter(list, [this, g] { CatalogueDblClick(g); });
  }
}

QWidget* WeaponPage::BuildEquipment() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(1);
  auto* quality = new QLabel("Quality:", box);
  quality->setObjectName("Label89");
  auto* weight = new QLabel("Weight:", box);
  weight->setObjectName("Label91");
  WQualityCombo = new ActiveComboBox(box);
  WQualityCombo->setObjectName("WQualityCombo");
  WQualityCombo->setToolTip("Change Selected Weapon Quality");
  // Item index 0..8 stands for an offset of -4..+4 from the weapon's base quality, so index 4
  // ("Average 0") is the base itself.
  WQualityCombo->addItems({"Inferior -4", "Inferior -3", "Inferior -2", "Average -1", "Average 0",
                           "Average +1", "Superior +2", "Superior +3", "Superior +4"});
  WeaponWeightEdit = new ActiveEdit(box);
  WeaponWeightEdit->setObjectName("WeaponWeightEdit");
  WeaponWeightEdit->setToolTip("Change Selected Weapon Weight");
  LightCaptionOnHover(WQualityCombo, quality);
  LightCaptionOnHover(WeaponWeightEdit, weight);
  grid->addWidget(Heading(box, "Change Selected Weapon:"), 0, 0, 1, 2);
  grid->addWidget(quality, 1, 0);
  grid->addWidget(weight, 1, 1);
  grid->addWidget(WQualityCombo, 2, 0);
  grid->addWidget(WeaponWeightEdit, 2, 1);

  auto* equipment = new QLabel("Equipment:", box);
  equipment->setObjectName("Label93");
  auto* equipmentWeight = new QLabel("Weight:", box);
  equipmentWeight->setObjectName("Label94");
  grid->addWidget(equipment, 3, 0);
  grid->addWidget(equipmentWeight, 3, 1);
  for (int n = 0; n < 6; ++n) {
    auto* name = new ActiveEdit(box);
    name->setObjectName(QString("OtherEquipmentEdit%1").arg(n + 1));
    name->setToolTip("Edit additional weight description");
    name->setMaxLength(30);
    auto* pounds = new ActiveEdit(box);
    pounds->setObjectName(QString("OtherWeightEdit%1").arg(n + 1));
    pounds->setToolTip("Edit additional weight");
    LightCaptionOnHover(name, equipment);
    LightCaptionOnHover(pounds, equipmentWeight);
    grid->addWidget(name, 4 + n, 0);
    grid->addWidget(pounds, 4 + n, 1);
    OtherEquipmentEdit[static_cast<std::size_t>(n)] = name;
    OtherWeightEdit[static_cast<std::size_t>(n)] = pounds;
  }
  // The name column gets 131 parts of the width to the weight column's 59.
  grid->setColumnStretch(0, 131);
  grid->setColumnStretch(1, 59);
  grid->setRowStretch(10, 1);
  return box;
}

void WeaponPage::Build() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  // Groups 0..5 go in the first column and 6..13 in the second, covering all 14 weapon groups.
  BuildCatalogue(row, 0, 6);
  BuildCatalogue(row, 6, 8);

  auto* right = new QVBoxLayout;
  right->setSpacing(2);
  row->addLayout(right, 385);
  const std::vector<TFractionField> carried = CarriedFields();
  carriedWeaponList = new FractionRowList(carried, this);
  carriedWeaponList->setObjectName("ListBox41");
  UseRowFont(carriedWeaponList);
  carriedWeaponList->Delegate()->SetHighlightSelection(true);
  carriedWeaponList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  carriedWeaponList->setToolTip("Double-Click to remove Selected Weapon");
  const char* captions[] = {"Weapons", "Type", "Lbs", "Qu", "A/D", "H", "B", "E", "P", "Cost"};
  right->addWidget(new FractionCaptions(
      QStringList(std::begin(captions), std::end(captions)), carriedWeaponList, this));
  right->addWidget(carriedWeaponList, 1);

  auto* lower = new QHBoxLayout;
  right->addLayout(lower);
  lower->addWidget(BuildEquipment(), 195);
  auto* totals = new QVBoxLayout;
  totals->setSpacing(2);
  lower->addLayout(totals, 190);
  weaponTotalList = NewRowList(this, "ListBox43", {{3}, {87}});
  // Two rows plus the frames and 2 pixels; the load box below is sized the same way for ten rows.
  weaponTotalList->setFixedHeight(2 * TabRowDelegate::RowHeight +
                                  2 * weaponTotalList->frameWidth() + 2);
  loadSummaryList = NewRowList(this, "ListBox42", {{3}, {87}});
  loadSummaryList->setFixedHeight(10 * TabRowDelegate::RowHeight +
                                  2 * loadSummaryList->frameWidth() + 2);
  totals->addWidget(weaponTotalList);
  totals->addWidget(Heading(this, "Combat Factors"));
  totals->addWidget(loadSummaryList);
  totals->addStretch(1);

  // Both a click and a keyboard move of the current row load the selected weapon into the quality
  // and weight editors.
  connect(carriedWeaponList, &QListWidget::itemClicked, this, [this] { ListBox41Click(); });
  connect(carriedWeaponList, &QListWidget::currentRowChanged, this, [this] { ListBox41Click(); });
  connect(carriedWeaponList, &QListWidget::itemDoubleClicked, this,
          [this] { ListBox41DblClick(); });
  // activated fires only on a user choice, so the setCurrentIndex calls in Present and
  // ListBox41Click never write a quality.
  connect(WQualityCombo, &QComboBox::activated, this, [this](int i) { WQualityComboChange(i); });
  // Typing only applies the cap; the weight is stored on Enter through WeaponWeightEditEnter.
  connect(WeaponWeightEdit, &QLineEdit::textChanged, this, [this] { WeaponWeightEditChange(); });
  new EditKeyFilter(WeaponWeightEdit, TKeyRule::RegionalDecimal, [this] { WeaponWeightEditEnter(); });
  for (int n = 1; n <= 6; ++n) {
    ActiveEdit* name = OtherEquipmentEdit[static_cast<std::size_t>(n - 1)];
    ActiveEdit* pounds = OtherWeightEdit[static_cast<std::size_t>(n - 1)];
    // n runs 1..6 to match the handler numbering; n % 6 is the next pair's index, so Enter in pair
    // 6 moves focus back to pair 1.
    ActiveEdit* nextName = OtherEquipmentEdit[static_cast<std::size_t>(n % 6)];
    ActiveEdit* nextPounds = OtherWeightEdit[static_cast<std::size_t>(n % 6)];
    connect(name, &QLineEdit::textChanged, this, [this, n] { OtherEquipmentEditChange(n); });
    connect(pounds, &QLineEdit::textChanged, this, [this, n] { OtherWeightEditChange(n); });
    new EditKeyFilter(name, TKeyRule::Text, [nextName] { nextName->setFocus(); });
    SetTextRule(name, "Equipment", context.UI());
    new EditKeyFilter(pounds, TKeyRule::RegionalDecimal, [nextPounds] { nextPounds->setFocus(); });
  }
  // The catalogue is filled by Present: the tab is only shown with a
  // character, and the window presents it as soon as the page is built.
}

void WeaponPage::Present(const TCharacterRecord&) {
  // A bad add-on row is reported; the character is still shown everywhere.
  RunGuarded(context.UI(), [this] { FillWeaponCatalogue(); });
  ShowWeapons();
  // Index 4 is "Average 0".
  WQualityCombo->setCurrentIndex(4);
}

namespace {
// The catalogue's rows, group by group, handed to fill; a weapon whose
// add-on row cannot be read is listed by its name only, and the first such
// error is raised once every group is done.
template <typename Fill>
void CatalogueRows(Fill fill) {
  // Keeps only the first error message; later failures are still listed by name, but their
  // messages are dropped.
  std::string error;
  for (std::size_t g = 0; g < kWeaponGroups.size(); ++g) {
    std::vector<std::string> rows;
    for (int weapon = kWeaponGroups[g].First; weapon <= kWeaponGroups[g].Last; ++weapon) {
      try {
        rows.push_back(CatalogueWeaponLine(weapon));
      } catch (const std::exception& e) {
        // A name-only row keeps one row per code, so row k still maps to code First + k when the
        // list is double-clicked.
        rows.push_back(GetField(WeaponName(weapon), 1, ';'));
        if (error.empty()) error = e.what();
      }
    }
    // fill runs for every group, including groups that had a failing row.
    fill(g, rows);
  }
  // Thrown only after all groups are filled, so every list is complete before the error reaches
  // RunGuarded.
  if (!error.empty()) throw std::runtime_error(error);
}
}  // namespace

void WeaponPage::FillWeaponCatalogue() {
  CatalogueRows([this](std::size_t g, const std::vector<std::string>& rows) {
    FillRows(catalogue_[g], rows);
  });
}

void WeaponPage::PresentUnbuilt(const TCharacterRecord&) {
  // A bad add-on weapon row is reported with the character all the same.
  RunGuarded(context.UI(), [] { CatalogueRows([](std::size_t, const auto&) {}); });
}

void WeaponPage::ShowWeapons() {
  const TCharacterRecord& c = CurrentCharacter;
  FillRows(carriedWeaponList, CarriedWeaponRows(c));
  FillRows(weaponTotalList, WeaponTotalRows(c));
  ShowLoadSummary();
  // The edits show the record; their handlers do not run, so showing a
  // character never stores, clamps or recomputes anything.
  for (std::size_t n = 0; n < OtherWeightEdit.size(); ++n) {
    SetQuietly(OtherEquipmentEdit[n], FromCore(c.OtherWeight[n].Name.str()));
    SetQuietly(OtherWeightEdit[n], FromCore(OtherWeightText(c.OtherWeight[n].Weight)));
  }
}

void WeaponPage::ShowLoadSummary() { FillRows(loadSummaryList, LoadSummaryRows(CurrentCharacter)); }

int WeaponPage::SelectedCarriedRow() const {
  // The current item counts only while it is selected; otherwise the first selected item is used,
  // and -1 when nothing is selected.
  if (QListWidgetItem* item = carriedWeaponList->currentItem(); item && item->isSelected())
    return carriedWeaponList->row(item);
  const QList<QListWidgetItem*> selected = carriedWeaponList->selectedItems();
  return selected.isEmpty() ? -1 : carriedWeaponList->row(selected.first());
}

void WeaponPage::ReselectCarriedRow(int row) {
  // Focus moves back even when the row is out of range, for example after the list has shrunk.
  carriedWeaponList->setFocus();
  if (row < 0 || row >= carriedWeaponList->count()) return;
  // Without the blocker, setCurrentRow would fire currentRowChanged and run ListBox41Click,
  // rewriting the editors as a side effect.
  const QSignalBlocker block(carriedWeaponList);
  carriedWeaponList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void WeaponPage::CatalogueDblClick(int group) {
  RunGuarded(context.UI(), [&] {
    QListWidget* list = catalogue_[static_cast<std::size_t>(group)];
    const int first = kWeaponGroups[static_cast<std::size_t>(group)].First;
    // Every selected row is added on one copy, so if AddWeapon throws for any row, none of the
    // additions are kept.
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) AddWeapon(first + r, c);
    });
    ShowWeapons();
  });
}

void WeaponPage::ListBox41Click() {
  RunGuarded(context.UI(), [&] {
    // A row of -1 (nothing selected) or past the filled slots gives -1, and the editors are left
    // as they are.
    const int s = CarriedWeaponSlot(CurrentCharacter, SelectedCarriedRow());
    if (s < 0) return;
    const TWeaponSlot& slot = CurrentCharacter.Weapons[s];
    TWeaponSlot base{};
    WeaponData(slot.Weapon, base);
    // An offset outside -4..+4 leaves the list without a choice.
    const int item = slot.Quality - base.Quality + 4;
    WQualityCombo->setCurrentIndex(item >= 0 && item < WQualityCombo->count() ? item : -1);
    // setText runs WeaponWeightEditChange, which only caps the text; nothing is stored.
    WeaponWeightEdit->setText(FromCore(WeightEditText(slot.Weight)));
  });
}

void WeaponPage::ListBox41DblClick() {
  RunGuarded(context.UI(), [&] {
    bool emptied = false;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      // All slots are looked up before any is emptied, because CarriedWeaponSlot maps row r to the
      // r-th filled slot and emptying one slot would shift the rows after it.
      std::vector<int> chosen;
      for (int r = 0; r < carriedWeaponList->count(); ++r)
        if (carriedWeaponList->item(r)->isSelected()) chosen.push_back(CarriedWeaponSlot(c, r));
      for (int s : chosen) {
        if (s < 0) continue;
        c.Weapons[s] = TWeaponSlot{};
        // 255 is the weapon code written into an emptied slot.
        c.Weapons[s].Weapon = 255;
        emptied = true;
      }
      if (emptied) RecalcWeapons(c);
    });
    // The rules and the redraw run only when at least one slot was emptied.
    if (emptied) ShowWeapons();
  });
}

void WeaponPage::WQualityComboChange(int index) {
  RunGuarded(context.UI(), [&] {
    // The row is taken before the redraw so it can be selected again afterwards.
    const int r = SelectedCarriedRow();
    const int s = CarriedWeaponSlot(CurrentCharacter, r);
    if (s < 0 || index < 0) return;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      TWeaponSlot base{};
      WeaponData(c.Weapons[s].Weapon, base);
      // The combo index becomes an offset from the catalogue base: a base of 10 and index 2
      // ("Inferior -2") store 8.
      c.Weapons[s].Quality = checked_narrow<uint8_t>(base.Quality + index - 4, "weapon quality");
      RecalcWeapons(c);
    });
    ShowWeapons();
    ReselectCarriedRow(r);
  });
}

void WeaponPage::WeaponWeightEditEnter() {
  RunGuarded(context.UI(), [&] {
    const int r = SelectedCarriedRow();
    const std::optional<double> weight = WeightTextValue(ToCore(WeaponWeightEdit->text()));
    const int s = CarriedWeaponSlot(CurrentCharacter, r);
    // An empty or unfinished text, or no selected weapon, stores nothing.
    if (s < 0 || !weight) return;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      c.Weapons[s].Weight = *weight;
      RecalcWeapons(c);
    });
    ShowWeapons();
    ReselectCarriedRow(r);
  });
}

void WeaponPage::WeaponWeightEditChange() {
  const QString text = WeaponWeightEdit->text();
  const QString capped = FromCore(CappedWeightText(ToCore(text), kMaxWeaponWeight));
  // Replaces the text only when the cap changes it; the rerun triggered by setText sees the capped
  // text unchanged, which ends the recursion.
  if (capped != text) WeaponWeightEdit->setText(capped);
}

void WeaponPage::OtherWeightEditChange(int n) {
  RunGuarded(context.UI(), [&] {
    // n is 1-based, matching the widget names OtherWeightEdit1 .. 6.
    ActiveEdit* edit = OtherWeightEdit[static_cast<std::size_t>(n - 1)];
    const std::string text = ToCore(edit->text());
    const std::string capped = CappedWeightText(text, kMaxOtherWeight);
    if (capped != text) {
      // Typing "1200" becomes "999" here, and the second run stores 999.
      edit->setText(FromCore(capped));  // runs this handler again with the capped text
      return;
    }
    // An empty edit weighs nothing; an unfinished number changes nothing yet.
    const std::optional<double> weight = text.empty() ? 0.0 : WeightTextValue(text);
    if (!weight) return;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      c.OtherWeight[n - 1].Weight = *weight;
      RecalcLoad(c);
    });
    ShowLoadSummary();
  });
}

void WeaponPage::OtherEquipmentEditChange(int n) {
  // Writes the name straight into CurrentCharacter, without a copy or any recalculation, since a
  // description does not affect the load.
  CurrentCharacter.OtherWeight[n - 1].Name.set(
      ToCore(OtherEquipmentEdit[static_cast<std::size_t>(n - 1)]->text()));
}
