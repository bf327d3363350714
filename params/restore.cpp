#include "params/restore.h"

#include "params/backupfile.h"

namespace ostrevan {

std::optional<QStringList> loadBackup(const QDir& dir) {
    const QStringList listed = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!listed.contains(backupFileName(), Qt::CaseSensitive))
        return std::nullopt;
    const std::optional<QStringList> values = readBackupFile(dir);
    if (!values)
        keepUnreadableBackup(dir);
    return values;
}

} // namespace ostrevan
