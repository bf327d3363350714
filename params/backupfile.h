#pragma once

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace ostrevan {

// "Ostrevanbackdata.txt": the program title followed by "backdata.txt".
QString backupFileName();

// Larger files are not read at start-up (and are kept aside like any unreadable file).
inline constexpr qint64 backupReadLimit = 64 * 1024 * 1024;

// Replaces the file atomically: either the old content or the new one survives a crash, a full
// disk or a failed write. Returns false, leaving the old file whole, when it cannot be written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Puts the bytes into the open file and answers whether all of them went in.
using WriteStep = std::function<bool(QIODevice& file, const QByteArray& bytes)>;

// The same with another write step, so that a write failing halfway can be brought about on
// purpose (a full disk cannot be had on demand).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write);

// The content of the backup file in dir, when a file of exactly that name (letter case
// included) is listed there and can be read within the limit.
std::optional<QByteArray> readBackupFile(const QDir& dir);

// Copies an unreadable backup file to "<name>.unreadable" beside it, so that the next save,
// which replaces the file, does not destroy what the user had. Returns whether it was kept.
bool keepUnreadableBackup(const QDir& dir);

} // namespace ostrevan
