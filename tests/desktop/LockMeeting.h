#pragma once

// A file system under SQLite, installed in a child process, that stops the process at chosen
// lock requests until the test lets it go on: two processes stopped so and let go together are
// there at once, every time, with no timing in the test.
//
// The place is a new store's switch to its write-ahead log, where the opener, holding the read
// lock, asks for the write lock: two openers there at once form a lock cycle that SQLite breaks
// by turning one of them away at once, without waiting. Two meetings bring both there:
//   1. before the connection next reads once it has let go of its first write lock (that one set
//      up the table, or found it), so that each has its table check behind it: a check's commit
//      waits for every reader, and would wait for the other forever at the second meeting;
//   2. when it next asks for the write lock, reading: in the switch to the log.
class LockMeeting {
public:
    // From now on this process's SQLite connections open files through the meeting's file system.
    // At each meeting, once, it writes a byte to `arrived` and blocks until the write end of
    // that meeting's pipe (`firstRelease`, `secondRelease`) is closed.
    static void Install(int arrived, int firstRelease, int secondRelease);

    // Whether SQLite turned this process away when it asked for the write lock at the second
    // meeting.
    static bool turnedAway();
};
