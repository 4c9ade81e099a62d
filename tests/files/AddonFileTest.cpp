#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "model/TextUtils.h"
#include "rules/Skills.h"

namespace {


std::string Write(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
  std::string path = dir / name;
  WriteFileAtomic(path, bytes);
  return path;
}

std::string ColumnCountMessage(const std::string& path, int line) {
  return "Error in the addon file :\n\n\"" + path + "\"\n\nInvalid column count on row number " +
         std::to_string(line) + ", row will be ignored.";
}

}  // namespace

GUARDED_TEST(TrimSpaces, BlanksOnly) {
  EXPECT_EQ(TrimSpaces(""), "");
  EXPECT_EQ(TrimSpaces("    "), "");
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimSpaces(" \t "), "\t");
}

GUARDED_TEST(ReadAddonFile, CommentsEmptyLinesAndARow) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  for (const char* eol : {"\r\n", "\n"}) {
    std::string e = eol;
    std::string path = Write(dir, "a.add", ";c" + e + e + "1|12|;x|Extra|{STR}|NAD+1|||" + e);
    ReadAddonFile(path);
    ASSERT_EQ(AddonRows.size(), 1u);
    const addonrec& r = AddonRows[0];
    EXPECT_EQ(r.Category, 1);
    EXPECT_EQ(r.Number, 12);
    EXPECT_EQ(r.Value, 0);
    EXPECT_EQ(r.Col4(), "Extra");
    EXPECT_EQ(r.Col5(), "{STR}");
    EXPECT_EQ(r.Col6(), "NAD+1");
    EXPECT_EQ(std::string(r.Col7()) + std::string(r.Col8()) + std::string(r.Col9()), "");
    EXPECT_TRUE(messages.shown.empty());

    path =
        Write(dir, "b.add", ";c" + e + e + "1|12|;x|Extra|{STR}|NAD+1|||" + e + "1|12|3|bad" + e);
    ReadAddonFile(path);
    EXPECT_EQ(AddonRows.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
    EXPECT_EQ(messages.shown[0].second, ColumnCountMessage(path, 4));
    messages.shown.clear();
  }
}

GUARDED_TEST(ReadAddonFile, RowsInFileOrderTrimmedAndConverted) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string path =
      Write(dir, "rows.add",
            "  5 | 601 |  3 | Spell name | {SI*2} | 1 min | 10 ft |  | Explained  \r\n"
            "||||||||\r\n"
            "255|65535|255|a|b|c|d|e|f\r\n"
            "+1|+007|-0|\t|x|y|z||last");  // no line end at the end of the file
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 4u);
  EXPECT_EQ(AddonRows[0].Category, 5);
  EXPECT_EQ(AddonRows[0].Number, 601);
  EXPECT_EQ(AddonRows[0].Value, 3);
  EXPECT_EQ(AddonRows[0].Col4(), "Spell name");
  EXPECT_EQ(AddonRows[0].Col5(), "{SI*2}");
  EXPECT_EQ(AddonRows[0].Col8(), "");
  EXPECT_EQ(AddonRows[0].Col9(), "Explained");
  EXPECT_EQ(AddonRows[1].Category, 0);  // empty columns count as 0
  EXPECT_EQ(AddonRows[1].Number, 0);
  EXPECT_EQ(AddonRows[2].Category, 255);
  EXPECT_EQ(AddonRows[2].Number, 65535);
  EXPECT_EQ(AddonRows[2].Value, 255);
  EXPECT_EQ(AddonRows[3].Category, 1);
  EXPECT_EQ(AddonRows[3].Number, 7);
  EXPECT_EQ(AddonRows[3].Value, 0);
  EXPECT_EQ(AddonRows[3].Col4(), "\t");  // only blanks are trimmed
  EXPECT_EQ(AddonRows[3].Col9(), "last");
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, MalformedRowsAreReportedAndSkipped) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  struct Case {
    const char* line;
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {"   ", "Invalid column count"},
      {" ;x||||||||", "Invalid number in column 1"},
      {"1|2|3|4|5|6|7|8|9|", "Invalid column count"},
      {"1|2|3|4|5|6|7|8", "Invalid column count"},
      {"x|x|x|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", "Invalid column count"},
      {"||||||||||||||||||||||||||||||||||||||||", "Invalid column count"},
      {"x|12|1||||||", "Invalid number in column 1"},
      {"256|12|1||||||", "Invalid number in column 1"},
      {"-1|12|1||||||", "Invalid number in column 1"},
      {"1|65536|1||||||", "Invalid number in column 2"},
      {"1|1.5|1||||||", "Invalid number in column 2"},
      {"1|0x10|1||||||", "Invalid number in column 2"},
      {"1|99999999999999999999|1||||||", "Invalid number in column 2"},
      {"1|12|256||||||", "Invalid number in column 3"},
      {"1|12|3 x||||||", "Invalid number in column 3"},
      {"\t1|12|1||||||", "Invalid number in column 1"},
      {"1|12|-||||||", "Invalid number in column 3"},
      {"1|12|;info text||||||", nullptr},
      {"1|13|2|Good|||||", nullptr},
  };
  std::string text = ";header\r\n";
  for (const Case& k : cases) text += std::string(k.line) + "\r\n";
  std::string path = Write(dir, "bad.add", text);
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 2u);
  EXPECT_EQ(AddonRows[0].Number, 12);
  EXPECT_EQ(AddonRows[1].Col4(), "Good");
  // One box for the read: the first ten bad rows in file order, then the count
  // of the others.
  std::string expected = "Error in the addon file :\n\n\"" + path + "\"\n\n";
  int line = 1;
  int bad = 0;
  for (const Case& k : cases) {
    ++line;
    if (!k.problem || ++bad > 10) continue;
    expected += std::string(k.problem) + " on row number " + std::to_string(line) +
                ", row will be ignored.\n";
  }
  expected += "... and " + std::to_string(bad - 10) + " more rows like these";
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
  EXPECT_EQ(messages.shown[0].second, expected);
}

// However many rows are bad, one read shows one box; the good rows among
// them are all kept.
GUARDED_TEST(ReadAddonFile, ManyBadRowsGiveOneBox) {
  AddonRows.clear();
  ScratchDir dir;
  struct Case {
    int badRows;
    const char* tail;  // the end of the box
  } cases[] = {
      {1, "Invalid column count on row number 2, row will be ignored."},
      {10, "Invalid column count on row number 20, row will be ignored."},
      {11, "... and 1 more rows like these"},
      {1000, "... and 990 more rows like these"},
  };
  for (const Case& k : cases) {
    CapturedMessages messages;
    std::string text;
    for (int i = 0; i < k.badRows; ++i) text += "1|" + std::to_string(i) + "|2|Good|||||\nbad row\n";
    const std::string path = Write(dir, "many.add", text);
    ReadAddonFile(path);
    EXPECT_EQ(AddonRows.size(), static_cast<std::size_t>(k.badRows)) << k.badRows;
    ASSERT_EQ(messages.shown.size(), 1u) << k.badRows;
    const std::string& box = messages.shown[0].second;
    EXPECT_EQ(box.substr(box.size() - std::string(k.tail).size()), k.tail) << box;
    std::size_t listed = 0;
    for (std::size_t at = box.find("row will be ignored."); at != std::string::npos;
         at = box.find("row will be ignored.", at + 1))
      ++listed;
    EXPECT_EQ(listed, static_cast<std::size_t>(std::min(k.badRows, 10))) << k.badRows;
  }
}

// A file above the limit is refused at once, without reading it; the rows of
// an earlier read are gone and the program goes on without add-on rules.
GUARDED_TEST(ReadAddonFile, AFileAboveTheLimitIsRefused) {
  AddonRows.clear();
  ScratchDir dir;
  CapturedMessages messages;
  ReadAddonFile(Write(dir, "small.add", "1|12|2|Good|||||\r\n"));
  ASSERT_EQ(AddonRows.size(), 1u);
  const std::string path = dir / "huge.add";
  {
    // A sparse file of 100 MB: no disk space and no time to write it.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("1|12|2|Huge|||||\n", f);
    std::fclose(f);
    std::filesystem::resize_file(path, 100u << 20);
  }
  ReadAddonFile(path);
  EXPECT_TRUE(AddonRows.empty());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, MessageKind::Error);
  EXPECT_EQ(messages.shown[0].second, "Error in the addon file :\n\n\"" + path +
                                          "\"\n\nThe file is larger than 64 MB and is not read; "
                                          "no addon rules are in use.");
  // Exactly at the limit is still read.
  std::filesystem::resize_file(path, kMaxDataFileSize);
  messages.shown.clear();
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(AddonRows[0].Col4(), "Huge");
  // The zero bytes after the row form one long bad line.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].second.find("row number 2,"), std::string::npos);
}

GUARDED_TEST(ReadAddonFile, LongRowsReadFine) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string longText(5000, 'z');
  std::string path = Write(dir, "long.add", "5|700|0|" + longText + "|||||" + longText + "\r\n");
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(AddonRows[0].Col4(), longText);
  EXPECT_EQ(AddonRows[0].Col9(), longText);
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, MissingFileFolderAndSecondRead) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string path = Write(dir, "one.add", "1|12|3|Name|||||\r\n");
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  EXPECT_EQ(SkillName(12), "Name");
  ReadAddonFile(dir / "missing.add");
  EXPECT_TRUE(AddonRows.empty());
  ReadAddonFile(path);
  ReadAddonFile(dir.str());  // the add-on folder itself, when no file is chosen
  EXPECT_TRUE(AddonRows.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(SkillName(12), "");
}

// A file read whole is read again only when it may have changed: its place,
// size or time stamps differ, or it was written in the last seconds. Reading
// it again unchanged gives the same rows and the same message.
GUARDED_TEST(ReadAddonFile, ReadAgainOnlyWhenChanged) {
  namespace fs = std::filesystem;
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string path = Write(dir, "kept.add", "1|12|3|Old|||||\r\nbad row\r\n");
  const std::string other = Write(dir, "other.add", "1|12|3|New|||||\r\nbad row\r\n");
  fs::last_write_time(path, anHourAgo);
  fs::last_write_time(other, anHourAgo);
  auto FirstName = [] {
    return AddonRows.empty() ? std::string() : std::string(std::as_const(AddonRows)[0].Col4());
  };
  // The rows read are those of the table read before: the same objects.
  // (The table before is held, so that no new one can take its place.)
  auto readAgain = [&](const std::string& file) {
    const addontab before = AddonRows;
    messages.shown.clear();
    ReadAddonFile(file);
    EXPECT_EQ(messages.shown.size(), 1u) << "the bad row is reported at every read";
    return !AddonRows.empty() && !before.empty() && &std::as_const(AddonRows)[0] == &before[0];
  };
  ReadAddonFile(path);
  ASSERT_EQ(AddonRows.size(), 1u);
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string firstMessage = messages.shown[0].second;
  EXPECT_TRUE(readAgain(path)) << "unchanged";
  EXPECT_EQ(FirstName(), "Old");
  EXPECT_EQ(messages.shown[0].second, firstMessage);
  AddonRows.clear();
  ReadAddonFile(path);
  EXPECT_EQ(FirstName(), "Old");

  // The same size and modification time, but written in place.
  {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 7, SEEK_SET);
    std::fputs("Odd", f);
    std::fclose(f);
  }
  fs::last_write_time(path, anHourAgo);
  EXPECT_FALSE(readAgain(path)) << "written in place";
  EXPECT_EQ(FirstName(), "Odd");
  EXPECT_TRUE(readAgain(path));

  // Another file of the same size and time put in its place.
  fs::copy_file(other, dir / "swap.add");
  fs::last_write_time(dir / "swap.add", anHourAgo);
  fs::rename(dir / "swap.add", path);
  fs::last_write_time(path, anHourAgo);
  EXPECT_FALSE(readAgain(path)) << "replaced";
  EXPECT_EQ(FirstName(), "New");

  // Another file, then back.
  EXPECT_FALSE(readAgain(other));
  EXPECT_FALSE(readAgain(path));
  EXPECT_TRUE(readAgain(path));

  // Written just now: read every time, as its time stamp may not yet show the
  // next change.
  const std::string fresh = Write(dir, "fresh.add", "1|12|3|Fresh|||||\r\nbad row\r\n");
  ReadAddonFile(fresh);
  EXPECT_FALSE(readAgain(fresh));
  EXPECT_EQ(FirstName(), "Fresh");

  // Gone and back.
  fs::rename(path, dir / "away.add");
  messages.shown.clear();
  ReadAddonFile(path);
  EXPECT_TRUE(AddonRows.empty());
  fs::rename(dir / "away.add", path);
  ReadAddonFile(path);
  EXPECT_EQ(FirstName(), "New");
}

GUARDED_TEST(ReadAddonFile, ByteOrderMarkIsNotPartOfLineOne) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  ReadAddonFile(Write(dir, "bom.add", "\xEF\xBB\xBF;comment\r\n1|12|3|x|||||\r\n"));
  EXPECT_EQ(AddonRows.size(), 1u);
  EXPECT_TRUE(messages.shown.empty());
}

GUARDED_TEST(ReadAddonFile, TheLastRowWinsForLookups) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  TCharacterRecord c{};
  c.Edition = 1;
  ReadAddonFile(Write(dir, "two.add", "1|12|3|First|||||\n1|12|5|Second|||||\n1|12|0||||||\n"));
  EXPECT_EQ(SkillName(12), "Second");
  EXPECT_EQ(SkillMultiplier(12, c), 0);
}

GUARDED_TEST(AddonFile, BareAddonNamesStayInTheAddonFolder) {
  for (const char* good : {"Addon.add", "my rules.add", "..add", "a..b.add", "...", "Caf\xE9.add"})
    EXPECT_TRUE(IsBareAddonName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x.add", "/etc/passwd", "sub/x.add", "..\\x.add",
                          "x.add\\", "a\x01.add", "a\tb.add", "a\nb.add", "a\x7F.add"})
    EXPECT_FALSE(IsBareAddonName(bad)) << bad;
  EXPECT_FALSE(IsBareAddonName(std::string("a\0b", 3)));
}

// Many rows between empty lines, comments and bad rows: every row is read
// with its numbers, texts and line, in file order, however far the table
// had to grow.
GUARDED_TEST(ReadAddonFile, ManyRowsReadAsWritten) {
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  std::string text;
  struct TExpected {
    int category, number, value;
    std::string col4, col5;
    uint32_t line;
  };
  std::vector<TExpected> expected;
  uint32_t line = 0;
  for (int i = 0; i < 20000; ++i) {
    ++line;
    if (i % 7 == 3) {
      text += i % 2 ? "\r\n" : "; comment\r\n";
      continue;
    }
    if (i % 997 == 5) {
      text += "1|2|3\r\n";  // a bad row
      continue;
    }
    const int category = 1 + i % 6, number = i % 800, value = i % 256;
    std::string col4 = "Row " + std::to_string(i), col5 = i % 3 ? "{STR+" + std::to_string(i) + "}" : "";
    text += std::to_string(category) + "| " + std::to_string(number) + " |" + std::to_string(value) +
            "|" + col4 + "|" + col5 + "||||\r\n";
    expected.push_back({category, number, value, col4, col5, line});
  }
  // A long tail of empty lines after the rows.
  text.append(100000, '\n');
  ReadAddonFile(Write(dir, "many.add", text));
  ASSERT_EQ(AddonRows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const addonrec& r = AddonRows[i];
    const TExpected& e = expected[i];
    ASSERT_EQ(r.Category, e.category) << i;
    ASSERT_EQ(r.Number, e.number) << i;
    ASSERT_EQ(r.Value, e.value) << i;
    ASSERT_EQ(r.Col4(), e.col4) << i;
    ASSERT_EQ(r.Col5(), e.col5) << i;
    ASSERT_EQ(r.Col6(), "") << i;
    ASSERT_EQ(r.Line, e.line) << i;
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  AddonRows.clear();
}

// While a changed file is read, the rows of the file read before that a
// caller still holds (the window, to put them back should the new read or
// the generation fail) are packed; put back, they give what they gave. Rows
// no one holds are let go, and a file read again unchanged packs nothing.
// When the new read fails (here no file can be opened any more), the rows
// held are those put back.
GUARDED_TEST(ReadAddonFile, RowsHeldWhileAChangedFileIsReadArePackedAndStayUsable) {
  namespace fs = std::filesystem;
  AddonRows.clear();
  CapturedMessages messages;
  ScratchDir dir;
  const std::string path = Write(dir, "held.add", "1|12|3|Old|{STR}||||\r\n1|13|2|Other|||||\r\n");
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  ReadAddonFile(path);
  const addontab held = AddonRows;
  ReadAddonFile(path);
  EXPECT_FALSE(held.Packed()) << "unchanged";
  Write(dir, "held.add", "1|12|3|New|||||\r\n");
  ReadAddonFile(path);
  EXPECT_TRUE(held.Packed());
  EXPECT_EQ(SkillName(12), "New");
  const addontab read = AddonRows;
  AddonRows = held;
  EXPECT_EQ(SkillName(12), "Old");
  EXPECT_EQ(SkillName(13), "Other");
  EXPECT_EQ(std::as_const(AddonRows)[0].Line, 1u);
  EXPECT_EQ(std::as_const(AddonRows)[0].Col5(), "{STR}");
  EXPECT_EQ(AddonRows.FileName(), path);

  // The new read fails, in a child process that can open no more files.
  Write(dir, "held.add", "1|12|3|Newer|||||\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const addontab rollback = AddonRows;
    const int lowest = ::dup(0);
    rlimit files{};
    if (lowest < 0 || ::close(lowest) != 0 || ::getrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(3);
    files.rlim_cur = static_cast<rlim_t>(lowest);
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(3);
    try {
      ReadAddonFile(path);
      ::_exit(4);  // read after all
    } catch (const std::runtime_error&) {
    }
    if (!rollback.Packed() || !AddonRows.empty()) ::_exit(5);
    AddonRows = rollback;
    ::_exit(SkillName(12) == "Old" && SkillName(13) == "Other" ? 0 : 6);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(messages.shown.empty());
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A file of empty lines is no row: reading it takes no memory for rows. In a
// child process whose address space is limited to what it uses plus 96 MB,
// a 16 MB file of 16 million empty lines (256 MB of rows if a row were made
// ready for each line) is read without running out of memory.
GUARDED_TEST(ReadAddonFile, EmptyLinesTakeNoMemoryForRows) {
  AddonRows.clear();
  ScratchDir dir;
  const std::string path = Write(dir, "empty.add", std::string(std::size_t{16} << 20, '\n'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         (rlim_t{96} << 20);
    const rlimit bound{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(3);
    try {
      ReadAddonFile(path);
    } catch (const std::bad_alloc&) {
      ::_exit(1);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(AddonRows.empty() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif
