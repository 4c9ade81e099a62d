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
  if (!IsShowableDate(dt)) return QDate(100, 1, 1);
  const TDateParts p = DecodeDateTime(dt);
  return QDate(p.Year, p.Month, p.Day);
}

// A new date with the time of day the record held.
double WithDate(double original, QDate date) {
  const TDateParts p = IsShowableDate(original) ? DecodeDateTime(original) : TDateParts{};
  return EncodeDateTime(date.year(), date.month(), date.day(), p.Hour, p.Minute, p.Second,
                        p.Millisecond);
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("yyyy-MM-dd");
  picker->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  return picker;
}

QGridLayout* NewGrid() {
  auto* grid = new QGridLayout;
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
    row_->addLayout(left_, 1);
    row_->addLayout(right_, 1);
  }
  QGridLayout* Left() const { return left_; }
  QGridLayout* Right() const { return right_; }
  QSize minimumSizeHint() const override {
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
    if (e->type() == QEvent::LayoutRequest) ChooseDirection();
    return QWidget::event(e);
  }

  void ChooseDirection() {
    const bool fits =
        width() >= left_->minimumSize().width() + row_->spacing() + right_->minimumSize().width();
    const auto direction = fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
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
  heading = SectionHeading(part, name, text);
  column->addWidget(heading);
  if (right) {
    auto* both = new SideBySide(part);
    column->addWidget(both);
    grid = both->Left();
    *right = both->Right();
    return part;
  }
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
  connect(combo, &QComboBox::activated, this, GuardedHandler(this, host_.UI(), handler));
}

QWidget* ModifyFieldsSection::BuildBirthFamily(QWidget* page) {
  QGridLayout* g = nullptr;
  QGridLayout* right = nullptr;
  QWidget* part = Part(page, Label100, "Label100", "Birth/Family/Education", g, &right);
  auto combo = [part](ActiveComboBox*& member, const char* name) {
    member = NewCodeCombo(part, name);
    return member;
  };
  // Column pair 0: identity and birth.
  int r = 0;
  CheckBox1 = new ActiveCheckBox("Player Character", part);
  CheckBox1->setObjectName("CheckBox1");
  g->addWidget(CheckBox1, r++, 1);
  Captioned(g, r++, 0, "Stat/Skill Edition", combo(ComboBox86, "ComboBox86"));
  Captioned(g, r++, 0, "Spell Edition", combo(ComboBox87, "ComboBox87"));
  DateTimePicker1 = NewDatePicker(part, "DateTimePicker1");
  DateTimePicker2 = NewDatePicker(part, "DateTimePicker2");
  Captioned(g, r++, 0, "Creation Date", DateTimePicker1);
  Captioned(g, r++, 0, "Modified Date", DateTimePicker2);
  CharAgeLabel = ValueLabel(part, "CharAgeLabel");
  Captioned(g, r++, 0, "Character age", CharAgeLabel);
  Edit1 = NewTextEdit(part, "Edit1", 30);
  Captioned(g, r++, 0, "Character Name", Edit1);
  Button6 = new ActiveButton("New RND", part);
  Button6->setObjectName("Button6");
  g->addWidget(Button6, r++, 1, Qt::AlignLeft);
  Edit2 = NewTextEdit(part, "Edit2", 30);
  Captioned(g, r++, 0, "Player Name", Edit2);
  Captioned(g, r++, 0, "Race", combo(ComboBox1, "ComboBox1"));
  Captioned(g, r++, 0, "Sex", combo(ComboBox2, "ComboBox2"));
  Captioned(g, r++, 0, "Sexuality", combo(ComboBox3, "ComboBox3"));
  Edit3 = NewNumberEdit(part, "Edit3", 4);
  Captioned(g, r++, 0, "Age", Edit3);
  {
    auto* birth = new QHBoxLayout;
    combo(ComboBox7, "ComboBox7");
    combo(ComboBox8, "ComboBox8");
    birth->addWidget(ComboBox7);
    birth->addWidget(ComboBox8, 1);
    auto* caption = new QLabel("Birthdate", part);
    g->addWidget(caption, r, 0);
    g->addLayout(birth, r++, 1);
    LightCaptionOnHover(ComboBox7, caption);
    LightCaptionOnHover(ComboBox8, caption);
  }
  SunsignModLabel = ValueLabel(part, "SunsignModLabel");
  Captioned(g, r++, 0, "Sunsign", SunsignModLabel);
  Captioned(g, r++, 0, "Nation", combo(ComboBox4, "ComboBox4"));
  Captioned(g, r++, 0, "Birthplace", combo(ComboBox5, "ComboBox5"));
  Edit23 = NewTextEdit(part, "Edit23", 30);
  g->addWidget(Edit23, r++, 1);
  Captioned(g, r++, 0, "Culture", combo(ComboBox6, "ComboBox6"));
  Captioned(g, r++, 0, "Militia Duty", combo(ComboBox83, "ComboBox83"));
  Captioned(g, r++, 0, "Primary Language", combo(ComboBox84, "ComboBox84"));
  g->setRowStretch(r, 1);

  // Column pair 2: occupations, family and convocations.
  r = 0;
  Captioned(right, r++, 0, "Occupation", combo(ComboBox12, "ComboBox12"));
  Captioned(right, r++, 0, "Socialclass", combo(ComboBox13, "ComboBox13"));
  Captioned(right, r++, 0, "Urban/Rural", combo(ComboBox14, "ComboBox14"));
  Captioned(right, r++, 0, "Parent/Foster Occ", combo(ComboBox15, "ComboBox15"));
  Captioned(right, r++, 0, "Socialclass", combo(ComboBox16, "ComboBox16"));
  Captioned(right, r++, 0, "Urban/Rural", combo(ComboBox17, "ComboBox17"));
  Captioned(right, r++, 0, "Biological Parent Occ", combo(ComboBox18, "ComboBox18"));
  Captioned(right, r++, 0, "Socialclass", combo(ComboBox19, "ComboBox19"));
  Captioned(right, r++, 0, "Urban/Rural", combo(ComboBox20, "ComboBox20"));
  Captioned(right, r++, 0, "Birth Status", combo(ComboBox21, "ComboBox21"));
  Captioned(right, r++, 0, "Sibling Rank", combo(ComboBox22, "ComboBox22"));
  Captioned(right, r++, 0, "Clan Size", combo(ComboBox23, "ComboBox23"));
  {
    TabRowDelegate* rows = nullptr;
    ListBox44 = NewRowList(part, "ListBox44", {{3}, {60}, {110}}, &rows);
    rows->SetHighlightSelection(true);  // the buttons act on the selected line
    ListBox44->setToolTip("Press Space to toggle Sex, a or d will toggle Alive or Dead.");
    ListBox44->setFixedSize(150, 6 * TabRowDelegate::RowHeight + 4);
    auto* siblings = new QLabel("Siblings", part);
    siblings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    right->addWidget(siblings, r, 0);
    auto* box = new QHBoxLayout;
    box->addWidget(ListBox44);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(1);
    buttons->addWidget(new QLabel("Make Selected", part));
    auto button = [part, buttons](ActiveButton*& member, const char* name, const char* text) {
      member = new ActiveButton(text, part);
      member->setObjectName(name);
      member->setFixedHeight(22);
      buttons->addWidget(member);
    };
    button(Button1, "Button1", "Male");
    button(Button7, "Button7", "Female");
    button(Button8, "Button8", "Alive");
    button(Button9, "Button9", "Dead");
    buttons->addStretch(1);
    box->addLayout(buttons);
    box->addStretch(1);
    right->addLayout(box, r++, 1);
  }
  Captioned(right, r++, 0, "Estrangement", combo(ComboBox24, "ComboBox24"));
  Captioned(right, r++, 0, "Clanhead", combo(ComboBox25, "ComboBox25"));
  Captioned(right, r++, 0, "Character Convocation", combo(ComboBox9, "ComboBox9"));
  Captioned(right, r++, 0, "Parent/Foster Convocation", combo(ComboBox10, "ComboBox10"));
  Captioned(right, r++, 0, "Biological Parent Convocation", combo(ComboBox11, "ComboBox11"));
  BestConvocationModLabel = ValueLabel(part, "BestConvocationModLabel");
  Captioned(right, r++, 0, "Best Convocation", BestConvocationModLabel);
  Captioned(right, r++, 0, "Chantry Quality", combo(ComboBox85, "ComboBox85"));
  CheckBox2 = new ActiveCheckBox("Use Convocational SB Modifier", part);
  CheckBox2->setObjectName("CheckBox2");
  right->addWidget(CheckBox2, r++, 1);
  Captioned(right, r++, 0, "Addon File", combo(ComboBox93, "ComboBox93"));
  Label102 = NewLabel(part, "Label102");
  Label102->setWordWrap(true);
  QPalette warn = Label102->palette();
  warn.setColor(QPalette::WindowText, Qt::red);
  Label102->setPalette(warn);
  right->addWidget(Label102, r++, 0, 1, 2);
  right->setRowStretch(r, 1);
  g->setColumnStretch(1, 1);
  right->setColumnStretch(1, 1);

  OnActivated(ComboBox1, &ModifyFieldsSection::ComboBox1Change);
  OnActivated(ComboBox2, &ModifyFieldsSection::ComboBox2Change);
  OnActivated(ComboBox4, &ModifyFieldsSection::ComboBox4Change);
  OnActivated(ComboBox5, &ModifyFieldsSection::ComboBox5Change);
  OnActivated(ComboBox6, &ModifyFieldsSection::ComboBox6Change);
  OnActivated(ComboBox7, &ModifyFieldsSection::ComboBox7Change);
  OnActivated(ComboBox8, &ModifyFieldsSection::ComboBox8Change);
  OnActivated(ComboBox9, &ModifyFieldsSection::ComboBox9Change);
  OnActivated(ComboBox12, &ModifyFieldsSection::ComboBox12Change);
  OnActivated(ComboBox13, &ModifyFieldsSection::ComboBox13Change);
  OnActivated(ComboBox15, &ModifyFieldsSection::ComboBox15Change);
  OnActivated(ComboBox18, &ModifyFieldsSection::ComboBox18Change);
  OnActivated(ComboBox22, &ModifyFieldsSection::ComboBox22Change);
  OnActivated(ComboBox23, &ModifyFieldsSection::ComboBox23Change);
  OnActivated(ComboBox84, &ModifyFieldsSection::ComboBox84Change);
  OnActivated(ComboBox85, &ModifyFieldsSection::ComboBox85Change);
  OnActivated(ComboBox86, &ModifyFieldsSection::ComboBox86Change);
  OnActivated(ComboBox87, &ModifyFieldsSection::ComboBox87Change);
  OnActivated(ComboBox93, &ModifyFieldsSection::ComboBox93Change);
  auto guarded = [this](void (ModifyFieldsSection::*handler)()) {
    return GuardedHandler(this, host_.UI(), handler);
  };
  connect(CheckBox2, &QCheckBox::toggled, this, guarded(&ModifyFieldsSection::CheckBox2Click));
  connect(DateTimePicker1, &QDateEdit::dateChanged, this,
          guarded(&ModifyFieldsSection::DateTimePicker1Change));
  connect(DateTimePicker2, &QDateEdit::dateChanged, this,
          guarded(&ModifyFieldsSection::DateTimePicker2Change));
  connect(Edit3, &QLineEdit::textChanged, this, guarded(&ModifyFieldsSection::Edit3Change));
  connect(Button1, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button1Click));
  connect(Button7, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button7Click));
  connect(Button8, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button8Click));
  connect(Button9, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button9Click));
  connect(Button6, &QPushButton::clicked, this, guarded(&ModifyFieldsSection::Button6Click));
  ListBox44->installEventFilter(this);
  return part;
}

QWidget* ModifyFieldsSection::BuildAppearance(QWidget* page) {
  QGridLayout* g = nullptr;
  QWidget* part = Part(page, Label163, "Label163", "Appearance", g);
  auto combo = [part](ActiveComboBox*& member, const char* name) {
    member = NewCodeCombo(part, name);
    return member;
  };
  Captioned(g, 0, 0, "Height", combo(ComboBox46, "ComboBox46"));
  HeightModLabel = ValueLabel(part, "HeightModLabel");
  g->addWidget(HeightModLabel, 0, 2);
  Captioned(g, 1, 0, "Frame", combo(ComboBox47, "ComboBox47"));
  Captioned(g, 2, 0, "Obesity", combo(ComboBox48, "ComboBox48"));
  WeightModLabel = ValueLabel(part, "WeightModLabel");
  g->addWidget(WeightModLabel, 2, 2);
  ArmourSizeLabel = ValueLabel(part, "ArmourSizeLabel");
  ArmourSizeFactorLabel = ValueLabel(part, "ArmourSizeFactorLabel");
  Captioned(g, 3, 0, "Armour Size", ArmourSizeLabel);
  Captioned(g, 4, 0, "Armour Size Factor", ArmourSizeFactorLabel);
  Captioned(g, 5, 0, "Complexion", combo(ComboBox49, "ComboBox49"));
  Captioned(g, 6, 0, "Hair Colour 1", combo(ComboBox50, "ComboBox50"));
  Captioned(g, 7, 0, "Hair Colour 2", combo(ComboBox51, "ComboBox51"));
  Captioned(g, 8, 0, "Eye Colour", combo(ComboBox52, "ComboBox52"));
  g->setColumnStretch(2, 1);
  OnActivated(ComboBox46, &ModifyFieldsSection::ComboBox46Change);
  OnActivated(ComboBox47, &ModifyFieldsSection::ComboBox47Change);
  OnActivated(ComboBox48, &ModifyFieldsSection::ComboBox48Change);
  return part;
}

QWidget* ModifyFieldsSection::BuildPersonality(QWidget* page) {
  QGridLayout* g = nullptr;
  QWidget* part = Part(page, Label168, "Label168", "Personality", g);
  ComboBox53 = NewCodeCombo(part, "ComboBox53");
  ComboBox54 = NewCodeCombo(part, "ComboBox54");
  Edit4 = NewNumberEdit(part, "Edit4", 5);
  ComboBox53->setMinimumContentsLength(20);
  ComboBox54->setMinimumContentsLength(20);
  Captioned(g, 0, 0, "Morality", ComboBox53);
  Captioned(g, 1, 0, "Deity", ComboBox54);
  Captioned(g, 2, 0, "Piety", Edit4);
  g->setColumnStretch(2, 1);
  connect(ComboBox53, &QComboBox::activated, this,
          [this] { RunGuarded(host_.UI(), [&] { ComboBox53Change(); }); });
  connect(ComboBox54, &QComboBox::activated, this,
          [this] { RunGuarded(host_.UI(), [&] { ComboBox54Change(); }); });
  connect(Edit4, &QLineEdit::textChanged, this,
          [this] { RunGuarded(host_.UI(), [&] { Edit4Change(); }); });
  return part;
}

void ModifyFieldsSection::FillLists() {
  FillCodes(ComboBox86, CodedItems({"1st Ed", "2nd Ed"}, 1));
  FillCodes(ComboBox87, CodedItems({"1st Ed", "2nd Ed"}, 1));
  FillCodes(ComboBox1, NamedItems(RaceName, 1, 8));
  FillCodes(ComboBox2, NamedItems(SexName, 1, 2));
  FillCodes(ComboBox3, CodedItems({"Heterosexual", "Bi-Sexual", "Homosexual"}, 1));
  FillCodes(ComboBox7, NumberItems(1, 30));
  FillCodes(ComboBox8, MonthItems());
  FillCodes(ComboBox4, NamedItems(NationName, 1, 12));
  FillCodes(ComboBox6, NamedItems(CultureName, 1, 7));
  TCodeItems locales;
  for (int n = 0; n <= 2; ++n) locales.push_back({UrbanRuralText(n), n});
  for (QComboBox* c : {ComboBox14, ComboBox17, ComboBox20}) FillCodes(c, locales);
  TCodeItems militia;
  for (int n = 0; n <= 3; ++n) militia.push_back({MilitiaDutyTexts[n], n});
  FillCodes(ComboBox83, militia);
  FillCodes(ComboBox21, NamedItems(BirthStatusName, 1, 14));
  FillCodes(ComboBox22, NamedItems(SiblingRankName, 1, 10));
  FillCodes(ComboBox23, NumberItems(1, 20));
  FillCodes(ComboBox24, NamedItems(EstrangementName, 1, 5));
  FillCodes(ComboBox25, ClanheadItems());
  TCodeItems convocations;
  for (int n = 0; n <= 7; ++n) convocations.push_back({ConvocationName(static_cast<uint8_t>(n)), n});
  for (QComboBox* c : {ComboBox9, ComboBox10, ComboBox11}) FillCodes(c, convocations);
  FillCodes(ComboBox85,
            CodedItems({"None", "* (1)", "** (2)", "*** (3)", "**** (4)", "***** (5)"}, 0));
  FillCodes(ComboBox46, NumberItems(30, 84));
  FillCodes(ComboBox47, NamedItems(FrameName, 1, 5));
  FillCodes(ComboBox48, NumberItems(0, 300));
  FillCodes(ComboBox49, NamedItems(ComplexionName, 1, 4));
  FillCodes(ComboBox50, NamedItems(HairColourName, 1, 6));
  TCodeItems hair2 = NamedItems(HairColourName, 1, 6);
  hair2.insert(hair2.begin(), {"None", 0});
  FillCodes(ComboBox51, hair2);
  FillCodes(ComboBox52, NamedItems(EyeColourName, 1, 7));
  FillCodes(ComboBox53, MoralityItems());
  FillCodes(ComboBox54, DeityItems());
}

void ModifyFieldsSection::ReadCopyAddonFile(const QString& addonFolder) {
  // The rows the character was made with, read only from a plain file of
  // the add-on folder: a name from a file never leads anywhere else.
  const std::string name = ModifyCopy.AddonFile.str();
  const QString path = addonFolder + FromCore(name);
  if (IsBareAddonName(name) && QFileInfo(path).isFile()) {
    ReadAddonFile(CorePath(path));
    Label102->clear();
  } else {
    AddonRows.clear();
    Label102->setText("Addon file \"" + FromCore(name) +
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
  for (int n = 0; n <= 6; ++n) classes.push_back({SocialClassName(n, c.Culture), n});
  struct Row {
    QComboBox* Occupation;
    QComboBox* Class;
    int16_t Code;
    uint8_t ClassCode;
  };
  const Row rows[] = {{ComboBox12, ComboBox13, c.Occupation, c.SocialClass},
                      {ComboBox15, ComboBox16, c.ParentOccupation, c.ParentClass},
                      {ComboBox18, ComboBox19, c.BiologicalParentOccupation, c.BiologicalParentClass}};
  for (const Row& row : rows) {
    FillCodes(row.Occupation, occupations);
    SelectText(row.Occupation, OccupationName(row.Code, c.Culture, c.Birthplace), row.Code);
    const std::optional<int> classCode = CodeOf(row.Class);
    FillCodes(row.Class, classes);
    SelectCode(row.Class, keepClassIndexes && classCode ? *classCode : row.ClassCode);
  }
}

void ModifyFieldsSection::ListSiblings(const TCharacterRecord& c) {
  ListBox44->clear();
  for (int i = 1; i <= std::min<int>(c.FamilySize, 20); ++i)
    ListBox44->addItem(FromCore(SiblingLineText(c.Siblings[i - 1])));
}

void ModifyFieldsSection::ShowSunsign() {
  SunsignModLabel->setText(FromCore(SunsignLabelText(ModifyCopy)));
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
    const QSignalBlocker b1(DateTimePicker1), b2(DateTimePicker2);
    DateTimePicker1->setDate(DateOf(c.Created));
    DateTimePicker2->setDate(DateOf(c.Modified));
  }
  CharacterAgeText();
  {
    const QSignalBlocker block(CheckBox1);
    CheckBox1->setChecked(c.PlayerCharacter == 1);
  }
  if (c.Edition == 1 || c.Edition == 2)
    SelectCode(ComboBox86, c.Edition);
  else
    ComboBox86->setCurrentIndex(-1);
  if (c.SpellEdition == 1 || c.SpellEdition == 2)
    SelectCode(ComboBox87, c.SpellEdition);
  else
    ComboBox87->setCurrentIndex(-1);
  Edit1->setText(FromCore(c.Name.str()));
  Edit2->setText(FromCore(c.PlayerName.str()));
  SelectCode(ComboBox1, c.Race, RaceName(c.Race));
  SelectCode(ComboBox2, c.Sex, SexName(c.Sex));
  SelectCode(ComboBox3, c.Sexuality);
  SelectCode(ComboBox4, c.Nation, NationName(c.Nation));
  ModifyFillBirthplaces();
  SelectText(ComboBox5, BirthplaceName(c.Birthplace), c.Birthplace);
  Edit23->setText(FromCore(c.BirthplaceDetail.str()));
  SelectCode(ComboBox6, c.Culture, CultureName(c.Culture));
  Edit3->setText(QString::number(c.Age));
  SelectCode(ComboBox7, c.BirthDay);
  SelectCode(ComboBox8, c.BirthMonth);
  ShowSunsign();
  for (auto [combo, code] : {std::pair{ComboBox9, c.PrimaryConvocation},
                             std::pair{ComboBox10, c.ParentConvocation},
                             std::pair{ComboBox11, c.BiologicalParentConvocation}})
    SelectCode(combo, code);
  FillOccupationLists(false);
  SelectCode(ComboBox14, c.Locale);
  SelectCode(ComboBox17, c.ParentLocale);
  SelectCode(ComboBox20, c.BiologicalParentLocale);
  SelectCode(ComboBox83, c.MilitiaDuty);
  SelectCode(ComboBox21, c.BirthStatus);
  SelectCode(ComboBox22, c.Offspring);
  SelectCode(ComboBox23, c.FamilySize);
  ListSiblings(c);
  SelectCode(ComboBox24, c.Estrangement);
  SelectCode(ComboBox25, c.Clanhead);
  FillCodes(ComboBox84, LanguageItems());
  SelectCode(ComboBox84, c.PrimaryLanguage);
  SelectCode(ComboBox85, c.ChantryQuality);
  {
    const QSignalBlocker block(CheckBox2);
    CheckBox2->setChecked(c.ConvocationalSB == 1);
  }
  ComboBox93->clear();
  ComboBox93->addItems(ListAddonFiles(addonFolder));
  ComboBox93->setCurrentIndex(ComboBox93->findText(FromCore(c.AddonFile.str())));

  SelectCode(ComboBox46, c.Height);
  SelectCode(ComboBox47, c.Frame);
  SelectCode(ComboBox48, c.Obesity);
  HeightModLabel->setText(FromCore(HeightText(c.Height)));
  WeightModLabel->setText(FromCore(WeightText(c.Weight, c.Obesity)));
  ShowArmourSize();
  SelectCode(ComboBox49, c.Complexion);
  SelectCode(ComboBox50, c.HairColor);
  SelectCode(ComboBox51, c.HairColor2);
  SelectCode(ComboBox52, c.EyeColor);
  SelectCode(ComboBox53, c.Morality);
  SelectCode(ComboBox54, c.Deity);
  Edit4->setText(QString::number(c.Piety));

  for (QComboBox* combo : std::initializer_list<QComboBox*>{ComboBox86, ComboBox87, ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5,
        ComboBox6, ComboBox7, ComboBox8, ComboBox9, ComboBox10, ComboBox11, ComboBox12, ComboBox13,
        ComboBox14, ComboBox15, ComboBox16, ComboBox17, ComboBox18, ComboBox19, ComboBox20,
        ComboBox21, ComboBox22, ComboBox23, ComboBox24, ComboBox25, ComboBox83, ComboBox84,
        ComboBox85, ComboBox93, ComboBox46, ComboBox47, ComboBox48, ComboBox49, ComboBox50,
        ComboBox51, ComboBox52, ComboBox53, ComboBox54})
    MarkShown(combo);
  for (QLineEdit* edit : std::initializer_list<QLineEdit*>{Edit1, Edit2, Edit3, Edit23, Edit4})
    MarkShown(edit);
  CheckBox1->setProperty("shownValue", CheckBox1->isChecked());
  CheckBox2->setProperty("shownValue", CheckBox2->isChecked());
  DateTimePicker1->setProperty("shownValue", DateTimePicker1->date());
}

void ModifyFieldsSection::Apply(TCharacterRecord& n, const TCharacterRecord& shown) const {
  // A field takes its control's value only when the control no longer shows
  // what the tab showed; otherwise it is given back as the tab showed it (a
  // value no list can show, or a code two names share, stays as the record
  // held it), even where a handler wrote the copy meanwhile: a class picked,
  // then moved back by a new occupation with its handler quiet.
  auto set = [&n, &shown](auto member, const QComboBox* combo) {
    using Field = std::remove_reference_t<decltype(n.*member)>;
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
  if (DateTimePicker1->date() != DateTimePicker1->property("shownValue").toDate())
    n.Created = WithDate(shown.Created, DateTimePicker1->date());
  if (CheckBox1->isChecked() != CheckBox1->property("shownValue").toBool())
    n.PlayerCharacter = CheckBox1->isChecked() ? 1 : 0;
  text(n.Name, Edit1, shown.Name);
  text(n.PlayerName, Edit2, shown.PlayerName);
  set(&TCharacterRecord::Race, ComboBox1);
  set(&TCharacterRecord::Sex, ComboBox2);
  set(&TCharacterRecord::Sexuality, ComboBox3);
  set(&TCharacterRecord::Nation, ComboBox4);
  set(&TCharacterRecord::Birthplace, ComboBox5);
  text(n.BirthplaceDetail, Edit23, shown.BirthplaceDetail);
  if (Changed(Edit3)) n.Age = NumberOf(Edit3);
  const bool dateChanged = ChangedCode(ComboBox7) || ChangedCode(ComboBox8);
  set(&TCharacterRecord::BirthDay, ComboBox7);
  set(&TCharacterRecord::BirthMonth, ComboBox8);
  if (dateChanged) SunsignOf(n.BirthDay, n.BirthMonth, n.Sunsign, n.CuspSunsign);
  set(&TCharacterRecord::PrimaryConvocation, ComboBox9);
  set(&TCharacterRecord::ParentConvocation, ComboBox10);
  set(&TCharacterRecord::BiologicalParentConvocation, ComboBox11);
  set(&TCharacterRecord::Occupation, ComboBox12);
  set(&TCharacterRecord::SocialClassRoll, ComboBox13);
  set(&TCharacterRecord::Locale, ComboBox14);
  set(&TCharacterRecord::SocialClass, ComboBox13);
  set(&TCharacterRecord::ParentOccupation, ComboBox15);
  set(&TCharacterRecord::ParentClass, ComboBox16);
  set(&TCharacterRecord::ParentLocale, ComboBox17);
  set(&TCharacterRecord::BiologicalParentOccupation, ComboBox18);
  set(&TCharacterRecord::BiologicalParentClass, ComboBox19);
  set(&TCharacterRecord::BiologicalParentLocale, ComboBox20);
  set(&TCharacterRecord::MilitiaDuty, ComboBox83);
  set(&TCharacterRecord::BirthStatus, ComboBox21);
  set(&TCharacterRecord::Offspring, ComboBox22);
  set(&TCharacterRecord::FamilySize, ComboBox23);
  if (n.Offspring != shown.Offspring ||
      std::memcmp(n.Siblings, shown.Siblings, sizeof n.Siblings) != 0)
    n.EldestLiving = EldestLivingOf(n);
  set(&TCharacterRecord::Estrangement, ComboBox24);
  set(&TCharacterRecord::Clanhead, ComboBox25);
  set(&TCharacterRecord::PrimaryLanguage, ComboBox84);
  if (CheckBox2->isChecked() != CheckBox2->property("shownValue").toBool())
    n.ConvocationalSB = CheckBox2->isChecked() ? 1 : 0;
  if (ComboBox93->currentIndex() >= 0 &&
      ComboBox93->currentText() != FromCore(shown.AddonFile.str()))
    n.AddonFile.set(ToCore(ComboBox93->currentText()));
  set(&TCharacterRecord::Height, ComboBox46);
  set(&TCharacterRecord::Frame, ComboBox47);
  set(&TCharacterRecord::Complexion, ComboBox49);
  set(&TCharacterRecord::HairColor, ComboBox50);
  set(&TCharacterRecord::HairColor2, ComboBox51);
  set(&TCharacterRecord::EyeColor, ComboBox52);
  set(&TCharacterRecord::Morality, ComboBox53);
  set(&TCharacterRecord::Deity, ComboBox54);
  if (Changed(Edit4)) n.Piety = checked_narrow<uint16_t>(NumberOf(Edit4), "Piety");
  if (n.Weight != shown.Weight || n.Obesity != shown.Obesity)
    n.ArmourSizeFactor = ArmourSizeOf(n);
}
