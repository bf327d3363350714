#include "record/backuprecord.h"

#include "record/recordreader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ostrevan {

namespace {

// A lone surrogate cannot be written as JSON that reads back (and toUtf8 would make it "?"); it
// becomes U+FFFD. Pairs stay.
QString withoutLoneSurrogates(QStringView text) {
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

QByteArray encodeJsonString(QStringView text) {
    const QByteArray utf8 = withoutLoneSurrogates(text).toUtf8();
    // Every character beyond ASCII as \uXXXX in lowercase hex, beyond the BMP as a pair.
    const nlohmann::json string = std::string(utf8.constData(), std::size_t(utf8.size()));
    return QByteArray::fromStdString(string.dump(-1, ' ', true));
}

QByteArray encodeBackup(const BackupValues& values) {
    QByteArray out = "{";
    for (int i = 0; i < backupValueCount; ++i) {
        if (i > 0)
            out += ", ";
        out += encodeJsonString(inputTable()[i].key);
        out += ": ";
        out += encodeJsonString(values[i]);
    }
    out += '}';
    return out;
}

std::optional<QStringList> decodeBackup(const QByteArray& bytes) {
    qsizetype at = 0;
    const ByteSource source = [&](char* buffer, qsizetype capacity) {
        const qsizetype count = std::min(capacity, bytes.size() - at);
        std::copy_n(bytes.constData() + at, count, buffer);
        at += count;
        return count;
    };
    try {
        return readRecord(source, backupValueCount);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // a file too large for this machine cannot be read, nothing worse
    }
}

} // namespace ostrevan
