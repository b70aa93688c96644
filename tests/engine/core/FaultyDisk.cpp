/*
 * Puts a thin layer between SQLite and the platform's default file system, so a test can make disk
 * operations fail on demand. The constructor registers the layer as the default; from then on each
 * file opened through it pairs a wrapper with the real file, and calls are forwarded unless the
 * current fault refuses them. The fault, the sync count and the file system table are shared by
 * the whole process, so two FaultyDisk objects must not live at once.
 */
#include "FaultyDisk.h"

#include <atomic>
#include <cstring>

namespace testsupport {
namespace {

std::atomic<FaultyDisk::Fault> g_fault{FaultyDisk::Fault::None};
std::atomic<int> g_syncs{0};
sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given, so the table has static storage. A connection that is
// closed after the FaultyDisk is destroyed can still use it.
sqlite3_vfs g_vfs;

// SQLite sees only the base, which must stay the first member for the cast in Real() to be valid.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
// ReadOnly is absent because it acts when a file is opened, deleted or probed, not on each write.
bool Refusing() { return g_fault == FaultyDisk::Fault::Full || g_fault == FaultyDisk::Fault::WriteError; }
int WriteRefusal() { return g_fault == FaultyDisk::Fault::Full ? SQLITE_FULL : SQLITE_IOERR_WRITE; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (Refusing()) return WriteRefusal();
    return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Refusing()) return WriteRefusal();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Counted before the refusal, so a sync that fails is still one that was asked for.
    ++g_syncs;
    if (Refusing()) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Only a request that may grow the shared memory is refused; mapping what already exists takes
    // no new space.
    if (Refusing() && extend) return WriteRefusal();
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// The entries are positional and must follow SQLite's order. Version 2 includes the shared-memory
// calls that WAL needs, and tells SQLite not to use the two version 3 entries left null.
const sqlite3_io_methods kMethods = {2,        Close,    Read,          Write,     Truncate,     Sync,
                                     FileSize, Lock,     Unlock,        CheckReservedLock, FileControl,
                                     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
                                     nullptr,  nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // The real file's own structure lies directly behind the wrapper, in the block SQLite
    // allocates from szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite closes a file after a failed open only if its methods are set, so the early return
    // below must leave them null.
    file->base.pMethods = nullptr;
    if (g_fault == FaultyDisk::Fault::ReadOnly) {
        // A read-only folder holding a read-only file: the file opens for reading only, and no
        // journal, WAL or shared-memory file can be made next to it.
        if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // A failed real open may still set its methods and then needs closing. Following the real
    // pointer instead of rc passes that close on.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (Refusing() || g_fault == FaultyDisk::Fault::ReadOnly) return SQLITE_IOERR_DELETE;
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int rc = g_real->xAccess(g_real, name, flags, out);
    // Only the question about write access is answered with no; whether a file exists is still
    // reported truthfully.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && g_fault == FaultyDisk::Fault::ReadOnly) *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }

}  // namespace

FaultyDisk::FaultyDisk() {
    g_syncs = 0;
    // Must run before the registration below, after which the default would be this layer itself
    // and calls would loop.
    g_real = sqlite3_vfs_find(nullptr);
    // Copying first keeps the real entries for calls not replaced here, such as time and
    // randomness.
    std::memcpy(&g_vfs, g_real, sizeof g_vfs);
    g_vfs.iVersion = 1;  // the first version's calls, which are all passed on
    g_vfs.zName = "faulty-disk";
    // Room for both structures: with 8-byte pointers the wrapper takes 16 bytes, and the real size
    // is added to that.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.pAppData = nullptr;
    g_vfs.pNext = nullptr;
    g_fault = Fault::None;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    // Cleared first, so connections still open on this layer reach the real disk again.
    g_fault = Fault::None;
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
}

void FaultyDisk::Set(Fault fault) { g_fault = fault; }
FaultyDisk::Fault FaultyDisk::Current() { return g_fault; }
int FaultyDisk::Syncs() { return g_syncs; }

}  // namespace testsupport
