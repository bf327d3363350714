#include "params/atomicwrite.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrevan {

// QSaveFile cannot serve here: it names its temporary file by the absolute path, which Qt builds
// from the working directory's name decoded as UTF-8, so in a directory whose name is not valid
// UTF-8 every save failed.

namespace {

// The pattern of QSaveFile's temporary files, so that one clean-up covers what either left.
QByteArray temporaryName(const QByteArray& path) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

// A new file of a name nothing else has; -1 with errno set when none can be made.
int createTemporary(const QByteArray& path, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(path);
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The flush reports what the write left in the buffer and could not write (a full disk, the
// file-size limit); fsync what the disk could not take.
bool writeAndSync(int fd, const QByteArray& bytes, const WriteStep& write) {
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return false;
    return write(file, bytes) && file.flush() && ::fsync(fd) == 0;
}

// Where the directory takes no new file but the file itself may be written (QSaveFile's direct
// write fallback): only a regular file, never through a link, and a FIFO does not block the open.
// A write failing halfway here leaves the file cut short; the directory allows nothing better.
bool writeInPlace(const QByteArray& target, const QByteArray& bytes, const WriteStep& write) {
    const int fd = ::open(target.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool written = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                   ::ftruncate(fd, 0) == 0 && writeAndSync(fd, bytes, write);
    written = ::close(fd) == 0 && written;
    return written;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    const bool oldIsFile = exists && S_ISREG(old.st_mode);
    if (exists && S_ISDIR(old.st_mode))
        return false;
    if (oldIsFile && ::access(target.constData(), W_OK) != 0)
        return false;
    // Readable by its owner only until it has the mode of the file it replaces.
    QByteArray temporary;
    const int fd = createTemporary(target, oldIsFile ? 0600 : 0666, temporary);
    if (fd < 0)
        return errno == EACCES && oldIsFile && writeInPlace(target, bytes, write);
    bool written =
        (!oldIsFile || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAndSync(fd, bytes, write);
    written = ::close(fd) == 0 && written;
    if (written && std::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace ostrevan
