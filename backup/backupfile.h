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
// comes back empty), when it is a regular file (or a link to one of the user's own or root's)
// that can be read as one JSON object and is no larger than largestRecordFile. The name is looked
// up as it is; telling its letter case is lookAtBackupDirectory's. The file is opened once and
// read as a stream. A save in place of another copy of the program writing it is waited for,
// briefly, so that the values are one record's. With keepValues false it is only checked, without
// waiting.
std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues = true);

// Where a file that the restore cannot read is kept: "Ostrevanbackdata.txt.unreadable-<number>".
QString keptAsideName(qint64 number);

// Kept files take the first free number from 1 up to this one. In a folder that others may
// write, another user could take every one of them beforehand: the file is then kept at a
// number drawn at random beyond it (tried this many times; the save is dropped only when all
// fail).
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

// Moves the backup file in dir to the first kept-aside name at which nothing stands, so that
// the save about to replace it does not destroy what the user had. Renamed, not copied: the file
// keeps its owner and mode, nothing is written through a link, and nothing that exists is
// replaced.
KeepResult keepUnreadableBackup(const QDir& dir);

// A temporary file of a save is written from its creation to its rename within seconds, even for
// the largest record; one whose last change is older than this is left over from a save that was
// killed, even when the process that made it cannot be told. The hour leaves room for a slow
// disk, a machine suspended in the middle of a save and a clock that differs from a network file
// system's by some minutes.
inline constexpr qint64 staleTemporaryAgeSeconds = 60 * 60;

// Removes, of the names given, the temporary files that saves killed before their rename left in
// dir: regular files of the user's own, named exactly as temporaryFileName names them, whose
// process is known to be gone (made on this machine by a process that no longer runs) or whose
// last change is more than the age before now, and which no process holds the save's lock on (a
// save beside it whose process cannot be seen, in another PID namespace). Every other name is
// left alone. At most temporaryFilesLookedAt names are looked at, in the order given: a start
// leaves one temporary file at most, and a folder filled with such names by another user must
// not slow the start (one look at an entry costs microseconds, hundreds of thousands of them
// seconds); the rest wait for later starts.
inline constexpr int temporaryFilesLookedAt = 100;
void removeStaleTemporaryFiles(const QDir& dir, const QStringList& names, const QDateTime& now);

} // namespace ostrevan
