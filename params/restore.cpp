#include "params/restore.h"

#include "params/backupfile.h"
#include "params/backuprecord.h"

namespace ostrevan {

std::optional<QStringList> loadBackup(const QDir& dir) {
    const QStringList listed = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (!listed.contains(backupFileName(), Qt::CaseSensitive))
        return std::nullopt;
    std::optional<QStringList> values;
    if (const std::optional<QByteArray> bytes = readBackupFile(dir))
        values = decodeBackup(*bytes);
    if (!values)
        keepUnreadableBackup(dir);
    return values;
}

} // namespace ostrevan
