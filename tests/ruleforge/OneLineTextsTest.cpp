// The editor's text fields hold one line of text an add-on file can hold,
// however the text comes: typed, pasted by Ctrl+V, Shift+Insert or the
// pop-up menu, dropped, given by an input method. A pasted line break would
// otherwise split its row in the file, and the row would be lost on reading;
// a character Windows-1252 has not would be saved as "?".
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "files/AddonFile.h"
#include "files/TextLines.h"
#include "mainwindow/WindowTest.h"
#include "model/AddonRows.h"
#include "platform/EditRules.h"
#include "platform/OneLineEntry.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

// A text field: its page, its name and its caption.
struct TTextField {
  int page;
  QString name;
  QString caption;
};

std::vector<TTextField> TextFields() {
  std::vector<TTextField> fields;
  for (int g = 0; g < kSkillGroupCount; ++g) {
    const QString sfx = kSkillGroups[g].suffix;
    fields.push_back({g, "NameEdit" + sfx, "Name"});
    fields.push_back({g, "SunEdit" + sfx, "Sunsigns"});
  }
  fields.push_back({7, "Edit2", "Info Text"});
  fields.push_back({8, "Edit45", "Info Text"});
  const char* magic[] = {"Name", "", "Time", "Range", "Duration", "Explanation"};
  for (int i = 0; i < 6; ++i) {
    fields.push_back({9, QString("Edit%1").arg(49 + i), i == 1 ? "Fatigue" : magic[i]});
    fields.push_back({10, QString("Edit%1").arg(56 + i), i == 1 ? "Ritual" : magic[i]});
  }
  return fields;
}

class RuleforgeOneLineTexts : public RuleforgeFolderTest {
 protected:
  // The field on its page shown, emptied, with the focus.
  static QLineEdit* Emptied(TForm1& w, const TTextField& f) {
    w.PageControl()->setCurrentIndex(f.page);
    auto* edit = Child<QLineEdit>(w.PageControl()->widget(f.page), f.name.toUtf8().constData());
    edit->setText("");
    edit->setFocus(Qt::MouseFocusReason);
    return edit;
  }
};

}  // namespace

// Every text field, every way in: a text of several lines is taken as one
// line (breaks inside as blanks, at the ends dropped), a TAB as a blank, a
// NUL not at all; a text with characters Windows-1252 has not is refused
// whole, the field keeps what it held, and a message names the field.
TEST_F(RuleforgeOneLineTexts, EveryTextFieldTakesOneLineHoweverTheTextComes) {
  auto w = StartShown();
  const std::vector<TTextField> fields = TextFields();
  // The table names every field that takes a text.
  QStringList table, found;
  for (const TTextField& f : fields) table << QString("%1/%2").arg(f.page).arg(f.name);
  for (int page = 0; page < w->PageControl()->count(); ++page)
    AddTextEdits(w->PageControl()->widget(page), QString::number(page), found);
  table.sort();
  found.sort();
  EXPECT_EQ(found.join(" ").toStdString(), table.join(" ").toStdString());

  for (const TTextArrival& way : EveryWayIn()) {
    for (const TTextField& f : fields) {
      SCOPED_TRACE(QString("%1 %2 %3").arg(way.Name, w->PageControl()->tabText(f.page), f.name)
                       .toStdString());
      ExpectOneLineEntry(Emptied(*w, f), way, f.caption, ui.messages);
    }
  }
}

// Every text field, every way in: a text the rule changes is one step of
// undo, and what was typed before it can still be undone.
TEST_F(RuleforgeOneLineTexts, EveryTextFieldUndoesWhatTheRuleChangedInOneStep) {
  auto w = StartShown();
  for (const TTextArrival& way : EveryWayIn()) {
    for (const TTextField& f : TextFields()) {
      SCOPED_TRACE(QString("%1 %2 %3").arg(way.Name, w->PageControl()->tabText(f.page), f.name)
                       .toStdString());
      ExpectRuledChangeIsOneUndoStep(Emptied(*w, f), way);
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

// Rows of every page kind given texts of several lines, by Add and by
// Update, are saved one row a line: both programs read every row back. An
// accent pasted after its letter is saved as the one letter; DEL and the C1
// controls never reach the file.
TEST_F(RuleforgeOneLineTexts, RowsGivenLinesOfTextAreSavedAndReadBackWhole) {
  const std::string opened = Write("old.add",
                                   "5|41|1|Old|f|t|r|d|e\r\n"
                                   "2|7|;Dagger|1.0|11|1,2|1|1,3,2|10\r\n");
  auto w = StartShown({QString::fromStdString(opened)});
  auto paste = [&](int page, const char* name, const QString& text) {
    w->PageControl()->setCurrentIndex(page);
    auto* edit = Child<QLineEdit>(w->PageControl()->widget(page), name);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  };
  auto type = [&](int page, const char* name, const char* text) {
    w->PageControl()->setCurrentIndex(page);
    TypeOver(Child<QLineEdit>(w->PageControl()->widget(page), name), text);
  };
  auto press = [&](int page, const char* button) {
    PressByKey(Child<QPushButton>(w->PageControl()->widget(page), button));
    for (const auto& [kind, message] : ui.messages) ADD_FAILURE() << message.toStdString();
    ui.messages.clear();
  };
  // A skill.
  type(0, "NumEditPhy", "12");
  paste(0, "NameEditPhy", "Swimming\nFar");
  type(0, "OMLEditPhy", "3");
  paste(0, "SunEditPhy", "NAD+2,\r\nHIR+1\r\n");
  press(0, "AddPhyButton");
  // A weapon and an armour piece.
  type(7, "Edit1", "8");
  paste(7, "Edit2", "\nLong\r\nSword");
  type(7, "Edit3", "3");
  type(7, "Edit4", "9");
  type(7, "Edit11", "9");
  press(7, "Button2");
  type(8, "Edit44", "9");
  paste(8, "Edit45",
        "Cloak\rof\nwool" + QString(QChar(0x7F)) + QChar(0x81) + QChar(0x9D) + " Rene\u0301");
  type(8, "Edit46", "1");
  type(8, "Edit47", "3");
  press(8, "Button10");
  // A spell and an incantation, every text of several lines.
  type(9, "Edit48", "40");
  for (int e = 49; e <= 54; ++e)
    paste(9, QString("Edit%1").arg(e).toUtf8().constData(), "two\nlines");
  press(9, "Button16");
  type(10, "Edit55", "70");
  for (int e = 56; e <= 61; ++e)
    paste(10, QString("Edit%1").arg(e).toUtf8().constData(), "a\r\nb");
  press(10, "Button21");
  // Rows read from the file, updated.
  ChooseRow(w->SpellPage()->ListView(), "41");
  Drop(Child<QLineEdit>(w->PageControl()->widget(9), "Edit54"), "\nmore\nlines\n");
  press(9, "Button17");
  ChooseRow(w->WeaponPage()->ListView(), "7");
  w->PageControl()->setCurrentIndex(7);
  Commit(Child<QLineEdit>(w->PageControl()->widget(7), "Edit2"), " of\r\nold");
  press(7, "Button3");

  const std::string path = dir / "lines.add";
  ASSERT_TRUE(w->SaveAddonFile(path));
  TAddonPages read;
  const TLoadResult result = LoadAddonFile(path, read);
  EXPECT_EQ(result.skipped, 0);
  ASSERT_EQ(read.skills[0].size(), 1u);
  EXPECT_EQ(read.skills[0][0].Cell(kSkillName), "Swimming Far");
  EXPECT_EQ(read.skills[0][0].Cell(kSkillSunsigns), "NAD+2, HIR+1");
  ASSERT_EQ(read.weapons.size(), 2u);
  EXPECT_EQ(read.weapons[0].Cell(kWeaponInfo), "Dagger of old");
  EXPECT_EQ(read.weapons[1].Cell(kWeaponInfo), "Long Sword");
  ASSERT_EQ(read.armourPieces.size(), 1u);
  EXPECT_EQ(read.armourPieces[0].Cell(kPieceName), "Cloak of wool Ren\xE9");
  ASSERT_EQ(read.spells.size(), 2u);
  for (std::size_t c = kMagicName; c <= kMagicExplanation; ++c)
    EXPECT_EQ(read.spells[0].Cell(c), "two lines") << c;
  EXPECT_EQ(read.spells[1].Cell(kMagicExplanation), "e more lines");
  ASSERT_EQ(read.incantations.size(), 1u);
  for (std::size_t c = kMagicName; c <= kMagicExplanation; ++c)
    EXPECT_EQ(read.incantations[0].Cell(c), "a b") << c;

  // The generator reads every row, and no row is reported.
  CapturedMessages messages;
  ReadAddonFile(path);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(AddonRows.size(), 7u);
  const std::string text = ReadWholeFile(path);
  EXPECT_EQ(text.find_first_of("?\x7F\x81\x9D"), std::string::npos);
}
