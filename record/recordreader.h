#pragma once

// Hand-written on purpose: nlohmann::json refuses a whole file for one lone escaped surrogate or
// one number beyond a double, where the restore must lose only that value (tst_backup's
// decodeBackup rows "odd: ..." prove it). Do not swap it back for the library's parser.
#include "record/bytesource.h"

#include <QStringList>
#include <optional>

namespace ostrevan {

// A value nested deeper is spoiled: no one types it, and its text would fill an entry with
// brackets.
inline constexpr int recordNestingLimit = 512;

// Reads one JSON object from the source in a single pass and answers the values of its first
// `count` distinct keys, in the order in which the keys first stand; nullopt when the bytes are
// not one JSON object (or the source fails). A key that occurs again keeps its first place and
// takes the later value. Keys are compared as decoded text and otherwise not looked at.
//
// What a value becomes: a string its text; null the empty text; true, false, a number, an array
// or an object its compact JSON text (a number as a 64-bit integer writes it, or else as the
// shortest text of its double: 1e23 stays 1e+23). An odd value spoils itself only and becomes the
// empty text: a number beyond the range of a double, an escaped surrogate without its partner, a
// value nested deeper than the limit.
//
// A value whose text would be longer than lengthLimit characters (when it is not negative) is
// spoiled too: nothing can show it.
//
// Only what the count needs is kept, so the memory stays near the size of the kept texts however
// large or deep the file is. With keepValues false the bytes are only checked, and a readable
// object gives an empty list.
std::optional<QStringList> readRecord(const ByteSource& source, int count, bool keepValues = true,
                                      qsizetype lengthLimit = -1);

} // namespace ostrevan
