// Opening an add-on file in the editor and saving it, with or without an
// Update of every row on every page, never changes what the generator reads,
// keeps every author's note whole before its row, and a second save gives
// the same bytes; the Updates change no byte: over many generated files of
// every row kind, odd spacing, both line ends, duplicates, info texts,
// sunsign lists written in full and cut, bytes above 127, rows the generator
// refuses and notes holding lines of the writer's preamble.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "ruleforgefiles/AddonFacts.h"
#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonTemplate.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "mainwindow/FakeUserInterface.h"
#include "mainwindow/WindowTest.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"

namespace {

// An author's note the generator put before a spell row of its own: the
// note's first line names it, the row's name is "Noted" and the same number.
struct TMarkedNote {
  std::vector<std::string> lines;
  std::string row;  // the start of the row as the writer writes it
  std::string name;
};

class TAddonGenerator {
 public:
  explicit TAddonGenerator(unsigned seed) : random_(seed) {}

  std::string File() {
    const char* eol = Chance(2) ? "\r\n" : "\n";
    std::string out;
    notes_.clear();
    const int rows = 5 + Below(40);
    for (int i = 0; i < rows; ++i) {
      if (Chance(5)) out += MarkedNote(eol);
      out += Row() + eol;
    }
    if (Chance(3)) out.pop_back();  // no line end after the last line
    return out;
  }
  // The marked notes of the last file.
  const std::vector<TMarkedNote>& Notes() const { return notes_; }

 private:
  // A note holding lines that also stand in the writer's preamble, alone
  // and side by side (never two that stand so there), then its row.
  std::string MarkedNote(const char* eol) {
    static const char* const kPreambleLines[] = {";", "; OR", "; Empty rows will be ignored."};
    TMarkedNote note;
    const std::string k = std::to_string(notes_.size() + 1);
    note.lines.push_back("; note " + k);
    const int lines = 1 + Below(4);
    for (int i = 0; i < lines; ++i) note.lines.push_back(Pick(kPreambleLines));
    if (Chance(3)) note.lines.push_back("; end of note " + k);
    const std::string number = std::to_string(1 + Below(750));
    note.name = "Noted " + k;
    note.row = " 5 | " + PadRight(number, 3) + " | 1  | " + note.name;
    std::string out;
    for (const std::string& l : note.lines) out += l + eol;
    out += "5|" + number + "|1|" + note.name + "|f|t|r|d|e" + eol;
    notes_.push_back(std::move(note));
    return out;
  }
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  bool Chance(int oneIn) { return Below(oneIn) == 0; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }
  std::string Blanks() { return std::string(static_cast<std::size_t>(Chance(3) ? Below(4) : 0), ' '); }
  // A cell with odd blanks around it.
  std::string Cell(const std::string& text) { return Blanks() + text + Blanks(); }
  std::string Text() {
    static const char* const kWords[] = {"Sword", "Caf\xE9", "M", "\x81\x8D\x8F\x90\x9D", "x",
                                         "Mikaad's Ward M", "\xFF\xE4", "{ML}", "{(15-SI)*0.5}",
                                         "a\tb", ""};
    std::string t = Pick(kWords);
    if (Chance(3)) t += std::string(" ") + Pick(kWords);
    return t;
  }
  std::string Number(int first, int last) {
    static const char* const kOdd[] = {"", "0", "x", "1.5", "+3", "007", "70000", "\t4"};
    if (Chance(12)) return Pick(kOdd);
    // A few numbers only, so that rows share them.
    int n = first + Below(std::min(last - first + 1, 12));
    if (Chance(4)) n = first + Below(last - first + 1);
    return std::to_string(n);
  }
  std::string Value() {
    static const char* const kValues[] = {"", "0", "1", "3", "9", ";info", ";5", ";", "+2",
                                          "300", "\t3", "a", "03", "10", "11"};
    return Pick(kValues);
  }
  std::string Sunsigns() {
    static const char* const kSigns[] = {"LAD", "Ula", "ara", "FEN", "AHN", "ANG", "NAD", "Hir",
                                         "TAR", "TAI", "SKO", "MAS", "Lado", "Masara",
                                         "Angberelius", "Tai", "ANGB", "Aral", "hira", "HIRAHIM",
                                         "XYZ", "Nad"};
    static const char* const kSeparators[] = {", ", ",", " ,", " , ", ",  "};
    static const char* const kModifiers[] = {"1", "2", "3", "4", "0", "10"};
    std::string out;
    const int entries = Below(5);
    for (int i = 0; i < entries; ++i) {
      if (i > 0) out += Pick(kSeparators);
      out += Pick(kSigns);
      if (!Chance(15)) out += std::string("+") + Pick(kModifiers);
      if (Chance(4) && i > 0) out += std::string(Pick(kSeparators)) + out.substr(0, out.find(','));
    }
    if (Chance(20)) out += ",";
    return out;
  }
  std::string Row() {
    static const char* const kOther[] = {"", "; a comment | with | bars", ";1|1|1|commented|||||",
                                         "   ", " ;1|5|1|Five|||||", "1|2|3", "7|1|1|other|||||",
                                         "1|1|1|ten columns||||||", "|||||||| "};
    // Comment lines, some of them lines the writer writes itself.
    static const char* const kComments[] = {
        "; a note", ";", ";", "; OR", ";SKILLS PHYSICAL (EXTRA) (12-50)", "; another note",
        ";------------------------------------------------------------------------------------------"
        "--------------------------------",
        ";1 | Nr  | OML | Name                           | Stat Calculation          | Sunsign "
        "Modifiers              |     |     |"};
    if (Chance(4)) return Pick(kComments);
    switch (Below(9)) {
      case 0: return Pick(kOther);
      case 1: case 2: return Skill();
      case 3: return Weapon();
      case 4: return Armour();
      case 5: return Piece();
      case 6: return Magic("5", 750);
      case 7: return Magic("6", 1650);
      default: return Skill();
    }
  }
  std::string Join(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out.append(i ? "|" : "").append(Cell(cells[i]));
    return out;
  }
  std::string Skill() {
    static const char* const kFormulas[] = {"{ (STR + AGL + AGL) / 3 }", "{(str+agl+int)/3}",
                                            "{ (DEX+DEX+WIL) / 3 }", "{ 40 }", "",
                                            "{ (STR + AGL) / 2 }", "{ (STR + XYZ + AGL) / 3 }"};
    static const int kFirsts[] = {1, 51, 101, 251, 351, 551, 751};
    int group = Pick(kFirsts);
    return Join({"1", Chance(30) ? "900" : Number(group, group + 49), Value(), Text(),
                 Pick(kFormulas), Sunsigns(), "", "", ""});
  }
  std::string Weapon() {
    static const char* const kInfos[] = {";dagger", "dagger", "", ";", "5", ";Caf\xE9"};
    static const char* const kWeights[] = {"1.0", "2", "x", "", "2.5"};
    static const char* const kQualities[] = {"11", "", "x", "12"};
    static const char* const kAd[] = {"1,2", "n/a", "5", "-", "n/a,3", "", "na", "6, 1", "5 ,-3"};
    static const char* const kHand[] = {"-", "-5", "n/a", "N/A", "na", "", "3"};
    static const char* const kImpact[] = {"1,2,3", "-", "1,-,2", "5", "", "2,3", "1, 2, 3",
                                          "4 , -,  -"};
    static const char* const kCosts[] = {"10", "12.5", "", "7"};
    return Join({"2", Number(1, 60), Pick(kInfos), Pick(kWeights), Pick(kQualities), Pick(kAd),
                 Pick(kHand), Pick(kImpact), Pick(kCosts)});
  }
  std::string Armour() {
    std::string values;
    const int count = Chance(4) ? 30 : 32;
    for (int i = 0; i < count; ++i)
      values.append(i ? "," : "").append(Blanks()).append(std::to_string(Below(11)));
    return Join({"3", Chance(6) ? "x" : "", Chance(6) ? "\t" : "", values, "", "", "", "", ""});
  }
  std::string Piece() {
    static const char* const kInfos[] = {";Surcoat", "Surcoat", "", ";"};
    static const char* const kWeights[] = {"5.2", "1", "", "x"};
    static const char* const kPrices[] = {"104", "", "9"};
    return Join({"4", Number(1, 70), Pick(kInfos), Pick(kWeights), Pick(kPrices), "", "", "", ""});
  }
  std::string Magic(const char* category, int last) {
    static const char* const kNames[] = {"Foo", "Bar M", "Caf\xE9", "Foo"};
    int first = 1 + 50 * Below(last / 50);
    return Join({category, Number(first, std::min(first + 49, last)), Value(), Pick(kNames), Text(),
                 Text(), Text(), Text(), Text()});
  }

  std::mt19937 random_;
  std::vector<TMarkedNote> notes_;
};

// The first line where two texts of facts differ, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::vector<std::string> x, y;
  SplitLines(a, x);
  SplitLines(b, y);
  for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
    std::string l = i < x.size() ? x[i] : "(none)", r = i < y.size() ? y[i] : "(none)";
    if (l != r) return "line " + std::to_string(i + 1) + ": " + l + " <> " + r;
  }
  return std::string();
}

class RuleforgeOpenSaveProperty : public GuardedGlobalsTest {
 protected:
  void SetUp() override { SetProgramDir(dir.str()); }

  // Selects every row of the list and presses its Update button.
  static void UpdateEveryRow(TRowListView* list, QWidget* page, const char* button) {
    for (int i = 0; i < static_cast<int>(list->Rows().size()); ++i) {
      list->SelectRow(i);
      Child<QPushButton>(page, button)->click();
    }
  }
  void UpdateEveryPage(TForm1& w) {
    for (int g = 0; g < kSkillGroupCount; ++g)
      UpdateEveryRow(w.SkillPage(g)->ListView(), w.SkillPage(g),
                     (std::string("Update") + kSkillGroups[g].suffix + "Button").c_str());
    UpdateEveryRow(w.WeaponPage()->ListView(), w.WeaponPage(), "Button3");
    UpdateEveryRow(w.ArmourPage()->Pieces()->ListView(), w.ArmourPage(), "Button11");
    UpdateEveryRow(w.SpellPage()->ListView(), w.SpellPage(), "Button17");
    UpdateEveryRow(w.IncantationPage()->ListView(), w.IncantationPage(), "Button22");
  }
  // Opens path in a fresh window, updates every row when asked, saves to
  // out; then opens out and saves it again to again.
  void OpenSave(const std::string& path, bool update, const std::string& out,
                const std::string& again) {
    {
      TForm1 w(ui);
      w.FormShow({QString::fromStdString(path)});
      if (update) UpdateEveryPage(w);
      ASSERT_TRUE(w.SaveAddonFile(out));
    }
    TForm1 w(ui);
    w.FormShow({QString::fromStdString(out)});
    ASSERT_TRUE(w.SaveAddonFile(again));
  }
  // Opened and saved, and with an Update of every row: what the generator
  // reads stays, a second save gives the same bytes, the author's comment
  // lines stay, each marked note stands whole just before its row, and the
  // Updates change no byte of the save.
  void Check(const std::string& text, const std::vector<TMarkedNote>& notes = {}) {
    const std::string original = dir / "original.add", first = dir / "first.add",
                      second = dir / "second.add";
    WriteFileAtomic(original, text);
    const std::string facts = AddonFacts(original);
    std::string plain;
    for (bool update : {false, true}) {
      SCOPED_TRACE(update ? "Update on every row" : "open and save");
      OpenSave(original, update, first, second);
      const std::string saved = ReadWholeFile(first);
      EXPECT_EQ(FirstDifference(AddonFacts(first), facts), "") << text;
      EXPECT_EQ(ReadWholeFile(second), saved);
      EXPECT_EQ(AuthorsComments(saved), AuthorsComments(text)) << text;
      std::vector<std::string> lines;
      SplitLines(saved, lines);
      for (const TMarkedNote& note : notes) {
        const std::size_t at = static_cast<std::size_t>(
            std::find(lines.begin(), lines.end(), note.lines[0]) - lines.begin());
        const std::size_t end = at + note.lines.size();
        ASSERT_LT(end, lines.size()) << note.name << "\n" << text;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                           lines.begin() + static_cast<std::ptrdiff_t>(end)),
                  note.lines)
            << text;
        EXPECT_EQ(lines[end].substr(0, note.row.size()), note.row) << text;
      }
      if (update)
        EXPECT_EQ(FirstDifference(saved, plain), "") << text;
      else
        plain = saved;
    }
  }
  // The comment lines that are none the writer writes, each with its count.
  static std::map<std::string, int> AuthorsComments(const std::string& text) {
    static const std::set<std::string> writers = [] {
      TAddonPages empty;
      std::vector<std::string> lines;
      SplitLines(AddonFileText(empty), lines);
      return std::set<std::string>(lines.begin(), lines.end());
    }();
    std::vector<std::string> lines;
    SplitLines(text, lines);
    std::map<std::string, int> comments;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      if (i == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
      if (!line.empty() && line[0] == ';' && !writers.count(line)) ++comments[line];
    }
    return comments;
  }

  ScratchDir dir;
  FakeUserInterface ui;
};

std::string ActivatedTemplate() {
  std::string out;
  for (const std::string& l : DefaultAddonLines()) {
    bool row = l.size() > 4 && l[0] == ';' && l[1] == ' ' && l[2] >= '1' && l[2] <= '6' &&
               l.compare(3, 2, " |") == 0 && l.find("Cloth      Quilt") == std::string::npos;
    if (row)
      out.append(" ").append(l, 1);
    else
      out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace

TEST_F(RuleforgeOpenSaveProperty, TheTemplateAndItsRowsInForce) {
  std::string text;
  for (const std::string& l : DefaultAddonLines()) text += l + "\r\n";
  Check(text);
  Check(ActivatedTemplate());
}

// The add-on files of the project's tests, data and fuzz seeds.
TEST_F(RuleforgeOpenSaveProperty, TheProjectsOwnFiles) {
  int files = 0;
  for (const char* folder : {"/tests", "/data", "/fuzz/seeds"})
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(VeskSourceDir()) + folder))
      if (entry.is_regular_file() && entry.path().extension() == ".add") {
        SCOPED_TRACE(entry.path().string());
        Check(ReadWholeFile(entry.path().string()));
        ++files;
      }
  EXPECT_GE(files, 6);
}

TEST_F(RuleforgeOpenSaveProperty, ManyGeneratedFiles) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TAddonGenerator generator(seed);
    const std::string file = generator.File();
    Check(file, generator.Notes());
    if (HasFailure()) break;
  }
}
