// The searches over a fixture tree: matching by values in the batch tree and
// the save folder, the name search through sub-folders (never through links
// to folders), the files that are skipped or counted, the order of the
// results and cancelling.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "SavedCharacterFixture.h"
#include "TestSupport.h"
#include "files/CharacterFile.h"
#include "files/CharacterSearch.h"
#include "model/Cp1252.h"
#include "model/Version.h"

namespace fs = std::filesystem;

namespace {
class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    multi = dir.str() + "Multi/";
    save = dir.str() + "Single/";
    batch = multi + "Human/Male/Scribe_Clerk- Sage/";
    fs::create_directories(batch);
    fs::create_directories(save + "deep/deeper");
    Put(batch + "Anna.vesk", SearchableCharacter("Anna", 3, 5));
    Put(batch + "Bert.vesk", SearchableCharacter("Bert", 3, 7, "Nathan"));
    Put(batch + "Carl.vesk", SearchableCharacter("Carl", 2, 5));
    Put(save + "Dora.vesk", SearchableCharacter("Dora", 3, 5));
    TCharacterRecord other = SearchableCharacter("Ewan", 3, 5);
    other.Race = 2;
    Put(save + "Ewan.vesk", other);
    Put(save + "deep/deeper/Fran.ves", SearchableCharacter("Fran", 3, 5, "joanna"));
    // Skipped: another extension, another size, a hidden file; counted but
    // never matched: a file of another version.
    Put(batch + "Anna.txt", SearchableCharacter("Anna", 3, 5));
    std::ofstream(batch + "Short.vesk") << "short";
    Put(batch + ".Hidden.vesk", SearchableCharacter("Hans", 3, 5));
    TCharacterRecord old = SearchableCharacter("Old Anna", 3, 5);
    old.GeneratedVersion[3] = 2;
    Put(batch + "Old.vesk", old);
  }
  static void Put(const std::string& path, const TCharacterRecord& c) { SaveCharacterFile(path, c); }
  TAttributeSearch Attributes() const {
    TAttributeSearch s;
    s.Criteria.Race = 1;
    s.Criteria.Sex = 1;
    s.Criteria.Culture = 3;
    s.Criteria.Occupation = 10;
    s.RaceText = "Human";
    s.SexText = "Male";
    s.OccupationText = "Scribe/Clerk: Sage";
    s.MultiPath = multi;
    s.SavePath = save;
    return s;
  }
  std::vector<std::string> Names(const TCharacterSearch& walk) const {
    std::vector<std::string> names;
    for (const std::string& p : walk.Results()) names.push_back(fs::path(p).filename().string());
    return names;
  }

  ScratchDir dir;
  std::string multi, save, batch;
};
}  // namespace

TEST_F(Search, ByValuesMatchesCultureAndDeityInTheTreeAndEveryFieldInTheSaveFolder) {
  TCharacterSearch walk;
  RunAttributeSearch(Attributes(), walk);
  // Carl has another culture; Ewan another race; Fran lies deeper.
  EXPECT_EQ(Names(walk), (std::vector<std::string>{"Anna.vesk", "Bert.vesk", "Dora.vesk"}));
  EXPECT_EQ(walk.Counts().Scanned, 6);  // Anna, Bert, Carl, Old; Dora, Ewan
  EXPECT_EQ(walk.Counts().Found, 3);

  TAttributeSearch byDeity = Attributes();
  byDeity.Criteria.Deity = 7;
  TCharacterSearch second;
  RunAttributeSearch(byDeity, second);
  EXPECT_EQ(Names(second), std::vector<std::string>{"Bert.vesk"});
}

TEST_F(Search, TheSaveFolderIsScannedOnlyWhenItIsNotTheBatchFolder) {
  TAttributeSearch same = Attributes();
  same.SavePath = same.MultiPath;
  TCharacterSearch walk;
  RunAttributeSearch(same, walk);
  EXPECT_EQ(walk.Counts().Scanned, 4);

  // With the catalogue option the save folder has the tree's layout.
  fs::create_directories(save + "Human/Male/Scribe_Clerk- Sage");
  Put(save + "Human/Male/Scribe_Clerk- Sage/Gina.vesk", SearchableCharacter("Gina", 3, 0));
  TAttributeSearch catalogue = Attributes();
  catalogue.SaveCatalogStructure = true;
  TCharacterSearch second;
  RunAttributeSearch(catalogue, second);
  EXPECT_EQ(Names(second), (std::vector<std::string>{"Anna.vesk", "Bert.vesk", "Gina.vesk"}));
}

TEST_F(Search, AMissingFolderIsPassedOver) {
  TAttributeSearch s = Attributes();
  s.MultiPath = dir.str() + "nothing/";
  s.SavePath = dir.str() + "neither";
  TCharacterSearch walk;
  RunAttributeSearch(s, walk);
  EXPECT_TRUE(walk.Results().empty());
  EXPECT_EQ(walk.Counts().Scanned, 0);
}

TEST_F(Search, ByNameFindsNameOrPlayerNameInAnyCaseToAnyDepth) {
  TCharacterSearch walk;
  RunNameSearch(UpperCaseCp1252("an"), multi, save, walk);
  // Hans in a hidden file; Anna; Bert by his player Nathan; Fran by her
  // player joanna; Ewan; not Old Anna, of another version. In path order.
  EXPECT_EQ(Names(walk), (std::vector<std::string>{".Hidden.vesk", "Anna.vesk", "Bert.vesk",
                                                   "Fran.ves", "Ewan.vesk"}));
}

TEST_F(Search, ByNameNeverFollowsALinkToAFolderAndListsEachResultOnce) {
  fs::create_directory_symlink(save, save + "deep/loop");
  fs::create_directory_symlink(multi, save + "to-multi");
  std::error_code ec;
  fs::create_symlink(save + "Dora.vesk", save + "deep/Dora-link.vesk", ec);
  TCharacterSearch walk;
  RunNameSearch("DORA", save, save, walk);
  // The same folder twice: scanned twice, each result once; the link to a
  // file is read as the file.
  EXPECT_EQ(Names(walk), (std::vector<std::string>{"Dora-link.vesk", "Dora.vesk"}));
  EXPECT_EQ(walk.Counts().Scanned, 2 * 4);  // Dora, Ewan, Fran, the file link
}

TEST_F(Search, CancelStopsBeforeTheNextFile) {
  int calls = 0;
  TCharacterSearch walk([&](const TSearchProgress& p) {
    ++calls;
    return p.Scanned == 2;
  });
  RunNameSearch("A", multi, save, walk);
  EXPECT_TRUE(walk.Cancelled());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(walk.Counts().Scanned, 2);
}

namespace {
// A chain of depth folders named name below root, made and removed one
// level at a time through the working folder, so that neither its depth nor
// the length of its path limits the test; file is put at the bottom.
class FolderChain {
 public:
  FolderChain(const std::string& root, const std::string& name, int depth,
              const TCharacterRecord& file)
      : root_(root), name_(name), depth_(depth) {
    const int back = ::open(".", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(::chdir(root.c_str()), 0);
    for (int i = 0; i < depth; ++i) {
      EXPECT_EQ(::mkdir(name.c_str(), 0755), 0) << i;
      EXPECT_EQ(::chdir(name.c_str()), 0) << i;
    }
    SaveCharacterFile("Deep.vesk", file);
    EXPECT_EQ(::fchdir(back), 0);
    ::close(back);
  }
  ~FolderChain() {
    const int back = ::open(".", O_RDONLY | O_DIRECTORY);
    if (::chdir(root_.c_str()) == 0) {
      int down = 0;
      while (down < depth_ && ::chdir(name_.c_str()) == 0) ++down;
      ::unlink("Deep.vesk");
      for (; down > 0; --down)
        if (::chdir("..") != 0 || ::rmdir(name_.c_str()) != 0) break;
    }
    if (::fchdir(back) != 0) ADD_FAILURE() << "working folder lost";
    ::close(back);
  }
  std::string Path() const {
    std::string path = root_;
    for (int i = 0; i < depth_; ++i) path += "/" + name_;
    return path + "/Deep.vesk";
  }

 private:
  std::string root_, name_;
  int depth_;
};
}  // namespace

// The name search reaches a file below more folders than the process may
// hold open at once, and one whose path is longer than the system's limit;
// the walk's own descriptors never pile up.
TEST_F(Search, ByNameFindsFilesBelowDeepAndLongPaths) {
  struct Case {
    const char* what;
    std::string name;
    int depth;
  } cases[] = {
      {"deeper than the open-file limit", "d", 200},
      {"a path beyond PATH_MAX", std::string(200, 'l'), 30},
  };
  for (const Case& k : cases) {
    fs::create_directories(save + "chain");
    auto chain = std::make_unique<FolderChain>(save + "chain", k.name, k.depth,
                                               SearchableCharacter("Deepa", 3, 5));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 64 open files at most: fewer than the levels of the first chain.
      struct rlimit limit {64, 64};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(3);
      TCharacterSearch walk;
      RunNameSearch("DEEPA", multi, save, walk);
      const bool found = walk.Results().size() == 1 && *walk.Results().begin() == chain->Path();
      ::_exit(found && walk.Counts().Unreadable == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k.what;
    chain.reset();
    EXPECT_TRUE(fs::remove(save + "chain")) << k.what;
  }
  EXPECT_GT(std::string(cases[1].name).size() * 30, std::size_t{PATH_MAX});
}

// Folders that cannot be read are counted (a missing folder is not); the
// rest of the tree is searched as ever. Run as a user the modes bind.
TEST_F(Search, FoldersThatCannotBeReadAreCounted) {
  fs::create_directories(save + "locked/inner");
  fs::create_directories(save + "shut");
  Put(save + "locked/inner/Lena.vesk", SearchableCharacter("Lena", 3, 5));
  ::chmod((save + "locked").c_str(), 0311);  // may be entered, not listed
  ::chmod((save + "shut").c_str(), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    TCharacterSearch name;
    RunNameSearch("A", multi + "missing/", save, name);
    TCharacterSearch values;
    TAttributeSearch s = Attributes();
    s.SavePath = save + "shut";
    RunAttributeSearch(s, values);
    // Dora, Ewan and Fran found below the unreadable folders' neighbours.
    const bool ok = name.Counts().Unreadable == 2 && name.Results().size() == 3 &&
                    values.Counts().Unreadable == 1 && values.Results().size() == 2;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod((save + "locked").c_str(), 0755);
  ::chmod((save + "shut").c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SearchResults, OrderIgnoresCaseButKeepsPathsThatDifferInCase) {
  TSearchResultSet set;
  for (const char* p : {"/c/b.vesk", "/c/a.vesk", "/c/A.vesk", "/c/a.vesk", "/C/z.vesk"})
    set.insert(p);
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()),
            (std::vector<std::string>{"/c/A.vesk", "/c/a.vesk", "/c/b.vesk", "/C/z.vesk"}));
}

TEST(SavedCharacters, AreReadQuietlyByExtensionSizeAndVersion) {
  ScratchDir dir;
  CapturedMessages messages;
  TCharacterRecord c = SearchableCharacter("Hal", 3, 5);
  SaveCharacterFile(dir / "Hal.VESK", c);
  TCharacterRecord read;
  std::memset(&read, 0, sizeof read);
  EXPECT_EQ(ReadSavedCharacter(dir / "Hal.VESK", read), TSavedCharacter::Loaded);
  EXPECT_EQ(read.Name.str(), "Hal");
  c.GeneratedVersion[0] = 9;
  SaveCharacterFile(dir / "New.vesk", c);
  EXPECT_EQ(ReadSavedCharacter(dir / "New.vesk", read), TSavedCharacter::Refused);
  EXPECT_EQ(ReadSavedCharacter(dir / "missing.vesk", read), TSavedCharacter::NotCharacterFile);
  fs::create_directory(dir / "folder.vesk");
  EXPECT_EQ(ReadSavedCharacter(dir / "folder.vesk", read), TSavedCharacter::NotCharacterFile);
  EXPECT_TRUE(messages.shown.empty());
}
