#pragma once
// One running copy of the game per data folder: an advisory lock on "<dir>/hideandseek.lock",
// held for the whole run, so that a second copy on the same folder refuses to start instead of
// saving over the first one's profile. The lock goes with the process, however it ends.

#include <string>

namespace engine {

class DataDirLock {
public:
    // Takes the folder's lock; false, with a one-line reason naming the folder (and the holder's
    // process id when known), when another process holds it. A folder where the lock file cannot
    // be made at all (read-only) is not locked: nothing can be saved there either.
    bool Acquire(const std::string& dir, std::string& error);
    void Release();
    DataDirLock() = default;
    ~DataDirLock() { Release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    static constexpr const char* FileName = "hideandseek.lock";

private:
    int _fd = -1;
};

}  // namespace engine
