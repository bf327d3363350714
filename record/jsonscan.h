#pragma once

// The tokens of a JSON text, read from a stream of bytes: strings, numbers, white space. The
// grammar is the strict one of RFC 8259; what a record makes of the tokens is in recordreader.
#include "record/bytesource.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace ostrevan::json {

// The bytes of the source, a chunk at a time: the file is never held whole.
class ByteStream {
  public:
    explicit ByteStream(const ByteSource& source) : source_(source), buffer_(64 * 1024) {}

    // The next byte without taking it; -1 at the end or once a read has failed.
    int peek() {
        if (pos_ == end_ && !refill())
            return -1;
        return static_cast<unsigned char>(buffer_[std::size_t(pos_)]);
    }
    int get() {
        const int c = peek();
        if (c >= 0)
            ++pos_;
        return c;
    }
    // The bytes that are read and not yet taken; empty only at the end.
    QByteArrayView ready() {
        peek();
        return QByteArrayView(buffer_.data() + pos_, end_ - pos_);
    }
    void take(qsizetype count) { pos_ += count; }
    // The next byte after white space, not taken.
    int nextToken();
    bool failed() const { return failed_; }

  private:
    bool refill();

    const ByteSource& source_;
    std::vector<char> buffer_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

inline bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// Where the characters of a string go: nowhere (only checked) or into the text. odd is set by an
// escaped surrogate without its partner, which is kept as it stands, so that keys still tell
// apart. Once the text grows longer than the limit (when there is one), it is emptied, nothing
// more goes in and tooLong is set: a string of any size costs no more memory than the limit.
// With an overflow hash, the text up to then and every later character go into the hash, and
// length counts them: enough to tell two long keys apart.
struct StringOut {
    QString* text = nullptr;
    bool odd = false;
    qsizetype limit = -1;
    bool tooLong = false;
    QCryptographicHash* overflow = nullptr;
    qsizetype length = 0;

    void put(char16_t unit);
    void append(QLatin1StringView plain);

  private:
    void checkLength();
    void hash(QStringView more);
};

// The rest of a string whose opening quote is taken; false when it is no JSON string.
bool readString(ByteStream& in, StringOut& out);

// Where the characters of a number go: nowhere or into the token, up to the limit (when there is
// one). A longer number sets tooLong and keeps nothing, whatever it is worth: its size costs no
// memory.
struct NumberOut {
    std::string* token = nullptr;
    qsizetype limit = -1;
    bool tooLong = false;

    void put(int c);
};

// A number whose first byte is taken. integer tells whether it has neither fraction nor
// exponent.
bool readNumber(ByteStream& in, int first, NumberOut& out, bool& integer);

// The text as a string in compact JSON, quotes included; it must hold no lone surrogate.
QString compactString(const QString& text);

// A number as a 64-bit integer writes it, or else as the shortest text that reads back as the same
// double ("2.50" is 2.5, "-1e2" is -100.0, "1e23" is 1e+23, "0.00001" is 1e-05); nothing when a
// double cannot hold it.
std::optional<QString> numberText(const std::string& token, bool integer);

} // namespace ostrevan::json
