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
// what is checked is what is read, and a FIFO or device neither blocks nor is read. A link is
// followed only when every link on the way (at the name, in its target, in the folders it names)
// is this user's or root's and has one name: another user's link in a shared folder could lead to
// a private file of the user's, which the next save would copy there (the kernel's
// protected-links rule, applied in every folder and along the whole chain).
bool openRegularFileForReading(QFile& file, const QString& path);

#ifndef Q_OS_WIN
// Takes a rename in the folder of path to the disk, where a power cut could undo it until then.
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

// Removes the file at path unless some process holds the lock that a save holds on its
// temporary file (in whatever PID namespace); where the file system has no locks, only when
// removeWithoutLock is true. Answers whether it was removed. (On Windows an open file cannot be
// deleted, which serves the same end.)
bool removeUnlessLocked(const QString& path, bool removeWithoutLock);

// The start's read waits for a save in place's exclusive lock, for about two seconds as a second
// save does, so that it reads one record whole; its shared lock lasts until the file is closed.
// Nothing on Windows, where the save in place shares the file with readers.
void waitForSaveInPlace(QFile& file);

// A file-size limit (ulimit -f) makes a write past it end the process with SIGXFSZ; with the
// signal ignored the write fails instead, and the save that met it is dropped with its reason.
// Nothing on Windows.
void ignoreFileSizeSignal();

} // namespace ostrevan
