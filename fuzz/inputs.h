#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the fuzzer's bytes as texts, and a failed expectation that stops
// the run the way a crash does, so that libFuzzer keeps the input.
namespace ostrevan::fuzz {

// The bytes as UTF-8, the way a file or a paste reaches the program.
inline QString utf8Text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The bytes as UTF-16 code units, which also reach what UTF-8 cannot carry: unpaired
// surrogates, as an entry may hold them after typing or pasting.
inline QString utf16Text(const uint8_t* data, size_t size) {
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

[[noreturn]] inline void fail(const char* expectation, const QString& detail) {
    std::fprintf(stderr, "expectation failed: %s\n  %s\n", expectation,
                 detail.left(2000).toUtf8().constData());
    std::abort();
}

inline void expect(bool holds, const char* expectation, const QString& detail) {
    if (!holds)
        fail(expectation, detail);
}

} // namespace ostrevan::fuzz
