#include "params/platformfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrevan {

namespace {

MoveResult moveResult(int error) {
    switch (error) {
    case 0:
        return MoveResult::Moved;
    case EEXIST:
        return MoveResult::TargetExists;
    case ENOENT:
        return MoveResult::SourceMissing;
    case EACCES:
    case EPERM:
    case EROFS:
        return MoveResult::NotPermitted;
    default:
        return MoveResult::Failed;
    }
}

// A second name for the file, then the first one taken away. link() fails on any existing
// target and, on Linux, does not follow a link at the source.
int linkThenUnlink(const char* from, const char* to) {
    if (::link(from, to) != 0)
        return errno;
    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to); // the file keeps its first name only, as before
        return error;
    }
    return 0;
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return MoveResult::Moved;
    // File systems without RENAME_NOREPLACE (some network ones) answer EINVAL.
    if (errno != EINVAL && errno != ENOSYS)
        return moveResult(errno);
#endif
    return moveResult(linkThenUnlink(source.constData(), target.constData()));
}

bool openRegularFileForReading(QFile& file, const QString& path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool ownedByThisUser(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           status.st_uid == ::geteuid();
}

bool processIsRunning(qint64 processId) {
    if (processId <= 0 || processId != qint64(pid_t(processId)))
        return true;
    // EPERM: it runs, as another user.
    return ::kill(pid_t(processId), 0) == 0 || errno != ESRCH;
}

} // namespace ostrevan
