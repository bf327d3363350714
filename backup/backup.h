#pragma once

#include "record/backuprecord.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <optional>

namespace ostrevan {

// The saved inputs by position (at most eleven) from the backup file in dir; nullopt when there
// is no such file or it cannot be read as one JSON object. Reads only: an unreadable file stays
// where it is until a save is about to replace it.
std::optional<QStringList> loadBackup(const QDir& dir);

// The start's restore: loadBackup, and the temporary files that killed saves left removed
// (removeStaleTemporaryFiles), with one pass over the directory's names for both.
std::optional<QStringList> restoreAtStart(const QDir& dir, const QDateTime& now);

// Writes the eleven inputs to the backup file in dir, replacing it atomically. A file standing
// there that the restore cannot read is first moved aside to a name of its own; when that fails,
// the save is dropped and the file stays as it is, except where the directory allows no move:
// a file that the save may write in place (what an interrupted in-place save left) is then
// written in place. Answers whether the record was written; why, when given, then says why not.
bool saveBackup(const QDir& dir, const BackupValues& values, QString* why = nullptr);

} // namespace ostrevan
