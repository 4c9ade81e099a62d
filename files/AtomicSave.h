// Saving a file whole or not at all.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// Writes data to a temporary file beside path and renames it over path, so a
// failed write never destroys the old file. A replaced file keeps its
// permission bits; a symbolic link is written through to the file it leads
// to, but only to a regular file or a name not taken yet: a path that is, or
// leads to, a device, a FIFO, a folder or a loop of links is refused, and
// nothing but a regular file is ever replaced. The folder is synced after
// the rename. What killed writers left in the folder is removed once per
// process (see RemoveLeftoverSaves, RemoveLeftovers): the temporary files of
// saves of any file there and of new character files by its first save to
// the folder, those of a target by the first save of that target; later
// saves do not read the folder again (a leftover made meanwhile, by another
// copy of the program killed, waits for the next run, or for the next save
// of its target). The temporary file is one name per target
// (".<name>.veskgen-save": a name no user gives a file, so no hidden file
// of the user's is ever taken over or removed). The next save takes the
// name over should a save be killed half way: it writes into it only when
// it is empty, and otherwise removes it and makes it anew (never relying on
// a shortening, which some file systems answer as done and leave undone);
// one of another user, or no regular file, is never opened (a fresh name is
// taken). Where the file system keeps no
// permission bits (FAT), the file is saved with those it gives.
// A save of the same target under way elsewhere is waited for a few seconds
// (SetSaveLockWait), then the save fails saying so. Throws
// std::runtime_error whose text names path and the system's reason. Where a
// failed rename left the old file gone, the data saved is kept beside it
// under a name of its own, "<stem> (kept)<ext>" (the next free one: never
// over a file), made without a rename and never removed or written over by
// any save or sweep; the text names it and says to rename it to use it.
// Only where no such copy can be made does the text say the data is left
// in the temporary file, at risk of a later sweep. The failure is a
// TOldFileGoneError naming the copy (KeptPath). With companions, the copy's
// name is one with every name companions gives for it free as well, so
// that what belongs with the file (a character's background and pictures)
// can be kept beside the copy under its name (WriteKeptFile).
using TCompanionNames = std::vector<std::string> (*)(const std::string& path);
void WriteFileAtomic(const std::string& path, const std::string& data,
                     TCompanionNames companions = nullptr);
// Writes data to a new file named path, beside a copy a failed save kept:
// made only while the name is free (never over a file), and without a
// rename, which may go on failing there. The data is written and synced in
// a temporary file that a hard link then gives the name, so the name never
// holds less than the whole; where the file system has no hard links (FAT)
// the file is made under its name and written there, and removed again
// when it cannot be written whole (a writer killed half way still leaves
// it cut short: its readers must see that). Throws std::runtime_error
// naming path and the system's reason ("File exists" for a name taken).
void WriteKeptFile(const std::string& path, std::string_view data);
// The newest of the copies failed saves of path kept beside it ("<stem>
// (kept)<ext>", "<stem> (kept 2)<ext>", ...: regular files, not followed
// when they are links), by modification time, the higher number where two
// are alike; "" when there is none. A copy whose check fails (EIO) could
// be the newest: TReadError is thrown naming it (Path()) and the system's
// reason, so that nothing is taken or written in its place. A start that
// finds its settings file missing looks here before taking the defaults.
std::string NewestKeptCopy(const std::string& path);
// How long WriteFileAtomic waits for another writer of the same target
// (5 s unless set).
void SetSaveLockWait(std::chrono::milliseconds wait);
// For the tests: the call that syncs the folder after the rename (null: the
// system's fsync).
void SetFolderSyncForTests(int (*sync)(int));
// For the tests: called with the folder at each sweep for leftovers (null:
// none); the folders swept so far are forgotten.
void SetSweepSeenForTests(void (*seen)(const std::string& folder));
// For the tests: called with the name of a kept file (WriteKeptFile, or
// the copy of a failed save) as soon as a file has that name: whole where
// a link gave it, still empty where the file is written under its name
// (the tests end the process there); null: none.
void SetKeptFileMadeForTests(void (*made)(const std::string& path));
