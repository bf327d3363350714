#pragma once

#include "params/inputs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace ostrevan {

inline constexpr int backupValueCount = inputCount;

// The eleven saved inputs in the order of the input table, which is the file's.
using BackupValues = std::array<QString, backupValueCount>;

// One line of ASCII JSON under the input table's keys, no line break at the end; see
// encodeJsonString for the escapes.
QByteArray encodeBackup(const BackupValues& values);

// A JSON string literal, quotes included: ASCII printable as itself, \" \\ \b \f \n \r \t,
// everything else as \uXXXX with lowercase hex (surrogate pairs beyond the BMP; a lone
// surrogate, which cannot be read back, becomes U+FFFD).
QByteArray encodeJsonString(QStringView text);

// The values of a backup file by position, at most eleven; nullopt when the bytes are not one
// JSON object. The rules are those of readRecord: a key that occurs twice keeps its first place
// and its last value; a value that is not a string becomes its compact JSON text, null the empty
// text; an odd value (a number beyond a double, a lone escaped surrogate, a value nested deeper
// than the limit) becomes the empty text and leaves the others as they are. The texts are not
// limited in length here; the restore (readBackupFile) limits them.
std::optional<QStringList> decodeBackup(const QByteArray& bytes);

} // namespace ostrevan
