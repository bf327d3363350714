#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace ostrevan {

// Replaces the file atomically: either the old content or the new one survives a crash, a full
// disk or a failed write. Returns false, leaving the old file whole, when it cannot be written;
// why, when given, then says why in a line for standard error.
//
// The new content goes to a temporary file beside it (temporaryFileName), which is flushed to the
// disk and renamed over the file; the save holds a lock on it until then, so that a start of
// another copy of the program never takes it for a killed save's. A relative path stays
// relative: a working directory whose name is not valid UTF-8 cannot be named absolutely in a
// QString. A link at the path is replaced, never written through. The temporary file is readable
// by the user alone until it gets its mode, just before the rename. The new file takes the
// permission bits, the group and the access-control list of the file it replaces only when the
// saving user owns that file (where the group cannot be given, the group gets no rights; where
// the list cannot be copied, the group and others get none), and never its set-user-ID,
// set-group-ID or sticky bit; otherwise it is made as any new file is (0666 less the umask, or as
// the folder's default access-control list gives it). An existing file that is read-only for the
// saving user is not replaced.
//
// Where the file cannot be replaced but may be written (a read-only directory, or another user's
// writable file in a directory with the sticky bit), it is written in place, without the
// guarantee but never losing the old record to a lack of room: the free room must hold the old
// content, the new one and a margin besides, or nothing is written (a full disk, the file-size
// limit), and the old content, kept in memory, is put back when a write fails all the same. Only
// a file the user may read, and no larger than largestRecordFile, is written so. A second save in
// place waits for the first (an exclusive lock); a lock that only readers hold delays it by that
// wait alone. The first byte goes in last, so a write stopped part-way leaves a file that reads as
// no record, never an empty one and never one mixed from two. A file with a second hard link is
// never written in place.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// Far more than the longest record the program writes (eleven entries of 32,767 characters, each
// written as \uXXXX: 2.2 MB). A larger file is no record of the program's, nor one that a save cut
// short: the start does not read it, and a save does not write it in place.
inline constexpr qint64 largestRecordFile = 8 * 1024 * 1024;

// The first byte of a file being written in place until all the others are in: no record begins
// with it, so a write stopped part-way reads as no record.
inline constexpr char inPlacePlaceholder = '#';

// Puts the bytes into the open file and answers whether all of them went in.
using WriteStep = std::function<bool(QIODevice& file, const QByteArray& bytes)>;

// The same with another write step, so that a write failing halfway can be brought about on
// purpose (a full disk cannot be had on demand).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write,
                         QString* why = nullptr);

// The name of a save's temporary file beside the file called fileName, made by this process:
// ".<fileName>.saving-<host>-<process id>-<six letters or digits>". The leading point and the
// marker make it a name no person gives a copy; host and process id tell a later start whether
// the save that made it can still be running.
QString temporaryFileName(const QString& fileName);

// Who made a temporary file: the host tag and the process id in its name.
struct TemporaryFileMaker {
    QString host;
    qint64 processId = 0;
};

// For a name of exactly the form temporaryFileName gives for fileName, who made it; nothing for
// every other name.
std::optional<TemporaryFileMaker> temporaryFileMaker(const QString& fileName, const QString& name);

// Eight hexadecimal digits that stand for this machine in temporary file names, so that a
// directory shared by several machines does not mistake another machine's process for one of
// its own.
QString thisHostTag();

} // namespace ostrevan
