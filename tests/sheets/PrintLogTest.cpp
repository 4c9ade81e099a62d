// The print log and the walk that prints from it, on a scripted host.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/CharacterFile.h"
#include "generation/Generator.h"
#include "model/CharacterRecord.h"
#include "model/Version.h"
#include "sheets/PrintLog.h"

namespace {
TCharacterRecord Character(const char* name) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  ClearCharacter(c);
  c.Name = name;
  c.Race = 2;
  c.Sex = 1;
  return c;
}

class Host : public TPrintLogHost {
 public:
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return path.find("bad") == std::string::npos;
  }
  // Copy after copy, as the window prints them: Cancel pressed during job
  // number cancelDuringJob (counted over the whole run) stops the copies
  // before the next one.
  int Print(int copies) override {
    printed.push_back(opened.back());
    int done = 0;
    for (; done < copies && !cancelled; ++done)
      if (++jobs == cancelDuringJob) cancelled = true;
    return done;
  }
  void Changed() override { ++changes; }
  void ProcessEvents() override { ++events; }
  bool Cancelled() override { return cancelled; }
  std::vector<std::string> opened, printed;
  int jobs = 0, changes = 0, events = 0, cancelDuringJob = 0;
  bool cancelled = false;
};

class PrintLogTest : public DefaultGlobalsTest {
 protected:
  std::string Save(const char* file, const char* name) {
    const std::string path = dir / file;
    SaveCharacterFile(path, Character(name));
    return path;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& e : log.Entries()) paths.push_back(e.Path);
    return paths;
  }
  ScratchDir dir;
  TPrintLog log;
  Host host;
};

TEST_F(PrintLogTest, RowsAreMadeFromTheFilesAndStayWithTheirEntries) {
  const std::string a = Save("a.vesk", "Aldric");
  std::ofstream(dir / "short.vesk") << "not a character";
  EXPECT_TRUE(log.Add(a));
  EXPECT_FALSE(log.Add(a));  // once only
  EXPECT_TRUE(log.Add(dir / "short.vesk"));
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_TRUE(log.At(0).Readable);
  EXPECT_EQ(log.At(0).Row.substr(0, 7), "Aldric\t");
  // "Sindarin (elf/sidhe)" shows without its parenthesis.
  EXPECT_EQ(log.At(0).Row.find('('), std::string::npos);
  EXPECT_FALSE(log.At(1).Readable);
  EXPECT_NE(log.At(1).Row.find("cannot be read"), std::string::npos);

  // A long name is cut with its TAB at 31 characters.
  EXPECT_EQ(PrintLogRow(Character("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234")).find('\t'), 30u);
}

TEST_F(PrintLogTest, RemoveTakesTheLastEntryOfThePath) {
  log.Add(Save("a.vesk", "A"));
  log.Add(Save("b.vesk", "B"));
  log.Remove(dir / "a.vesk");
  EXPECT_EQ(Paths(), std::vector<std::string>{dir / "b.vesk"});
  log.Remove(dir / "nothing.vesk");
  log.RemoveAt(7);
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(PrintLogTest, PrintAllWithDeletePrintsEachOnceAndEmptiesTheLog) {
  for (const char* f : {"a.vesk", "b.vesk", "c.vesk"}) log.Add(Save(f, f));
  PrintFromLog(log, {}, true, 2, host);
  EXPECT_EQ(host.printed,
            (std::vector<std::string>{dir / "a.vesk", dir / "b.vesk", dir / "c.vesk"}));
  EXPECT_EQ(host.jobs, 6);
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(host.changes, 3);
}

TEST_F(PrintLogTest, AFileDeletedMeanwhileLeavesTheLogAndTheNextIsPrinted) {
  for (const char* f : {"a.vesk", "b.vesk", "c.vesk"}) log.Add(Save(f, f));
  std::filesystem::remove(dir / "b.vesk");
  PrintFromLog(log, {}, false, 1, host);
  EXPECT_EQ(host.printed, (std::vector<std::string>{dir / "a.vesk", dir / "c.vesk"}));
  EXPECT_EQ(Paths(), (std::vector<std::string>{dir / "a.vesk", dir / "c.vesk"}));
}

TEST_F(PrintLogTest, PrintSelectedPassesOverTheOthersAndKeepsFilesThatDoNotOpen) {
  for (const char* f : {"a.vesk", "bad.vesk", "c.vesk", "d.vesk"}) log.Add(Save(f, f));
  PrintFromLog(log, {true, true, false, true}, true, 1, host);
  EXPECT_EQ(host.opened,
            (std::vector<std::string>{dir / "a.vesk", dir / "bad.vesk", dir / "d.vesk"}));
  EXPECT_EQ(host.printed, (std::vector<std::string>{dir / "a.vesk", dir / "d.vesk"}));
  // The selection follows the entries as they move up.
  EXPECT_EQ(Paths(), (std::vector<std::string>{dir / "bad.vesk", dir / "c.vesk"}));
}

TEST_F(PrintLogTest, PrintAllDropsFilesThatCannotBeReadAndPrintSelectedKeepsThem) {
  const std::string locked = Save("locked.vesk", "L");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const bool readable = std::ifstream(locked).good();  // root reads anything
  log.Add(locked);
  PrintFromLog(log, {true}, false, 1, host);
  EXPECT_EQ(log.Count(), 1u);  // it exists: opened (and refused by the host or printed)
  PrintFromLog(log, {}, false, 1, host);
  EXPECT_EQ(log.Count(), readable ? 1u : 0u);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(PrintLogTest, CancelStopsBeforeTheNextEntry) {
  for (const char* f : {"a.vesk", "b.vesk", "c.vesk"}) log.Add(Save(f, f));
  host.cancelDuringJob = 1;
  PrintFromLog(log, {}, false, 1, host);
  EXPECT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(log.Count(), 3u);
}

// Cancel pressed while an entry prints, with printed entries leaving the
// log: when it came during the entry's last copy, every copy was printed
// and the entry leaves; when it stopped the copies short, the entry was not
// printed whole and stays. Nothing after it is printed either way.
TEST_F(PrintLogTest, CancelDuringAnEntryRemovesItOnlyWhenEveryCopyPrinted) {
  std::vector<std::string> files;
  for (const char* f : {"a.vesk", "b.vesk", "c.vesk"}) files.push_back(Save(f, f));
  struct Case {
    int copies, cancelDuringJob;
    std::size_t printed;
    std::vector<std::string> left;
  };
  const std::string a = dir / "a.vesk", b = dir / "b.vesk", c = dir / "c.vesk";
  for (const Case& k : {
           Case{1, 1, 1, {b, c}},     // the one copy of the first entry
           Case{3, 6, 2, {c}},        // the last copy of the second
           Case{3, 5, 2, {b, c}},     // its second copy of three
           Case{3, 3, 1, {b, c}},     // the last copy of the first
           Case{3, 1, 1, {a, b, c}},  // the first copy of the first
       }) {
    SCOPED_TRACE(testing::Message() << k.copies << " copies, cancel in job " << k.cancelDuringJob);
    log.Clear();
    for (const std::string& f : files) log.Add(f);
    host = Host{};
    host.cancelDuringJob = k.cancelDuringJob;
    PrintFromLog(log, {}, true, k.copies, host);
    EXPECT_EQ(host.jobs, k.cancelDuringJob);
    EXPECT_EQ(host.printed.size(), k.printed);
    EXPECT_EQ(Paths(), k.left);
  }
}
}  // namespace
