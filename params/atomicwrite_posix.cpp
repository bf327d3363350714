#include "params/atomicwrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

// A new file of a name nothing else has; -1 with errno set when none can be made.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryPath(target);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The flush reports what the write left in the buffer and could not write (a full disk, the
// file-size limit); fsync what the disk could not take. The write starts where the file is, so
// in place it goes over the old bytes; the file is cut to the new length only when all are in.
bool writeAndSync(int fd, const QByteArray& bytes, const WriteStep& write, bool cut) {
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    return write(file, bytes) && file.flush() && (!cut || ::ftruncate(fd, bytes.size()) == 0) &&
           ::fsync(fd) == 0;
}

// Where the file cannot be replaced but may be written (QSaveFile's direct write fallback): only
// a regular file with no other name, never through a link, and a FIFO does not block the open.
bool writeInPlace(const QByteArray& target, const QByteArray& bytes, const WriteStep& write,
                  QString* why) {
    const int fd = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        tell(why, QStringLiteral("cannot replace the file, nor write it in place: ") +
                      systemError(errno));
        return false;
    }
    struct stat status {};
    bool written = false;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        tell(why, QStringLiteral("cannot replace the file, and it is no regular file"));
    else if (status.st_nlink > 1)
        tell(why, QStringLiteral("cannot replace the file, and it has another name (a hard link) "
                                 "that writing in place would change too"));
    else if (!(written = writeAndSync(fd, bytes, write, true)))
        tell(why, QStringLiteral("writing the file in place failed: ") + systemError(errno));
    written = ::close(fd) == 0 && written;
    return written;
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
        tell(why, QStringLiteral("the file is read-only for this user (it belongs to user %1, "
                                 "mode %2); remove it or make it writable to save again")
                      .arg(old.st_uid)
                      .arg(old.st_mode & 07777, 4, 8, QChar(u'0')));
        return false;
    }
    // Another user's file lends nothing: its permission bits could be a trap (set-user-ID, or
    // writable by all).
    const bool ownOld = oldIsFile && old.st_uid == ::geteuid();
    // Readable by its owner only until it has the mode of the file it replaces.
    QByteArray temporary;
    const int fd = createTemporary(target, ownOld ? 0600 : 0666, temporary);
    if (fd < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM) && oldIsFile)
            return writeInPlace(target, bytes, write, why);
        tell(why, QStringLiteral("cannot make a temporary file beside it: ") + systemError(error));
        return false;
    }
    bool written =
        (!ownOld || ::fchmod(fd, old.st_mode & 0777) == 0) && writeAndSync(fd, bytes, write, false);
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.constData());
        tell(why, QStringLiteral("writing the new content failed: ") + systemError(writeError));
        return false;
    }
    if (std::rename(temporary.constData(), target.constData()) == 0)
        return true;
    const int renameError = errno;
    ::unlink(temporary.constData());
    // A directory with the sticky bit lets only a file's owner replace it.
    if ((renameError == EPERM || renameError == EACCES) && oldIsFile)
        return writeInPlace(target, bytes, write, why);
    tell(why, QStringLiteral("cannot put the new file in place: ") + systemError(renameError));
    return false;
}

} // namespace ostrevan
