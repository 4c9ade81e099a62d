// The comment lines of an add-on file through the editor: the lines the
// writer does not write itself survive a save in their order, each block
// before the row it stood before, and a second save gives the same bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ruleforgefiles/AddonFacts.h"
#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonTemplate.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "mainwindow/WindowTest.h"
#include "ruleforgefiles/AddonPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeTest.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> lines;
  SplitLines(text, lines);
  return lines;
}

std::vector<std::string> CommentLines(const std::vector<std::string>& lines) {
  std::vector<std::string> comments;
  for (const std::string& l : lines)
    if (!l.empty() && l[0] == ';') comments.push_back(l);
  return comments;
}

TAddonPages Read(const std::string& text) {
  TAddonPages pages;
  TLoadResult result;
  LoadAddonText(text, "x.add", pages, result);
  return pages;
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line,
                    std::size_t from = 0) {
  return static_cast<std::size_t>(
      std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line) -
      lines.begin());
}

std::size_t IndexStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, start.size(), start) == 0) return i;
  return lines.size();
}

// The rules the generator reads from the text, through a file.
std::string Facts(const ScratchDir& dir, const std::string& text) {
  const std::string path = dir / "facts.add";
  WriteFileAtomic(path, text);
  return AddonFacts(path);
}

}  // namespace

TEST(RuleforgeComments, TheDefaultFileKeepsEveryLineTheWriterDoesNotWrite) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const std::vector<std::string> templateLines = DefaultAddonLines();
  const std::string original = Lines(templateLines);
  TAddonPages pages = Read(original);
  const std::string first = AddonFileText(pages);

  // The template holds no row: the writer's own lines for empty pages, then
  // the template's other comment lines.
  TAddonPages empty;
  const std::vector<std::string> own = SplitText(AddonFileText(empty));
  const std::vector<std::string> out = SplitText(first);
  ASSERT_GE(out.size(), own.size());
  ASSERT_EQ(
      std::vector<std::string>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(own.size())),
      own);
  const std::vector<std::string> kept(out.begin() + static_cast<std::ptrdiff_t>(own.size()),
                                      out.end());

  // The template's comment lines are kept in their order, each as often as
  // the template has it more than the writer writes it: the 415 lines the
  // writer never writes (the built-in rules as commented rows among them)
  // and a surplus ";" and dashes line.
  const std::vector<std::string> comments = CommentLines(templateLines);
  std::map<std::string, long> expected;
  for (const std::string& l : comments) ++expected[l];
  for (const std::string& l : own) --expected[l];
  std::map<std::string, long> got;
  for (const std::string& l : kept) ++got[l];
  for (const auto& [line, count] : expected)
    if (count > 0) {
      EXPECT_EQ(got[line], count) << line;
    }
  long neverWritten = 0, surplus = 0;
  for (const auto& [line, count] : expected)
    if (count > 0)
      (std::count(own.begin(), own.end(), line) == 0 ? neverWritten : surplus) += count;
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(neverWritten + surplus));
  std::size_t at = 0;
  for (const std::string& l : comments)
    if (at < kept.size() && kept[at] == l) ++at;
  EXPECT_EQ(at, kept.size()) << "kept in the template's order";

  EXPECT_EQ(Facts(dir, first), Facts(dir, original));
  TAddonPages again = Read(first);
  EXPECT_EQ(AddonFileText(again), first);
}

namespace {

// An author's file: notes above rows in no page order, a lone ";" among
// notes, the first lines of the writer's preamble copied above a spell, a
// note above a row of no page, above the armour values and after the last row.
const std::vector<std::string> kNotedFile = {
    ";--------------------------------------------------------------------------------------------"
    "------------------------------",
    "; Remove the semi-colon in front of each row to activate.",
    "; OR",
    "; Ann's add-on: fire and swords",
    "5|40|2|Fire Dart|{(15-SI)*0.5}|1 min|10 ft|{ML} min|A dart of fire",
    "; The sword I use",
    "",
    "; (longer than the built-in one)",
    "2|7|;Long sword|2.5|12|5,4|1|1,2,3|100",
    "1|20|3|Climbing far|{ (STR + AGL + AGL) / 3 }|ULA+2|||",
    "; Built-in climbing, changed",
    ";",
    "; see the rules, page 12",
    "1|5|2|Climbing|{ (STR + DEX + AGL) / 3 }|ULA+2|||",
    "; a row of no page",
    "9|1|1|x|||||",
    "; armour as I like it",
    "3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|||||",
    "; a spell I will delete",
    "5|41|1|Frost|f|t|r|d|e",
    "; the end",
    ";SKILLS PHYSICAL (EXTRA) (12-50)",
};

// The lines from the one starting with first up to the one starting with
// last, both included.
std::vector<std::string> Stretch(const std::vector<std::string>& lines, const std::string& first,
                                 const std::string& last) {
  const std::size_t from = IndexStarting(lines, first);
  std::size_t to = from;
  while (to < lines.size() && lines[to].compare(0, last.size(), last) != 0) ++to;
  if (to == lines.size()) return {};
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                  lines.begin() + static_cast<std::ptrdiff_t>(to + 1));
}

using TStrings = std::vector<std::string>;

const char* const kPhysicalColumns =
    ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
    "Modifiers              |     |     |";

}  // namespace

TEST(RuleforgeComments, NotesBetweenRowsStayBeforeTheirRowsWhereverTheRowsGo) {
  SavedGlobals saved;
  CapturedMessages messages;
  ScratchDir dir;
  const std::string original = Lines(kNotedFile);
  TAddonPages pages = Read(original);
  const std::string first = AddonFileText(pages);
  const std::vector<std::string> out = SplitText(first);

  // Each note just before its row, after the writer's headers.
  TStrings climbing = Stretch(out, "; Built-in climbing", " 1 | 5 ");
  ASSERT_EQ(climbing.size(), 4u);
  climbing.pop_back();
  EXPECT_EQ(climbing, (TStrings{"; Built-in climbing, changed", ";", "; see the rules, page 12"}));
  EXPECT_EQ(IndexStarting(out, " 1 | 5 "), IndexOf(out, kPhysicalColumns) + 5);
  EXPECT_EQ(IndexStarting(out, " 1 | 20 "), IndexOf(out, ";SKILLS PHYSICAL (EXTRA) (12-50)") + 4);
  EXPECT_EQ(Stretch(out, "; The sword", " 2 | 7 ").size(), 3u);
  EXPECT_EQ(IndexStarting(out, "; The sword"), IndexStarting(out, ";2 | Nr  | ;Infotext") + 2);
  EXPECT_EQ(IndexOf(out, "; armour as I like it") + 1, IndexStarting(out, " 3 |"));
  EXPECT_EQ(Stretch(out, "; Ann's add-on", " 5 | 40 ").size(), 2u);
  EXPECT_GT(IndexOf(out, "; Ann's add-on: fire and swords"),
            IndexOf(out, ";SHEK-PVAR - EXTRA LYAHVI SPELLS (39-100)"));
  EXPECT_EQ(Stretch(out, "; a spell I will delete", " 5 | 41 ").size(), 2u);
  // The copied preamble lines are written once, by the writer; what stood
  // after the last row, and the note of the row not read, come last.
  const TStrings comments = CommentLines(out);
  EXPECT_EQ(std::count(comments.begin(), comments.end(), "; OR"), 1);
  EXPECT_EQ(IndexOf(out, "; OR"), 2u);
  EXPECT_EQ(TStrings(out.end() - 3, out.end()),
            (TStrings{"; a row of no page", "; the end", ";SKILLS PHYSICAL (EXTRA) (12-50)"}));

  EXPECT_EQ(Facts(dir, first), Facts(dir, original));
  TAddonPages again = Read(first);
  EXPECT_EQ(AddonFileText(again), first);

  // A row changed to another number takes its note along; the note of a
  // row deleted goes to the end, in file order.
  std::size_t at = 0;
  while (RowNumber(pages.spells[at]) != 40) ++at;
  pages.spells[at].SetCells({"650", "2", "Fire Dart", "{(15-SI)*0.5}", "1 min", "10 ft", "{ML} min",
                             "A dart of fire, changed"});
  PlaceRow(pages.spells, at);
  pages.spells.erase(std::find_if(pages.spells.begin(), pages.spells.end(),
                                  [](const TPageRow& r) { return RowNumber(r) == 41; }));
  const std::vector<std::string> changed = SplitText(AddonFileText(pages));
  EXPECT_EQ(Stretch(changed, "; Ann's add-on", " 5 | 650").size(), 2u);
  EXPECT_GT(IndexOf(changed, "; Ann's add-on: fire and swords"),
            IndexOf(changed, ";SHEK-PVAR - EXTRA GRAY/NEUTRAL SPELLS (645-750)"));
  EXPECT_EQ(TStrings(changed.end() - 4, changed.end()),
            (TStrings{"; a row of no page", "; a spell I will delete", "; the end",
                      ";SKILLS PHYSICAL (EXTRA) (12-50)"}));
  // A copy of a row writes its note once.
  pages.weapons.push_back(pages.weapons[0]);
  const TStrings copied = CommentLines(SplitText(AddonFileText(pages)));
  EXPECT_EQ(std::count(copied.begin(), copied.end(), "; The sword I use"), 1);
}

namespace {

class RuleforgeCommentsWindow : public RuleforgeFolderTest {};

}  // namespace

// In the window: Update and Delete keep a row's note with it, New drops the
// notes of the file before.
TEST_F(RuleforgeCommentsWindow, UpdateDeleteAndNew) {
  const std::string path = Write("noted.add",
                                 "; climbing far, my own\r\n"
                                 "1|20|3|Climbing far|{ (STR + AGL + AGL) / 3 }|ULA+2|||\r\n"
                                 "1|21|3|Jumping far|{ (STR + AGL + AGL) / 3 }|ULA+2|||\r\n"
                                 "; the last words\r\n");
  TForm1 w(ui);
  w.FormShow({QString::fromStdString(path)});
  TSkillPage* page = w.SkillPage(0);
  page->ListView()->SelectRow(0);
  Child<QLineEdit>(page, "NumEditPhy")->setText("30");
  Child<QPushButton>(page, "UpdatePhyButton")->click();
  ASSERT_TRUE(w.SaveAddonFile(path));
  std::vector<std::string> out = SplitText(ReadWholeFile(path));
  EXPECT_EQ(IndexOf(out, "; climbing far, my own") + 1, IndexStarting(out, " 1 | 30 "));
  EXPECT_GT(IndexStarting(out, " 1 | 30 "), IndexStarting(out, " 1 | 21 "));
  EXPECT_EQ(out.back(), "; the last words");

  page->ListView()->SelectRow(1);
  ASSERT_EQ(page->ListView()->SelectedRow(), 1);
  ui.answer = true;
  Child<QPushButton>(page, "DeletePhyButton")->click();
  ASSERT_TRUE(w.SaveAddonFile(path));
  out = SplitText(ReadWholeFile(path));
  EXPECT_EQ(TStrings(out.end() - 2, out.end()),
            (TStrings{"; climbing far, my own", "; the last words"}));

  w.New1Click();
  const std::string fresh = dir / "fresh.add";
  ASSERT_TRUE(w.SaveAddonFile(fresh));
  TAddonPages empty;
  EXPECT_EQ(ReadWholeFile(fresh), AddonFileText(empty));
}

namespace {

// An author's file with a note before a row of every kind, rows the pages
// show otherwise than written (a level "03", stats in lower case, a stat
// that is no code, a formula of another shape, levels outside the lists)
// and ";" and "; OR" among the notes.
const std::vector<std::string> kNotesBeforeEveryKind = {
    "; Jo's rules",
    ";",
    "1|5|2|Climbing|{ (STR + DEX + AGL) / 3 }|ULA+2|||",
    "; stats in lower case, written by hand",
    "1|12|3|Climbing far|{(str+agl+agl)/3}|Ula+2, Lad+3|||",
    "; a formula of another shape",
    "1|13|3|Rope work|{ 40 }||||",
    "; a stat that is no code",
    ";",
    ";",
    "1|14|3|Knots|{ (STR + XYZ + AGL) / 3 }||||",
    "; orating",
    "1|60|4|Orating|{ (VOI + INT + WIL) / 3 }|MAS+1|||",
    "; a language",
    "1|140|0|Elvish|{ (VOI + INT + WIL) / 3 }||||",
    "; a script",
    "1|280|3|Runes|{ (INT + INT + DEX) / 3 }||||",
    "; a craft",
    "1|430|2|Brewing|{ (SML + SML + INT) / 3 }|TAI+1|||",
    "; a weapon skill",
    "1|620|3|Whip|{ (STR + DEX + DEX) / 3 }||||",
    "; a psionic talent",
    "1|770|1|Mind reading|{ (AUR + AUR + WIL) / 3 }||||",
    "; OR",
    "; my sword",
    "2|7|;Long sword|2.5|12|5,4|1|1,2,3|100",
    "; a net has no attack",
    "2|8|;Net|3|9|n/a|n/a|-,-,-|20",
    "; armour as I like it",
    "3|||1,2,1,2,6,3,2,5,2,4,3,4,5,5,4,4,3,5,3,4,3,8,5,3,5,9,4,5,7,10,8,6|||||",
    "; my helmet",
    "4|5|;Helm, steel|3.5|120||||",
    "; a second helmet",
    "4|6|;Helm, iron|4|90||||",
    "; multi-level, its level written 03",
    "5|40|03|Fire Dart M|{(15-SI)*0.5}|1 min|10 ft|{ML} min|A dart of fire",
    ";",
    "; OR",
    "5|41|;x|Frost|f|t|r|d|",
    "; a circle the list has not",
    "6|607|11|Blessing|Chant|1 hour|touch|{RML} days|",
    "; a call",
    "6|1600|2|Gargun call|Howl|1 min|self|1 day|Calls",
    "; the end",
};

// The pages with rows, and the button that updates the chosen row.
struct TUpdatePage {
  int page;
  const char* update;
};
const TUpdatePage kUpdatePages[] = {
    {0, "UpdatePhyButton"}, {1, "UpdateComButton"}, {2, "UpdateLanButton"}, {3, "UpdateScrButton"},
    {4, "UpdateCraButton"}, {5, "UpdateCmbButton"}, {6, "UpdatePsiButton"}, {7, "Button3"},
    {8, "Button11"},        {9, "Button17"},        {10, "Button22"},
};

}  // namespace

// Update without a change, on every row of a page, and Save: the same bytes
// as opening and saving, every note before its row.
TEST_F(RuleforgeCommentsWindow, AnUpdateWithoutAChangeSavesWhatAPlainSaveDoes) {
  const std::string path = Write("noted.add", Lines(kNotesBeforeEveryKind));
  std::string plain;
  {
    TForm1 w(ui);
    w.FormShow({QString::fromStdString(path)});
    ASSERT_TRUE(w.SaveAddonFile(dir / "plain.add"));
    plain = ReadWholeFile(dir / "plain.add");
  }
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].second.toStdString();
  const std::vector<std::string> out = SplitText(plain);
  EXPECT_EQ(IndexOf(out, "; multi-level, its level written 03") + 1,
            IndexStarting(out, " 5 | 40 "));
  EXPECT_EQ(IndexOf(out, "; a circle the list has not") + 1, IndexStarting(out, " 6 | 607 "));
  EXPECT_EQ(IndexOf(out, "; my helmet") + 1, IndexStarting(out, " 4 | 5 "));
  EXPECT_EQ(IndexOf(out, "; stats in lower case, written by hand") + 1,
            IndexStarting(out, " 1 | 12 "));

  for (const TUpdatePage& p : kUpdatePages) {
    TForm1 w(ui);
    w.FormShow({QString::fromStdString(path)});
    w.show();
    QApplication::setActiveWindow(&w);
    QWidget* page = w.PageControl()->widget(p.page);
    SCOPED_TRACE(w.PageControl()->tabText(p.page).toStdString());
    w.PageControl()->setCurrentIndex(p.page);
    auto* list = page->findChild<TRowListView*>();
    ASSERT_GT(list->Rows().size(), 0u);
    for (int i = 0; i < static_cast<int>(list->Rows().size()); ++i) {
      ChooseRowAt(list, i);
      PressByKey(Child<QPushButton>(page, p.update));
    }
    for (const auto& [kind, text] : ui.messages) ADD_FAILURE() << text.toStdString();
    ui.messages.clear();
    const std::string updated = dir / "updated.add";
    ASSERT_TRUE(w.SaveAddonFile(updated));
    EXPECT_EQ(ReadWholeFile(updated), plain);
  }
}

// A hand-written file without the writer's preamble: lines of an author's
// note that also stand in the preamble (";" then "; OR", ";" as spacers) are
// written back before the note's row, alone or side by side; only lines that
// stand together as the writer writes them are taken for its own.
TEST(RuleforgeComments, AnAuthorsNoteKeepsItsLinesThatAlsoStandInThePreamble) {
  SavedGlobals saved;
  CapturedMessages messages;
  const TStrings first = {"; Sword rules", ";", "; OR", ";", ";"};
  const TStrings spacers = {";", ";", "; spells", ";", ";"};
  const TStrings alone = {"; OR"};
  const TStrings pair = {";", "; OR"};
  const std::string original = Lines(first) +
                               "1|5|2|Climbing|{ (STR + DEX + AGL) / 3 }|ULA+2|||\r\n" +
                               Lines(spacers) + "5|40|2|Fire Dart|f|t|r|d|e\r\n" + Lines(alone) +
                               "2|7|;Long sword|2.5|12|5,4|1|1,2,3|100\r\n" + Lines(pair) +
                               "6|607|2|Blessing|Chant|1 hour|touch|1 day|\r\n";
  TAddonPages pages = Read(original);
  const std::string saved1 = AddonFileText(pages);
  const TStrings out = SplitText(saved1);
  auto before = [&out](const std::string& row, std::size_t count) {
    const std::size_t at = IndexStarting(out, row);
    if (at < count || at == out.size()) return TStrings();
    return TStrings(out.begin() + static_cast<std::ptrdiff_t>(at - count),
                    out.begin() + static_cast<std::ptrdiff_t>(at));
  };
  EXPECT_EQ(before(" 1 | 5 ", first.size()), first);
  EXPECT_EQ(before(" 5 | 40 ", spacers.size()), spacers);
  EXPECT_EQ(before(" 2 | 7 ", alone.size()), alone);
  EXPECT_EQ(before(" 6 | 607", pair.size()), pair);
  // Each line as often as the writer and the author wrote it.
  TAddonPages empty;
  const TStrings own = CommentLines(SplitText(AddonFileText(empty)));
  const TStrings comments = CommentLines(out);
  const TStrings authors = CommentLines(SplitText(original));
  for (const std::string line : {";", "; OR"})
    EXPECT_EQ(
        std::count(comments.begin(), comments.end(), line),
        std::count(own.begin(), own.end(), line) + std::count(authors.begin(), authors.end(), line))
        << line;
  TAddonPages again = Read(saved1);
  EXPECT_EQ(AddonFileText(again), saved1);
}

// Header lines copied above a row, in the order the writer writes them
// there (dashes, column line, dashes), are the writer's: the row is saved as
// it is without them, none of them left behind as an author's line, though
// the same dashes also stand apart at the head of the preamble.
TEST(RuleforgeComments, AHeaderCopiedAboveItsRowIsTakenWhole) {
  SavedGlobals saved;
  CapturedMessages messages;
  TAddonPages empty;
  const TStrings written = SplitText(AddonFileText(empty));
  struct TCase {
    const char* title;  // the header the copy is taken from
    std::string row;
  };
  const TCase cases[] = {
      {";SKILLS PHYSICAL (EXTRA) (12-50)", "1|20|3|Swimming|{ (STR + AGL + END) / 3 }||||\r\n"},
      {";SHEK-PVAR - EXTRA LYAHVI SPELLS (39-100)", "5|39|1|Spark|1|1|1|1|x\r\n"},
      {";PRIEST INCANTATIONS EXTRA AUTOMATIC (7-50)", "6|7|1|Ward|r|t|r|d|e\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.title);
    const std::size_t at = IndexOf(written, c.title);
    ASSERT_LT(at + 3, written.size());
    const TStrings copy(written.begin() + static_cast<std::ptrdiff_t>(at + 1),
                        written.begin() + static_cast<std::ptrdiff_t>(at + 4));
    TAddonPages plain = Read(c.row);
    TAddonPages copied = Read(Lines(copy) + c.row);
    EXPECT_EQ(AddonFileText(copied), AddonFileText(plain));
  }
}
