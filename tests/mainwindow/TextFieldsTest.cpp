// The generator's one-line text fields hold one line of text its files can
// hold, however the text comes: typed, pasted by Ctrl+V, Shift+Insert or the
// pop-up menu, dropped, given by an input method. What the files get from a
// value (the character file, its text export, the background file, the
// options) never breaks a line, and never turns a letter into "?" unnoticed.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/CharacterFile.h"
#include "files/TextLines.h"
#include "mainwindow/BackgroundPage.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/search/SearchPage.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/EditRules.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"
#include "platform/OneLineEntry.h"

namespace {

// A one-line text field: its tab, its name and its caption.
struct TTextField {
  const char* tab;
  QString name;
  QString caption;
};

std::vector<TTextField> OneLineFields() {
  std::vector<TTextField> fields = {
      {"ModifyTab", "Edit1", "Character Name"},
      {"ModifyTab", "Edit2", "Player Name"},
      {"ModifyTab", "Edit23", "Birthplace detail"},
      {"CharacterTab", "PlayerNameEdit", "Player"},
      {"OptionTab", "PictureFontEdit", "Picture Font"},
  };
  for (int n = 1; n <= 6; ++n)
    fields.push_back({"WeaponTab", QString("OtherEquipmentEdit%1").arg(n), "Equipment"});
  return fields;
}

struct TextFields : ::testing::Test {
  SavedGlobals saved;
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  QString dir;

  void SetUp() override {
    w = std::make_unique<Tveskgen>(ui);
    dir = folder.path + "Single/";
    Config.MultiPath.set(ToCore(folder.path + "Multi/"));
    Config.SavePath.set(ToCore(dir));
    Config.SaveCatalogStructure = 0;
    QDir().mkpath(dir);
    w->resize(1000, 700);
    w->show();
    w->GenerateClick();
    QApplication::setActiveWindow(w.get());
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }

  QWidget* Tab(const char* name) { return Child(w.get(), name); }
  // The field on its tab shown, with the focus.
  QLineEdit* Shown(const char* tab, const QString& name) {
    w->Pages()->setCurrentWidget(Tab(tab));
    auto* edit = Child<QLineEdit>(Tab(tab), name.toUtf8().constData());
    edit->setFocus(Qt::MouseFocusReason);
    return edit;
  }
  void Paste(const char* tab, const char* name, const QString& text) {
    QLineEdit* edit = Shown(tab, name);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }
  void SaveAs(const QString& name, const QString& filter = "Character Files (*.vesk)") {
    ui.saveFile = dir + name;
    ui.saveFilter = filter;
    w->SaveCharacterDialog();
  }
  // The lines of the text export of the current character.
  std::vector<std::string> Exported(const QString& name) {
    QFile::remove(dir + name);
    SaveAs(name, "Text Files (*.txt)");
    std::vector<std::string> lines;
    SplitLines(ReadWholeFile(CorePath(dir + name)), lines);
    return lines;
  }
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// No line holds a control character (DEL and the bytes standing for the
// C1 controls neither), and none a "?".
void ExpectPlainLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << line;
    EXPECT_EQ(line.find_first_of("\x7F\x81\x8D\x8F\x90\x9D?"), std::string::npos) << line;
  }
}

}  // namespace

// Every one-line text field, every way in: a text of several lines is
// taken as one line, a TAB as a blank, a NUL not at all; a text with
// characters Windows-1252 has not is refused whole, the field keeps what it
// held, and a message names the field.
TEST_F(TextFields, EveryTextFieldTakesOneLineHoweverTheTextComes) {
  const std::vector<TTextField> fields = OneLineFields();
  // The table names every field that takes a text of the user's.
  QStringList table, found;
  for (const TTextField& f : fields) table << QString("%1/%2").arg(f.tab, f.name);
  for (int i = 0; i < w->Pages()->count(); ++i) {
    if (!w->Pages()->isTabVisible(i)) continue;
    w->Pages()->setCurrentIndex(i);
    AddTextEdits(w->Pages()->widget(i), w->Pages()->widget(i)->objectName(), found);
  }
  table.sort();
  found.sort();
  EXPECT_EQ(found.join(" ").toStdString(), table.join(" ").toStdString());
  // The folder fields of the options take paths as they stand, composing
  // nothing (ChosenNamesTest).
  for (const char* name : {"SavePathEdit", "MultiPathEdit"}) {
    const auto* rule =
        dynamic_cast<const EditRuleValidator*>(Child<QLineEdit>(Tab("OptionTab"), name)->validator());
    ASSERT_NE(rule, nullptr) << name;
    EXPECT_EQ(rule->Rule(), TKeyRule::Path) << name;
  }

  for (const TTextArrival& way : EveryWayIn()) {
    for (const TTextField& f : fields) {
      SCOPED_TRACE(QString("%1 %2 %3").arg(way.Name, f.tab, f.name).toStdString());
      ExpectOneLineEntry(Shown(f.tab, f.name), way, f.caption, ui.messages);
    }
  }
}

// Every one-line text field, every way in: a text the rule changes is one
// step of undo, and what was typed before it can still be undone.
TEST_F(TextFields, EveryTextFieldUndoesWhatTheRuleChangedInOneStep) {
  for (const TTextArrival& way : EveryWayIn()) {
    for (const TTextField& f : OneLineFields()) {
      SCOPED_TRACE(QString("%1 %2 %3").arg(way.Name, f.tab, f.name).toStdString());
      ExpectRuledChangeIsOneUndoStep(Shown(f.tab, f.name), way);
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

// Every field with a length, nearly full: a name typed past the room left
// stops where the room ends, and an accent typed after it as a key of its
// own is not put on the letter before the ones the field had no room for.
TEST_F(TextFields, AnAccentTypedAfterTheRoomEndsIsNotTaken) {
  for (const TTextField& f : OneLineFields()) {
    SCOPED_TRACE(f.name.toStdString());
    QLineEdit* edit = Shown(f.tab, f.name);
    const int length = EditLength(edit);
    ASSERT_GT(length, 6);
    const QString held(length - 6, 'x');
    edit->setText(held);
    edit->end(false);
    QTest::keyClicks(edit, "Ann Rene");
    QKeyEvent accent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "\u0301");
    QApplication::sendEvent(edit, &accent);
    EXPECT_EQ(edit->text(), held + "Ann Re");
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(ui.messages.empty());
}

// A character given texts of several lines in every field is saved, opened
// again and exported one value a line; nothing became "?", an accent
// pasted after its letter is the one letter of the file, and DEL and the
// C1 controls reach no file.
TEST_F(TextFields, ACharacterGivenLinesOfTextIsSavedAndExportedOneValueALine) {
  Paste("ModifyTab", "Edit1", "Tom\r\nSmith\r\n");
  Paste("ModifyTab", "Edit2", "Ann\nLee");
  Paste("ModifyTab", "Edit23",
        "near\nthe Rene\u0301" + QString(QChar(0x7F)) + QChar(0x81) + QChar(0x9D) + " river");
  Paste("ModifyTab", "Edit1", kForeignText);  // refused: the name stays
  QCoreApplication::processEvents();
  ASSERT_EQ(ui.messages.size(), 1u);
  ui.messages.clear();
  w->Pages()->setCurrentWidget(Tab("ModifyTab"));
  Child<QPushButton>(Tab("ModifyTab"), "Button3")->click();
  EXPECT_EQ(CurrentCharacter.Name.str(), "Tom Smith");
  EXPECT_EQ(CurrentCharacter.PlayerName.str(), "Ann Lee");
  EXPECT_EQ(CurrentCharacter.BirthplaceDetail.str(), "near the Ren\xE9 river");
  Paste("CharacterTab", "PlayerNameEdit", "Bo\r\nKay\t");
  EXPECT_EQ(CurrentCharacter.PlayerName.str(), "Bo Kay ");
  Paste("WeaponTab", "OtherEquipmentEdit1", "Rope\nand\thook");
  EXPECT_EQ(CurrentCharacter.OtherWeight[0].Name.str(), "Rope and hook");
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("Born\tlate\nin a storm");
  EXPECT_TRUE(ui.messages.empty());

  SaveAs("Tom Smith");
  EXPECT_TRUE(ui.suggestedSave.endsWith("/Tom Smith"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadWholeFile(CorePath(dir + "Tom Smith.bgnd")), "Born\tlate\r\nin a storm\r\n");
  TCharacterRecord read{};
  ASSERT_EQ(LoadCharacterFile(CorePath(dir + "Tom Smith.vesk"), read, false), 0);
  EXPECT_EQ(read.Name.str(), "Tom Smith");
  EXPECT_EQ(read.BirthplaceDetail.str(), "near the Ren\xE9 river");
  const std::vector<std::string> lines = Exported("Tom Smith.txt");
  ExpectPlainLines(lines);
  EXPECT_TRUE(Contains(lines, "Name                Tom Smith"));
  EXPECT_TRUE(Contains(lines, "Player Name         Bo Kay "));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("Rope and hook       ", 0) == 0;
  }));
}

// A character file another program wrote with control characters in its
// names is exported one value a line, and the Save dialog proposes a file
// name the folder can hold; a chosen name with a NUL, DEL or a C1 control
// is refused.
TEST_F(TextFields, ControlCharactersReadFromAFileStayOffTheFileNamesAndLines) {
  struct TCase {
    std::string name;
    const char* proposed;
    const char* exported;
  } cases[] = {
      {"Tom\r\nSmith", "Tom Smith", "Name                Tom Smith"},
      {"Tom\nSmith\t", "Tom Smith ", "Name                Tom Smith "},
      {std::string("n\0ame", 5), "n ame", "Name                n ame"},
      {"a/b", "a_b", "Name                a/b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.proposed);
    TCharacterRecord crafted = CurrentCharacter;
    crafted.Name.set(c.name);
    crafted.PlayerName.set("A\rB");
    SaveCharacterFile(CorePath(dir + "crafted.vesk"), crafted);
    ASSERT_TRUE(w->OpenAndPresent(dir + "crafted.vesk"));
    ui.saveFile.clear();  // cancelled: only what is proposed is seen
    w->SaveCharacterDialog();
    EXPECT_EQ(ui.suggestedSave.toStdString(), (dir + c.proposed).toStdString());
    const std::vector<std::string> lines = Exported("crafted.txt");
    ExpectPlainLines(lines);
    EXPECT_TRUE(Contains(lines, c.exported));
    EXPECT_TRUE(Contains(lines, "Player Name         A B"));
  }
  EXPECT_TRUE(ui.messages.empty());
  for (const char16_t control : {u'\0', u'\x7F', u'\x81'}) {
    SaveAs(QString("n") + QChar(control) + "ame");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].second.contains("Nothing was saved."));
    EXPECT_EQ(QDir(dir).entryList({"n*"}, QDir::Files), QStringList());
    ui.messages.clear();
  }
}

// The background text, every way in: its line breaks and TABs are kept
// (CR LF and the other breaks as one), a NUL and the other control
// characters go; a text with characters Windows-1252 has not is refused
// whole, the text stays as it was, and one message names the field. What it
// took is saved and opened again whole.
TEST_F(TextFields, TheBackgroundTextKeepsItsLinesAndTakesOnlyWhatItsFileHolds) {
  w->Pages()->setCurrentWidget(Tab("BackgroundTab"));
  auto* page = qobject_cast<BackgroundPage*>(Tab("BackgroundTab"));
  ASSERT_NE(page, nullptr);
  auto* memo = Child<QPlainTextEdit>(page, "BackgroundMemo");
  // Letters beyond ASCII that Windows-1252 holds, a no-break space among them.
  const QString held = QString::fromUtf8("J\xC3\xB6rg\xC2\xA0\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D");
  const QString rene = QString::fromUtf8("Ren\xC3\xA9");
  const struct {
    QString before;  // the text; the cursor at its end
    QString sent;
    QString taken;
  } texts[] = {
      {"", "two\nlines", "two\nlines"},
      {"", "a\r\nb\rc", "a\nb\nc"},
      {"", "a\u2028b\u000Bc\u2029d", "a\nb\nc\nd"},
      {"", "tab\there", "tab\there"},
      {"", QString("a") + QChar(0) + "b" + QChar(7) + QChar(0x7F) + "c" + QChar(0x9D), "abc"},
      {"", "Rene\u0301\nRene\u0301", rene + "\n" + rene},
      {"Rene", "\u0301", rene},
      {"line\nRene", "\u0301s", "line\n" + rene + "s"},
      {"", held, held},
  };
  for (const TTextArrivalTo<QPlainTextEdit>& way : EveryWayIn<QPlainTextEdit>()) {
    SCOPED_TRACE(way.Name);
    for (const auto& t : texts) {
      memo->setPlainText(t.before);
      memo->moveCursor(QTextCursor::End);
      memo->setFocus(Qt::MouseFocusReason);
      way.Send(memo, t.sent);
      EXPECT_EQ(page->Text(), t.taken) << t.sent.toStdString();
      EXPECT_EQ(memo->textCursor().position(), t.taken.size()) << t.sent.toStdString();
    }
    EXPECT_TRUE(ui.messages.empty());
    memo->setPlainText("Born\nlate");
    memo->moveCursor(QTextCursor::End);
    way.Send(memo, QString::fromUtf8("\xE2\x86\x92 \xCE\xA9mega\xE2\x80\x8F"));
    EXPECT_EQ(page->Text(), "Born\nlate");
    EXPECT_TRUE(ui.messages.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString message = ui.messages[0].second;
    EXPECT_TRUE(message.contains("\"Background\"")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("\"\xCE\xA9\", U+200F:")))
        << message.toStdString();
    ui.messages.clear();
  }
  // A refused drop is not taken: a source that moves its text keeps it.
  EXPECT_FALSE(Drop(memo, kForeignText));
  QCoreApplication::processEvents();
  EXPECT_EQ(ui.messages.size(), 1u);
  ui.messages.clear();

  memo->setPlainText("");
  memo->setFocus(Qt::MouseFocusReason);
  QApplication::clipboard()->setText("Born\tlate\r\nin a" + QString(QChar(0)) + " storm\n" + held);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  SaveAs("Bo");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ReadWholeFile(CorePath(dir + "Bo.bgnd")),
            "Born\tlate\r\nin a storm\r\n" + ToCore(held) + "\r\n");
  memo->setPlainText("another");
  ASSERT_TRUE(w->OpenAndPresent(dir + "Bo.vesk"));
  EXPECT_EQ(page->Text(), "Born\tlate\nin a storm\n" + held);
}

// A background text with characters Windows-1252 has not is not saved as
// "?": the save is refused, naming the field, and nothing is written.
TEST_F(TextFields, ABackgroundFileCannotHoldIsNotSaved) {
  Child<QPlainTextEdit>(w.get(), "BackgroundMemo")->setPlainText("Born in\n" + kForeignText);
  SaveAs("Bo");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("\"Background\"")) << ui.messages[0].second.toStdString();
  EXPECT_TRUE(ui.messages[0].second.contains("Nothing was saved."));
  EXPECT_FALSE(QFileInfo::exists(dir + "Bo.vesk"));
  EXPECT_FALSE(QFileInfo::exists(dir + "Bo.bgnd"));
  // The exports hold no background: they are written.
  ui.messages.clear();
  SaveAs("Bo.txt", "Text Files (*.txt)");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(QFileInfo::exists(dir + "Bo.txt"));
}

// The options keep a folder of 255 characters; a longer one is told and the
// default folder used, never cut. A font whose name Windows-1252 cannot
// hold is told and not taken.
TEST_F(TextFields, OptionsNeverCutAFolderNorTakeAFontTheyCannotHold) {
  w->Pages()->setCurrentWidget(Tab("OptionTab"));
  auto* save = Child<QLineEdit>(Tab("OptionTab"), "SavePathEdit");
  auto* apply = Child<QPushButton>(Tab("OptionTab"), "DoneOptionButton");
  const QString kept = "/" + QString(254, 'k');
  save->setText(kept);
  apply->click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Config.SavePath.str(), ToCore(kept));
  const QString longer = "/" + QString(255, 'l') + "/";
  save->setText(longer);
  apply->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("longer than 255 characters"));
  EXPECT_EQ(Config.SavePath.str(), ToCore(folder.path + "Characters/Single/"));
  ui.messages.clear();

  auto* font = Child<QLineEdit>(Tab("OptionTab"), "PictureFontEdit");
  font->setText("Serif");
  ui.font = QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97 Gothic");
  Child<QPushButton>(Tab("OptionTab"), "BrowseFontButton")->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("\"Picture Font\""));
  EXPECT_EQ(font->text(), "Serif");
}

// A name searched for that no character file can hold is told, not
// searched for as "?".
TEST_F(TextFields, ANameSearchForLettersNoFileHoldsIsTold) {
  auto* page = w->FindPage<SearchPage>();
  ui.input = kForeignText;
  page->SearchNameButtonClick();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains("Nothing was searched."));
}
