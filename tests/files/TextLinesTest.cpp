// The line reader of the data files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"

TEST(TLineReader, LinesAsTheTextReadersSplitThem) {
  ScratchDir dir;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb\r", {"a\r", "b"}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const Case& k : cases) {
    WriteFileAtomic(dir / "t.txt", k.text);
    TLineReader reader(dir / "t.txt", kMaxDataFileSize);
    EXPECT_FALSE(reader.TooLarge());
    std::vector<std::string> got;
    std::string line;
    while (reader.Next(line)) got.push_back(line);
    EXPECT_EQ(got, k.lines);
    EXPECT_FALSE(reader.Next(line));
    // The text in memory gives the same lines, and so does SplitLines.
    std::vector<std::string> fromText, split;
    TTextLines text(k.text);
    while (text.Next(line)) fromText.push_back(line);
    EXPECT_EQ(fromText, k.lines);
    SplitLines(k.text, split);
    EXPECT_EQ(split, k.lines);
  }
  EXPECT_THROW(TLineReader(dir / "missing.txt", kMaxDataFileSize), std::runtime_error);
  WriteFileAtomic(dir / "t.txt", "12345\n");
  TLineReader small(dir / "t.txt", 5);
  EXPECT_TRUE(small.TooLarge());
  std::string line;
  EXPECT_FALSE(small.Next(line));
}
