// The change handlers of the Modify tab's character fields: each writes the
// working copy at once and keeps the dependent lists and texts in step.
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "files/AddonFile.h"
#include "generation/NameGenerator.h"
#include "mainwindow/modify/ModifyFieldsSection.h"
#include "mainwindow/modify/ModifyRules.h"
#include "mainwindow/modify/ModifyWidgets.h"
#include "mainwindow/TabPage.h"
#include "model/DateTime.h"
#include "platform/ChosenNames.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"
#include "rules/BodyTables.h"
#include "rules/CombatValues.h"
#include "rules/FamilyTables.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

namespace {
// Only the calendar date goes to EncodeDateTime, so the value carries no time of day of its own;
// it feeds the age text and is never written to the record.
double DateValue(const QDateEdit* picker) {
  const QDate d = picker->date();
  return EncodeDateTime(d.year(), d.month(), d.day());
}

// A combo that yields no code leaves the field exactly as it was. Otherwise the code is narrowed
// to the field's own type, so the one template serves the uint8_t and int16_t fields alike.
template <typename T>
void Store(T& field, const QComboBox* combo) {
  if (const std::optional<int> code = CodeOf(combo)) field = checked_narrow<T>(*code);
}
}  // namespace

// The birthplace choices depend on the copy's Nation, so the nation must be stored before this
// runs, as ComboBox4Change and ShowCopy both do.
void ModifyFieldsSection::ModifyFillBirthplaces() {
  FillCodes(birthplaceList, BirthplaceItems(ModifyCopy.Nation));
}

void ModifyFieldsSection::ModifyShowSiblings() {
  TCharacterRecord& c = ModifyCopy;
  // Rank and clan size fall back to 1 when their combo has no code, and sex and race fall back to
  // the copy's values. This lets the list be rebuilt even while a combo shows nothing.
  const int rank = CodeOf(siblingRankList).value_or(1);
  const int size = CodeOf(clanSizeList).value_or(1);
  const int sex = CodeOf(sexList).value_or(c.Sex);
  const int race = CodeOf(raceList).value_or(c.Race);
  const std::vector<std::string> lines = CompleteSiblings(c, rank, size, sex, race);
  // Clearing also drops the list's selection; ChangeSelectedSibling puts its row back afterwards.
  siblingList->clear();
  for (const std::string& line : lines) siblingList->addItem(FromCore(line));
}

QString ModifyFieldsSection::ModifyHeightText() {
  // The height is stored before StatInfoText runs, so the host's stat text reads the new value.
  Store(ModifyCopy.Height, heightList);
  host_.StatInfoText();
  return FromCore(HeightText(ModifyCopy.Height));
}

QString ModifyFieldsSection::ModifyWeightText() {
  TCharacterRecord& c = ModifyCopy;
  // Weight is derived from height and frame, so both are stored before WeightOf. Obesity is stored
  // afterwards and only shapes the returned text. When ComboBox46Change runs, the height was
  // already stored by ModifyHeightText, so this store repeats the same code.
  Store(c.Height, heightList);
  Store(c.Frame, frameList);
  c.Weight = WeightOf(c.Height, c.Frame);
  Store(c.Obesity, obesityList);
  host_.StatInfoText();
  return FromCore(WeightText(c.Weight, c.Obesity));
}

void ModifyFieldsSection::CharacterAgeText() {
  CharAgeLabel->setText(
      FromCore(::CharacterAgeText(DateValue(creationDatePicker), DateValue(modifiedDatePicker))));
}

void ModifyFieldsSection::CheckBox2Click() {
  // The box's toggled signal drives this, so ShowCopy blocks that signal while it sets the box.
  // The label is shown before the spell lines are recomputed.
  ModifyCopy.ConvocationalSB = convocationalSBCheckBox->isChecked() ? 1 : 0;
  host_.ShowConvocationalSB();
  host_.ModifyRefreshSpells();
}

void ModifyFieldsSection::ComboBox1Change() {
  Store(ModifyCopy.Race, raceList);
  host_.StatInfoText();
}

void ModifyFieldsSection::ComboBox2Change() {
  Store(ModifyCopy.Sex, sexList);
  ModifyShowSiblings();
  host_.StatInfoText();
}

void ModifyFieldsSection::ComboBox4Change() {
  Store(ModifyCopy.Nation, nationList);
  ModifyFillBirthplaces();
  // The copy's Birthplace stays selected if the new nation's list holds that code; otherwise the
  // first entry is shown. Nothing here rewrites the copy's Birthplace.
  const int index = birthplaceList->findData(ModifyCopy.Birthplace);
  birthplaceList->setCurrentIndex(index >= 0 ? index : 0);
}

void ModifyFieldsSection::ComboBox5Change() { Store(ModifyCopy.Birthplace, birthplaceList); }

void ModifyFieldsSection::ComboBox6Change() {
  Store(ModifyCopy.Culture, cultureList);
  host_.StatInfoText();
  // Occupation and class names depend on the culture. Passing true keeps each class combo's
  // current choice across the refill, instead of the record's class.
  FillOccupationLists(true);
}

void ModifyFieldsSection::ComboBox7Change() {
  TCharacterRecord& c = ModifyCopy;
  Store(c.BirthDay, birthDayList);
  Store(c.BirthMonth, birthMonthList);
  // Day and month are both stored before SunsignOf writes the copy's Sunsign and CuspSunsign. The
  // month combo's handler calls this one, because either value can change the sign.
  SunsignOf(c.BirthDay, c.BirthMonth, c.Sunsign, c.CuspSunsign);
  ShowSunsign();
  host_.ModifyRefreshSkills();
}

void ModifyFieldsSection::ComboBox8Change() { ComboBox7Change(); }

void ModifyFieldsSection::ComboBox9Change() {
  Store(ModifyCopy.PrimaryConvocation, convocationList);
  host_.ModifyRefreshSpells();
}

void ModifyFieldsSection::OccupationChanged(QComboBox* occupation, QComboBox* socialClass,
                                            int16_t& field) {
  // An occupation combo with no code counts as 0, and so does a class combo; the culture falls
  // back to the copy's.
  const int code = CodeOf(occupation).value_or(0);
  // An occupation outside the class bands keeps the class shown.
  const int current = CodeOf(socialClass).value_or(0);
  const int culture = CodeOf(cultureList).value_or(ModifyCopy.Culture);
  SelectCode(socialClass, ClassOfOccupation(code, culture, static_cast<uint8_t>(current)));
  // Only the class combo is reselected here; the copy's class field is left untouched, and Apply
  // later decides which class value the record gets.
  field = checked_narrow<int16_t>(code);
}

void ModifyFieldsSection::ComboBox12Change() {
  OccupationChanged(occupationList, socialClassList, ModifyCopy.Occupation);
}

void ModifyFieldsSection::ComboBox15Change() {
  OccupationChanged(parentOccupationList, parentClassList, ModifyCopy.ParentOccupation);
}

void ModifyFieldsSection::ComboBox18Change() {
  OccupationChanged(biologicalParentOccupationList, biologicalParentClassList,
                    ModifyCopy.BiologicalParentOccupation);
}

void ModifyFieldsSection::ComboBox13Change() {
  // The one class combo feeds both SocialClass and SocialClassRoll, the same pairing Apply uses.
  Store(ModifyCopy.SocialClass, socialClassList);
  Store(ModifyCopy.SocialClassRoll, socialClassList);
}

void ModifyFieldsSection::ComboBox22Change() {
  int rank = CodeOf(siblingRankList).value_or(1);
  int size = CodeOf(clanSizeList).value_or(1);
  // KeepRankWithinFamily takes rank and size by reference. After a rank change only the clan size
  // combo is reselected, from the adjusted size.
  KeepRankWithinFamily(rank, size, true);
  SelectCode(clanSizeList, size);
  ModifyShowSiblings();
}

void ModifyFieldsSection::ComboBox23Change() {
  int rank = CodeOf(siblingRankList).value_or(1);
  int size = CodeOf(clanSizeList).value_or(1);
  // After a clan size change only the rank combo is reselected, with the adjusted rank's name.
  KeepRankWithinFamily(rank, size, false);
  SelectCode(siblingRankList, rank, SiblingRankName(rank));
  ModifyShowSiblings();
}

void ModifyFieldsSection::ComboBox46Change() {
  // The height text goes first. ModifyHeightText stores the height that ModifyWeightText's
  // WeightOf reads, and ArmourSizeOf then reads the new weight.
  HeightModLabel->setText(ModifyHeightText());
  WeightModLabel->setText(ModifyWeightText());
  ModifyCopy.ArmourSizeFactor = ArmourSizeOf(ModifyCopy);
  ShowArmourSize();
}

void ModifyFieldsSection::ComboBox47Change() {
  WeightModLabel->setText(ModifyWeightText());
  ModifyCopy.ArmourSizeFactor = ArmourSizeOf(ModifyCopy);
  ShowArmourSize();
}

void ModifyFieldsSection::ComboBox48Change() { ComboBox47Change(); }

void ModifyFieldsSection::ComboBox53Change() {
  // Both the skill lines and the incantation lines are recomputed from the new morality; the deity
  // handler below does the same.
  Store(ModifyCopy.Morality, moralityList);
  host_.ModifyRefreshSkills();
  host_.ModifyRefreshIncantations();
}

void ModifyFieldsSection::ComboBox54Change() {
  Store(ModifyCopy.Deity, deityList);
  host_.ModifyRefreshSkills();
  host_.ModifyRefreshIncantations();
}

void ModifyFieldsSection::ComboBox84Change() {
  Store(ModifyCopy.PrimaryLanguage, primaryLanguageList);
  // The openings are reset on the copy before the skill lines are recomputed from it.
  ResetLanguageOpenings(ModifyCopy);
  host_.ModifyRefreshSkills();
}

void ModifyFieldsSection::ComboBox85Change() {
  Store(ModifyCopy.ChantryQuality, chantryQualityList);
  host_.ModifyRefreshSpells();
}

void ModifyFieldsSection::ComboBox86Change() {
  Store(ModifyCopy.Edition, statEditionList);
  host_.ModifyAttributeCaptions();
}

void ModifyFieldsSection::ComboBox87Change() {
  Store(ModifyCopy.SpellEdition, spellEditionList);
  host_.ModifyRefreshSpells();
}

void ModifyFieldsSection::ComboBox93Change() {
  // The names in the list come from the add-on folder itself.
  const QString name = addonList->currentIndex() >= 0 ? addonList->currentText() : QString();
  // With no entry chosen, an empty name goes to RefusedAddonName. On refusal the combo returns to
  // the copy's file; findText gives -1 when that name is not listed, which leaves nothing chosen.
  if (RefusedAddonName(host_.UI(), name)) {
    // The file the copy names stays chosen, with its rows.
    addonList->setCurrentIndex(addonList->findText(FromCore(ModifyCopy.AddonFile.str())));
    return;
  }
  ModifyCopy.AddonFile.set(ToCore(name));
  // The file is read from the program's AddOn folder under the name just stored. The skill and
  // spell lists are then rebuilt, because their lines follow the add-on rows.
  ReadAddonFile(CorePath(ProgramPath("AddOn/") + FromCore(ModifyCopy.AddonFile.str())));
  addonWarningLabel->clear();
  host_.ModifyFillSkillList();
  host_.ModifyFillSpellLists();
}

void ModifyFieldsSection::DateTimePicker1Change() { CharacterAgeText(); }

void ModifyFieldsSection::DateTimePicker2Change() { CharacterAgeText(); }

// The cap matches the edit's width of four digits.
void ModifyFieldsSection::Edit3Change() { CapNumber(ageEdit, 9999); }

// 65535 is the most Apply's uint16_t narrowing of Piety accepts.
void ModifyFieldsSection::Edit4Change() { CapNumber(pietyEdit, 65535); }

void ModifyFieldsSection::ChangeSelectedSibling(int sex, int alive, bool swapSex) {
  // Only a selected line is changed: without one nothing happens.
  QListWidgetItem* item = siblingList->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = siblingList->row(item);
  // The row doubles as the Siblings index, since ListSiblings builds line i-1 from Siblings[i-1].
  TSiblingEntry& e = ModifyCopy.Siblings[row];
  // A swap exchanges 1 and 2, and any other value stays. A sex of 0 and an alive of -1 mean leave
  // as is. For example, Space on a line with Sex 2 and Alive 0 gives Sex 1 and Alive 0.
  if (swapSex)
    e.Sex = e.Sex == 1 ? 2 : e.Sex == 2 ? 1 : e.Sex;
  if (sex != 0) e.Sex = static_cast<uint8_t>(sex);
  if (alive >= 0) e.Alive = static_cast<uint8_t>(alive);
  // Rebuilding clears the selection, so focus and the same row are restored whenever the rebuilt
  // list still has that row.
  ModifyShowSiblings();
  siblingList->setFocus();
  if (row < siblingList->count()) siblingList->setCurrentRow(row);
}

// Male and Female set Sex to 1 or 2; Alive and Dead set Alive to 1 or 0, each on the selected line
// only.
void ModifyFieldsSection::Button1Click() { ChangeSelectedSibling(1, -1, false); }
void ModifyFieldsSection::Button7Click() { ChangeSelectedSibling(2, -1, false); }
void ModifyFieldsSection::Button8Click() { ChangeSelectedSibling(0, 1, false); }
void ModifyFieldsSection::Button9Click() { ChangeSelectedSibling(0, 0, false); }

void ModifyFieldsSection::ListBox44KeyPress(QChar key) {
  // Space swaps the sex, a or A marks the sibling alive, and d or D marks it dead; these are the
  // same calls the buttons make.
  if (key == ' ')
    ChangeSelectedSibling(0, -1, true);
  else if (key == 'a' || key == 'A')
    ChangeSelectedSibling(0, 1, false);
  else if (key == 'd' || key == 'D')
    ChangeSelectedSibling(0, 0, false);
}

void ModifyFieldsSection::Button6Click() {
  // The name follows the copy's race and sex. The edit is filled from the stored name, so it shows
  // what Name.set kept.
  const std::string name = GenerateName(ModifyCopy.Race, ModifyCopy.Sex);
  ModifyCopy.Name.set(name);
  characterNameEdit->setText(FromCore(ModifyCopy.Name.str()));
}

bool ModifyFieldsSection::eventFilter(QObject* watched, QEvent* event) {
  if (watched == siblingList && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only these five single characters are taken. Returning true keeps the list from handling the
    // key as well; any other key or object passes on to QObject.
    if (text.size() == 1 && QString(" aAdD").contains(text[0])) {
      RunGuarded(host_.UI(), [&] { ListBox44KeyPress(text[0]); });
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
