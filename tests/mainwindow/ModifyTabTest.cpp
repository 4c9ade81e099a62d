// The Modify tab in the window: showing and applying the working copy, the
// values no list holds, a failed apply, the leave question, the field
// handlers and their dependent lists, the attribute section and the skill,
// spell and incantation editors.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStringListModel>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "ModalBoxes.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "mainwindow/modify/ModifyEditors.h"
#include "mainwindow/modify/ModifyPage.h"
#include "mainwindow/modify/ModifyRules.h"
#include "rules/Convocations.h"
#include "rules/Incantations.h"
#include "mainwindow/modify/ModifyTexts.h"
#include "mainwindow/modify/ModifyWidgets.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/printing/PrintLogPage.h"
#include "mainwindow/search/SearchPage.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/DateTime.h"
#include "model/Random.h"
#include "platform/HeldKey.h"
#include "platform/PageControl.h"
#include "platform/UpDown.h"
#include "rules/BodyTables.h"
#include "rules/CombatValues.h"
#include "rules/Languages.h"
#include "rules/OriginTables.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

namespace {
constexpr std::size_t kModifiedOffset = offsetof(TCharacterRecord, Modified);

// Byte-equal records, the Modified stamp aside.
::testing::AssertionResult SameBesidesModified(const TCharacterRecord& a,
                                               const TCharacterRecord& b) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t i = 0; i < sizeof(TCharacterRecord); ++i) {
    if (i >= kModifiedOffset && i < kModifiedOffset + sizeof(double)) continue;
    if (x[i] != y[i])
      return ::testing::AssertionFailure() << "records differ at byte " << i << ": "
                                           << int(x[i]) << " / " << int(y[i]);
  }
  return ::testing::AssertionSuccess();
}

struct ModifyTab : ::testing::Test {
  SavedGlobals saved;
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  ModifyPage* page = nullptr;

  void SetUp() override {
    LockRecord = TCharacterRecord{};
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    page = w->FindPage<ModifyPage>();
    w->GenerateClick();
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }

  QWidget* Tab(const char* name) { return Child(w.get(), name); }
  void ShowModify() {
    if (w->Pages()->currentWidget() == Tab("ModifyTab"))
      w->Pages()->setCurrentWidget(Tab("CharacterTab"));
    w->Pages()->setCurrentWidget(Tab("ModifyTab"));
  }
  // The tab's own controls: other forms reuse some of their names.
  QComboBox* Combo(const char* name) { return Child<QComboBox>(Tab("ModifyTab"), name); }
  QLineEdit* Edit(const char* name) { return Child<QLineEdit>(Tab("ModifyTab"), name); }
  QLabel* Label(const char* name) { return Child<QLabel>(Tab("ModifyTab"), name); }
  // A user's choice in a drop-down list.
  void Pick(const char* name, int index) {
    QComboBox* c = Combo(name);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, c->count()) << name;
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  void PickCode(const char* name, int code) { Pick(name, Combo(name)->findData(code)); }
  void PickText(const char* name, const QString& text) { Pick(name, Combo(name)->findText(text)); }
  // Selects the editor line of a number.
  void SelectLine(const char* list, int number) {
    auto* view = Child<QListView>(w.get(), list);
    auto* model = static_cast<QStringListModel*>(view->model());
    const QStringList lines = model->stringList();
    for (int row = 0; row < lines.size(); ++row)
      if (lines[row].section('\t', 0, 0).toInt() == number) {
        view->setCurrentIndex(model->index(row));
        return;
      }
    FAIL() << "no line for " << number;
  }
  QString LineOf(const char* list, int number) {
    auto* model = static_cast<QStringListModel*>(Child<QListView>(w.get(), list)->model());
    for (const QString& line : model->stringList())
      if (line.section('\t', 0, 0).toInt() == number) return line;
    return {};
  }
};
}  // namespace

TEST_F(ModifyTab, ShowThenApplyWithoutEditsGivesTheSameCharacterBack) {
  // Characters of every edition, spell edition, skill-base option and kind.
  RandomState = 20261214;
  const char* editions[3] = {"Edition1Radio", "Edition2Radio", "Edition3Radio"};
  for (int i = 0; i < 1000; ++i) {
    Child<QRadioButton>(w.get(), editions[i % 3])->setChecked(true);
    Child<QRadioButton>(w.get(), (i / 3) % 2 ? "SpellEdition2Radio" : "SpellEdition1Radio")
        ->setChecked(true);
    Child<QCheckBox>(w.get(), "SpellConvocationSB")->setChecked((i / 6) % 2 == 1);
    Child<QRadioButton>(w.get(), (i / 12) % 2 ? "NPCRadio" : "PCRadio")->setChecked(true);
    w->GenerateClick();
    const TCharacterRecord before = CurrentCharacter;
    const uint32_t random = RandomState;
    ShowModify();
    EXPECT_EQ(RandomState, random) << "showing draws no dice";
    ASSERT_TRUE(SameBesidesModified(ModifyCopy, before)) << "character " << i;
    page->Button3Click();
    ASSERT_TRUE(SameBesidesModified(CurrentCharacter, before)) << "character " << i;
    ASSERT_EQ(w->Pages()->currentWidget(), Tab("CharacterTab"));
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ModifyTab, ValuesNoListHoldsAreShownAndKept) {
  TCharacterRecord& c = CurrentCharacter;
  c.Height = 28;
  c.Sex = 3;
  c.Race = 9;
  c.Birthplace = 0;
  c.Occupation = 240;  // in no culture's list
  c.Edition = 3;
  c.Attributes[0].Roll = 20;
  c.Attributes[0].Modifier = -12;
  c.Clanhead = 200;
  c.PrimaryLanguage = 135;
  c.Obesity = 400;
  c.Offspring = 0;
  c.FamilySize = 0;
  c.AddonFile.set("Gone.add");
  const TCharacterRecord before = c;
  ShowModify();
  EXPECT_EQ(Combo("ComboBox46")->currentText(), "28");
  EXPECT_EQ(Combo("ComboBox2")->currentText(), "Neutral");
  EXPECT_EQ(Combo("ComboBox1")->currentText().toStdString(), RaceName(9));
  EXPECT_EQ(Combo("ComboBox86")->currentIndex(), -1);
  EXPECT_EQ(Combo("ComboBox56")->currentText(), "-12");
  EXPECT_EQ(Combo("ComboBox55")->currentText(), "20");
  EXPECT_EQ(Combo("ComboBox93")->currentIndex(), -1);
  EXPECT_TRUE(Label("Label102")->text().startsWith("Addon file \"Gone.add\" is missing"));
  page->Button3Click();
  EXPECT_TRUE(SameBesidesModified(CurrentCharacter, before));
  EXPECT_TRUE(ui.messages.empty());
  // Another height from the list replaces it; the list keeps the old one
  // to choose again until the next showing.
  ShowModify();
  PickText("ComboBox46", "60");
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Height, 60);
  EXPECT_EQ(CurrentCharacter.Weight, WeightOf(60, CurrentCharacter.Frame));
}

TEST_F(ModifyTab, DamagedRecordsShowAndComeBackUnchanged) {
  // Records as a crafted file may hold them: random bytes in every field,
  // dates that are no numbers. Showing never stops; applying keeps them.
  const TCharacterRecord generated = CurrentCharacter;
  uint32_t seed = 77;
  for (int round = 0; round < 40; ++round) {
    TCharacterRecord c = generated;
    auto* bytes = reinterpret_cast<unsigned char*>(&c);
    for (std::size_t i = 0; i < 400; ++i) {  // the fields before the skills
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 == 0) bytes[i] = static_cast<unsigned char>(seed >> 24);
    }
    c.Created = round % 2 ? std::numeric_limits<double>::quiet_NaN() : 1e300;
    c.ClampStrings();
    c.AddonFile.set("Addon.add");
    CurrentCharacter = c;
    ShowModify();
    page->Button3Click();
    ASSERT_TRUE(SameBesidesModified(CurrentCharacter, c)) << "round " << round;
  }
  for (const auto& [kind, text] : ui.messages) ADD_FAILURE() << text.toStdString();
}

TEST_F(ModifyTab, ApplyWritesTheChangedControlsByTheirTies) {
  struct Case {
    const char* Combo;
    int Index;
    std::function<int(const TCharacterRecord&)> Field;
    int Expected;
  };
  const Case cases[] = {
      {"ComboBox3", 2, [](const TCharacterRecord& c) { return c.Sexuality; }, 3},
      {"ComboBox21", 3, [](const TCharacterRecord& c) { return c.BirthStatus; }, 4},
      {"ComboBox24", 0, [](const TCharacterRecord& c) { return c.Estrangement; }, 1},
      {"ComboBox25", 140, [](const TCharacterRecord& c) { return c.Clanhead; }, 140},
      {"ComboBox53", 0, [](const TCharacterRecord& c) { return c.Morality; }, 3},
      {"ComboBox54", 29, [](const TCharacterRecord& c) { return c.Deity; }, 30},
      {"ComboBox84", 11, [](const TCharacterRecord& c) { return c.PrimaryLanguage; }, 112},
      {"ComboBox83", 3, [](const TCharacterRecord& c) { return c.MilitiaDuty; }, 3},
      {"ComboBox13", 6, [](const TCharacterRecord& c) { return c.SocialClass; }, 6},
      {"ComboBox13", 5, [](const TCharacterRecord& c) { return c.SocialClassRoll; }, 5},
      {"ComboBox51", 0, [](const TCharacterRecord& c) { return c.HairColor2; }, 0},
      {"ComboBox52", 6, [](const TCharacterRecord& c) { return c.EyeColor; }, 7},
      {"ComboBox47", 4, [](const TCharacterRecord& c) { return c.Frame; }, 5},
      {"ComboBox48", 30, [](const TCharacterRecord& c) { return c.Obesity; }, 30},
      {"ComboBox9", 7, [](const TCharacterRecord& c) { return c.PrimaryConvocation; }, 7},
      {"ComboBox11", 0, [](const TCharacterRecord& c) { return c.BiologicalParentConvocation; }, 0},
      {"ComboBox22", 0, [](const TCharacterRecord& c) { return c.EldestLiving; }, 1},
      {"ComboBox23", 19, [](const TCharacterRecord& c) { return c.FamilySize; }, 20},
  };
  for (const Case& k : cases) {
    w->GenerateClick();
    ShowModify();
    Pick(k.Combo, k.Index);
    page->Button3Click();
    EXPECT_EQ(k.Field(CurrentCharacter), k.Expected) << k.Combo << " " << k.Index;
  }
  // Any rank but the first with a living elder is not the eldest living.
  w->GenerateClick();
  ShowModify();
  PickCode("ComboBox23", 5);
  PickCode("ComboBox22", 3);
  ModifyCopy.Siblings[0].Alive = 1;
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Offspring, 3);
  EXPECT_EQ(CurrentCharacter.EldestLiving, 0);

  // A new random name reaches the copy and the edit; typing the old name
  // back keeps the old name.
  ShowModify();
  const std::string oldName = ModifyCopy.Name.str();
  Child<QPushButton>(w.get(), "Button6")->click();
  EXPECT_EQ(Edit("Edit1")->text().toStdString(), ModifyCopy.Name.str());
  EXPECT_FALSE(ModifyCopy.Name.empty());
  Edit("Edit1")->setText(QString::fromLatin1(oldName.c_str()));
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Name.str(), oldName);

  // Texts, numbers and dates; Modified is the moment of applying.
  ShowModify();
  Edit("Edit1")->setText("Aramis of the Long Name That Goes On");
  Edit("Edit3")->setText("42");
  Edit("Edit4")->setText("70000");
  EXPECT_EQ(Edit("Edit4")->text(), "65535");
  Child<QDateEdit>(w.get(), "DateTimePicker1")->setDate(QDate(2020, 3, 4));
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Name.str(), "Aramis of the Long Name That G");
  EXPECT_EQ(CurrentCharacter.Age, 42);
  EXPECT_EQ(CurrentCharacter.Piety, 65535);
  const TDateParts created = DecodeDateTime(CurrentCharacter.Created);
  EXPECT_EQ(created.Year * 10000 + created.Month * 100 + created.Day, 20200304);
  const TDateParts modified = DecodeDateTime(CurrentCharacter.Modified);
  EXPECT_EQ(modified.Year * 10000 + modified.Month * 100 + modified.Day, 20261214);
  EXPECT_EQ(modified.Hour, 12);
}

TEST_F(ModifyTab, AFailedApplyLeavesTheCharacterExactlyAsItWas) {
  const TCharacterRecord before = CurrentCharacter;
  ShowModify();
  Edit("Edit2")->setText("Someone Else");
  // A height the byte cannot hold makes the apply fail half-way.
  Combo("ComboBox46")->addItem("999", 999);
  Pick("ComboBox46", Combo("ComboBox46")->count() - 1);
  ui.messages.clear();
  page->Button3Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
  EXPECT_EQ(Child<QLineEdit>(Tab("CharacterTab"), "PlayerNameEdit")->text().toStdString(),
            before.PlayerName.str());
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
}

// Letters pasted into Age and Mobility by Ctrl+V never reach the record
// as a number: the edits refuse them, and Apply keeps both values. An age
// below 0 from a file is shown as it is and refuses letters as well.
TEST_F(ModifyTab, PastedLettersNeverBecomeANumberOnApply) {
  const TCharacterRecord before = CurrentCharacter;
  ASSERT_NE(before.Age, 0);
  ASSERT_NE(before.Mobility, 0);
  ShowModify();
  QGuiApplication::clipboard()->setText("Edgi");
  for (const char* name : {"Edit3", "Edit9"}) {
    QLineEdit* edit = Edit(name);
    const QString shown = edit->text();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), shown) << name;
  }
  Child<QPushButton>(w.get(), "Button3")->click();
  EXPECT_EQ(CurrentCharacter.Age, before.Age);
  EXPECT_EQ(CurrentCharacter.Mobility, before.Mobility);
  EXPECT_TRUE(ui.messages.empty());

  CurrentCharacter.Age = -5;
  ShowModify();
  QLineEdit* age = Edit("Edit3");
  EXPECT_EQ(age->text(), "-5");
  QTest::mouseClick(age, Qt::LeftButton);
  QTest::keyClick(age, Qt::Key_End);
  QTest::keyClick(age, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(age->text(), "-5");
  Edit("Edit1")->setText("Someone Else");
  Child<QPushButton>(w.get(), "Button3")->click();
  EXPECT_EQ(CurrentCharacter.Age, -5);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Someone Else");
  EXPECT_TRUE(ui.messages.empty());
}

// Apply Changes takes a number edit's text only as a whole number; any
// other text stops it with an error naming the field.
TEST(ModifyNumbers, ApplyTakesOnlyWholeNumbers) {
  const std::pair<QString, std::optional<int>> cases[] = {
      {"42", 42},
      {"0", 0},
      {"-5", -5},
      {"", std::nullopt},
      {"Edgi", std::nullopt},
      {"4a", std::nullopt},
      {"4 2", std::nullopt},
      {" 42", std::nullopt},
      {"-", std::nullopt},
      {"+4", std::nullopt},
      {"99999999999", std::nullopt},
  };
  QLineEdit edit;
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text.toStdString());
    edit.setText(text);
    if (number) {
      EXPECT_EQ(AppliedNumber(&edit, "Age"), *number);
      continue;
    }
    try {
      AppliedNumber(&edit, "Age");
      ADD_FAILURE() << "taken as a number";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Age: \"", 0), 0u) << e.what();
    }
  }
}

TEST_F(ModifyTab, LeavingAsksWhetherToApply) {
  enum { Yes = 0, No = 1, Escape = -1 };
  const TCharacterRecord before = CurrentCharacter;
  ShowModify();
  Edit("Edit1")->setText("Changed");
  ui.choice = No;
  w->Pages()->RequestIndex(w->Pages()->indexOf(Tab("SkillsTab")));
  ASSERT_EQ(ui.choices.size(), 1);
  EXPECT_EQ(ui.choices[0], "You may have done changes, do you want to apply these?");
  EXPECT_EQ(ui.choiceButtons, QStringList({"&Yes", "&No"}));
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("SkillsTab"));
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
  // The next showing takes a fresh copy.
  ShowModify();
  EXPECT_EQ(Edit("Edit1")->text().toStdString(), before.Name.str());

  // Escape (or closing the box) stays on the tab with the edits.
  Edit("Edit1")->setText("Changed");
  ui.choice = Escape;
  w->Pages()->RequestIndex(w->Pages()->indexOf(Tab("SkillsTab")));
  EXPECT_EQ(ui.choices.size(), 2);
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
  EXPECT_EQ(Edit("Edit1")->text(), "Changed");
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);

  ui.choice = Yes;
  w->Pages()->RequestIndex(w->Pages()->indexOf(Tab("SkillsTab")));
  EXPECT_EQ(ui.choices.size(), 3);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Changed");
  // The user goes on to the tab clicked, which shows the applied character.
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("SkillsTab"));
  EXPECT_EQ(Child<QLineEdit>(Tab("CharacterTab"), "PlayerNameEdit")->text().toStdString(),
            CurrentCharacter.PlayerName.str());
  // Changing pages from code asks nothing.
  w->Pages()->setCurrentWidget(Tab("ModifyTab"));
  w->Pages()->setCurrentWidget(Tab("SkillsTab"));
  EXPECT_EQ(ui.choices.size(), 3);
  EXPECT_TRUE(ui.questions.isEmpty());
}

// The leave question in the real box, reached by a click on a tab and by
// Ctrl+Tab: Escape and closing the box keep the tab, its edits and the
// character; No then leaves without the edits.
TEST_F(ModifyTab, EscapeOrClosingTheLeaveQuestionStaysWithTheEdits) {
  QtUserInterface boxes(w.get());
  ui.choiceBoxes = &boxes;
  const TCharacterRecord before = CurrentCharacter;
  MultiRowTabBar* bar = w->Pages()->tabBar();
  const int skills = w->Pages()->indexOf(Tab("SkillsTab"));
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"tab click",
       [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->TabRect(skills).center()); }},
      {"Ctrl+Tab",
       [&] { QTest::keyClick(w->focusWidget(), Qt::Key_Tab, Qt::ControlModifier); }},
  };
  const std::pair<const char*, std::function<void(QMessageBox*)>> answers[] = {
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
      {"closing", [](QMessageBox* box) { box->close(); }},
  };
  auto typeAName = [&] {
    // The window is active again after the box.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ShowModify();
    QLineEdit* name = Edit("Edit1");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, "Changed");
    ASSERT_EQ(name->text(), "Changed");
  };
  for (const auto& [way, leave] : ways) {
    for (const auto& [answer, answerBox] : answers) {
      SCOPED_TRACE(std::string(way) + ", " + answer);
      typeAName();
      ui.choices.clear();
      QString asked;
      WhenTheBoxIsUp([&, answerBox = answerBox](QMessageBox* box) {
        asked = box->text();
        answerBox(box);
      });
      leave();
      EXPECT_EQ(asked, "You may have done changes, do you want to apply these?");
      EXPECT_EQ(ui.choices.size(), 1);
      EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
      EXPECT_EQ(Edit("Edit1")->text(), "Changed");
      EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
    }
    // No leaves, and the edits are dropped.
    typeAName();
    WhenTheBoxIsUp([](QMessageBox* box) { ButtonOf(box, "&No")->click(); });
    leave();
    EXPECT_NE(w->Pages()->currentWidget(), Tab("ModifyTab")) << way;
    EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0) << way;
  }
}

// An arrow held on the tabs: the question on leaving the Modify tab, asked
// at the arrow's press (edits made on the tab) or at one of its repeats (the
// arrow came to the tab), keeps the focus on Yes, its default, through the
// repeats, marked or not; Return pressed anew then applies the edits and
// goes on. One question for one hold.
TEST_F(ModifyTab, AnArrowHeldOnTheTabsLeavesTheQuestionAtItsDefault) {
  QtUserInterface boxes(w.get());
  ui.choiceBoxes = &boxes;
  PageControl* pages = w->Pages();
  const int modify = pages->indexOf(Tab("ModifyTab"));
  // The visible tab beside the Modify tab, the way given.
  const auto beside = [&](int step) {
    int i = modify + step;
    while (i >= 0 && i < pages->count() && !pages->isTabVisible(i)) i += step;
    return i;
  };
  struct Case {
    const char* what;
    Qt::Key key;
    bool edits;  // held from the Modify tab with edits, else from the tab before it
  };
  const Case cases[] = {
      {"Right from the tab with edits", Qt::Key_Right, true},
      {"Left from the tab with edits", Qt::Key_Left, true},
      {"Right coming to the tab", Qt::Key_Right, false},
      {"Left coming to the tab", Qt::Key_Left, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int step = c.key == Qt::Key_Right ? 1 : -1;
    ASSERT_TRUE(pages->isTabVisible(beside(step)) && pages->isTabVisible(beside(-step)));
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    if (c.edits) {
      ShowModify();
      Edit("Edit1")->setText("Changed");
    } else {
      pages->setCurrentIndex(beside(-step));
    }
    const TCharacterRecord before = CurrentCharacter;
    pages->tabBar()->setFocus(Qt::TabFocusReason);
    ui.choices.clear();
    TKeyHold arrow(c.key);
    QString focused = "none";
    WhenTheBoxIsUp([&](QMessageBox* box) {
      if (!TKeyHold::QuestionTakesTheKeys(box)) return;
      // An odd number: two buttons, a focus stepped back and forth.
      arrow.Repeats(5);
      arrow.Release();
      if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
        focused = button->text();
      TKeyHold answer(Qt::Key_Return);
      answer.Press();
      answer.Release();
    });
    arrow.Press();
    if (!c.edits) arrow.Repeat(false);
    EXPECT_EQ(focused, "&Yes");
    EXPECT_EQ(ui.choices.size(), 1);
    EXPECT_EQ(pages->currentIndex(), beside(step));
    if (c.edits)
      EXPECT_EQ(CurrentCharacter.Name.str(), "Changed");
    else
      EXPECT_TRUE(SameBesidesModified(CurrentCharacter, before));
    CurrentCharacter.Name = before.Name;
  }
}

TEST_F(ModifyTab, AnApplyThatFailsOnLeavingKeepsTheTabAndItsEdits) {
  const TCharacterRecord before = CurrentCharacter;
  ShowModify();
  Edit("Edit1")->setText("Changed");
  Combo("ComboBox46")->addItem("999", 999);
  Pick("ComboBox46", Combo("ComboBox46")->count() - 1);
  ui.choice = 0;  // Yes
  ui.messages.clear();
  w->Pages()->RequestIndex(w->Pages()->indexOf(Tab("SkillsTab")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
  EXPECT_EQ(Edit("Edit1")->text(), "Changed");
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
  // Edits that cannot be applied are edits all the same: Generate asks, and
  // staying keeps them.
  ui.choices.clear();
  ui.choice = -1;
  w->GenerateClick();
  EXPECT_EQ(ui.choices.size(), 1);
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
  // Save after an apply that failed does not run.
  ui.choice = 0;
  ui.messages.clear();
  ui.saveFile = folder.file("never.vesk");
  w->SaveButtonClick();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(QFile::exists(ui.saveFile));
  EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
  EXPECT_EQ(Edit("Edit1")->text(), "Changed");
}

// Every operation that puts another character in place of the current one
// asks first, on the Modify tab with edits not applied, that those edits
// will be lost: Go On loses them, Stay, Escape and closing the box keep the
// tab, its edits and the character. Load asks before its file dialog.
TEST_F(ModifyTab, ReplacingTheCharacterWithEditsNotAppliedAsksToGoOnOrStay) {
  TCharacterRecord saved = CurrentCharacter;
  saved.Name.set("Saved");
  const QString file = folder.file("saved.vesk");
  SaveCharacterFile(file.toStdString(), saved);
  auto* search = w->FindPage<SearchPage>();
  auto* printLog = w->FindPage<PrintLogPage>();
  auto* results = Child<QListWidget>(search, "ListBox8");
  auto* printList = Child<QListWidget>(printLog, "PrintList");
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"Generate", [&] { w->GenerateClick(); }},
      {"Load",
       [&] {
         ui.openFile = file;
         w->LoadCharacterDialog();
       }},
      {"drop", [&] { w->FileIsDropped({file}); }},
      {"search result",
       [&] {
         w->State().SearchResults = QStringList{file};
         results->clear();
         results->addItem("saved");
         results->item(0)->setSelected(true);
         search->ListBox8DblClick();
       }},
      {"print-log entry",
       [&] {
         w->State().PrintLog.Clear();
         w->State().PrintLog.Add(file.toStdString());
         printLog->ShowLog();
         printList->item(0)->setSelected(true);
         printLog->PrintListDblClick();
       }},
  };
  enum { GoOn = 0, Stay = 1, Escape = -1 };
  for (const auto& [name, operation] : operations) {
    for (const int answer : {GoOn, Stay, Escape}) {
      SCOPED_TRACE(std::string(name) + " answered " + std::to_string(answer));
      w->GenerateClick();
      ShowModify();
      Edit("Edit1")->setText("Changed");
      const TCharacterRecord before = CurrentCharacter;
      ui.questions.clear();
      ui.choices.clear();
      ui.messages.clear();
      ui.openDialogs = 0;
      ui.choice = answer;
      operation();
      ASSERT_EQ(ui.choices.size(), 1);
      EXPECT_EQ(ui.choices[0],
                "The changes on the Modify tab are not applied.\nThey will be lost if you go on.");
      EXPECT_EQ(ui.choiceButtons, QStringList({"Go On", "Stay"}));
      EXPECT_TRUE(ui.questions.isEmpty());
      EXPECT_TRUE(ui.messages.empty());
      if (answer == GoOn) {
        EXPECT_NE(CurrentCharacter.Name.str(), "Changed");
        if (std::string(name) != "Generate") {
          EXPECT_EQ(CurrentCharacter.Name.str(), "Saved");
        }
        EXPECT_EQ(w->Pages()->currentWidget(), Tab("CharacterTab"));
        EXPECT_EQ(ui.openDialogs, std::string(name) == "Load" ? 1 : 0);
      } else {
        EXPECT_EQ(std::memcmp(&CurrentCharacter, &before, sizeof before), 0);
        EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
        EXPECT_EQ(Edit("Edit1")->text(), "Changed");
        EXPECT_EQ(ui.openDialogs, 0);  // asked before the file dialog
        // The edits are still there to apply.
        page->Button3Click();
        EXPECT_EQ(CurrentCharacter.Name.str(), "Changed");
      }
    }
  }
  // Without edits, and off the tab, nothing is asked.
  ui.choices.clear();
  ShowModify();
  w->GenerateClick();
  EXPECT_EQ(w->Pages()->currentWidget(), Tab("CharacterTab"));
  ShowModify();
  w->FileIsDropped({file});
  w->GenerateClick();
  w->FileIsDropped({file});
  EXPECT_TRUE(ui.choices.isEmpty());
  EXPECT_TRUE(ui.questions.isEmpty());
}

// Saving, exporting and printing use the character: with edits not applied
// the user may apply them first, go on with the character as it is, or stay
// (Escape and closing the box stay too).
TEST_F(ModifyTab, UsingTheCharacterWithEditsNotAppliedOffersToApplyThemFirst) {
  QString printed;
  ui.printSink = [&]() -> std::unique_ptr<TPageSink> {
    printed = QString::fromStdString(CurrentCharacter.Name.str());
    return nullptr;
  };
  struct TOperation {
    const char* Name;
    QString File;    // what the save dialog chooses ("" for Print)
    QString Filter;  // the file type chosen in it
  };
  const std::vector<TOperation> operations = {
      {"Save", folder.file("out.vesk"), "Character Files (*.vesk)"},
      {"XML export", folder.file("out.xml"), "XML Files (*.xml)"},
      {"text export", folder.file("out.txt"), "Text Files (*.txt)"},
      {"Print", {}, {}},
  };
  // The name as it reached the file or the printer; "" when nothing did.
  auto used = [&](const TOperation& op) -> QString {
    if (op.File.isEmpty()) return printed;
    QFile f(op.File);
    if (!f.open(QIODevice::ReadOnly)) return {};
    if (op.File.endsWith(".vesk")) {
      TCharacterRecord c{};
      LoadCharacterFile(op.File.toStdString(), c, false);
      return QString::fromStdString(c.Name.str());
    }
    const QByteArray text = f.readAll();
    for (const char* name : {"Changed", "Original"})
      if (text.contains(name)) return name;
    return "?";
  };
  enum { ApplyFirst = 0, Without = 1, Stay = 2, Escape = -1 };
  for (const TOperation& op : operations) {
    for (const int answer : {ApplyFirst, Without, Stay, Escape}) {
      SCOPED_TRACE(std::string(op.Name) + " answered " + std::to_string(answer));
      CurrentCharacter.Name.set("Original");
      w->RefreshCharacterDisplay();
      ShowModify();
      Edit("Edit1")->setText("Changed");
      QFile::remove(op.File);
      printed.clear();
      ui.choices.clear();
      ui.questions.clear();
      ui.choice = answer;
      ui.saveFile = op.File;
      ui.saveFilter = op.Filter;
      if (op.File.isEmpty())
        w->PrintButtonClick();
      else
        w->SaveButtonClick();
      ASSERT_EQ(ui.choices.size(), 1);
      EXPECT_EQ(ui.choices[0], "The changes on the Modify tab are not applied.\nApply them first?");
      EXPECT_EQ(ui.choiceButtons, QStringList({"Apply Changes", "Go On Without", "Stay"}));
      EXPECT_EQ(w->Pages()->currentWidget(), Tab("ModifyTab"));
      switch (answer) {
        case ApplyFirst:
          EXPECT_EQ(used(op), "Changed");
          EXPECT_EQ(CurrentCharacter.Name.str(), "Changed");
          break;
        case Without:
          EXPECT_EQ(used(op), "Original");
          EXPECT_EQ(CurrentCharacter.Name.str(), "Original");
          EXPECT_EQ(Edit("Edit1")->text(), "Changed");
          break;
        default:
          EXPECT_EQ(used(op), "");
          EXPECT_EQ(CurrentCharacter.Name.str(), "Original");
          EXPECT_EQ(Edit("Edit1")->text(), "Changed");
      }
    }
  }
  // Once applied, nothing is left to ask about.
  ShowModify();
  Edit("Edit1")->setText("Changed");
  ui.choices.clear();
  ui.choice = ApplyFirst;
  ui.saveFile = folder.file("again.vesk");
  ui.saveFilter = "Character Files (*.vesk)";
  w->SaveButtonClick();
  w->PrintButtonClick();
  w->SaveButtonClick();
  EXPECT_EQ(ui.choices.size(), 1);
  EXPECT_EQ(CurrentCharacter.Name.str(), "Changed");
}

TEST_F(ModifyTab, AddonFileOfTheCharacterIsReadOnlyFromTheAddonFolder) {
  QFile other(folder.file("AddOn/Other.add"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("1|12|3|Juggling|{DEX}||||Keeps balls in the air\r\n");
  other.close();
  CurrentCharacter.AddonFile.set("../Names.dat");
  ShowModify();
  EXPECT_TRUE(AddonRows.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(Label("Label102")->text().contains("is missing"));
  EXPECT_TRUE(LineOf("ListBox49", 12).isEmpty());
  // Choosing a file of the folder reads it and rebuilds the editors.
  PickText("ComboBox93", "Other.add");
  EXPECT_EQ(ModifyCopy.AddonFile.str(), "Other.add");
  EXPECT_TRUE(Label("Label102")->text().isEmpty());
  EXPECT_TRUE(LineOf("ListBox49", 12).startsWith("12\tJuggling\t"));
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.AddonFile.str(), "Other.add");
}

TEST_F(ModifyTab, BirthCultureAndOccupationHandlersKeepTheirListsInStep) {
  // A birthplace of nation 3, which nation 9 does not list, whatever the
  // generated character was born in.
  CurrentCharacter.Nation = 3;
  CurrentCharacter.Birthplace = 30;
  ShowModify();
  // Nation 3 lists birthplaces 23..52; a birthplace it lacks gives way to
  // its first, which Apply stores.
  PickCode("ComboBox4", 3);
  EXPECT_EQ(Combo("ComboBox5")->count(), 30);
  if (ModifyCopy.Birthplace < 23 || ModifyCopy.Birthplace > 52) {
    EXPECT_EQ(Combo("ComboBox5")->currentIndex(), 0);
  }
  PickCode("ComboBox4", 9);
  EXPECT_EQ(Combo("ComboBox5")->count(), 5);
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Nation, 9);
  EXPECT_EQ(CurrentCharacter.Birthplace, 195);

  // The culture keeps the class index; the class names follow the culture.
  // Shown with the priest's own class too: the class picked, then moved back
  // to the shown one by the occupation, is the one stored.
  for (const uint8_t shownClass : {2, 5}) {
    CurrentCharacter.Occupation = 1;
    CurrentCharacter.SocialClass = CurrentCharacter.SocialClassRoll = shownClass;
    ShowModify();
    PickCode("ComboBox6", 3);
    PickCode("ComboBox13", 1);
    EXPECT_EQ(Combo("ComboBox13")->currentText(), "Serf");
    PickCode("ComboBox6", 2);
    EXPECT_EQ(Combo("ComboBox13")->currentIndex(), 1);
    EXPECT_EQ(Combo("ComboBox13")->currentText(), "Thrall");
    // An occupation moves its class list; SocialClass waits for Apply.
    const uint8_t socialClass = ModifyCopy.SocialClass;
    int priest = -1;
    for (int i = 0; i < Combo("ComboBox12")->count(); ++i)
      if (Combo("ComboBox12")->itemData(i).toInt() == 76) priest = i;
    ASSERT_GE(priest, 0);
    Pick("ComboBox12", priest);
    EXPECT_EQ(ModifyCopy.Occupation, 76);
    EXPECT_EQ(Combo("ComboBox13")->currentIndex(), 5);
    EXPECT_EQ(ModifyCopy.SocialClass, socialClass);
    page->Button3Click();
    EXPECT_EQ(CurrentCharacter.Occupation, 76);
    EXPECT_EQ(CurrentCharacter.SocialClass, 5) << int{shownClass};
    EXPECT_EQ(CurrentCharacter.SocialClassRoll, 5) << int{shownClass};
    EXPECT_EQ(CurrentCharacter.Culture, 2);
  }

  // A new birth month moves the sunsign and recomputes the skills.
  ShowModify();
  const QString sunsign = Label("SunsignModLabel")->text();
  PickCode("ComboBox8", ModifyCopy.BirthMonth % 12 + 1);
  EXPECT_NE(Label("SunsignModLabel")->text(), sunsign);
  uint8_t s = 0, cusp = 0;
  SunsignOf(ModifyCopy.BirthDay, ModifyCopy.BirthMonth, s, cusp);
  EXPECT_EQ(ModifyCopy.Sunsign, s);
  for (int n = 1; n <= kSkillCount; ++n)
    if (ModifyCopy.Skill(n).SkillBase != 0) {
      EXPECT_EQ(ModifyCopy.Skill(n).SkillBase, ComputeSkillBase(n, ModifyCopy)) << n;
    }

  // A new primary language opens every known language anew.
  PickCode("ComboBox84", ModifyCopy.PrimaryLanguage == 101 ? 102 : 101);
  for (int n = 101; n <= 350; ++n)
    if (ModifyCopy.Skill(n).SkillBase != 0) {
      EXPECT_EQ(ModifyCopy.Skill(n).OpeningMultiplier, LanguageOpeningValue(ModifyCopy, n)) << n;
    }
}

TEST_F(ModifyTab, SiblingButtonsNeedASelectedLineAndTheRankStaysInTheFamily) {
  ShowModify();
  PickCode("ComboBox23", 4);
  PickCode("ComboBox22", 2);
  auto* list = Child<QListWidget>(w.get(), "ListBox44");
  ASSERT_EQ(list->count(), 4);
  EXPECT_TRUE(list->item(1)->text().endsWith("Me"));
  const TCharacterRecord before = ModifyCopy;
  list->clearSelection();
  list->setCurrentRow(-1);
  for (const char* b : {"Button1", "Button7", "Button8", "Button9"})
    Child<QPushButton>(w.get(), b)->click();
  EXPECT_EQ(std::memcmp(ModifyCopy.Siblings, before.Siblings, sizeof before.Siblings), 0);
  // The eldest made a dead girl, then alive by key.
  list->setCurrentRow(0);
  Child<QPushButton>(w.get(), "Button7")->click();
  Child<QPushButton>(w.get(), "Button9")->click();
  EXPECT_EQ(ModifyCopy.Siblings[0].Sex, 2);
  EXPECT_EQ(ModifyCopy.Siblings[0].Alive, 0);
  EXPECT_EQ(list->currentRow(), 0);
  QTest::keyClick(list, Qt::Key_A);
  EXPECT_EQ(ModifyCopy.Siblings[0].Alive, 1);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(ModifyCopy.Siblings[0].Sex, 1);
  // Space on "Me" changes nothing.
  list->setCurrentRow(1);
  const TSiblingEntry me = ModifyCopy.Siblings[1];
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_D);
  EXPECT_EQ(std::memcmp(&ModifyCopy.Siblings[1], &me, sizeof me), 0);
  // A rank beyond the family grows it; a smaller family lowers the rank.
  PickCode("ComboBox22", 7);
  EXPECT_EQ(Combo("ComboBox23")->currentData().toInt(), 7);
  EXPECT_EQ(list->count(), 7);
  PickCode("ComboBox23", 3);
  EXPECT_EQ(Combo("ComboBox22")->currentData().toInt(), 3);
  page->Button3Click();
  EXPECT_LE(CurrentCharacter.Offspring, CurrentCharacter.FamilySize);
  EXPECT_EQ(CurrentCharacter.Siblings[2].IsCharacter, 1);
}

TEST_F(ModifyTab, MedicalPsycheAndAttributeSections) {
  ShowModify();
  // Scars opens the hit location; another condition resets and closes it.
  PickCode("ComboBox26", 20);
  EXPECT_TRUE(Combo("ComboBox31")->isEnabled());
  Pick("ComboBox31", 5);
  PickCode("ComboBox26", 19);
  EXPECT_FALSE(Combo("ComboBox31")->isEnabled());
  EXPECT_EQ(Combo("ComboBox31")->currentIndex(), 0);
  EXPECT_TRUE(Combo("ComboBox36")->isEnabled());
  PickCode("ComboBox41", 3);
  EXPECT_TRUE(Combo("ComboBox88")->isEnabled());
  Pick("ComboBox88", 50);
  PickCode("ComboBox41", 0);
  EXPECT_FALSE(Combo("ComboBox88")->isEnabled());
  EXPECT_EQ(Combo("ComboBox88")->currentIndex(), 0);

  // Captions by edition.
  PickCode("ComboBox86", 2);
  EXPECT_EQ(Label("EnduranceModTextLabel")->text(), "Stamina");
  EXPECT_EQ(Label("Label179")->text(), "Speed (Not Used)");
  EXPECT_EQ(Label("Label183")->text(), "Touch (Not Used)");
  EXPECT_FALSE(Combo("ComboBox65")->isEnabled());
  EXPECT_FALSE(Combo("ComboBox74")->isEnabled());
  PickCode("ComboBox86", 1);
  EXPECT_EQ(Label("EnduranceModTextLabel")->text(), "Endurance");
  EXPECT_EQ(Label("Label179")->text(), "Speed");
  EXPECT_TRUE(Combo("ComboBox65")->isEnabled());

  // Roll 3 with -5 gives value 1 through an adjustment of 3.
  PickCode("ComboBox57", 3);
  PickCode("ComboBox58", -5);
  EXPECT_EQ(ModifyCopy.Attributes[1].Adjustment, 3);
  EXPECT_EQ(Label("StrStatLabel")->text(), "1");
  EXPECT_FALSE(Label("StatModInfoLabel")->text().isEmpty() &&
               !StatInfoLines(ModifyCopy).empty());

  // Combat factors: caps, Calc All, and a value typed later wins.
  Edit("Edit9")->setText("999");
  EXPECT_EQ(Edit("Edit9")->text(), "255");
  Edit("Edit10")->setText("");
  EXPECT_EQ(Edit("Edit10")->text(), "0");
  Child<QPushButton>(w.get(), "Button23")->click();
  TCharacterRecord expected = ModifyCopy;
  CalcMobility(expected);
  CalcDodge(expected);
  EXPECT_EQ(Edit("Edit9")->text().toInt(), expected.Mobility);
  EXPECT_EQ(Edit("Edit10")->text().toInt(), expected.Dodge);
  EXPECT_EQ(Edit("Edit11")->text().toInt(), ModifyCopy.Initiative);
  EXPECT_EQ(Edit("Edit12")->text().toInt(), ModifyCopy.FPRecovery);
  EXPECT_EQ(Edit("Edit22")->text().toInt(), ModifyCopy.Endurance);
  Edit("Edit9")->setText("7");
  page->Button3Click();
  EXPECT_EQ(CurrentCharacter.Mobility, 7);
  EXPECT_EQ(CurrentCharacter.Dodge, expected.Dodge);
  EXPECT_EQ(CurrentCharacter.MedicalTraits[0].Code, 19);
  EXPECT_EQ(CurrentCharacter.MedicalTraits[0].Location, 0);
  EXPECT_EQ(CurrentCharacter.PsycheTraits[0].Code, 0);
  EXPECT_EQ(CurrentCharacter.PsycheTraits[0].Severity, 0);
  EXPECT_EQ(CurrentCharacter.Attributes[1].Roll, 3);

  ShowModify();
  Edit("Edit3")->setText("");
  EXPECT_EQ(Edit("Edit3")->text(), "0");
}

TEST_F(ModifyTab, SkillEditorCascade) {
  ShowModify();
  const int n = 1;  // a built-in physical skill
  ModifyCopy.Skill(n) = {12, 51, 4, 3};
  page->ModifyFillSkillList();
  SelectLine("ListBox49", n);
  EXPECT_EQ(Label("SkillModNrLabel")->text(), "1");
  EXPECT_EQ(ModifyCopy.Skill(n).SkillBase, 12);
  EXPECT_EQ(ModifyCopy.Skill(n).MasteryLevel, 51);
  EXPECT_EQ(ModifyCopy.Skill(n).OpeningMultiplier, 4);
  EXPECT_EQ(ModifyCopy.Skill(n).Add, 3);
  EXPECT_EQ(Edit("Edit7")->text(), "51");
  // SB 0 takes the ML and the Add's weight with it; the Add stays.
  Edit("Edit5")->setText("0");
  EXPECT_EQ(Edit("Edit7")->text(), "0");
  EXPECT_EQ(ModifyCopy.Skill(n).MasteryLevel, 0);
  EXPECT_EQ(ModifyCopy.Skill(n).Add, 3);
  EXPECT_TRUE(LineOf("ListBox49", n).endsWith("\t0\t4\t3\t0"));
  // Open uses the rules and the kept Add; a double click removes again.
  Child<QPushButton>(w.get(), "Button17")->click();
  const int sb = ComputeSkillBase(n, ModifyCopy);
  const int oml = SkillMultiplier(n, ModifyCopy);
  EXPECT_EQ(ModifyCopy.Skill(n).SkillBase, std::min(sb, 40));
  EXPECT_EQ(ModifyCopy.Skill(n).MasteryLevel, std::min(255, oml * std::min(sb, 40) + 3));
  page->Skills()->ListDblClick();
  EXPECT_EQ(ModifyCopy.Skill(n).SkillBase, 0);
  EXPECT_EQ(ModifyCopy.Skill(n).Add, 3);
  page->Skills()->ListDblClick();
  EXPECT_NE(ModifyCopy.Skill(n).SkillBase, 0);
  // The step-10 Add button from 35 shows 45 and moves the step-1 button.
  Edit("Edit8")->setText("35");
  Child<UpDown>(w.get(), "UpDown5")->setValue(35);
  Child<UpDown>(w.get(), "UpDown5")->Click(true);
  EXPECT_EQ(Edit("Edit8")->text(), "45");
  EXPECT_EQ(Child<UpDown>(w.get(), "UpDown6")->value(), 45);
  EXPECT_EQ(ModifyCopy.Skill(n).Add, 45);
  // Caps.
  Edit("Edit5")->setText("99");
  EXPECT_EQ(Edit("Edit5")->text(), "40");
  Edit("Edit7")->setText("999");
  EXPECT_EQ(Edit("Edit7")->text(), "255");
  EXPECT_EQ(ModifyCopy.Skill(n).MasteryLevel, 255);
  // A language steps its OML by its SB up to 80.
  SelectLine("ListBox49", 101);
  EXPECT_EQ(Child<UpDown>(w.get(), "UpDown1")->maximum(), 80);
  EXPECT_EQ(Child<UpDown>(w.get(), "UpDown1")->singleStep(), ComputeSkillBase(101, ModifyCopy));
  // A refresh after an attribute change clears the editor.
  PickCode("ComboBox61", 15);
  EXPECT_EQ(Label("SkillModNrLabel")->text(), "0");
  EXPECT_EQ(page->Skills()->Selected(), 0);
  // With no line selected the edits write nothing.
  const TCharacterRecord before = ModifyCopy;
  Edit("Edit5")->setText("17");
  EXPECT_EQ(std::memcmp(&ModifyCopy, &before, sizeof before), 0);
}

TEST_F(ModifyTab, SpellAndIncantationEditors) {
  ShowModify();
  ModifyCopy.PrimaryConvocation = 1;
  ModifyCopy.ChantryQuality = 3;
  page->ModifyFillSpellLists();
  SelectLine("ListBox50", 25);  // a spell whose level the user chooses
  Child<QPushButton>(w.get(), "Button26")->click();
  EXPECT_EQ(ModifyCopy.Spell(25).Level, SpellLevelOf(25));
  Edit("Edit14")->setText("0");
  EXPECT_EQ(Edit("Edit14")->text(), "1");
  EXPECT_EQ(ModifyCopy.Spell(25).Level, 1);
  Edit("Edit14")->setText("4");
  EXPECT_EQ(ModifyCopy.Spell(25).Level, 4);
  EXPECT_TRUE(LineOf("ListBox50", 25).section('\t', 2, 2) == "IV");
  // Removing keeps a level of at least 1.
  Child<QPushButton>(w.get(), "Button27")->click();
  EXPECT_EQ(ModifyCopy.Spell(25).SkillBase, 0);
  EXPECT_GE(ModifyCopy.Spell(25).Level, 1);
  // A fixed-level spell keeps its level whatever is typed.
  SelectLine("ListBox50", 1);
  Edit("Edit14")->setText("9");
  EXPECT_EQ(ModifyCopy.Spell(1).Level, SpellLevelOf(1));
  EXPECT_EQ(Label("SpellModEffectLabel")->text().toStdString(), SpellDescription(1));

  SelectLine("ListBox51", 1);
  Child<QPushButton>(w.get(), "Button30")->click();
  EXPECT_EQ(Edit("Edit19")->text().toInt(), ModifyCopy.Incantation(1).OpeningMultiplier);
  Child<QPushButton>(w.get(), "Button31")->click();
  EXPECT_EQ(ModifyCopy.Incantation(1).SkillBase, 0);
  EXPECT_EQ(ModifyCopy.Incantation(1).MasteryLevel, 0);
  // The check box shows the option beside the spells.
  Child<QCheckBox>(w.get(), "CheckBox2")
      ->setChecked(!Child<QCheckBox>(w.get(), "CheckBox2")->isChecked());
  EXPECT_EQ(Label("ConvocationModLabel")->text(),
            QString("Convocational SB Modifier = ") + (ModifyCopy.ConvocationalSB ? "ON" : "OFF"));
}

TEST_F(ModifyTab, SourceValuesRecomputeTheEditorsThatDependOnThem) {
  ShowModify();
  // Slots whose stored values the rules would not give for any character
  // (a base of 1 can be the rules' own value for a weak one).
  auto stale = [] {
    ModifyCopy.Skill(1) = {250, 250, 4, 0};
    ModifyCopy.Spell(1) = {250, 250, 2, 1, 0};
    ModifyCopy.Incantation(1) = {250, 250, 4, 1, 0};
  };
  auto skillFresh = [] {
    return ModifyCopy.Skill(1).SkillBase == ComputeSkillBase(1, ModifyCopy) &&
           ModifyCopy.Skill(1).MasteryLevel ==
               CapToByte(4 * ModifyCopy.Skill(1).SkillBase);
  };
  auto spellFresh = [] { return ModifyCopy.Spell(1).SkillBase == ComputeSpellBase(1, ModifyCopy); };
  auto incantationFresh = [] {
    return ModifyCopy.Incantation(1).SkillBase == ComputeIncantationBase(1, ModifyCopy);
  };
  struct Case {
    const char* Combo;
    bool Skills, Spells, Incantations;
  };
  const Case cases[] = {{"ComboBox53", true, false, true},  {"ComboBox54", true, false, true},
                        {"ComboBox85", false, true, false}, {"ComboBox9", false, true, false},
                        {"ComboBox87", false, true, false}, {"ComboBox86", true, false, false},
                        {"ComboBox7", true, false, false},  {"ComboBox55", true, true, true}};
  for (const Case& k : cases) {
    stale();
    const int index = Combo(k.Combo)->currentIndex();
    Pick(k.Combo, index == 0 ? 1 : 0);
    EXPECT_EQ(skillFresh(), k.Skills) << k.Combo;
    EXPECT_EQ(spellFresh(), k.Spells) << k.Combo;
    EXPECT_EQ(incantationFresh(), k.Incantations) << k.Combo;
  }
  // "Get SB" and "Get OML" put the rules' values into the edits.
  stale();
  SelectLine("ListBox49", 1);
  Child<QPushButton>(w.get(), "Button14")->click();
  EXPECT_EQ(Edit("Edit5")->text().toInt(), std::min<int>(40, ComputeSkillBase(1, ModifyCopy)));
  Edit("Edit6")->setText("1");
  Child<QPushButton>(w.get(), "Button15")->click();
  EXPECT_EQ(Edit("Edit6")->text().toInt(), SkillMultiplier(1, ModifyCopy));
  EXPECT_EQ(Child<UpDown>(w.get(), "UpDown1")->value(), SkillMultiplier(1, ModifyCopy));
  // The OML up-down of a language steps by its SB.
  ModifyCopy.Skill(101) = {12, 30, 10, 0};
  page->ModifyFillSkillList();
  SelectLine("ListBox49", 101);
  const int step = ComputeSkillBase(101, ModifyCopy);
  Child<UpDown>(w.get(), "UpDown1")->Click(true);
  EXPECT_EQ(Edit("Edit6")->text().toInt(), std::min(80, 10 + step));
  EXPECT_EQ(ModifyCopy.Skill(101).OpeningMultiplier, std::min(80, 10 + step));
}

TEST_F(ModifyTab, SectionButtonsPutTheirHeadingAtTheTop) {
  ShowModify();
  auto* area = Child<QScrollArea>(w.get(), "ScrollBox2");
  QScrollBar* bar = area->verticalScrollBar();
  const std::pair<const char*, const char*> buttons[] = {
      {"Button5", "Label101"}, {"Button10", "Label163"}, {"Button11", "Label168"},
      {"Button12", "Label172"}, {"Button13", "Label191"}, {"Button25", "Label213"},
      {"Button29", "Label237"}};
  for (const auto& [button, heading] : buttons) {
    Child<QPushButton>(w.get(), button)->click();
    const int y = Label(heading)->mapTo(area->widget(), QPoint(0, 0)).y();
    EXPECT_EQ(bar->value(), std::min(y, bar->maximum())) << button;
  }
  Child<QPushButton>(w.get(), "Button4")->click();
  EXPECT_EQ(bar->value(), 0);

  // The wheel over a list the user is not in scrolls the page and leaves
  // the list's value alone.
  QComboBox* race = Combo("ComboBox1");
  const int index = race->currentIndex();
  const QPointF at(10, 10);
  QWheelEvent wheel(at, race->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(race, &wheel);
  EXPECT_EQ(race->currentIndex(), index);

  EXPECT_GT(bar->value(), 0);
}

// Not a check: with VESK_GRAB_DIR set, writes the Modify tab's sections as
// pictures to look at.
TEST_F(ModifyTab, GrabSections) {
  const QString out = qEnvironmentVariable("VESK_GRAB_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "VESK_GRAB_DIR not set";
  QDir().mkpath(out);
  w->resize(800, 600);
  ShowModify();
  for (const char* button : {"Button4", "Button5", "Button10", "Button11", "Button12",
                             "Button13", "Button25", "Button29"}) {
    Child<QPushButton>(w.get(), button)->click();
    QTest::qWait(30);
    w->grab().save(out + "/modify_" + button + ".png");
  }
}

// Opening a spell or an incantation (button or double click) stores its
// level before the base is computed, so the base and the mastery level are
// the rules' own for the level stored; checked over every named spell of
// generated mages and every named incantation of generated priests, after
// a level other than the stored one was chosen.
TEST_F(ModifyTab, OpenGivesTheRulesValuesOfGeneratedMagesAndPriests) {
  int mages = 0, priests = 0;
  for (const int occupation : {36, 76}) {
    for (uint32_t seed = 1; seed <= 2; ++seed) {
      LockRecord = TCharacterRecord{};
      LockRecord.Occupation = static_cast<int16_t>(occupation);
      RandomState = seed * 104729u;
      w->Pages()->setCurrentWidget(Tab("CharacterTab"));
      w->GenerateClick();
      ShowModify();
      const bool mage = occupation == 36;
      int known = 0;
      const int last = mage ? kSpellCount : kIncantationCount;
      for (int n = 1; n <= last; ++n) {
        TSpellEntry& slot = mage ? ModifyCopy.Spell(n) : ModifyCopy.Incantation(n);
        if (mage ? SpellName(n).empty() : IncantationName(static_cast<uint16_t>(n)).empty())
          continue;
        if (slot.SkillBase != 0) ++known;
        slot.Level = 4;
        if (n % 2 == 0) slot.Add = static_cast<uint8_t>(n % 7);
        SelectLine(mage ? "ListBox50" : "ListBox51", n);
        // Known slots go through the double click's Remove first, so the
        // double click's Open is the one checked.
        if (slot.SkillBase != 0 && slot.MasteryLevel != 0)
          (mage ? page->Spells() : page->Incantations())->ListDblClick();
        if (n % 3 == 0)
          (mage ? page->Spells() : page->Incantations())->ListDblClick();
        else
          Child<QPushButton>(w.get(), mage ? "Button26" : "Button30")->click();
        const int level = mage ? (SpellLevelOf(n) != 0 ? SpellLevelOf(n) : 1)
                               : IncantationCircle(static_cast<uint16_t>(n));
        ASSERT_EQ(slot.Level, level) << n;
        const int sb = mage ? ComputeSpellBase(n, ModifyCopy)
                            : ComputeIncantationBase(static_cast<uint16_t>(n), ModifyCopy);
        const int oml = sb == 0 ? 0
                        : mage  ? SpellMultiplier(n, ModifyCopy)
                                : IncantationMultiplier();
        ASSERT_EQ(slot.SkillBase, std::min(sb, 40)) << n;
        ASSERT_EQ(slot.OpeningMultiplier, oml) << n;
        ASSERT_EQ(slot.MasteryLevel, CapToByte(slot.Add + sb * oml)) << n;
        ASSERT_EQ(Edit(mage ? "Edit16" : "Edit21")->text().toInt(), slot.MasteryLevel) << n;
      }
      (mage ? mages : priests) += known > 0;
    }
  }
  EXPECT_GT(mages, 0);
  EXPECT_GT(priests, 0);
}

// Typed values: without an SB the Add does not count.
TEST_F(ModifyTab, MagicEditorsCountNoAddWithoutSB) {
  ShowModify();
  for (const bool spell : {true, false}) {
    SelectLine(spell ? "ListBox50" : "ListBox51", 1);
    Edit(spell ? "Edit13" : "Edit18")->setText("0");
    Edit(spell ? "Edit17" : "Edit19")->setText("3");
    Edit(spell ? "Edit15" : "Edit20")->setText("10");
    EXPECT_EQ(Edit(spell ? "Edit16" : "Edit21")->text(), "0") << spell;
    Edit(spell ? "Edit13" : "Edit18")->setText("5");
    EXPECT_EQ(Edit(spell ? "Edit16" : "Edit21")->text(), "25") << spell;
  }
}

namespace {
// How many pixels of a list row have the highlight colour.
int HighlightedPixels(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  const QImage image = view->viewport()->grab(view->visualRect(index)).toImage();
  const QColor highlight = view->palette().color(QPalette::Highlight);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
  return count;
}
}  // namespace

// The buttons beside the siblings list and the editors act on the selected
// line, so that line is shown filled with the highlight colour, and only it.
TEST_F(ModifyTab, TheSelectedLineOfEachListIsShown) {
  ShowModify();
  PickCode("ComboBox23", 4);
  auto* siblings = Child<QListWidget>(w.get(), "ListBox44");
  ASSERT_EQ(siblings->count(), 4);
  siblings->setCurrentRow(2);
  QCoreApplication::processEvents();
  for (int row = 0; row < 4; ++row) {
    const int lit = HighlightedPixels(siblings, siblings->model()->index(row, 0));
    if (row == 2)
      EXPECT_GT(lit, 100);
    else
      EXPECT_EQ(lit, 0) << row;
  }
  for (const char* name : {"ListBox49", "ListBox50", "ListBox51"}) {
    auto* view = Child<QListView>(w.get(), name);
    ASSERT_GE(view->model()->rowCount(), 2) << name;
    view->setCurrentIndex(view->model()->index(1, 0));
    QCoreApplication::processEvents();
    EXPECT_GT(HighlightedPixels(view, view->model()->index(1, 0)), 100) << name;
    EXPECT_EQ(HighlightedPixels(view, view->model()->index(0, 0)), 0) << name;
  }
}
