/*
 * Stands between SQLite and its default file system so that writes can be refused on demand. Once
 * registered as the default, it opens each real file in the same block of memory as its own and
 * gives SQLite a table of forwarding methods. Write alone consults the switch, through a global,
 * as the static callbacks have no object. Files opened through it must be closed before the
 * FullDisk is destroyed.
 */
#include "tests/desktop/FullDisk.h"

#include <gtest/gtest.h>

namespace {

FullDisk* current = nullptr;

// SQLite hands the VFS one block of szOsFile bytes a file: ours first, the real file's after it.
// The real file's methods differ with its kind (database, log, temporary): each file has its own
// copy of them to forward to.
struct File {
    // First member, so that the sqlite3_file pointer SQLite passes is also a pointer to the File.
    sqlite3_file base;
    sqlite3_io_methods methods;
    sqlite3_file* real;
};

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// The real file's method, called on the real file.
template <auto Method>
constexpr auto Forwarded() {
    // Without captures the generic lambda converts to a plain function pointer, its argument types
    // taken from the field it is assigned to.
    return [](sqlite3_file* file, auto... arguments) {
        sqlite3_file* real = RealOf(file);
        return (real->pMethods->*Method)(real, arguments...);
    };
}

}  // namespace

// The default is looked up before this one is registered and copied whole, so what is not replaced
// below still runs the real functions.
FullDisk::FullDisk() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
    EXPECT_EQ(current, nullptr) << "one full disk at a time";
    current = this;
    vfs_.zName = "bubbletea-full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &FullDisk::Open;
    vfs_.pNext = nullptr;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
}

FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    current = nullptr;
}

void FullDisk::TakeMethods(sqlite3_io_methods& methods, const sqlite3_io_methods& real) {
    methods = real;
    methods.xClose = Forwarded<&sqlite3_io_methods::xClose>();
    methods.xRead = Forwarded<&sqlite3_io_methods::xRead>();
    methods.xWrite = &FullDisk::Write;
    methods.xTruncate = Forwarded<&sqlite3_io_methods::xTruncate>();
    methods.xSync = Forwarded<&sqlite3_io_methods::xSync>();
    methods.xFileSize = Forwarded<&sqlite3_io_methods::xFileSize>();
    methods.xLock = Forwarded<&sqlite3_io_methods::xLock>();
    methods.xUnlock = Forwarded<&sqlite3_io_methods::xUnlock>();
    methods.xCheckReservedLock = Forwarded<&sqlite3_io_methods::xCheckReservedLock>();
    methods.xFileControl = Forwarded<&sqlite3_io_methods::xFileControl>();
    methods.xSectorSize = Forwarded<&sqlite3_io_methods::xSectorSize>();
    methods.xDeviceCharacteristics = Forwarded<&sqlite3_io_methods::xDeviceCharacteristics>();
    // Version 2 of the table adds the shared memory methods and version 3 the mapped pages: a
    // version 2 file gets the first group and stops at the next check.
    if (real.iVersion < 2) return;
    methods.xShmMap = Forwarded<&sqlite3_io_methods::xShmMap>();
    methods.xShmLock = Forwarded<&sqlite3_io_methods::xShmLock>();
    methods.xShmBarrier = Forwarded<&sqlite3_io_methods::xShmBarrier>();
    methods.xShmUnmap = Forwarded<&sqlite3_io_methods::xShmUnmap>();
    if (real.iVersion < 3) return;
    methods.xFetch = Forwarded<&sqlite3_io_methods::xFetch>();
    methods.xUnfetch = Forwarded<&sqlite3_io_methods::xUnfetch>();
}

int FullDisk::Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const FullDisk& disk = *current;
    File& ours = *reinterpret_cast<File*>(file);
    ours.real = reinterpret_cast<sqlite3_file*>(&ours + 1);
    const int opened = disk.real_->xOpen(disk.real_, name, ours.real, flags, outFlags);
    // SQLite closes a file whose methods are set, even when opening it failed.
    ours.base.pMethods = nullptr;
    if (ours.real->pMethods == nullptr) return opened;
    TakeMethods(ours.methods, *ours.real->pMethods);
    ours.base.pMethods = &ours.methods;
    return opened;
}

int FullDisk::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = RealOf(file);
    sqlite3_int64 size = 0;
    // The end of the write decides: in a file of 4096 bytes, 4096 bytes at offset 0 end at 4096
    // and pass, while the same at offset 4096 end at 8192 and are refused. If the size cannot be
    // read, the real write goes ahead.
    if (current->full_ && real->pMethods->xFileSize(real, &size) == SQLITE_OK && offset + amount > size) {
        ++current->refused_;
        return SQLITE_FULL;
    }
    return real->pMethods->xWrite(real, data, amount, offset);
}
