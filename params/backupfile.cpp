#include "params/backupfile.h"

#include "advice/identity.h"
#include "params/backuprecord.h"
#include "params/recordreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues) {
    if (!backupFileListed(dir))
        return std::nullopt;
    QFile file(dir.filePath(backupFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const ByteSource source = [&file](char* buffer, qsizetype capacity) {
        return file.read(buffer, capacity);
    };
    try {
        return readRecord(source, backupValueCount, keepValues);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // a record too large for this machine's memory cannot be read
    }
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
