/*
 * Builds and runs the Medical/Psyche and Stats parts of the Modify tab. The two Build methods make
 * the controls and headings, FillLists fills their code lists, and ShowCopy selects the values of
 * ModifyCopy and marks each medical, psyche and combat control as shown. While the user edits,
 * medical and psyche codes and every roll or modifier change go straight into ModifyCopy, and the
 * changes reach other sections through the TModifyHost. Location, recessive, severity and combat
 * values are read only when Apply writes them into the record it is given. The Calc buttons
 * compute combat factors into the copy and show them in the edits.
 */
#include "mainwindow/modify/ModifyStatsSection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/modify/ModifyRules.h"
#include "mainwindow/modify/ModifyWidgets.h"
#include "rules/Attributes.h"
#include "model/CharacterRecord.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"
#include "rules/CombatValues.h"

namespace {
// Object name and text of one attribute row's caption label, and the object name of its result
// label.
struct TStatRow {
  const char* CaptionName;
  const char* Caption;
  const char* ValueName;
};
// Row k is attribute k + 1: it shows Attributes[k] and AttributeSum(ModifyCopy, k + 1).
const TStatRow kStatRows[14] = {
    {"Label173", "Comeliness", "ComStatLabel"},
    {"Label175", "Strength", "StrStatLabel"},
    {"EnduranceModTextLabel", "Endurance", "EndStatLabel"},
    {"Label177", "Dexterity", "DexStatLabel"},
    {"Label178", "Agility", "AglStatLabel"},
    {"Label179", "Speed", "SpdStatLabel"},
    {"Label180", "Eyesight", "EyeStatLabel"},
    {"Label181", "Hearing", "HrgStatLabel"},
    {"Label182", "Smell/Taste", "SmtStatLabel"},
    {"Label183", "Touch", "TchStatLabel"},
    {"Label184", "Voice", "VoiStatLabel"},
    {"Label185", "Intelligence/PC Memory", "IntStatLabel"},
    {"Label186", "Aura", "AurStatLabel"},
    {"Label187", "Will", "WilStatLabel"},
};
// The combat factor edits and their captions.
const std::pair<const char*, const char*> kCombatEdits[5] = {{"Edit9", "Mobility"},
                                                             {"Edit10", "Dodge"},
                                                             {"Edit11", "Initiative"},
                                                             {"Edit12", "Fatigue Recovery"},
                                                             {"Edit22", "Endurance"}};

// For example, 26 gives "ComboBox26".
QByteArray ComboName(int number) { return "ComboBox" + QByteArray::number(number); }

// Builds a section widget with its heading on top and hands back both the heading and the column,
// so the caller adds its rows under the heading.
QWidget* Part(QWidget* page, QLabel*& heading, const char* name, const QString& text,
              QVBoxLayout*& column) {
  auto* part = new QWidget(page);
  column = new QVBoxLayout(part);
  column->setContentsMargins(0, 8, 0, 4);
  heading = SectionHeading(part, name, text);
  column->addWidget(heading);
  return part;
}

}  // namespace

ModifyStatsSection::ModifyStatsSection(TModifyHost& host, QObject* parent)
    : QObject(parent), host_(host) {
  // The host is kept by reference for UI access and for the calls that reach other sections.
  setObjectName("ModifyStatsSection");
}

QWidget* ModifyStatsSection::BuildMedicalPsyche(QWidget* page) {
  QVBoxLayout* column = nullptr;
  QWidget* part = Part(page, medicalHeading, "Label101", "Medical/Psyche", column);
  // Medical rows fill grid rows 1..5, the Severity caption sits in row 6 and psyche rows fill rows
  // 7..11. Columns 2 and 3 hold the location and recessive lists beside each medical list, and the
  // severity list beside each psyche list.
  auto* g = new QGridLayout;
  // Three long lists side by side: tight, to fit the smallest window.
  g->setHorizontalSpacing(2);
  g->setVerticalSpacing(3);
  column->addLayout(g);
  g->addWidget(new QLabel("Hitlocation", part), 0, 2);
  g->addWidget(new QLabel("Recessive", part), 0, 3);
  g->addWidget(new QLabel("Severity", part), 6, 3);
  for (int i = 0; i < 5; ++i) {
    // Object names for row i are ComboBox26..30 for medical, 31..35 for location, 36..40 for
    // recessive, 41..45 for psyche and 88..92 for severity; row 0 takes 26, 31, 36, 41 and 88.
    medical_[i] = NewCodeCombo(part, ComboName(26 + i));
    location_[i] = NewCodeCombo(part, ComboName(31 + i));
    recessive_[i] = NewCodeCombo(part, ComboName(36 + i));
    psyche_[i] = NewCodeCombo(part, ComboName(41 + i));
    severity_[i] = NewCodeCombo(part, ComboName(88 + i));
    Captioned(g, 1 + i, 0, "Medical " + QString::number(i + 1), medical_[i]);
    g->addWidget(location_[i], 1 + i, 2);
    g->addWidget(recessive_[i], 1 + i, 3);
    Captioned(g, 7 + i, 0, "Psyche " + QString::number(i + 1), psyche_[i], 2);
    g->addWidget(severity_[i], 7 + i, 3);
    for (ActiveComboBox* c : {medical_[i], location_[i], recessive_[i], psyche_[i]})
      c->setMinimumContentsLength(18);
    // MedicalChange and PsycheChange take 1-based rows. Only the medical and psyche lists react at
    // once; the other lists are read by Apply.
    const int row = i + 1;
    connect(medical_[i], &QComboBox::activated, this,
            [this, row] { RunGuarded(host_.UI(), [&] { MedicalChange(row); }); });
    connect(psyche_[i], &QComboBox::activated, this,
            [this, row] { RunGuarded(host_.UI(), [&] { PsycheChange(row); }); });
  }
  // Column 4 takes the spare width, so the lists keep their size.
  g->setColumnStretch(4, 1);
  return part;
}

QWidget* ModifyStatsSection::BuildStats(QWidget* page) {
  QVBoxLayout* column = nullptr;
  QWidget* part = Part(page, statsHeading, "Label172", "Stats", column);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(2);
  row->addLayout(g);
  g->addWidget(new QLabel("Modifier", part), 0, 2);
  g->addWidget(new QLabel("Result", part), 0, 3);
  // Roll and modifier names interleave: attribute k uses ComboBox55 + 2k and 56 + 2k, from 55/56
  // for Comeliness through 81/82 for Will.
  for (int k = 0; k < 14; ++k) {
    roll_[k] = NewCodeCombo(part, ComboName(55 + 2 * k), 56);
    modifier_[k] = NewCodeCombo(part, ComboName(56 + 2 * k), 60);
    caption_[k] = NewLabel(part, kStatRows[k].CaptionName, kStatRows[k].Caption);
    value_[k] = NewLabel(part, kStatRows[k].ValueName);
    QFont bold = value_[k]->font();
    bold.setBold(true);
    value_[k]->setFont(bold);
    value_[k]->setMinimumWidth(28);
    g->addWidget(caption_[k], 1 + k, 0);
    g->addWidget(roll_[k], 1 + k, 1);
    g->addWidget(modifier_[k], 1 + k, 2);
    g->addWidget(value_[k], 1 + k, 3);
    LightCaptionOnHover(roll_[k], caption_[k]);
    LightCaptionOnHover(modifier_[k], caption_[k]);
    // Any roll or modifier change rereads all fourteen rows, not just the one changed.
    for (ActiveComboBox* c : {roll_[k], modifier_[k]})
      connect(c, &QComboBox::activated, this,
              [this] { RunGuarded(host_.UI(), [&] { ModifyReadAttributes(); }); });
  }
  auto* info = new QVBoxLayout;
  row->addSpacing(16);
  row->addLayout(info, 1);
  QLabel* information = Heading(part, "Information");
  information->setObjectName("Label249");
  info->addWidget(information);
  StatModInfoLabel = NewLabel(part, "StatModInfoLabel");
  StatModInfoLabel->setWordWrap(true);
  StatModInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StatModInfoLabel->setMinimumWidth(300);
  info->addWidget(StatModInfoLabel, 1);

  // The combat factors.
  column->addSpacing(6);
  column->addWidget(Heading(part, "Combat Factors"));
  auto* combat = new QGridLayout;
  combat->setHorizontalSpacing(6);
  column->addLayout(combat);
  const char* buttons[5] = {"Button16", "Button20", "Button21", "Button22", "Button34"};
  // handlers[i] answers calc_[i], so each Calc computes the factor of its own row.
  void (ModifyStatsSection::*handlers[5])() = {
      &ModifyStatsSection::Button16Click, &ModifyStatsSection::Button20Click,
      &ModifyStatsSection::Button21Click, &ModifyStatsSection::Button22Click,
      &ModifyStatsSection::Button34Click};
  for (int i = 0; i < 5; ++i) {
    combat_[i] = NewNumberEdit(part, kCombatEdits[i].first, 3);
    Captioned(combat, i, 0, kCombatEdits[i].second, combat_[i]);
    calc_[i] = new ActiveButton("Calc", part);
    calc_[i]->setObjectName(buttons[i]);
    combat->addWidget(calc_[i], i, 2);
    ActiveEdit* edit = combat_[i];
    // Each change of text holds the edit to 255 at most.
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit] { RunGuarded(host_.UI(), [&] { CapNumber(edit, 255); }); });
    connect(calc_[i], &QPushButton::clicked, this, GuardedHandler(this, host_.UI(), handlers[i]));
  }
  calcAllButton = new ActiveButton("Calc All", part);
  calcAllButton->setObjectName("Button23");
  // Calc All sits in row 5, under the five Calc buttons.
  combat->addWidget(calcAllButton, 5, 2);
  combat->setColumnStretch(3, 1);
  connect(calcAllButton, &QPushButton::clicked, this,
          GuardedHandler(this, host_.UI(), &ModifyStatsSection::Button23Click));
  return part;
}

void ModifyStatsSection::FillLists() {
  for (int i = 0; i < 5; ++i) {
    // The recessive lists use the medical codes too.
    FillCodes(medical_[i], MedicalItems());
    FillCodes(recessive_[i], MedicalItems());
    FillCodes(location_[i], LocationItems());
    FillCodes(psyche_[i], PsycheItems());
    FillCodes(severity_[i], SeverityItems());
  }
  for (int k = 0; k < 14; ++k) {
    FillCodes(roll_[k], RollItems());
    FillCodes(modifier_[k], ModifierItems());
  }
}

void ModifyStatsSection::ShowValues() {
  for (int k = 0; k < 14; ++k) value_[k]->setNum(AttributeSum(ModifyCopy, k + 1));
}

void ModifyStatsSection::ShowCopy() {
  const TCharacterRecord& c = ModifyCopy;
  for (int i = 0; i < 5; ++i) {
    SelectCode(medical_[i], c.MedicalTraits[i].Code);
    SelectCode(location_[i], c.MedicalTraits[i].Location);
    SelectCode(recessive_[i], c.MedicalTraits[i].Detail);
  }
  // MedicalChange runs after all three lists of a row are selected. It clears and disables the
  // location or recessive list when the code does not use it, and stores the selected code back in
  // the copy.
  for (int row = 1; row <= 5; ++row) MedicalChange(row);
  for (int i = 0; i < 5; ++i) {
    SelectCode(psyche_[i], c.PsycheTraits[i].Code);
    SelectCode(severity_[i], c.PsycheTraits[i].Severity);
  }
  // Psyche rows work the same way: a row without a psyche code gets severity 0, disabled.
  for (int row = 1; row <= 5; ++row) PsycheChange(row);
  for (int k = 0; k < 14; ++k) {
    const TAttribute& a = c.Attributes[k];
    SelectCode(modifier_[k], a.Modifier, ModifierText(a.Modifier));
    SelectCode(roll_[k], a.Roll);
  }
  const uint8_t factors[5] = {c.Mobility, c.Dodge, c.Initiative, c.FPRecovery, c.Endurance};
  for (int i = 0; i < 5; ++i) SetNumber(combat_[i], factors[i]);
  // The hint is cleared here, and ModifyTabShow fills it again through ModifyAttributeCaptions.
  StatModInfoLabel->clear();
  ShowValues();
  // Marking comes last, after MedicalChange and PsycheChange may have changed selections, so Apply
  // sees only later changes. Roll and modifier lists are not marked because their values reach the
  // copy as they change.
  for (int i = 0; i < 5; ++i)
    for (ActiveComboBox* combo :
         {medical_[i], location_[i], recessive_[i], psyche_[i], severity_[i]})
      MarkShown(combo);
  for (ActiveEdit* edit : combat_) MarkShown(edit);
}

// Writes into n rather than ModifyCopy, so a dry run leaves the copy alone. A row for which
// ChangedCode reports none of its lists keeps n's values.
void ModifyStatsSection::Apply(TCharacterRecord& n) const {
  bool medicalChanged = false;
  for (int i = 0; i < 5; ++i) {
    if (!ChangedCode(medical_[i]) && !ChangedCode(location_[i]) && !ChangedCode(recessive_[i]))
      continue;
    medicalChanged = true;
    TMedicalTrait& m = n.MedicalTraits[i];
    // Without a selection the old code stays.
    m.Code = checked_narrow<uint8_t>(CodeOf(medical_[i]).value_or(m.Code));
    // Location is kept only for codes 7 and 20, and Detail only for code 19; any other code stores
    // 0 in both.
    m.Location = m.Code == 7 || m.Code == 20
                     ? checked_narrow<uint8_t>(CodeOf(location_[i]).value_or(0))
                     : 0;
    m.Detail = m.Code == 19 ? checked_narrow<uint8_t>(CodeOf(recessive_[i]).value_or(0)) : 0;
  }
  if (medicalChanged) {
    // Recounted over all five rows once any row changed: codes {3, 0, 7, 0, 0} give 2.
    n.MedicalTraitCount = 0;
    for (const TMedicalTrait& m : n.MedicalTraits)
      if (m.Code != 0) ++n.MedicalTraitCount;
  }
  bool psycheChanged = false;
  for (int i = 0; i < 5; ++i) {
    if (!ChangedCode(psyche_[i]) && !ChangedCode(severity_[i])) continue;
    psycheChanged = true;
    TPsycheTrait& p = n.PsycheTraits[i];
    // A list without a selection keeps the stored code or severity.
    p.Code = checked_narrow<uint8_t>(CodeOf(psyche_[i]).value_or(p.Code));
    p.Severity = checked_narrow<uint8_t>(CodeOf(severity_[i]).value_or(p.Severity));
  }
  if (psycheChanged) {
    n.PsycheTraitCount = 0;
    for (const TPsycheTrait& p : n.PsycheTraits)
      if (p.Code != 0) ++n.PsycheTraitCount;
  }
  // All five factors are written on every apply, from the edits' text.
  uint8_t* factors[5] = {&n.Mobility, &n.Dodge, &n.Initiative, &n.FPRecovery, &n.Endurance};
  // The edits win over a Calc: a value typed afterwards is the one kept.
  for (int i = 0; i < 5; ++i)
    *factors[i] = checked_narrow<uint8_t>(AppliedNumber(combat_[i], kCombatEdits[i].second),
                                          kCombatEdits[i].second);
}

void ModifyStatsSection::MedicalChange(int row) {
  const int i = row - 1;
  TMedicalTrait& m = ModifyCopy.MedicalTraits[i];
  // The selected code goes into the copy at once; a list without a selection leaves the stored
  // code.
  if (const std::optional<int> code = CodeOf(medical_[i])) m.Code = checked_narrow<uint8_t>(*code);
  // No selection counts as code 0 for the lists below, so location and recessive are cleared and
  // disabled.
  const int code = CodeOf(medical_[i]).value_or(0);
  const bool location = code == 7 || code == 20;
  if (!location) SelectCode(location_[i], 0);
  location_[i]->setEnabled(location);
  const bool recessive = code == 19;
  if (!recessive) SelectCode(recessive_[i], 0);
  recessive_[i]->setEnabled(recessive);
  // The hint is redone because medical values feed it.
  StatInfoText();
}

void ModifyStatsSection::PsycheChange(int row) {
  const int i = row - 1;
  TPsycheTrait& p = ModifyCopy.PsycheTraits[i];
  // Unlike MedicalChange, no hint is redone here.
  if (const std::optional<int> code = CodeOf(psyche_[i])) p.Code = checked_narrow<uint8_t>(*code);
  const bool any = CodeOf(psyche_[i]).value_or(0) != 0;
  if (!any) SelectCode(severity_[i], 0);
  severity_[i]->setEnabled(any);
}

void ModifyStatsSection::ModifyReadAttributes() {
  // A list without a selection keeps its value (it shows the record's own
  // value in any case, so this only guards the unexpected).
  for (int k = 0; k < 14; ++k) {
    TAttribute& a = ModifyCopy.Attributes[k];
    if (const std::optional<int> roll = CodeOf(roll_[k])) a.Roll = checked_narrow<int8_t>(*roll);
    if (const std::optional<int> mod = CodeOf(modifier_[k]))
      a.Modifier = checked_narrow<int8_t>(*mod);
  }
  // The adjustments follow the new sums. After them, the results, the hint and every line of the
  // three editors are redone from the copy.
  AdjustAttributes(ModifyCopy);
  ShowValues();
  StatInfoText();
  host_.ModifyRefreshSkills();
  host_.ModifyRefreshSpells();
  host_.ModifyRefreshIncantations();
}

void ModifyStatsSection::ModifyAttributeCaptions() {
  const int edition = ModifyCopy.Edition;
  // Any other edition leaves the captions and enabled lists as they were.
  if (edition == 1 || edition == 2) {
    const bool first = edition == 1;
    // Edition 2 renames Endurance to Stamina and disables the Speed and Touch lists; edition 1
    // restores all three.
    caption_[2]->setText(first ? "Endurance" : "Stamina");
    caption_[5]->setText(first ? "Speed" : "Speed (Not Used)");
    caption_[9]->setText(first ? "Touch" : "Touch (Not Used)");
    for (int k : {5, 9}) {
      roll_[k]->setEnabled(first);
      modifier_[k]->setEnabled(first);
    }
  }
  StatInfoText();
}

void ModifyStatsSection::StatInfoText() {
  QString text;
  // Each line ends with a newline, the last one included.
  for (const std::string& line : StatInfoLines(ModifyCopy)) text += FromCore(line) + "\n";
  StatModInfoLabel->setText(text);
}

void ModifyStatsSection::Button16Click() {
  // Each Calc computes into ModifyCopy and shows the result in its edit; Apply then takes the
  // edit's value.
  CalcMobility(ModifyCopy);
  SetNumber(combat_[0], ModifyCopy.Mobility);
}

void ModifyStatsSection::Button20Click() {
  CalcDodge(ModifyCopy);
  SetNumber(combat_[1], ModifyCopy.Dodge);
}

void ModifyStatsSection::Button21Click() {
  CalcInitiative(ModifyCopy);
  SetNumber(combat_[2], ModifyCopy.Initiative);
}

void ModifyStatsSection::Button22Click() {
  CalcFPRecovery(ModifyCopy);
  SetNumber(combat_[3], ModifyCopy.FPRecovery);
}

void ModifyStatsSection::Button34Click() {
  CalcEndurance(ModifyCopy);
  SetNumber(combat_[4], ModifyCopy.Endurance);
}

void ModifyStatsSection::Button23Click() {
  // Runs the five Calcs in row order.
  Button16Click();
  Button20Click();
  Button21Click();
  Button22Click();
  Button34Click();
}
