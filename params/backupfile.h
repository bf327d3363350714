#pragma once

#include "params/atomicwrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrevan {

// "Ostrevanbackdata.txt": the program title followed by "backdata.txt".
QString backupFileName();

// The values of the backup file in dir (see readRecord), when a file of exactly that name (letter
// case included) is listed there and can be read as one JSON object; the file is read as a stream,
// so its size is not limited. With keepValues false it is only checked.
std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues = true);

// Where a file that the restore cannot read is kept: "Ostrevanbackdata.txt.unreadable-<number>".
QString keptAsideName(int number);

// Kept files are numbered from 1; with this many already there, no more is kept (and the save
// that would replace the file is dropped).
inline constexpr int keptAsideLimit = 1000;

// Whether something stands at the backup file's name in dir (a dangling link included) that the
// restore cannot read. A folder does not count: a save fails on it and leaves it alone.
bool unreadableBackupInPlace(const QDir& dir);

// Moves the backup file in dir to the first kept-aside name at which nothing stands, so that
// the save about to replace it does not destroy what the user had. Renamed, not copied: the file
// keeps its owner and mode, nothing is written through a link, and nothing that exists is
// replaced. True when it was moved or is no longer there.
bool keepUnreadableBackup(const QDir& dir);

// A temporary file of a save is written from its creation to its rename within seconds, even for
// the largest record; one whose last change is older than this is left over from a save that was
// killed. The hour leaves room for a slow disk, a machine suspended in the middle of a save and a
// clock that differs from a network file system's by some minutes.
inline constexpr qint64 staleTemporaryAgeSeconds = 60 * 60;

// Removes the temporary files that saves killed before their rename left in dir: regular files
// named exactly "Ostrevanbackdata.txt." and six ASCII letters or digits, last changed more than
// the age before now. A younger one may belong to a save of another copy of the program in the
// same directory, and stays.
void removeStaleTemporaryFiles(const QDir& dir, const QDateTime& now);

} // namespace ostrevan
