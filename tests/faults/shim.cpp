// Brings about, in the one save of faults_saveonce, what a file system or another process does
// to a save at one moment, where nothing else can bring it about on demand: the backup library's
// own calls of flock, open and fsync are linked to the wrappers below (ld --wrap), and
// OSTREVAN_SHIM names the fault:
//   no-locks        flock fails with EOPNOTSUPP, as on a file system without locks
//   temporary-gone  the first temporary file is removed between its creation and its lock, as a
//                   start in another PID namespace may remove it
//   open-fails      the open of the file for writing in place fails with ENOENT, as when the file
//                   is removed between the look at it and the open
//   flush-fails     the second flush fails with ENOSPC, as a copy-on-write file system may answer
//                   once the write is in the cache
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool shim(const char* fault) {
    const char* chosen = std::getenv("OSTREVAN_SHIM");
    return chosen != nullptr && std::strcmp(chosen, fault) == 0;
}

std::string nameOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char name[4096];
    const ssize_t length = ::readlink(link, name, sizeof name);
    return length > 0 ? std::string(name, std::size_t(length)) : std::string();
}

} // namespace

extern "C" {

int __real_flock(int fd, int operation);
int __real_open(const char* path, int flags, ...);
int __real_fsync(int fd);

int __wrap_flock(int fd, int operation) {
    static bool removed = false;
    if (shim("no-locks")) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if (shim("temporary-gone") && !removed && nameOf(fd).find(".saving-") != std::string::npos) {
        removed = true;
        ::unlink(nameOf(fd).c_str());
    }
    return __real_flock(fd, operation);
}

int __wrap_open(const char* path, int flags, ...) {
    int mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, int);
        va_end(arguments);
    }
    // Only the open for writing in place opens an existing file for writing.
    if (shim("open-fails") && (flags & O_ACCMODE) != O_RDONLY && (flags & O_CREAT) == 0) {
        errno = ENOENT;
        return -1;
    }
    return __real_open(path, flags, mode);
}

int __wrap_fsync(int fd) {
    static int flushes = 0;
    if (shim("flush-fails") && ++flushes == 2) {
        errno = ENOSPC;
        return -1;
    }
    return __real_fsync(fd);
}

} // extern "C"
