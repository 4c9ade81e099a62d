/*
 * Builds and runs one editor panel of the Modify page for skills, spells or incantations, chosen
 * by TSlotKind. The panel has a list of named entries, SB, OML, level, Add and ML edits with
 * up-down buttons, Get SB, Get OML, Open and Remove buttons and, for spells, a convocation line
 * and eight EKF labels. The edit handlers write into the selected entry of ModifyCopy through the
 * pointers from SlotOf, recompute ML from the edited SB, OML and Add, and redraw only the selected
 * list line. Fill loads the list and clears the form; Refresh recomputes every listed entry first.
 * current_ holds the selected entry number; 0 means none, and each writing handler returns early
 * on 0.
 */
#include "mainwindow/modify/ModifyEditors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/modify/ModifyRules.h"
#include "mainwindow/modify/ModifyTexts.h"
#include "mainwindow/modify/ModifyWidgets.h"
#include "model/CharacterRecord.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "platform/UpDown.h"
#include "platform/UserInterface.h"
#include "rules/Convocations.h"
#include "rules/Incantations.h"
#include "rules/Languages.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {
// The names of one editor's controls.
struct TEditorNames {
  // Section heading text; HeadingName is its object name.
  const char* Heading;
  const char* HeadingName;
  const char* List;
  // Tab stops of the list lines, for example 30 for the name and 300 for SB in the skill list.
  std::vector<TabColumn> Columns;
  // Caption text and x position over the list, matching the column stops above, plus an int whose
  // use lies in ColumnCaptions.
  std::vector<std::tuple<QString, int, int>> Captions;
  const char* Number;
  const char* Name;
  const char* NameCaption;
  // Null for skills, which get no effect label.
  const char* Effect;
  const char* EffectCaption;
  const char* SB;
  const char* OML;
  const char* OMLUpDown;
  // Null for skills and incantations; only spells get a level edit and up-down.
  const char* Level;
  const char* LevelUpDown;
  const char* Add;
  const char* AddTen;
  const char* AddOne;
  const char* ML;
  const char* GetSB;
  const char* GetOML;
  const char* Open;
  const char* OpenCaption;
  const char* Remove;
  const char* RemoveCaption;
  // Null for incantations, which show no notice.
  const char* Notice;
};

// One static table per kind; TSlotKind::Skill falls out of the switch to the skill table.
const TEditorNames& NamesOf(TSlotKind kind) {
  static const TEditorNames kSkill{
      "Skills", "Label191", "ListBox49",
      {{3}, {30}, {170}, {300}, {330}, {360}, {390}},
      {{"Name", 30, 30}, {"SB", 300, 20}, {"OML", 330, 20}, {"Add", 360, 20}, {"ML", 390, 20}},
      "SkillModNrLabel", "SkillModNameLabel", "Selected Skill", nullptr, nullptr,
      "Edit5", "Edit6", "UpDown1", nullptr, nullptr, "Edit8", "UpDown5", "UpDown6", "Edit7",
      "Button14", "Button15", "Button17", "Open Skill", "Button18", "Remove Skill", "Label200"};
  static const TEditorNames kSpell{
      "Spells", "Label213", "ListBox50",
      {{3}, {30}, {150}, {170}, {270}, {300}, {330}, {360}},
      {{"Name", 30, 30}, {"Lvl", 150, 16}, {"Category", 170, 60}, {"SB", 270, 20},
       {"OML", 300, 20}, {"Add", 330, 20}, {"ML", 360, 20}},
      "SpellModNrLabel", "SpellModNameLabel", "Selected Spell", "SpellModEffectLabel",
      "Spell Effect", "Edit13", "Edit17", "UpDown2", "Edit14", "UpDown3", "Edit15", "UpDown7",
      "UpDown8", "Edit16", "Button24", "Button28", "Button26", "Open Spell", "Button27",
      "Remove Spell", "Label255"};
  static const TEditorNames kIncantation{
      "Incantations", "Label237", "ListBox51",
      {{3}, {35}, {195}, {215}, {295}, {325}, {355}, {385}},
      {{"Name", 35, 30}, {"Lvl", 195, 16}, {"Type", 215, 40}, {"SB", 295, 20},
       {"OML", 325, 20}, {"Add", 355, 20}, {"ML", 385, 20}},
      "IncantModNrLabel", "IncantModNameLabel", "Incantation", "IncantModEffectLabel",
      "Incant. Effect", "Edit18", "Edit19", "UpDown4", nullptr, nullptr, "Edit20", "UpDown9",
      "UpDown10", "Edit21", "Button32", "Button33", "Button30", "Open Incantation", "Button31",
      "Remove Incantation", nullptr};
  switch (kind) {
    case TSlotKind::Spell: return kSpell;
    case TSlotKind::Incantation: return kIncantation;
    case TSlotKind::Skill: break;
  }
  return kSkill;
}

// Entry k is shown for convocation k+1 (ConvocationEKF(k + 1)); the eighth entry is the total.
const char* const kEKFNames[8] = {"LyahviEKFLabel",  "PeleahnEKFLabel", "JmorviEKFLabel",
                                  "FyvriaEKFLabel",  "OdivsheEKFLabel", "SavoryaEKFLabel",
                                  "GrayEKFLabel",    "TotalEKFLabel"};
const char* const kEKFCaptions[8] = {"Lyahvi EKF",  "Peleahn EKF", "Jmorvi EKF", "Fyvria EKF",
                                     "Odivshe EKF", "Savorya EKF", "Gray EKF",   "Total EKF"};

// Turns each carriage return into a newline so a QLabel breaks the line there; "\r\n" therefore
// becomes two newlines.
QString CoreText(const std::string& text) {
  QString t = FromCore(text);
  t.replace('\r', '\n');
  return t;
}
}  // namespace

ModifySlotEditor::ModifySlotEditor(TModifyHost& host, TSlotKind kind, QObject* parent)
    : QObject(parent), host_(host), kind_(kind) {
  // The object name follows the kind.
  setObjectName(kind == TSlotKind::Skill   ? "ModifySkillEditor"
                : kind == TSlotKind::Spell ? "ModifySpellEditor"
                                           : "ModifyIncantationEditor");
}

QWidget* ModifySlotEditor::Build(QWidget* page) {
  const TEditorNames& names = NamesOf(kind_);
  auto* part = new QWidget(page);
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 8, 0, 4);
  heading_ = SectionHeading(part, names.HeadingName, names.Heading);
  column->addWidget(heading_);
  auto* row = new QHBoxLayout;
  column->addLayout(row);

  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  row->addLayout(left);
  list_ = NewLineList(part, names.List, names.Columns, &model_);
  // Skill lists are 430 pixels wide and the others 420; all are 330 high.
  list_->setFixedSize(kind_ == TSlotKind::Skill ? 430 : 420, 330);
  list_->setToolTip("Double-click or press Space to open or remove");
  left->addWidget(ColumnCaptions(part, names.Captions));
  left->addWidget(list_);
  left->addStretch(1);

  auto* editor = new QGridLayout;
  editor->setHorizontalSpacing(6);
  editor->setVerticalSpacing(4);
  row->addSpacing(8);
  row->addLayout(editor, 1);
  // r is the next free grid row; every call to edit below takes one row.
  int r = 0;
  number_ = NewLabel(part, names.Number, "0");
  editor->addWidget(new QLabel("Number", part), r, 0);
  editor->addWidget(number_, r++, 1, 1, 3);
  name_ = NewLabel(part, names.Name);
  name_->setWordWrap(true);
  editor->addWidget(new QLabel(names.NameCaption, part), r, 0);
  editor->addWidget(name_, r++, 1, 1, 3);
  if (names.Effect) {
    effect_ = NewLabel(part, names.Effect);
    effect_->setWordWrap(true);
    effect_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    effect_->setMinimumHeight(32);
    editor->addWidget(new QLabel(names.EffectCaption, part), r, 0, Qt::AlignTop);
    editor->addWidget(effect_, r++, 1, 1, 3);
  }
  // Puts the caption in column 0, the edit in column 1 and an optional up-down in column 2, then
  // moves to the next row.
  auto edit = [&](ActiveEdit*& member, const char* name, int length, const QString& caption,
                  UpDown** upDown = nullptr, const char* upDownName = nullptr) {
    member = NewNumberEdit(part, name, length);
    Captioned(editor, r, 0, caption, member);
    if (upDown) {
      *upDown = new UpDown(part);
      (*upDown)->setObjectName(upDownName);
      editor->addWidget(*upDown, r, 2);
    }
    ++r;
  };
  edit(sb_, names.SB, 2, "SB");
  edit(oml_, names.OML, 2, "OML", &omlUpDown_, names.OMLUpDown);
  if (names.Level) {
    edit(level_, names.Level, 2, "Level", &levelUpDown_, names.LevelUpDown);
    // Levels run from 1 to 10; LevelChange also turns a typed 0 into 1.
    levelUpDown_->setRange(1, 10);
  }
  edit(add_, names.Add, 3, "Add", &addTen_, names.AddTen);
  addOne_ = new UpDown(part);
  addOne_->setObjectName(names.AddOne);
  // r - 1 is the Add row, since edit has already moved past it; the one-step up-down sits in
  // column 3.
  editor->addWidget(addOne_, r - 1, 3, Qt::AlignLeft);
  addTen_->setRange(0, 100);
  // addTen_ steps by 10 and addOne_ by 1, both within 0..100, the same cap AddChange applies.
  addTen_->setSingleStep(10);
  addOne_->setRange(0, 100);
  edit(ml_, names.ML, 3, "ML");
  // The usual OML range; ListClick widens it to 0..80 for languages and scripts.
  omlUpDown_->setRange(0, 10);
  auto button = [part](ActiveButton*& member, const char* name, const char* text) {
    member = new ActiveButton(text, part);
    member->setObjectName(name);
    return member;
  };
  auto* buttons = new QGridLayout;
  buttons->addWidget(button(getSB_, names.GetSB, "Get SB"), 0, 0);
  buttons->addWidget(button(getOML_, names.GetOML, "Get OML"), 0, 1);
  buttons->addWidget(button(open_, names.Open, names.OpenCaption), 1, 0);
  buttons->addWidget(button(remove_, names.Remove, names.RemoveCaption), 1, 1);
  editor->addLayout(buttons, r++, 0, 1, 4);
  if (names.Notice) {
    notice_ = NewLabel(part, names.Notice);
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    editor->addWidget(notice_, r++, 0, 1, 4);
  }
  if (kind_ == TSlotKind::Spell) {
    convocationLabel_ = NewLabel(part, "ConvocationModLabel");
    editor->addWidget(convocationLabel_, r++, 0, 1, 4);
    auto* ekf = new QGridLayout;
    for (int k = 0; k < 8; ++k) {
      ekf->addWidget(new QLabel(kEKFCaptions[k], part), k / 2, (k % 2) * 2);
      ekf_[k] = NewLabel(part, kEKFNames[k], "0");
      ekf->addWidget(ekf_[k], k / 2, (k % 2) * 2 + 1);
    }
    editor->addLayout(ekf, r++, 0, 1, 4);
  }
  editor->setRowStretch(r, 1);
  editor->setColumnStretch(3, 1);

  // Each handler is wrapped by GuardedHandler with the host's UI, as the selection and Space paths
  // are wrapped by RunGuarded.
  auto guarded = [this](void (ModifySlotEditor::*handler)()) {
    return GuardedHandler(this, host_.UI(), handler);
  };
  connect(sb_, &QLineEdit::textChanged, this, guarded(&ModifySlotEditor::SBChange));
  connect(oml_, &QLineEdit::textChanged, this, guarded(&ModifySlotEditor::OMLChange));
  if (level_)
    connect(level_, &QLineEdit::textChanged, this, guarded(&ModifySlotEditor::LevelChange));
  connect(add_, &QLineEdit::textChanged, this, guarded(&ModifySlotEditor::AddChange));
  connect(ml_, &QLineEdit::textChanged, this, guarded(&ModifySlotEditor::MLChange));
  connect(omlUpDown_, &UpDown::clicked, this, guarded(&ModifySlotEditor::OMLUpDownClick));
  if (levelUpDown_)
    connect(levelUpDown_, &UpDown::clicked, this, guarded(&ModifySlotEditor::LevelUpDownClick));
  connect(addTen_, &UpDown::clicked, this, guarded(&ModifySlotEditor::AddTenUpDownClick));
  connect(addOne_, &UpDown::clicked, this, guarded(&ModifySlotEditor::AddOneUpDownClick));
  connect(getSB_, &QPushButton::clicked, this, guarded(&ModifySlotEditor::GetSBClick));
  connect(getOML_, &QPushButton::clicked, this, guarded(&ModifySlotEditor::GetOMLClick));
  connect(open_, &QPushButton::clicked, this, guarded(&ModifySlotEditor::OpenClick));
  connect(remove_, &QPushButton::clicked, this, guarded(&ModifySlotEditor::RemoveClick));
  // A click and a keyboard move of the selection both select a line.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            RunGuarded(host_.UI(), [&] { ListClick(index.row()); });
          });
  connect(list_, &QListView::doubleClicked, this, guarded(&ModifySlotEditor::ListDblClick));
  // Lets eventFilter see the list's key presses before the view does.
  list_->installEventFilter(this);
  return part;
}

bool ModifySlotEditor::eventFilter(QObject* watched, QEvent* event) {
  // Space opens or removes the selected entry like a double-click and is consumed, so the view
  // does not handle it too.
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    RunGuarded(host_.UI(), [&] { ListDblClick(); });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

ModifySlotEditor::TSlot ModifySlotEditor::SlotOf(int n) const {
  // The pointers aim into ModifyCopy, so writing through them changes the working copy, never
  // CurrentCharacter. Level is null for skills, and incantations use the spell entry layout.
  TCharacterRecord& c = ModifyCopy;
  if (kind_ == TSlotKind::Skill) {
    TSkillEntry& s = c.Skill(n);
    return {&s.SkillBase, &s.MasteryLevel, &s.OpeningMultiplier, nullptr, &s.Add};
  }
  TSpellEntry& s = kind_ == TSlotKind::Spell ? c.Spell(n) : c.Incantation(n);
  return {&s.SkillBase, &s.MasteryLevel, &s.OpeningMultiplier, &s.Level, &s.Add};
}

std::string ModifySlotEditor::LineText(int n) const {
  switch (kind_) {
    case TSlotKind::Spell: return SpellLineText(ModifyCopy, n);
    case TSlotKind::Incantation: return IncantationLineText(ModifyCopy, n);
    case TSlotKind::Skill: break;
  }
  return SkillLineText(ModifyCopy, n);
}

void ModifySlotEditor::Recompute(int n) const {
  switch (kind_) {
    case TSlotKind::Spell: RecomputeSpell(ModifyCopy, n); return;
    case TSlotKind::Incantation: RecomputeIncantation(ModifyCopy, n); return;
    case TSlotKind::Skill: RecomputeSkill(ModifyCopy, n); return;
  }
}

int ModifySlotEditor::ComputeBase(int n) const {
  switch (kind_) {
    case TSlotKind::Spell: return ComputeSpellBase(n, ModifyCopy);
    case TSlotKind::Incantation:
      return ComputeIncantationBase(static_cast<uint16_t>(n), ModifyCopy);
    case TSlotKind::Skill: break;
  }
  return ComputeSkillBase(n, ModifyCopy);
}

int ModifySlotEditor::RuleOML(int n) const {
  switch (kind_) {
    case TSlotKind::Spell: return SpellMultiplier(n, ModifyCopy);
    case TSlotKind::Incantation: return IncantationMultiplier();
    case TSlotKind::Skill: break;
  }
  // Languages and scripts take their opening value, codes 552..603 take WeaponSkillMultiplier with
  // 1, and all other skills take SkillMultiplier.
  if (IsLanguageOrScript(n)) return LanguageOpeningValue(ModifyCopy, n);
  if (n >= 552 && n <= 603) return WeaponSkillMultiplier(n, 1);
  return SkillMultiplier(n, ModifyCopy);
}

void ModifySlotEditor::FillNotice() {
  // Incantations have no notice label.
  if (!notice_) return;
  notice_->setText(CoreText(kind_ == TSlotKind::Skill ? SkillNotice() : SpellNotice()));
}

void ModifySlotEditor::NoSelection(bool fill) {
  // current_ is cleared first, so the "0" texts written below reach handlers that return early and
  // write nothing.
  current_ = 0;
  currentRow_ = -1;
  number_->setText("0");
  // "None" is shown for skills only when filling; a refresh leaves the name empty.
  name_->setText(fill && kind_ == TSlotKind::Skill ? "None" : "");
  if (effect_) effect_->clear();
  // With no line selected the edits' handlers write nothing.
  // A recompute leaves the spell ML edit and the incantation Add edit as
  // they are; filling clears every edit.
  for (QLineEdit* edit : {sb_, oml_, level_, add_, ml_}) {
    if (!edit) continue;
    const bool kept = (kind_ == TSlotKind::Spell && edit == ml_) ||
                      (kind_ == TSlotKind::Incantation && edit == add_);
    if (fill || !kept) edit->setText("0");
  }
}

// numbers_ maps rows to entries: row k shows entry numbers_[k]. ListClick reads it, and Refresh
// reuses it.
void ModifySlotEditor::Fill() {
  switch (kind_) {
    case TSlotKind::Spell: numbers_ = NamedSpells(); break;
    case TSlotKind::Incantation: numbers_ = NamedIncantations(); break;
    case TSlotKind::Skill: numbers_ = NamedSkills(); break;
  }
  QStringList lines;
  lines.reserve(static_cast<int>(numbers_.size()));
  // Line texts are read from ModifyCopy as it stands, with no recompute, unlike Refresh.
  for (int n : numbers_) lines << FromCore(LineText(n));
  current_ = 0;
  model_->setStringList(lines);
  NoSelection(true);
  if (kind_ == TSlotKind::Spell) {
    ShowConvocationalSB();
    ShowKnowledgeFactors();
  }
}

void ModifySlotEditor::Refresh() {
  QStringList lines;
  lines.reserve(static_cast<int>(numbers_.size()));
  for (int n : numbers_) {
    // Each entry is recomputed in ModifyCopy before its line is drawn, so the line shows the new
    // values.
    Recompute(n);
    lines << FromCore(LineText(n));
  }
  current_ = 0;
  model_->setStringList(lines);
  NoSelection(false);
  if (kind_ == TSlotKind::Spell) ShowKnowledgeFactors();
}

void ModifySlotEditor::ShowConvocationalSB() {
  if (!convocationLabel_) return;
  // Only a stored 1 shows "ON"; every other value shows "OFF".
  convocationLabel_->setText(QString("Convocational SB Modifier = ") +
                             (ModifyCopy.ConvocationalSB == 1 ? "ON" : "OFF"));
}

void ModifySlotEditor::ShowKnowledgeFactors() {
  // The labels exist only for spells; for the other kinds the null checks skip them all.
  for (int k = 0; k < 8; ++k)
    if (ekf_[k]) ekf_[k]->setNum(ConvocationEKF(static_cast<uint8_t>(k + 1), ModifyCopy));
}

void ModifySlotEditor::RewriteSelectedLine() {
  // Nothing is drawn when no line is selected, for example after Fill or Refresh.
  if (current_ == 0 || currentRow_ < 0) return;
  model_->setData(model_->index(currentRow_), FromCore(LineText(current_)));
  if (kind_ == TSlotKind::Spell) ShowKnowledgeFactors();
}

void ModifySlotEditor::ListClick(int row) {
  // Ignores rows outside the list, such as -1 when the current index is cleared.
  if (row < 0 || row >= static_cast<int>(numbers_.size())) return;
  const int n = numbers_[static_cast<std::size_t>(row)];
  // current_ is set before the edits are filled, so their handlers write into this entry.
  current_ = n;
  currentRow_ = row;
  number_->setNum(n);
  const TSlot s = SlotOf(n);
  // Copies, since the edits' handlers write the slot as they go.
  const int sb = *s.SkillBase, oml = *s.OpeningMultiplier, add = *s.Add, ml = *s.MasteryLevel;
  const int level = s.Level ? *s.Level : 0;
  switch (kind_) {
    case TSlotKind::Skill:
      name_->setText(FromCore(SkillName(n)));
      if (IsLanguageOrScript(n)) {
        omlUpDown_->setRange(0, 80);
        // For a language or script the OML range is 0..80 and each up-down click moves by the
        // computed skill base.
        omlUpDown_->setSingleStep(ComputeSkillBase(n, ModifyCopy));
      } else {
        omlUpDown_->setRange(0, 10);
        omlUpDown_->setSingleStep(1);
      }
      break;
    case TSlotKind::Spell:
      name_->setText(FromCore(SpellName(n)));
      effect_->setText(FromCore(SpellDescription(n)));
      break;
    case TSlotKind::Incantation:
      name_->setText(FromCore(IncantationName(static_cast<uint16_t>(n))));
      effect_->setText(FromCore(IncantationDescription(static_cast<uint16_t>(n))));
      break;
  }
  // The order matters: ML is set last, so the slot ends as the line shows
  // it (values above the caps cut to them).
  SetNumber(sb_, sb);
  if (level_) {
    // SpellLevelShown decides what the level edit shows from the entry number and the stored
    // level.
    const int shown = SpellLevelShown(n, level);
    SetNumber(level_, shown);
    levelUpDown_->setValue(shown);
  }
  SetNumber(oml_, oml);
  omlUpDown_->setValue(oml);
  SetNumber(add_, add);
  addTen_->setValue(add);
  addOne_->setValue(add);
  SetNumber(ml_, ml);
}

void ModifySlotEditor::ListDblClick() {
  if (current_ == 0) return;
  // An entry with nonzero SB and ML counts as open and is removed; any other entry is opened.
  const TSlot s = SlotOf(current_);
  if (*s.SkillBase != 0 && *s.MasteryLevel != 0)
    RemoveClick();
  else
    OpenClick();
  RewriteSelectedLine();
}

void ModifySlotEditor::ZeroEmptyEdits() {
  for (QLineEdit* edit : {sb_, oml_, level_, add_, ml_})
    if (edit && edit->text().isEmpty()) edit->setText("0");
}

int ModifySlotEditor::EditedML() const {
  const int sb = NumberOf(sb_), oml = NumberOf(oml_), add = NumberOf(add_);
  // Uses the edits, not the stored slot; skills also pass the entry number to the rule.
  if (kind_ == TSlotKind::Skill) return EditedSkillMasteryLevel(current_, sb, oml, add);
  return EditedMagicMasteryLevel(sb, oml, add);
}

void ModifySlotEditor::SBChange() {
  if (current_ == 0) return;
  ZeroEmptyEdits();
  // SB is capped at 40, and ML is recomputed before SB is stored in the slot.
  CapNumber(sb_, 40);
  SetNumber(ml_, EditedML());
  *SlotOf(current_).SkillBase = CapToByte(NumberOf(sb_));
  RewriteSelectedLine();
}

void ModifySlotEditor::OMLChange() {
  if (current_ == 0) return;
  ZeroEmptyEdits();
  // OML is capped at 80 for languages and scripts and at 10 otherwise, the same ranges ListClick
  // sets on the up-down.
  CapNumber(oml_, kind_ == TSlotKind::Skill && IsLanguageOrScript(current_) ? 80 : 10);
  SetNumber(ml_, EditedML());
  *SlotOf(current_).OpeningMultiplier = CapToByte(NumberOf(oml_));
  RewriteSelectedLine();
}

void ModifySlotEditor::AddChange() {
  if (current_ == 0) return;
  ZeroEmptyEdits();
  CapNumber(add_, 100);
  SetNumber(ml_, EditedML());
  *SlotOf(current_).Add = CapToByte(NumberOf(add_));
  RewriteSelectedLine();
}

void ModifySlotEditor::MLChange() {
  if (current_ == 0) return;
  ZeroEmptyEdits();
  // 255 is the largest value the byte field holds.
  CapNumber(ml_, 255);
  *SlotOf(current_).MasteryLevel = CapToByte(NumberOf(ml_));
  RewriteSelectedLine();
}

void ModifySlotEditor::LevelChange() {
  if (current_ == 0 || !level_) return;
  ZeroEmptyEdits();
  CapNumber(level_, 10);
  // Level 0 is shown as 1.
  if (level_->text() == "0") level_->setText("1");
  const int n = current_;
  const int typed = NumberOf(level_);
  const int fixed = SpellLevelOf(n);
  int stored = typed;
  // A spell with a fixed level that is not a chosen-level spell keeps its fixed level: a fixed
  // level of 3 and a typed 7 store 3, and the edit is set back to 3.
  if (fixed != 0 && !SpellHasChosenLevel(n))
    stored = fixed;
  else if (fixed == 0 && typed == 0)
    stored = 1;
  TSlot s = SlotOf(n);
  *s.Level = CapToByte(stored);
  if (NumberOf(level_) != stored) SetNumber(level_, stored);
  // SB 0 marks an unopened spell; only an open spell gets its base and ML recomputed for the new
  // level, since the base depends on the level.
  if (NumberOf(sb_) != 0) {
    const int sb = ComputeSpellBase(n, ModifyCopy);
    *s.SkillBase = CapToByte(sb);
    SetNumber(sb_, sb);
    const int ml = CapToByte(EditedMagicMasteryLevel(sb, NumberOf(oml_), NumberOf(add_)));
    *s.MasteryLevel = static_cast<uint8_t>(ml);
    SetNumber(ml_, ml);
  }
  RewriteSelectedLine();
}

void ModifySlotEditor::OMLUpDownClick() { SetNumber(oml_, omlUpDown_->value()); }

void ModifySlotEditor::LevelUpDownClick() {
  if (level_) SetNumber(level_, levelUpDown_->value());
}

void ModifySlotEditor::AddTenUpDownClick() {
  // The two Add up-downs are kept equal, so the next click of either starts from the value shown.
  SetNumber(add_, addTen_->value());
  addOne_->setValue(addTen_->value());
}

void ModifySlotEditor::AddOneUpDownClick() {
  SetNumber(add_, addOne_->value());
  addTen_->setValue(addOne_->value());
}

void ModifySlotEditor::GetSBClick() {
  if (current_ == 0) return;
  // Only fills the SB edit with the rule's base; storing happens in the SB handler.
  SetNumber(sb_, ComputeBase(current_));
}

void ModifySlotEditor::GetOMLClick() {
  if (current_ == 0) return;
  const int oml = RuleOML(current_);
  SetNumber(oml_, oml);
  omlUpDown_->setValue(oml);
}

void ModifySlotEditor::OpenClick() {
  if (current_ == 0) return;
  const int n = current_;
  TSlot s = SlotOf(n);
  // The entry's stored Add is kept and reused in the new ML.
  const int add = *s.Add;
  // A spell's or incantation's level is stored first: the base depends on it.
  if (kind_ == TSlotKind::Spell) {
    const int fixed = SpellLevelOf(n);
    *s.Level = static_cast<uint8_t>(fixed != 0 ? fixed : 1);
  } else if (kind_ == TSlotKind::Incantation) {
    *s.Level = IncantationCircle(static_cast<uint16_t>(n));
  }
  const int sb = ComputeBase(n);
  switch (kind_) {
    case TSlotKind::Skill: {
      const int oml = RuleOML(n);
      const int ml = SkillMasteryLevel(n, sb, oml, add);
      SetNumber(sb_, sb);
      SetNumber(oml_, oml);
      omlUpDown_->setValue(oml);
      SetNumber(ml_, ml);
      SetNumber(add_, add);
      break;
    }
    case TSlotKind::Spell: {
      // An unopened base (SB 0) gives OML 0, so ML is just Add; otherwise, Add 5, SB 12 and OML 4
      // give ML 5 + 12 × 4 = 53.
      const int oml = sb == 0 ? 0 : RuleOML(n);
      const int level = *s.Level;
      SetNumber(sb_, sb);
      SetNumber(level_, level);
      levelUpDown_->setValue(level);
      SetNumber(oml_, oml);
      omlUpDown_->setValue(oml);
      SetNumber(add_, add);
      SetNumber(ml_, add + sb * oml);
      break;
    }
    case TSlotKind::Incantation: {
      const int oml = sb == 0 ? 0 : RuleOML(n);
      SetNumber(sb_, sb);
      SetNumber(oml_, oml);
      omlUpDown_->setValue(oml);
      SetNumber(add_, add);
      SetNumber(ml_, add + sb * oml);
      break;
    }
  }
  RewriteSelectedLine();
}

void ModifySlotEditor::RemoveClick() {
  // Zeroes SB, OML and ML (and the level edit for spells); the Add edit is left as it is.
  if (current_ == 0) return;
  switch (kind_) {
    case TSlotKind::Skill:
      SetNumber(sb_, 0);
      SetNumber(oml_, 0);
      omlUpDown_->setValue(0);
      SetNumber(ml_, 0);
      break;
    case TSlotKind::Spell:
      SetNumber(sb_, 0);
      SetNumber(level_, 0);
      SetNumber(ml_, 0);
      SetNumber(oml_, 0);
      break;
    case TSlotKind::Incantation:
      SetNumber(sb_, 0);
      SetNumber(oml_, 0);
      SetNumber(ml_, 0);
      break;
  }
  RewriteSelectedLine();
}
