#pragma once

// The few file operations that Qt does not offer in the form the backup file needs; each has a
// Windows and a POSIX body (platformfile_win.cpp, platformfile_posix.cpp). Paths may be relative
// to the working directory, and stay so.
#include <QFile>
#include <QString>

namespace ostrevan {

// NotPermitted: the directory allows no change of its names to this user (read-only, or a sticky
// directory and another user's file).
enum class MoveResult { Moved, TargetExists, SourceMissing, NotPermitted, Failed };

// Renames from to to within one directory, never replacing what stands at to (a dangling link
// included) and never following a link at either name; the file keeps its owner and mode.
MoveResult moveWithoutReplacing(const QString& from, const QString& to);

// Opens the file for reading when it is a regular file (a link to one included), with one open:
// what is checked is what is read, and a FIFO or device at the name neither blocks nor is read.
bool openRegularFileForReading(QFile& file, const QString& path);

// Whether the entry at path (a link itself, not what it points to) belongs to the user this
// process runs as. On Windows a file in the user's own folder is taken as the user's.
bool ownedByThisUser(const QString& path);

// Whether a process of that id runs on this machine; true where that cannot be told.
bool processIsRunning(qint64 processId);

} // namespace ostrevan
