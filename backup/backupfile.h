#pragma once

#include "backup/atomicwrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrevan {

// "Ostrevanbackdata.txt": the program title followed by "backdata.txt".
QString backupFileName();

// What the start needs to know of the directory's names, from one pass over them: whether the
// backup file's exact name (letter case included) is there, and the names of the temporary files
// that saves left (temporaryFileName's form), at most temporaryFilesLookedAt of them, drawn at
// random where there are more.
struct BackupDirectory {
    bool backupFileListed = false;
    QStringList temporaryFiles;
};
BackupDirectory lookAtBackupDirectory(const QDir& dir);

// The values of the backup file in dir (see readRecord; a value longer than inputLengthLimit
// comes back empty), when it is a regular file (or a link to one of the user's own or root's) no
// larger than largestRecordFile that reads as one JSON object, opened once and read as a stream.
// A save in place is waited for, briefly, so that the values are one record's. With keepValues
// false it is only checked, without waiting. The letter case is lookAtBackupDirectory's to tell.
std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues = true);

// Where a file that the restore cannot read is kept: "Ostrevanbackdata.txt.unreadable-<number>".
QString keptAsideName(qint64 number);

// Kept files take the first free number from 1 up to this one; where another user has taken
// every one of them, a number drawn at random beyond it (tried this many times).
inline constexpr int keptAsideLimit = 1000;
inline constexpr int keptAsideRandomTries = 100;

// Whether something stands at the backup file's name in dir (a dangling link included) that the
// restore cannot read. A folder does not count: a save fails on it and leaves it alone; nor does
// another user's link, which the restore does not follow and the save replaces.
bool unreadableBackupInPlace(const QDir& dir);

enum class KeepResult {
    Kept,       // moved aside, or no longer there
    CannotMove, // the directory allows no move: the save writes the file in place if it may
    Failed,
};

// Moves the backup file in dir to the first kept-aside name at which nothing stands, before the
// save replaces it: renamed, so it keeps its owner and mode, never through a link nor over
// anything that exists.
KeepResult keepUnreadableBackup(const QDir& dir);

// A save's temporary file lives seconds; one unchanged for longer than this is a killed save's,
// even when its process cannot be told (the hour leaves room for a slow disk, a machine suspended
// mid-save and a network file system's clock some minutes off).
inline constexpr qint64 staleTemporaryAgeSeconds = 60 * 60;

// Removes, of the names given, the temporary files that killed saves left in dir: the user's own
// regular files named exactly as temporaryFileName names them, whose process is known to be gone
// (this machine's, no longer running) or which are older than the age, and on which no process
// holds the save's lock (a save in another PID namespace). Every other name is left alone. At
// most temporaryFilesLookedAt names are looked at, so that a folder another user fills with such
// names cannot slow the start; the rest wait for later starts.
inline constexpr int temporaryFilesLookedAt = 100;
void removeStaleTemporaryFiles(const QDir& dir, const QStringList& names, const QDateTime& now);

} // namespace ostrevan
