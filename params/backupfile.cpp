#include "params/backupfile.h"

#include "advice/identity.h"
#include "params/backuprecord.h"
#include "params/platformfile.h"
#include "params/recordreader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ostrevan {

namespace {

// The exact name must be listed: opening by name alone would also find "ostrevanbackdata.txt"
// on a file system that ignores letter case. Only a regular file will do; a FIFO of that name
// would block the start.
bool backupFileListed(const QDir& dir) {
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return names.contains(backupFileName(), Qt::CaseSensitive) &&
           QFileInfo(dir.filePath(backupFileName())).isFile();
}

// The backup file's name, a point and six ASCII letters or digits: the temporary files of our
// saves and of QSaveFile's.
bool isTemporaryName(const QString& name) {
    const QString prefix = backupFileName() + u'.';
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseSensitive))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    });
}

} // namespace

QString backupFileName() {
    return app_name + QStringLiteral("backdata.txt");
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

QString keptAsideName(int number) {
    return backupFileName() + QStringLiteral(".unreadable-") + QString::number(number);
}

bool unreadableBackupInPlace(const QDir& dir) {
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (!dir.entryList(everything).contains(backupFileName(), Qt::CaseSensitive))
        return false;
    const QFileInfo entry(dir.filePath(backupFileName()));
    if (entry.isDir() && !entry.isSymLink())
        return false;
    return !readBackupFile(dir, false);
}

bool keepUnreadableBackup(const QDir& dir) {
    const QString path = dir.filePath(backupFileName());
    for (int number = 1; number <= keptAsideLimit; ++number) {
        switch (moveWithoutReplacing(path, dir.filePath(keptAsideName(number)))) {
        case MoveResult::Moved:
        case MoveResult::SourceMissing: // gone since it was looked at: nothing left to keep
            return true;
        case MoveResult::TargetExists:
            continue;
        case MoveResult::Failed:
            return false;
        }
    }
    return false;
}

void removeStaleTemporaryFiles(const QDir& dir, const QDateTime& now) {
    const auto ownFiles = QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks;
    for (const QString& name : dir.entryList(ownFiles)) {
        if (!isTemporaryName(name))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isFile() && !info.isSymLink() &&
            info.lastModified().secsTo(now) > staleTemporaryAgeSeconds)
            QFile::remove(info.filePath()); // a failure is no worse than the file staying
    }
}

} // namespace ostrevan
