#pragma once

#include <sqlite3.h>

// While it lives, the SQLite files that stores open are on a disk that can fill: SQLite's own
// file system (its default VFS) with a switch. When the disk is full, a write that would make a
// file longer fails as a full disk fails it (SQLITE_FULL), and a write over bytes the file
// already has goes through, as it does on a real disk. Stores opened before it keep the real
// disk. One at a time.
class FullDisk {
public:
    FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();

    void Fill() { full_ = true; }
    void Free() { full_ = false; }
    // How many writes the full disk refused.
    int refused() const { return refused_; }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    // The real file's methods, but for its writes, which go through the disk's switch first.
    static void TakeMethods(sqlite3_io_methods& methods, const sqlite3_io_methods& real);

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    bool full_ = false;
    int refused_ = 0;
};
