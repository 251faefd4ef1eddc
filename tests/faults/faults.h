#pragma once

// Faults of the file system, for tests: the test executable that links this library takes
// write(), fsync(), ftruncate(), pread(), fchmod() and chmod() from it, and they act as the C
// library's do until a test arms a fault for the files whose path ends with a given name. The
// program's own code has no hooks of its own.
namespace faults {

enum class Fault {
    SyncFails,            // the bytes are written, the sync fails, the undo works
    SyncAndUndoFail,      // the bytes reached the share, the sync and the undo fail
    CutShortAndUndoFails, // half the bytes are written, then the write and the undo fail
    UndoFails             // the next cut (ftruncate) fails, the write before it is left alone
};

// The next write to a file whose path ends with name fails so.
void failNextWrite(const char *name, Fault fault);

// The next call of one of these on a file (or folder) whose path ends with name fails with
// EIO; only one is armed at a time, beside the write's fault.
enum class Call { Pread, Fchmod, Chmod, Fsync };
void failNextCall(const char *name, Call call);

// Every write to a file below folder fails as on a full disk, until room() or reset().
void fill(const char *folder);
void room();

// Counts from now on the syncs of files whose path ends with name.
void countSyncs(const char *name);
int syncs();

// Every fault and count off.
void reset();

} // namespace faults
