#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace ostrevan {

// Replaces the file atomically through a temporary file beside it (temporaryFileName), or,
// where it cannot be replaced but may be written, writes it in place: what each promises (the
// lock, the flushes, the rights the new file takes, when writing in place is allowed and how a
// write stopped part-way reads) is docs/backup-file.md. A relative path stays relative (a working
// directory whose name is not valid UTF-8 has no absolute QString name).
//
// Returns false, leaving the old file whole, when it cannot be written; why, when given, then
// says why in a line for standard error.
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
