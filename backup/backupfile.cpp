#include "backup/backupfile.h"

#include "backup/platformfile.h"
#include "common/identity.h"
#include "record/backuprecord.h"
#include "record/recordreader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <limits>

namespace ostrevan {

QString backupFileName() {
    return app_name + QStringLiteral("backdata.txt");
}

// The exact name must be listed: opening by name alone would also find "ostrevanbackdata.txt"
// on a file system that ignores letter case.
BackupDirectory lookAtBackupDirectory(const QDir& dir) {
    BackupDirectory found;
    const QString name = backupFileName();
    QDirIterator names(dir.path(),
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Of the temporary files, a sample of the number the clean-up looks at, drawn anew at each
    // start: a folder flooded with such names costs no more, and each is reached by some start.
    qint64 seen = 0;
    while (names.hasNext()) {
        names.next();
        const QString entry = names.fileName();
        if (entry == name) {
            found.backupFileListed = true;
        } else if (temporaryFileMaker(name, entry)) {
            ++seen;
            if (found.temporaryFiles.size() < temporaryFilesLookedAt) {
                found.temporaryFiles << entry;
            } else {
                const qint64 place = QRandomGenerator::global()->bounded(seen);
                if (place < temporaryFilesLookedAt)
                    found.temporaryFiles[place] = entry;
            }
        }
    }
    return found;
}

std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues) {
    QFile file;
    if (!openRegularFileForReading(file, dir.filePath(backupFileName())) ||
        file.size() > largestRecordFile)
        return std::nullopt;
    // The check before a save does not wait: the save waits for the lock itself.
    if (keepValues)
        waitForSaveInPlace(file);
    const ByteSource source = [&file](char* buffer, qsizetype capacity) {
        return file.read(buffer, capacity);
    };
    return readRecord(source, backupValueCount, keepValues, inputLengthLimit);
}

QString keptAsideName(qint64 number) {
    return backupFileName() + QStringLiteral(".unreadable-") + QString::number(number);
}

bool unreadableBackupInPlace(const QDir& dir) {
    const QFileInfo entry(dir.filePath(backupFileName()));
    if (!entry.exists() && !entry.isSymLink())
        return false;
    // Not followed, and so not read; the save replaces it as any link at the name.
    if (isAnotherUsersLink(entry.filePath()))
        return false;
    if (entry.isDir() && !entry.isSymLink())
        return false;
    return !readBackupFile(dir, false);
}

KeepResult keepUnreadableBackup(const QDir& dir) {
    const QString path = dir.filePath(backupFileName());
    for (int attempt = 1; attempt <= keptAsideLimit + keptAsideRandomTries; ++attempt) {
        // Past the limit the names are another user's planting: a number drawn at random from
        // a range that no one can fill beforehand.
        const qint64 number =
            attempt <= keptAsideLimit
                ? attempt
                : QRandomGenerator::system()->bounded(qint64(keptAsideLimit) + 1,
                                                      std::numeric_limits<qint64>::max());
        switch (moveWithoutReplacing(path, dir.filePath(keptAsideName(number)))) {
        case MoveResult::Moved:
        case MoveResult::SourceMissing: // gone since it was looked at: nothing left to keep
            return KeepResult::Kept;
        case MoveResult::TargetExists:
            continue;
        case MoveResult::NotPermitted:
            // The save writes in place what it may, and nothing else: there the program can only
            // have written in place, and an unreadable file is such a save, cut short.
            return KeepResult::CannotMove;
        case MoveResult::Failed:
            return KeepResult::Failed;
        }
    }
    return KeepResult::Failed;
}

void removeStaleTemporaryFiles(const QDir& dir, const QStringList& names, const QDateTime& now) {
    const QString host = thisHostTag();
    for (const QString& name :
         names.first(std::min<qsizetype>(names.size(), temporaryFilesLookedAt))) {
        const std::optional<TemporaryFileMaker> maker = temporaryFileMaker(backupFileName(), name);
        if (!maker)
            continue;
        const QString path = dir.filePath(name);
        const EntryStatus entry = entryStatus(path);
        if (!entry.ownRegularFile)
            continue;
        const bool old = entry.lastModified.secsTo(now) > staleTemporaryAgeSeconds;
        const bool makerGone = maker->host == host && !processIsRunning(maker->processId);
        // A process id says nothing across PID namespaces (a container, a sandboxed package):
        // the save's lock does. Where the file system has no locks, the age alone.
        if (old || makerGone)
            removeUnlessLocked(path, old); // a failure is no worse than the file staying
    }
}

} // namespace ostrevan
