// The character profile and the extra skill page. Both have three columns
// (left 24, middle 360 or 368, right 704, 330 wide) of regions under bold
// headings; skill tables have rows 28 apart.
#include "rules/Pagination.h"
#include "sheets/SheetBuilder.h"
#include "sheets/SheetForms.h"

namespace {
// Every region is this wide; columns at 24, 360 and 704 leave gaps of 6 and 14 (354 to 360, 690 to
// 704).
constexpr int kColumnWidth = 330;
constexpr int kRow = kSkillRowPitch;

// The row capacity of a skill group on the first or a further page.
int Rows(int group, bool firstPage) {
  // The row counts here follow the pagination table; changing a capacity there moves every table
  // stacked below it.
  return firstPage ? SkillPageRanges[group].FirstPageCapacity
                   : SkillPageRanges[group].FurtherPageCapacity;
}
// Indices into SkillPageRanges, so their order must follow the groups of that table.
enum { kPhysical, kCommunication, kLanguage, kCraft, kCombat, kPsionic };

// A region: its box and its heading; returns the y of its first row.
int Region(TSheetBuilder& b, int x, int y, int height, const char* heading) {
  b.Box(x, y, kColumnWidth, height);
  b.Heading(x + 4, y + 2, kColumnWidth - 8, kRow - 4, heading);
  b.Rule(x, y + kRow, kColumnWidth);
  return y + kRow;
}

// A caption with its value right-aligned after it, ruled below.
void ValueRow(TSheetBuilder& b, int x, int y, const char* caption, const char* name,
              int captionWidth = 140, bool rule = true) {
  b.Caption(x + 4, y + 2, captionWidth, kRow - 4, caption);
  // The value takes the rest of the width: with the default caption width of 140 it starts at x +
  // 148 and is 178 wide, ending 4 inside the region.
  b.Data(name, x + captionWidth + 8, y + 2, kColumnWidth - captionWidth - 12, kRow - 4, kValueFont,
         TTextAlign::Right);
  // Passing rule false leaves the last row of a region to the box's own bottom edge.
  if (rule) b.Rule(x, y + kRow, kColumnWidth);
}

// A caption row and its value on the next line, left-aligned at full width.
void TwoLineRow(TSheetBuilder& b, int x, int y, const char* caption, const char* name,
                const char* sameRowName = nullptr) {
  b.Caption(x + 4, y + 2, 160, kRow - 4, caption);
  // sameRowName puts a right-aligned value on the caption's own row; only SIBLINGRANK uses it, for
  // Offspring.
  if (sameRowName)
    b.Data(sameRowName, x + 168, y + 2, kColumnWidth - 172, kRow - 4, kValueFont,
           TTextAlign::Right);
  b.Data(name, x + 4, y + kRow + 2, kColumnWidth - 8, kRow - 4);
  // The row takes two pitches, so callers advance y by 2 × kRow.
  b.Rule(x, y + 2 * kRow, kColumnWidth);
}

// An attribute row: caption (a fixed text, or a data label when captionName
// is given), an optional small explanation, the small base text and the
// value.
void AttributeRow(TSheetBuilder& b, int x, int y, const char* caption, const char* captionName,
                  const char* explanation, const char* mod, const char* value, bool rule = true) {
  // A data label used as the caption lets ClearSheets write the text by edition or character type,
  // as it does for the ...Text labels and IntLabel.
  if (captionName)
    b.Data(captionName, x + 4, y + 2, 105, kRow - 4);
  else
    b.Caption(x + 4, y + 2, 105, kRow - 4, caption);
  if (explanation)
    b.Data(explanation, x + 112, y + 2, 126, kRow - 4, kSmallFont, TTextAlign::Right);
  if (mod) b.Data(mod, x + 240, y + 2, 33, kRow - 4, kSmallFont, TTextAlign::Right);
  // The four fields run from x + 4 to x + 326: caption 105, explanation 126, base text 33 and
  // value 49, with gaps of 3, 2 and 4.
  b.Data(value, x + 277, y + 2, 49, kRow - 4, kValueFont, TTextAlign::Center);
  if (rule) b.Rule(x, y + kRow, kColumnWidth);
}
}  // namespace

TSheet2::TSheet2() : TSheetForm(2) {
  TSheetBuilder b(*this);
  b.PageFrames();

  // Header.
  b.Image("Image1", 24, 22, 343, 40, "ProfileTitle");
  b.Caption(369, 22, 30, 16, "TM", kSmallFont, true);
  b.Caption(24, 64, 330, 32, "CHARACTER PROFILE", -23, true);
  // Holds "PC" or "NPC", written by ClearSheets.
  b.Data("PC", 360, 64, 180, 32, -23, TTextAlign::Right, true);
  b.Box(560, 20, 474, 78);
  b.Divider(797, 20, 78);
  b.Rule(560, 59, 474);
  // Four header fields in a 2 × 2 grid, split by the divider at 797 and the rule at 59.
  const struct {
    const char* Caption;
    const char* Name;
    int X, Y;
  } fields[] = {{"NAME", "CharacterNameText", 564, 21},
                {"PLAYER", "Player", 801, 21},
                {"OCCUPATION", "Occupation", 564, 60},
                {"STATUS", "CharStatus", 801, 60}};
  for (const auto& f : fields) {
    b.Caption(f.X, f.Y, 229, 14, f.Caption, kSmallFont);
    b.Data(f.Name, f.X, f.Y + 14, 229, 23);
  }

  // Left column.
  const int left = 24;
  // Species, sex, five birth rows, three two-line rows (6), estrangement, clanhead and the MEDICAL
  // caption make 16 rows; adding the heading row, the five 16-high medical lines and 6 gives a box
  // 17 × kRow + 86 high.
  int y = Region(b, left, 100, kRow + 16 * kRow + 5 * 16 + 6, "BIRTH");
  ValueRow(b, left, y, "SPECIES", "Species");
  y += kRow;
  b.Caption(left + 4, y + 2, 40, kRow - 4, "SEX");
  // The SEX row packs sexuality, sex and AGE into one row instead of using ValueRow.
  b.Data("Sexuality", left + 46, y + 2, 112, kRow - 4, kSmallFont, TTextAlign::Center);
  b.Data("Sex", left + 160, y + 2, 70, kRow - 4, kValueFont, TTextAlign::Center);
  b.Caption(left + 234, y + 2, 44, kRow - 4, "AGE");
  b.Data("Age", left + 279, y + 2, 47, kRow - 4, kValueFont, TTextAlign::Center);
  b.Rule(left, y + kRow, kColumnWidth);
  y += kRow;
  const std::pair<const char*, const char*> birthRows[] = {
      {"BIRTHDATE", "Birthdate"}, {"SUNSIGN", "Sunsign"},   {"ZODIAC", "SunsignExp"},
      {"BIRTHPLACE", "Birthplace"}, {"CULTURE", "Culture"}};
  for (const auto& [caption, name] : birthRows) {
    ValueRow(b, left, y, caption, name, 110);
    y += kRow;
  }
  TwoLineRow(b, left, y, "PARENTOCCUPATION", "ParentOccupation");
  y += 2 * kRow;
  TwoLineRow(b, left, y, "BIRTHSTATUS", "Birthstatus");
  y += 2 * kRow;
  TwoLineRow(b, left, y, "SIBLINGRANK", "SiblingRank", "Offspring");
  y += 2 * kRow;
  ValueRow(b, left, y, "ESTRANGEMENT", "Estrangement");
  y += kRow;
  ValueRow(b, left, y, "CLANHEAD", "Clanhead");
  y += kRow;
  b.Caption(left + 4, y + 2, 200, kRow - 4, "MEDICAL");
  y += kRow;
  for (int i = 1; i <= 5; ++i)
    b.Data("Medical" + std::to_string(i), left + 4, y + (i - 1) * 16, kColumnWidth - 8, 16,
           kSmallFont);

  // The heading, six look rows and COMELINESS make 8 rows; with 28-unit rows, BIRTH ends at 662, 4
  // above this box.
  y = Region(b, left, 666, 8 * kRow, "APPEARANCE");
  const std::pair<const char*, const char*> looks[] = {
      {"HEIGHT", "CHeight"},         {"FRAME", "Frame"},           {"WEIGHT", "Weight"},
      {"COMPLEXION", "Complexion"}, {"HAIR COLOUR", "HairColour"}, {"EYE COLOUR", "EyeColour"}};
  for (const auto& [caption, name] : looks) {
    ValueRow(b, left, y, caption, name, 110);
    y += kRow;
  }
  // COMELINESS repeats the AttributeRow columns by hand, without a rule, since the box's bottom
  // edge is under it.
  b.Caption(left + 4, y + 2, 105, kRow - 4, "COMELINESS");
  b.Data("ComelinessExp", left + 112, y + 2, 126, kRow - 4, kSmallFont, TTextAlign::Right);
  b.Data("ComelinessMod", left + 240, y + 2, 33, kRow - 4, kSmallFont, TTextAlign::Right);
  b.Data("Comeliness", left + 277, y + 2, 49, kRow - 4, kValueFont, TTextAlign::Center);

  // The heading, three captioned rows and a fifth row left unruled for writing.
  y = Region(b, left, 892, 5 * kRow, "FAMILY");
  for (const char* caption : {"FATHER", "MOTHER", "SIBLINGS"}) {
    b.Caption(left + 4, y + 2, 100, kRow - 4, caption);
    b.Rule(left, y + kRow, kColumnWidth);
    y += kRow;
  }
  // Seven rules split eight writing rows; the box closes the last one.
  y = Region(b, left, 1034, 9 * kRow, "FRIENDS/ENEMIES");
  for (int i = 1; i < 8; ++i) b.Rule(left, y + i * kRow, kColumnWidth);

  y = Region(b, left, 1288, 160, "GUILD");
  b.Data("GuildName", left + 4, y + 4, 200, kRow - 4);
  b.Image("GuildImage", kGuildImageStart, y + 4, kGuildImageSpan, kGuildImageSpan);

  // Middle column.
  const int mid = 360;
  // The heading, STRENGTH and nine more attributes make 11 rows.
  y = Region(b, mid, 100, 11 * kRow, "PHYSICAL");
  AttributeRow(b, mid, y, "STRENGTH", nullptr, nullptr, "StrengthMod", "Strength");
  y += kRow;
  const char* const rows[9] = {"Endurance", "Dexterity", "Agility",   "Speed", "Eyesight",
                               "Hearing",   "SmellTaste", "Touch",    "Voice"};
  // i < 8 leaves Voice, the ninth row, unruled above the box's bottom edge.
  for (int i = 0; i < 9; ++i) {
    const std::string stem = rows[i];
    const std::string caption = stem + "Text", mod = stem + "Mod", exp = stem + "Exp";
    // Only SmellTaste and Voice get an explanation label.
    const bool explained = stem == "SmellTaste" || stem == "Voice";
    AttributeRow(b, mid, y, nullptr, caption.c_str(), explained ? exp.c_str() : nullptr,
                 mod.c_str(), stem.c_str(), i < 8);
    y += kRow;
  }
  // Heading, four attributes, PSYCHE with its five small lines, DEITY and
  // PIETY: the box closes under PIETY, and the tables below start 2 under it.
  constexpr int kPsycheLines = 5 * 16 + 2;
  // With 28-unit rows the box is 8 × 28 + 82 = 306 high, running from 410 to 716, and the tables
  // below start at 718.
  y = Region(b, mid, 410, 8 * kRow + kPsycheLines, "PERSONALITY");
  AttributeRow(b, mid, y, nullptr, "IntLabel", "IntelligenceExp", "IntelligenceMod",
               "Intelligence");
  y += kRow;
  AttributeRow(b, mid, y, "AURA", nullptr, nullptr, "AuraMod", "Aura");
  y += kRow;
  AttributeRow(b, mid, y, "WILL", nullptr, nullptr, "WillMod", "Will");
  y += kRow;
  // MORALITY has an explanation but no base text.
  AttributeRow(b, mid, y, "MORALITY", nullptr, "MoralityExp", nullptr, "Morality");
  y += kRow;
  b.Caption(mid + 4, y + 2, 200, kRow - 4, "PSYCHE");
  y += kRow;
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    const int top = y + (i - 1) * 16;
    // Name 128, explanation 132 and severity 58, with gaps of 2, fill x + 4 to x + 326.
    b.Data("Psyche" + n, mid + 4, top, 128, 16, kSmallFont);
    b.Data("Psyche" + n + "Exp", mid + 134, top, 132, 16, kSmallFont);
    b.Data("Psyche" + n + "Sev", mid + 268, top, 58, 16, kSmallFont, TTextAlign::Right);
  }
  y += kPsycheLines;
  b.Rule(mid, y, kColumnWidth);
  b.Caption(mid + 4, y + 2, 60, kRow - 4, "DEITY");
  b.Data("Circle", mid + 66, y + 2, 110, kRow - 4, kSmallFont, TTextAlign::Right);
  b.Data("Deity", mid + 178, y + 2, 148, kRow - 4, kValueFont, TTextAlign::Right);
  b.Rule(mid, y + kRow, kColumnWidth);
  // PIETY closes the box, so its rule is left off.
  ValueRow(b, mid, y + kRow, "PIETY", "Piety", 140, false);

  // SkillTable returns the y under its table; the next table starts 2 below that.
  y = SkillTable(b, mid, y + 2 * kRow + 2, "PSIONIC TALENTS", "Psionic", "PsionicSB", "PsionicML",
                 Rows(kPsionic, true));
  SkillTable(b, mid, y + 2, "LANGUAGE/SCRIPT", "LangSkill", "LangSB", "LangML",
             Rows(kLanguage, true), "LangText");

  // Right column.
  const int right = 704;
  // The right column stacks three tables at first-page capacity, each 2 under the one above.
  y = SkillTable(b, right, 100, "PHYSICAL SKILLS", "PhySkill", "PhySB", "PhyML",
                 Rows(kPhysical, true));
  y = SkillTable(b, right, y + 2, "COMMUNICATION SKILLS", "CommSkill", "CommSB", "CommML",
                 Rows(kCommunication, true));
  SkillTable(b, right, y + 2, "CRAFT/LORE SKILLS", "CraftSkill", "CraftSB", "CraftML",
             Rows(kCraft, true));

  // Footer.
  b.Data("CreatedLabel", 24, 1452, kColumnWidth, 20, kSmallFont, TTextAlign::Right);
  // The three stamp labels reuse the column positions and width, right-aligned and 20 high from
  // 1452.
  b.Data("ModifiedLabel", 360, 1452, kColumnWidth, 20, kSmallFont, TTextAlign::Right);
  b.Data("PrintedLabel", 704, 1452, kColumnWidth, 20, kSmallFont, TTextAlign::Right);
}

TSheet7::TSheet7() : TSheetForm(7) {
  TSheetBuilder b(*this);
  b.PageFrames();
  // Every column holds 52 rows of 28 units from the top of the page to the
  // bottom: the table heads share one row with their titles.
  const int top = 19;
  // The continuation page uses further-page capacities; with 28-unit rows, the 52 rows of a column
  // starting at 19 reach 19 + 52 × 28 = 1475.
  int y = SkillTable(b, 24, top, "PHYSICAL SKILLS", "PhySkill", "PhySB", "PhyML",
                     Rows(kPhysical, false));
  // Each table starts right at the y the previous one returned, without the gap of 2 used on the
  // profile.
  y = SkillTable(b, 24, y, "COMMUNICATION SKILLS", "CommSkill", "CommSB", "CommML",
                 Rows(kCommunication, false));
  SkillTable(b, 24, y, "LANGUAGE/SCRIPT", "LangSkill", "LangSB", "LangML", Rows(kLanguage, false),
             "LangText");
  // The middle column stands at 368 here, not at 360 as on the profile.
  SkillTable(b, 368, top, "CRAFT/LORE SKILLS", "CraftSkill", "CraftSB", "CraftML",
             Rows(kCraft, false));
  y = SkillTable(b, 704, top, "COMBAT SKILLS", "CombatSkill", "CombatSB", "CombatML",
                 Rows(kCombat, false));
  SkillTable(b, 704, y, "PSIONIC TALENTS", "Psionic", "PsionicSB", "PsionicML",
             Rows(kPsionic, false));
}
