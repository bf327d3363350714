#include "params/backuprecord.h"

#include "params/recordreader.h"

#include <algorithm>

namespace ostrevan {

namespace {

void appendUnicodeEscape(QByteArray& out, char16_t unit) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 0xf];
}

// The two-character escapes; 0 when the unit has none.
char shortEscape(char16_t unit) {
    switch (unit) {
    case u'"':
        return '"';
    case u'\\':
        return '\\';
    case u'\b':
        return 'b';
    case u'\f':
        return 'f';
    case u'\n':
        return 'n';
    case u'\r':
        return 'r';
    case u'\t':
        return 't';
    default:
        return 0;
    }
}

void appendUnit(QByteArray& out, char16_t unit) {
    if (const char letter = shortEscape(unit)) {
        out += '\\';
        out += letter;
    } else if (unit >= 0x20 && unit <= 0x7e) {
        out += char(unit);
    } else {
        appendUnicodeEscape(out, unit);
    }
}

} // namespace

const std::array<QString, backupValueCount>& backupKeys() {
    static const std::array<QString, backupValueCount> keys{
        QStringLiteral("面积"),     QStringLiteral("有效氮"),   QStringLiteral("有效磷"),
        QStringLiteral("有效钾"),   QStringLiteral("交换性钙"), QStringLiteral("有机质"),
        QStringLiteral("pH"),       QStringLiteral("播种日期"), QStringLiteral("花生品种"),
        QStringLiteral("轮作作物"), QStringLiteral("轮作品种"),
    };
    return keys;
}

QByteArray encodeJsonString(QStringView text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUnicodeEscape(out, unit.unicode());
            appendUnicodeEscape(out, text[++i].unicode());
        } else if (unit.isSurrogate()) {
            appendUnicodeEscape(out, u'\xfffd'); // unpaired: no reader would accept it
        } else {
            appendUnit(out, unit.unicode());
        }
    }
    out += '"';
    return out;
}

QByteArray encodeBackup(const BackupValues& values) {
    QByteArray out = "{";
    for (int i = 0; i < backupValueCount; ++i) {
        if (i > 0)
            out += ", ";
        out += encodeJsonString(backupKeys()[i]);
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
