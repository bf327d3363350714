#include "backup/atomicwrite.h"

#include "backup/platformfile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ostrevan {

// QSaveFile cannot serve here: it names its temporary file by the absolute path, which Qt builds
// from the working directory's name decoded as UTF-8, so in a directory whose name is not valid
// UTF-8 every save failed.

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void tell(QString* why, const QString& text) {
    if (why)
        *why = text;
}

// The temporary file's name beside target, in the same (relative) directory.
QByteArray temporaryPath(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray directory = target.first(slash + 1);
    const QString fileName = QFile::decodeName(target.sliced(slash + 1));
    return directory + QFile::encodeName(temporaryFileName(fileName));
}

// Whether the new file is the one at its name, with the lock that tells a later start that its
// save runs: the start takes that lock before it removes a temporary file.
bool holdsItsName(int fd, const QByteArray& name) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false; // on a file system without locks the age of the file alone protects it
    struct stat opened {};
    struct stat entry {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &entry) == 0 &&
           opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino;
}

// A new file of a name nothing else has, locked, readable by the user alone (so no one else can
// read it or take its lock); -1 with errno set when none can be made.
int createTemporary(const QByteArray& target, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPath(target);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd >= 0 && holdsItsName(fd, name))
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The access-control list of the file looked at (old) goes to the new file, as editors copy it,
// read through a descriptor of that very file: a file that another user renames over the name
// meanwhile lends nothing. False when there is a list that cannot be copied, or the file at the
// name is no longer the one looked at.
bool copyAccessList(const QByteArray& path, const struct stat& old, int fd) {
    static constexpr char name[] = "system.posix_acl_access";
    const int from =
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    QByteArray list(4096, '\0');
    const bool same = from >= 0 && ::fstat(from, &opened) == 0 && opened.st_dev == old.st_dev &&
                      opened.st_ino == old.st_ino;
    const ssize_t size = same ? ::fgetxattr(from, name, list.data(), size_t(list.size())) : -1;
    const int error = same ? errno : ESTALE;
    if (from >= 0)
        ::close(from);
    if (size < 0)
        return error == ENODATA || error == ENOTSUP; // none, or none on this file system
    return ::fsetxattr(fd, name, list.constData(), size_t(size), 0) == 0;
}

// The replaced file's permission bits, group and access-control list go to the new one. In a
// set-group-ID folder the old group is given back, or where the user may not, the group gets no
// rights rather than another group the old ones; where a list cannot be copied, its mask (the
// group bits) would hand its users' rights to the group: the group and others get nothing.
bool takeModeAndGroup(int fd, const QByteArray& path, const struct stat& old) {
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return false;
    mode_t mode = old.st_mode & 0777;
    if (created.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0)
        mode &= ~mode_t(S_IRWXG);
    if (!copyAccessList(path, old, fd))
        mode &= ~mode_t(S_IRWXG | S_IRWXO);
    return ::fchmod(fd, mode) == 0;
}

// The mode any new file beside target gets: 0666 less the umask, or where the folder has a
// default access-control list, 0666 as far as its owner, mask (else group) and others allow.
bool takeNewFileMode(int fd, const QByteArray& target) {
    const mode_t umask = ::umask(0);
    ::umask(umask);
    mode_t mode = 0666 & ~umask;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.first(slash + 1);
    QByteArray list(4096, '\0');
    const ssize_t size = ::getxattr(folder.constData(), "system.posix_acl_default", list.data(),
                                    size_t(list.size()));
    // The kernel's form: a version in four bytes, then eight bytes an entry: tag, permissions, id.
    if (size > 4) {
        mode_t owner = 0;
        mode_t group = 0;
        mode_t others = 0;
        std::optional<mode_t> mask;
        for (ssize_t at = 4; at + 8 <= size; at += 8) {
            const quint16 tag = qFromLittleEndian<quint16>(list.constData() + at);
            const mode_t permissions = qFromLittleEndian<quint16>(list.constData() + at + 2) & 7;
            if (tag == 0x01)
                owner = permissions;
            else if (tag == 0x04)
                group = permissions;
            else if (tag == 0x10)
                mask = permissions;
            else if (tag == 0x20)
                others = permissions;
        }
        mode = ((owner << 6) | (mask.value_or(group) << 3) | others) & 0666;
    }
    return ::fchmod(fd, mode) == 0;
}

// The flush reports what the write left in the buffer and could not write (a full disk, the
// file-size limit); fsync what the disk could not take.
bool writeAndSync(int fd, const QByteArray& bytes, const WriteStep& write) {
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    return write(file, bytes) && file.flush() && ::fsync(fd) == 0;
}

// A second save in place waits for the first, for about two seconds: their writes mixed would
// leave neither record. A lock that readers alone hold (any user who may read the file can hold
// one for ever) is met with a shared lock of the save's own.
bool lockForWriting(int fd) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK)
            return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP; // no locks here
        ::usleep(10 * 1000);
    }
    return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
}

// No room can be reserved for writing over a file (btrfs writes every block anew, fallocate or
// not; ext2 reserves nothing; a quota is not in the free room), and no count of blocks holds on
// every file system: the free room must hold the old content, the new one and a margin (btrfs
// shows 1.6 MiB of room it keeps for itself as free). The file-size limit is no room.
constexpr quint64 inPlaceMargin = 4 * 1024 * 1024;

bool roomFor(int fd, qint64 oldSize, qsizetype length) {
    rlimit limit{};
    struct statvfs room {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(length) > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (::fstatvfs(fd, &room) != 0)
        return false;
    const quint64 blockSize = std::max<quint64>(room.f_frsize, 1);
    const quint64 needed = quint64(oldSize) + quint64(length) + inPlaceMargin;
    if (room.f_bavail >= (needed + blockSize - 1) / blockSize)
        return true;
    errno = ENOSPC;
    return false;
}

bool writeByte(int fd, char byte) {
    return ::pwrite(fd, &byte, 1, 0) == 1;
}

// The new bytes over the old ones, the first byte last: it stands in the way of every reading
// until all the rest is in, so a save stopped at any point (a kill, a power cut, a failed write)
// leaves a file that reads as no record, never as one mixed from the old and the new. The disk
// takes a file's pages in any order: the placeholder is made durable before the body is
// written, and the body before the first byte.
bool writeOverOld(int fd, const QByteArray& bytes, const WriteStep& write) {
    if (bytes.isEmpty())
        return ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    return writeByte(fd, inPlacePlaceholder) && ::fsync(fd) == 0 && ::lseek(fd, 1, SEEK_SET) == 1 &&
           writeAndSync(fd, bytes.sliced(1), write) && ::ftruncate(fd, bytes.size()) == 0 &&
           ::fsync(fd) == 0 && writeByte(fd, bytes.front()) && ::fsync(fd) == 0;
}

// Where the file cannot be replaced but may be written (QSaveFile's direct write fallback): only
// a regular file with no other name, never through a link, and a FIFO does not block the open.
// Its old content is kept in memory and put back when a write fails, so it must be readable and
// no larger than a record.
bool writeInPlace(const QByteArray& target, const QByteArray& bytes, const WriteStep& write,
                  QString* why) {
    const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        tell(why, QStringLiteral("cannot replace the file, nor write it in place: ") +
                      systemError(errno));
        return false;
    }
    QFile file; // reads the old content, which a failed write puts back
    struct stat status {};
    QByteArray old;
    bool written = false;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        tell(why, QStringLiteral("cannot replace the file, and it is no regular file"));
    else if (status.st_nlink > 1)
        tell(why, QStringLiteral("cannot replace the file, and it has another name (a hard link) "
                                 "that writing in place would change too"));
    else if (status.st_size > largestRecordFile)
        tell(why, QStringLiteral("cannot replace the file, and it is larger than any record: it "
                                 "is not written in place"));
    else if (!lockForWriting(fd))
        tell(why, QStringLiteral("cannot replace the file, and another process holds an exclusive "
                                 "lock on it (a second save writing it, or a program that "
                                 "locked it)"));
    else if (!roomFor(fd, status.st_size, bytes.size()))
        tell(why, QStringLiteral("cannot replace the file, and there is no room to write it in "
                                 "place: ") +
                      systemError(errno));
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
             (old = file.readAll()).size() != status.st_size)
        tell(why, QStringLiteral("cannot replace the file, nor read it to write it in place"));
    else if (!(written = writeOverOld(fd, bytes, write))) {
        const QString error = systemError(errno);
        const bool putBack = ::ftruncate(fd, old.size()) == 0 &&
                             ::pwrite(fd, old.constData(), size_t(old.size()), 0) == old.size() &&
                             ::fsync(fd) == 0;
        tell(why, QStringLiteral("writing the file in place failed: ") + error +
                      (putBack ? QStringLiteral("; the old content is back")
                               : QStringLiteral("; the old content could not be put back")));
    }
    return ::close(fd) == 0 && written;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write,
                         QString* why) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    const bool oldIsFile = exists && S_ISREG(old.st_mode);
    if (exists && S_ISDIR(old.st_mode)) {
        tell(why, QStringLiteral("a folder stands at the file's name"));
        return false;
    }
    if (oldIsFile && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        tell(why, errno == EROFS
                      ? QStringLiteral("the file system that holds the file is mounted read-only")
                      : QStringLiteral("the file is read-only for this user (it belongs to user "
                                       "%1, mode %2); remove it or make it writable to save again")
                            .arg(old.st_uid)
                            .arg(old.st_mode & 07777, 4, 8, QChar(u'0')));
        return false;
    }
    // Another user's file lends nothing: its permission bits could be a trap (set-user-ID, or
    // writable by all).
    const bool ownOld = oldIsFile && old.st_uid == ::geteuid();
    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && oldIsFile)
            return writeInPlace(target, bytes, write, why);
        tell(why, QStringLiteral("cannot make a temporary file beside it: ") + systemError(error));
        return false;
    }
    // The lock on the temporary file lasts until it is renamed or removed.
    const bool written =
        writeAndSync(fd, bytes, write) &&
        (ownOld ? takeModeAndGroup(fd, target, old) : takeNewFileMode(fd, target)) &&
        ::fsync(fd) == 0;
    const int writeError = errno;
    if (!written) {
        ::unlink(temporary.constData());
        ::close(fd);
        tell(why, QStringLiteral("writing the new content failed: ") + systemError(writeError));
        return false;
    }
    if (std::rename(temporary.constData(), target.constData()) == 0) {
        ::close(fd); // the content is on the disk already: a failed close loses nothing
        syncFolderOf(target);
        return true;
    }
    const int renameError = errno;
    ::unlink(temporary.constData());
    ::close(fd);
    // A directory with the sticky bit lets only a file's owner replace it.
    if ((renameError == EPERM || renameError == EACCES) && oldIsFile)
        return writeInPlace(target, bytes, write, why);
    tell(why, QStringLiteral("cannot put the new file in place: ") + systemError(renameError));
    return false;
}

} // namespace ostrevan
