/*
 * Walks folders for saved characters and collects the paths of those a match accepts. Each
 * candidate file goes through ReadSavedCharacterAt, reading only the leading bytes that hold the
 * compared fields into one shared scratch record. Results go into a set ordered by TResultOrder,
 * so a path found twice is kept once. The counts are updated as the walk goes and handed to the
 * progress callback, whose true answer sets cancelled_, which every loop checks before its next
 * entry. RunAttributeSearch and RunNameSearch choose the folders and the match for the two kinds
 * of search.
 */
#include "files/CharacterSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

#include "files/CharacterFile.h"
#include "model/Cp1252.h"
#include "model/TextUtils.h"

bool MatchDeityAndCulture(const TSearchCriteria& criteria, const TCharacterRecord& c) {
  return c.Culture == criteria.Culture && (criteria.Deity == 0 || criteria.Deity == c.Deity);
}

bool MatchSearchFields(const TSearchCriteria& criteria, const TCharacterRecord& c) {
  return c.Race == criteria.Race && c.Sex == criteria.Sex && c.Occupation == criteria.Occupation &&
         MatchDeityAndCulture(criteria, c);
}

bool NameSearchMatches(const std::string& upperText, const TCharacterRecord& c) {
  return UpperCaseCp1252(c.Name.str()).find(upperText) != std::string::npos ||
         UpperCaseCp1252(c.PlayerName.str()).find(upperText) != std::string::npos;
}

bool TResultOrder::operator()(const std::string& a, const std::string& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    // Only ASCII capitals are folded, adding 32 ('A' 65 becomes 'a' 97); bytes above 127 compare
    // as they are.
    const unsigned char lx = x >= 'A' && x <= 'Z' ? x + 32 : x;
    const unsigned char ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
    if (lx != ly) return lx < ly;
  }
  // When the folded prefixes are equal the shorter path comes first: "ab" before "abc". Equal
  // length falls back to raw bytes, so "Ab" (65) comes before "ab" (97) and the two stay separate
  // results.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

namespace {
struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind { Folder, File, Other };

// What an entry of an open folder is, without following a link to a
// folder; a link to a file counts as the file it names.
EntryKind KindOf(int folder, const char* name, unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryKind::Folder;
    case DT_REG: return EntryKind::File;
    case DT_LNK: {
      struct stat target;
      // Flags 0 follows the link: only a link ending at a regular file counts, and a link to a
      // folder is Other, so walks never descend through it.
      return ::fstatat(folder, name, &target, 0) == 0 && S_ISREG(target.st_mode)
                 ? EntryKind::File
                 : EntryKind::Other;
    }
    // Some file systems leave d_type unknown; the entry is then examined without following it, and
    // a link found that way goes through the DT_LNK case.
    case DT_UNKNOWN: {
      struct stat info;
      if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
      if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
      if (S_ISREG(info.st_mode)) return EntryKind::File;
      if (S_ISLNK(info.st_mode)) return KindOf(folder, name, DT_LNK);
      return EntryKind::Other;
    }
    default: return EntryKind::Other;
  }
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}
}  // namespace

namespace {
// The searches compare names, race, sex, culture, occupation and deity, all
// in the first bytes of the record: only these are read of each file.
constexpr std::size_t kSearchedBytes = offsetof(TCharacterRecord, Deity) + 1;
static_assert(offsetof(TCharacterRecord, Name) < kSearchedBytes &&
              offsetof(TCharacterRecord, PlayerName) < kSearchedBytes &&
              offsetof(TCharacterRecord, Race) < kSearchedBytes &&
              offsetof(TCharacterRecord, Sex) < kSearchedBytes &&
              offsetof(TCharacterRecord, Culture) < kSearchedBytes &&
              offsetof(TCharacterRecord, Occupation) + 2 <= kSearchedBytes);
}  // namespace

void TCharacterSearch::Consider(int folder, const std::string& prefix, const char* name,
                                const Match& match) {
  const TSavedCharacter read = ReadSavedCharacterAt(folder, name, *scratch_, kSearchedBytes);
  // Other files are not counted at all; refused versions still count as scanned but never as
  // results.
  if (read == TSavedCharacter::NotCharacterFile) return;
  ++counts_.Scanned;
  if (read == TSavedCharacter::Loaded && match(*scratch_)) {
    results_.insert(prefix + name);
    // Found takes the set's size rather than adding one, so a path found again by a second walk of
    // the same folder does not count twice.
    counts_.Found = static_cast<int64_t>(results_.size());
  }
  if (progress_ && progress_(counts_)) cancelled_ = true;
}

void TCharacterSearch::SearchFolder(const std::string& folder, const Match& match) {
  if (cancelled_ || folder.empty()) return;
  const std::string prefix = WithTrailingSlash(folder);
  DirHandle dir(::opendir(prefix.c_str()));
  if (!dir) {
    // A folder that does not exist is passed over silently; any other failure to open it is
    // counted as unreadable.
    if (errno != ENOENT) ++counts_.Unreadable;  // a missing folder is passed over
    return;
  }
  while (!cancelled_) {
    // readdir returns null both at the end and on an error; only the errno cleared here tells the
    // two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      if (errno != 0) ++counts_.Unreadable;
      break;
    }
    if (entry->d_name[0] == '.') continue;  // hidden files, "." and ".."
    const int fd = ::dirfd(dir.get());
    if (KindOf(fd, entry->d_name, entry->d_type) == EntryKind::File)
      Consider(fd, prefix, entry->d_name, match);
  }
}

bool TCharacterSearch::ReadTreeFolder(int fd, const std::string& prefix,
                                      std::vector<std::string>& folders, const Match& match) {
  // The caller keeps using fd for openat after this folder is read, so fdopendir gets a copy that
  // closedir may close.
  const int own = ::dup(fd);  // closedir closes the descriptor it reads
  if (own < 0) return false;
  DirHandle dir(::fdopendir(own));
  if (!dir) {
    ::close(own);
    return false;
  }
  while (!cancelled_) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    // End of the folder with errno still 0 means it was read whole; a cancel leaves the loop and
    // also returns true.
    if (!entry) return errno == 0;
    if (IsDotOrDotDot(entry->d_name)) continue;
    switch (KindOf(fd, entry->d_name, entry->d_type)) {
      case EntryKind::File: Consider(fd, prefix, entry->d_name, match); break;
      case EntryKind::Folder: folders.emplace_back(entry->d_name); break;
      case EntryKind::Other: break;
    }
  }
  return true;
}

namespace {
struct FdCloser {
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

bool SameFolder(int fd, dev_t dev, ino_t ino) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && info.st_dev == dev && info.st_ino == ino;
}
}  // namespace

void TCharacterSearch::SearchTree(const std::string& folder, const Match& match) {
  if (cancelled_ || folder.empty()) return;
  // Depth first, one folder open at a time: the walk goes down into a
  // sub-folder through its parent's descriptor and back up through "..",
  // checked to be the folder it came from. Each level keeps only the names
  // of the sub-folders still to walk.
  struct Level {
    std::string prefix;
    std::vector<std::string> folders;
    dev_t dev;
    ino_t ino;
  };
  // Only the starting folder is opened by path; every other folder is reached from an open
  // descriptor.
  FdCloser current{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (current.fd < 0) {
    if (errno != ENOENT) ++counts_.Unreadable;
    return;
  }
  std::vector<Level> levels;
  auto enter = [&](std::string prefix) {
    struct stat info {};
    ::fstat(current.fd, &info);
    Level level{std::move(prefix), {}, info.st_dev, info.st_ino};
    if (!ReadTreeFolder(current.fd, level.prefix, level.folders, match)) ++counts_.Unreadable;
    levels.push_back(std::move(level));
  };
  enter(WithTrailingSlash(folder));
  while (!levels.empty() && !cancelled_) {
    Level& top = levels.back();
    if (top.folders.empty()) {
      levels.pop_back();
      if (levels.empty()) break;
      const Level& parent = levels.back();
      // Going back up through ".." is trusted only when it leads to the same device and inode
      // recorded on entry; if the folder was moved, the parent's stored path is tried, with the
      // same check.
      int up = ::openat(current.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (up >= 0 && !SameFolder(up, parent.dev, parent.ino)) {
        // Moved meanwhile: the parent by its path, when it still is the one.
        ::close(up);
        up = ::open(parent.prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up >= 0 && !SameFolder(up, parent.dev, parent.ino)) {
          ::close(up);
          up = -1;
        }
      }
      ::close(current.fd);
      current.fd = up;
      if (up < 0) {
        // The way back is lost: what was left to walk is not read.
        for (const Level& level : levels) counts_.Unreadable += level.folders.size();
        return;
      }
      continue;
    }
    const std::string name = std::move(top.folders.back());
    top.folders.pop_back();
    // O_NOFOLLOW refuses a link put in place of a listed folder since it was read, so the walk
    // cannot leave the tree.
    const int down =
        ::openat(current.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (down < 0) {
      ++counts_.Unreadable;
      continue;
    }
    // Prefixes build the shown paths: "saves/" + "old" + "/" gives "saves/old/".
    std::string prefix = top.prefix + name + "/";
    ::close(current.fd);
    current.fd = down;
    enter(std::move(prefix));
  }
}

void RunAttributeSearch(const TAttributeSearch& s, TCharacterSearch& walk) {
  // The catalogue folder names come from Windows-1252 texts and are converted to UTF-8 to form the
  // file-system path.
  const std::string sub =
      Cp1252ToUtf8(CatalogueSubFolder(s.RaceText, s.SexText, s.OccupationText));
  const TSearchCriteria criteria = s.Criteria;
  if (!s.MultiPath.empty())
    walk.SearchFolder(WithTrailingSlash(s.MultiPath) + sub,
                      [&](const TCharacterRecord& c) { return MatchDeityAndCulture(criteria, c); });
  // Equal path strings only: the same folder spelt another way is searched twice, though the set
  // keeps each result once.
  if (s.SavePath == s.MultiPath || s.SavePath.empty()) return;
  if (s.SaveCatalogStructure)
    walk.SearchFolder(WithTrailingSlash(s.SavePath) + sub,
                      [&](const TCharacterRecord& c) { return MatchDeityAndCulture(criteria, c); });
  else
    walk.SearchFolder(s.SavePath,
                      [&](const TCharacterRecord& c) { return MatchSearchFields(criteria, c); });
}

void RunNameSearch(const std::string& upperText, const std::string& multiPath,
                   const std::string& savePath, TCharacterSearch& walk) {
  auto match = [&](const TCharacterRecord& c) { return NameSearchMatches(upperText, c); };
  // When both paths name the same tree its files are read and counted in Scanned twice, while the
  // result set keeps each path once.
  walk.SearchTree(multiPath, match);
  walk.SearchTree(savePath, match);
}
