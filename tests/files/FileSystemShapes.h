// The shapes of file system new files are written on, made with the file
// layer's test switches: what each offers to give a file its name without
// replacing another.
#pragma once
#include "files/NewFiles.h"

struct TFileSystemShape {
  const char* Name;
  bool UnnamedFiles;     // O_TMPFILE
  bool RenameNoReplace;  // RENAME_NOREPLACE
  bool HardLinks;
};

inline constexpr TFileSystemShape kFileSystemShapes[] = {
    {"ext4", true, true, true},
    {"no unnamed files", false, true, true},
    {"FUSE", false, false, true},  // NFS has this shape too
    {"FAT", false, false, false},
};

// The shape, for as long as it lives.
class TFileSystemShapeSet {
 public:
  explicit TFileSystemShapeSet(const TFileSystemShape& shape) {
    SetUnnamedFilesForTesting(shape.UnnamedFiles);
    SetNamingForTesting(shape.RenameNoReplace, shape.HardLinks);
  }
  ~TFileSystemShapeSet() {
    SetUnnamedFilesForTesting(true);
    SetNamingForTesting(true, true);
  }
  TFileSystemShapeSet(const TFileSystemShapeSet&) = delete;
  TFileSystemShapeSet& operator=(const TFileSystemShapeSet&) = delete;
};
