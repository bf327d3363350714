#include "params/backupfile.h"

#include "advice/identity.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace ostrevan {

namespace {

bool writeAll(QIODevice& file, const QByteArray& bytes) {
    return file.write(bytes) == bytes.size();
}

// The exact name must be listed: opening by name alone would also find "ostrevanbackdata.txt"
// on a file system that ignores letter case. Only a regular file will do; a FIFO of that name
// would block the start.
bool backupFileListed(const QDir& dir) {
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return names.contains(backupFileName(), Qt::CaseSensitive) &&
           QFileInfo(dir.filePath(backupFileName())).isFile();
}

bool copyContent(QFile& source, QSaveFile& target) {
    constexpr qint64 chunkSize = 1024 * 1024;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(chunkSize);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError;
}

// Reads in chunks, so that the buffer grows with the file: one read of the whole limit allocates
// it at once, 16 MiB and more for a file of a few hundred bytes, at every start.
QByteArray readUpTo(QFile& file, qint64 limit) {
    constexpr qint64 chunkSize = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const QByteArray chunk = file.read(std::min(chunkSize, limit - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

} // namespace

QString backupFileName() {
    return app_name + QStringLiteral("backdata.txt");
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, writeAll);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile::commit() still reports success after a failed flush (a full disk, the file-size
    // limit), renaming a cut-off file over the old one; so the flush is checked here first.
    if (!write(file, bytes) || !file.flush()) {
        file.cancelWriting(); // the old file stays as it was
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> readBackupFile(const QDir& dir) {
    if (!backupFileListed(dir))
        return std::nullopt;
    QFile file(dir.filePath(backupFileName()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > backupReadLimit)
        return std::nullopt;
    const QByteArray bytes = readUpTo(file, backupReadLimit + 1); // one more: the file has grown
    if (file.error() != QFileDevice::NoError || bytes.size() > backupReadLimit)
        return std::nullopt;
    return bytes;
}

bool keepUnreadableBackup(const QDir& dir) {
    if (!backupFileListed(dir))
        return false;
    const QString path = dir.filePath(backupFileName());
    QFile source(path);
    QSaveFile copy(path + QStringLiteral(".unreadable"));
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return false;
    if (!copyContent(source, copy) || !copy.flush()) {
        copy.cancelWriting(); // an older copy is better than half of this one
        return false;
    }
    return copy.commit();
}

} // namespace ostrevan
