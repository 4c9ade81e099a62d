// The line reader of the data files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "FailingReads.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/FileErrors.h"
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

// A file read whole is read to its end or not at all: a read that fails is
// a failure naming the file and the system's reason, never a shorter text;
// what is no regular file (a FIFO) is refused without being waited on.
TEST(ReadWholeFile, AReadThatFailsIsAFailureWithTheSystemsReason) {
  ScratchDir dir;
  const std::string file = dir / "t.txt";
  WriteFileAtomic(file, "12345\n");
  EXPECT_EQ(ReadWholeFile(file), "12345\n");
  EXPECT_EQ(ReadFileHead(file, 3), "123");
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
    int readError;  // 0: none injected
    std::string reason;
  } cases[] = {{"a failing disk", file, EIO, std::generic_category().message(EIO)},
               {"missing", dir / "missing.txt", 0, std::generic_category().message(ENOENT)},
               {"a FIFO", fifo, 0, "it is not a regular file"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::optional<TReadFails> failing;
    if (k.readError != 0) failing.emplace(k.path, k.readError);
    try {
      const std::string got = ReadWholeFile(k.path);
      ADD_FAILURE() << "read as \"" << got << "\"";
    } catch (const TReadError& e) {
      EXPECT_EQ(e.Reason(), k.reason);
      EXPECT_NE(std::string(e.what()).find("\"" + k.path + "\""), std::string::npos) << e.what();
    }
  }
}
