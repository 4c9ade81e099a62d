// The editor's number and value fields take by every way in only what
// typing takes: a paste by Ctrl+V, Shift+Insert or the pop-up menu, a drop,
// an input method. Key events and real clipboard texts, headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/WindowTest.h"
#include "platform/TextArrival.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"

namespace {

// A field with a key rule: its page, its name, its rule.
struct TFilteredField {
  int page;
  QString name;
  TKeyRule rule;
};

// Every field of the editor with a key rule.
std::vector<TFilteredField> FilteredFields() {
  std::vector<TFilteredField> fields;
  for (int g = 0; g < kSkillGroupCount; ++g) {
    const QString sfx = kSkillGroups[g].suffix;
    fields.push_back({g, "NumEdit" + sfx, TKeyRule::Digits});
    fields.push_back({g, "OMLEdit" + sfx, TKeyRule::Digits});
  }
  const std::pair<int, TKeyRule> weapon[] = {
      {1, TKeyRule::Digits},        {3, TKeyRule::Decimal},       {4, TKeyRule::Digits},
      {5, TKeyRule::AttackDefence}, {6, TKeyRule::AttackDefence}, {7, TKeyRule::AttackDefence},
      {8, TKeyRule::Impact},        {9, TKeyRule::Impact},        {10, TKeyRule::Impact},
      {11, TKeyRule::Digits}};
  for (const auto& [n, rule] : weapon) fields.push_back({7, QString("Edit%1").arg(n), rule});
  for (int n = 12; n <= 44; ++n) fields.push_back({8, QString("Edit%1").arg(n), TKeyRule::Digits});
  fields.push_back({8, "Edit46", TKeyRule::Decimal});
  fields.push_back({8, "Edit47", TKeyRule::Digits});
  fields.push_back({9, "Edit48", TKeyRule::Digits});
  fields.push_back({10, "Edit55", TKeyRule::Digits});
  return fields;
}

class RuleforgePaste : public RuleforgeFolderTest {
 protected:
  // The field, on its page shown, with the focus.
  static QLineEdit* Enter(TForm1& w, int page, const QString& name) {
    w.PageControl()->setCurrentIndex(page);
    auto* edit = Child<QLineEdit>(w.PageControl()->widget(page), name.toUtf8().constData());
    edit->setFocus(Qt::MouseFocusReason);
    return edit;
  }
};

void PasteByKey(QLineEdit* edit, const QString& text, bool shiftInsert = false) {
  QGuiApplication::clipboard()->setText(text);
  if (shiftInsert)
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  else
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void SelectAll(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }

}  // namespace

// Every field with a key rule, by Ctrl+V and Shift+Insert: digits are
// taken, letters refused whole and the field keeps its text, a line break
// after a copied number dropped, and each rule's own marks
// taken as typing takes them.
TEST_F(RuleforgePaste, EveryFieldWithAKeyRuleTakesByPasteWhatTypingTakes) {
  auto w = StartShown();
  const std::vector<TFilteredField> fields = FilteredFields();
  // The table names every field that holds its text to a rule.
  QStringList table, found;
  for (const TFilteredField& f : fields) table << QString("%1/%2").arg(f.page).arg(f.name);
  for (int page = 0; page < w->PageControl()->count(); ++page)
    for (QLineEdit* edit : w->PageControl()->widget(page)->findChildren<QLineEdit*>()) {
      auto* rule = dynamic_cast<const EditRuleValidator*>(edit->validator());
      if (edit->validator() && !(rule && rule->Rule() == TKeyRule::Text))
        found << QString("%1/%2").arg(page).arg(edit->objectName());
    }
  table.sort();
  found.sort();
  EXPECT_EQ(found.join(" ").toStdString(), table.join(" ").toStdString());

  struct TOwn {
    const char* pasted;    // over the whole text
    const char* expected;  // from "5"
  };
  const std::pair<TKeyRule, TOwn> own[] = {
      {TKeyRule::Digits, {"-3", "5"}},
      {TKeyRule::Decimal, {"1,5", "1.5"}},
      {TKeyRule::AttackDefence, {"N", "n"}},
      {TKeyRule::Impact, {"-3", "-3"}},
  };
  for (const TFilteredField& f : fields) {
    SCOPED_TRACE(QString("%1 %2").arg(w->PageControl()->tabText(f.page), f.name).toStdString());
    QLineEdit* edit = Enter(*w, f.page, f.name);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    SelectAll(edit);
    PasteByKey(edit, "7");
    EXPECT_EQ(edit->text(), "7");
    QTest::keyClick(edit, Qt::Key_End);
    PasteByKey(edit, "Edgi");
    EXPECT_EQ(edit->text(), "7");
    SelectAll(edit);
    PasteByKey(edit, "Edgi", true);
    EXPECT_EQ(edit->text(), "7");
    SelectAll(edit);
    PasteByKey(edit, "5\r\n", true);
    EXPECT_EQ(edit->text(), "5");
    for (const auto& [rule, o] : own) {
      if (rule != f.rule) continue;
      SelectAll(edit);
      PasteByKey(edit, o.pasted);
      EXPECT_EQ(edit->text(), o.expected);
    }
  }
}

// What a paste puts in, rule by rule, beside what the field holds: the
// characters typing takes, the one "." or "-" typing lets in, "," as ".",
// "n" alone over the whole text, a paste longer than the field cut as
// typing stops.
TEST_F(RuleforgePaste, APasteIsTakenWholeAsTypingTakesItOrRefusedWhole) {
  struct TCase {
    TKeyRule rule;
    int length;  // the field's designed length, 0 for any
    const char* held;
    const char* pasted;  // at the end
    const char* expected;
  };
  const TCase cases[] = {
      {TKeyRule::Digits, 0, "12", "34", "1234"},
      {TKeyRule::Digits, 0, "12", "3a", "12"},
      {TKeyRule::Digits, 0, "12", "\t34\r\n", "1234"},
      {TKeyRule::Digits, 0, "12", "3 4", "12"},
      {TKeyRule::Digits, 0, "12", "-5", "12"},
      {TKeyRule::Digits, 0, "12", "1.5", "12"},
      {TKeyRule::Digits, 0, "12", "\uFF13", "12"},  // a full-width 3
      {TKeyRule::Digits, 2, "", "123", "12"},
      {TKeyRule::Digits, 2, "", "12 ", "12"},
      {TKeyRule::Digits, 2, "", " 12", "12"},  // the blanks take no room
      {TKeyRule::Digits, 2, "", " 12 ", "12"},
      {TKeyRule::Digits, 3, "", "\t42\r\n", "42"},
      {TKeyRule::Digits, 2, "", "1 2", ""},
      {TKeyRule::Digits, 3, "9", " 123", "912"},
      {TKeyRule::Decimal, 6, "", " 1,5 ", "1.5"},
      {TKeyRule::Decimal, 0, "", "1,5", "1.5"},
      {TKeyRule::Decimal, 0, "1", ".5", "1.5"},
      {TKeyRule::Decimal, 0, "1.5", "25", "1.525"},
      {TKeyRule::Decimal, 0, "1.5", ",2", "1.5"},
      {TKeyRule::Decimal, 0, "", "1.5.3", ""},
      {TKeyRule::Decimal, 0, "", "1e3", ""},
      {TKeyRule::Decimal, 0, "", "-1", ""},
      {TKeyRule::AttackDefence, 0, "5", "n", "n"},
      {TKeyRule::AttackDefence, 0, "-5", " N\n", "n"},
      {TKeyRule::AttackDefence, 0, "5", "-", "5-"},
      {TKeyRule::AttackDefence, 0, "-5", "-", "-5"},
      {TKeyRule::AttackDefence, 0, "", "-20", "-20"},
      {TKeyRule::AttackDefence, 0, "", "n/a", ""},
      {TKeyRule::AttackDefence, 0, "", "na", ""},
      {TKeyRule::AttackDefence, 0, "", "5n", ""},
      {TKeyRule::Impact, 0, "", "-3", "-3"},
      {TKeyRule::Impact, 0, "-3", "-", "-3"},
      {TKeyRule::Impact, 0, "", "--3", ""},
      {TKeyRule::Impact, 0, "3", "n", "3"},
  };
  QWidget window;
  window.show();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " + " + c.pasted);
    QLineEdit* edit = NewEdit(&window, "Field", c.length);
    SetKeyRule(edit, c.rule);
    edit->show();
    edit->setFocus();
    SetEditText(edit, c.held, c.length);
    QTest::keyClick(edit, Qt::Key_End);
    PasteByKey(edit, QString::fromUtf8(c.pasted));
    EXPECT_EQ(edit->text().toStdString(), c.expected);
    // Typing stays as it was: the digits and rule marks a key types.
    edit->clear();
    QTest::keyClicks(edit, "1,2");
    EXPECT_EQ(edit->text(), c.rule == TKeyRule::Decimal ? "1.2" : "12");
    delete edit;
  }
}

// A text no key could type, read from a file, is edited by the keys as
// before: deleting and typing digits into it work, letters pasted into it
// are refused, and an undo back to it leaves the rule in force.
TEST_F(RuleforgePaste, AValueReadFromAFileIsEditedByKeysAsBefore) {
  auto w = StartShown(
      {QString::fromStdString(Write("old.add", "2|7|;Dagger|1.0|11|n/a,5|-|1,3,2|10\r\n"))});
  w->PageControl()->setCurrentIndex(7);
  w->WeaponPage()->ListView()->SelectRow(0);
  QLineEdit* attack = Enter(*w, 7, "Edit5");
  ASSERT_EQ(attack->text(), "n/a");
  QTest::keyClick(attack, Qt::Key_End);
  QTest::keyClick(attack, Qt::Key_Backspace);
  EXPECT_EQ(attack->text(), "n/");
  QTest::keyClick(attack, Qt::Key_Home);
  QTest::keyClick(attack, Qt::Key_Delete);
  EXPECT_EQ(attack->text(), "/");
  QTest::keyClicks(attack, "4");
  EXPECT_EQ(attack->text(), "4/");
  PasteByKey(attack, "a");
  EXPECT_EQ(attack->text(), "4/");
  // Back by Ctrl+Z to what it held: the letters of the file's text come
  // back, and a paste of letters is refused all the same.
  for (int i = 0; i < 4 && attack->text() != "n/a"; ++i)
    QTest::keyClick(attack, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(attack->text(), "n/a");
  QTest::keyClick(attack, Qt::Key_End);
  PasteByKey(attack, "b");
  EXPECT_EQ(attack->text(), "n/a");
}

// The menu's Paste, a drop and an input method, in a decimal field (the
// weapon's weight) and an attack field (its hand mode): what typing takes
// is taken, the rest refused whole.
TEST_F(RuleforgePaste, MenuPasteDropAndInputMethodTakeOnlyWhatTypingTakes) {
  auto w = StartShown();
  struct TSent {
    const char* text;
    const char* expected;
  };
  struct TField {
    const char* name;
    const char* typed;
    std::vector<TSent> sent;  // in turn, each at the end
  } fields[] = {
      {"Edit3", "12", {{"Edgi", "12"}, {"1,5", "121.5"}, {"3", "121.53"}, {".5", "121.53"}}},
      {"Edit7", "1", {{"x", "1"}, {"n/a", "1"}, {"-", "1-"}, {"-", "1-"}, {"N", "n"}}},
  };
  for (const TTextArrival& way : OtherWaysIn()) {
    for (const TField& f : fields) {
      SCOPED_TRACE(std::string(f.name) + " " + way.Name);
      QLineEdit* edit = Enter(*w, 7, f.name);
      SelectAll(edit);
      QTest::keyClicks(edit, f.typed);
      ASSERT_EQ(edit->text(), f.typed);
      for (const TSent& s : f.sent) {
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        way.Send(edit, s.text);
        EXPECT_EQ(edit->text().toStdString(), s.expected) << s.text;
      }
    }
  }
}

// An OML the generator cannot read, made by deleting the ";" of an info
// text a file held there, is refused by Update with a message; the info
// text itself stays through an Update.
TEST_F(RuleforgePaste, UpdateRefusesAnOmlTheGeneratorCannotRead) {
  auto w = StartShown(
      {QString::fromStdString(Write("old.add", "1|12|;x|Odd|{ (STR + AGL + AGL) / 3 }||||\r\n"))});
  QWidget* page = w->PageControl()->widget(0);
  TPageRows& rows = w->Pages().skills[0];
  ChooseRow(w->SkillPage(0)->ListView(), "12");
  QLineEdit* oml = Enter(*w, 0, "OMLEditPhy");
  ASSERT_EQ(oml->text(), ";x");
  QTest::keyClicks(Child<QLineEdit>(page, "NameEditPhy"), "er");
  PressByKey(Child<QPushButton>(page, "UpdatePhyButton"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(rows[0].Cell(kSkillName), "Odder");
  EXPECT_EQ(rows[0].Cell(kSkillOml), ";x");

  oml->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(oml, Qt::Key_Home);
  QTest::keyClick(oml, Qt::Key_Delete);
  ASSERT_EQ(oml->text(), "x");
  PressByKey(Child<QPushButton>(page, "UpdatePhyButton"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second.toStdString(), "The OML must be a whole number from 0 to 255.");
  EXPECT_EQ(rows[0].Cell(kSkillOml), ";x");
  EXPECT_EQ(oml->text(), "x");
}
