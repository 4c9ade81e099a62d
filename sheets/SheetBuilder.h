// The small functions the sheet layouts are built with: frames, captions,
// data labels, pictures, ruled rows and the repeated tables of the sheets.
#pragma once
#include <string>

#include "sheets/SheetForm.h"

constexpr int kSmallFont = -11;
constexpr int kArmourFont = -12;
constexpr int kValueFont = -15;
constexpr int kSkillRowPitch = 28;
constexpr int kSpellRowPitch = 40;
constexpr int kArmourRowPitch = 20;

class TSheetBuilder {
 public:
  explicit TSheetBuilder(TSheetForm& form) : form_(form) {}
  TSheetForm& Form() { return form_; }

  // The double page frame every sheet has.
  void PageFrames();
  // A clear rectangle.
  void Box(int x, int y, int w, int h, int pen = 1);
  // A caption that keeps its design text, named Label1, Label2, ...
  TSheetComponent& Caption(int x, int y, int w, int h, std::string text, int font = kValueFont,
                           bool bold = false, TTextAlign align = TTextAlign::Left);
  // A bold caption of height 15.
  TSheetComponent& Heading(int x, int y, int w, int h, std::string text,
                           TTextAlign align = TTextAlign::Left);
  // A label the fillers write, empty until filled.
  TSheetComponent& Data(std::string name, int x, int y, int w, int h, int font = kValueFont,
                        TTextAlign align = TTextAlign::Left, bool bold = false,
                        bool wordWrap = false);
  // A picture: built-in artwork, or an empty data picture when artwork is "".
  TSheetComponent& Image(std::string name, int x, int y, int w, int h, std::string artwork = "");
  // A horizontal rule at y and a vertical rule at x (thin line components).
  void Rule(int x, int y, int w, int pen = 1);
  void Divider(int x, int y, int h, int pen = 1);

 private:
  TSheetForm& form_;
  int captions_ = 0;
};

// A column of a table: its head, the stem of its data labels ("" for a
// write-in column), width, alignment and word wrap.
struct TTableColumn {
  const char* Head;
  const char* Stem;
  int Width;
  TTextAlign Align = TTextAlign::Center;
  bool WordWrap = false;
  const char* SubHead = nullptr;  // small bold second line of the head
  int Font = 0;                   // 0: the table's font
  bool Divided = true;            // a rule on its right edge
};

// A ruled table: a head row (title over the first column, unless empty, and
// the column heads), then rows of data labels named stem + row number, each
// row ruled below and the columns divided. Returns the y below the table.
int RuledTable(TSheetBuilder& b, int x, int y, const char* title, const TTableColumn* columns,
               int columnCount, int rows, int headHeight, int pitch, int font,
               bool boldCells = false);
// A skill table of a column: title with "SB", "ML", "XP" in one head row, and
// rows 28 apart; language tables add a small note between name and SB.
int SkillTable(TSheetBuilder& b, int x, int y, const char* title, const char* nameStem,
               const char* sbStem, const char* mlStem, int rows, const char* noteStem = nullptr);
// The armour and clothing table and the armour analysis of the combat sheet;
// without data labels for the blank armour page.
int ArmourTable(TSheetBuilder& b, int x, int y, bool withData);
int ArmourAnalysisTable(TSheetBuilder& b, int x, int y, bool withData);
// The spell or incantation table of the magic pages.
int MagicTable(TSheetBuilder& b, int y, bool spells, int rows);
