#pragma once

#include "params/backuprecord.h"

#include <QDir>
#include <QStringList>
#include <optional>

namespace ostrevan {

// The saved inputs by position (at most eleven) from the backup file in dir; nullopt when there
// is no such file or it cannot be read as one JSON object. Reads only: an unreadable file stays
// where it is until a save is about to replace it.
std::optional<QStringList> loadBackup(const QDir& dir);

// Writes the eleven inputs to the backup file in dir, replacing it atomically. A file standing
// there that the restore cannot read is first moved aside to a name of its own; when that fails,
// the save is dropped and the file stays as it is. Answers whether the record was written.
bool saveBackup(const QDir& dir, const BackupValues& values);

} // namespace ostrevan
