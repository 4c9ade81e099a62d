/*
 * Drives the Armour tab: two columns of catalogue lists, the worn pieces with their protection and
 * totals, editors for the quality and weight of one worn piece, the ready-made sets, and an export
 * to two log files. Every change goes through ChangeCurrentCharacter and then ShowArmour, which
 * refills the three display lists from CurrentCharacter and emits loadChanged. Worn rows map to
 * armour slots through WornArmourSlot, which skips empty slots, so a row number only holds for the
 * record the list was drawn from. Handlers that rebuild the worn list restore its selection with
 * ReselectWornRow.
 */
#include "mainwindow/equipment/ArmourPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/equipment/EquipmentRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "platform/FractionRows.h"
#include "platform/HotTracking.h"
#include "platform/EditRules.h"
#include "platform/KeyFilter.h"
#include "platform/QtMessageSink.h"
#include "rules/Armour.h"
#include "rules/ArmourSets.h"

namespace {
// The weight edit's text is held to 0..99 as it is typed. For example, "150" becomes "99" and "-5"
// becomes "0".
constexpr int kMaxArmourWeight = 99;

// Appends lines (CR LF) to a text file of the program folder; a new file
// starts with the given first lines. The whole file is written anew through
// a temporary file, so a failed write leaves the old one as it was.
void AppendLines(const std::string& path, const std::vector<std::string>& firstLines,
                 const std::vector<std::string>& lines) {
  // An existing file keeps its content and gets no header lines. A file that cannot be opened
  // starts with firstLines. Every line ends in CR LF.
  std::string data;
  if (CanOpenFile(path)) {
    data = ReadWholeFile(path);
  } else {
    for (const std::string& line : firstLines) data += line + "\r\n";
  }
  for (const std::string& line : lines) data += line + "\r\n";
  WriteFileAtomic(path, data);
}
}  // namespace

ArmourPage::ArmourPage(TPageContext& context, QWidget* parent)
    : TTabPage(context, "ArmourTab", "Armour", TPageShown::WithCharacter, parent) {}

// Builds one column holding count catalogue groups, starting at group index first. The two calls
// in Build give groups 0–3 and 4–7.
void ArmourPage::BuildCatalogue(QHBoxLayout* row, int first, int count) {
  QWidget* columnParent = this;
  auto* column = new QVBoxLayout;
  column->setSpacing(1);
  // Each catalogue column has stretch 267, against 460 for the right part, which fixes their
  // shares of the row's width.
  row->addLayout(column, 267);
  // catalogue_[g] and kArmourGroups[g] use the same index g. CatalogueDblClick relies on this to
  // find both the list and its first piece number.
  for (int g = first; g < first + count; ++g) {
    const TEquipmentGroup& group = kArmourGroups[static_cast<std::size_t>(g)];
    QListWidget* list = NewRowList(columnParent, group.ListName, {{3}, {73}});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setToolTip("Double-Click to add Armour");
    // The list never shrinks below two rows.
    list->setMinimumHeight(2 * TabRowDelegate::RowHeight);
    std::vector<std::string> rows;
    for (int piece = group.First; piece <= group.Last; ++piece)
      rows.push_back(ArmourCatalogueRow(piece));
    FillRows(list, rows);
    column->addWidget(Heading(columnParent, group.Caption));
    // A list's stretch in its column is its piece count, so Leather (pieces 14–24) gets 11 and
    // Cloth (1–7) gets 7.
    column->addWidget(list, group.Last - group.First + 1);
    catalogue_[static_cast<std::size_t>(g)] = list;
    connect(list, &QListWidget::itemDoubleClicked, this, [this, g] { CatalogueDblClick(g); });
    // Return in a catalogue list adds the selected pieces, the same as a double-click.
    new ReturnKeyFilter(list, [this, g] { CatalogueDblClick(g); });
  }
  // Only the second column, which holds the Ring and Scale groups, gets the note that explains the
  // asterisk in their captions.
  if (first > 0) {
    auto* note = new QHBoxLayout;
    note->addWidget(new QLabel("*", columnParent));
    note->addWidget(new QLabel("Ring and Scale include a leather base.", columnParent), 1);
    column->addLayout(note);
  }
}

void ArmourPage::Build() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  BuildCatalogue(row, 0, 4);
  BuildCatalogue(row, 4, 4);

  auto* right = new QVBoxLayout;
  right->setSpacing(2);
  row->addLayout(right, 460);

  const std::vector<double>& c = kWornArmourBounds;
  // There are six fields to match the six captions. Each field after the name begins at a fraction
  // of the list's width taken from kWornArmourBounds, so the columns keep their places when the
  // list is resized.
  const std::vector<TFractionField> worn = {{0, -1, 3},   {c[0]},       {c[1], c[2]},
                                            {c[2], c[3]}, {c[3], c[4]}, {c[4]}};
  wornArmourList = new FractionRowList(worn, this);
  wornArmourList->setObjectName("ListBox24");
  UseRowFont(wornArmourList);
  wornArmourList->Delegate()->SetHighlightSelection(true);
  wornArmourList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  wornArmourList->setToolTip("Double-Click to remove Selected Armourpart");
  const char* captions[] = {"Armour", "Type", "Lbs", "Qu", "Cost", "Coverage"};
  right->addWidget(new FractionCaptions(
      QStringList(std::begin(captions), std::end(captions)), wornArmourList, this));
  right->addWidget(wornArmourList, 3);

  auto* lower = new QHBoxLayout;
  right->addLayout(lower, 4);
  auto* controls = new QVBoxLayout;
  controls->setSpacing(2);
  lower->addLayout(controls, 222);

  controls->addWidget(Heading(this, "Change Selected Armour:"));
  auto* editors = new QGridLayout;
  QualityLabel = new QLabel("Quality:", this);
  QualityLabel->setObjectName("Label65");
  WeightLabel = new QLabel("Weight:", this);
  WeightLabel->setObjectName("Label71");
  QualityCombo = new ActiveComboBox(this);
  QualityCombo->setObjectName("QualityCombo");
  QualityCombo->setToolTip("Change Selected Armour Quality");
  QualityCombo->addItems({"Inferior 8", "Inferior 9", "Inferior 10", "Average 11", "Average 12",
                          "Average 13", "Superior 14", "Superior 15", "Superior 16"});
  ArmourWeightEdit = new ActiveEdit(this);
  ArmourWeightEdit->setObjectName("ArmourWeightEdit");
  ArmourWeightEdit->setToolTip("Change Selected Armour Weight");
  editors->addWidget(QualityLabel, 0, 0);
  editors->addWidget(WeightLabel, 0, 1);
  editors->addWidget(QualityCombo, 1, 0);
  editors->addWidget(ArmourWeightEdit, 1, 1);
  controls->addLayout(editors);
  LightCaptionOnHover(QualityCombo, QualityLabel);
  LightCaptionOnHover(ArmourWeightEdit, WeightLabel);

  armourTotalList = NewRowList(this, "ListBox26", {{3}, {88}});
  // The height fits exactly the three rows ArmourTotalRows produces: size, weight and cost.
  armourTotalList->setFixedHeight(3 * TabRowDelegate::RowHeight +
                                  2 * armourTotalList->frameWidth() + 2);
  controls->addWidget(armourTotalList);
  controls->addWidget(Heading(this, "Pregenerated Armours:"));
  ReadyArmourList = NewRowList(this, "ReadyArmourList", {{3}});
  ReadyArmourList->setToolTip("Double-Click to Select a Pregenerated Armour");
  FillRows(ReadyArmourList, ArmourSetNames());
  controls->addWidget(ReadyArmourList, 1);
  exportButton = new ActiveButton("Export to log", this);
  exportButton->setObjectName("Button2");
  // The button is created hidden; its click still runs Button2Click.
  exportButton->setVisible(false);
  controls->addWidget(exportButton);

  const std::vector<double>& d = kProtectionBounds;
  protectionList = new FractionRowList(
      {{0, -1, 3}, {d[0], d[1]}, {d[1], d[2]}, {d[2], d[3]}, {d[3], 1.0}}, this);
  protectionList->setObjectName("ListBox25");
  UseRowFont(protectionList);
  // The first row from ProtectionRows is the "Location B E P F" header, which is why the list is
  // set to treat its first row as a header.
  protectionList->Delegate()->SetHeaderRow(true);
  protectionList->SetLines(d);
  // The minimum height fits 19 rows: the header and the 18 locations.
  protectionList->setMinimumHeight(19 * FractionRowDelegate::RowHeight +
                                   2 * protectionList->frameWidth());
  lower->addWidget(protectionList, 236);

  connect(wornArmourList, &QListWidget::itemClicked, this, [this] { ListBox24Click(); });
  // currentRowChanged makes a keyboard move load the editors just as a click does.
  connect(wornArmourList, &QListWidget::currentRowChanged, this, [this] { ListBox24Click(); });
  connect(wornArmourList, &QListWidget::itemDoubleClicked, this, [this] { ListBox24DblClick(); });
  // activated is emitted only on a user choice. So the setCurrentIndex calls in Present and
  // ListBox24Click never write a quality back to the record.
  connect(QualityCombo, &QComboBox::activated, this, [this](int i) { QualityComboChange(i); });
  // textChanged also fires for the setText in ListBox24Click. ArmourWeightEditChange only caps the
  // text, so showing a slot's weight never stores one; only Enter does.
  connect(ArmourWeightEdit, &QLineEdit::textChanged, this, [this] { ArmourWeightEditChange(); });
  new EditKeyFilter(ArmourWeightEdit, TKeyRule::RegionalDecimal, [this] { ArmourWeightEditEnter(); });
  connect(ReadyArmourList, &QListWidget::itemDoubleClicked, this,
          [this] { ReadyArmourListDblClick(); });
  new ReturnKeyFilter(ReadyArmourList, [this] { ReadyArmourListDblClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void ArmourPage::Present(const TCharacterRecord&) {
  // Index 4 is "Average 12", which means quality 8 + 4.
  QualityCombo->setCurrentIndex(4);
  ShowArmour();
}

void ArmourPage::ShowArmour() {
  const TCharacterRecord& c = CurrentCharacter;
  FillRows(wornArmourList, WornArmourRows(c));
  FillRows(protectionList, ProtectionRows(c));
  FillRows(armourTotalList, ArmourTotalRows(c));
  emit loadChanged();
}

int ArmourPage::SelectedWornRow() const {
  // The current row is preferred when it is selected. With several rows selected, the editors then
  // follow the row the user last moved to.
  if (QListWidgetItem* item = wornArmourList->currentItem(); item && item->isSelected())
    return wornArmourList->row(item);
  const QList<QListWidgetItem*> selected = wornArmourList->selectedItems();
  // Otherwise the first item selectedItems returns is used; -1 reaches WornArmourSlot, which gives
  // -1 back.
  return selected.isEmpty() ? -1 : wornArmourList->row(selected.first());
}

void ArmourPage::ReselectWornRow(int row) {
  // Focus is set before the range check, so the list takes the focus even when the row no longer
  // exists.
  wornArmourList->setFocus();
  if (row < 0 || row >= wornArmourList->count()) return;
  // With signals blocked, setCurrentRow does not run ListBox24Click through currentRowChanged, so
  // the editors are not reloaded from the slot.
  const QSignalBlocker block(wornArmourList);
  wornArmourList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void ArmourPage::CatalogueDblClick(int group) {
  RunGuarded(context.UI(), [&] {
    QListWidget* list = catalogue_[static_cast<std::size_t>(group)];
    const int first = kArmourGroups[static_cast<std::size_t>(group)].First;
    // Each selected catalogue row r adds piece first + r, in list order. For example, rows 0 and 2
    // of Leather add pieces 14 and 16.
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected()) AddArmourPiece(first + r, c);
    });
    ShowArmour();
  });
}

void ArmourPage::ListBox24Click() {
  // s is -1 when no row is selected or the row is past the used slots; the editors then keep their
  // values.
  const int s = WornArmourSlot(CurrentCharacter, SelectedWornRow());
  if (s < 0) return;
  const TArmourSlot& slot = CurrentCharacter.Armour[s];
  // Index = quality - 8; quality 11 selects index 3, "Average 11". A quality outside 8..16 leaves
  // the combo as it is.
  if (slot.Quality >= 8 && slot.Quality <= 16) QualityCombo->setCurrentIndex(slot.Quality - 8);
  // The edit caps what it shows; the record keeps its weight.
  ArmourWeightEdit->setText(FromCore(WeightEditText(slot.Weight)));
}

void ArmourPage::ListBox24DblClick() {
  RunGuarded(context.UI(), [&] {
    bool emptied = false;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      std::vector<int> chosen;
      for (int r = 0; r < wornArmourList->count(); ++r)
        if (wornArmourList->item(r)->isSelected()) chosen.push_back(WornArmourSlot(c, r));
      for (int s : chosen) {
        if (s < 0) continue;
        c.Armour[s] = TArmourSlot{};
        // Piece 255 marks the slot empty; the row builders and WornArmourSlot skip such slots.
        c.Armour[s].Piece = 255;
        emptied = true;
      }
      // The armour is recalculated and the lists are redrawn only when at least one slot was
      // cleared.
      if (emptied) RecalcArmour(c);
    });
    if (emptied) ShowArmour();
  });
}

void ArmourPage::QualityComboChange(int index) {
  RunGuarded(context.UI(), [&] {
    const int r = SelectedWornRow();
    const int s = WornArmourSlot(CurrentCharacter, r);
    // A negative index or no mapped slot leaves the record and the lists untouched.
    if (s < 0 || index < 0) return;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      // Quality = 8 + index, so "Inferior 8" at index 0 through "Superior 16" at index 8.
      c.Armour[s].Quality = static_cast<uint8_t>(8 + index);
      RecalcArmour(c);
    });
    ShowArmour();
    // Changing the quality leaves the set of worn slots unchanged, so row r still shows slot s
    // after the rebuild.
    ReselectWornRow(r);
  });
}

void ArmourPage::ArmourWeightEditEnter() {
  RunGuarded(context.UI(), [&] {
    const int r = SelectedWornRow();
    // An empty or unfinished number stores nothing.
    const std::optional<double> weight = WeightTextValue(ToCore(ArmourWeightEdit->text()));
    const int s = WornArmourSlot(CurrentCharacter, r);
    if (s < 0 || !weight) return;
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      // The stored value is the edit's text, which ArmourWeightEditChange held within 0..99 as it
      // was typed.
      c.Armour[s].Weight = *weight;
      RecalcArmour(c);
    });
    ShowArmour();
    ReselectWornRow(r);
  });
}

void ArmourPage::ArmourWeightEditChange() {
  const QString text = ArmourWeightEdit->text();
  const QString capped = FromCore(CappedWeightText(ToCore(text), kMaxArmourWeight));
  // setText is only called on a change, because it fires textChanged again; the second pass finds
  // the text already capped and stops. For example, "150" becomes "99".
  if (capped != text) ArmourWeightEdit->setText(capped);
}

void ArmourPage::ReadyArmourListDblClick() {
  RunGuarded(context.UI(), [&] {
    QListWidgetItem* item = ReadyArmourList->currentItem();
    // Without a chosen set the worn armour stays as it is.
    if (!item || !item->isSelected()) return;
    // set is the row index in the list that Build filled from ArmourSetNames.
    const int set = ReadyArmourList->row(item);
    ChangeCurrentCharacter([&](TCharacterRecord& c) {
      // The armour is cleared first, so the chosen set replaces all worn pieces instead of adding
      // to them.
      ClearArmour(c);
      ApplyArmourSet(set, c);
      RecalcArmour(c);
    });
    ShowArmour();
  });
}

void ArmourPage::Button2Click() {
  RunGuarded(context.UI(), [&] {
    QString name = "Unknown";
    // A cancelled dialog gives "Unknown"; a confirmed one keeps what was typed, even an empty
    // name.
    if (!context.UI().InputQuery("Enter Configuration Name", "Config Name", name)) name = "Unknown";
    const std::string configuration = ExportConfigurationName(ToCore(name));
    const TCharacterRecord& c = CurrentCharacter;
    // The log gets its header lines only when the file is created; the configuration file never
    // has a header. AppendLines writes each file anew in full.
    AppendLines(ProgramPath("ArmourLog.txt").toStdString(), ArmourLogHeader(),
                ArmourLogBlock(c, configuration));
    AppendLines(ProgramPath("ArmourConf.txt").toStdString(), {},
                {ArmourConfLine(c, configuration)});
  });
}
