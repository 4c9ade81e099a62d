/*
 * Builds sheet forms as component lists. TSheetBuilder wraps one TSheetForm and appends shapes,
 * captions, data labels, images and thin lines, each given its kind, name and bounds by Placed.
 * RuledTable builds a boxed table from a column array: head captions, one data label per column
 * and row named stem plus row number, horizontal rules and vertical dividers. It returns the y
 * below the table, so callers can stack tables by passing that value on. SkillTable and MagicTable
 * just pick column arrays for RuledTable, ArmourTable adds a heading first, and
 * ArmourAnalysisTable draws its fixed rows itself.
 */
#include "sheets/SheetBuilder.h"

#include <numeric>

#include "model/CharacterRecord.h"

#include "rules/Pagination.h"

namespace {
TSheetComponent Placed(TComponentKind kind, std::string name, int x, int y, int w, int h) {
  TSheetComponent c;
  c.Kind = kind;
  c.Name = std::move(name);
  c.Left = x;
  c.Top = y;
  c.Width = w;
  c.Height = h;
  return c;
}
}  // namespace

void TSheetBuilder::PageFrames() {
  // The outer pen-1 frame spans 8..1049 across and 8..1485 down, and the pen-4 frame sits 8 units
  // inside it, both within the 1055 by 1490 form.
  Box(8, 8, 1041, 1477, 1);
  Box(16, 16, 1025, 1462, 4);
}

void TSheetBuilder::Box(int x, int y, int w, int h, int pen) {
  TSheetComponent c = Placed(TComponentKind::Shape, {}, x, y, w, h);
  c.PenWidth = pen;
  form_.Add(std::move(c));
}

TSheetComponent& TSheetBuilder::Caption(int x, int y, int w, int h, std::string text, int font,
                                        bool bold, TTextAlign align) {
  // The builder's counter numbers captions, headings included, as Label1, Label2, ... so each gets
  // a distinct indexed name; another component given such a name would make Add throw.
  TSheetComponent c =
      Placed(TComponentKind::Label, "Label" + std::to_string(++captions_), x, y, w, h);
  c.Text = std::move(text);
  c.FontHeight = font;
  c.Bold = bold;
  c.Align = align;
  // The returned reference points into the form's vector and holds only until the next Add.
  return form_.Add(std::move(c));
}

TSheetComponent& TSheetBuilder::Heading(int x, int y, int w, int h, std::string text,
                                        TTextAlign align) {
  return Caption(x, y, w, h, std::move(text), kValueFont, true, align);
}

TSheetComponent& TSheetBuilder::Data(std::string name, int x, int y, int w, int h, int font,
                                     TTextAlign align, bool bold, bool wordWrap) {
  TSheetComponent c = Placed(TComponentKind::Label, std::move(name), x, y, w, h);
  // Marking it Data lets ClearData empty it and DataLabelCount count it.
  c.Data = true;
  c.FontHeight = font;
  c.Bold = bold;
  c.Align = align;
  c.WordWrap = wordWrap;
  return form_.Add(std::move(c));
}

TSheetComponent& TSheetBuilder::Image(std::string name, int x, int y, int w, int h,
                                      std::string artwork) {
  TSheetComponent c = Placed(TComponentKind::Image, std::move(name), x, y, w, h);
  c.Artwork = std::move(artwork);
  return form_.Add(std::move(c));
}

void TSheetBuilder::Rule(int x, int y, int w, int pen) {
  // The line is one unit tall, one unit above y, and paints along its bottom edge. With pen 1,
  // TLinePaintSegment gives b = 1 - 1 + 0 = 0, so the stroke lands on row y - 1, just above
  // content that starts at y.
  TSheetComponent c = Placed(TComponentKind::Line, {}, x, y - 1, w, 1);
  c.PenWidth = pen;
  c.Direction = TLineDir::ldBottom;
  form_.Add(std::move(c));
}

void TSheetBuilder::Divider(int x, int y, int h, int pen) {
  // Mirrors Rule: one unit wide, one unit left of x, and painted along its right edge.
  TSheetComponent c = Placed(TComponentKind::Line, {}, x - 1, y, 1, h);
  c.PenWidth = pen;
  c.Direction = TLineDir::ldRight;
  form_.Add(std::move(c));
}

int RuledTable(TSheetBuilder& b, int x, int y, const char* title, const TTableColumn* columns,
               int columnCount, int rows, int headHeight, int pitch, int font, bool boldCells) {
  int width = 0;
  // The width is the sum of the column widths, e.g. SkillTable's 170 + 49 + 49 + 62 = 330.
  for (int i = 0; i < columnCount; ++i) width += columns[i].Width;
  const int height = headHeight + rows * pitch;
  b.Box(x, y, width, height);
  const int headFont = font == kValueFont ? kValueFont : font;
  // A title takes the head of the leading columns up to the first divider.
  int titled = 0, titleWidth = 0;
  // The title takes in columns up to and including the first Divided one. In SkillTable's note
  // variant the name column is undivided, so the title spans 128 + 42 = 170. The columns it covers
  // get no head of their own.
  if (title) {
    while (titled < columnCount) {
      titleWidth += columns[titled].Width;
      if (columns[titled++].Divided) break;
    }
    b.Heading(x + 4, y + 2, titleWidth - 6, headHeight - 4, title);
  }
  int cx = x;
  for (int i = 0; i < columnCount; ++i) {
    const TTableColumn& col = columns[i];
    const char* head = i < titled ? nullptr : col.Head;
    const TTextAlign align = TTextAlign::Center;
    // A null or empty head leaves that head cell blank.
    if (head && *head) {
      // A subhead splits the head row 3/5 and 2/5: with headHeight 40, the head is 23 high at y +
      // 1 and the small line is 15 high at y + 24.
      if (col.SubHead) {
        b.Caption(cx + 2, y + 1, col.Width - 4, headHeight * 3 / 5 - 1, head, headFont, true,
                  align);
        b.Caption(cx + 2, y + headHeight * 3 / 5, col.Width - 4, headHeight * 2 / 5 - 1,
                  col.SubHead, kSmallFont, true, align);
      } else {
        b.Caption(cx + 4, y + 2, col.Width - 6, headHeight - 4, head, headFont, true, align);
      }
    }
    cx += col.Width;
  }
  b.Rule(x, y + headHeight, width);
  // Rows are numbered from 1, so labels are named e.g. Spell1, Spell2, ...
  for (int r = 1; r <= rows; ++r) {
    const int top = y + headHeight + (r - 1) * pitch;
    cx = x;
    for (int i = 0; i < columnCount; ++i) {
      const TTableColumn& col = columns[i];
      // An empty stem makes a write-in column: ruled space with no label.
      if (col.Stem && *col.Stem)
        b.Data(col.Stem + std::to_string(r), cx + 3, top + 2, col.Width - 6, pitch - 3,
               col.Font ? col.Font : font, col.Align,
               boldCells && col.Align == TTextAlign::Center && col.Width <= 24, col.WordWrap);
      cx += col.Width;
    }
    // The last row gets no rule because the Box's bottom edge closes it.
    if (r < rows) b.Rule(x, top + pitch, width);
  }
  cx = x;
  // The last column gets no divider because the Box's right side bounds it; dividers run the full
  // height, through the head row.
  for (int i = 0; i + 1 < columnCount; ++i) {
    cx += columns[i].Width;
    if (columns[i].Divided) b.Divider(cx, y, height);
  }
  // For example, a 10-row skill table is 28 + 10 * 28 = 308 tall.
  return y + height;
}

int SkillTable(TSheetBuilder& b, int x, int y, const char* title, const char* nameStem,
               const char* sbStem, const char* mlStem, int rows, const char* noteStem) {
  // Both variants are 330 wide (128 + 42 + 49 + 49 + 62 and 170 + 49 + 49 + 62), so their SB, ML
  // and XP columns line up. The head row is one row pitch high.
  if (noteStem) {
    const TTableColumn columns[] = {
        {nullptr, nameStem, 128, TTextAlign::Left, false, nullptr, 0, false},
        {nullptr, noteStem, 42, TTextAlign::Right, false, nullptr, kSmallFont},
        {"SB", sbStem, 49},
        {"ML", mlStem, 49},
        {"XP", "", 62},
    };
    return RuledTable(b, x, y, title, columns, 5, rows, kSkillRowPitch, kSkillRowPitch, kValueFont);
  }
  const TTableColumn columns[] = {
      {nullptr, nameStem, 170, TTextAlign::Left},
      {"SB", sbStem, 49},
      {"ML", mlStem, 49},
      {"XP", "", 62},
  };
  return RuledTable(b, x, y, title, columns, 4, rows, kSkillRowPitch, kSkillRowPitch, kValueFont);
}

namespace {
// Heads, and with data the label stems, of the 18 coverage columns in column order.
const char* const kCoverageStems[18] = {"sk",  "fa",  "ne",  "sh",  "ua", "el", "fo", "ha", "txf",
                                        "txb", "abf", "abb", "hp",  "gr", "th", "kn", "ca", "ft"};

}  // namespace

int ArmourTable(TSheetBuilder& b, int x, int y, bool withData) {
  // The heading sits above the table, which starts 26 units lower.
  b.Heading(x + 4, y, 400, 24, "ARMOUR & CLOTHING");
  TTableColumn columns[22] = {
      {"Description", withData ? "Armour" : "", 130, TTextAlign::Left},
      {"Material", withData ? "Material" : "", 70},
      {"Weight", withData ? "Armourweight" : "", 50},
      {"Quality", withData ? "Armourquality" : "", 45},
  };
  // Columns 4..21 are the 24-wide coverage cells, for a total width of 130 + 70 + 50 + 45 + 18 *
  // 24 = 727. Without data every stem is empty, so only the grid and its heads are drawn.
  for (int i = 0; i < 18; ++i)
    columns[4 + i] = {kCoverageStems[i], withData ? kCoverageStems[i] : "", 24};
  return RuledTable(b, x, y + 26, nullptr, columns, 22, kArmourSlots, kArmourRowPitch,
                    kArmourRowPitch, kArmourFont, true);
}

namespace {
const char* const kAnalysisCaptions[18] = {
    "Skull",        "Face",         "Neck",  "Shoulders", "Upper Arm", "Elbows",
    "Forearms",     "Hands",        "Thorax Front", "Thorax Back", "Abdomen Front", "Abdomen Back",
    "Hips",         "Groin",        "Thighs", "Knees",     "Calves",    "Feet"};
const char* const kAnalysisStems[18] = {
    "Skull",    "Face",       "Neck",        "Shoulders",    "Upperarm",    "Elbows",
    "Forearms", "Hands",      "ThoraxFront", "ThoraxBack",   "AbdomenFront", "AbdomenBack",
    "Hips",     "Groin",      "Thighs",      "Knees",        "Calves",      "Feet"};
}  // namespace

int ArmourAnalysisTable(TSheetBuilder& b, int x, int y, bool withData) {
  static const char* const kHeads[5] = {"Location", "B", "E", "P", "F"};
  static const int kWidths[5] = {110, 40, 40, 40, 40};
  // The width is 270 = 110 + 4 * 40, and the height is 20 + 18 * 20 = 380, below the 26-unit
  // heading offset.
  const int width = 270;
  const int head = kArmourRowPitch;
  const int height = head + 18 * kArmourRowPitch;
  b.Heading(x + 4, y, 260, 24, "ARMOUR ANALYSIS");
  y += 26;
  b.Box(x, y, width, height);
  int cx = x;
  for (int i = 0; i < 5; ++i) {
    b.Caption(cx + 3, y + 2, kWidths[i] - 6, head - 3, kHeads[i], kArmourFont, true,
              i == 0 ? TTextAlign::Left : TTextAlign::Center);
    cx += kWidths[i];
  }
  b.Rule(x, y + head, width);
  for (int r = 0; r < 18; ++r) {
    const int top = y + head + r * kArmourRowPitch;
    b.Caption(x + 3, top + 2, kWidths[0] - 6, kArmourRowPitch - 3, kAnalysisCaptions[r],
              kArmourFont);
    if (withData) {
      cx = x + kWidths[0];
      for (int i = 1; i < 5; ++i) {
        // Labels are named by location stem plus head letter, e.g. SkullB or FeetF.
        b.Data(std::string(kAnalysisStems[r]) + kHeads[i], cx + 3, top + 2, kWidths[i] - 6,
               kArmourRowPitch - 3, kArmourFont, TTextAlign::Center);
        cx += kWidths[i];
      }
    }
    // Rows 0..16 are ruled below; the Box's bottom edge closes row 17.
    if (r < 17) b.Rule(x, top + kArmourRowPitch, width);
  }
  cx = x;
  // Four dividers, one after each of the first four columns; the fifth column's right edge is the
  // Box's side.
  for (int i = 0; i < 4; ++i) {
    cx += kWidths[i];
    b.Divider(cx, y, height);
  }
  return y + height;
}

int MagicTable(TSheetBuilder& b, int y, bool spells, int rows) {
  // The ten columns total 1010 wide and start at x 24, so the table ends at 1034, inside the inner
  // frame's right edge at 1041.
  const TTableColumn columns[] = {
      {spells ? "SPELL NAME" : "INCANTATION NAME", spells ? "Spell" : "Incant", 170,
       TTextAlign::Left},
      {"EFFECT", spells ? "SpellEffect" : "IncantEffect", 300, TTextAlign::Left, true},
      {"LEVEL", "Lvl", 55},
      {spells ? "FP" : "RITUAL", spells ? "FP" : "Ritual", 70, TTextAlign::Center, true,
       spells ? "MS/CS" : nullptr},
      {"TIME", "Time", 80, TTextAlign::Center, true},
      {"DURATION", "Dur", 90, TTextAlign::Center, true, "MS/CS"},
      {"RANGE", "Ran", 90, TTextAlign::Center, true, "MS/CS"},
      {"SB", "SpellSB", 45},
      {"ML", "SpellML", 45},
      {"XP", "", 65},
  };
  return RuledTable(b, 24, y, nullptr, columns, 10, rows, kSpellRowPitch, kSpellRowPitch,
                    kValueFont);
}
