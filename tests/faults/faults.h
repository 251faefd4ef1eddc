#pragma once

// Faults of the file system, for tests: the test executable that links this library takes
// write(), fsync() and ftruncate() from it, and they act as the C library's do until a test
// arms a fault for the files whose path ends with a given name. The program's own code has
// no hooks of its own.
namespace faults {

enum class Fault {
    SyncFails,           // the bytes are written, the sync fails, the undo works
    SyncAndUndoFail,     // the bytes reached the share, the sync and the undo fail
    CutShortAndUndoFails // half the bytes are written, then the write and the undo fail
};

// The next write to a file whose path ends with name fails so.
void failNextWrite(const char *name, Fault fault);

// Counts from now on the syncs of files whose path ends with name.
void countSyncs(const char *name);
int syncs();

// Every fault and count off.
void reset();

} // namespace faults
