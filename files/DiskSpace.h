// Free space, the allocation unit and syncing of a file system.
#pragma once
#include <cstdint>
#include <string>

// Commits everything written to the file system that holds path to disk;
// for a path removed meanwhile, the one of the nearest folder above it that
// is still there. False when it could not be done.
bool SyncFileSystem(const std::string& path);
// Bytes available to an unprivileged user on the file system that holds
// path, and the file system's allocation unit; -1 resp. 0 when unknown.
int64_t FreeDiskSpaceOf(const std::string& path);
int64_t AllocationUnitOf(const std::string& path);
