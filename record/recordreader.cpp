#include "record/recordreader.h"

#include "record/jsonscan.h"

#include <algorithm>
#include <vector>

namespace ostrevan {

namespace {

using json::ByteStream;
using json::StringOut;

// The text of one member's value while it is read.
struct ValueText {
    bool keep = false;
    bool spoiled = false;
    qsizetype limit = -1;
    QString text;

    QString* out() { return keep && !spoiled ? &text : nullptr; }
    void put(QChar c) {
        if (QString* target = out())
            target->append(c);
        checkLength();
    }
    void append(QStringView more) {
        if (QString* target = out())
            target->append(more);
        checkLength();
    }
    StringOut stringOut() { return StringOut{out(), false, limit, false}; }
    // After a string went in through stringOut.
    void took(const StringOut& string) {
        if (string.odd || string.tooLong)
            spoil();
    }
    // A string inside an array or object, read into its own text first and then written as
    // compact JSON writes it.
    bool takeCompactString(ByteStream& in) {
        QString string;
        StringOut read{out() ? &string : nullptr, false, limit, false};
        if (!json::readString(in, read))
            return false;
        if (read.odd || read.tooLong)
            spoil();
        else if (out())
            append(json::compactString(string));
        return true;
    }
    void checkLength() {
        if (limit >= 0 && text.size() > limit)
            spoil();
    }
    void spoil() {
        spoiled = true;
        text = QString();
    }
};

class Reader {
  public:
    explicit Reader(ByteStream& in) : in_(in) {}

    std::optional<QStringList> record(int count, bool keepValues, qsizetype lengthLimit);

  private:
    int next() { return in_.nextToken(); }
    bool skipByteOrderMark();
    bool value(ValueText& v);
    bool scalar(ValueText& v, bool nested);
    bool structured(ValueText& v);
    bool memberKey(ValueText& v);

    ByteStream& in_;
};

// Editors on Windows put one at the start of a file saved as UTF-8.
bool Reader::skipByteOrderMark() {
    if (in_.peek() != 0xef)
        return true;
    in_.take(1);
    return in_.get() == 0xbb && in_.get() == 0xbf;
}

bool Reader::value(ValueText& v) {
    const int c = next();
    return c == '[' || c == '{' ? structured(v) : scalar(v, false);
}

// A string, number or literal. Inside an array or object it goes into the compact text as it is
// written there; as a member's value a string is its own text and null the empty text.
bool Reader::scalar(ValueText& v, bool nested) {
    const int c = in_.get();
    if (c == '"') {
        if (nested)
            return v.takeCompactString(in_);
        StringOut out = v.stringOut();
        if (!json::readString(in_, out))
            return false;
        v.took(out);
        return true;
    }
    if (c == '-' || json::isDigit(c)) {
        std::string token;
        bool integer = true;
        const bool keep = v.out() != nullptr;
        json::NumberOut out{keep ? &token : nullptr, v.limit};
        if (!json::readNumber(in_, c, out, integer))
            return false;
        if (out.tooLong) {
            v.spoil();
        } else if (keep) {
            if (const std::optional<QString> text = json::numberText(token, integer))
                v.append(*text);
            else
                v.spoil();
        }
        return true;
    }
    for (const char* word : {"true", "false", "null"}) {
        if (c != word[0])
            continue;
        for (const char* rest = word + 1; *rest; ++rest) {
            if (in_.get() != *rest)
                return false;
        }
        if (nested || word[0] != 'n')
            v.append(QString::fromLatin1(word));
        return true;
    }
    return false;
}

// A quoted key and its colon inside an object, into the compact text.
bool Reader::memberKey(ValueText& v) {
    if (next() != '"')
        return false;
    in_.take(1);
    if (!v.takeCompactString(in_))
        return false;
    if (next() != ':')
        return false;
    in_.take(1);
    v.put(u':');
    return true;
}

// An array or object, read without recursion: the brackets still open are a stack of one bit
// each, so that a deep file costs little memory and no stack.
bool Reader::structured(ValueText& v) {
    std::vector<bool> open; // true for an object
    bool atValue = true;
    for (;;) {
        if (atValue) {
            const int c = next();
            if (c != '[' && c != '{') {
                if (!scalar(v, true))
                    return false;
                atValue = false;
                continue;
            }
            in_.take(1);
            open.push_back(c == '{');
            if (open.size() > std::size_t(recordNestingLimit))
                v.spoil();
            v.put(QChar(c));
            const int closing = c == '{' ? '}' : ']';
            if (next() == closing) {
                in_.take(1);
                v.put(QChar(closing));
                open.pop_back();
                atValue = false;
            } else if (open.back() && !memberKey(v)) {
                return false;
            }
            continue;
        }
        if (open.empty())
            return true;
        const int c = next();
        in_.take(c >= 0 ? 1 : 0);
        if (c == ',') {
            v.put(u',');
            if (open.back() && !memberKey(v))
                return false;
            atValue = true;
        } else if (c == (open.back() ? '}' : ']')) {
            v.put(QChar(c));
            open.pop_back();
        } else {
            return false;
        }
    }
}

// A key as keys are compared: its text, or for a key longer than this its length and a hash of
// it, so that a key of any size costs little memory and still tells apart from every other.
constexpr qsizetype keyLengthLimit = 256;

struct Key {
    QString text;
    bool hashed = false;
    bool operator==(const Key&) const = default;
};

bool readKey(ByteStream& in, Key* key) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    StringOut out{key ? &key->text : nullptr, false, keyLengthLimit, false, &hash};
    if (!json::readString(in, out))
        return false;
    if (key && out.tooLong)
        *key = Key{QString::number(out.length) + u':' + QString::fromLatin1(hash.result().toHex()),
                   true};
    return true;
}

// The place of a key among the first `count` distinct keys, taking it in when there is room;
// -1 for a key that comes later and so cannot matter.
qsizetype slotFor(std::vector<Key>& keys, QStringList& values, Key&& key, int count) {
    if (const auto at = std::find(keys.begin(), keys.end(), key); at != keys.end())
        return at - keys.begin();
    if (keys.size() >= std::size_t(count))
        return -1;
    keys.push_back(std::move(key));
    values.append(QString());
    return qsizetype(keys.size()) - 1;
}

std::optional<QStringList> Reader::record(int count, bool keepValues, qsizetype lengthLimit) {
    if (!skipByteOrderMark() || next() != '{')
        return std::nullopt;
    in_.take(1);
    std::vector<Key> keys;
    QStringList values;
    if (next() == '}') {
        in_.take(1);
    } else {
        for (;;) {
            if (next() != '"')
                return std::nullopt;
            in_.take(1);
            Key key;
            if (!readKey(in_, keepValues ? &key : nullptr) || next() != ':')
                return std::nullopt;
            in_.take(1);
            const qsizetype slot = keepValues ? slotFor(keys, values, std::move(key), count) : -1;
            ValueText v;
            v.keep = slot >= 0;
            v.limit = lengthLimit;
            if (!value(v))
                return std::nullopt;
            if (slot >= 0)
                values[slot] = std::move(v.text);
            const int c = next();
            in_.take(c >= 0 ? 1 : 0);
            if (c == '}')
                break;
            if (c != ',')
                return std::nullopt;
        }
    }
    if (next() != -1 || in_.failed())
        return std::nullopt;
    return values;
}

} // namespace

std::optional<QStringList> readRecord(const ByteSource& source, int count, bool keepValues,
                                      qsizetype lengthLimit) {
    ByteStream in(source);
    return Reader(in).record(count, keepValues, lengthLimit);
}

} // namespace ostrevan
