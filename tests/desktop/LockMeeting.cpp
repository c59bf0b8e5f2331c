/*
 * Holds a process still at two chosen lock requests, so that another process can act in between.
 * Install makes a wrapping file system SQLite's default; Open puts a File before the real one, and
 * Lock watches the main database while the other methods are forwarded. The first stop is at a
 * shared lock after a write on the same open file, the second at the next reserved lock, whose
 * result is kept for turnedAway. Install must run before the database is opened, and the stops are
 * counted for the whole process.
 */
#include "tests/desktop/LockMeeting.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

namespace {

struct Meeting {
    int arrived = -1;
    int firstRelease = -1;
    int secondRelease = -1;
    int held = 0;  // meetings so far
    bool turnedAway = false;
    sqlite3_vfs* real = nullptr;
};

Meeting& TheMeeting() {
    static Meeting meeting;
    return meeting;
}

// What SQLite holds of an open file: the real file system's own file follows this in the same
// memory, as szOsFile makes room for.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool database;
    // Set once a reserved or higher lock is obtained and kept until the file is closed, so it
    // tells a later transaction from the first write.
    bool hadWriteLock;
    bool justMet;
};

File& Of(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
    return Of(file).real;
}

void Meet(Meeting& meeting, int release) {
    ++meeting.held;
    const char here = 'm';
    if (write(meeting.arrived, &here, 1) != 1) std::abort();
    char ignored = 0;
    // Bytes are read and dropped: the wait ends when read returns 0, once every write end of the
    // pipe is closed, or on an error. A write end left open in this process would keep it waiting.
    while (read(release, &ignored, 1) > 0) {
    }
}

int Lock(sqlite3_file* file, int level) {
    File& f = Of(file);
    Meeting& meeting = TheMeeting();
    // A first write passes freely: shared with hadWriteLock false, then reserved with held at 0.
    // The next shared request stops here and makes held 1, the next reserved one stops below and
    // makes it 2, and after that neither condition holds again.
    if (f.database && f.hadWriteLock && level == SQLITE_LOCK_SHARED && meeting.held == 0)
        Meet(meeting, meeting.firstRelease);
    // The stop comes before the real xLock: this process waits with its shared lock but without
    // the reserved one, which another can take meanwhile.
    if (f.database && level == SQLITE_LOCK_RESERVED && meeting.held == 1) {
        Meet(meeting, meeting.secondRelease);
        f.justMet = true;
    }
    const int locked = f.real->pMethods->xLock(f.real, level);
    if (f.justMet) {
        meeting.turnedAway = locked == SQLITE_BUSY;
        f.justMet = false;
    }
    if (locked == SQLITE_OK && level >= SQLITE_LOCK_RESERVED) f.hadWriteLock = true;
    return locked;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}

// Everything but the lock goes straight to the real file.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    Lock,
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* held) { return Real(f)->pMethods->xCheckReservedLock(Real(f), held); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** memory) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, memory);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** pages) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, pages);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* pages) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, pages);
    },
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File& f = Of(file);
    f = File{};
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    // Journals and temporary files are opened with other flags, so their locks never cause a stop.
    f.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    sqlite3_vfs* real = TheMeeting().real;
    const int opened = real->xOpen(real, name, f.real, flags, outFlags);
    // SQLite closes only a file whose open set its methods.
    f.base.pMethods = opened == SQLITE_OK && f.real->pMethods != nullptr ? &kMethods : nullptr;
    return opened;
}

}  // namespace

void LockMeeting::Install(int arrived, int firstRelease, int secondRelease) {
    Meeting& meeting = TheMeeting();
    meeting.arrived = arrived;
    meeting.firstRelease = firstRelease;
    meeting.secondRelease = secondRelease;
    // Looked up before the registration below. Install is for one call per process: a second would
    // find this wrapper as the default, and Open would call itself without end.
    meeting.real = sqlite3_vfs_find(nullptr);
    // Static because SQLite keeps the pointer it is given; the copy brings the real file system's
    // other functions along.
    static sqlite3_vfs vfs = *meeting.real;
    vfs.zName = "bubbletea-lock-meeting";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + meeting.real->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
}

bool LockMeeting::turnedAway() {
    return TheMeeting().turnedAway;
}
