/*
 * Claims a folder for one process with flock on a file inside it; the open descriptor is the lock.
 * Acquiring first drops a lock this object already holds, then tries the new one without waiting
 * and notes the process id for a refused copy to report. If the file cannot be opened at all, it
 * warns and returns true with no lock held.
 */
#include "engine/core/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
    Release();
    const std::string file = dir + "/" + FileName;
    // Close-on-exec: a program the game starts (an opener, a lab worker) must not keep the lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    // flock also works on a read-only descriptor, so a file that cannot be written still gives a
    // lock, just without the id.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("data folder " + dir + ": no lock file (" + std::strerror(errno) +
                     "); another copy of the game on this folder would not be noticed");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since pread and close may change errno.
        const int why = errno;
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        const std::string pid = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        if (why == EWOULDBLOCK) {
            error = "the data folder " + dir + " is in use by another copy of the game" +
                    (pid.find_first_not_of("0123456789") == std::string::npos && !pid.empty() ? " (process " + pid + ")"
                                                                                              : std::string()) +
                    "; quit it first, or give this one another --data-dir";
        } else {
            error = "the data folder " + dir + " cannot be locked: " + std::strerror(why);
        }
        return false;
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid());
        // Emptied first: writing 99 over 12345 would leave 99345.
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
            Log::Warning("data folder " + dir + ": could not note this process in " + file);
    }
    _fd = fd;
    return true;
}

// Closing the descriptor drops the lock; the file itself stays. A second call does nothing.
void DataDirLock::Release() {
    if (_fd < 0) return;
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
