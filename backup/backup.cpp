#include "backup/backup.h"

#include "backup/backupfile.h"

namespace ostrevan {

std::optional<QStringList> loadBackup(const QDir& dir) {
    if (!lookAtBackupDirectory(dir).backupFileListed)
        return std::nullopt;
    return readBackupFile(dir);
}

std::optional<QStringList> restoreAtStart(const QDir& dir, const QDateTime& now) {
    const BackupDirectory found = lookAtBackupDirectory(dir);
    removeStaleTemporaryFiles(dir, found.temporaryFiles, now);
    if (!found.backupFileListed)
        return std::nullopt;
    return readBackupFile(dir);
}

bool saveBackup(const QDir& dir, const BackupValues& values, QString* why) {
    if (unreadableBackupInPlace(dir) && keepUnreadableBackup(dir) == KeepResult::Failed) {
        if (why)
            *why = QStringLiteral("the file cannot be read as a record and cannot be moved aside "
                                  "to keep it");
        return false;
    }
    return writeFileAtomically(dir.filePath(backupFileName()), encodeBackup(values), why);
}

} // namespace ostrevan
