#include "params/platformfile.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

} // namespace ostrevan
