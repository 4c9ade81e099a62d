/*
 * Tests TIniFile's reading, in-place editing and saving of an INI file. Sections and keys are
 * found whatever their case, and values are trimmed of blanks around the "=". SectionLines returns
 * every line of a section in file order, duplicates included. Writes replace a value where it
 * stands, add a new key after a section's last line and a new section at the end. Save writes CR
 * LF line ends with a blank line between sections, and a file that does not exist reads as empty.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "ruleforgefiles/IniFile.h"

TEST(RuleforgeIni, KeepsFileOrderDuplicatesAndUnknownLines) {
  ScratchDir dir;
  std::string path = dir / "r.ini";
  WriteFileAtomic(path, "[Window]\nLeft=5\n; note\nTop = 7\n\n[SpellInsert]\nDice=3D6\nInsert SI={SI}\n"
                        "Dice=1D6\nOdd=a=b\n[Other]\nx=1\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("window", "LEFT", 0), 5);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 7);
  EXPECT_EQ(ini.ReadInteger("Window", "Width", 800), 800);
  EXPECT_EQ(ini.ReadString("Nothing", "x", "d"), "d");
  EXPECT_EQ(ini.SectionLines("SpellInsert"),
            (std::vector<std::string>{"Dice=3D6", "Insert SI={SI}", "Dice=1D6", "Odd=a=b"}));
  EXPECT_EQ(IniLineName("Odd=a=b"), "Odd");
  EXPECT_EQ(IniLineValue("Odd=a=b"), "a");  // up to a second "="
  EXPECT_TRUE(ini.SectionLines("Missing").empty());

  // Top keeps its place but loses the blanks of "Top = 7". State goes after [Window]'s last line,
  // ahead of its blank line, and IncantInsert is appended as a new last section.
  ini.WriteInteger("Window", "Top", 9);
  ini.WriteInteger("Window", "State", 2);
  ini.WriteString("IncantInsert", "Insert SI", "{SI}");
  ini.Save(path);
  EXPECT_EQ(ReadWholeFile(path),
            "[Window]\r\nLeft=5\r\n; note\r\nTop=9\r\nState=2\r\n\r\n[SpellInsert]\r\nDice=3D6\r\n"
            "Insert SI={SI}\r\nDice=1D6\r\nOdd=a=b\r\n\r\n[Other]\r\nx=1\r\n\r\n[IncantInsert]\r\n"
            "Insert SI={SI}\r\n");
  EXPECT_EQ(TIniFile(path).Text(), ReadWholeFile(path));
}

TEST(RuleforgeIni, MissingFileIsEmpty) {
  TIniFile ini("/nonexistent/r.ini");
  EXPECT_EQ(ini.ReadInteger("Window", "Left", -3), -3);
  EXPECT_EQ(ini.Text(), "");
  // Into an empty file the first section is written with no blank line before it.
  ini.WriteString("A", "k", "v");
  EXPECT_EQ(ini.Text(), "[A]\r\nk=v\r\n");
}
