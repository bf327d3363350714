#include "record/jsonscan.h"

#include "params/numbertest.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ostrevan::json {

namespace {

// A byte that stands for itself in a string and in its compact text.
bool isPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

// The character of a two-character escape; 0 when there is none.
char16_t unescape(int letter) {
    switch (letter) {
    case '"':
        return u'"';
    case '\\':
        return u'\\';
    case '/':
        return u'/';
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    default:
        return 0;
    }
}

bool readHex4(ByteStream& in, char16_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = in.get();
        int digit = -1;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        unit = char16_t(unit * 16 + digit);
    }
    return true;
}

// One UTF-8 sequence whose lead byte is taken; refuses overlong forms, encoded surrogates and
// anything beyond U+10FFFF, as a JSON text must.
bool readUtf8(ByteStream& in, int lead, char32_t& codePoint) {
    int more = 0;
    int low = 0x80;
    int high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        more = 1;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        more = 2;
        codePoint = lead & 0x0f;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        more = 3;
        codePoint = lead & 0x07;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return false;
    }
    for (int i = 0; i < more; ++i) {
        const int c = in.get();
        if (c < low || c > high)
            return false;
        codePoint = (codePoint << 6) | char32_t(c & 0x3f);
        low = 0x80;
        high = 0xbf;
    }
    return true;
}

void takeDigits(ByteStream& in, NumberOut& out) {
    while (isDigit(in.peek()))
        out.put(in.get());
}

} // namespace

bool ByteStream::refill() {
    if (finished_)
        return false;
    const qsizetype count = source_(buffer_.data(), qsizetype(buffer_.size()));
    finished_ = count <= 0;
    failed_ = count < 0;
    pos_ = 0;
    end_ = std::max<qsizetype>(count, 0);
    return !finished_;
}

int ByteStream::nextToken() {
    for (;;) {
        const int c = peek();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c;
        take(1);
    }
}

void StringOut::put(char16_t unit) {
    ++length;
    if (!text) {
        if (tooLong)
            hash(QStringView(&unit, 1));
        return;
    }
    text->append(QChar(unit));
    checkLength();
}

void StringOut::append(QLatin1StringView plain) {
    length += plain.size();
    if (!text) {
        if (tooLong)
            hash(QString(plain));
        return;
    }
    text->append(plain);
    checkLength();
}

void StringOut::checkLength() {
    if (limit < 0 || text->size() <= limit)
        return;
    hash(*text);
    *text = QString();
    text = nullptr;
    tooLong = true;
}

void StringOut::hash(QStringView more) {
    if (overflow)
        overflow->addData(QByteArrayView(reinterpret_cast<const char*>(more.utf16()),
                                         more.size() * qsizetype(sizeof(char16_t))));
}

bool readString(ByteStream& in, StringOut& out) {
    char16_t pendingHigh = 0;
    const auto settle = [&] {
        if (pendingHigh) {
            out.odd = true;
            out.put(pendingHigh);
            pendingHigh = 0;
        }
    };
    for (;;) {
        const QByteArrayView ready = in.ready();
        qsizetype run = 0;
        while (run < ready.size() && isPlain(ready[run]))
            ++run;
        if (run > 0) {
            settle();
            out.append(QLatin1StringView(ready.first(run)));
            in.take(run);
            continue;
        }
        const int c = in.get();
        if (c == '"') {
            settle();
            return true;
        }
        if (c < 0x20) // the end, or a raw control character
            return false;
        if (c == '\\' && in.peek() == 'u') {
            in.take(1);
            char16_t unit = 0;
            if (!readHex4(in, unit))
                return false;
            if (QChar::isHighSurrogate(unit)) {
                settle();
                pendingHigh = unit;
            } else if (QChar::isLowSurrogate(unit) && pendingHigh) {
                out.put(pendingHigh);
                out.put(unit);
                pendingHigh = 0;
            } else {
                settle();
                out.odd = out.odd || QChar::isLowSurrogate(unit);
                out.put(unit);
            }
            continue;
        }
        settle();
        if (c == '\\') {
            const char16_t unit = unescape(in.get());
            if (!unit)
                return false;
            out.put(unit);
            continue;
        }
        char32_t codePoint = 0;
        if (!readUtf8(in, c, codePoint))
            return false;
        if (QChar::requiresSurrogates(codePoint)) {
            out.put(QChar::highSurrogate(codePoint));
            out.put(QChar::lowSurrogate(codePoint));
        } else {
            out.put(char16_t(codePoint));
        }
    }
}

void NumberOut::put(int c) {
    if (!token)
        return;
    if (limit >= 0 && qsizetype(token->size()) >= limit) {
        *token = std::string();
        token = nullptr;
        tooLong = true;
        return;
    }
    token->push_back(char(c));
}

bool readNumber(ByteStream& in, int first, NumberOut& out, bool& integer) {
    int c = first;
    if (c == '-') {
        out.put(c);
        c = in.get();
    }
    if (!isDigit(c))
        return false;
    out.put(c);
    if (c != '0')
        takeDigits(in, out);
    integer = true;
    if (in.peek() == '.') {
        integer = false;
        out.put(in.get());
        if (!isDigit(in.peek()))
            return false;
        takeDigits(in, out);
    }
    if (in.peek() == 'e' || in.peek() == 'E') {
        integer = false;
        out.put(in.get());
        if (in.peek() == '+' || in.peek() == '-')
            out.put(in.get());
        if (!isDigit(in.peek()))
            return false;
        takeDigits(in, out);
    }
    return true;
}

QString compactString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        nlohmann::json(std::string(utf8.constData(), std::size_t(utf8.size()))).dump());
}

std::optional<QString> numberText(const std::string& token, bool integer) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (integer && token.front() == '-') {
        qint64 value = 0;
        if (const auto [end, error] = std::from_chars(first, last, value);
            error == std::errc() && end == last)
            return QString::number(value);
    } else if (integer) {
        quint64 value = 0;
        if (const auto [end, error] = std::from_chars(first, last, value);
            error == std::errc() && end == last)
            return QString::number(value);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return shortestRepr(value);
}

} // namespace ostrevan::json
