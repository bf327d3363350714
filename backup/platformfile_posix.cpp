#include "backup/platformfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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

// Root's links, such as those of a system's set-up, are followed as the user's own are: only root
// can make them.
bool mayFollow(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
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
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return false;
    const bool link = S_ISLNK(entry.st_mode);
    if (link && !mayFollow(entry))
        return false;
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever. What was no link when
    // looked at is not followed should one have been put there since.
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    // The link followed must be the one looked at: another user who may write the folder could
    // have put theirs at the name in between, and cannot put back one that is this user's.
    struct stat again {};
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if ((link && (::lstat(name.constData(), &again) != 0 || again.st_dev != entry.st_dev ||
                  again.st_ino != entry.st_ino || again.st_uid != entry.st_uid)) ||
        ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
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

bool isAnotherUsersLink(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISLNK(entry.st_mode) &&
           !mayFollow(entry);
}

bool processIsRunning(qint64 processId) {
    if (processId <= 0 || processId != qint64(pid_t(processId)))
        return true;
    // EPERM: it runs, as another user.
    return ::kill(pid_t(processId), 0) == 0 || errno != ESRCH;
}

EntryStatus entryStatus(const QString& path) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return {};
    return {S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid(),
            QDateTime::fromSecsSinceEpoch(entry.st_mtim.tv_sec, Qt::UTC)};
}

bool removeUnlessLocked(const QString& path, bool removeWithoutLock) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool remove = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Locked by this process now: a save that has just made the file finds it taken and
        // makes another. It must still be the file at the name.
        struct stat opened {};
        struct stat entry {};
        remove = ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &entry) == 0 &&
                 opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino;
    } else {
        remove = errno != EWOULDBLOCK && removeWithoutLock; // no locks on this file system
    }
    const bool removed = remove && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace ostrevan
