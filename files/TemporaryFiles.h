// The temporary files the writers of the file layer (WriteFileAtomic,
// WriteNewFileAtomic) write a file's data into before it is given its name:
// the marks in their names, making them locked, taking over the one
// temporary file of a save, filling them, telling whether an open file still
// has its name, and the sweeps that remove what killed writers left. Both
// writers stand on this; it uses neither.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace temporary_files {

// The names of this program's temporary files carry a mark no user writes
// into a file name, so that taking over or removing temporary files never
// touches a hidden file of the user's (".Tom.vesk.backup",
// ".VeskGen.cfg.old"):
//   "." + name + kSaveMark               the one temporary file of saves of name
//   "." + name + kSaveMark + "-XXXXXX"   a fresh one, where that one is not to be had
//   "." + stem + ext + kNewMark + "-XXXXXX"
//                                        a new file's data before it is named
//   "." + name + kNamingMark + "-XXXXXX" the same, about to be renamed over name,
//                                        which its writer made empty to hold it
//                                        (on a file system without hard links)
// Besides these a sweep removes only the empty file under name that the
// naming file of a killed writer names, when no writer holds it (see
// RemoveLeftovers).
inline constexpr std::string_view kSaveMark = ".veskgen-save";
inline constexpr std::string_view kNewMark = ".veskgen-new";
inline constexpr std::string_view kNamingMark = ".veskgen-naming";

// The mkstemp pattern of a fresh temporary file of name with mark.
inline std::string TemporaryPattern(std::string_view name, std::string_view mark) {
  std::string pattern = ".";
  pattern.append(name).append(mark).append("-XXXXXX");
  return pattern;
}

// The name a temporary file of mark was made for: "Tom.vesk" of
// ".Tom.vesk.veskgen-new-Ab12Cd"; empty when entry is no fresh temporary
// name of mark (six letters or digits after the mark and "-").
std::string_view NameOfTemporary(std::string_view entry, std::string_view mark);

// Whether a and b are the same file (device and inode).
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
// Whether the open file fd is still the file of name in the folder dir
// (AT_FDCWD: name is a path), the name itself looked at, not followed when
// it is a link. held receives the status of fd.
bool StillNamed(int fd, int dir, const char* name, struct stat& held);
bool StillNamed(int fd, const std::string& path);

// A new temporary file made from the mkstemp pattern tmpl (which receives
// its name), open for reading and writing, mode 0600, and locked (flock) for
// as long as it is open: a file of this pattern whose lock can be taken is
// a leftover of a writer that was killed (see RemoveLeftoverSaves,
// RemoveLeftovers). -1 with errno set when none can be made.
int MakeLockedTemporary(std::string& tmpl);

// Opens and locks tmp, the one temporary file of the saves of a target
// ("." + name + kSaveMark beside it): a save killed half way leaves that
// name behind and the next save of the same target takes it over, so
// leftovers never pile up. The lock keeps two writers of one target apart
// (another's is waited for at most wait); the file is checked to still be
// the one of that name once the lock is held (the other writer may have
// renamed it meanwhile). Only an empty file is written into: a leftover
// with anything in it is removed and the name made anew, as emptying it
// cannot be relied on (a file system may answer a shortening as done and
// shorten nothing, as FAT through FUSE does; the save would keep the old
// tail). Nothing but a regular file of this user with one name is opened.
// -1 when the name cannot be had (the caller then takes a fresh one), with
// busy set when another writer still held it after wait.
int OpenSaveTemporary(const std::string& tmp, std::chrono::milliseconds wait, bool& busy);

// A hard link: to, a second name of the file from, made only while to is
// free (never replacing a file); 0, or -1 with errno set. A file system
// without hard links (FAT) answers EPERM, as the tests make every one
// answer with SetHardLinksForTests(false).
int HardLink(const char* from, const char* to);
void SetHardLinksForTests(bool available);

// Writes all of data to fd; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data);

// The permission bits of a new file: 0666 without the process's umask. The
// umask is read without being changed (it belongs to the whole process, and
// new files are made on several threads at once).
mode_t NewFileMode();

// Whether error is the answer of a file system that keeps no permission
// bits or owners (FAT: ENOSYS, EPERM, EOPNOTSUPP).
bool KeepsNoPermissionBits(int error);

// Sets the permission bits of fd; 0, or the errno of the failure. A file
// system that keeps no permission bits leaves the file as it made it, which
// is no failure.
int ChangeMode(int fd, mode_t mode);

// Removes, in folder, the temporary files of saves of name
// ("." + name + kSaveMark, "." + name + kSaveMark + "-XXXXXX") that killed
// writers left: regular files of this user with one link whose lock no
// running writer holds (RemoveLeftovers removes those of every name).
// Never throws; what cannot be removed is left alone.
void RemoveLeftoverSaves(const std::string& folder, const std::string& name);

// The sweep of a folder: removes what writers killed half way left in
// folder, whatever their file system: the temporary files of saves of any
// file (".<name>.veskgen-save", ".<name>.veskgen-save-XXXXXX") and of new
// files of extension ext (".<stem><ext>.veskgen-new-XXXXXX",
// ".<name>.veskgen-naming-XXXXXX") whose lock no running writer holds,
// regular files of this user with one name. A temporary file of a new file
// that is a second name of the file it was written for (stem + ext or
// stem + " (n)" + ext: killed between its hard link and its removal) goes
// too, and the file stays. Besides these, the one file removed is the
// empty one a writer held a name with: the name a naming file left behind
// names, when it is an empty regular file of this user with one name whose
// lock no writer holds (a running writer keeps it locked until its data has
// the name); an empty file of the user's own under that name cannot be told
// from it. Never throws.
void RemoveLeftovers(const std::string& folder, const std::string& ext);

// For the tests: every change of permission bits fails with error, as on a
// file system that keeps none (ENOSYS on FAT); 0: as the system does.
void SetModeChangeRefusedForTests(int error);

}  // namespace temporary_files
