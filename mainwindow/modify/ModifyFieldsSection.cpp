// The character fields of the Modify tab: building, filling, showing and
// applying. The change handlers are in ModifyFieldHandlers.cpp.
#include <QBoxLayout>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "files/AddonFile.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "files/FileNaming.h"
#include "mainwindow/modify/ModifyFieldsSection.h"
#include "mainwindow/modify/ModifyRules.h"
#include "mainwindow/modify/ModifyWidgets.h"
#include "mainwindow/TabPage.h"
#include "model/AddonRows.h"
#include "model/DateTime.h"
#include "model/TextUtils.h"
#include "platform/ChosenNames.h"
#include "platform/EditRules.h"
#include "platform/FileLists.h"
#include "platform/HotTracking.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"
#include "rules/BodyTables.h"
#include "rules/CombatValues.h"
#include "rules/Convocations.h"
#include "rules/FamilyTables.h"
#include "rules/FixedTexts.h"
#include "rules/MindTables.h"
#include "rules/OccupationLists.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"

namespace {
QDate DateOf(double dt) {
  // A date that is not showable appears as 100-01-01, the lowest date the pickers accept.
  if (!IsShowableDate(dt)) return QDate(100, 1, 1);
  const TDateParts p = DecodeDateTime(dt);
  return QDate(p.Year, p.Month, p.Day);
}

// A new date with the time of day the record held.
double WithDate(double original, QDate date) {
  // An unshowable original gives value-initialised parts, so the time of day becomes zero;
  // otherwise hour through millisecond are kept. For example, a record made at 14:30 and moved to
  // another day stays at 14:30.
  const TDateParts p = IsShowableDate(original) ? DecodeDateTime(original) : TDateParts{};
  return EncodeDateTime(date.year(), date.month(), date.day(), p.Hour, p.Minute, p.Second,
                        p.Millisecond);
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("yyyy-MM-dd");
  // The lower end of this range is the fallback date DateOf shows.
  picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  return picker;
}

QGridLayout* NewGrid() {
  auto* grid = new QGridLayout;
  // Every grid on the page shares this spacing: 6 between columns and 3 between rows.
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  return grid;
}

// Two grids side by side when the width holds both, else one under the
// other, so a narrow window scrolls the page down, never sideways.
class SideBySide : public QWidget {
 public:
  explicit SideBySide(QWidget* parent) : QWidget(parent) {
    row_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(12);
    left_ = NewGrid();
    right_ = NewGrid();
    // Both grids get stretch 1, so side by side they share the spare width evenly.
    row_->addLayout(left_, 1);
    row_->addLayout(right_, 1);
  }
  QGridLayout* Left() const { return left_; }
  QGridLayout* Right() const { return right_; }
  QSize minimumSizeHint() const override {
    // The width hint is the wider grid alone, not the sum, so the widget can shrink below the
    // side-by-side width, and ChooseDirection then stacks the grids.
    return {std::max(left_->minimumSize().width(), right_->minimumSize().width()),
            QWidget::minimumSizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    ChooseDirection();
    QWidget::resizeEvent(e);
  }
  // The lists' widths change when they are filled.
  bool event(QEvent* e) override {
    // A layout request arrives when the grids' minimum sizes change, such as after filling, so the
    // direction is chosen again even without a resize.
    if (e->type() == QEvent::LayoutRequest) ChooseDirection();
    return QWidget::event(e);
  }

  void ChooseDirection() {
    // For example, with a left grid 300 wide, a right grid 250 wide and spacing 12, side by side
    // needs 562. At a width of 500 the grids stack.
    const bool fits =
        width() >= left_->minimumSize().width() + row_->spacing() + right_->minimumSize().width();
    const auto direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Direction and geometry are touched only when the direction really flips, so repeated
    // requests with no change do nothing; updateGeometry lets the parent re-read the hint.
    if (row_->direction() != direction) {
      row_->setDirection(direction);
      updateGeometry();
    }
  }

 private:
  QBoxLayout* row_;
  QGridLayout* left_;
  QGridLayout* right_;
};

// A part of the page under its heading, with one grid of captioned
// controls, or two side by side when right is asked for.
QWidget* Part(QWidget* page, QLabel*& heading, const char* name, const QString& text,
              QGridLayout*& grid, QGridLayout** right = nullptr) {
  auto* part = new QWidget(page);
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 8, 0, 4);
  // The heading goes back through the reference, so the caller keeps it.
  heading = SectionHeading(part, name, text);
  column->addWidget(heading);
  // A non-null right asks for two grids that can stack, and both grid pointers go back to the
  // caller.
  if (right) {
    auto* both = new SideBySide(part);
    column->addWidget(both);
    grid = both->Left();
    *right = both->Right();
    return part;
  }
  // Without right, one grid sits in a row layout with stretch 1.
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  grid = NewGrid();
  row->addLayout(grid, 1);
  return part;
}

// A label that shows a derived value.
QLabel* ValueLabel(QWidget* parent, const char* name) { return NewLabel(parent, name); }
}  // namespace

ModifyFieldsSection::ModifyFieldsSection(TModifyHost& host, QObject* parent)
    : QObject(parent), host_(host) {
  setObjectName("ModifyFieldsSection");
}

void ModifyFieldsSection::OnActivated(QComboBox* combo, void (ModifyFieldsSection::*handler)()) {
  // QComboBox::activated fires only when the user picks an entry, so the selections ShowCopy and
  // FillOccupationLists make run no handler. GuardedHandler routes each call through the host's
  // UI.
  connect(combo, &QComboBox::activated, this, GuardedHandler(this, host_.UI(), handler));
}

QWidget* ModifyFieldsSection::BuildBirthFamily(QWidget* page) {
  QGridLayout* g = nullptr;
  QGridLayout* right = nullptr;
  QWidget* part = Part(page, birthHeading, "Label100", "Birth/Family/Education", g, &right);
  // The lambda stores each new combo in its member and returns it, so creating and captioning take
  // one call.
  auto combo = [part](ActiveComboBox*& member, const char* name) {
    member = NewCodeCombo(part, name);
    return member;
  };
  // Column pair 0: identity and birth.
  int r = 0;
  playerCharacterCheckBox = new ActiveCheckBox("Player Character", part);
  playerCharacterCheckBox->setObjectName("CheckBox1");
  // The check box sits in the control column with no caption.
  g->addWidget(playerCharacterCheckBox, r++, 1);
  Captioned(g, r++, 0, "Stat/Skill Edition", combo(statEditionList, "ComboBox86"));
  Captioned(g, r++, 0, "Spell Edition", combo(spellEditionList, "ComboBox87"));
  creationDatePicker = NewDatePicker(part, "DateTimePicker1");
  modifiedDatePicker = NewDatePicker(part, "DateTimePicker2");
  Captioned(g, r++, 0, "Creation Date", creationDatePicker);
  Captioned(g, r++, 0, "Modified Date", modifiedDatePicker);
  CharAgeLabel = ValueLabel(part, "CharAgeLabel");
  Captioned(g, r++, 0, "Character age", CharAgeLabel);
  characterNameEdit = NewTextEdit(part, "Edit1", 30);
  SetTextRule(characterNameEdit, "Character Name", host_.UI());
  Captioned(g, r++, 0, "Character Name", characterNameEdit);
  newNameButton = new ActiveButton("New RND", part);
  newNameButton->setObjectName("Button6");
  // New RND sits under the name edit, aligned left, with no caption.
  g->addWidget(newNameButton, r++, 1, Qt::AlignLeft);
  playerNameEdit = NewTextEdit(part, "Edit2", 30);
  SetTextRule(playerNameEdit, "Player Name", host_.UI());
  Captioned(g, r++, 0, "Player Name", playerNameEdit);
  Captioned(g, r++, 0, "Race", combo(raceList, "ComboBox1"));
  Captioned(g, r++, 0, "Sex", combo(sexList, "ComboBox2"));
  Captioned(g, r++, 0, "Sexuality", combo(sexualityList, "ComboBox3"));
  ageEdit = NewNumberEdit(part, "Edit3", 4);
  Captioned(g, r++, 0, "Age", ageEdit);
  {
    // Day and month share one caption row, and the month takes the spare width. Hovering either
    // combo lights the shared caption.
    auto* birth = new QHBoxLayout;
    combo(birthDayList, "ComboBox7");
    combo(birthMonthList, "ComboBox8");
    birth->addWidget(birthDayList);
    birth->addWidget(birthMonthList, 1);
    auto* caption = new QLabel("Birthdate", part);
    g->addWidget(caption, r, 0);
    g->addLayout(birth, r++, 1);
    LightCaptionOnHover(birthDayList, caption);
    LightCaptionOnHover(birthMonthList, caption);
  }
  SunsignModLabel = ValueLabel(part, "SunsignModLabel");
  Captioned(g, r++, 0, "Sunsign", SunsignModLabel);
  Captioned(g, r++, 0, "Nation", combo(nationList, "ComboBox4"));
  Captioned(g, r++, 0, "Birthplace", combo(birthplaceList, "ComboBox5"));
  birthplaceDetailEdit = NewTextEdit(part, "Edit23", 30);
  SetTextRule(birthplaceDetailEdit, "Birthplace detail", host_.UI());
  // The detail edit has its own uncaptioned row under Birthplace.
  g->addWidget(birthplaceDetailEdit, r++, 1);
  Captioned(g, r++, 0, "Culture", combo(cultureList, "ComboBox6"));
  Captioned(g, r++, 0, "Militia Duty", combo(militiaDutyList, "ComboBox83"));
  Captioned(g, r++, 0, "Primary Language", combo(primaryLanguageList, "ComboBox84"));
  // The stretching row below the last control keeps the rows packed at the top.
  g->setRowStretch(r, 1);

  // Column pair 2: occupations, family and convocations.
  r = 0;
  Captioned(right, r++, 0, "Occupation", combo(occupationList, "ComboBox12"));
  Captioned(right, r++, 0, "Socialclass", combo(socialClassList, "ComboBox13"));
  Captioned(right, r++, 0, "Urban/Rural", combo(localeList, "ComboBox14"));
  Captioned(right, r++, 0, "Parent/Foster Occ", combo(parentOccupationList, "ComboBox15"));
  Captioned(right, r++, 0, "Socialclass", combo(parentClassList, "ComboBox16"));
  Captioned(right, r++, 0, "Urban/Rural", combo(parentLocaleList, "ComboBox17"));
  Captioned(right, r++, 0, "Biological Parent Occ",
            combo(biologicalParentOccupationList, "ComboBox18"));
  Captioned(right, r++, 0, "Socialclass", combo(biologicalParentClassList, "ComboBox19"));
  Captioned(right, r++, 0, "Urban/Rural", combo(biologicalParentLocaleList, "ComboBox20"));
  Captioned(right, r++, 0, "Birth Status", combo(birthStatusList, "ComboBox21"));
  Captioned(right, r++, 0, "Sibling Rank", combo(siblingRankList, "ComboBox22"));
  Captioned(right, r++, 0, "Clan Size", combo(clanSizeList, "ComboBox23"));
  {
    TabRowDelegate* rows = nullptr;
    siblingList = NewRowList(part, "ListBox44", {{3}, {60}, {110}}, &rows);
    rows->SetHighlightSelection(true);  // the buttons act on the selected line
    siblingList->setToolTip("Press Space to toggle Sex, a or d will toggle Alive or Dead.");
    // The list is fixed at six rows' height plus 4.
    siblingList->setFixedSize(150, 6 * TabRowDelegate::RowHeight + 4);
    auto* siblings = new QLabel("Siblings", part);
    // Aligned to the top, the caption stays level with the list's first line.
    siblings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(siblings, r, 0);
    auto* box = new QHBoxLayout;
    box->addWidget(siblingList);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(1);
    buttons->addWidget(new QLabel("Make Selected", part));
    // Each button is stored in its member, given a height of 22, and stacked under the "Make
    // Selected" label.
    auto button = [part, buttons](ActiveButton*& member, const char* name, const char* text) {
      member = new ActiveButton(text, part);
      member->setObjectName(name);
      member->setFixedHeight(22);
      buttons->addWidget(member);
    };
    button(maleButton, "Button1", "Male");
    button(femaleButton, "Button7", "Female");
    button(aliveButton, "Button8", "Alive");
    button(deadButton, "Button9", "Dead");
    buttons->addStretch(1);
    box->addLayout(buttons);
    box->addStretch(1);
    right->addLayout(box, r++, 1);
  }
  Captioned(right, r++, 0, "Estrangement", combo(estrangementList, "ComboBox24"));
  Captioned(right, r++, 0, "Clanhead", combo(clanheadList, "ComboBox25"));
  Captioned(right, r++, 0, "Character Convocation", combo(convocationList, "ComboBox9"));
  Captioned(right, r++, 0, "Parent/Foster Convocation", combo(parentConvocationList, "ComboBox10"));
  Captioned(right, r++, 0, "Biological Parent Convocation",
            combo(biologicalParentConvocationList, "ComboBox11"));
  BestConvocationModLabel = ValueLabel(part, "BestConvocationModLabel");
  Captioned(right, r++, 0, "Best Convocation", BestConvocationModLabel);
  Captioned(right, r++, 0, "Chantry Quality", combo(chantryQualityList, "ComboBox85"));
  convocationalSBCheckBox = new ActiveCheckBox("Use Convocational SB Modifier", part);
  convocationalSBCheckBox->setObjectName("CheckBox2");
  right->addWidget(convocationalSBCheckBox, r++, 1);
  Captioned(right, r++, 0, "Addon File", combo(addonList, "ComboBox93"));
  addonWarningLabel = NewLabel(part, "Label102");
  addonWarningLabel->setWordWrap(true);
  // A red WindowText makes the warning stand out. The label wraps and spans both columns, because
  // the text ReadCopyAddonFile writes is long.
  QPalette warn = addonWarningLabel->palette();
  warn.setColor(QPalette::WindowText, Qt::red);
  addonWarningLabel->setPalette(warn);
  right->addWidget(addonWarningLabel, r++, 0, 1, 2);
  right->setRowStretch(r, 1);
  g->setColumnStretch(1, 1);
  right->setColumnStretch(1, 1);

  // Combos given no handler here or in the other Build functions never write the copy; Apply reads
  // them straight from the controls.
  OnActivated(raceList, &ModifyFieldsSection::ComboBox1Change);
  OnActivated(sexList, &ModifyFieldsSection::ComboBox2Change);
  OnActivated(nationList, &ModifyFieldsSection::ComboBox4Change);
  OnActivated(birthplaceList, &ModifyFieldsSection::ComboBox5Change);
  OnActivated(cultureList, &ModifyFieldsSection::ComboBox6Change);
  OnActivated(birthDayList, &ModifyFieldsSection::ComboBox7Change);
  OnActivated(birthMonthList, &ModifyFieldsSection::ComboBox8Change);
  OnActivated(convocationList, &ModifyFieldsSection::ComboBox9Change);
  OnActivated(occupationList, &ModifyFieldsSection::ComboBox12Change);
  OnActivated(socialClassList, &ModifyFieldsSection::ComboBox13Change);
  OnActivated(parentOccupationList, &ModifyFieldsSection::ComboBox15Change);
  OnActivated(biologicalParentOccupationList, &ModifyFieldsSection::ComboBox18Change);
  OnActivated(siblingRankList, &ModifyFieldsSection::ComboBox22Change);
  OnActivated(clanSizeList, &ModifyFieldsSection::ComboBox23Change);
  OnActivated(primaryLanguageList, &ModifyFieldsSection::ComboBox84Change);
  OnActivated(chantryQualityList, &ModifyFieldsSection::ComboBox85Change);
  OnActivated(statEditionList, &ModifyFieldsSection::ComboBox86Change);
  OnActivated(spellEditionList, &ModifyFieldsSection::ComboBox87Change);
  OnActivated(addonList, &ModifyFieldsSection::ComboBox93Change);
  auto guarded = [this](void (ModifyFieldsSection::*handler)()) {
    return GuardedHandler(this, host_.UI(), handler);
  };
  // toggled and dateChanged also fire on programmatic changes, hence the blockers in ShowCopy. The
  // age edit's textChanged is not blocked there, and its handler only caps the number.
  connect(convocationalSBCheckBox, &QCheckBox::toggled, this,
          guarded(&ModifyFieldsSection::CheckBox2Click));
  connect(creationDatePicker, &QDateEdit::dateChanged, this,
          guarded(&ModifyFieldsSection::DateTimePicker1Change));
  connect(modifiedDatePicker, &QDateEdit::dateChanged, this,
          guarded(&ModifyFieldsSection::DateTimePicker2Change));
  connect(ageEdit, &QLineEdit::textChanged, this, guarded(&ModifyFieldsSection::Edit3Change));
  connect(maleButton, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button1Click));
  connect(femaleButton, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button7Click));
  connect(aliveButton, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button8Click));
  connect(deadButton, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button9Click));
  connect(newNameButton, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button6Click));
  // Keys typed in the sibling list reach eventFilter, which turns Space, a and d into line
  // changes.
  siblingList->installEventFilter(this);
  return part;
}

QWidget* ModifyFieldsSection::BuildAppearance(QWidget* page) {
  QGridLayout* g = nullptr;
  QWidget* part = Part(page, appearanceHeading, "Label163", "Appearance", g);
  auto combo = [part](ActiveComboBox*& member, const char* name) {
    member = NewCodeCombo(part, name);
    return member;
  };
  Captioned(g, 0, 0, "Height", combo(heightList, "ComboBox46"));
  HeightModLabel = ValueLabel(part, "HeightModLabel");
  // The height and weight texts sit in column 2, beside the height and obesity rows; that column
  // takes the spare width.
  g->addWidget(HeightModLabel, 0, 2);
  Captioned(g, 1, 0, "Frame", combo(frameList, "ComboBox47"));
  Captioned(g, 2, 0, "Obesity", combo(obesityList, "ComboBox48"));
  WeightModLabel = ValueLabel(part, "WeightModLabel");
  g->addWidget(WeightModLabel, 2, 2);
  ArmourSizeLabel = ValueLabel(part, "ArmourSizeLabel");
  ArmourSizeFactorLabel = ValueLabel(part, "ArmourSizeFactorLabel");
  Captioned(g, 3, 0, "Armour Size", ArmourSizeLabel);
  Captioned(g, 4, 0, "Armour Size Factor", ArmourSizeFactorLabel);
  Captioned(g, 5, 0, "Complexion", combo(complexionList, "ComboBox49"));
  Captioned(g, 6, 0, "Hair Colour 1", combo(hairColourList, "ComboBox50"));
  Captioned(g, 7, 0, "Hair Colour 2", combo(hairColour2List, "ComboBox51"));
  Captioned(g, 8, 0, "Eye Colour", combo(eyeColourList, "ComboBox52"));
  g->setColumnStretch(2, 1);
  // Only height, frame and obesity have handlers, since they drive the weight and the armour size.
  OnActivated(heightList, &ModifyFieldsSection::ComboBox46Change);
  OnActivated(frameList, &ModifyFieldsSection::ComboBox47Change);
  OnActivated(obesityList, &ModifyFieldsSection::ComboBox48Change);
  return part;
}

QWidget* ModifyFieldsSection::BuildPersonality(QWidget* page) {
  QGridLayout* g = nullptr;
  QWidget* part = Part(page, personalityHeading, "Label168", "Personality", g);
  moralityList = NewCodeCombo(part, "ComboBox53");
  deityList = NewCodeCombo(part, "ComboBox54");
  pietyEdit = NewNumberEdit(part, "Edit4", 5);
  // A minimum contents length of 20 characters keeps long morality and deity names readable.
  moralityList->setMinimumContentsLength(20);
  deityList->setMinimumContentsLength(20);
  Captioned(g, 0, 0, "Morality", moralityList);
  Captioned(g, 1, 0, "Deity", deityList);
  Captioned(g, 2, 0, "Piety", pietyEdit);
  g->setColumnStretch(2, 1);
  // These take the same guarded route as OnActivated, written inline.
  connect(moralityList, &QComboBox::activated, this,
          [this] { RunGuarded(host_.UI(), [&] { ComboBox53Change(); }); });
  connect(deityList, &QComboBox::activated, this,
          [this] { RunGuarded(host_.UI(), [&] { ComboBox54Change(); }); });
  connect(pietyEdit, &QLineEdit::textChanged, this,
          [this] { RunGuarded(host_.UI(), [&] { Edit4Change(); }); });
  return part;
}

void ModifyFieldsSection::FillLists() {
  // The editions are coded 1 and 2, the only values ShowCopy selects.
  FillCodes(statEditionList, CodedItems({"1st Ed", "2nd Ed"}, 1));
  FillCodes(spellEditionList, CodedItems({"1st Ed", "2nd Ed"}, 1));
  FillCodes(raceList, NamedItems(RaceName, 1, 8));
  FillCodes(sexList, NamedItems(SexName, 1, 2));
  FillCodes(sexualityList, CodedItems({"Heterosexual", "Bi-Sexual", "Homosexual"}, 1));
  FillCodes(birthDayList, NumberItems(1, 30));
  FillCodes(birthMonthList, MonthItems());
  FillCodes(nationList, NamedItems(NationName, 1, 12));
  FillCodes(cultureList, NamedItems(CultureName, 1, 7));
  TCodeItems locales;
  // Locales (0 to 2), militia (0 to 3), convocations (0 to 7) and chantry quality (0 to 5) start
  // at code 0, while the named lists start at 1.
  for (int n = 0; n <= 2; ++n) locales.push_back({UrbanRuralText(n), n});
  for (QComboBox* c : {localeList, parentLocaleList, biologicalParentLocaleList})
    FillCodes(c, locales);
  TCodeItems militia;
  for (int n = 0; n <= 3; ++n) militia.push_back({MilitiaDutyTexts[n], n});
  FillCodes(militiaDutyList, militia);
  FillCodes(birthStatusList, NamedItems(BirthStatusName, 1, 14));
  FillCodes(siblingRankList, NamedItems(SiblingRankName, 1, 10));
  FillCodes(clanSizeList, NumberItems(1, 20));
  FillCodes(estrangementList, NamedItems(EstrangementName, 1, 5));
  FillCodes(clanheadList, ClanheadItems());
  TCodeItems convocations;
  for (int n = 0; n <= 7; ++n)
    convocations.push_back({ConvocationName(static_cast<uint8_t>(n)), n});
  for (QComboBox* c : {convocationList, parentConvocationList, biologicalParentConvocationList})
    FillCodes(c, convocations);
  FillCodes(chantryQualityList,
            CodedItems({"None", "* (1)", "** (2)", "*** (3)", "**** (4)", "***** (5)"}, 0));
  // Height offers 30 to 84 and obesity 0 to 300.
  FillCodes(heightList, NumberItems(30, 84));
  FillCodes(frameList, NamedItems(FrameName, 1, 5));
  FillCodes(obesityList, NumberItems(0, 300));
  FillCodes(complexionList, NamedItems(ComplexionName, 1, 4));
  FillCodes(hairColourList, NamedItems(HairColourName, 1, 6));
  TCodeItems hair2 = NamedItems(HairColourName, 1, 6);
  // Only the second hair colour gets a "None" entry, coded 0, ahead of the six colours.
  hair2.insert(hair2.begin(), {"None", 0});
  FillCodes(hairColour2List, hair2);
  FillCodes(eyeColourList, NamedItems(EyeColourName, 1, 7));
  FillCodes(moralityList, MoralityItems());
  FillCodes(deityList, DeityItems());
}

void ModifyFieldsSection::ReadCopyAddonFile(const QString& addonFolder) {
  // The rows the character was made with, read only from a plain file of
  // the add-on folder: a name from a file never leads anywhere else.
  const std::string name = ModifyCopy.AddonFile.str();
  const QString path = addonFolder + FromCore(name);
  // Both tests must pass: the stored name must be bare, and the joined path must be an existing
  // regular file.
  if (IsBareAddonName(name) && QFileInfo(path).isFile()) {
    ReadAddonFile(CorePath(path));
    addonWarningLabel->clear();
  } else {
    // On failure the rows are emptied, so no rows from an earlier file linger, and the warning
    // says the reference stays unless it is changed.
    AddonRows.clear();
    addonWarningLabel->setText("Addon file \"" + FromCore(name) +
                      "\" is missing, don't change it if you wish to keep the reference to "
                      "the old file.");
  }
}

void ModifyFieldsSection::FillOccupationLists(bool keepClassIndexes) {
  const TCharacterRecord& c = ModifyCopy;
  TCodeItems occupations;
  for (const std::string& name : OccupationList(c.Culture))
    occupations.push_back({name, OccupationCode(name)});
  TCodeItems classes;
  // There are seven class codes, 0 to 6, each named for the culture.
  for (int n = 0; n <= 6; ++n) classes.push_back({SocialClassName(n, c.Culture), n});
  struct Row {
    QComboBox* Occupation;
    QComboBox* Class;
    int16_t Code;
    uint8_t ClassCode;
  };
  const Row rows[] = {{occupationList, socialClassList, c.Occupation, c.SocialClass},
                      {parentOccupationList, parentClassList, c.ParentOccupation, c.ParentClass},
                      {biologicalParentOccupationList, biologicalParentClassList,
                       c.BiologicalParentOccupation, c.BiologicalParentClass}};
  for (const Row& row : rows) {
    FillCodes(row.Occupation, occupations);
    // Each row selects the record's occupation by its name, passing its code along.
    SelectText(row.Occupation, OccupationName(row.Code, c.Culture, c.Birthplace), row.Code);
    // The class code is read before FillCodes replaces the items. With keepClassIndexes and a code
    // present, that code is reselected; otherwise the record's class is. For example, after a
    // culture change a parent class showing 3 stays 3 even if the record holds 2.
    const std::optional<int> classCode = CodeOf(row.Class);
    FillCodes(row.Class, classes);
    SelectCode(row.Class, keepClassIndexes && classCode ? *classCode : row.ClassCode);
  }
}

void ModifyFieldsSection::ListSiblings(const TCharacterRecord& c) {
  siblingList->clear();
  // At most 20 lines are listed, one per sibling slot in order, so row r shows Siblings[r]; a
  // FamilySize above 20 still lists 20.
  for (int i = 1; i <= std::min<int>(c.FamilySize, 20); ++i)
    siblingList->addItem(FromCore(SiblingLineText(c.Siblings[i - 1])));
}

void ModifyFieldsSection::ShowSunsign() {
  SunsignModLabel->setText(FromCore(SunsignLabelText(ModifyCopy)));
  // The best convocation is derived from the copy through SunsignConvocation.
  BestConvocationModLabel->setText(
      FromCore(ConvocationName(SunsignConvocation(ModifyCopy))));
}

void ModifyFieldsSection::ShowArmourSize() {
  ArmourSizeLabel->setText(QString::number(ModifyCopy.ArmourSize));
  ArmourSizeFactorLabel->setText(
      FromCore(OneDecimalText(ModifyCopy.ArmourSizeFactor)));
}

void ModifyFieldsSection::ShowCopy(const QString& addonFolder) {
  const TCharacterRecord& c = ModifyCopy;
  {
    // Blocking dateChanged keeps the age handler from running while only one date is set; the age
    // is computed once, after both dates.
    const QSignalBlocker b1(creationDatePicker), b2(modifiedDatePicker);
    creationDatePicker->setDate(DateOf(c.Created));
    modifiedDatePicker->setDate(DateOf(c.Modified));
  }
  CharacterAgeText();
  {
    const QSignalBlocker block(playerCharacterCheckBox);
    playerCharacterCheckBox->setChecked(c.PlayerCharacter == 1);
  }
  // An edition other than 1 or 2 shows no selection at all.
  if (c.Edition == 1 || c.Edition == 2)
    SelectCode(statEditionList, c.Edition);
  else
    statEditionList->setCurrentIndex(-1);
  if (c.SpellEdition == 1 || c.SpellEdition == 2)
    SelectCode(spellEditionList, c.SpellEdition);
  else
    spellEditionList->setCurrentIndex(-1);
  characterNameEdit->setText(FromCore(c.Name.str()));
  playerNameEdit->setText(FromCore(c.PlayerName.str()));
  SelectCode(raceList, c.Race, RaceName(c.Race));
  SelectCode(sexList, c.Sex, SexName(c.Sex));
  SelectCode(sexualityList, c.Sexuality);
  SelectCode(nationList, c.Nation, NationName(c.Nation));
  // The birthplace list is filled for the copy's nation before the birthplace is selected from it.
  ModifyFillBirthplaces();
  SelectText(birthplaceList, BirthplaceName(c.Birthplace), c.Birthplace);
  birthplaceDetailEdit->setText(FromCore(c.BirthplaceDetail.str()));
  SelectCode(cultureList, c.Culture, CultureName(c.Culture));
  ageEdit->setText(QString::number(c.Age));
  SelectCode(birthDayList, c.BirthDay);
  SelectCode(birthMonthList, c.BirthMonth);
  // The sunsign is shown only after day and month are selected.
  ShowSunsign();
  for (auto [combo, code] :
       {std::pair{convocationList, c.PrimaryConvocation},
        std::pair{parentConvocationList, c.ParentConvocation},
        std::pair{biologicalParentConvocationList, c.BiologicalParentConvocation}})
    SelectCode(combo, code);
  // Passing false selects the record's classes, not whatever the combos showed before.
  FillOccupationLists(false);
  SelectCode(localeList, c.Locale);
  SelectCode(parentLocaleList, c.ParentLocale);
  SelectCode(biologicalParentLocaleList, c.BiologicalParentLocale);
  SelectCode(militiaDutyList, c.MilitiaDuty);
  SelectCode(birthStatusList, c.BirthStatus);
  SelectCode(siblingRankList, c.Offspring);
  SelectCode(clanSizeList, c.FamilySize);
  ListSiblings(c);
  SelectCode(estrangementList, c.Estrangement);
  SelectCode(clanheadList, c.Clanhead);
  // The language list is refilled on each ShowCopy, unlike the lists FillLists fills once.
  FillCodes(primaryLanguageList, LanguageItems());
  SelectCode(primaryLanguageList, c.PrimaryLanguage);
  SelectCode(chantryQualityList, c.ChantryQuality);
  {
    const QSignalBlocker block(convocationalSBCheckBox);
    convocationalSBCheckBox->setChecked(c.ConvocationalSB == 1);
  }
  addonList->clear();
  AddAddonNames(addonList, ListAddonFiles(addonFolder));
  // The names come from the folder. A copy file not among them leaves no choice, which Apply
  // treats as unchanged.
  addonList->setCurrentIndex(addonList->findText(FromCore(c.AddonFile.str())));

  SelectCode(heightList, c.Height);
  SelectCode(frameList, c.Frame);
  SelectCode(obesityList, c.Obesity);
  // The stored Weight is shown as it is, not recomputed from height and frame, so nothing here
  // writes the copy.
  HeightModLabel->setText(FromCore(HeightText(c.Height)));
  WeightModLabel->setText(FromCore(WeightText(c.Weight, c.Obesity)));
  ShowArmourSize();
  SelectCode(complexionList, c.Complexion);
  SelectCode(hairColourList, c.HairColor);
  SelectCode(hairColour2List, c.HairColor2);
  SelectCode(eyeColourList, c.EyeColor);
  SelectCode(moralityList, c.Morality);
  SelectCode(deityList, c.Deity);
  pietyEdit->setText(QString::number(c.Piety));

  // MarkShown records what each control now shows, so it runs after every selection above; Apply's
  // Changed and ChangedCode compare against these marks.
  for (QComboBox* combo : std::initializer_list<QComboBox*>{statEditionList,
                                                            spellEditionList,
                                                            raceList,
                                                            sexList,
                                                            sexualityList,
                                                            nationList,
                                                            birthplaceList,
                                                            cultureList,
                                                            birthDayList,
                                                            birthMonthList,
                                                            convocationList,
                                                            parentConvocationList,
                                                            biologicalParentConvocationList,
                                                            occupationList,
                                                            socialClassList,
                                                            localeList,
                                                            parentOccupationList,
                                                            parentClassList,
                                                            parentLocaleList,
                                                            biologicalParentOccupationList,
                                                            biologicalParentClassList,
                                                            biologicalParentLocaleList,
                                                            birthStatusList,
                                                            siblingRankList,
                                                            clanSizeList,
                                                            estrangementList,
                                                            clanheadList,
                                                            militiaDutyList,
                                                            primaryLanguageList,
                                                            chantryQualityList,
                                                            addonList,
                                                            heightList,
                                                            frameList,
                                                            obesityList,
                                                            complexionList,
                                                            hairColourList,
                                                            hairColour2List,
                                                            eyeColourList,
                                                            moralityList,
                                                            deityList})
    MarkShown(combo);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
           characterNameEdit, playerNameEdit, ageEdit, birthplaceDetailEdit, pietyEdit})
    MarkShown(edit);
  // The check boxes and the creation date keep their shown value as a property, which Apply
  // compares against. The modified date gets none, since Apply never reads it.
  playerCharacterCheckBox->setProperty("shownValue", playerCharacterCheckBox->isChecked());
  convocationalSBCheckBox->setProperty("shownValue", convocationalSBCheckBox->isChecked());
  creationDatePicker->setProperty("shownValue", creationDatePicker->date());
}

void ModifyFieldsSection::Apply(TCharacterRecord& n, const TCharacterRecord& shown) const {
  // A field takes its control's value only when the control no longer shows
  // what the tab showed; otherwise it is given back as the tab showed it (a
  // value no list can show, or a code two names share, stays as the record
  // held it), even where a handler wrote the copy meanwhile: a class picked,
  // then moved back by a new occupation with its handler quiet.
  auto set = [&n, &shown](auto member, const QComboBox* combo) {
    using Field = std::remove_reference_t<decltype(n.*member)>;
    // Field is the member's own type, so the code is narrowed to it. An unchanged combo copies
    // shown's value, even when a handler wrote the copy meanwhile.
    if (const std::optional<int> code = ChangedCode(combo))
      n.*member = checked_narrow<Field>(*code);
    else
      n.*member = shown.*member;
  };
  // An edit showing what it showed gives the field back as it was (New RND
  // may have written the name meanwhile).
  auto text = [](auto& field, const QLineEdit* edit, const auto& original) {
    if (Changed(edit))
      field.set(ToCore(edit->text().left(30)));
    else
      field = original;
  };
  if (creationDatePicker->date() != creationDatePicker->property("shownValue").toDate())
    n.Created = WithDate(shown.Created, creationDatePicker->date());
  if (playerCharacterCheckBox->isChecked() !=
      playerCharacterCheckBox->property("shownValue").toBool())
    n.PlayerCharacter = playerCharacterCheckBox->isChecked() ? 1 : 0;
  text(n.Name, characterNameEdit, shown.Name);
  text(n.PlayerName, playerNameEdit, shown.PlayerName);
  set(&TCharacterRecord::Race, raceList);
  set(&TCharacterRecord::Sex, sexList);
  set(&TCharacterRecord::Sexuality, sexualityList);
  set(&TCharacterRecord::Nation, nationList);
  set(&TCharacterRecord::Birthplace, birthplaceList);
  text(n.BirthplaceDetail, birthplaceDetailEdit, shown.BirthplaceDetail);
  // The age is taken only when the edit changed; otherwise n keeps the age it held.
  if (Changed(ageEdit)) n.Age = AppliedNumber(ageEdit, "Age");
  // This is read before day and month are set. The sunsign is recomputed only when either changed;
  // otherwise n's sunsign fields stay as they were.
  const bool dateChanged = ChangedCode(birthDayList) || ChangedCode(birthMonthList);
  set(&TCharacterRecord::BirthDay, birthDayList);
  set(&TCharacterRecord::BirthMonth, birthMonthList);
  if (dateChanged) SunsignOf(n.BirthDay, n.BirthMonth, n.Sunsign, n.CuspSunsign);
  set(&TCharacterRecord::PrimaryConvocation, convocationList);
  set(&TCharacterRecord::ParentConvocation, parentConvocationList);
  set(&TCharacterRecord::BiologicalParentConvocation, biologicalParentConvocationList);
  set(&TCharacterRecord::Occupation, occupationList);
  set(&TCharacterRecord::SocialClassRoll, socialClassList);
  set(&TCharacterRecord::Locale, localeList);
  set(&TCharacterRecord::SocialClass, socialClassList);
  set(&TCharacterRecord::ParentOccupation, parentOccupationList);
  set(&TCharacterRecord::ParentClass, parentClassList);
  set(&TCharacterRecord::ParentLocale, parentLocaleList);
  set(&TCharacterRecord::BiologicalParentOccupation, biologicalParentOccupationList);
  set(&TCharacterRecord::BiologicalParentClass, biologicalParentClassList);
  set(&TCharacterRecord::BiologicalParentLocale, biologicalParentLocaleList);
  set(&TCharacterRecord::MilitiaDuty, militiaDutyList);
  set(&TCharacterRecord::BirthStatus, birthStatusList);
  set(&TCharacterRecord::Offspring, siblingRankList);
  set(&TCharacterRecord::FamilySize, clanSizeList);
  // Eldest living is recomputed when the rank differs from shown or the whole Siblings array
  // differs byte for byte.
  if (n.Offspring != shown.Offspring ||
      std::memcmp(n.Siblings, shown.Siblings, sizeof n.Siblings) != 0)
    n.EldestLiving = EldestLivingOf(n);
  set(&TCharacterRecord::Estrangement, estrangementList);
  set(&TCharacterRecord::Clanhead, clanheadList);
  set(&TCharacterRecord::PrimaryLanguage, primaryLanguageList);
  if (convocationalSBCheckBox->isChecked() !=
      convocationalSBCheckBox->property("shownValue").toBool())
    n.ConvocationalSB = convocationalSBCheckBox->isChecked() ? 1 : 0;
  // The add-on name is taken only when one is chosen and it differs from the shown record's;
  // otherwise n's name stays.
  if (addonList->currentIndex() >= 0 &&
      addonList->currentText() != FromCore(shown.AddonFile.str()))
    n.AddonFile.set(ToCore(addonList->currentText()));
  set(&TCharacterRecord::Height, heightList);
  set(&TCharacterRecord::Frame, frameList);
  set(&TCharacterRecord::Complexion, complexionList);
  set(&TCharacterRecord::HairColor, hairColourList);
  set(&TCharacterRecord::HairColor2, hairColour2List);
  set(&TCharacterRecord::EyeColor, eyeColourList);
  set(&TCharacterRecord::Morality, moralityList);
  set(&TCharacterRecord::Deity, deityList);
  if (Changed(pietyEdit))
    n.Piety = checked_narrow<uint16_t>(AppliedNumber(pietyEdit, "Piety"), "Piety");
  // The armour size factor is recomputed only when weight or obesity differs from the shown
  // record.
  if (n.Weight != shown.Weight || n.Obesity != shown.Obesity)
    n.ArmourSizeFactor = ArmourSizeOf(n);
}
