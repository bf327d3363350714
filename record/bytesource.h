#pragma once

// How the reader of the backup file gets its bytes: the record reader takes them from a source,
// the JSON scanner through it, and neither needs the other's header for that.
#include <QtGlobal>
#include <functional>

namespace ostrevan {

// Puts the next bytes into the buffer and answers how many: 0 at the end, -1 when reading failed.
using ByteSource = std::function<qsizetype(char* buffer, qsizetype capacity)>;

} // namespace ostrevan
