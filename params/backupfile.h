#pragma once

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ostrevan {

// "Ostrevanbackdata.txt": the program title followed by "backdata.txt".
QString backupFileName();

// Replaces the file atomically: either the old content or the new one survives a crash, a full
// disk or a failed write. Returns false, leaving the old file whole, when it cannot be written.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Puts the bytes into the open file and answers whether all of them went in.
using WriteStep = std::function<bool(QIODevice& file, const QByteArray& bytes)>;

// The same with another write step, so that a write failing halfway can be brought about on
// purpose (a full disk cannot be had on demand).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteStep& write);

// The values of the backup file in dir (see readRecord), when a file of exactly that name (letter
// case included) is listed there and can be read as one JSON object; the file is read as a stream,
// so its size is not limited. With keepValues false it is only checked.
std::optional<QStringList> readBackupFile(const QDir& dir, bool keepValues = true);

// Copies an unreadable backup file to "<name>.unreadable" beside it, so that the next save,
// which replaces the file, does not destroy what the user had. Returns whether it was kept.
bool keepUnreadableBackup(const QDir& dir);

} // namespace ostrevan
