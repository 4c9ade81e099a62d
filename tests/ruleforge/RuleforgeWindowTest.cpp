// The editor's window over real widgets, headless, with a scripted user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "ruleforge/RuleforgeTest.h"
#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/WindowTest.h"
#include "platform/ControlCharacterNames.h"
#include "files/AtomicSave.h"
#include "files/FailingReads.h"
#include "files/FailingRename.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforgefiles/IniFile.h"
#include "ruleforge/InsertMenu.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"

namespace {

class RuleforgeWindowTest : public RuleforgeFolderTest {
 protected:
  std::unique_ptr<TForm1> Start(const QStringList& arguments = {}) {
    auto w = std::make_unique<TForm1>(ui);
    w->FormShow(arguments);
    return w;
  }
  static void Click(QObject& parent, const char* name) { Child<QPushButton>(&parent, name)->click(); }
  static void Type(QObject& parent, const char* name, const QString& text) {
    Child<QLineEdit>(&parent, name)->setText(text);
  }
  static QString Text(QObject& parent, const char* name) {
    return Child<QLineEdit>(&parent, name)->text();
  }
  std::string Ini() { return ReadWholeFile(dir / "Ruleforge.ini"); }
};

TPageRow Skill(const std::string& n) { return SkillRow(n, "1", "S" + n, "STR + AGL + AGL", ""); }

// The Physical page's sunsign builder: the sign and the modifier chosen,
// then its Add.
void AddSunsign(TSkillPage& page, const char* sign, int plus) {
  auto* signs = Child<QComboBox>(&page, "SunListPhy");
  signs->setCurrentIndex(signs->findText(sign));
  auto* modifier = Child<QGroupBox>(&page, "SunModPhyRadio");
  modifier->findChildren<QRadioButton*>()[plus - 1]->setChecked(true);
  Child<QPushButton>(&page, "AddPhySunButton")->click();
}

// The line of a saved file that holds the dagger's row, or "".
std::string WeaponLine(const std::string& text) {
  const std::size_t at = text.find("| ;dagger");
  if (at == std::string::npos) return std::string();
  const std::size_t start = text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\r', at) - start);
}

}  // namespace

// ---------------------------------------------------------------- settings

TEST(RuleforgePlacement, ClampedInOrder) {
  struct Case {
    TPlacement in;
    int left, top, width, height;
  } cases[] = {
      {{-50, 0, 5000, 600}, 0, 0, 1920, 600},
      {{1800, 0, 800, 600}, 1120, 0, 800, 600},
      {{0, -5, 800, 2000}, 0, 0, 800, 1080},
      {{3000, 3000, 800, 600}, 1120, 480, 800, 600},
      {{10, 10, 300, 200}, 10, 10, 800, 400},  // below the minimum size
  };
  for (const Case& c : cases) {
    TPlacement p = ClampPlacement(c.in, 1920, 1080);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
}

TEST_F(RuleforgeWindowTest, FirstStartWritesTheInsertDefaultsAndCloseThePlacement) {
  auto w = Start();
  EXPECT_EQ(w->windowTitle().toStdString(), "Ruleforge v" + std::string("2.1.0.3"));
  EXPECT_EQ(w->pos(), QPoint(0, 0));
  EXPECT_EQ(w->size(), QSize(800, 600));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "AddOn"));
  EXPECT_EQ(Ini(),
            "[SpellInsert]\r\nInsert SI={SI}\r\nInsert ML={ML}\r\nInsert Level={LVL}\r\n\r\n"
            "[IncantInsert]\r\nInsert SI={SI}\r\nInsert ML={ML}\r\nInsert Level={LVL}\r\n"
            "Insert Ritual SI={RSI}\r\nInsert Ritual ML={RML}\r\n");
  // The offscreen screen is 800 x 600: a placement that fits it.
  w->move(0, 40);
  w->resize(800, 500);
  w->close();
  TIniFile ini(dir / "Ruleforge.ini");
  EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), 800);
  EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), 500);
  EXPECT_EQ(ini.ReadInteger("Window", "State", -1), 0);
  // Started again: the stored placement, and the menus from the file.
  auto again = Start();
  EXPECT_EQ(again->pos(), QPoint(0, 40));
  EXPECT_EQ(again->size(), QSize(800, 500));
  EXPECT_EQ(again->IncantationInsertMenu()->Menu()->actions().size(), 5);
}

TEST_F(RuleforgeWindowTest, ClosingMaximizedWritesOnlyTheState) {
  auto w = Start();
  w->setWindowState(Qt::WindowMaximized);
  w->SaveWindowSettings();
  TIniFile ini(dir / "Ruleforge.ini");
  EXPECT_EQ(ini.ReadInteger("Window", "State", -1), 2);
  EXPECT_EQ(ini.ReadString("Window", "Left", "none"), "none");
}

// Settings that cannot be written are left unsaid, but a save that lost
// the old settings file names the copy it kept, and leaves it be.
TEST_F(RuleforgeWindowTest, ASettingsSaveThatLostTheOldFileSaysWhereTheSettingsAre) {
  Write("Ruleforge.ini", "[SpellInsert]\r\nDice=3D6\r\n");
  auto w = Start();
  const std::string before = Ini();
  {
    const TRenameFails failing(false);  // the old file stays
    w->SaveWindowSettings();
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Ini(), before);
  {
    const TRenameFails failing(true);  // the old file goes
    w->SaveWindowSettings();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  const std::string kept = dir / "Ruleforge (kept).ini";
  EXPECT_TRUE(ui.messages[0].second.contains(QString::fromStdString("\"" + kept + "\"")))
      << ui.messages[0].second.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir / "Ruleforge.ini"));
  TIniFile ini(kept);
  EXPECT_EQ(ini.ReadString("SpellInsert", "Dice", ""), "3D6");
  EXPECT_EQ(ini.ReadInteger("Window", "State", -1), 0);
}

// Settings a failed save kept beside a settings file that is gone: the
// start says where they are and takes them, placement and insert items,
// and saves them as the settings file; the copy stays as it was.
TEST_F(RuleforgeWindowTest, SettingsAFailedSaveKeptAreTakenAndNamed) {
  const std::string text =
      "[Window]\r\nLeft=0\r\nTop=40\r\nWidth=800\r\nHeight=500\r\nState=0\r\n\r\n"
      "[SpellInsert]\r\nDice=3D6\r\n";
  const std::string kept = Write("Ruleforge (kept).ini", text);
  auto w = Start();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.contains(QString::fromStdString("\"" + kept + "\"")))
      << ui.messages[0].second.toStdString();
  EXPECT_EQ(w->pos(), QPoint(0, 40));
  EXPECT_EQ(w->size(), QSize(800, 500));
  ASSERT_EQ(w->SpellInsertMenu()->Menu()->actions().size(), 1);
  EXPECT_EQ(w->SpellInsertMenu()->Menu()->actions()[0]->text(), "Dice");
  TIniFile ini(dir / "Ruleforge.ini");
  EXPECT_EQ(ini.ReadString("SpellInsert", "Dice", ""), "3D6");
  EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 40);
  EXPECT_EQ(ini.ReadString("IncantInsert", "Insert Ritual ML", ""), "{RML}");
  w->close();
  EXPECT_EQ(ReadWholeFile(kept), text);
  // Taken once: the next start is an ordinary one.
  ui.messages.clear();
  auto again = Start();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(again->SpellInsertMenu()->Menu()->actions().size(), 1);
}

// A kept copy the start cannot take (too large, unreadable, one whose check
// fails, holding no settings: empty, or bytes of another kind), or whose
// settings it cannot save as the settings file: nothing is written in its
// place, at the start or at the close, so the next start names the copy
// again, with why.
TEST_F(RuleforgeWindowTest, AKeptCopyNotTakenIsNamedAgainAtTheNextStart) {
  std::string binary;
  for (int i = 0; i < 3072; ++i) binary.push_back(static_cast<char>(i * 7 % 256));
  enum class Fails { Nothing, Read, Check };
  struct Case {
    const char* what;
    std::string text;
    bool renameFails;
    Fails fails;       // what fails on the copy
    std::string said;  // why, in the message
    int spellItems;    // the insert menu the window starts with
  } cases[] = {
      {"too large to be read", "[SpellInsert]\r\n" + std::string(kMaxSettingsFileSize, ';'), false,
       Fails::Nothing, "larger than", 3},
      {"the settings file cannot be written", "[SpellInsert]\r\nDice=3D6\r\n", true,
       Fails::Nothing, "could not be saved", 1},
      {"unreadable", "[SpellInsert]\r\nDice=3D6\r\n", false, Fails::Read,
       std::generic_category().message(EIO), 3},
      {"its check fails", "[SpellInsert]\r\nDice=3D6\r\n", false, Fails::Check,
       std::generic_category().message(EIO), 3},
      {"empty", "", false, Fails::Nothing, "holds no settings", 3},
      {"binary", binary, false, Fails::Nothing, "holds no settings", 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(dir / "Ruleforge.ini");
    const std::string kept = Write("Ruleforge (kept).ini", k.text);
    std::optional<TReadFails> unreadable;
    std::optional<TStatFails> unchecked;
    if (k.fails == Fails::Read) unreadable.emplace(kept);
    if (k.fails == Fails::Check) unchecked.emplace(kept);
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      ui.messages.clear();
      std::unique_ptr<TForm1> w;
      {
        std::optional<TRenameFails> failing;
        if (k.renameFails && start == 1) failing.emplace(false);
        w = Start();
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      const QString& said = ui.messages[0].second;
      EXPECT_TRUE(said.contains(QString::fromStdString("\"" + kept + "\""))) << said.toStdString();
      // Once the file system renames again, the copy is taken.
      if (!k.renameFails || start == 1) {
        EXPECT_TRUE(said.contains(QString::fromStdString(k.said))) << said.toStdString();
      }
      EXPECT_EQ(w->SpellInsertMenu()->Menu()->actions().size(), k.spellItems);
      if (k.spellItems == 3) {
        EXPECT_FALSE(said.contains("are used")) << said.toStdString();
      }
      if (start == 1) {
        w->close();
        EXPECT_FALSE(std::filesystem::exists(dir / "Ruleforge.ini"));
      }
    }
    unreadable.reset();
    unchecked.reset();
    EXPECT_EQ(ReadWholeFile(kept), k.text);
  }
}

// The messages about a kept copy say how to start from the default
// settings instead (the copy comes back whenever the settings file is
// gone); done as they say, the next start has the defaults and says
// nothing more.
TEST_F(RuleforgeWindowTest, TheWayToTheDefaultsThatAKeptCopyMessageGivesWorks) {
  const std::string ini = dir / "Ruleforge.ini";
  const std::string way = "close Ruleforge and make \"" + ini + "\" an empty file";
  for (const char* copy : {"[SpellInsert]\r\nDice=3D6\r\n", ""}) {
    SCOPED_TRACE(copy);
    std::filesystem::remove(ini);
    Write("Ruleforge (kept).ini", copy);
    ui.messages.clear();
    {
      auto w = Start();
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_TRUE(ui.messages[0].second.contains(QString::fromStdString(way)))
          << ui.messages[0].second.toStdString();
      w->close();
    }
    Write("Ruleforge.ini", "");
    ui.messages.clear();
    auto w = Start();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
    EXPECT_EQ(w->SpellInsertMenu()->Menu()->actions().size(), 3);
    EXPECT_EQ(TIniFile(ini).ReadString("SpellInsert", "Insert SI", ""), "{SI}");
  }
}

// A settings file that cannot be read, or whose check fails, is no missing
// one: the window starts with its default settings, the file is named with
// the system's reason, and nothing is written over it, at the start or at
// the close (nor a kept copy taken in its place).
TEST_F(RuleforgeWindowTest, ASettingsFileThatCannotBeReadIsNamedAndLeftAsItIs) {
  const std::string ini = dir / "Ruleforge.ini";
  const std::string text = "[SpellInsert]\r\nDice=3D6\r\n";
  struct Case {
    const char* what;
    bool there;  // the file is there to read
    bool readFails;
    int error;
  } cases[] = {{"its read fails", true, true, EIO},
               {"its check fails", false, false, EIO},
               {"its folder cannot be searched", false, false, EACCES}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove(ini);
    if (k.there) Write("Ruleforge.ini", text);
    const std::string kept = Write("Ruleforge (kept).ini", text);
    ui.messages.clear();
    {
      std::optional<TReadFails> unreadable;
      std::optional<TStatFails> unchecked;
      if (k.readFails)
        unreadable.emplace(ini, k.error);
      else
        unchecked.emplace(ini, k.error);
      auto w = Start();
      ASSERT_EQ(ui.messages.size(), 1u);
      const QString& said = ui.messages[0].second;
      EXPECT_TRUE(said.contains(QString::fromStdString("\"" + ini + "\""))) << said.toStdString();
      EXPECT_TRUE(said.contains(QString::fromStdString(std::generic_category().message(k.error))))
          << said.toStdString();
      EXPECT_EQ(w->SpellInsertMenu()->Menu()->actions().size(), 3);
      w->close();
    }
    EXPECT_EQ(std::filesystem::exists(ini), k.there);
    if (k.there) {
      EXPECT_EQ(ReadWholeFile(ini), text);
    }
    EXPECT_EQ(ReadWholeFile(kept), text);
    std::filesystem::remove(kept);
  }
}

TEST_F(RuleforgeWindowTest, InsertMenusFromTheSettingsFile) {
  Write("Ruleforge.ini", "[SpellInsert]\r\nDice=3D6\r\nInsert SI={SI}\r\nA&B=x=y\r\nDice=+1\r\n");
  auto w = Start();
  QStringList captions;
  for (QAction* a : w->SpellInsertMenu()->Menu()->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"Dice", "Insert SI", "A&&B", "Dice"}));
  QLineEdit* fatigue = Child<QLineEdit>(w.get(), "Edit50");
  fatigue->setText("ab");
  fatigue->setCursorPosition(1);
  w->SpellInsertMenu()->Popup(fatigue);
  EXPECT_EQ(w->SpellInsertMenu()->InsertTarget(), fatigue);
  w->SpellInsertMenu()->Menu()->actions()[0]->trigger();  // both Dice lines, in order
  EXPECT_EQ(fatigue->text(), "a3D6+1b");
  fatigue->clear();
  w->SpellInsertMenu()->Menu()->actions()[2]->trigger();  // a name with "&"
  EXPECT_EQ(fatigue->text(), "x");
  // The incantation section was empty: its defaults are written, the designed items kept.
  EXPECT_NE(Ini().find("[IncantInsert]\r\nInsert SI={SI}"), std::string::npos);
  QLineEdit* ritual = Child<QLineEdit>(w.get(), "Edit57");
  w->IncantationInsertMenu()->Popup(ritual);
  w->IncantationInsertMenu()->Menu()->actions()[4]->trigger();
  EXPECT_EQ(ritual->text(), "{RML}");
  EXPECT_EQ(InsertValues({"K=v", "K2=w", "K=u"}, "K"), "vu");
}

// An item whose text the field's rule changes (a DEL of the settings file
// goes) puts it in as one step of undo: what was typed before stays.
TEST_F(RuleforgeWindowTest, AnInsertedTextTheRuleChangesIsOneUndoStep) {
  Write("Ruleforge.ini", "[SpellInsert]\r\nDice=3\x7F" "D6\r\n");
  auto w = Start();
  QLineEdit* fatigue = Child<QLineEdit>(w.get(), "Edit50");
  QTest::keyClicks(fatigue, "1+");
  w->SpellInsertMenu()->Popup(fatigue);
  w->SpellInsertMenu()->Menu()->actions()[0]->trigger();
  EXPECT_EQ(fatigue->text(), "1+3D6");
  QTest::keyClick(fatigue, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(fatigue->text(), "1+");
  QTest::keyClick(fatigue, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(fatigue->text(), "");
}

// The sunsign builder's Add puts its entry at the end of the list as one
// step of undo, whatever the caret or a selection: Ctrl+Z takes it out and
// gives back what stood before, typed or added.
TEST_F(RuleforgeWindowTest, EachSunsignAddIsOneUndoStep) {
  auto w = Start();
  TSkillPage* page = w->SkillPage(0);
  QLineEdit* signs = Child<QLineEdit>(page, "SunEditPhy");
  auto add = [page](const char* sign, int plus) { AddSunsign(*page, sign, plus); };
  auto undo = [signs] { QTest::keyClick(signs, Qt::Key_Z, Qt::ControlModifier); };
  QTest::keyClicks(signs, "LAD+2");
  add("Lado", 1);
  EXPECT_EQ(signs->text(), "LAD+2, Lad+1");
  undo();
  EXPECT_EQ(signs->text(), "LAD+2");
  signs->selectAll();  // kept: the entry goes after it
  add("Masara", 3);
  add("Skorus", 2);
  EXPECT_EQ(signs->text(), "LAD+2, Mas+3, Sko+2");
  undo();
  EXPECT_EQ(signs->text(), "LAD+2, Mas+3");
  undo();
  EXPECT_EQ(signs->text(), "LAD+2");
  undo();
  EXPECT_EQ(signs->text(), "");
  add("Ulandus", 4);
  EXPECT_EQ(signs->text(), "Ula+4");
  undo();
  EXPECT_EQ(signs->text(), "");
}

// ---------------------------------------------------------------- files

TEST_F(RuleforgeWindowTest, StartedWithAMissingFileSavesItWithoutAQuestion) {
  std::string path = dir / "AddOn/New one.add";
  auto w = Start({QString::fromStdString(path)});
  EXPECT_EQ(w->CurrentAddonFile(), path);
  EXPECT_EQ(w->StatusText().toStdString(), " " + path);
  w->Save1Click();
  EXPECT_TRUE(ui.questions.isEmpty());
  EXPECT_TRUE(CanOpenFile(path));
  // Saving again over it asks each time; No writes nothing.
  WriteFileAtomic(path, "old");
  w->Save1Click();
  EXPECT_EQ(ui.questions.size(), 1);
  EXPECT_EQ(ui.questions[0], "Are you sure you want to overwrite this file?\nNew one.add");
  EXPECT_EQ(ReadWholeFile(path), "old");
}

TEST_F(RuleforgeWindowTest, StartedWithAPathHoldingBlanksAndAQuote) {
  std::filesystem::create_directories(dir / "my add-ons");
  std::string path = Write("my add-ons/it's \"mine\".add", "1|12|3|Extra|{ (STR + AGL + AGL) / 3 }||||\r\n");
  auto w = Start({QString::fromStdString(path)});
  EXPECT_EQ(w->CurrentAddonFile(), path);
  ASSERT_EQ(w->Pages().skills[0].size(), 1u);
}

// Add-on files in folders with letters beyond ASCII, one Windows-1252 holds
// and one it cannot: given at start, opened, saved under a new name.
TEST_F(RuleforgeWindowTest, FoldersBeyondAsciiOpenAndSave) {
  for (const char* folder : {"J\xC3\xBCrgen", "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9"}) {
    std::filesystem::create_directories(dir / folder);
    const std::string a = Write(std::string(folder) + "/a.add", "2|7|;dagger|1.0|11|1,2|-|1,3,2|10\r\n");
    auto w = Start({QString::fromStdString(a)});
    EXPECT_EQ(w->CurrentAddonFile(), a);
    EXPECT_EQ(w->StatusText(), " " + QString::fromStdString(a));
    ASSERT_EQ(w->Pages().weapons.size(), 1u) << folder;
    ui.openFile = QString::fromStdString(a);
    w->Open1Click();
    EXPECT_EQ(w->CurrentAddonFile(), a);
    const std::string b = dir / (std::string(folder) + "/b.add");
    ui.saveFile = QString::fromStdString(b);
    w->SaveAs1Click();
    EXPECT_EQ(w->CurrentAddonFile(), b);
    EXPECT_NE(ReadWholeFile(b).find(";dagger"), std::string::npos);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(RuleforgeWindowTest, OpenSaveAsAndNew) {
  std::string a = Write("a.add", "2|7|;dagger|1.0|11|1,2|-|1,3,2|10\r\n");
  auto w = Start();
  ui.openFile = QString::fromStdString(a);
  w->Open1Click();
  EXPECT_EQ(ui.openFolder.toStdString(), dir / "AddOn/");
  EXPECT_EQ(w->CurrentAddonFile(), a);
  ASSERT_EQ(w->Pages().weapons.size(), 1u);

  std::string b = Write("b.add", "old");
  ui.saveFile = QString::fromStdString(b);
  ui.answer = false;
  w->SaveAs1Click();
  EXPECT_EQ(ui.suggestedSave.toStdString(), dir / "AddOn/a.add");
  EXPECT_EQ(ReadWholeFile(b), "old");
  EXPECT_EQ(w->CurrentAddonFile(), a);
  ui.answer = true;
  w->SaveAs1Click();
  EXPECT_EQ(w->CurrentAddonFile(), b);
  EXPECT_NE(ReadWholeFile(b).find(" 2 | 7   | ;dagger"), std::string::npos);
  // A name without an extension gets ".add".
  ui.saveFile = QString::fromStdString(dir / "c");
  w->SaveAs1Click();
  EXPECT_EQ(w->CurrentAddonFile(), dir / "c.add");

  w->New1Click();
  EXPECT_TRUE(w->Pages().weapons.empty());
  EXPECT_EQ(w->CurrentAddonFile(), "");
  EXPECT_EQ(w->StatusText(), " ");
}

// Save As, and Save with no file yet, refuse what the generator's dialogs
// refuse: a name with a control character is named by its code, nothing is
// written and the current file stays.
TEST_F(RuleforgeWindowTest, SavingRefusesANameWithAControlCharacter) {
  auto w = Start();
  const QString folder = QString::fromStdString(dir / "AddOn/");
  for (const TControlName& c : ControlCharacterNames())
    for (const auto& [menu, save] :
         {std::pair{"Save As", &TForm1::SaveAs1Click}, std::pair{"Save", &TForm1::Save1Click}}) {
      SCOPED_TRACE(std::string(menu) + ", " + c.What);
      ui.saveFile = folder + c.Name;
      ui.messages.clear();
      ((*w).*save)();
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_TRUE(ui.messages[0].second.contains(c.Code)) << ui.messages[0].second.toStdString();
      EXPECT_EQ(w->CurrentAddonFile(), "");
      EXPECT_EQ(QDir(folder).entryList({"a*"}, QDir::AllEntries | QDir::Hidden | QDir::CaseSensitive),
                QStringList());
    }
}

TEST_F(RuleforgeWindowTest, SkippedRowsAreToldAndAFailedSaveKeepsTheFile) {
  std::string path = Write("bad.add", "1|1|1|A|||||\r\nx|2|1|B|||||\r\n1|3|1|C|||||\r\n");
  auto w = Start({QString::fromStdString(path)});
  EXPECT_EQ(w->Pages().skills[0].size(), 2u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(w->StatusText().indexOf("1 row(s) could not be read"), -1);
  // A folder in place of the file: the save fails with a message.
  std::filesystem::create_directories(dir / "folder.add/inside");
  ui.saveFile = QString::fromStdString(dir / "folder.add");
  ui.answer = true;
  w->SaveAs1Click();
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(w->CurrentAddonFile(), path);
}

// ---------------------------------------------------------------- skill pages

TEST_F(RuleforgeWindowTest, SkillPageAddFindUpdateDelete) {
  auto w = Start();
  TSkillPage* page = w->SkillPage(0);
  TPageRows& rows = w->Pages().skills[0];
  for (const char* n : {"1", "2", "4"}) rows.push_back(Skill(n));
  page->Refresh();
  Click(*page, "FindPhyButton");
  EXPECT_EQ(Text(*page, "NumEditPhy"), "3");
  Click(*page, "FindPhyXButton");
  EXPECT_EQ(Text(*page, "NumEditPhy"), "12");

  // The sunsign builder.
  auto choose = [page](const char* sign, int plus) { AddSunsign(*page, sign, plus); };
  choose("Lado", 3);
  choose("Masara", 2);
  choose("Skorus", 1);
  EXPECT_EQ(Text(*page, "SunEditPhy"), "Lad+3, Mas+2, Sko+1");

  Type(*page, "NameEditPhy", "Extra");
  Type(*page, "OMLEditPhy", "3");
  Child<QComboBox>(page, "Stat2Phy")->setCurrentIndex(5);  // AGL
  Click(*page, "AddPhyButton");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].Cells(), (std::vector<std::string>{"12", "3", "Extra", "COM + AGL + COM",
                                                      "Lad+3, Mas+2, Sko+1"}));
  EXPECT_EQ(Text(*page, "NumEditPhy"), "");  // reset
  // A used number: refused with a message naming the row that has it.
  Type(*page, "NumEditPhy", "12");
  Type(*page, "NameEditPhy", "Again");
  Type(*page, "OMLEditPhy", "1");
  Click(*page, "AddPhyButton");
  EXPECT_EQ(rows.size(), 4u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].second, "Number 12 is already used by Extra.");
  // A "|" is refused with a message.
  Type(*page, "NumEditPhy", "13");
  Type(*page, "NameEditPhy", "Bad|name");
  Click(*page, "AddPhyButton");
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_EQ(ui.messages.size(), 2u);

  // Selecting shows the row and where it lies.
  page->ListView()->SelectRow(3);
  EXPECT_EQ(Child<QLabel>(page, "LabelPhy")->text(),
            "Physical Skills\nNumber 1-11\nExtra skills 12-50\nAt 12 (12-50) Extra");
  EXPECT_EQ(Text(*page, "NameEditPhy"), "Extra");
  EXPECT_EQ(Child<QComboBox>(page, "Stat2Phy")->currentText(), "AGL");
  // Update moves the row to its place; a number outside the page changes nothing.
  page->ListView()->SelectRow(1);
  Type(*page, "NumEditPhy", "60");
  Click(*page, "UpdatePhyButton");
  EXPECT_EQ(rows[1].Cell(0), "2");
  Type(*page, "NumEditPhy", "7");
  Click(*page, "UpdatePhyButton");
  EXPECT_EQ(rows[2].Cell(0), "7");
  EXPECT_EQ(page->ListView()->SelectedRow(), 2);
  // The label tells where the new number lies.
  EXPECT_EQ(Child<QLabel>(page, "LabelPhy")->text(),
            "Physical Skills\nNumber 1-11\nExtra skills 12-50\nAt 7 (1-11)");
  // Delete asks with the number and the name.
  ui.answer = false;
  Click(*page, "DeletePhyButton");
  EXPECT_EQ(ui.questions.last(), "Are you sure you want to erase this entry?\n7 S2");
  EXPECT_EQ(rows.size(), 4u);
  ui.answer = true;
  Click(*page, "DeletePhyButton");
  EXPECT_EQ(rows.size(), 3u);
}

// A name of hundreds of letters without a blank would make the question box
// wider than the screen, its end cut off: the question cuts the name as the
// message of a used number does.
TEST_F(RuleforgeWindowTest, DeleteAsksWithALongNameCut) {
  const std::string sixty(60, 'n');
  const struct {
    std::string name, shown;
  } cases[] = {
      {sixty, sixty},
      {sixty + "x", sixty + "..."},
      {std::string(400, 'L'), std::string(60, 'L') + "..."},
  };
  for (const auto& c : cases) {
    std::string path = Write("long.add", "1|5|1|" + c.name + "|{ (STR + AGL + AGL) / 3 }||||\r\n");
    auto w = Start({QString::fromStdString(path)});
    ASSERT_EQ(w->Pages().skills[0].size(), 1u);
    TSkillPage* page = w->SkillPage(0);
    page->ListView()->SelectRow(0);
    ui.questions.clear();
    ui.answer = false;
    Click(*page, "DeletePhyButton");
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions.last().toStdString(),
              "Are you sure you want to erase this entry?\n5 " + c.shown);
    EXPECT_EQ(w->Pages().skills[0].size(), 1u);
  }
}

TEST_F(RuleforgeWindowTest, SkillFormulaOfAnotherShapeIsKeptUnlessStatsAreChosen) {
  std::string path = Write("f.add", "1|600|1|Odd|{ (STR + AGL) / 2 }|NAD+10|||\r\n");
  auto w = Start({QString::fromStdString(path)});
  TSkillPage* page = w->SkillPage(5);
  TPageRows& rows = w->Pages().skills[5];
  ASSERT_EQ(rows.size(), 1u);
  page->ListView()->SelectRow(0);
  EXPECT_EQ(Child<QComboBox>(page, "Stat1Cmb")->currentIndex(), -1);
  Type(*page, "NameEditCmb", "Renamed");
  Click(*page, "UpdateCmbButton");
  EXPECT_EQ(SkillFormula(rows[0]), "{ (STR + AGL) / 2 }");
  EXPECT_EQ(rows[0].Cell(kSkillName), "Renamed");
  // One list chosen, the others not: refused.
  Child<QComboBox>(page, "Stat1Cmb")->setCurrentIndex(1);
  Click(*page, "UpdateCmbButton");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(SkillFormula(rows[0]), "{ (STR + AGL) / 2 }");
  // Combat Add 800: outside the page, nothing.
  Click(*page, "ClearCmbButton");
  Type(*page, "NumEditCmb", "800");
  Type(*page, "NameEditCmb", "X");
  Type(*page, "OMLEditCmb", "1");
  Click(*page, "AddCmbButton");
  EXPECT_EQ(rows.size(), 1u);
}

// ---------------------------------------------------------------- weapon and armour

TEST_F(RuleforgeWindowTest, WeaponAddDefaultsAndRefusals) {
  auto w = Start();
  TWeaponPage* page = w->WeaponPage();
  TPageRows& rows = w->Pages().weapons;
  Type(*page, "Edit1", "7");
  Type(*page, "Edit3", "2.5");
  Type(*page, "Edit4", "12");
  Click(*page, "Button2");  // no cost
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Text(*page, "Edit5"), "n");
  EXPECT_EQ(Text(*page, "Edit10"), "-");
  Type(*page, "Edit11", "30");
  Click(*page, "Button2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Cells(), (std::vector<std::string>{"7", "", "2.5", "12", "n", "n", "n", "-", "-",
                                                      "-", "30"}));
  // A value next to "n" is refused.
  Type(*page, "Edit1", "8");
  Type(*page, "Edit3", "1");
  Type(*page, "Edit4", "9");
  Type(*page, "Edit5", "n");
  Type(*page, "Edit6", "4");
  Click(*page, "Button2");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(ui.messages.size(), 2u);
  // Number 54: refused, but the defaults are shown.
  Click(*page, "Button4");
  Type(*page, "Edit1", "54");
  Type(*page, "Edit3", "1");
  Type(*page, "Edit4", "9");
  Type(*page, "Edit11", "9");
  Click(*page, "Button2");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(Text(*page, "Edit7"), "n");
  Click(*page, "Button1");
  EXPECT_EQ(Text(*page, "Edit1"), "1");

  // Update stores the texts with the same checks.
  page->ListView()->SelectRow(0);
  EXPECT_EQ(Child<QLabel>(page, "Label2")->text(), "At 7 (1-53)");
  Type(*page, "Edit11", "");
  Click(*page, "Button3");
  EXPECT_EQ(rows[0].Cell(kWeaponCost), "30");
  Type(*page, "Edit11", "4,5");  // pasted: not a number the generator reads
  Click(*page, "Button3");
  EXPECT_EQ(rows[0].Cell(kWeaponCost), "30");
  EXPECT_EQ(ui.messages.size(), 5u);
  Type(*page, "Edit11", "45");
  Type(*page, "Edit8", "");
  Click(*page, "Button3");
  EXPECT_EQ(rows[0].Cell(kWeaponCost), "45");
  EXPECT_EQ(rows[0].Cell(kWeaponB), "-");
}

TEST_F(RuleforgeWindowTest, KeyRules) {
  auto w = Start();
  TWeaponPage* page = w->WeaponPage();
  QLineEdit* weight = Child<QLineEdit>(page, "Edit3");
  QTest::keyClicks(weight, "1,5,");
  EXPECT_EQ(weight->text(), "1.5");
  QLineEdit* attack = Child<QLineEdit>(page, "Edit5");
  QTest::keyClicks(attack, "-5n");
  EXPECT_EQ(attack->text(), "n");
  attack->clear();
  QTest::keyClicks(attack, "-N");
  EXPECT_EQ(attack->text(), "n");
  attack->clear();
  QTest::keyClicks(attack, "--5x");
  EXPECT_EQ(attack->text(), "-5");
  QLineEdit* blunt = Child<QLineEdit>(page, "Edit8");
  QTest::keyClicks(blunt, "-a-3");
  EXPECT_EQ(blunt->text(), "-3");
  QLineEdit* number = Child<QLineEdit>(w->SkillPage(1), "NumEditCom");
  QTest::keyClicks(number, "5a1x2");
  EXPECT_EQ(number->text(), "512");
  QTest::keyClick(number, Qt::Key_Backspace);
  EXPECT_EQ(number->text(), "51");
}

TEST_F(RuleforgeWindowTest, ArmourPresetsPiecesAndSave) {
  auto w = Start();
  TArmourPage* page = w->ArmourPage();
  std::string path = dir / "armour.add";
  Click(*page, "Button8");  // Insert VM2
  EXPECT_EQ(Text(*page, "Edit24"), "4");
  EXPECT_TRUE(w->SaveAddonFile(path));
  EXPECT_NE(ReadWholeFile(path).find("   4,5,4,3,   "), std::string::npos);
  Click(*page, "Button9");  // Insert VM3
  w->SaveAddonFile(path);
  EXPECT_NE(ReadWholeFile(path).find("   4,4,3,3,   "), std::string::npos);
  Click(*page, "Button6");  // Clear All
  Type(*page, "Edit12", "5");
  w->SaveAddonFile(path);
  EXPECT_EQ(Text(*page, "Edit43"), "0");
  Click(*page, "Button6");
  w->SaveAddonFile(path);
  EXPECT_NE(ReadWholeFile(path).find("\n; 3 |     |     |1,2,1,2,"), std::string::npos);
  EXPECT_EQ(Text(*page, "Edit43"), "");
  // A pasted "," would shift every later value: the save is refused.
  Type(*page, "Edit13", "1,2");
  EXPECT_FALSE(w->SaveAddonFile(path));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ReadWholeFile(path).find("\n; 3 |     |     |1,2,1,2,"), std::string::npos);
  Click(*page, "Button6");

  TPageRows& pieces = w->Pages().armourPieces;
  Type(*page, "Edit44", "5");
  Type(*page, "Edit45", "Surcoat");
  Type(*page, "Edit46", "5.2");
  Click(*page, "Button10");  // no price
  EXPECT_TRUE(pieces.empty());
  EXPECT_EQ(ui.messages.size(), 2u);
  Type(*page, "Edit47", "104");
  Click(*page, "Button10");
  ASSERT_EQ(pieces.size(), 1u);
  page->Pieces()->ListView()->SelectRow(0);
  EXPECT_EQ(Child<QLabel>(page, "Label76")->text(), "At 5 (1-63)");
  EXPECT_EQ(Text(*page, "Edit45"), "Surcoat");
  Type(*page, "Edit44", "9");
  Type(*page, "Edit47", "120");
  Click(*page, "Button11");
  EXPECT_EQ(pieces[0].Cells(), (std::vector<std::string>{"9", "Surcoat", "5.2", "120"}));
  Click(*page, "Button14");
  EXPECT_EQ(Text(*page, "Edit44"), "1");
  ui.answer = true;
  page->Pieces()->ListView()->SelectRow(0);
  Click(*page, "Button13");
  EXPECT_EQ(ui.questions.last(), "Are you sure you want to erase this entry?\n9 Surcoat");
  EXPECT_TRUE(pieces.empty());
}

// ---------------------------------------------------------------- spells and incantations

// The columns widen to the longest texts wherever they stand among many
// rows, and never beyond 600 pixels.
TEST_F(RuleforgeWindowTest, ColumnsWidenToTheLongestTextsOfManyRows) {
  auto w = Start();
  TSpellPage* page = w->SpellPage();
  TPageRows& rows = w->Pages().spells;
  const std::string longName(40, 'W'), longest(400, 'W');
  for (int n = 1; n <= 3000; ++n)
    rows.push_back(MagicRow(std::to_string(n % 700 + 1), "1", n == 2999 ? longName : "s", "f",
                            n % 500 == 0 ? "tt" : "t", "r", n == 1500 ? longest : "d", ""));
  page->Refresh();
  QTableView* list = page->ListView();
  const QFontMetrics fm = list->fontMetrics();
  EXPECT_GE(list->columnWidth(kMagicName), fm.horizontalAdvance(QString::fromStdString(longName)));
  EXPECT_GE(list->columnWidth(kMagicTime), fm.horizontalAdvance("tt"));
  EXPECT_EQ(list->columnWidth(kMagicDuration), 600);
  EXPECT_LT(list->columnWidth(kMagicRange), 300);  // the header and "r" only
}

TEST_F(RuleforgeWindowTest, SpellPage) {
  auto w = Start();
  TSpellPage* page = w->SpellPage();
  TPageRows& rows = w->Pages().spells;
  for (int n = 1; n <= 38; ++n) rows.push_back(MagicRow(std::to_string(n), "1", "s", "f", "t", "r", "d", ""));
  page->Refresh();
  Click(*page, "Button15");
  EXPECT_EQ(Text(*page, "Edit48"), "39");
  Click(*page, "Button31");
  EXPECT_EQ(Text(*page, "Edit48"), "39");
  Click(*page, "Button37");
  EXPECT_EQ(Text(*page, "Edit48"), "645");

  Type(*page, "Edit48", "40");
  Child<QComboBox>(page, "ComboBox1")->setCurrentIndex(0);  // "M"
  for (const char* e : {"Edit49", "Edit50", "Edit51", "Edit52"}) Type(*page, e, "x");
  Click(*page, "Button16");  // no duration: nothing
  EXPECT_EQ(rows.size(), 38u);
  Type(*page, "Edit53", "d");
  Click(*page, "Button16");
  ASSERT_EQ(rows.size(), 39u);
  EXPECT_EQ(rows[38].Cell(kMagicLevel), "0");
  EXPECT_EQ(rows[38].Cell(kMagicExplanation), "");
  page->ListView()->SelectRow(38);
  EXPECT_EQ(Child<QComboBox>(page, "ComboBox1")->currentText(), "M");
  EXPECT_EQ(Child<QLabel>(page, "Label79")->text(), "At 40 (39-100) Lyahvi Extra");
  // Update to the number of another row: refused as Add refuses it; to a
  // free number and another level; then delete.
  Type(*page, "Edit48", "5");
  Child<QComboBox>(page, "ComboBox1")->setCurrentIndex(10);
  Click(*page, "Button17");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().second, "Number 5 is already used by s.");
  EXPECT_EQ(rows[38].Cell(0), "40");
  Type(*page, "Edit48", "39");
  Click(*page, "Button17");
  ASSERT_EQ(rows.size(), 39u);
  EXPECT_EQ(rows[38].Cell(0), "39");
  EXPECT_EQ(rows[38].Cell(kMagicLevel), "10");
  EXPECT_EQ(page->ListView()->SelectedRow(), 38);
  ui.answer = true;
  Click(*page, "Button19");
  EXPECT_EQ(ui.questions.last(), "Are you sure you want to erase this entry?\n39 x");
  EXPECT_EQ(rows.size(), 38u);
}

TEST_F(RuleforgeWindowTest, SelectingARowWithAnOddLevelNeverMixesTwoRows) {
  std::string path = Write("s.add", "5|10|3|First|f1|t1|r1|d1|e1\r\n5|11|;x|Second|f2|t2|r2|d2|\r\n");
  auto w = Start({QString::fromStdString(path)});
  TSpellPage* page = w->SpellPage();
  TPageRows& rows = w->Pages().spells;
  page->ListView()->SelectRow(0);
  page->ListView()->SelectRow(1);
  EXPECT_EQ(Child<QComboBox>(page, "ComboBox1")->currentIndex(), -1);
  EXPECT_EQ(Text(*page, "Edit49"), "Second");
  EXPECT_EQ(Text(*page, "Edit50"), "f2");
  EXPECT_EQ(Text(*page, "Edit54"), "");
  Click(*page, "Button17");  // Update keeps the level without a choice
  EXPECT_EQ(rows[1].Cells(), (std::vector<std::string>{"11", ";x", "Second", "f2", "t2", "r2", "d2", ""}));
}

TEST_F(RuleforgeWindowTest, AnUpdateWithoutChangesKeepsEveryByte) {
  std::string text = "5|10|3|Caf\xE9 \x81\x8D\x8F\x90\x9D|f\x80|t|r|d|\xFF\r\n";
  std::string path = Write("h.add", text);
  auto w = Start({QString::fromStdString(path)});
  TPageRows& rows = w->Pages().spells;
  ASSERT_EQ(rows.size(), 1u);
  TPageRow before = rows[0];
  w->SpellPage()->ListView()->SelectRow(0);
  Click(*w->SpellPage(), "Button17");
  EXPECT_EQ(rows[0].Cells(), before.Cells());
}

// Blanks at the ends of a field go out when Add or Update takes it, as
// reading the cell would drop them; an info text keeps those at its start,
// which reading keeps after the ";". The save opened and saved again gives
// the same bytes, and every page shows what the file holds.
TEST_F(RuleforgeWindowTest, AnUpdateTakesTheFieldsAsTheFileGivesThemBack) {
  const std::string path = Write("blanks.add",
                                 "1|12|3|Climbing|{ (STR + AGL + AGL) / 3 }||||\r\n"
                                 "2|7|;dagger|1.0|11|1,2|-|1,3,2|10\r\n"
                                 "4|5|;Surcoat|5.2|104||||\r\n"
                                 "5|10|3|First|f1|t1|r1|d1|e1\r\n");
  auto w = Start({QString::fromStdString(path)});
  TAddonPages& pages = w->Pages();
  TSkillPage* skills = w->SkillPage(0);
  skills->ListView()->SelectRow(0);
  Type(*skills, "NameEditPhy", " Climbing up  ");
  Click(*skills, "UpdatePhyButton");
  TWeaponPage* weapons = w->WeaponPage();
  weapons->ListView()->SelectRow(0);
  Type(*weapons, "Edit2", "  long dagger  ");
  Type(*weapons, "Edit11", "10 ");
  Click(*weapons, "Button3");
  TArmourPage* armour = w->ArmourPage();
  armour->Pieces()->ListView()->SelectRow(0);
  Type(*armour, "Edit45", " Surcoat  ");
  Click(*armour, "Button11");
  TSpellPage* spells = w->SpellPage();
  spells->ListView()->SelectRow(0);
  Type(*spells, "Edit49", " Lead");
  Type(*spells, "Edit54", "x  ");
  Click(*spells, "Button17");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(pages.skills[0][0].Cell(kSkillName), "Climbing up");
  EXPECT_EQ(pages.weapons[0].Cell(kWeaponInfo), "  long dagger");
  EXPECT_EQ(pages.weapons[0].Cell(kWeaponCost), "10");
  EXPECT_EQ(pages.armourPieces[0].Cell(kPieceName), " Surcoat");
  EXPECT_EQ(pages.spells[0].Cell(kMagicName), "Lead");
  EXPECT_EQ(pages.spells[0].Cell(kMagicExplanation), "x");

  const std::string first = dir / "first.add", second = dir / "second.add";
  ASSERT_TRUE(w->SaveAddonFile(first));
  const TAddonPages held = pages;
  auto again = Start({QString::fromStdString(first)});
  ASSERT_TRUE(again->SaveAddonFile(second));
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
  EXPECT_EQ(again->Pages().skills[0][0].Cells(), held.skills[0][0].Cells());
  EXPECT_EQ(again->Pages().weapons[0].Cells(), held.weapons[0].Cells());
  EXPECT_EQ(again->Pages().armourPieces[0].Cells(), held.armourPieces[0].Cells());
  EXPECT_EQ(again->Pages().spells[0].Cells(), held.spells[0].Cells());
}

// A weapon's A/D and B/E/P cells show as fields split at ",", each as the
// row holds it, a blank beside a comma too; an Update without a change
// gives them back so, and the row is saved in the bytes a save without the
// Update writes. A value the user types goes without the blanks at its ends.
TEST_F(RuleforgeWindowTest, AnUpdateWithoutAChangeWritesAWeaponRowAsItWas) {
  struct Case {
    const char* attackDefence;
    const char* bluntEdgePoint;
    const char* shownD;  // Edit6
    const char* shownE;  // Edit9
  } cases[] = {
      {"6, 1", " 1, 2, 3", " 1", " 2"},
      {"6 ,1", "1 ,2 ,3", "1", "2 "},
      {"-5 , -3", "4, -,  -", " -3", " -"},
      {"6,1", "1,2,3", "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attackDefence) + " | " + c.bluntEdgePoint);
    const std::string path = Write("weapon.add", std::string("2|7|;dagger|1.0|11|") +
                                                     c.attackDefence + "|-|" + c.bluntEdgePoint +
                                                     "|10\r\n");
    auto w = Start({QString::fromStdString(path)});
    TWeaponPage* page = w->WeaponPage();
    const std::string plain = dir / "plain.add", updated = dir / "updated.add";
    ASSERT_TRUE(w->SaveAddonFile(plain));
    page->ListView()->SelectRow(0);
    EXPECT_EQ(Text(*page, "Edit6"), c.shownD);
    EXPECT_EQ(Text(*page, "Edit9"), c.shownE);
    Click(*page, "Button3");
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(w->SaveAddonFile(updated));
    EXPECT_EQ(WeaponLine(ReadWholeFile(updated)), WeaponLine(ReadWholeFile(plain)));
    EXPECT_TRUE(ReadWholeFile(updated) == ReadWholeFile(plain));

    // Typed values go without their blanks; the fields left keep theirs.
    const TPageRow& row = w->Pages().weapons[0];
    const std::vector<std::string> before = row.Cells();
    Type(*page, "Edit6", " 2 ");
    Type(*page, "Edit9", "5 ");
    Click(*page, "Button3");
    std::vector<std::string> expected = before;
    expected[kWeaponD] = "2";
    expected[kWeaponE] = "5";
    EXPECT_EQ(row.Cells(), expected);
  }
  // The row as written, kept by the Update.
  const std::string path = Write("weapon.add", "2|7|;dagger|1.0|11|6, 1|-| 1, 2, 3|10\r\n");
  auto w = Start({QString::fromStdString(path)});
  w->WeaponPage()->ListView()->SelectRow(0);
  Click(*w->WeaponPage(), "Button3");
  ASSERT_TRUE(w->SaveAddonFile(dir / "saved.add"));
  EXPECT_EQ(WeaponLine(ReadWholeFile(dir / "saved.add")),
            " 2 | 7   | ;dagger              | 1.0    | 11      | 6, 1  | -        | 1, 2, 3 | 10");
}

TEST_F(RuleforgeWindowTest, IncantationPage) {
  auto w = Start();
  TIncantationPage* page = w->IncantationPage();
  TPageRows& rows = w->Pages().incantations;
  Click(*page, "Button100");  // Tribal Automatic X
  EXPECT_EQ(Text(*page, "Edit55"), "607");
  Child<QComboBox>(page, "ComboBox2")->setCurrentIndex(9);  // "X"
  for (const char* e : {"Edit56", "Edit57", "Edit58", "Edit59", "Edit60"}) Type(*page, e, "x");
  Click(*page, "Button21");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Cell(kMagicLevel), "10");
  page->ListView()->SelectRow(0);
  EXPECT_EQ(Child<QComboBox>(page, "ComboBox2")->currentText(), "X");
  EXPECT_EQ(Child<QLabel>(page, "Label87")->text(), "At 607 (607-650)\nTribe Auto/Extra");
  Click(*page, "Button59");  // Gargun
  EXPECT_EQ(Text(*page, "Edit55"), "1601");
  EXPECT_EQ(page->findChildren<QPushButton*>().size(), 66 + 4);
}

// ---------------------------------------------------------------- started by Veskgen

TEST(RuleforgeLaunch, ThePathReachesTheProgramAsOneArgument) {
  ScratchDir dir;
  std::string record = dir / "arguments.txt";
  std::string helper = dir / "record-arguments";
  WriteFileAtomic(helper, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" +
                              record + "\"\n");
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  std::string path = dir / "my add-ons/it's a \"quoted\" $HOME name.add";
  QtUserInterface ui;
  EXPECT_EQ(ui.RunAndWait(QString::fromStdString(helper), {QString::fromStdString(path)}), 0);
  EXPECT_EQ(ReadWholeFile(record), "[" + path + "]\n");
}

// ---------------------------------------------------------------- hostile files and settings

TEST_F(RuleforgeWindowTest, StartedWithAPathThatIsNoFileItIsRefusedWithAMessage) {
  std::filesystem::create_directory(dir / "folder.add");
  ASSERT_EQ(mkfifo((dir / "fifo.add").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "nothing.add", dir / "dangling.add");
  for (const char* name : {"folder.add", "fifo.add", "dangling.add"}) {
    SCOPED_TRACE(name);
    ui.messages.clear();
    auto w = Start({QString::fromStdString(dir / name)});
    EXPECT_EQ(w->CurrentAddonFile(), "");
    EXPECT_EQ(w->StatusText(), " ");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
    EXPECT_TRUE(ui.messages[0].second.contains(QString::fromStdString(dir / name)));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.add"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.add"));
}

TEST_F(RuleforgeWindowTest, OneBoxForAFileOfBadRows) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "not a row\r\n";
  auto w = Start({QString::fromStdString(Write("bad.add", text + "1|1|1|One|||||\r\n"))});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].second.endsWith("... and 20 more rows like these"));
  EXPECT_EQ(w->Pages().skills[0].size(), 1u);
}

TEST_F(RuleforgeWindowTest, AStoredSizeFarBeyondTheScreenIsClampedInEveryState) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const char* state : {"0", "1", "2"}) {
    SCOPED_TRACE(state);
    Write("Ruleforge.ini", std::string("[Window]\r\nLeft=-2147483648\r\nTop=99999999999\r\n"
                                       "Width=2147483647\r\nHeight=2147483647\r\nState=") +
                               state + "\r\n");
    auto w = Start();
    w->showNormal();
    QApplication::processEvents();
    EXPECT_LE(w->frameGeometry().width(), std::max(screen.width(), kMinimumWidth));
    EXPECT_LE(w->frameGeometry().height(), std::max(screen.height(), kMinimumHeight));
    EXPECT_GE(w->x(), 0);
    EXPECT_GE(w->y(), 0);
    w->close();
  }
}

TEST_F(RuleforgeWindowTest, ASettingsFileFarLargerThanAnyRealOneIsIgnoredWithAMessage) {
  std::string big = "[Window]\r\nWidth=900\r\n[Other]\r\n" +
                    std::string(static_cast<std::size_t>(kMaxSettingsFileSize), 'x') + "\r\n";
  Write("Ruleforge.ini", big);
  auto w = Start();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].first, MessageKind::Warning);
  EXPECT_EQ(w->size(), QSize(800, 600));  // the defaults
  EXPECT_EQ(w->SpellInsertMenu()->Menu()->actions().size(), 3);
  w->close();
  EXPECT_EQ(Ini(), big);  // neither read nor written over
}

TEST(RuleforgeTitles, MessagesAndQuestionsCarryTheProgramsName) {
  QtUserInterface ui;
  ui.SetTitle("Ruleforge");
  QStringList titles;
  auto answer = [&titles] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    titles << box->windowTitle();
    box->close();
  };
  QTimer::singleShot(0, answer);
  ui.Message(MessageKind::Error, "x");
  QTimer::singleShot(0, answer);
  ui.Question("y");
  EXPECT_EQ(titles, QStringList({"Ruleforge", "Ruleforge"}));
}

// ---------------------------------------------------------------- Update and layout

TEST_F(RuleforgeWindowTest, UpdateKeepsTheRowsPlaceAmongItsEquals) {
  auto w = Start({QString::fromStdString(Write(
      "same.add", "1|5|1|First five|||||\r\n1|5|2|Second five|||||\r\n1|6|1|Six|||||\r\n"
                  "2|7|;first|1|1|1,1|-|1,1,1|1\r\n2|7|;second|2|2|2,2|-|2,2,2|2\r\n"
                  "4|5|;first|1|1||||\r\n4|5|;second|2|2||||\r\n"
                  "5|300|1|Foo|a|b|c|d|\r\n5|100|1|Foo|a|b|c|d|\r\n5|100|2|Bar|a|b|c|d|\r\n"
                  "6|607|1|Baz|a|b|c|d|\r\n6|607|2|Qux|a|b|c|d|\r\n"))});
  struct Page {
    TRowListView* list;
    QWidget* page;
    const char* update;
    std::size_t name;
  } pages[] = {
      {w->SkillPage(0)->ListView(), w->SkillPage(0), "UpdatePhyButton", kSkillName},
      {w->WeaponPage()->ListView(), w->WeaponPage(), "Button3", kWeaponInfo},
      {w->ArmourPage()->Pieces()->ListView(), w->ArmourPage(), "Button11", kPieceName},
      {w->SpellPage()->ListView(), w->SpellPage(), "Button17", kMagicName},
      {w->IncantationPage()->ListView(), w->IncantationPage(), "Button22", kMagicName},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.update);
    const TPageRows before = p.list->Rows();
    for (int i = 0; i < static_cast<int>(before.size()); ++i) {
      p.list->SelectRow(i);
      Click(*p.page, p.update);
      EXPECT_EQ(p.list->SelectedRow(), i);
    }
    ASSERT_EQ(p.list->Rows().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(p.list->Rows()[i].Cell(p.name), before[i].Cell(p.name));
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RuleforgeWindowTest, EveryPageIsUsableAtTheSmallestSize) {
  std::string path = Write("rows.add", "1|5|1|Five|{ (STR + AGL + AGL) / 3 }|NAD+2|||\r\n"
                                       "2|7|;dagger|1|11|1,1|-|1,1,1|1\r\n4|5|;Surcoat|1|1||||\r\n"
                                       "5|10|1|Spell|a|b|c|d|e\r\n6|607|1|Baz|a|b|c|d|e\r\n");
  auto w = Start({QString::fromStdString(path)});
  w->show();
  QApplication::processEvents();
  w->resize(w->minimumSize());
  QApplication::processEvents();
  EXPECT_EQ(w->frameGeometry().size(), QSize(kMinimumWidth, kMinimumHeight));
  QTabWidget* tabs = w->PageControl();
  for (int i = 0; i < tabs->count(); ++i) {
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    tabs->setCurrentIndex(i);
    QApplication::processEvents();
    int checked = 0;
    for (QWidget* c : tabs->widget(i)->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(tabs->widget(i)) ||
          !(qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
            qobject_cast<QPushButton*>(c) || qobject_cast<QTableView*>(c)))
        continue;
      ++checked;
      // Never squashed below what the control needs to be used.
      const QSize need = c->minimumSizeHint().expandedTo(c->minimumSize());
      EXPECT_GE(c->height(), need.height()) << c->objectName().toStdString();
      EXPECT_GE(c->width(), std::min(need.width(), 24)) << c->objectName().toStdString();
    }
    EXPECT_GT(checked, 3);
  }
}

TEST_F(RuleforgeWindowTest, SelectingARowWithATwoLineLabelMovesNoGroupButton) {
  auto w = Start({QString::fromStdString(
      Write("inc.add", "6|1|1|A|a|b|c|d|\r\n6|607|1|Tribe row|a|b|c|d|\r\n"))});
  w->show();
  QApplication::processEvents();
  w->resize(w->minimumSize());
  w->PageControl()->setCurrentIndex(10);
  TIncantationPage* page = w->IncantationPage();
  auto where = [&] {
    QApplication::processEvents();
    std::vector<QRect> places;
    for (QPushButton* b : page->findChildren<QPushButton*>())
      places.push_back(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size()));
    return places;
  };
  const std::vector<QRect> before = where();
  for (int row : {1, 0, 1}) {
    page->ListView()->SelectRow(row);
    EXPECT_TRUE(where() == before) << "row " << row;
  }
  EXPECT_EQ(Child<QLabel>(page, "Label87")->text(), "At 607 (607-650)\nTribe Auto/Extra");
}

TEST_F(RuleforgeWindowTest, ThePlacementIsTheWindowsOuterSize) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  Write("Ruleforge.ini", "[Window]\r\nLeft=0\r\nTop=0\r\nWidth=" + std::to_string(screen.width()) +
                             "\r\nHeight=" + std::to_string(screen.height()) + "\r\nState=0\r\n");
  auto w = Start();
  w->show();
  QTest::qWait(50);
  const QRect outer = w->frameGeometry();
  if (outer.size() == w->size()) GTEST_SKIP() << "no window frame on this platform";
  // The whole window, status bar included, lies on the screen.
  EXPECT_EQ(outer, screen);
  w->close();
  TIniFile ini(dir / "Ruleforge.ini");
  EXPECT_EQ(ini.ReadInteger("Window", "Width", -1), screen.width());
  EXPECT_EQ(ini.ReadInteger("Window", "Height", -1), screen.height());
  EXPECT_EQ(ini.ReadInteger("Window", "Left", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 0);
}

// At the smallest size, where a page scrolls in its scroll area, the keys
// moving the chosen row of a page's list keep the row in view: the scroll
// area follows it.
TEST_F(RuleforgeWindowTest, ThePageFollowsTheRowTheKeysChooseAtTheSmallestSize) {
  std::string rows;
  for (int n = 1; n <= 40; ++n) {
    rows += "1|" + std::to_string(n) + "|1|Skill" + std::to_string(n) +
            "|{ (STR + AGL + AGL) / 3 }|NAD+2|||\r\n";
    rows += "5|" + std::to_string(n) + "|1|Spell" + std::to_string(n) + "|a|b|c|d|e\r\n";
  }
  auto w = Start({QString::fromStdString(Write("rows.add", rows))});
  w->show();
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->resize(w->minimumSize());
  QApplication::processEvents();
  QTabWidget* tabs = w->PageControl();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QApplication::processEvents();
    auto* area = qobject_cast<QScrollArea*>(tabs->widget(i));
    ASSERT_NE(area, nullptr);
    auto* list = area->widget()->findChild<TRowListView*>();
    if (!list || list->model()->rowCount() < 40) continue;
    SCOPED_TRACE(tabs->tabText(i).toStdString());
    list->setFocus(Qt::TabFocusReason);
    for (const auto& [what, key] :
         {std::pair{"End", Qt::Key_End}, std::pair{"Home", Qt::Key_Home},
          std::pair{"PgDn", Qt::Key_PageDown}, std::pair{"PgDn", Qt::Key_PageDown},
          std::pair{"Up", Qt::Key_Up}, std::pair{"End", Qt::Key_End},
          std::pair{"PgUp", Qt::Key_PageUp}, std::pair{"Home", Qt::Key_Home}}) {
      QTest::keyClick(list, key);
      QApplication::processEvents();
      const QRect cell = list->visualRect(list->currentIndex());
      const QRect shown(list->viewport()->mapTo(area->viewport(), cell.topLeft()), cell.size());
      EXPECT_TRUE(area->viewport()->rect().contains(QRect(0, shown.top(), 1, shown.height())))
          << what << ": the row at " << shown.top() << ".." << shown.bottom() << ", the view "
          << area->viewport()->height() << " high";
    }
  }
}
