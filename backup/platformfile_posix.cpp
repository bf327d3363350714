#include "backup/platformfile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// A descriptor that closes itself.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// Opens for reading where the name leads when every link on the way (at the name, in its
// targets, standing for folders they name) is the user's own or root's and has one name; -1
// otherwise, or when the chain is longer than the kernel would follow. Each step is taken from a
// descriptor of the folder reached, each link read through a descriptor of the link looked at,
// so a link or folder swapped in and out at a name already passed cannot change the way. Without
// O_NONBLOCK the open of a FIFO waits for a writer, for ever.
int openAlongTrustedLinks(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : name.first(slash + 1);
    Descriptor at(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    QList<QByteArray> rest{name.sliced(slash + 1)};
    int links = 0;
    while (at.get() >= 0 && !rest.isEmpty()) {
        const QByteArray part = rest.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        Descriptor step(::openat(at.get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat entry {};
        if (step.get() < 0 || ::fstat(step.get(), &entry) != 0)
            return -1;
        if (S_ISLNK(entry.st_mode)) {
            // A second name: perhaps another user's hard link to the user's own link.
            if (!mayFollow(entry) || entry.st_nlink > 1 || ++links > 40)
                return -1;
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(step.get(), "", target.data(), size_t(PATH_MAX));
            if (length <= 0 || length >= PATH_MAX)
                return -1;
            target.truncate(length);
            if (target.startsWith('/'))
                at.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            rest = target.split('/') + rest;
        } else if (rest.isEmpty()) {
            // The end of the way, opened in the folder reached: it must be the entry looked at.
            Descriptor file(::openat(at.get(), part.constData(),
                                     O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
            struct stat status {};
            if (file.get() < 0 || ::fstat(file.get(), &status) != 0 ||
                status.st_dev != entry.st_dev || status.st_ino != entry.st_ino)
                return -1;
            return file.release();
        } else {
            at.reset(step.release());
        }
    }
    return -1;
}

} // namespace

MoveResult moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int error = 0;
    // File systems without RENAME_NOREPLACE (some network ones) answer EINVAL.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) !=
        0)
        error = errno == EINVAL || errno == ENOSYS
                    ? linkThenUnlink(source.constData(), target.constData())
                    : errno;
    if (error == 0)
        syncFolderOf(target);
    return moveResult(error);
}

void syncFolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : path.first(slash + 1);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // a folder that cannot be flushed has its names written in time all the same
        ::close(fd);
    }
}

bool openRegularFileForReading(QFile& file, const QString& path) {
    const int fd = openAlongTrustedLinks(QFile::encodeName(path));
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
        // Locked here now (a save that has just made it makes another), and still at the name.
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

void waitForSaveInPlace(QFile& file) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return;
        ::usleep(10 * 1000);
    }
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace ostrevan
