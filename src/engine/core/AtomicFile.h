#pragma once
// Files the program writes whole (a replay, a report): written beside the target under a
// temporary name, flushed to the disk and renamed over it, so that a full disk or a kill leaves
// the old file as it was, never a part of the new one. And the check, before the work that makes
// such a file begins, that it can be written there at all.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class AtomicFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile {
public:
    // Why `path` cannot be written ("is a folder", "the folder ... does not exist", "cannot write
    // in ...: <system reason>"), or empty when it can: a file is made in its folder and removed.
    static std::string CannotWrite(const std::string& path);
    // Replaces `path` with `text`; throws AtomicFileError "<path>: <reason>" and leaves the old
    // file untouched on failure.
    static void Write(const std::string& path, std::string_view text);
};

}  // namespace engine
