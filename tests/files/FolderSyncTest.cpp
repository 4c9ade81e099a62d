// The sync of the folder after a save is part of the save: where it fails,
// the save fails with the system's reason (the data may not be on the disk),
// while a file system that cannot sync a folder at all is no failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"

namespace {
int g_syncError = 0;
int FailingFolderSync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = g_syncError;
    return -1;
  }
  return 0;
}

struct FolderSyncFails {
  explicit FolderSyncFails(int error) {
    g_syncError = error;
    SetFolderSyncForTests(FailingFolderSync);
  }
  ~FolderSyncFails() { SetFolderSyncForTests(nullptr); }
};
}  // namespace

TEST(FolderSync, AFailedSyncOfTheFolderFailsTheSaveWithItsReason) {
  ScratchDir dir;
  const std::string file = dir / "Tom.vesk";
  {
    const FolderSyncFails fails(EIO);
    try {
      WriteFileAtomic(file, "new");
      FAIL() << "the save was called a success";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write \"" + file + "\": Input/output error");
    }
  }
  {
    // A folder that cannot be synced at all is saved into as before.
    const FolderSyncFails fails(EINVAL);
    WriteFileAtomic(file, "again");
    EXPECT_EQ(ReadWholeFile(file), "again");
  }
  WriteFileAtomic(file, "last");
  EXPECT_EQ(ReadWholeFile(file), "last");
}
