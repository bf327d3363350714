#include "params/restore.h"

#include "params/backupfile.h"

namespace ostrevan {

std::optional<QStringList> loadBackup(const QDir& dir) {
    return readBackupFile(dir);
}

bool saveBackup(const QDir& dir, const BackupValues& values) {
    if (unreadableBackupInPlace(dir) && !keepUnreadableBackup(dir))
        return false;
    return writeFileAtomically(dir.filePath(backupFileName()), encodeBackup(values));
}

} // namespace ostrevan
