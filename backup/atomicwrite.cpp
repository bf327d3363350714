/*
 * Makes and recognises the names of a save's temporary files, and supplies the plain write step
 * for saves that bring none. temporaryFileName joins file name, marker, host tag, process id and
 * random characters; temporaryFileMaker takes such a name apart again. Both rest on the same
 * marker and lengths, so a change to the name's form must be made in both.
 */
#include "backup/atomicwrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>

namespace ostrevan {

namespace {

bool writeAll(QIODevice& file, const QByteArray& bytes) {
    // A short write counts as failure too, not only the -1 of an error.
    return file.write(bytes) == bytes.size();
}

const QString marker = QStringLiteral(".saving-");
constexpr int hostTagLength = 8;
constexpr int randomLength = 6;

bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isLowerHex(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* why) {
    return writeFileAtomically(path, bytes, writeAll, why);
}

QString thisHostTag() {
    static const QString tag = [] {
        QByteArray id = QSysInfo::machineUniqueId();
        // Without a machine id the host name stands in, so renaming such a machine changes its
        // tag.
        if (id.isEmpty())
            id = QSysInfo::machineHostName().toUtf8();
        const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256);
        return QString::fromLatin1(hash.toHex().left(hostTagLength));
    }();
    return tag;
}

QString temporaryFileName(const QString& fileName) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = u'.' + fileName + marker + thisHostTag() + u'-' +
                   QString::number(QCoreApplication::applicationPid()) + u'-';
    // sizeof counts the terminating null: 63 - 1 = 62, and bounded excludes its limit, so the
    // index runs from 0 to 61.
    for (int i = 0; i < randomLength; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

std::optional<TemporaryFileMaker> temporaryFileMaker(const QString& fileName, const QString& name) {
    const QString prefix = u'.' + fileName + marker;
    if (!name.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    // <host>-<process id>-<random>
    const QStringView rest = QStringView(name).sliced(prefix.size());
    // The file name, which may hold hyphens itself, is already cut off: "0123abcd-4711-aB3xY9"
    // gives exactly three parts.
    const QList<QStringView> parts = rest.split(u'-');
    if (parts.size() != 3 || parts[0].size() != hostTagLength ||
        !std::all_of(parts[0].begin(), parts[0].end(), isLowerHex) ||
        parts[2].size() != randomLength ||
        !std::all_of(parts[2].begin(), parts[2].end(), isAsciiLetterOrDigit))
        return std::nullopt;
    const QStringView pid = parts[1];
    // Eighteen digits always fit a qint64, so toLongLong cannot overflow; a leading zero, which
    // QString::number never writes, also rules out process id 0.
    if (pid.isEmpty() || pid.size() > 18 || pid.startsWith(u'0') ||
        !std::all_of(pid.begin(), pid.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return TemporaryFileMaker{parts[0].toString(), pid.toLongLong()};
}

} // namespace ostrevan
