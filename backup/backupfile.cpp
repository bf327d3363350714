#include "backup/backupfile.h"

#include "backup/backuprecord.h"
#include "backup/platformfile.h"
#include "backup/recordreader.h"
#include "common/identity.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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
    while (names.hasNext()) {
        const QString entry = names.nextFileInfo().fileName();
        if (entry == name)
            found.backupFileListed = true;
        else if (temporaryFileMaker(name, entry))
            found.temporaryFiles << entry;
    }
    return found;
}

std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues) {
    QFile file;
    if (!openRegularFileForReading(file, dir.filePath(backupFileName())))
        return std::nullopt;
    // The check before a save does not wait: the save waits for the lock itself.
    if (keepValues)
        waitForSaveInPlace(file);
    const ByteSource source = [&file](char* buffer, qsizetype capacity) {
        return file.read(buffer, capacity);
    };
    try {
        return readRecord(source, backupValueCount, keepValues, inputLengthLimit);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // a record too large for this machine's memory cannot be read
    }
}

QString keptAsideName(int number) {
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
    for (int number = 1; number <= keptAsideLimit; ++number) {
        switch (moveWithoutReplacing(path, dir.filePath(keptAsideName(number)))) {
        case MoveResult::Moved:
        case MoveResult::SourceMissing: // gone since it was looked at: nothing left to keep
            return KeepResult::Kept;
        case MoveResult::TargetExists:
            continue;
        case MoveResult::NotPermitted: {
            // In a directory that takes no change, the only writes the file can have had are
            // the program's own in-place saves: an unreadable file there is one of them, cut
            // short.
            return entryStatus(path).ownRegularFile ? KeepResult::CannotMoveOwn
                                                    : KeepResult::Failed;
        }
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
