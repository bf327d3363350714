#include "params/backuprecord.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace ostrevan {

namespace {

using Json = nlohmann::ordered_json;

// Deeper values are refused: writing one back as text recurses once per level.
constexpr std::size_t nestingLimit = 512;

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

bool isDeeperThan(const Json& value, std::size_t limit) {
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const Json& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
    return false;
}

QString valueText(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const Json::string_t&>();
        return QString::fromUtf8(text.data(), qsizetype(text.size())); // keeps NUL
    }
    if (value.is_null())
        return QString();
    const std::string compact = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QString::fromUtf8(compact.data(), qsizetype(compact.size()));
}

std::optional<QStringList> valuesOf(const Json& object) {
    QStringList values;
    for (const Json& value : object) {
        if (values.size() == backupValueCount)
            break;
        if (isDeeperThan(value, nestingLimit))
            return std::nullopt;
        values.append(valueText(value));
    }
    return values;
}

} // namespace

QByteArray encodeJsonString(QStringView text) {
    const QByteArray utf8 = withoutLoneSurrogates(text).toUtf8();
    // Every character beyond ASCII as \uXXXX in lowercase hex, beyond the BMP as a pair.
    const Json string = std::string(utf8.constData(), std::size_t(utf8.size()));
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
    // No JSON text holds a raw NUL, but the parser would take one for the end of the input and
    // accept whatever stands before it.
    if (bytes.contains('\0'))
        return std::nullopt;
    try {
        const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (json.is_discarded() || !json.is_object())
            return std::nullopt;
        return valuesOf(json);
    } catch (...) {
        return std::nullopt; // out of memory: a file that cannot be read, nothing worse
    }
}

} // namespace ostrevan
