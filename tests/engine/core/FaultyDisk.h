#pragma once
// A disk that refuses on request, for the preference store's tests: an SQLite file system that
// passes everything to the real one, except what the test has switched on (writes that find
// the disk full or fail with an I/O error, a folder and file that are read-only); it counts the
// syncs asked of it. Installed as
// the default while it lives; the store opens real files.

#include <sqlite3.h>

namespace testsupport {

class FaultyDisk {
public:
    enum class Fault { None, Full, WriteError, ReadOnly };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    static void Set(Fault fault);
    static Fault Current();
    // Syncs asked of the disk since the disk was installed.
    static int Syncs();
};

}  // namespace testsupport
