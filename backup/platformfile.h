#pragma once

// The few file operations that Qt does not offer in the form the backup file needs; each has a
// Windows and a POSIX body (platformfile_win.cpp, platformfile_posix.cpp). Paths may be relative
// to the working directory, and stay so.
#include <QDateTime>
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
// A link is followed only when every link on the way (at the name, in its target, in the folders
// the target names) belongs to this user or to root: in a folder that others may write, another
// user's link could lead the program to a file of the user's that the other user cannot read,
// and the next save would copy what it holds into the shared folder (the kernel's
// protected-links rule, which it applies in sticky folders only, applied in every folder and
// along the whole chain).
bool openRegularFileForReading(QFile& file, const QString& path);

#ifndef Q_OS_WIN
// Takes a rename in the folder of path to the disk: until the folder itself is flushed, a power
// cut can bring the old names back. (Windows moves with write-through.)
void syncFolderOf(const QByteArray& path);
#endif

// Whether a link stands at path that another user than this one and root made: the restore does
// not follow it (see openRegularFileForReading). Never on Windows, where a link needs rights that
// another user's program does not have in the user's folder.
bool isAnotherUsersLink(const QString& path);

// Whether a process of that id runs on this machine; true where that cannot be told.
bool processIsRunning(qint64 processId);

// What the start's clean-up and the save need to know of a name, from one look at the entry itself
// (a link is not followed): whether it is a regular file of this user's (on Windows a file in the
// user's own folder is taken as the user's), and when it last changed.
struct EntryStatus {
    bool ownRegularFile = false; // a regular file that belongs to this user
    QDateTime lastModified;
};
EntryStatus entryStatus(const QString& path);

// A save holds a lock on its temporary file for as long as the file exists, and the lock ends
// with the process whatever namespace it runs in. Removes the file at path unless some process
// holds that lock; where the file system has no locks, only when removeWithoutLock is true.
// Answers whether the file was removed. On Windows an open file cannot be deleted, which serves
// the same end.
bool removeUnlessLocked(const QString& path, bool removeWithoutLock);

// A save in place holds an exclusive lock on the file while it writes: the start's read waits for
// it, for about two seconds as a second save does, so that it sees one record whole rather than
// the placeholder or two records split where one read ended; the shared lock it takes lasts
// until the file is closed. A lock held longer (another program's) is not waited for further.
// Nothing on Windows, where the save in place shares the file with readers.
void waitForSaveInPlace(QFile& file);

// A file-size limit (ulimit -f) makes a write past it end the process with SIGXFSZ; with the
// signal ignored the write fails instead, and the save that met it is dropped with its reason.
// Nothing on Windows.
void ignoreFileSizeSignal();

} // namespace ostrevan
