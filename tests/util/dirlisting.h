#pragma once

// Everything in a directory, so that a stray temporary file or a damaged old one shows in a
// comparison: folders end with a slash, links show where they point, short files show their
// content, long ones their size and hash.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

inline QString folderEntry(const QString& name) {
    return name + u'/';
}

inline QString fileEntry(const QString& name, const QByteArray& content) {
    if (content.size() <= 64)
        return name + u'=' + QString::fromLatin1(content);
    const QByteArray hash = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    return name + u'=' + QString::number(content.size()) + u' ' + QString::fromLatin1(hash);
}

inline QString linkEntry(const QString& name, const QString& target) {
    return name + QStringLiteral(" -> ") + target;
}

inline QStringList listing(const QDir& dir) {
    QStringList entries;
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& info : dir.entryInfoList(filter, QDir::Name)) {
        QFile file(info.filePath());
        if (info.isSymLink())
            entries << linkEntry(info.fileName(), info.symLinkTarget());
        else if (info.isDir())
            entries << folderEntry(info.fileName());
        else if (file.open(QIODevice::ReadOnly))
            entries << fileEntry(info.fileName(), file.readAll());
    }
    return entries;
}
