// Long texts typed or pasted into the editor's text fields are taken whole:
// on every page kind, around the toolkit's default limit of 32,767
// characters, to 1 MB, for a new row and for a row read from a file; they
// are saved and read back whole. A file too large for either program to
// read is not saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "mainwindow/WindowTest.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

// A page kind: its Add button and the fields a new row needs (the number
// field first), filled with short texts.
struct TEntryPage {
  int page;
  const char* add;
  std::vector<std::pair<const char*, const char*>> fields;
};
const TEntryPage kPhysical = {
    0, "AddPhyButton", {{"NumEditPhy", ""}, {"NameEditPhy", "Name"}, {"OMLEditPhy", "3"}}};
const TEntryPage kWeapon = {
    7,
    "Button2",
    {{"Edit1", ""}, {"Edit2", "Info"}, {"Edit3", "1"}, {"Edit4", "9"}, {"Edit11", "9"}}};
const TEntryPage kPiece = {
    8, "Button10", {{"Edit44", ""}, {"Edit45", "Cloak"}, {"Edit46", "1"}, {"Edit47", "3"}}};
const TEntryPage kSpells = {9,
                            "Button16",
                            {{"Edit48", ""},
                             {"Edit49", "Light"},
                             {"Edit50", "f"},
                             {"Edit51", "t"},
                             {"Edit52", "r"},
                             {"Edit53", "d"},
                             {"Edit54", "e"}}};
const TEntryPage kIncantations = {10,
                                  "Button21",
                                  {{"Edit55", ""},
                                   {"Edit56", "Ward"},
                                   {"Edit57", "Chant"},
                                   {"Edit58", "t"},
                                   {"Edit59", "r"},
                                   {"Edit60", "d"},
                                   {"Edit61", "e"}}};

struct TLongEntry {
  const TEntryPage* kind;
  const char* edit;  // the field the long text goes into
  std::size_t cell;  // its cell in the page's row
  std::size_t length;
  bool typedEnd;  // the last two characters typed after the paste
};

const std::vector<TLongEntry> kLongEntries = {
    // Around the toolkit's default limit, pasted and typed past it.
    {&kSpells, "Edit54", kMagicExplanation, 32767, false},
    {&kSpells, "Edit54", kMagicExplanation, 32768, false},
    {&kSpells, "Edit54", kMagicExplanation, 32768, true},
    {&kSpells, "Edit54", kMagicExplanation, 32769, true},
    // Every text field of every page kind, well past it.
    {&kPhysical, "NameEditPhy", kSkillName, 40000, false},
    {&kWeapon, "Edit2", kWeaponInfo, 40000, false},
    {&kPiece, "Edit45", kPieceName, 40000, true},
    {&kSpells, "Edit49", kMagicName, 40000, false},
    {&kSpells, "Edit50", kMagicFormula, 40000, true},
    {&kSpells, "Edit51", kMagicTime, 40000, false},
    {&kSpells, "Edit52", kMagicRange, 40000, false},
    {&kSpells, "Edit53", kMagicDuration, 40000, false},
    {&kSpells, "Edit54", kMagicExplanation, 40000, false},
    {&kIncantations, "Edit56", kMagicName, 40000, false},
    {&kIncantations, "Edit57", kMagicFormula, 40000, false},
    {&kIncantations, "Edit58", kMagicTime, 40000, true},
    {&kIncantations, "Edit59", kMagicRange, 40000, false},
    {&kIncantations, "Edit60", kMagicDuration, 40000, false},
    {&kIncantations, "Edit61", kMagicExplanation, 40000, false},
    // A megabyte.
    {&kSpells, "Edit54", kMagicExplanation, 1 << 20, false},
    {&kPhysical, "NameEditPhy", kSkillName, 1 << 20, true},
};

// Letters and blanks, no blank at either end; seed makes texts differ.
std::string LongText(std::size_t length, std::size_t seed) {
  std::string text(length, 'x');
  for (std::size_t i = 0; i < length; ++i)
    text[i] = (i + seed) % 9 == 8 ? ' ' : static_cast<char>('a' + (i * 5 + seed) % 26);
  text.front() = text.back() = 'L';
  return text;
}

// Puts the text into the edit as a user pastes it (Ctrl+A, Ctrl+V), the
// last typed characters after it by keys.
void PasteOver(QLineEdit* edit, const std::string& text, std::size_t typed) {
  QApplication::clipboard()->setText(QString::fromStdString(text.substr(0, text.size() - typed)));
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClicks(edit, QString::fromStdString(text.substr(text.size() - typed)));
}

// The rows of the page kind.
TPageRows& RowsOf(TAddonPages& pages, const TEntryPage& kind) {
  switch (kind.page) {
    case 7: return pages.weapons;
    case 8: return pages.armourPieces;
    case 9: return pages.spells;
    case 10: return pages.incantations;
    default: return pages.skills[0];
  }
}

const TPageRow* RowNumbered(const TPageRows& rows, long number) {
  for (const TPageRow& row : rows)
    if (RowNumber(row) == number) return &row;
  return nullptr;
}

class RuleforgeLongTypedTexts : public RuleforgeFolderTest {};

}  // namespace

TEST_F(RuleforgeLongTypedTexts, TextsTypedOrPastedPastTheToolkitsLimitAreStoredWhole) {
  TForm1 w(ui);
  w.FormShow({});
  w.show();
  QApplication::setActiveWindow(&w);
  // Each entry a new row of its own number.
  std::vector<long> numbers;
  for (std::size_t i = 0; i < kLongEntries.size(); ++i) {
    const TLongEntry& e = kLongEntries[i];
    SCOPED_TRACE(std::string(e.edit) + " " + std::to_string(e.length) +
                 (e.typedEnd ? " typed at its end" : " pasted"));
    QWidget* page = w.PageControl()->widget(e.kind->page);
    w.PageControl()->setCurrentIndex(e.kind->page);
    const long number = static_cast<long>(10 + i);
    numbers.push_back(number);
    for (const auto& [edit, text] : e.kind->fields)
      Child<QLineEdit>(page, edit)->setText(text[0] ? text : QString::number(number));
    const std::string text = LongText(e.length, i);
    PasteOver(Child<QLineEdit>(page, e.edit), text, e.typedEnd ? 2 : 0);
    PressByKey(Child<QPushButton>(page, e.kind->add));
    for (const auto& [kind, message] : ui.messages) ADD_FAILURE() << message.toStdString();
    ui.messages.clear();
    const TPageRow* row = RowNumbered(RowsOf(w.Pages(), *e.kind), number);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Cell(e.cell).size(), e.length);
    EXPECT_TRUE(row->Cell(e.cell) == text);
  }
  // Saved and read again, every text whole.
  const std::string path = dir / "long.add";
  ASSERT_TRUE(w.SaveAddonFile(path));
  TAddonPages read;
  ASSERT_TRUE(LoadAddonFile(path, read).found);
  for (std::size_t i = 0; i < kLongEntries.size(); ++i) {
    const TLongEntry& e = kLongEntries[i];
    const TPageRow* row = RowNumbered(RowsOf(read, *e.kind), numbers[i]);
    ASSERT_NE(row, nullptr) << e.edit;
    EXPECT_TRUE(row->Cell(e.cell) == LongText(e.length, i)) << e.edit << " " << e.length;
  }
}

// A text read from a file, longer than the toolkit's limit, grows by typing
// and by pasting: the Update stores it whole.
TEST_F(RuleforgeLongTypedTexts, ALongTextReadFromAFileGrowsThroughAnUpdate) {
  const std::string explanation = LongText(40000, 3), name = LongText(33000, 4);
  const std::string path =
      Write("long.add", "5|40|1|" + name + "|f|t|r|d|" + explanation + "\r\n1|12|3|" + name +
                            "|{ (STR + AGL + AGL) / 3 }||||\r\n");
  TForm1 w(ui);
  w.FormShow({QString::fromStdString(path)});
  w.show();
  QApplication::setActiveWindow(&w);
  struct TGrowth {
    int page;
    const char* edit;
    const char* update;
    std::size_t cell;
    std::string before;
  } growths[] = {
      {9, "Edit54", "Button17", kMagicExplanation, explanation},
      {9, "Edit49", "Button17", kMagicName, name},
      {0, "NameEditPhy", "UpdatePhyButton", kSkillName, name},
  };
  for (const TGrowth& g : growths) {
    SCOPED_TRACE(g.edit);
    QWidget* page = w.PageControl()->widget(g.page);
    w.PageControl()->setCurrentIndex(g.page);
    auto* list = page->findChild<TRowListView*>();
    ChooseRowAt(list, 0);
    auto* edit = Child<QLineEdit>(page, g.edit);
    ASSERT_EQ(edit->text().size(), static_cast<qsizetype>(g.before.size()));
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, " more");
    QApplication::clipboard()->setText(QString(5000, 'p'));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    PressByKey(Child<QPushButton>(page, g.update));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(list->Rows()[0].Cell(g.cell) == g.before + " more" + std::string(5000, 'p'));
  }
}

// Neither program reads a file above the limit: saving one is refused with
// a message and the file saved before stays.
TEST(RuleforgeLongTexts, AFileTooLargeToBeReadIsNotSaved) {
  SavedGlobals saved;
  ScratchDir dir;
  const std::string path = dir / "big.add";
  WriteFileAtomic(path, "5|40|1|Small|f|t|r|d|e\r\n");
  TAddonPages pages;
  pages.spells.push_back(MagicRow("40", "1", "Huge", "f", "t", "r", "d",
                                  std::string(static_cast<std::size_t>(kMaxDataFileSize), 'x')));
  try {
    SaveAddonFile(path, pages);
    ADD_FAILURE() << "saved";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 64 MB"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(path), "5|40|1|Small|f|t|r|d|e\r\n");
}
