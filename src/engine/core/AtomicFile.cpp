/*
 * Replaces a file in one step: the text goes to a temporary file in the target's own folder, is
 * flushed with fsync, and is then renamed over the target. Sharing the folder matters because a
 * rename cannot cross filesystems. Writing starts with the same check that callers can run early,
 * and once the temporary file exists, a failure removes it before throwing.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A bare name such as "a.txt" has no parent path, so the current folder stands in.
fs::path FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// A new empty file beside `path`, open for writing; -1 with errno set when none can be made.
int MakeTemporary(const std::string& path, std::string& name) {
    // mkstemp replaces the X's inside `name`, so the caller gets the real file name back.
    name = (FolderOf(path) / ("." + fs::path(path).filename().string() + ".tmp-XXXXXX")).string();
    return ::mkstemp(name.data());
}

}  // namespace

std::string AtomicFile::CannotWrite(const std::string& path) {
    if (path.empty()) return "no file named";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return "is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status)) return "is not a regular file";
    const fs::path folder = FolderOf(path);
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus)) return folder.string() + " is not a folder";
    std::string name;
    const int fd = MakeTemporary(path, name);
    if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(name.c_str());
    return {};
}

void AtomicFile::Write(const std::string& path, std::string_view text) {
    if (const std::string why = CannotWrite(path); !why.empty()) throw AtomicFileError(path + ": " + why);
    std::string name;
    const int fd = MakeTemporary(path, name);
    if (fd < 0) throw AtomicFileError(path + ": " + std::strerror(errno));
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(name.c_str());
        throw AtomicFileError(path + ": " + std::strerror(error));
    };
    // write may take fewer bytes than asked, so each pass goes on from `done`; a call interrupted
    // by a signal is repeated.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; the file it replaces was readable by all.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) fail(errno);
    // Some filesystems report a failed write only at close. `fail` is not used from here on, since
    // it would close the descriptor again.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        throw AtomicFileError(path + ": " + std::strerror(error));
    }
    if (::rename(name.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        throw AtomicFileError(path + ": " + std::strerror(error));
    }
}

}  // namespace engine
